/*
 * Gives each test its own folder under one fixed root, named after the test and the process, wiped
 * before use and again on destruction. Files, sparse files, folders and links are made inside it
 * through paths in the "\\?\" form, so that deep trees work. On Windows links are NTFS junctions
 * or symbolic links. Under Wine they are made and removed by running the host's ln and rm, and the
 * helpers poll the link's attributes to tell when the command has finished. Free helpers read
 * sizes, entry counts, attributes and recycle bin state for the tests.
 */
#include "scratch_folder.h"

#include <gtest/gtest.h>
#include <windows.h>
#include <shellapi.h>
#include <winioctl.h>

#include <cstring>
#include <functional>

namespace {

// Every ScratchFolder lies below this root, and the constructor makes the root when it is missing.
const wchar_t kScratchRoot[] = L"C:\\vask-scratch";

using WineUnixFileName = char*(CDECL*)(const wchar_t*);

// A Unix path under Wine, "" elsewhere or when it has none.
std::string unix_path_of(const std::wstring& path) {
    // The lookup succeeds only under Wine, where kernel32 exports this conversion; elsewhere the
    // null pointer gives an empty result.
    const auto to_unix = reinterpret_cast<WineUnixFileName>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "wine_get_unix_file_name")));
    if (!to_unix) return std::string();
    char* unix = to_unix(path.c_str());
    if (!unix) return std::string();
    std::string result(unix);
    // The returned string is copied first and then released from the process heap.
    HeapFree(GetProcessHeap(), 0, unix);
    return result;
}

// Starts a host program under Wine ("\\?\unix\bin\ln" and the like) and waits until
// `done` holds: Wine gives no usable process handle for a host program to wait on.
bool run_unix_command(const std::string& command_line, const std::function<bool()>& done) {
    std::wstring command(command_line.begin(), command_line.end());
    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process = {};
    if (!CreateProcessW(nullptr, &command[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process))
        return false;
    CloseHandle(process.hProcess);
    CloseHandle(process.hThread);
    // Polls every 25 ms for at most 200 rounds, about five seconds, and answers with one last
    // check, so a command that finishes just after the loop still counts.
    for (int i = 0; i < 200 && !done(); ++i) Sleep(25);
    return done();
}

void remove_link(const std::wstring& link) {
    if (running_under_wine()) {
        // Wine's RemoveDirectoryW looks through a symbolic link; remove the link on the host.
        const std::string unix = unix_path_of(link);
        if (!unix.empty())
            run_unix_command("\\\\?\\unix\\bin\\rm -f \"" + unix + "\"",
                             [&link] { return attributes_of(link) == INVALID_FILE_ATTRIBUTES; });
    } else if (!RemoveDirectoryW(link.c_str())) {
        DeleteFileW(link.c_str());  // a link to a file
    }
}

// A host symbolic link at `link` to `target`, made from the Unix side: Wine 8 makes no links
// of its own (CreateSymbolicLinkW says yes and makes nothing).
bool make_unix_link(const std::wstring& link, const std::wstring& target) {
    const std::string unix_target = unix_path_of(target);
    // The path is split at its last backslash because the host link is made as parent/name, and
    // only the parent needs translating to a Unix path.
    const std::string unix_parent = unix_path_of(link.substr(0, link.find_last_of(L'\\')));
    const std::wstring name = link.substr(link.find_last_of(L'\\') + 1);
    // Nothing is run when either Unix path is missing; success means the link's attributes became
    // readable within the wait.
    return !unix_target.empty() && !unix_parent.empty() &&
           run_unix_command("\\\\?\\unix\\bin\\ln -s \"" + unix_target + "\" \"" + unix_parent + "/" +
                                std::string(name.begin(), name.end()) + "\"",
                            [&link] { return attributes_of(link) != INVALID_FILE_ATTRIBUTES; });
}

// `folder` in the "\\?\" form: trees may reach beyond MAX_PATH.
void remove_tree(const std::wstring& folder) {
    WIN32_FIND_DATAW data;
    HANDLE find = FindFirstFileW((folder + L"\\*").c_str(), &data);
    if (find != INVALID_HANDLE_VALUE) {
        do {
            const std::wstring name = data.cFileName;
            // The dot entries must be skipped, or the walk would recurse into the folder itself
            // and into its parent.
            if (name == L"." || name == L"..") continue;
            const std::wstring path = folder + L"\\" + name;
            // Reparse points are removed as links and never entered, so a junction's target keeps
            // its contents.
            if (data.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) {
                remove_link(path);
            } else if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
                remove_tree(path);
            } else {
                // Clearing the attributes first lets read-only files be deleted.
                SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
                DeleteFileW(path.c_str());
            }
        } while (FindNextFileW(find, &data));
        FindClose(find);
    }
    // The folder itself goes last, once emptied; failures are ignored, so a folder that does not
    // exist is no error.
    SetFileAttributesW(folder.c_str(), FILE_ATTRIBUTE_NORMAL);
    RemoveDirectoryW(folder.c_str());
}

