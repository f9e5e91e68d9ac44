// Stand-in engine process: a top-level window of class "EVERYTHING" titled "Everything",
// hidden, that lives until it is closed or ended. With "-show" on its command line it shows
// the window (so that a test can see someone hide it).
#include <windows.h>

#include <cwchar>

static LRESULT CALLBACK procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    if (message == WM_DESTROY) {
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcW(window, message, wparam, lparam);
}

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
    WNDCLASSW wc = {};
    wc.lpfnWndProc = procedure;
    wc.hInstance = instance;
    wc.hbrBackground = GetSysColorBrush(COLOR_WINDOW);
    wc.lpszClassName = L"EVERYTHING";
    if (!RegisterClassW(&wc)) return 1;
    HWND window = CreateWindowExW(0, L"EVERYTHING", L"Everything", WS_OVERLAPPEDWINDOW, CW_USEDEFAULT,
                                  CW_USEDEFAULT, 400, 300, nullptr, nullptr, instance, nullptr);
    if (!window) return 1;
    if (std::wcsstr(GetCommandLineW(), L"-show")) ShowWindow(window, SW_SHOWNORMAL);
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return 0;
}
