// Per-test scratch folders on drive C: of the test prefix, and the things tests plant there.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// C:\vask-scratch\<suite>.<test>-<process id>, made empty when the test starts and removed
// with everything in it when the test ends (links first, so nothing behind them is touched).
class ScratchFolder {
public:
    ScratchFolder();
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::wstring& path() const { return path_; }
    // The full path of `relative` ("a\b.txt") inside the scratch folder.
    std::wstring operator/(const std::wstring& relative) const { return path_ + L"\\" + relative; }

    // Makes a folder and any missing parents. Relative names or full paths.
    void make_folder(const std::wstring& relative);
    // Writes `size` bytes ('x'), making missing parent folders.
    void write_file(const std::wstring& relative, std::uint64_t size);
    // A file of `size` bytes that takes no disk space (sparse where the file system can).
    void write_sparse_file(const std::wstring& relative, std::uint64_t size);
    // A folder link (junction on Windows; a Unix symbolic link under Wine, seen as a folder
    // with the reparse-point attribute) at `relative`, pointing at the full path `target`.
    // Fails the test when it cannot be made.
    void make_folder_link(const std::wstring& relative, const std::wstring& target);
    // A symbolic link to a file at `relative`, pointing at the full path `target`. Under Wine a
    // host symbolic link, which shows as a plain file. False when it cannot be made (on Windows
    // without the right to make symbolic links).
    bool make_file_link(const std::wstring& relative, const std::wstring& target);

private:
    std::wstring path_;
    std::vector<std::wstring> links_;
};

// True when running under Wine.
bool running_under_wine();

// True when the recycle bin is a scratch one: under Wine, the Trash below an $XDG_DATA_HOME in
// a .scratch folder. Anywhere else a test that fills or empties the bin would reach a real one.
bool recycle_bin_is_scratch();
#define REQUIRE_SCRATCH_BIN() \
    if (!recycle_bin_is_scratch()) GTEST_SKIP() << "the recycle bin is not a scratch one"

// Moves a file into the recycle bin, as Explorer's delete does. Under Wine a folder in the bin
// counts 0 bytes and is not emptied: move files only.
void move_to_recycle_bin(const std::wstring& path);

// The attributes of a path, INVALID_FILE_ATTRIBUTES when missing.
unsigned long attributes_of(const std::wstring& path);

// Names in a folder other than "." and ".."; -1 when it cannot be listed. Paths may be long.
int entry_count(const std::wstring& folder);

// A file's size; ~0 when it is missing. Paths may be long.
std::uint64_t file_size(const std::wstring& path);

// Code page 936 text of a wide path (what the program's Text routines take).
std::string ansi_path(const std::wstring& path);
