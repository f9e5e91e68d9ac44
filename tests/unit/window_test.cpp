/*
 * Builds a test window from a WindowLayout and checks that load_window places its controls, raises
 * one created event and wires the button's click handler. The layout writes each control's handle
 * into the globals below. The tests then pass those handles to the property, list and message-pump
 * helpers. SetUp loads a fresh window before each test and TearDown destroys it.
 */
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>

#include "platform/controls.h"
#include "platform/window.h"
#include "support/window_places.h"

namespace {

// Filled in by load_window through the handle pointers in the layout.
HWND window, label, button, list;
int created_events = 0;
int clicks = 0;
// Set by the created event, to show that the event runs only after all three controls exist.
bool controls_existed_when_created = false;

// A small layout of its own: a label lying over a list, a button, a caption bar.
const WindowLayout& test_layout() {
    // The window sits at 20,30 with size 300 by 260. The label, at 40,80 and 120 by 16, lies
    // inside the list's area at 10,36 and 280 by 150.
    static const WindowLayout layout = {
        "测试窗口",
        20, 30, 300, 260,
        {
            {UnitKind::label, "label", 40, 80, 120, 16, "标签文字", true, &label, nullptr},
            {UnitKind::button, "button", 10, 200, 120, 40, "按钮", true, &button, [] { ++clicks; }},
            {UnitKind::list, "list", 10, 36, 280, 150, "", true, &list, nullptr},
            {UnitKind::caption_bar, "caption", 0, 0, 48, 48, "", true, nullptr, nullptr},
        },
        &window,
        [] {
            ++created_events;
            controls_existed_when_created = IsWindow(label) && IsWindow(button) && IsWindow(list);
        },
    };
    return layout;
}

class Window : public ::testing::Test {
protected:
    void SetUp() override {
        // The list view and standard control classes must be registered before the layout creates
        // its controls.
        INITCOMMONCONTROLSEX controls = {sizeof controls, ICC_STANDARD_CLASSES | ICC_LISTVIEW_CLASSES};
        InitCommonControlsEx(&controls);
        // Reset so each test counts only the created events of its own load.
        created_events = 0;
        load_window(test_layout());
    }
    void TearDown() override {
        if (IsWindow(window)) DestroyWindow(window);
    }
};

TEST_F(Window, BuiltFromTheLayoutWithOneCreatedEvent) {
    EXPECT_EQ(created_events, 1);
    EXPECT_TRUE(controls_existed_when_created);
    expect_place(nullptr, window, 20, 30, 300, 260);
    expect_place(window, list, 10, 36, 280, 150);
    // The label is above the list: topmost first, as listed.
    EXPECT_EQ(GetWindow(window, GW_CHILD), label);
    // The point 50,85 falls inside both the label and the list; the label is found because it is
    // topmost.
    EXPECT_EQ(ChildWindowFromPointEx(window, POINT{50, 85}, CWP_SKIPINVISIBLE), label);
}

TEST_F(Window, PropertiesReadBackWhatWasWritten) {
    EXPECT_EQ(read_unit_property(button, button_title), "按钮");
    EXPECT_TRUE(write_unit_property(button, button_title, "清理所有垃圾"));
    EXPECT_EQ(read_unit_property(button, button_title), "清理所有垃圾");
    EXPECT_FALSE(read_unit_property(button, button_disabled));
    write_unit_property(button, button_disabled, true);
    EXPECT_TRUE(read_unit_property(button, button_disabled));
    EXPECT_FALSE(IsWindowEnabled(button));

    EXPECT_TRUE(read_unit_property(label, label_visible));
    write_unit_property(label, label_visible, false);
    EXPECT_FALSE(read_unit_property(label, label_visible));
    // With the label hidden, CWP_SKIPINVISIBLE passes over it and the same point reaches the list.
    EXPECT_EQ(ChildWindowFromPointEx(window, POINT{50, 85}, CWP_SKIPINVISIBLE), list);
    write_unit_property(label, label_text, "垃圾总大小:1.00 KB");
    EXPECT_EQ(read_unit_property(label, label_text), "垃圾总大小:1.00 KB");
}

TEST_F(Window, ListRowsAndColumnsAreOneBased) {
    // The helpers take 1-based column and row numbers, while the list view messages take 0-based
    // indexes, so column 1 with width 190 is index 0.
    EXPECT_EQ(list_insert_column(list, 1, 190, "类型"), 1);
    EXPECT_EQ(list_insert_column(list, 2, 80, "大小"), 2);
    EXPECT_EQ(SendMessageW(list, LVM_GETCOLUMNWIDTH, 0, 0), 190);
    EXPECT_EQ(SendMessageW(list, LVM_GETCOLUMNWIDTH, 1, 0), 80);
    wchar_t title[32] = L"";
    LVCOLUMNW column = {};
    column.mask = LVCF_TEXT;
    column.pszText = title;
    column.cchTextMax = 32;
    SendMessageW(list, LVM_GETCOLUMNW, 1, reinterpret_cast<LPARAM>(&column));
    EXPECT_STREQ(title, L"大小");

    EXPECT_EQ(list_insert_item(list), 1);
    EXPECT_EQ(list_insert_item(list), 2);
    EXPECT_TRUE(list_set_item_text(list, 2, 1, "回收站"));
    EXPECT_TRUE(list_set_item_text(list, 2, 2, "1.00 KB"));
    // Only two rows exist after two inserts, so setting the text of row 3 fails.
    EXPECT_FALSE(list_set_item_text(list, 3, 1, "no such row"));
    list_refresh(list);
    EXPECT_EQ(list_item_text(list, 1, 1), "");
    EXPECT_EQ(list_item_text(list, 2, 1), "回收站");
    EXPECT_EQ(list_item_text(list, 2, 2), "1.00 KB");

    EXPECT_TRUE(list_delete_all(list));
    EXPECT_EQ(list_item_count(list), 0);
    EXPECT_EQ(list_insert_item(list), 1);  // the columns stay, rows count from 1 again
    HWND header = reinterpret_cast<HWND>(SendMessageW(list, LVM_GETHEADER, 0, 0));
    EXPECT_EQ(SendMessageW(header, HDM_GETITEMCOUNT, 0, 0), 2);
}

TEST_F(Window, ButtonPressRaisesTheClickEvent) {
    clicks = 0;
    SendMessageW(button, BM_CLICK, 0, 0);
    EXPECT_EQ(clicks, 1);
}

TEST_F(Window, PumpOnAnEmptyQueueReturns) {
    // Drains whatever the window's creation queued, then checks that a pump on an empty queue
    // returns true instead of blocking.
    while (pump_messages() && GetQueueStatus(QS_ALLINPUT) != 0) {
    }
    EXPECT_TRUE(pump_messages());
    EXPECT_FALSE(quit_requested());
}

// Last: the quit stays for the rest of the process.
// A window closed inside a long loop: the quit is kept, every later pump says so at once, and
// the message loop ends without waiting for another message.
TEST_F(Window, QuitMetInsidePumpIsKept) {
    PostMessageW(window, WM_CLOSE, 0, 0);
    int steps = 0;
    // The cap of 1000 steps stops the loop if a pump never reports the quit.
    while (steps < 1000) {
        ++steps;
        if (!pump_messages()) break;
    }
    EXPECT_LT(steps, 1000);
    EXPECT_FALSE(IsWindow(window));
    EXPECT_TRUE(quit_requested());
    // Posted to the thread after the quit: the pump must refuse at once and leave the message in
    // the queue, as the peek below shows.
    PostMessageW(nullptr, WM_USER, 0, 0);
    EXPECT_FALSE(pump_messages());
    run_message_loop();  // returns at once
    MSG left;
    EXPECT_TRUE(PeekMessageW(&left, nullptr, WM_USER, WM_USER, PM_REMOVE));  // not taken by the pump
}

}  // namespace