// The full path of a relative name or a full path, in the "\\?\" form: trees may reach
// beyond MAX_PATH.
std::wstring long_path(const ScratchFolder& scratch, const std::wstring& path) {
    // A path starting with two backslashes is taken as given, a drive path such as "C:\x" only
    // gets the prefix, and anything else is joined to the scratch folder.
    if (path.compare(0, 2, L"\\\\") == 0) return path;
    return L"\\\\?\\" + ((path.size() > 1 && path[1] == L':') ? path : scratch / path);
}

// Parents of `path` (in the "\\?\" form) made as needed.
void make_parents(const std::wstring& path) {
    const std::wstring parent = path.substr(0, path.find_last_of(L'\\'));
    if (parent.back() == L':' || attributes_of(parent) != INVALID_FILE_ATTRIBUTES) return;
    make_parents(parent);
    CreateDirectoryW(parent.c_str(), nullptr);
}

HANDLE create_file(const std::wstring& path) {
    make_parents(path);
    // CREATE_ALWAYS truncates an existing file, so writing to a name that is already used starts
    // again from zero bytes.
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    // A failure marks the test as failed but still returns the invalid handle, for the caller to
    // check.
    EXPECT_NE(file, INVALID_HANDLE_VALUE) << "cannot create a scratch file";
    return file;
}

// The mount-point form of a reparse record (the system's REPARSE_DATA_BUFFER).
struct MountPointRecord {
    DWORD tag;
    WORD data_length;
    WORD reserved;
    WORD substitute_offset;
    WORD substitute_length;
    WORD print_offset;
    WORD print_length;
    // Holds the substitute name and then the print name, each followed by a NUL; the zeroed record
    // supplies both NULs.
    wchar_t names[1024];
};

bool make_junction(const std::wstring& link, const std::wstring& target) {
    // The junction begins as a new empty folder, which then receives a mount-point reparse record.
    if (!CreateDirectoryW(link.c_str(), nullptr)) return false;
    HANDLE folder = CreateFileW(link.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                                FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (folder == INVALID_HANDLE_VALUE) return false;
    // The substitute name is the NT form of the target; the print name is the target as given.
    const std::wstring substitute = L"\\??\\" + target;
    MountPointRecord record = {};
    record.tag = IO_REPARSE_TAG_MOUNT_POINT;
    record.substitute_offset = 0;
    record.substitute_length = static_cast<WORD>(substitute.size() * sizeof(wchar_t));
    record.print_offset = static_cast<WORD>(record.substitute_length + sizeof(wchar_t));
    record.print_length = static_cast<WORD>(target.size() * sizeof(wchar_t));
    std::memcpy(record.names, substitute.c_str(), record.substitute_length);
    std::memcpy(reinterpret_cast<char*>(record.names) + record.print_offset, target.c_str(), record.print_length);
    record.data_length = static_cast<WORD>(8 + record.print_offset + record.print_length + sizeof(wchar_t));
    DWORD returned = 0;
    const BOOL made = DeviceIoControl(folder, FSCTL_SET_REPARSE_POINT, &record, 8 + record.data_length, nullptr,
                                      0, &returned, nullptr);
    CloseHandle(folder);
    // If setting the reparse point fails, the empty folder is removed again so that no plain
    // folder is left under the link's name.
    if (!made) RemoveDirectoryW(link.c_str());
    return made != FALSE;
}

}  // namespace

