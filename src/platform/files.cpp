#include "platform/files.h"

#include <shlwapi.h>

#include <vector>

bool open_file_for_reading(const wchar_t* path, FileHandle& file) {
    file.attach(CreateFileW(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr));
    return file.is_open();
}

bool read_file_times(const FileHandle& file, FILETIME& creation, FILETIME& last_access,
                     FILETIME& last_write) {
    return GetFileTime(file.get(), &creation, &last_access, &last_write) != FALSE;
}

bool read_file_size(const FileHandle& file, std::int64_t& size) {
    LARGE_INTEGER value;
    if (!GetFileSizeEx(file.get(), &value)) return false;
    size = value.QuadPart;
    return true;
}

bool LegacyFile::open_for_reading(const Text& path) {
    close();
    file_ = _lopen(path.c_str(), OF_READ);
    return file_ != HFILE_ERROR;
}

bool LegacyFile::read_size(std::int64_t& size) const {
    if (file_ == HFILE_ERROR) return false;
    LARGE_INTEGER value;
    if (!GetFileSizeEx(reinterpret_cast<HANDLE>(static_cast<INT_PTR>(file_)), &value)) return false;
    size = value.QuadPart;
    return true;
}

void LegacyFile::close() {
    if (file_ != HFILE_ERROR) _lclose(file_);
    file_ = HFILE_ERROR;
}

bool get_file_attributes(const wchar_t* path, DWORD& attributes) {
    attributes = GetFileAttributesW(path);
    return attributes != INVALID_FILE_ATTRIBUTES;
}

unsigned path_is_directory(const wchar_t* path) { return PathIsDirectoryW(path); }

bool set_file_attributes(const wchar_t* path, DWORD attributes) {
    return SetFileAttributesW(path, attributes ? attributes : FILE_ATTRIBUTE_NORMAL) != FALSE;
}

bool delete_file(const wchar_t* path) { return DeleteFileW(path) != FALSE; }

bool delete_file_ansi(const char* path) { return DeleteFileA(path) != FALSE; }

bool remove_directory(const wchar_t* path) { return RemoveDirectoryW(path) != FALSE; }

bool create_directory(const wchar_t* path) { return CreateDirectoryW(path, nullptr) != FALSE; }

bool get_full_path(const std::wstring& path, std::wstring& full_path) {
    // The first call gives the length needed including the terminator; the path cannot change
    // between the two calls, so the second fits.
    const DWORD needed = GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
    if (needed == 0) return false;
    std::vector<wchar_t> buffer(needed);
    const DWORD length = GetFullPathNameW(path.c_str(), needed, buffer.data(), nullptr);
    if (length == 0 || length >= needed) return false;
    full_path.assign(buffer.data(), length);
    return true;
}

bool FindHandle::find_first(const wchar_t* pattern, WIN32_FIND_DATAW& data, bool* empty_listing) {
    handle_.close();  // first: closing must not overwrite the error of the new search
    handle_.attach(FindFirstFileExW(pattern, FindExInfoBasic, &data, FindExSearchNameMatch, nullptr,
                                    FIND_FIRST_EX_LARGE_FETCH));
    if (empty_listing) *empty_listing = !is_open() && GetLastError() == ERROR_FILE_NOT_FOUND;
    return is_open();
}

bool FindHandle::find_next(WIN32_FIND_DATAW& data) {
    return is_open() && FindNextFileW(handle_.get(), &data) != FALSE;
}
