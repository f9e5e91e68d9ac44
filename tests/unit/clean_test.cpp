#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "cleaner/clean.h"
#include "support/encoding.h"
#include "scratch_folder.h"

namespace {

bool exists(const std::wstring& path) { return attributes_of(path) != INVALID_FILE_ATTRIBUTES; }

bool is_folder(const std::wstring& path) {
    const unsigned long attributes = attributes_of(path);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

TEST(CheckDrivePath, Table) {
    const struct {
        Text path;
        bool loose, strict;
    } cases[] = {
        {"C:\\", true, false},          // a bare drive root
        {"C:/", true, false},
        {"C:", false, false},           // no separator after the colon
        {"C:\\\\", true, false},        // collapsed to a bare root
        {"C:///", true, false},         // collapsed to C:/
        {"\\\\server\\share\\x\\", false, false},
        {"c:\\x\\", true, true},        // the letter is upper-cased for the test
        {"z:/x", true, true},
        {"C:\\\\Temp\\\\", true, true},  // doubled separators collapse for the test only
        {"C:\\Temp", true, true},
        {"1:\\x", false, false},
        {"中:\\x", false, false},
        {"", false, false},
        {"x\\C:\\y", true, true},       // ":\" anywhere will do, as the guard reads it
        // Paths that resolve to the drive root are refused as the root itself.
        {"C:\\.", true, false},
        {"C:\\x\\..", true, false},
        {"C:\\x\\..\\", true, false},
        // A dot segment may name another folder than the one written: refused wherever it
        // stands, with either separator. Names of dots and spaces alone read as "." or "..".
        {"C:\\x\\..\\y", true, false},
        {"C:/x/../y/", true, false},
        {"C:\\x\\.\\y", true, false},
        {"C:\\x\\y\\.", true, false},
        {"C:\\x\\...\\", true, false},
        {"C:\\x\\. \\y", true, false},
        {"C:\\x\\.hidden\\", true, true},   // a name that merely has dots in it
        {"C:\\x\\a..b\\..c\\", true, true},
        {"C:\\p\\SunloginClient\\\\log\\", true, true},  // an empty name is no dot segment
        // "\x81\x5C" is one character: what follows its trail byte is no name of its own.
        {"C:\\\x81\x5C..\\", true, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(check_drive_path(c.path), c.loose) << c.path;
        EXPECT_EQ(check_drive_path(c.path, false), c.loose) << c.path;
        EXPECT_EQ(check_drive_path(c.path, true), c.strict) << c.path;
    }
}

TEST(CreateDirectoryChain, CreatesEveryMissingFolder) {
    ScratchFolder scratch;
    const std::wstring deep = scratch / L"a\\b\\中文\\c";
    for (const std::wstring& path : {deep + L"\\", deep}) {
        create_directory_chain(ansi_to_utf16(ansi_path(path)));
        EXPECT_TRUE(is_folder(deep));
        EXPECT_TRUE(recreate_directory(ansi_path(path)));  // there already: stays
        RemoveDirectoryW(deep.c_str());
    }
    // Fewer than three characters: nothing, not even a folder in the current one.
    for (const char* shortest : {"", "a", "ab"}) create_directory_chain(ansi_to_utf16(shortest));
    EXPECT_FALSE(recreate_directory("C:\\vask-scratch\\<bad>\\x"));
}

TEST(IsDirectory, FoldersOnly) {
    ScratchFolder scratch;
    scratch.write_file(L"f.txt", 1);
    scratch.make_folder(L"d");
    EXPECT_TRUE(is_directory(ansi_path(scratch / L"d")));
    EXPECT_TRUE(is_directory(ansi_path(scratch / L"d\\")));
    EXPECT_FALSE(is_directory(ansi_path(scratch / L"f.txt")));
    EXPECT_FALSE(is_directory(ansi_path(scratch / L"missing")));
    EXPECT_FALSE(is_directory(""));
    EXPECT_FALSE(is_directory_wide(ByteArray()));
}

// A junk folder with a bit of everything in it, a folder of canaries beside it, and a link
// to the canaries inside the junk.
class CleanFolder : public testing::Test {
protected:
    void SetUp() override {
        scratch_.write_file(L"junk\\a.log", 10);
        scratch_.write_file(L"junk\\sub\\deep\\b.log", 20);
        scratch_.make_folder(L"junk\\empty");
        scratch_.write_file(L"junk\\只读.txt", 30);
        SetFileAttributesW((scratch_ / L"junk\\只读.txt").c_str(), FILE_ATTRIBUTE_READONLY);
        scratch_.write_file(L"junk\\缓存\\隐藏.dat", 40);
        SetFileAttributesW((scratch_ / L"junk\\缓存\\隐藏.dat").c_str(),
                           FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM);
        scratch_.write_file(L"canaries\\keep.txt", 50);
        scratch_.write_file(L"canaries\\inner\\keep2.txt", 60);
        SetFileAttributesW((scratch_ / L"canaries\\inner\\keep2.txt").c_str(), FILE_ATTRIBUTE_READONLY);
        scratch_.make_folder_link(L"junk\\link", scratch_ / L"canaries");
    }

    void expect_canaries_intact() {
        EXPECT_EQ(file_size(scratch_ / L"canaries\\keep.txt"), 50u);
        EXPECT_EQ(file_size(scratch_ / L"canaries\\inner\\keep2.txt"), 60u);
        EXPECT_EQ(attributes_of(scratch_ / L"canaries\\inner\\keep2.txt") & FILE_ATTRIBUTE_READONLY,
                  static_cast<unsigned long>(FILE_ATTRIBUTE_READONLY));
    }

    // Everything the junk held is gone but the link, which Wine cannot remove.
    void expect_junk_emptied() {
        EXPECT_TRUE(is_folder(scratch_ / L"junk"));
        EXPECT_FALSE(exists(scratch_ / L"junk\\a.log"));
        EXPECT_FALSE(exists(scratch_ / L"junk\\sub"));
        EXPECT_FALSE(exists(scratch_ / L"junk\\empty"));
        EXPECT_FALSE(exists(scratch_ / L"junk\\只读.txt"));
        EXPECT_FALSE(exists(scratch_ / L"junk\\缓存"));
        EXPECT_EQ(entry_count(scratch_ / L"junk"), link_survives() ? 1 : 0);
    }

    static bool link_survives() { return running_under_wine(); }

    ScratchFolder scratch_;
};

TEST_F(CleanFolder, EmptiesTheFolderAndLeavesWhatALinkPointsAt) {
    // With and without the final separator, and with a doubled one.
    for (const std::wstring& form : {scratch_ / L"junk", scratch_ / L"junk\\", scratch_ / L"junk\\\\"}) {
        clean_folder(ansi_path(form));
        expect_junk_emptied();
        expect_canaries_intact();
    }
}

TEST_F(CleanFolder, DeleteTreeRemovesTheFolderItself) {
    const bool gone = delete_tree(ansi_path(scratch_ / L"junk"));
    // Under Wine the link cannot be removed, so neither can its folder.
    EXPECT_EQ(gone, !link_survives());
    EXPECT_EQ(exists(scratch_ / L"junk"), link_survives());
    expect_canaries_intact();
    EXPECT_FALSE(delete_tree(ansi_path(scratch_ / L"missing")));
    EXPECT_FALSE(delete_tree(ansi_path(scratch_ / L"canaries\\keep.txt")));
    expect_canaries_intact();
}

TEST_F(CleanFolder, AFoundFolderThatIsALinkIsLeftAlone) {
    for (const wchar_t* form : {L"junk\\link", L"junk\\link\\"}) {
        clean_folder(ansi_path(scratch_ / form));
        EXPECT_FALSE(delete_tree(ansi_path(scratch_ / form)));
        EXPECT_TRUE(is_link(ansi_path(scratch_ / form)));
        expect_canaries_intact();
    }
    EXPECT_TRUE(exists(scratch_ / L"junk\\a.log"));
}

TEST_F(CleanFolder, WhatTheGuardRefusesOrNoFolderNamesIsNotTouched) {
    clean_folder(ansi_path(scratch_ / L"gone"));
    EXPECT_FALSE(exists(scratch_ / L"gone"));  // not created again
    clean_folder(ansi_path(scratch_ / L"junk\\a.log"));
    EXPECT_EQ(file_size(scratch_ / L"junk\\a.log"), 10u);
    // A relative path has no drive letter: refused, although it names the junk folder.
    wchar_t current[MAX_PATH];
    GetCurrentDirectoryW(MAX_PATH, current);
    SetCurrentDirectoryW(scratch_.path().c_str());
    clean_folder("junk");
    clean_folder("junk\\..\\junk");
    SetCurrentDirectoryW(current);
    EXPECT_EQ(file_size(scratch_ / L"junk\\a.log"), 10u);
}

TEST_F(CleanFolder, AFileHeldOpenStaysWithItsFolders) {
    HANDLE held = CreateFileW((scratch_ / L"junk\\sub\\deep\\b.log").c_str(), GENERIC_READ, FILE_SHARE_READ,
                              nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    clean_folder(ansi_path(scratch_ / L"junk"));
    CloseHandle(held);
    EXPECT_EQ(file_size(scratch_ / L"junk\\sub\\deep\\b.log"), 20u);
    EXPECT_FALSE(exists(scratch_ / L"junk\\a.log"));
    EXPECT_FALSE(exists(scratch_ / L"junk\\只读.txt"));
    EXPECT_FALSE(exists(scratch_ / L"junk\\缓存"));
    EXPECT_FALSE(exists(scratch_ / L"junk\\empty"));
    expect_canaries_intact();
}

TEST_F(CleanFolder, PathsBeyondMaxPathAreDeletedToo) {
    std::wstring relative = L"junk\\long";
    while (relative.size() < 300) relative += L"\\abcdefghijklmnopqrstuvwxyz";
    scratch_.write_file(relative + L"\\far.log", 70);
    ASSERT_TRUE(exists(L"\\\\?\\" + (scratch_ / relative) + L"\\far.log"));
    clean_folder(ansi_path(scratch_ / L"junk"));
    expect_junk_emptied();
}

// Under Wine a host symbolic link to a file shows as a plain file and opens as its target;
// deleting it would delete the target. On Windows the link opens as itself and may go.
bool file_links_open_as_targets() { return running_under_wine(); }

TEST(IsOwnFile, PathFormsAndLinks) {
    ScratchFolder scratch;
    scratch.write_file(L"own\\plain.tmp", 5);
    scratch.write_file(L"elsewhere\\target.txt", 7);
    ASSERT_TRUE(scratch.make_file_link(L"own\\link.tmp", scratch / L"elsewhere\\target.txt"));
    const struct {
        const wchar_t* relative;
        bool own;
    } cases[] = {
        {L"own\\plain.tmp", true},
        {L"own\\\\plain.tmp", true},  // doubled, forward and "." separators, another case
        {L"own/plain.tmp", true},
        {L"own\\.\\plain.tmp", true},
        {L"OWN\\PLAIN.TMP", true},
        {L"elsewhere\\target.txt", true},
        {L"own\\link.tmp", !file_links_open_as_targets()},
        {L"own\\\\link.tmp", !file_links_open_as_targets()},
        {L"own\\missing.tmp", false},
    };
    for (const auto& c : cases) EXPECT_EQ(is_own_file(ansi_path(scratch / c.relative)), c.own) << c.relative;
    EXPECT_FALSE(is_own_file(""));
}

TEST_F(CleanFolder, AFileLinkInsideNeverTakesWhatItPointsAt) {
    ASSERT_TRUE(scratch_.make_file_link(L"junk\\sub\\keep.lnk", scratch_ / L"canaries\\keep.txt"));
    ASSERT_TRUE(scratch_.make_file_link(L"junk\\ro.lnk", scratch_ / L"canaries\\inner\\keep2.txt"));
    clean_folder(ansi_path(scratch_ / L"junk"));
    expect_canaries_intact();
    EXPECT_FALSE(exists(scratch_ / L"junk\\a.log"));
    EXPECT_FALSE(exists(scratch_ / L"junk\\只读.txt"));
    // Where a link opens as its target it stays, and so does its folder.
    EXPECT_EQ(exists(scratch_ / L"junk\\sub\\keep.lnk"), file_links_open_as_targets());
    EXPECT_EQ(exists(scratch_ / L"junk\\ro.lnk"), file_links_open_as_targets());
    EXPECT_FALSE(exists(scratch_ / L"junk\\sub\\deep"));
}

TEST(RemoveFile, AFoundFileThatIsALinkLeavesItsTarget) {
    ScratchFolder scratch;
    scratch.write_file(L"canary.txt", 11);
    ASSERT_TRUE(scratch.make_file_link(L"found.edb", scratch / L"canary.txt"));
    const Text link = ansi_path(scratch / L"found.edb");
    const bool removed = remove_file(link) || file_delete(link);
    EXPECT_EQ(removed, !file_links_open_as_targets());
    EXPECT_EQ(exists(scratch / L"found.edb"), file_links_open_as_targets());
    EXPECT_EQ(file_size(scratch / L"canary.txt"), 11u);
}

TEST(RemoveFile, BothTriesAndAFileAlreadyGone) {
    ScratchFolder scratch;
    scratch.write_file(L"垃圾.tmp", 5);
    scratch.write_file(L"plain.tmp", 5);
    EXPECT_TRUE(remove_file(ansi_path(scratch / L"plain.tmp")));
    EXPECT_TRUE(file_delete(ansi_path(scratch / L"垃圾.tmp")));
    EXPECT_FALSE(exists(scratch / L"plain.tmp"));
    EXPECT_FALSE(exists(scratch / L"垃圾.tmp"));
    EXPECT_FALSE(remove_file(ansi_path(scratch / L"plain.tmp")));
    EXPECT_FALSE(file_delete(ansi_path(scratch / L"plain.tmp")));
    // A read-only found file is not made writable.
    scratch.write_file(L"ro.tmp", 5);
    SetFileAttributesW((scratch / L"ro.tmp").c_str(), FILE_ATTRIBUTE_READONLY);
    EXPECT_FALSE(remove_file(ansi_path(scratch / L"ro.tmp")));
    EXPECT_FALSE(file_delete(ansi_path(scratch / L"ro.tmp")));
    EXPECT_TRUE(exists(scratch / L"ro.tmp"));
}

}  // namespace
