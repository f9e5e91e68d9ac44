// Forced into GoogleTest's own sources when it is built without thread safety (see
// tests/CMakeLists.txt): its Windows death tests own their handles through AutoHandle, which
// its port header declares only for the thread-safe build. The same small owner, here.
#pragma once

#include <windows.h>

namespace testing {
namespace internal {

class AutoHandle {
public:
    typedef void* Handle;
    AutoHandle() : handle_(INVALID_HANDLE_VALUE) {}
    explicit AutoHandle(Handle handle) : handle_(handle) {}
    ~AutoHandle() { Reset(); }
    AutoHandle(const AutoHandle&) = delete;
    AutoHandle& operator=(const AutoHandle&) = delete;

    Handle Get() const { return handle_; }
    void Reset() { Reset(INVALID_HANDLE_VALUE); }
    void Reset(Handle handle) {
        if (handle_ != handle) {
            if (handle_ != INVALID_HANDLE_VALUE && handle_ != nullptr) ::CloseHandle(handle_);
            handle_ = handle;
        }
    }

private:
    Handle handle_;
};

}  // namespace internal
}  // namespace testing
