// COM automation by name: objects made from a ProgID and driven through IDispatch late
// binding, and the Variant value type their members take and give.
//
// Nothing here reports an error or shows anything: a call on an empty object, an unknown
// member or a member that fails gives an empty result (no object, the empty Variant, the empty
// text, 0 or false) and the caller goes on. Texts cross as code page 936 Text.
// The thread must have COM initialised (com_initialize or ComScope) while objects live.
#pragma once

#include <windows.h>
#include <ole2.h>

#include <initializer_list>

#include "platform/com_ref.h"
#include "support/text.h"

// One reference to an automation object; released when the variable ends. Copying makes a
// second reference to the same object (as com_copy does).
using ComObject = ComRef<IDispatch>;

// An automation value (VARIANT), cleared when the variable ends; copies are deep
// (VariantCopy: a text is duplicated, an object gets a second reference).
class Variant {
public:
    Variant();
    Variant(const Variant& other);
    Variant(Variant&& other) noexcept;
    Variant& operator=(Variant other) noexcept;
    ~Variant();

    // Argument conversions, so that a call can be written com_call_method(o, "F", {path, 1}).
    Variant(const Text& text);
    Variant(const char* text);
    Variant(int number);
    Variant(double number);
    Variant(bool value);
    Variant(const ComObject& object);

    VARIANT* get() { return &value_; }
    const VARIANT* get() const { return &value_; }

private:
    VARIANT value_;
};

using VariantArgs = std::initializer_list<Variant>;

// A BSTR of the Text; never null, so an empty text is an empty string and not "no value".
BString make_bstr(const Text& text);

// CoInitialize(nullptr) for the calling thread; the result is not looked at (S_FALSE when the
// thread already had it still needs its matching com_uninitialize).
void com_initialize();
void com_uninitialize();

// One balanced COM initialisation for the lifetime of the variable.
class ComScope {
public:
    ComScope() { com_initialize(); }
    ~ComScope() { com_uninitialize(); }
    ComScope(const ComScope&) = delete;
    ComScope& operator=(const ComScope&) = delete;
};

// Makes a new object from its ProgID into `object` (whatever it held is released first).
// False, and `object` empty, when the ProgID is unknown or the object has no IDispatch.
bool com_create(ComObject& object, const Text& prog_id);
void com_clear(ComObject& object);
ComObject com_copy(const ComObject& object);
bool com_is_empty(const ComObject& object);

// Property reads. Members are looked up by name without regard to case (GetIDsOfNames).
Variant com_read_property(const ComObject& object, const Text& name);
Text com_read_text_property(const ComObject& object, const Text& name);
double com_read_number_property(const ComObject& object, const Text& name);
bool com_read_bool_property(const ComObject& object, const Text& name);
ComObject com_read_object_property(const ComObject& object, const Text& name);

// True when the property was written. An object value is written by value (PROPERTYPUT).
bool com_write_property(const ComObject& object, const Text& name, const Variant& value);

// Calls a member with the arguments in the order written. The call is made as a method or a
// property read (DISPATCH_METHOD | DISPATCH_PROPERTYGET), so that members such as a
// collection's Item(i) or a script control's Error, which are properties, can be called too.
Variant com_call_method(const ComObject& object, const Text& name, VariantArgs args = {});
Text com_call_text_method(const ComObject& object, const Text& name, VariantArgs args = {});
double com_call_number_method(const ComObject& object, const Text& name, VariantArgs args = {});
bool com_call_bool_method(const ComObject& object, const Text& name, VariantArgs args = {});
ComObject com_call_object_method(const ComObject& object, const Text& name, VariantArgs args = {});

// Variant values. Reading converts by the Automation rules (VariantChangeType); a value with
// no form of the kind asked for reads as "", 0, false or no object.
void variant_assign(Variant& variant, const Text& text);
void variant_assign(Variant& variant, const char* text);
void variant_assign(Variant& variant, int number);
void variant_assign(Variant& variant, double number);
void variant_assign(Variant& variant, bool value);
void variant_assign(Variant& variant, const ComObject& object);
void variant_copy(Variant& target, const Variant& source);
void variant_clear(Variant& variant);
bool variant_is_empty(const Variant& variant);
Text variant_get_text(const Variant& variant);
double variant_get_number(const Variant& variant);
bool variant_get_bool(const Variant& variant);
ComObject variant_get_object(const Variant& variant);
