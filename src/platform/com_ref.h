// Owners for COM's two kinds of resource: a reference to an interface (ComRef) and a BSTR
// (BString). Each is released when its variable ends, on every path.
#pragma once

#include <windows.h>
#include <ole2.h>
#include <oleauto.h>

#include <utility>

// One reference to an interface. Copying makes a second reference (AddRef); moving hands the
// one reference on.
template <class Interface>
class ComRef {
public:
    ComRef() = default;
    // Takes over a reference the caller already holds.
    explicit ComRef(Interface* pointer) : pointer_(pointer) {}
    ComRef(const ComRef& other) : pointer_(other.pointer_) {
        if (pointer_) pointer_->AddRef();
    }
    ComRef(ComRef&& other) noexcept : pointer_(other.pointer_) { other.pointer_ = nullptr; }
    ComRef& operator=(ComRef other) noexcept {
        std::swap(pointer_, other.pointer_);
        return *this;
    }
    ~ComRef() {
        if (pointer_) pointer_->Release();
    }

    Interface* get() const { return pointer_; }
    Interface* operator->() const { return pointer_; }
    explicit operator bool() const { return pointer_ != nullptr; }
    // For a call that hands out a new reference (CoCreateInstance, QueryInterface): the one
    // held before is released first.
    Interface** out() {
        *this = ComRef();
        return &pointer_;
    }

private:
    Interface* pointer_ = nullptr;
};

// One BSTR, freed with SysFreeString (which takes null too). Not copyable: a BSTR has one owner.
class BString {
public:
    BString() = default;
    // Takes over a BSTR the caller owns (such as one an EXCEPINFO hands back).
    explicit BString(BSTR value) : value_(value) {}
    // A copy of a wide text; never null, so an empty text is an empty string and not "no value".
    static BString from_wide(const wchar_t* text) { return BString(SysAllocString(text ? text : L"")); }
    BString(BString&& other) noexcept : value_(other.value_) { other.value_ = nullptr; }
    BString& operator=(BString other) noexcept {
        std::swap(value_, other.value_);
        return *this;
    }
    BString(const BString&) = delete;
    ~BString() { SysFreeString(value_); }

    BSTR get() const { return value_; }
    // Hands the BSTR to a new owner (a VARIANT, say).
    BSTR release() { return std::exchange(value_, nullptr); }

private:
    BSTR value_ = nullptr;
};
