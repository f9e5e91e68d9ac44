#include "platform/process.h"

#include <tlhelp32.h>

#include <vector>

#include "platform/owned_handle.h"
#include "platform/wide_text.h"

namespace {

const wchar_t* or_null(const std::wstring& text) { return text.empty() ? nullptr : text.c_str(); }

// A Toolhelp snapshot: INVALID_HANDLE_VALUE when it fails.
using SnapshotHandle = OwnedHandle<HANDLE, CloseHandle, invalid_handle_value>;
// A process or thread handle: null when there is none (-1 is the current process's own).
using ProcessHandle = OwnedHandle<HANDLE, CloseHandle>;

}  // namespace

bool is_process_running(const Text& image_name, Optional<bool> case_sensitive) {
    // Process snapshots of every kind (TH32CS_SNAPALL), as the program has always taken them.
    const SnapshotHandle snapshot(CreateToolhelp32Snapshot(TH32CS_SNAPALL, 0));
    if (!snapshot.is_open()) return false;
    PROCESSENTRY32W entry = {};
    entry.dwSize = sizeof entry;
    for (BOOL more = Process32FirstW(snapshot.get(), &entry); more; more = Process32NextW(snapshot.get(), &entry)) {
        const Text name = from_wide(entry.szExeFile, MAX_PATH);
        if (text_compare(name, image_name, !case_sensitive.value_or(false)) == 0) return true;
    }
    return false;
}

StartupShow startup_show(Optional<int> show_mode) {
    switch (show_mode.value_or(0)) {
    case 1: return {STARTF_USESHOWWINDOW, SW_HIDE};
    case 3: return {STARTF_USESHOWWINDOW, SW_SHOWMINIMIZED};
    case 4: return {STARTF_USESHOWWINDOW, SW_SHOWMAXIMIZED};
    case 5: return {STARTF_USESHOWWINDOW, SW_SHOWNOACTIVATE};
    case 6: return {STARTF_USESHOWWINDOW, SW_MINIMIZE};
    default: return {0, SW_SHOWNORMAL};  // no flag: the program shows itself as it likes
    }
}

Text default_start_folder(const Text& path) {
    const int slash = text_find_last(path, "\\");
    return slash < 1 ? Text() : text_left(path, slash);
}

std::uint32_t run_program(const Text& path, Optional<Text> command_line, Optional<bool> wait,
                          Optional<int> show_mode, Text* current_directory,
                          PROCESS_INFORMATION* process_information) {
    // Wine's CreateProcessW faults on a null application name with a null command line.
    if (path.empty()) return 0;
    Text folder = current_directory ? *current_directory : Text();
    if (folder.empty()) folder = default_start_folder(path);
    if (current_directory) *current_directory = folder;

    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    const StartupShow show = startup_show(show_mode);
    startup.dwFlags = show.flags;
    startup.wShowWindow = show.show_window;

    // The wide call, so that a path in code page 936 works whatever the machine's code page.
    // CreateProcessW may write into the command line: it gets a copy of its own.
    const std::wstring application = to_wide(path);
    std::wstring arguments = to_wide(command_line.value_or(Text()));
    const std::wstring start_folder = to_wide(folder);
    PROCESS_INFORMATION own = {};
    PROCESS_INFORMATION& info = process_information ? *process_information : own;
    info = PROCESS_INFORMATION();
    if (!CreateProcessW(or_null(application), arguments.empty() ? nullptr : &arguments[0], nullptr, nullptr, FALSE,
                        0, nullptr, or_null(start_folder), &startup, &info))
        return 0;
    if (wait.value_or(false)) {
        WaitForSingleObject(info.hProcess, INFINITE);
    } else {
        WaitForInputIdle(info.hProcess, 1000);  // a program without a window returns at once
    }
    if (!process_information) {
        // Nobody asked for the handles: they are closed here.
        const ProcessHandle process(info.hProcess), thread(info.hThread);
    }
    return info.dwProcessId;
}

HWND find_window(HWND parent, HWND child_after, const Text& class_name, const Text& title) {
    const std::wstring wide_class = to_wide(class_name);
    const std::wstring wide_title = to_wide(title);
    return FindWindowExW(parent, child_after, or_null(wide_class), or_null(wide_title));
}

bool show_window_async(HWND window, int show_command) { return ShowWindowAsync(window, show_command) != 0; }