bool running_under_wine() {
    // ntdll exports this name only under Wine.
    return GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "wine_get_version") != nullptr;
}

bool recycle_bin_is_scratch() {
    wchar_t value[4096];
    const DWORD length = GetEnvironmentVariableW(L"XDG_DATA_HOME", value, 4096);
    // Outside Wine the answer is always false. A value of 4096 characters or more does not fit the
    // buffer, and it also gives false.
    return running_under_wine() && length > 0 && length < 4096 &&
           std::wstring(value, length).find(L"/.scratch/") != std::wstring::npos;
}

void move_to_recycle_bin(const std::wstring& path) {
    std::wstring from = path;
    // std::wstring keeps one NUL after its data, so pushing a second one gives pFrom the
    // double-NUL end it needs.
    from.push_back(L'\0');  // the list ends with two NULs
    SHFILEOPSTRUCTW operation = {};
    operation.wFunc = FO_DELETE;
    operation.pFrom = from.c_str();
    // FOF_ALLOWUNDO sends the file to the bin instead of deleting it, and the other flags keep the
    // operation free of dialogs.
    operation.fFlags = FOF_ALLOWUNDO | FOF_NOCONFIRMATION | FOF_SILENT | FOF_NOERRORUI;
    // A failing assertion here returns only from this function; the calling test is marked failed
    // and carries on.
    ASSERT_EQ(SHFileOperationW(&operation), 0);
    ASSERT_EQ(attributes_of(path), INVALID_FILE_ATTRIBUTES);
}

unsigned long attributes_of(const std::wstring& path) { return GetFileAttributesW(path.c_str()); }

int entry_count(const std::wstring& folder) {
    WIN32_FIND_DATAW data;
    HANDLE find = FindFirstFileW((L"\\\\?\\" + folder + L"\\*").c_str(), &data);
    // Returning -1 tells a missing or unreadable folder apart from an empty one, which gives 0.
    if (find == INVALID_HANDLE_VALUE) return -1;
    int count = 0;
    do {
        const std::wstring name = data.cFileName;
        if (name != L"." && name != L"..") ++count;
    } while (FindNextFileW(find, &data));
    FindClose(find);
    return count;
}

