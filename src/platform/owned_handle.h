// One Windows handle that closes itself when it goes. close() closes it earlier, so that a
// caller can close several in the order it wants. `Invalid` gives the value that means "no
// handle": null for the client libraries (WinINet, WinHTTP), INVALID_HANDLE_VALUE for the
// kernel's file, snapshot and search handles.
#pragma once

#include <windows.h>

template <class Handle>
Handle null_handle() { return nullptr; }
inline HANDLE invalid_handle_value() { return INVALID_HANDLE_VALUE; }

template <class Handle, BOOL(WINAPI* Close)(Handle), Handle (*Invalid)() = null_handle<Handle>>
class OwnedHandle {
public:
    OwnedHandle() = default;
    // Takes over a handle the caller holds.
    explicit OwnedHandle(Handle handle) : handle_(handle) {}
    ~OwnedHandle() { close(); }
    OwnedHandle(OwnedHandle&& other) noexcept : handle_(other.handle_) { other.handle_ = Invalid(); }
    OwnedHandle& operator=(OwnedHandle&& other) noexcept {
        if (this != &other) attach(other.handle_), other.handle_ = Invalid();
        return *this;
    }
    OwnedHandle(const OwnedHandle&) = delete;
    OwnedHandle& operator=(const OwnedHandle&) = delete;

    bool is_open() const { return handle_ != Invalid(); }
    Handle get() const { return handle_; }
    void attach(Handle handle) {
        close();
        handle_ = handle;
    }
    void close() {
        if (is_open()) Close(handle_);
        handle_ = Invalid();
    }

private:
    Handle handle_ = Invalid();
};
