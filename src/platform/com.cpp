/*
 * Wraps Automation for the rest of the program in ANSI text. com_create makes an IDispatch object
 * from a ProgID, after com_initialize has set up COM on the thread. Every property read, property
 * write and method call goes through invoke, which looks the member's DISPID up by name and calls
 * IDispatch::Invoke. Results come back as a Variant that owns its VARIANT and clears it when
 * destroyed. The variant_get_ helpers turn a result into text, a number, a bool or an object
 * through VariantChangeType. A failed lookup, call or conversion gives an empty Variant, "", 0,
 * false or an empty object rather than an error.
 */
#include "platform/com.h"

#include <oleauto.h>

#include <vector>

#include "support/encoding.h"

namespace {

// SysStringByteLen counts bytes without the terminator, so a two-character BSTR hands 4 bytes to
// the conversion and no NUL.
Text bstr_to_text(BSTR value) {
    if (value == nullptr) return Text();
    const auto* first = reinterpret_cast<const std::uint8_t*>(value);
    return utf16_to_ansi(ByteArray(first, first + SysStringByteLen(value)));
}

// The value converted to `type`, or false. VariantChangeType also looks through VT_BYREF.
bool change_type(const Variant& source, VARTYPE type, Variant& converted) {
    return SUCCEEDED(VariantChangeType(converted.get(), const_cast<VARIANT*>(source.get()), 0, type));
}

// A null object or an empty name fails before any call. Only the member's own name is resolved, so
// no named arguments are looked up here.
bool dispatch_id(IDispatch* dispatch, const Text& name, DISPID& id) {
    if (dispatch == nullptr || name.empty()) return false;
    ByteArray wide = ansi_to_utf16(name);
    LPOLESTR names[] = {reinterpret_cast<LPOLESTR>(wide.data())};
    return SUCCEEDED(dispatch->GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, &id));
}

// One IDispatch::Invoke. `args` are in call order; Invoke wants them last first.
// An exception raised inside the member comes back in EXCEPINFO, whose texts are ours to free.
bool invoke(const ComObject& object, const Text& name, WORD flags, VariantArgs args, Variant* result) {
    DISPID id = 0;
    if (!dispatch_id(object.get(), name, id)) return false;
    // The pushed VARIANTs are bitwise copies that share the arguments' strings and interfaces.
    // They are never cleared, so the caller's Variants keep ownership. Example: (a, b, c) becomes
    // rgvarg {c, b, a}.
    std::vector<VARIANTARG> reversed;
    reversed.reserve(args.size());
    for (auto it = args.end(); it != args.begin();) reversed.push_back(*(--it)->get());
    DISPID put_id = DISPID_PROPERTYPUT;
    DISPPARAMS params = {};
    params.rgvarg = reversed.empty() ? nullptr : reversed.data();
    params.cArgs = static_cast<UINT>(reversed.size());
    // Automation takes a put's value only as the single argument named DISPID_PROPERTYPUT; without
    // that name the put fails.
    if (flags & DISPATCH_PROPERTYPUT) {
        params.rgdispidNamedArgs = &put_id;
        params.cNamedArgs = 1;
    }
    EXCEPINFO exception = {};
    UINT bad_arg = 0;
    const HRESULT hr = object.get()->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, flags, &params,
                                            result ? result->get() : nullptr, &exception, &bad_arg);
    // These take over the three texts and free them at scope end; they stay null unless the member
    // raised an exception.
    const BString source(exception.bstrSource), description(exception.bstrDescription),
        help_file(exception.bstrHelpFile);
    // A failed call leaves the result VT_EMPTY, so the typed readers then give "", 0, false or an
    // empty object.
    if (FAILED(hr) && result) variant_clear(*result);
    return SUCCEEDED(hr);
}

// Both flags let a call name either a method or a readable property.
constexpr WORD kCallFlags = DISPATCH_METHOD | DISPATCH_PROPERTYGET;

}  // namespace

// A conversion that gives no bytes is passed on as null, not as a pointer into an empty array.
BString make_bstr(const Text& text) {
    const ByteArray wide = ansi_to_utf16(text);
    return BString::from_wide(wide.empty() ? nullptr : reinterpret_cast<const wchar_t*>(wide.data()));
}

Variant::Variant() { VariantInit(&value_); }

// VariantCopy duplicates strings and adds references to interfaces, so each copy owns its own
// contents.
Variant::Variant(const Variant& other) {
    VariantInit(&value_);
    VariantCopy(&value_, const_cast<VARIANT*>(&other.value_));
}

// The source is left VT_EMPTY, so its destructor frees nothing the new Variant now owns.
Variant::Variant(Variant&& other) noexcept : value_(other.value_) { VariantInit(&other.value_); }

// The old value leaves with the by-value parameter and is cleared when that is destroyed.
Variant& Variant::operator=(Variant other) noexcept {
    std::swap(value_, other.value_);
    return *this;
}

Variant::~Variant() { VariantClear(&value_); }

Variant::Variant(const Text& text) : Variant() { variant_assign(*this, text); }
Variant::Variant(const char* text) : Variant() { variant_assign(*this, text); }
Variant::Variant(int number) : Variant() { variant_assign(*this, number); }
Variant::Variant(double number) : Variant() { variant_assign(*this, number); }
Variant::Variant(bool value) : Variant() { variant_assign(*this, value); }
Variant::Variant(const ComObject& object) : Variant() { variant_assign(*this, object); }

// Sets up a single-threaded apartment on the calling thread; com_create depends on it.
void com_initialize() { CoInitialize(nullptr); }