std::uint64_t file_size(const std::wstring& path) {
    WIN32_FILE_ATTRIBUTE_DATA data;
    // On failure every bit of the result is set.
    if (!GetFileAttributesExW((L"\\\\?\\" + path).c_str(), GetFileExInfoStandard, &data)) return ~0ull;
    return (static_cast<std::uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
}

std::string ansi_path(const std::wstring& path) {
    // Converts to code page 936. The first call measures the length including the NUL, so the
    // string gets length - 1 characters, and the second call writes into it, its NUL landing on
    // the string's own terminator.
    const int length = WideCharToMultiByte(936, 0, path.c_str(), -1, nullptr, 0, nullptr, nullptr);
    std::string text(length > 0 ? length - 1 : 0, '\0');
    if (length > 1) WideCharToMultiByte(936, 0, path.c_str(), -1, &text[0], length, nullptr, nullptr);
    return text;
}

ScratchFolder::ScratchFolder() {
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    // Outside a running test the name is "scratch". Slashes, backslashes and colons become
    // underscores so that the name stays one path component, and the process id keeps separate
    // test processes apart.
    std::string name = test ? std::string(test->test_suite_name()) + "." + test->name() : "scratch";
    for (char& c : name)
        if (c == '/' || c == '\\' || c == ':') c = '_';
    name += "-" + std::to_string(GetCurrentProcessId());
    CreateDirectoryW(kScratchRoot, nullptr);
    path_ = std::wstring(kScratchRoot) + L"\\" + std::wstring(name.begin(), name.end());
    // Leftovers of an earlier folder with the same name are wiped before the folder is made again.
    remove_tree(L"\\\\?\\" + path_);
    EXPECT_TRUE(CreateDirectoryW(path_.c_str(), nullptr)) << "cannot make the scratch folder";
}

ScratchFolder::~ScratchFolder() {
    // Recorded links go first through remove_link, because under Wine a file link looks like a
    // plain file to the tree walk.
    for (const std::wstring& link : links_) remove_link(link);
    remove_tree(L"\\\\?\\" + path_);
}

void ScratchFolder::make_folder(const std::wstring& relative) {
    const std::wstring path = long_path(*this, relative);
    make_parents(path);
    CreateDirectoryW(path.c_str(), nullptr);
    EXPECT_NE(attributes_of(path), INVALID_FILE_ATTRIBUTES) << "cannot make a scratch folder";
}

void ScratchFolder::write_file(const std::wstring& relative, std::uint64_t size) {
    HANDLE file = create_file(long_path(*this, relative));
    if (file == INVALID_HANDLE_VALUE) return;
    // Writes 64 KiB of 'x' at a time, so 70000 bytes take 65536 and then 4464. A failed or empty
    // write stops early and leaves the file short.
    const std::string block(64 * 1024, 'x');
    for (std::uint64_t left = size; left > 0;) {
        const DWORD chunk = static_cast<DWORD>(left < block.size() ? left : block.size());
        DWORD written = 0;
        if (!WriteFile(file, block.data(), chunk, &written, nullptr) || written == 0) break;
        left -= written;
    }
    CloseHandle(file);
}

void ScratchFolder::write_sparse_file(const std::wstring& relative, std::uint64_t size) {
    HANDLE file = create_file(long_path(*this, relative));
    if (file == INVALID_HANDLE_VALUE) return;
    // On NTFS the file is marked sparse first; under Wine the host file is sparse anyway.
    DWORD returned = 0;
    DeviceIoControl(file, FSCTL_SET_SPARSE, nullptr, 0, nullptr, 0, &returned, nullptr);
    LARGE_INTEGER end;
    end.QuadPart = static_cast<LONGLONG>(size);
    // Moving the file pointer to `size` and setting the end there makes the file that long without
    // writing any data.
    EXPECT_TRUE(SetFilePointerEx(file, end, nullptr, FILE_BEGIN) && SetEndOfFile(file));
    CloseHandle(file);
}

void ScratchFolder::make_folder_link(const std::wstring& relative, const std::wstring& target) {
    const std::wstring link = long_path(*this, relative);
    make_parents(link);
    // Under Wine a host symbolic link to a folder shows as a reparse point (attributes 0x410).
    const bool made = running_under_wine() ? make_unix_link(link, target) : make_junction(link, target);
    // The link is recorded before the check, so the destructor removes it even when the assertion
    // below fails.
    if (made) links_.push_back(link);
    const unsigned long attributes = attributes_of(link);
    ASSERT_TRUE(made && attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT))
        << "cannot make a folder link";
}

bool ScratchFolder::make_file_link(const std::wstring& relative, const std::wstring& target) {
    const std::wstring link = long_path(*this, relative);
    make_parents(link);
    // Under Wine a host symbolic link to a file shows as a plain file (0x20); on Windows a
    // symbolic link needs developer mode or the right to make one.
    const bool made = running_under_wine()
                          ? make_unix_link(link, target)
                          : CreateSymbolicLinkW(link.c_str(), target.c_str(),
                                                SYMBOLIC_LINK_FLAG_ALLOW_UNPRIVILEGED_CREATE) != FALSE;
    if (made) links_.push_back(link);
    // Returns the outcome instead of asserting, so the caller decides how to react; the link also
    // has to show readable attributes to count as made.
    return made && attributes_of(link) != INVALID_FILE_ATTRIBUTES;
}
