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

private:
    std::wstring path_;
    std::vector<std::wstring> links_;
};

// True when running under Wine.
bool running_under_wine();

// The attributes of a path, INVALID_FILE_ATTRIBUTES when missing.
unsigned long attributes_of(const std::wstring& path);

// Code page 936 text of a wide path (what the program's Text routines take).
std::string ansi_path(const std::wstring& path);
