#include <gtest/gtest.h>
#include <windows.h>

#include "cleaner/fsutil.h"
#include "scratch_folder.h"

namespace {

// The test prefix has drive C: (fixed) and drive Y: (the build tree, a network drive) only.
TEST(ListDrivesByType, Selectors) {
    struct Case {
        Optional<int> type;
        TextArray expected;
    };
    const Case cases[] = {
        {{}, {"C:\\"}}, {0, {"C:\\"}}, {1, {"C:\\"}},  // fixed
        {2, {}},                                        // CD-ROM
        {3, {}},                                        // removable
        {4, {"Y:\\"}}, {9, {"Y:\\"}}, {-1, {"Y:\\"}},   // all the others: network among them
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type ? *c.type : -99);
        TextArray roots = {"stale", "entries"};
        EXPECT_EQ(list_drives_by_type(c.type, roots), static_cast<int>(c.expected.size()));
        EXPECT_EQ(roots, c.expected);
    }
}

TEST(RecycleBinPath, RootsOfThreeBytesOrLessGainABackslash) {
    const struct {
        Text root, expected;
    } cases[] = {
        {"C:\\", "C:\\\\"},  // as the drive list gives it: a second "\"
        {"C:", "C:\\"},
        {"C", "C\\"},
        {"", "\\"},
        {"C:\\\\", "C:\\\\"},  // 4 bytes: unchanged
        {"C:\\Windows", "C:\\Windows"},
    };
    for (const auto& c : cases) EXPECT_EQ(recycle_bin_query_path(c.root), c.expected) << c.root;
}

TEST(RecycleBinCount, ReducedTo32Bits) {
    const std::int32_t overflow = static_cast<std::int32_t>(0x80000001u);
    const struct {
        std::int64_t count;
        std::int32_t expected;
    } cases[] = {
        {0, 0},
        {5, 5},
        {2147483647, 2147483647},
        {2147483648LL, overflow},         // 2^31
        {3LL << 30, overflow},            // 3 GiB
        {1LL << 32, overflow},            // high half 1, low half 0
        {(1LL << 32) + 5, overflow},
        {0x7FFFFFFFFFFFFFFFLL, overflow},
        {-1, overflow},                    // low half 0xFFFFFFFF
        {-(1LL << 32) + 5, 5},             // high half negative, low half small: taken as it is
    };
    for (const auto& c : cases) EXPECT_EQ(reduce_recycle_bin_count(c.count), c.expected) << c.count;
}

TEST(FormatByteSize, ChineseFormatterTexts) {
    const struct {
        std::int64_t size;
        const char* expected;
    } cases[] = {
        {0, "0"},            // "0 字节"
        {1, "1 B"},
        {1023, "1023 B"},    // "1023 字节"
        {1024, "1.00 KB"},
        {123456789, "117 MB"},
        {5LL << 30, "5.00 GB"},
        {1LL << 40, "1.00 TB"},
    };
    for (const auto& c : cases) EXPECT_EQ(format_byte_size(c.size), c.expected) << c.size;
}

