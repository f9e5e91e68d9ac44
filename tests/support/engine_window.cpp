/*
 * Registers a window class under the search engine's class name and makes a zero-sized window of
 * it, not shown, in the test's process.
 */
#include "engine_window.h"

HWND create_engine_window(const wchar_t* title) {
    WNDCLASSW window_class = {};
    window_class.lpfnWndProc = DefWindowProcW;
    window_class.hInstance = GetModuleHandleW(nullptr);
    window_class.lpszClassName = L"EVERYTHING";
    RegisterClassW(&window_class);  // fails harmlessly when a test registered it before
    return CreateWindowExW(0, L"EVERYTHING", title, 0, 0, 0, 0, 0, nullptr, nullptr, GetModuleHandleW(nullptr),
                           nullptr);
}
