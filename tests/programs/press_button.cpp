// For demos: once the running program's start-up has ended (its list has both columns and its
// button is enabled), presses the button, as a user's click would, and waits until the button
// is enabled again. Ends with 0 then, 1 when the window and its controls do not appear within
// ten seconds or the press does not finish within a minute.
#include <windows.h>
#include <commctrl.h>

namespace {

HWND find_child(HWND window, const wchar_t* window_class) {
    for (HWND child = GetWindow(window, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        wchar_t name[32] = L"";
        GetClassNameW(child, name, 32);
        if (lstrcmpW(name, window_class) == 0) return child;
    }
    return nullptr;
}

bool started(HWND button, HWND list) {
    HWND header = reinterpret_cast<HWND>(SendMessageW(list, LVM_GETHEADER, 0, 0));
    return IsWindowEnabled(button) && SendMessageW(header, HDM_GETITEMCOUNT, 0, 0) == 2;
}

}  // namespace

int main() {
    // The window shows before its controls are made: wait for all three.
    HWND button = nullptr, list = nullptr;
    for (int i = 0; i < 200 && !(button && list); ++i) {
        if (i > 0) Sleep(50);
        HWND window = FindWindowW(L"VaskWindow", nullptr);
        button = window ? find_child(window, L"Button") : nullptr;
        list = window ? find_child(window, WC_LISTVIEWW) : nullptr;
    }
    if (!button || !list) return 1;
    for (int i = 0; i < 400 && !started(button, list); ++i) Sleep(50);
    PostMessageW(button, BM_CLICK, 0, 0);
    Sleep(200);
    for (int i = 0; i < 1200; ++i) {
        if (IsWindowEnabled(button)) return 0;
        Sleep(50);
    }
    return 1;
}