TEST(GetFileSize, FilesAndEverythingElse) {
    ScratchFolder scratch;
    scratch.write_file(L"empty.log", 0);
    scratch.write_file(L"small.log", 1234);
    scratch.write_file(L"locked.log", 4321);
    scratch.write_sparse_file(L"huge.bin", 5LL << 30);
    scratch.make_folder(L"folder");
    scratch.write_file(L"folder\\inside.log", 99);
    // _lopen cannot open a file held without sharing; the FileSystemObject still sizes it.
    HANDLE lock = CreateFileW((scratch / L"locked.log").c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(lock, INVALID_HANDLE_VALUE);

    const struct {
        const wchar_t* name;
        const char* digits;
        const char* formatted;
    } cases[] = {
        {L"empty.log", "0", "0"},
        {L"small.log", "1234", "1.20 KB"},
        {L"huge.bin", "5368709120", "5.00 GB"},
        {L"locked.log", "4321", "4.21 KB"},
        {L"missing.log", "0", "0"},
        {L"folder", "0", "0"},
    };
    for (const auto& c : cases) {
        const Text path = ansi_path(scratch / c.name);
        SCOPED_TRACE(path);
        EXPECT_EQ(get_file_size(path), c.digits);
        EXPECT_EQ(get_file_size(path, false), c.digits);
        EXPECT_EQ(get_file_size(path, true), c.formatted);
    }
    CloseHandle(lock);
}

class FolderSize : public testing::Test {
protected:
    // tree\                      1000 + 200 + 30 + 4 + 5 bytes in files
    //   a.log (1000)
    //   one\b.log (200)  one\two\c.log (30)  one\two\three\ (empty)
    //   one\g.lnk -> ..\large\g.log (a file link: nothing)
    //   deep\...\d.log (4), more than MAX_PATH characters down
    //   big -> ..\large (a link: its 5 GB are not the tree's)
    //   held\e.log (50), the folder held open by another handle: skipped
    //   f.log (5)
    void SetUp() override {
        scratch_.write_file(L"tree\\a.log", 1000);
        scratch_.write_file(L"tree\\one\\b.log", 200);
        scratch_.write_file(L"tree\\one\\two\\c.log", 30);
        scratch_.make_folder(L"tree\\one\\two\\three");
        std::wstring deep = L"tree\\deep";
        while ((scratch_ / deep).size() < 300) deep += L"\\a-rather-long-folder-name";
        scratch_.write_file(deep + L"\\d.log", 4);
        scratch_.write_sparse_file(L"large\\huge.bin", 5LL << 30);
        scratch_.write_file(L"large\\g.log", 7);
        scratch_.make_folder_link(L"tree\\big", scratch_ / L"large");
        // Wine shows it as a plain file of 7 bytes that opens as large\g.log.
        ASSERT_TRUE(scratch_.make_file_link(L"tree\\one\\g.lnk", scratch_ / L"large\\g.log"));
        scratch_.write_file(L"tree\\held\\e.log", 50);
        scratch_.write_file(L"tree\\f.log", 5);
        scratch_.make_folder(L"empty");
        // Listing a folder needs read sharing of it.
        held_ = CreateFileW((scratch_ / L"tree\\held").c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                            FILE_FLAG_BACKUP_SEMANTICS, nullptr);
        ASSERT_NE(held_, INVALID_HANDLE_VALUE);
    }
    void TearDown() override {
        if (held_ != INVALID_HANDLE_VALUE) CloseHandle(held_);
    }

    ScratchFolder scratch_;
    HANDLE held_ = INVALID_HANDLE_VALUE;
};

TEST_F(FolderSize, Table) {
    const struct {
        const wchar_t* name;
        std::int64_t expected;
    } cases[] = {
        {L"tree", 1000 + 200 + 30 + 4 + 5},
        {L"tree\\", 1000 + 200 + 30 + 4 + 5},
        {L"tree\\one", 230},
        {L"tree\\one\\two\\three", 0},  // empty folder
        {L"empty", 0},
        {L"large", (5LL << 30) + 7},
        {L"tree\\big", 0},          // a link itself is not walked
        {L"tree\\held", 0},         // cannot be listed
        {L"tree\\a.log", 0},        // a file
        {L"tree\\missing", 0},
    };
    for (const auto& c : cases) {
        const Text path = ansi_path(scratch_ / c.name);
        EXPECT_EQ(get_folder_size(path), c.expected) << path;
    }
    EXPECT_EQ(get_folder_size(""), 0);
}

TEST_F(FolderSize, ForwardSlashesAndDotsAreReadAsTheSystemReadsThem) {
    EXPECT_EQ(get_folder_size(ansi_path(scratch_.path()) + "/tree/one/./two/../two"), 30);
}

}  // namespace