void com_uninitialize() { CoUninitialize(); }

bool com_create(ComObject& object, const Text& prog_id) {
    // Cleared first, so any failure below leaves the object empty.
    com_clear(object);
    CLSID clsid;
    ByteArray wide = ansi_to_utf16(prog_id);
    if (wide.empty() || FAILED(CLSIDFromProgID(reinterpret_cast<LPCOLESTR>(wide.data()), &clsid))) return false;
    // Only IDispatch is requested, because every later access goes through Invoke.
    return SUCCEEDED(CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER | CLSCTX_LOCAL_SERVER, IID_IDispatch,
                                      reinterpret_cast<void**>(object.out())));
}

void com_clear(ComObject& object) { object = ComObject(); }

ComObject com_copy(const ComObject& object) { return object; }

bool com_is_empty(const ComObject& object) { return object.get() == nullptr; }

// A failed read returns an empty Variant.
Variant com_read_property(const ComObject& object, const Text& name) {
    Variant result;
    invoke(object, name, DISPATCH_PROPERTYGET, {}, &result);
    return result;
}

Text com_read_text_property(const ComObject& object, const Text& name) {
    return variant_get_text(com_read_property(object, name));
}

double com_read_number_property(const ComObject& object, const Text& name) {
    return variant_get_number(com_read_property(object, name));
}

bool com_read_bool_property(const ComObject& object, const Text& name) {
    return variant_get_bool(com_read_property(object, name));
}

ComObject com_read_object_property(const ComObject& object, const Text& name) {
    return variant_get_object(com_read_property(object, name));
}

bool com_write_property(const ComObject& object, const Text& name, const Variant& value) {
    return invoke(object, name, DISPATCH_PROPERTYPUT, {value}, nullptr);
}

Variant com_call_method(const ComObject& object, const Text& name, VariantArgs args) {
    Variant result;
    invoke(object, name, kCallFlags, args, &result);
    return result;
}

Text com_call_text_method(const ComObject& object, const Text& name, VariantArgs args) {
    return variant_get_text(com_call_method(object, name, args));
}

double com_call_number_method(const ComObject& object, const Text& name, VariantArgs args) {
    return variant_get_number(com_call_method(object, name, args));
}

bool com_call_bool_method(const ComObject& object, const Text& name, VariantArgs args) {
    return variant_get_bool(com_call_method(object, name, args));
}

ComObject com_call_object_method(const ComObject& object, const Text& name, VariantArgs args) {
    return variant_get_object(com_call_method(object, name, args));
}

void variant_assign(Variant& variant, const Text& text) {
    // Clearing first frees any string or interface the variant held before its fields are
    // overwritten.
    variant_clear(variant);
    BString value = make_bstr(text);
    if (value.get() == nullptr) return;  // out of memory: stays empty
    variant.get()->vt = VT_BSTR;
    // release hands the string to the variant; a later VariantClear frees it.
    variant.get()->bstrVal = value.release();
}

void variant_assign(Variant& variant, const char* text) { variant_assign(variant, Text(text ? text : "")); }

void variant_assign(Variant& variant, int number) {
    variant_clear(variant);
    variant.get()->vt = VT_I4;
    variant.get()->lVal = number;
}

void variant_assign(Variant& variant, double number) {
    variant_clear(variant);
    variant.get()->vt = VT_R8;
    variant.get()->dblVal = number;
}

void variant_assign(Variant& variant, bool value) {
    variant_clear(variant);
    variant.get()->vt = VT_BOOL;
    variant.get()->boolVal = value ? VARIANT_TRUE : VARIANT_FALSE;
}

void variant_assign(Variant& variant, const ComObject& object) {
    variant_clear(variant);
    // A null object leaves the variant VT_EMPTY rather than VT_DISPATCH with a null pointer.
    if (object.get() == nullptr) return;
    // The variant owns a reference of its own, released by VariantClear.
    object.get()->AddRef();
    variant.get()->vt = VT_DISPATCH;
    variant.get()->pdispVal = object.get();
}

void variant_copy(Variant& target, const Variant& source) { target = source; }

void variant_clear(Variant& variant) { VariantClear(variant.get()); }

// Only VT_EMPTY counts as empty; VT_NULL does not.
bool variant_is_empty(const Variant& variant) { return variant.get()->vt == VT_EMPTY; }

// A variant that cannot be converted gives "". Example: VT_I4 42 gives "42".
Text variant_get_text(const Variant& variant) {
    Variant converted;
    if (!change_type(variant, VT_BSTR, converted)) return Text();
    return bstr_to_text(converted.get()->bstrVal);
}

double variant_get_number(const Variant& variant) {
    Variant converted;
    // A variant that cannot be converted gives 0.
    if (!change_type(variant, VT_R8, converted)) return 0;
    return converted.get()->dblVal;
}

bool variant_get_bool(const Variant& variant) {
    Variant converted;
    // Any value other than VARIANT_FALSE reads as true.
    if (!change_type(variant, VT_BOOL, converted)) return false;
    return converted.get()->boolVal != VARIANT_FALSE;
}

ComObject variant_get_object(const Variant& variant) {
    Variant converted;
    // A failed conversion, or a dispatch variant holding null, gives an empty object.
    if (!change_type(variant, VT_DISPATCH, converted) || converted.get()->pdispVal == nullptr) return ComObject();
    // Takes over the converted variant's own reference.
    converted.get()->vt = VT_EMPTY;
    return ComObject(converted.get()->pdispVal);
}
