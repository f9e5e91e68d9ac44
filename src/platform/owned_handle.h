// One handle of a Windows client library (WinINet, WinHTTP) that closes itself. close() closes
// it earlier, so that a caller can close several in the order it wants.
#pragma once

#include <windows.h>

template <class Handle, BOOL(WINAPI* Close)(Handle)>
class OwnedHandle {
public:
    OwnedHandle() = default;
    ~OwnedHandle() { close(); }
    OwnedHandle(const OwnedHandle&) = delete;
    OwnedHandle& operator=(const OwnedHandle&) = delete;

    bool is_open() const { return handle_ != nullptr; }
    Handle get() const { return handle_; }
    void attach(Handle handle) {
        close();
        handle_ = handle;
    }
    void close() {
        if (handle_) Close(handle_);
        handle_ = nullptr;
    }

private:
    Handle handle_ = nullptr;
};
