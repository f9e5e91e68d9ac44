// These tests fill and empty the recycle bin. Under Wine that is the host Trash below
// $XDG_DATA_HOME, which the test scripts point into the scratch folder; anywhere else they
// would reach a real user's bin, so they refuse to run.
#include <gtest/gtest.h>
#include <windows.h>

#include <atomic>
#include <string>
#include <thread>

#include "cleaner/fsutil.h"
#include "scratch_folder.h"

namespace {

TEST(RecycleBin, QueryCountsWhatWasDeleted) {
    REQUIRE_SCRATCH_BIN();
    ASSERT_TRUE(empty_recycle_bin());
    ScratchFolder scratch;
    scratch.write_file(L"a.log", 1000);
    scratch.write_file(L"b.log", 230);

    struct Case {
        const char* root;
        std::int32_t items, size;
    };
    const Case before[] = {{"C:\\", 0, 0}, {"C:", 0, 0}};
    for (const Case& c : before) {
        const RecycleBinInfo info = query_recycle_bin(Text(c.root));
        EXPECT_EQ(info.item_count, c.items) << c.root;
        EXPECT_EQ(info.size, c.size) << c.root;
    }
    move_to_recycle_bin(scratch / L"a.log");
    // Files only: Wine's bin counts a deleted folder as 0 bytes and cannot empty it.
    move_to_recycle_bin(scratch / L"b.log");
    const Case after[] = {{"C:\\", 2, 1230}, {"C:", 2, 1230}};
    for (const Case& c : after) {
        const RecycleBinInfo info = query_recycle_bin(Text(c.root));
        EXPECT_EQ(info.item_count, c.items) << c.root;
        EXPECT_EQ(info.size, c.size) << c.root;
    }
    EXPECT_TRUE(empty_recycle_bin());
    EXPECT_EQ(query_recycle_bin(Text("C:\\")).item_count, 0);
}

TEST(RecycleBin, SizeIsExactBeyond32Bits) {
    REQUIRE_SCRATCH_BIN();
    ASSERT_TRUE(empty_recycle_bin());
    ScratchFolder scratch;
    const std::int64_t big = 3LL << 30;  // takes no disk space
    scratch.write_sparse_file(L"big.iso", big);
    scratch.write_file(L"small.log", 1000);
    move_to_recycle_bin(scratch / L"big.iso");
    move_to_recycle_bin(scratch / L"small.log");
    EXPECT_EQ(query_recycle_bin_size("C:\\"), big + 1000);
    EXPECT_EQ(query_recycle_bin_size("C:"), big + 1000);
    EXPECT_EQ(query_recycle_bin(Text("C:\\")).size, static_cast<std::int32_t>(0x80000001u));
    EXPECT_TRUE(empty_recycle_bin());
    EXPECT_EQ(query_recycle_bin_size("C:\\"), 0);
}

// Answers every confirmation dialog of this process with Yes until stopped, and tells
// whether one came.
class DialogAnswerer {
public:
    DialogAnswerer() : thread_([this] { run(); }) {}
    ~DialogAnswerer() { stop(); }
    void stop() {
        stopping_ = true;
        if (thread_.joinable()) thread_.join();
    }
    bool saw_dialog() const { return saw_dialog_; }

private:
    static BOOL CALLBACK find_own_dialog(HWND window, LPARAM found) {
        DWORD process = 0;
        GetWindowThreadProcessId(window, &process);
        wchar_t type[16] = {};
        GetClassNameW(window, type, 16);
        if (process != GetCurrentProcessId() || !IsWindowVisible(window) || std::wstring(type) != L"#32770")
            return TRUE;
        *reinterpret_cast<HWND*>(found) = window;
        return FALSE;
    }

    void run() {
        while (!stopping_) {
            HWND dialog = nullptr;
            EnumWindows(find_own_dialog, reinterpret_cast<LPARAM>(&dialog));
            if (dialog) {
                saw_dialog_ = true;
                PostMessageW(dialog, WM_COMMAND, IDYES, 0);
            }
            Sleep(50);
        }
    }

    std::atomic<bool> stopping_{false};
    std::atomic<bool> saw_dialog_{false};
    std::thread thread_;
};

TEST(RecycleBin, EmptyingAsksOnlyWhenConfirmationIsWanted) {
    REQUIRE_SCRATCH_BIN();
    struct Case {
        Optional<bool> confirm;
        bool asks;  // flags 0 ask first; flags 7 (no confirmation, progress or sound) do not
    };
    const Case cases[] = {{{}, false}, {false, false}, {true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.confirm ? (*c.confirm ? "confirm" : "no confirm") : "left out");
        ScratchFolder scratch;
        scratch.write_file(L"junk.log", 77);
        move_to_recycle_bin(scratch / L"junk.log");
        ASSERT_EQ(query_recycle_bin(Text("C:\\")).item_count, 1);

        DialogAnswerer answerer;
        EXPECT_TRUE(empty_recycle_bin(c.confirm));
        answerer.stop();
        EXPECT_EQ(answerer.saw_dialog(), c.asks);
        EXPECT_EQ(query_recycle_bin(Text("C:\\")).item_count, 0);
    }
}

}  // namespace
