/*
 * Helpers for driving the product from outside: they build an install folder, start and end
 * processes, find windows and read their text through messages. Reading a list view's cells needs
 * memory in the product's process, so `remote_list_text` puts the record and its text buffer
 * there. `ProductTest` keeps the started process in `product_`, which `list_rows`,
 * `wait_for_window` and `close_product` use. `start_product` must therefore run first. Its `SetUp`
 * and `TearDown` end every engine process so that no test inherits another's.
 */
#include "desktop.h"

#include <commctrl.h>
#include <shlwapi.h>
#include <tlhelp32.h>

#include <cstdio>

namespace {

const wchar_t kEngineImage[] = L"everything.exe";

// Resolves the ".." parts, e.g. "C:\b\tests\..\app" gives "C:\b\app"; `length` is the number of
// characters written.
std::wstring full_path(const std::wstring& path) {
    wchar_t out[MAX_PATH];
    const DWORD length = GetFullPathNameW(path.c_str(), MAX_PATH, out, nullptr);
    return std::wstring(out, length);
}

struct TopWindowSearch {
    DWORD process;
    const wchar_t* window_class;
    HWND found;
};

// Callback for EnumWindows: TRUE goes on to the next window and FALSE stops the walk at the first
// window of the process with exactly that class name (compared case-sensitively).
BOOL CALLBACK match_top_window(HWND window, LPARAM data) {
    auto* search = reinterpret_cast<TopWindowSearch*>(data);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    wchar_t name[64] = L"";
    GetClassNameW(window, name, 64);
    if (owner != search->process || lstrcmpW(name, search->window_class) != 0) return TRUE;
    search->found = window;
    return FALSE;
}

// Sends a list message whose record (a column or an item) and text buffer lie in the product's
// memory, and reads the text back; the message answers 0 when there is none.
template <class Record>
std::wstring remote_list_text(HANDLE process, HWND list, UINT message, int index, Record record) {
    // Layout of the 4096 bytes: the record at offset 0 and the text at offset 512. 256 characters
    // take 512 bytes, so the text ends at 1024 and the record must stay under 512 bytes.
    const SIZE_T size = 4096;
    auto* remote = static_cast<std::uint8_t*>(VirtualAllocEx(process, nullptr, size, MEM_COMMIT, PAGE_READWRITE));
    if (!remote) return L"(no remote memory)";
    record.pszText = reinterpret_cast<wchar_t*>(remote + 512);
    record.cchTextMax = 256;
    WriteProcessMemory(process, remote, &record, sizeof record, nullptr);
    wchar_t text[256] = L"";
    if (SendMessageW(list, message, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(remote)))
        ReadProcessMemory(process, remote + 512, text, sizeof text - sizeof(wchar_t), nullptr);
    VirtualFreeEx(process, remote, 0, MEM_RELEASE);
    return text;
}

}  // namespace

std::wstring test_program_folder() {
    wchar_t self[MAX_PATH];
    const DWORD length = GetModuleFileNameW(nullptr, self, MAX_PATH);
    std::wstring folder(self, length);
    // Cuts from the last "\" on, e.g. "C:\b\tests\t.exe" gives "C:\b\tests".
    folder.erase(folder.find_last_of(L'\\'));
    return folder;
}

std::wstring built_app_folder() { return full_path(test_program_folder() + L"\\..\\app"); }

bool wait_until(const std::function<bool()>& condition, DWORD milliseconds) {
    const ULONGLONG end = GetTickCount64() + milliseconds;
    // The condition is tried before any sleep and at least once even with 0 ms, so one already
    // true returns at once.
    while (!condition()) {
        if (GetTickCount64() > end) return false;
        Sleep(50);
    }
    return true;
}

std::vector<ProcessEntry> processes() {
    std::vector<ProcessEntry> list;
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (snapshot == INVALID_HANDLE_VALUE) return list;
    PROCESSENTRY32W entry = {};
    entry.dwSize = sizeof entry;
    for (BOOL more = Process32FirstW(snapshot, &entry); more; more = Process32NextW(snapshot, &entry))
        list.push_back({entry.th32ProcessID, entry.szExeFile});
    CloseHandle(snapshot);
    return list;
}

int count_engines() {
    int count = 0;
    // The comparison ignores case, so "Everything.exe" counts too.
    for (const auto& p : processes()) count += lstrcmpiW(p.image.c_str(), kEngineImage) == 0;
    return count;
}

void end_engines() {
    for (const auto& p : processes()) {
        if (lstrcmpiW(p.image.c_str(), kEngineImage) != 0) continue;
        HANDLE process = OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, p.id);
        if (!process) continue;
        TerminateProcess(process, 0);
        // Waits up to 5 s for the exit, so that a following count or start does not still see the
        // process.
        WaitForSingleObject(process, 5000);
        CloseHandle(process);
    }
}

