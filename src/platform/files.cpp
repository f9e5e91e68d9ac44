#include "platform/files.h"

#include <shlwapi.h>
#include <winternl.h>

#include <vector>

namespace {

// The object name of an open handle as the kernel keeps it. Windows names a file by its device
// ("\Device\HarddiskVolume3\a"), Wine by its drive ("\??\C:\a"), which is read here as "\\?\C:\a".
bool get_object_name(HANDLE handle, std::wstring& name) {
    // Room for the longest path the system takes (32767 units) and the record's head.
    std::vector<unsigned char> buffer(sizeof(OBJECT_NAME_INFORMATION) + 65536 + sizeof(wchar_t));
    ULONG returned = 0;
    if (!NT_SUCCESS(NtQueryObject(handle, ObjectNameInformation, buffer.data(), static_cast<ULONG>(buffer.size()),
                                  &returned)))
        return false;
    const UNICODE_STRING& text = reinterpret_cast<const OBJECT_NAME_INFORMATION*>(buffer.data())->Name;
    name.assign(text.Buffer, text.Length / sizeof(wchar_t));
    if (name.compare(0, 4, L"\\??\\") == 0) name[1] = L'\\';
    return !name.empty();
}

// A path as the system takes it literally: "\\?\C:\a" becomes "C:\a", "\\?\UNC\s\x" becomes
// "\\s\x". Any other path is made absolute and normalised first (doubled separators, "."),
// as the system would before opening it.
bool literal_path(const std::wstring& path, std::wstring& literal) {
    if (path.compare(0, 8, L"\\\\?\\UNC\\") == 0) {
        literal = L"\\\\" + path.substr(8);
        return true;
    }
    if (path.compare(0, 4, L"\\\\?\\") == 0) {
        literal = path.substr(4);
        return true;
    }
    return get_full_path(path, literal);
}

}  // namespace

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

bool open_entry_itself(const wchar_t* path, FileHandle& entry) {
    entry.attach(CreateFileW(path, 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                             OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    return entry.is_open();
}

bool get_final_path(const FileHandle& entry, std::wstring& final_path) {
    // The first call gives the length needed including the terminator.
    const DWORD needed = GetFinalPathNameByHandleW(entry.get(), nullptr, 0, FILE_NAME_NORMALIZED);
    if (needed == 0) {
        // Wine 8 answers ERROR_MORE_DATA for any path beyond MAX_PATH, whatever the buffer;
        // the kernel's own name of the handle has no such limit there.
        return GetLastError() == ERROR_MORE_DATA && get_object_name(entry.get(), final_path);
    }
    std::vector<wchar_t> buffer(needed + 1);
    const DWORD length = GetFinalPathNameByHandleW(entry.get(), buffer.data(), needed + 1, FILE_NAME_NORMALIZED);
    if (length == 0 || length > needed) return false;
    final_path.assign(buffer.data(), length);
    return true;
}

bool opens_as_itself(const std::wstring& path) {
    FileHandle entry;
    std::wstring reached, named, final_path;
    if (!open_entry_itself(path.c_str(), entry) || !get_final_path(entry, final_path)) return false;
    if (!literal_path(final_path, reached) || !literal_path(path, named)) return false;
    return CompareStringOrdinal(reached.c_str(), static_cast<int>(reached.size()), named.c_str(),
                                static_cast<int>(named.size()), TRUE) == CSTR_EQUAL;
}

bool file_links_can_pass_as_files() {
    // Wine's ntdll exports its version; Windows' does not.
    static const bool wine = GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "wine_get_version") != nullptr;
    return wine;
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
