// Thin wrappers over the Windows calls on single files and folders: opening, times, sizes,
// attributes and find handles. Paths are wide (UTF-16) unless a call names another form.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>

#include "platform/owned_handle.h"
#include "support/text.h"

// An open file or folder, closed with CloseHandle when it goes.
using FileHandle = OwnedHandle<HANDLE, CloseHandle, invalid_handle_value>;

// Read access with read sharing only, no backup semantics: a folder cannot be opened, and a
// file that someone holds open without read sharing fails with a sharing violation.
// A null path fails.
bool open_file_for_reading(const wchar_t* path, FileHandle& file);

bool read_file_times(const FileHandle& file, FILETIME& creation, FILETIME& last_access,
                     FILETIME& last_write);

bool read_file_size(const FileHandle& file, std::int64_t& size);

// A file opened through the 16-bit compatible _lopen, closed with _lclose. The path is in the
// machine's ANSI code page; OF_READ asks for read access in compatibility sharing mode.
class LegacyFile {
public:
    LegacyFile() = default;
    ~LegacyFile() { close(); }
    LegacyFile(const LegacyFile&) = delete;
    LegacyFile& operator=(const LegacyFile&) = delete;

    bool open_for_reading(const Text& path);
    // The 64-bit size through GetFileSizeEx: an HFILE is a real handle value.
    bool read_size(std::int64_t& size) const;
    void close();

private:
    HFILE file_ = HFILE_ERROR;
};

// False when the path does not exist or cannot be asked. A trailing separator hides the
// reparse-point bit under Wine: ask about a link without one.
bool get_file_attributes(const wchar_t* path, DWORD& attributes);

// PathIsDirectoryW as it answers: FILE_ATTRIBUTE_DIRECTORY (16) for a folder (a link to a
// folder included: it looks through), 0 for anything else.
unsigned path_is_directory(const wchar_t* path);

// Attributes the call cannot set (directory, reparse point, ...) are ignored; 0 would mean
// "leave them as they are", so it is sent as FILE_ATTRIBUTE_NORMAL.
bool set_file_attributes(const wchar_t* path, DWORD attributes);

// Fails on a read-only file and on a file someone holds open without delete sharing.
bool delete_file(const wchar_t* path);
// The same with a path in the machine's ANSI code page, which need not be 936.
bool delete_file_ansi(const char* path);

// Removes an empty folder. Under Wine a symbolic link to a folder cannot be removed this way
// (error 145, directory not empty: Wine looks through it); on Windows the link goes and its
// target stays.
bool remove_directory(const wchar_t* path);

// Fails when the folder exists already or its parent does not.
bool create_directory(const wchar_t* path);

// The absolute, normalised form ("/" read as "\", "." and ".." resolved) of a path.
bool get_full_path(const std::wstring& path, std::wstring& full_path);

// Opens the entry the path names without following a link at its end: no access rights (so
// no conflict with whoever holds it open), full sharing, backup semantics (folders open too).
// Under Wine a host symbolic link to a file opens as its target all the same.
bool open_entry_itself(const wchar_t* path, FileHandle& entry);

// The normalised path the system gives an open handle ("\\?\C:\a\b", the disk's letter case).
bool get_final_path(const FileHandle& entry, std::wstring& final_path);

// True when the path opens the file it names and not another one. Under Wine a host symbolic
// link to a file shows as a plain file (no reparse bit) and DeleteFileW on it deletes its
// target, which may lie anywhere: its handle then reports the target's path. On Windows the
// link itself opens and reports its own path, so it may go. False when the path cannot be
// opened or asked, so that nothing unproven is touched.
bool opens_as_itself(const std::wstring& path);

// True where a folder listing can show a symbolic link to a file as a plain file: under Wine
// (a host symbolic link has no reparse bit there). Windows marks every link, to a file or a
// folder, with the reparse-point attribute, so a listed file without it is a file of its own.
bool file_links_can_pass_as_files();

// A search handle, closed with FindClose when it goes.
class FindHandle {
public:
    bool is_open() const { return handle_.is_open(); }
    void close() { handle_.close(); }

    // Starts a search on `pattern` (e.g. folder + "\*") and reads its first entry. Basic
    // information only (no short names) and large fetches: a listing costs fewer calls.
    // "." and ".." come back like any other entry. A listing with no entry at all (a drive
    // root holds no "." entry) fails with ERROR_FILE_NOT_FOUND: then `empty_listing` is set.
    bool find_first(const wchar_t* pattern, WIN32_FIND_DATAW& data, bool* empty_listing = nullptr);
    // False at the end of the listing (ERROR_NO_MORE_FILES) and on any failure.
    bool find_next(WIN32_FIND_DATAW& data);

private:
    OwnedHandle<HANDLE, FindClose, invalid_handle_value> handle_;
};