std::wstring make_install(const std::wstring& name, bool with_engine, bool with_library, const std::wstring& program) {
    const std::wstring from = built_app_folder();
    const std::wstring to = L"C:\\vask-test\\" + name;
    // An existing folder makes CreateDirectoryW fail harmlessly; the folders are made parent first
    // because it creates one level only.
    CreateDirectoryW(L"C:\\vask-test", nullptr);
    CreateDirectoryW(to.c_str(), nullptr);
    CreateDirectoryW((to + L"\\Vask").c_str(), nullptr);
    CreateDirectoryW((to + L"\\Vask\\Everything").c_str(), nullptr);
    const std::wstring source = program.empty() ? from + L"\\vask.exe" : program;
    EXPECT_TRUE(CopyFileW(source.c_str(), (to + L"\\vask.exe").c_str(), FALSE));
    const std::wstring engine = L"\\Vask\\Everything\\Everything.exe";
    const std::wstring library = L"\\everything32.dll";
    if (with_engine) {
        EXPECT_TRUE(CopyFileW((from + engine).c_str(), (to + engine).c_str(), FALSE));
    } else {
        // The folder is reused by name, so a file left by an earlier install is removed when it
        // should be absent.
        DeleteFileW((to + engine).c_str());
    }
    if (with_library) {
        EXPECT_TRUE(CopyFileW((from + library).c_str(), (to + library).c_str(), FALSE));
    } else {
        DeleteFileW((to + library).c_str());
    }
    return to;
}

