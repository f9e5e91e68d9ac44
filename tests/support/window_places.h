// Where a window lies, for tests that check a layout: a child relative to its parent's client
// area, a top-level window on the screen.
#pragma once

#include <gtest/gtest.h>
#include <windows.h>

inline RECT place_in(HWND parent, HWND window) {
    RECT rect;
    GetWindowRect(window, &rect);
    if (parent) MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

// `parent` null: the window's place on the screen.
inline void expect_place(HWND parent, HWND window, int left, int top, int width, int height) {
    const RECT at = place_in(parent, window);
    EXPECT_EQ(at.left, left);
    EXPECT_EQ(at.top, top);
    EXPECT_EQ(at.right - at.left, width);
    EXPECT_EQ(at.bottom - at.top, height);
}
