// Driving the product from outside, as a user would: an install folder on drive C: of the
// scratch prefix, the program started from it, its windows found and read through messages.
#pragma once

#include <gtest/gtest.h>
#include <windows.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "support/scratch_folder.h"

// The folder of the running test program (the build's tests folder).
std::wstring test_program_folder();
// The build's program folder: vask.exe, everything32.dll, Vask\Everything\Everything.exe.
std::wstring built_app_folder();

// Polls `condition` every 50 ms; false when it still fails after `milliseconds`.
bool wait_until(const std::function<bool()>& condition, DWORD milliseconds);

struct ProcessEntry {
    DWORD id;
    std::wstring image;
};
std::vector<ProcessEntry> processes();
int count_engines();
// Engines in this scratch prefix are only ever started by these tests and the product they start.
void end_engines();

// An install folder C:\vask-test\<name>, as a user's would be, with or without the engine and
// library. `program` is the vask.exe to install (by default the build's).
std::wstring make_install(const std::wstring& name, bool with_engine, bool with_library,
                          const std::wstring& program = std::wstring());

HWND top_window_of(DWORD process, const wchar_t* window_class);
std::wstring text_of(HWND window);
std::wstring class_of(HWND window);
std::vector<HWND> direct_children(HWND parent);
// The longest text of the box's static controls, once the box shows one (it exists a moment
// before its text does); empty when none comes within `milliseconds`.
std::wstring message_of(HWND box, DWORD milliseconds = 10000);

// The title of a list column, and the text of a cell (0-based), read through memory in the
// product's process.
std::wstring column_title(HANDLE process, HWND list, int index);
std::wstring list_item_text(HANDLE process, HWND list, int item, int sub_item);

// The size as the program shows it: the system's short size text, "字节" written "B", 0 as "0".
std::wstring shown_size(long long size);

// Canaries carry their own name as content, so that a change to any byte shows.
void write_canary(ScratchFolder& scratch, const std::wstring& relative);
bool canary_intact(ScratchFolder& scratch, const std::wstring& relative);

// The product's process, ended at the end of the test if it still runs.
class ProductTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Starts vask.exe of the install folder as Explorer would: in its own folder.
    void start_product(const std::wstring& install);
    // The main window, once start-up has ended: the columns are there and the button, disabled
    // while the rules load, is enabled again.
    HWND wait_for_window();
    // Closes the window as the caption bar's close button does; the program ends normally.
    void close_product(HWND window);
    // Presses the program's button, as a click would, and waits until it is enabled again under
    // `title` (a scan or a clean may take a while).
    void press_and_wait(HWND button, const wchar_t* title);
    // The program's list rows: (category, size) of each, top down.
    std::vector<std::pair<std::wstring, std::wstring>> list_rows(HWND list);

    PROCESS_INFORMATION product_ = {};
};