HWND top_window_of(DWORD process, const wchar_t* window_class) {
    TopWindowSearch search = {process, window_class, nullptr};
    EnumWindows(match_top_window, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

std::wstring text_of(HWND window) {
    wchar_t text[512] = L"";
    DWORD_PTR length = 0;
    // With SMTO_ABORTIFHUNG and 2 s, a hung window yields empty text instead of blocking the test;
    // at most 511 characters come back.
    SendMessageTimeoutW(window, WM_GETTEXT, 512, reinterpret_cast<LPARAM>(text), SMTO_ABORTIFHUNG, 2000, &length);
    return text;
}

std::wstring class_of(HWND window) {
    wchar_t name[64] = L"";
    GetClassNameW(window, name, 64);
    return name;
}

std::vector<HWND> direct_children(HWND parent) {
    std::vector<HWND> list;
    // GW_HWNDNEXT walks the z-order, so the list runs topmost first and holds no grandchildren.
    for (HWND child = GetWindow(parent, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) list.push_back(child);
    return list;
}

std::wstring message_of(HWND box, DWORD milliseconds) {
    std::wstring message;
    wait_until(
        [&] {
            for (HWND child : direct_children(box))
                if (class_of(child) == L"Static" && text_of(child).size() > message.size()) message = text_of(child);
            return IsWindowVisible(box) && !message.empty();
        },
        milliseconds);
    return message;
}

std::wstring shown_size(long long size) {
    wchar_t text[64] = L"";
    StrFormatByteSizeW(size, text, 64);
    std::wstring shown = text;
    // StrFormatByteSizeW writes byte counts with "字节" under a Chinese locale, e.g. 900 gives "900
    // 字节", then "900 B"; larger sizes such as "1.17 KB" pass unchanged.
    if (shown == L"0 字节") return L"0";
    const std::size_t bytes = shown.find(L"字节");
    if (bytes != std::wstring::npos) shown.replace(bytes, 2, L"B");
    return shown;
}

void write_canary(ScratchFolder& scratch, const std::wstring& relative) {
    scratch.make_folder(relative.substr(0, relative.find_last_of(L'\\')));
    // The "\\?\" prefix lets the path exceed MAX_PATH; CREATE_ALWAYS replaces an existing file.
    HANDLE file = CreateFileW((L"\\\\?\\" + scratch / relative).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    DWORD written = 0;
    // The content is the name as UTF-16 without a terminator, e.g. "canaries\keep.txt" gives 34
    // bytes.
    WriteFile(file, relative.data(), static_cast<DWORD>(relative.size() * sizeof(wchar_t)), &written, nullptr);
    CloseHandle(file);
}

bool canary_intact(ScratchFolder& scratch, const std::wstring& relative) {
    HANDLE file = CreateFileW((L"\\\\?\\" + scratch / relative).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                              OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    // Sixteen extra characters make a grown file read more bytes than the name's and fail the
    // count check: for the 34-byte name one more byte gives 35.
    std::wstring content(relative.size() + 16, L'\0');
    DWORD read = 0;
    ReadFile(file, &content[0], static_cast<DWORD>(content.size() * sizeof(wchar_t)), &read, nullptr);
    CloseHandle(file);
    return read == relative.size() * sizeof(wchar_t) && content.compare(0, relative.size(), relative) == 0;
}

// Ends engines left running before, so the product meets none it did not start.
void ProductTest::SetUp() { end_engines(); }

void ProductTest::TearDown() {
    if (product_.hProcess) {
        // A wait of 0 only checks: a process still running is ended with exit code 1 before its
        // handles are closed.
        if (WaitForSingleObject(product_.hProcess, 0) == WAIT_TIMEOUT) TerminateProcess(product_.hProcess, 1);
        CloseHandle(product_.hProcess);
        CloseHandle(product_.hThread);
    }
    // Runs after the product ends, so engines it started are ended too.
    end_engines();
}

void ProductTest::start_product(const std::wstring& install) {
    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    const std::wstring program = install + L"\\vask.exe";
    // Wine 8 now and then fails to bring a new process up (seen about once in twenty full runs);
    // such a start, and only that, is made once more, and said on stderr.
    DWORD error = 0;
    for (int attempt = 1; attempt <= 2; ++attempt) {
        // No command line is passed; the install folder is the working folder, and on success
        // `product_` receives the process and thread handles.
        if (CreateProcessW(program.c_str(), nullptr, nullptr, nullptr, FALSE, 0, nullptr, install.c_str(), &startup,
                           &product_))
            return;
        error = GetLastError();
        std::fprintf(stderr, "start_product: CreateProcessW failed with error %lu (start %d of 2)\n", error, attempt);
        Sleep(200);
    }
    FAIL() << "the program did not start: error " << error;
}

void ProductTest::press_and_wait(HWND button, const wchar_t* title) {
    // Posted rather than sent, so the test is not blocked while the program handles the click.
    PostMessageW(button, BM_CLICK, 0, 0);
    EXPECT_TRUE(wait_until([&] { return IsWindowEnabled(button) && text_of(button) == title; }, 60000))
        << "button reads " << testing::PrintToString(text_of(button));
}

std::vector<std::pair<std::wstring, std::wstring>> ProductTest::list_rows(HWND list) {
    std::vector<std::pair<std::wstring, std::wstring>> rows;
    const int count = static_cast<int>(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0));
    for (int i = 0; i < count; ++i)
        rows.emplace_back(list_item_text(product_.hProcess, list, i, 0), list_item_text(product_.hProcess, list, i, 1));
    return rows;
}

HWND ProductTest::wait_for_window() {
    HWND window = nullptr;
    EXPECT_TRUE(wait_until([&] { return (window = top_window_of(product_.dwProcessId, L"VaskWindow")) != nullptr; },
                           20000));
    if (!window) return nullptr;
    EXPECT_TRUE(wait_until(
        [&] {
            bool columns = false, enabled = false;
            for (HWND child : direct_children(window)) {
                // The header must report exactly two columns; the last "Button" child in z-order
                // decides `enabled`.
                if (class_of(child) == WC_LISTVIEWW) {
                    HWND header = reinterpret_cast<HWND>(SendMessageW(child, LVM_GETHEADER, 0, 0));
                    columns = SendMessageW(header, HDM_GETITEMCOUNT, 0, 0) == 2;
                }
                if (class_of(child) == L"Button") enabled = IsWindowEnabled(child);
            }
            return columns && enabled;
        },
        20000));
    return window;
}

void ProductTest::close_product(HWND window) {
    PostMessageW(window, WM_CLOSE, 0, 0);
    ASSERT_EQ(WaitForSingleObject(product_.hProcess, 10000), WAIT_OBJECT_0);
    // Starts at 1 so that a failed GetExitCodeProcess fails the check rather than passing.
    DWORD code = 1;
    GetExitCodeProcess(product_.hProcess, &code);
    EXPECT_EQ(code, 0u);
}

std::wstring column_title(HANDLE process, HWND list, int index) {
    LVCOLUMNW column = {};
    // Without LVCF_TEXT the column's text would not be filled in.
    column.mask = LVCF_TEXT;
    return remote_list_text(process, list, LVM_GETCOLUMNW, index, column);
}

std::wstring list_item_text(HANDLE process, HWND list, int item, int sub_item) {
    LVITEMW cell = {};
    cell.iSubItem = sub_item;
    // The item index goes in wparam and the column in `iSubItem`; an empty cell answers 0 and
    // gives an empty text.
    return remote_list_text(process, list, LVM_GETITEMTEXTW, item, cell);
}
