// The test build itself: what it needs of GoogleTest to run steadily under Wine.
#include <gtest/gtest.h>
#include <windows.h>
#include <tlhelp32.h>

namespace {

// The threads of this process, from a Toolhelp snapshot.
int own_thread_count() {
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
    if (snapshot == INVALID_HANDLE_VALUE) return -1;
    THREADENTRY32 entry = {};
    entry.dwSize = sizeof entry;
    int count = 0;
    for (BOOL more = Thread32First(snapshot, &entry); more; more = Thread32Next(snapshot, &entry))
        if (entry.th32OwnerProcessID == GetCurrentProcessId()) ++count;
    CloseHandle(snapshot);
    return count;
}

// GoogleTest's thread-safe Windows build starts a thread here that waits on the main thread;
// 32-bit Wine 8 can crash the process while it exits with that thread blocked. Built without.
TEST(TestHarness, ThreadLocalDataStartsNoThread) {
    const int before = own_thread_count();
    {
        SCOPED_TRACE("a trace");
        EXPECT_TRUE(true);
    }
    EXPECT_EQ(own_thread_count(), before);
}

}  // namespace
