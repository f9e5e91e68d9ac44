// Starts the product as a user would, from an install folder on drive C: of the scratch prefix,
// and reads its window from outside: controls, columns, the search engine's process and window,
// and the message box of a missing SDK library.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>

#include "gui/desktop.h"
#include "support/window_places.h"

namespace {

class Startup : public ProductTest {
protected:
    void check_list_columns(HWND window) {
        HWND list = nullptr;
        for (HWND child : direct_children(window))
            if (class_of(child) == WC_LISTVIEWW) list = child;
        ASSERT_NE(list, nullptr);
        expect_place(window, list, 9, 36, 327, 301);
        HWND header = reinterpret_cast<HWND>(SendMessageW(list, LVM_GETHEADER, 0, 0));
        EXPECT_EQ(SendMessageW(header, HDM_GETITEMCOUNT, 0, 0), 2);
        EXPECT_EQ(column_title(product_.hProcess, list, 0), L"类型");
        EXPECT_EQ(column_title(product_.hProcess, list, 1), L"大小");
        EXPECT_EQ(SendMessageW(list, LVM_GETCOLUMNWIDTH, 0, 0), 190);
        EXPECT_EQ(SendMessageW(list, LVM_GETCOLUMNWIDTH, 1, 0), 80);
        EXPECT_EQ(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0), 0);
    }
};

TEST_F(Startup, WindowControlsAndAHiddenEngineStartedOnce) {
    const std::wstring install = make_install(L"full", true, true);
    ASSERT_EQ(count_engines(), 0);
    start_product(install);
    HWND window = wait_for_window();
    ASSERT_NE(window, nullptr);

    expect_place(nullptr, window, 50, 50, 349, 441);
    EXPECT_EQ(text_of(window), L"Vask 垃圾清理");
    EXPECT_TRUE(IsWindowVisible(window));

    check_list_columns(window);
    const std::vector<HWND> children = direct_children(window);
    ASSERT_EQ(children.size(), 5u);  // topmost first: notice, total, button, list, caption bar
    EXPECT_EQ(class_of(children[0]), L"Static");
    EXPECT_EQ(text_of(children[0]), L"部分文件被占用将无法清理");
    EXPECT_TRUE(IsWindowVisible(children[0]));
    expect_place(window, children[0], 78, 195, 188, 16);
    EXPECT_EQ(class_of(children[1]), L"Static");
    expect_place(window, children[1], 8, 416, 240, 16);
    EXPECT_EQ(class_of(children[2]), L"Button");
    EXPECT_EQ(text_of(children[2]), L"扫描垃圾");
    EXPECT_TRUE(IsWindowEnabled(children[2]));
    expect_place(window, children[2], 9, 343, 327, 64);
    expect_place(window, children[4], 0, 0, 349, 30);
    // The notice label is drawn over the list.
    POINT middle = {150, 200};
    EXPECT_EQ(ChildWindowFromPointEx(window, middle, CWP_SKIPINVISIBLE), children[0]);

    EXPECT_EQ(count_engines(), 1);
    // Under load the engine may make its window only after the program has looked for it;
    // it was started hidden in any case.
    HWND engine = nullptr;
    ASSERT_TRUE(wait_until([&] { return (engine = FindWindowW(L"EVERYTHING", L"Everything")) != nullptr; }, 10000));
    EXPECT_FALSE(IsWindowVisible(engine));

    close_product(window);
    EXPECT_EQ(count_engines(), 1);  // the engine outlives the program
}

TEST_F(Startup, UsesAnEngineRunningUnderAnotherCaseOfItsName) {
    const std::wstring install = make_install(L"running-engine", true, true);
    // A visible engine whose image name differs in letter case only.
    const std::wstring other = L"C:\\vask-test\\other-engine";
    CreateDirectoryW(other.c_str(), nullptr);
    ASSERT_TRUE(CopyFileW((built_app_folder() + L"\\Vask\\Everything\\Everything.exe").c_str(),
                          (other + L"\\EVERYTHING.EXE").c_str(), FALSE));
    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION engine_process = {};
    std::wstring command = L"EVERYTHING.EXE -show";
    ASSERT_TRUE(CreateProcessW((other + L"\\EVERYTHING.EXE").c_str(), &command[0], nullptr, nullptr, FALSE, 0,
                               nullptr, other.c_str(), &startup, &engine_process));
    CloseHandle(engine_process.hThread);
    CloseHandle(engine_process.hProcess);
    HWND engine = nullptr;
    ASSERT_TRUE(wait_until(
        [&] { return (engine = FindWindowW(L"EVERYTHING", L"Everything")) != nullptr && IsWindowVisible(engine); },
        10000));

    start_product(install);
    HWND window = wait_for_window();
    ASSERT_NE(window, nullptr);
    check_list_columns(window);
    EXPECT_TRUE(wait_until([&] { return !IsWindowVisible(engine); }, 5000));
    EXPECT_EQ(count_engines(), 1);
    bool only_the_other = false;
    for (const auto& p : processes()) only_the_other |= p.image == L"EVERYTHING.EXE";
    EXPECT_TRUE(only_the_other);
    close_product(window);
}

TEST_F(Startup, ComesUpWithoutAnEngineFile) {
    // Without the library too: start-up must not call into it when no engine runs.
    const std::wstring install = make_install(L"no-engine", false, false);
    start_product(install);
    HWND window = wait_for_window();
    ASSERT_NE(window, nullptr);
    check_list_columns(window);
    EXPECT_EQ(count_engines(), 0);
    EXPECT_EQ(top_window_of(product_.dwProcessId, L"#32770"), nullptr);

    // The caption bar's own buttons minimise and close the window.
    HWND bar = FindWindowExW(window, nullptr, L"VaskCaptionBar", nullptr);
    ASSERT_NE(bar, nullptr);
    HWND minimise = FindWindowExW(bar, nullptr, L"Button", L"最小化");
    HWND close = FindWindowExW(bar, nullptr, L"Button", L"关闭");
    ASSERT_TRUE(minimise && close);
    SendMessageW(minimise, BM_CLICK, 0, 0);
    EXPECT_TRUE(wait_until([&] { return IsIconic(window) != FALSE; }, 5000));
    SendMessageW(close, BM_CLICK, 0, 0);
    ASSERT_EQ(WaitForSingleObject(product_.hProcess, 10000), WAIT_OBJECT_0);
    DWORD code = 1;
    GetExitCodeProcess(product_.hProcess, &code);
    EXPECT_EQ(code, 0u);
}

TEST_F(Startup, MissingLibraryStopsTheProgramWithItsMessage) {
    const std::wstring install = make_install(L"no-library", true, false);
    start_product(install);
    HWND box = nullptr;
    ASSERT_TRUE(wait_until([&] { return (box = top_window_of(product_.dwProcessId, L"#32770")) != nullptr; }, 20000));
    EXPECT_EQ(message_of(box), L"无法找到指定DLL库文件“everything32.dll”中的输出命令“Everything_SetSort”");
    EXPECT_EQ(text_of(box), L"信息：");
    PostMessageW(box, WM_COMMAND, IDOK, 0);
    ASSERT_EQ(WaitForSingleObject(product_.hProcess, 10000), WAIT_OBJECT_0);
    DWORD code = 0;
    GetExitCodeProcess(product_.hProcess, &code);
    EXPECT_EQ(code, static_cast<DWORD>(-1));
}

}  // namespace
