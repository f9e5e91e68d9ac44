/*
 * Runs the program's single window: run_framework sets up the folder, OLE and common controls
 * around the program's entry, load_window creates the window and one control per layout unit, and
 * the window procedure routes button clicks back to each unit's handler by control id. quit_met is
 * shared by the message loop and the pump, and once either meets the quit, both stop for good.
 */
#include "platform/window.h"

#include <commctrl.h>
#include <ole2.h>

#include "platform/controls.h"
#include "platform/program.h"
#include "platform/wide_text.h"

namespace {

const wchar_t kWindowClass[] = L"VaskWindow";
// Control ids are this base plus the unit's index in the layout, so unit 0 gets id 100 and a click
// on id 103 runs units[3].on_click.
constexpr int kFirstUnitId = 100;

std::vector<void (*)()> exit_routines;
// The loaded window's layout, for its event handlers.
const WindowLayout* loaded_layout = nullptr;
bool quit_met = false;

LRESULT CALLBACK window_procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    switch (message) {
    case WM_COMMAND:
        if (HIWORD(wparam) == BN_CLICKED && loaded_layout) {
            // Ids below the base or past the last unit give an index out of range and run nothing,
            // yet the click still counts as handled.
            const int index = static_cast<int>(LOWORD(wparam)) - kFirstUnitId;
            if (index >= 0 && index < static_cast<int>(loaded_layout->units.size()) &&
                loaded_layout->units[index].on_click)
                loaded_layout->units[index].on_click();
            return 0;
        }
        break;
    case WM_CTLCOLORSTATIC:
        // Labels sit on the window's white ground (the notice label on the white list).
        SetBkColor(reinterpret_cast<HDC>(wparam), GetSysColor(COLOR_WINDOW));
        SetTextColor(reinterpret_cast<HDC>(wparam), RGB(0x55, 0x55, 0x55));
        return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_WINDOW));
    case WM_DESTROY:
        // Closing the window posts the quit that ends run_message_loop or makes pump_messages give
        // false.
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcW(window, message, wparam, lparam);
}

}  // namespace

int run_framework(int (*program_entry)()) {
    const std::wstring folder = to_wide(program_directory());
    if (!folder.empty()) SetCurrentDirectoryW(folder.c_str());
    OleInitialize(nullptr);
    INITCOMMONCONTROLSEX controls = {sizeof controls, ICC_STANDARD_CLASSES | ICC_LISTVIEW_CLASSES};
    InitCommonControlsEx(&controls);
    const int result = program_entry();
    for (auto routine : exit_routines) routine();
    OleUninitialize();
    return result;
}

void register_exit_routine(void (*routine)()) { exit_routines.push_back(routine); }

void load_window(const WindowLayout& layout) {
    HWND window = nullptr;
    if (register_window_class(kWindowClass, window_procedure, GetSysColorBrush(COLOR_WINDOW))) {
        // No system frame: the caption bar component draws the title and the two buttons.
        window = CreateWindowExW(0, kWindowClass, to_wide(layout.title).c_str(),
                                 WS_POPUP | WS_CLIPCHILDREN | WS_SYSMENU | WS_MINIMIZEBOX, layout.left,
                                 layout.top, layout.width, layout.height, nullptr, nullptr,
                                 GetModuleHandleW(nullptr), nullptr);
    }
    if (!window) fatal_error("载入启动窗口失败");
    if (layout.handle) *layout.handle = window;
    // Only the address is kept, so the layout has to outlive the window; it is set before the
    // controls exist so that a click can already find it.
    loaded_layout = &layout;
    for (std::size_t i = 0; i < layout.units.size(); ++i) {
        HWND unit = create_unit(window, layout.units[i], kFirstUnitId + static_cast<int>(i));
        if (!unit) fatal_error("载入启动窗口失败");
        if (layout.units[i].handle) *layout.units[i].handle = unit;
    }
    ShowWindow(window, SW_SHOWNORMAL);
    UpdateWindow(window);
    if (layout.on_created) layout.on_created();
}

void run_message_loop() {
    MSG message;
    // GetMessageW gives 0 for WM_QUIT and -1 on an error, and both end the loop.
    while (!quit_met && GetMessageW(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    // Marked as met after the loop as well, so any later pump returns false at once.
    quit_met = true;
}

bool pump_messages() {
    MSG message;
    while (!quit_met && PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (message.message == WM_QUIT) {
            quit_met = true;
            break;
        }
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return !quit_met;
}

bool quit_requested() { return quit_met; }

int message_box(const Text& text, Optional<unsigned> flags, Optional<Text> title) {
    return MessageBoxW(nullptr, to_wide(text).c_str(), to_wide(title.value_or("信息：")).c_str(),
                       flags.value_or(MB_OK) | MB_TASKMODAL);
}

void fatal_error(const Text& text) {
    message_box(text, MB_OK | MB_ICONERROR);
    ExitProcess(static_cast<UINT>(-1));
}
