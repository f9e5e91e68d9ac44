#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "platform/tree_walk.h"
#include "scratch_folder.h"

namespace {

struct Event {
    WalkEntryKind kind;
    std::wstring path;  // below the root
    std::uint64_t size;
};

class TreeWalk : public testing::Test {
protected:
    void SetUp() override {
        scratch_.write_file(L"root\\a.txt", 3);
        scratch_.write_file(L"root\\sub\\b.txt", 5);
        scratch_.make_folder(L"root\\sub\\inner");
        scratch_.write_file(L"target\\t.txt", 7);
        scratch_.make_folder_link(L"root\\link", scratch_ / L"target");
        scratch_.write_file(L"root\\held\\h.txt", 11);
        held_ = CreateFileW((scratch_ / L"root\\held").c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                            FILE_FLAG_BACKUP_SEMANTICS, nullptr);
        ASSERT_NE(held_, INVALID_HANDLE_VALUE);
    }
    void TearDown() override {
        if (held_ != INVALID_HANDLE_VALUE) CloseHandle(held_);
    }

    // Walks `root` and records each entry with its path below `root`.
    std::vector<Event> walk(const std::wstring& root, bool* walked = nullptr) {
        std::vector<Event> events;
        const std::wstring prefix = L"\\\\?\\" + root + L"\\";
        const bool result = walk_folder_tree(root, [&](const WalkEntry& entry) {
            EXPECT_EQ(entry.path.compare(0, prefix.size(), prefix), 0);
            events.push_back({entry.kind, entry.path.substr(prefix.size()), entry.size});
        });
        if (walked) *walked = result;
        return events;
    }

    ScratchFolder scratch_;
    HANDLE held_ = INVALID_HANDLE_VALUE;
};

TEST_F(TreeWalk, ReportsFilesLinksAndFinishedFolders) {
    bool walked = false;
    const std::vector<Event> events = walk(scratch_ / L"root", &walked);
    EXPECT_TRUE(walked);

    std::set<std::wstring> seen;
    for (std::size_t i = 0; i < events.size(); ++i) {
        const Event& e = events[i];
        const wchar_t* kind = e.kind == WalkEntryKind::file ? L"file " : e.kind == WalkEntryKind::folder_link ? L"link " : L"done ";
        seen.insert(kind + e.path + L" " + std::to_wstring(e.size));
        // A folder is reported after everything below it.
        if (e.kind == WalkEntryKind::folder_done) {
            for (std::size_t j = i + 1; j < events.size(); ++j)
                EXPECT_NE(events[j].path.compare(0, e.path.size() + 1, e.path + L"\\"), 0);
        }
    }
    // The link's target and the held folder's file are never reached; the held folder, which
    // cannot be listed, is left out altogether.
    const std::set<std::wstring> expected = {
        L"file a.txt 3", L"file sub\\b.txt 5", L"done sub\\inner 0", L"done sub 0", L"link link 0",
    };
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(events.size(), expected.size());
}

// Under Wine a host symbolic link to a file shows as a plain file with its target's size, and
// opens as its target: it is reported apart. On Windows it is a file of its own.
TEST_F(TreeWalk, AFileThatOpensAsAnotherIsReportedApart) {
    ASSERT_TRUE(scratch_.make_file_link(L"root\\sub\\t.lnk", scratch_ / L"target\\t.txt"));
    const std::vector<Event> events = walk(scratch_ / L"root");
    int links = 0, files = 0;
    for (const Event& e : events) {
        if (e.path == L"sub\\t.lnk") {
            ++links;
            EXPECT_EQ(e.kind, running_under_wine() ? WalkEntryKind::linked_file : WalkEntryKind::file);
        } else if (e.kind == WalkEntryKind::file) {
            ++files;
        } else {
            EXPECT_NE(e.kind, WalkEntryKind::linked_file) << e.path;
        }
    }
    EXPECT_EQ(links, 1);
    EXPECT_EQ(files, 2);  // a.txt and sub\b.txt
}

TEST_F(TreeWalk, RootsThatAreNoFolderAreNotWalked) {
    struct Case {
        const wchar_t* name;
        bool walked;
    };
    const Case cases[] = {
        {L"root\\a.txt", false},  // a file
        {L"root\\link", false},   // a link
        {L"root\\missing", false},
        {L"root\\held", true},    // a folder that cannot be listed: walked, nothing seen
        {L"root\\sub\\inner", true},
    };
    for (const Case& c : cases) {
        bool walked = !c.walked;
        EXPECT_TRUE(walk(scratch_ / c.name, &walked).empty()) << c.name;
        EXPECT_EQ(walked, c.walked) << c.name;
    }
    EXPECT_FALSE(walk_folder_tree(L"", [](const WalkEntry&) { ADD_FAILURE(); }));
}

}  // namespace
