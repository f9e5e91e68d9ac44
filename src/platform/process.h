// Processes and other programs' windows: whether a program runs, starting one, finding and
// hiding a top-level window.
#pragma once

#include <windows.h>

#include <cstdint>

#include "support/text.h"

// Whether a process with this image name (file name only, e.g. "Everything.exe") exists.
// Names are compared without regard to case unless `case_sensitive`; only ASCII letters fold.
// A snapshot that cannot be taken counts as "not running".
bool is_process_running(const Text& image_name, Optional<bool> case_sensitive = {});

// What a show mode puts into the start-up record of a new process.
struct StartupShow {
    DWORD flags;
    WORD show_window;
};
// 1 hidden, 3 maximised... see the table in the .cpp; any other mode sets no show flag.
StartupShow startup_show(Optional<int> show_mode);

// The folder a program starts in when no current directory is given: its path up to and
// including the last "\", or empty (the caller's own) when the path has none.
Text default_start_folder(const Text& path);

// Starts the program at `path` (no search along PATH) and gives its process id, 0 when none was
// started. Without `wait` it waits up to 1000 ms for the new process to be idle (never for its
// end); with `wait` until it has ended. An empty or omitted `current_directory` is replaced by
// default_start_folder(path), and the text used is written back. When `process_information` is
// given the caller gets both handles and closes them; otherwise they are closed here.
std::uint32_t run_program(const Text& path, Optional<Text> command_line = {}, Optional<bool> wait = {},
                          Optional<int> show_mode = {}, Text* current_directory = nullptr,
                          PROCESS_INFORMATION* process_information = nullptr);

// FindWindowExW; an omitted (empty) class or title matches any.
HWND find_window(HWND parent = nullptr, HWND child_after = nullptr, const Text& class_name = Text(),
                 const Text& title = Text());
bool show_window_async(HWND window, int show_command);
