/*
 * Builds the interface kit's child windows: a caption bar of its own window class with two
 * owner-drawn buttons, and static, button and list-view controls made from each UnitLayout, all in
 * the font unit_font makes once. The bar's procedure paints the title, draws the buttons, drags
 * the window and turns button clicks into minimise or close on the parent. The property functions
 * wrap the Unicode window text, enabled and visible state, converting with code page 936 Text. The
 * list functions take 1-based rows and columns and turn them into the list view's 0-based indexes
 * through cell.
 */
#include "platform/controls.h"

#include <commctrl.h>

#include <vector>

#include "platform/gdi.h"
#include "platform/wide_text.h"

namespace {

const wchar_t kCaptionBarClass[] = L"VaskCaptionBar";
constexpr int kMinimiseId = 1;
constexpr int kCloseId = 2;
constexpr int kCaptionButtonWidth = 36;
const COLORREF kCaptionColour = RGB(0x1E, 0x6F, 0xD9);
const COLORREF kCaptionPressedColour = RGB(0x16, 0x55, 0xA8);
const COLORREF kCloseHotColour = RGB(0xE8, 0x11, 0x23);

// Asks for the length first and gives a buffer one larger for the terminator; no text or a failed
// query gives the empty Text, and a negative copy count is taken as 0.
Text window_text(HWND window) {
    const int length = GetWindowTextLengthW(window);
    if (length <= 0) return Text();
    std::vector<wchar_t> buffer(static_cast<std::size_t>(length) + 1);
    const int copied = GetWindowTextW(window, buffer.data(), length + 1);
    return from_wide(buffer.data(), static_cast<std::size_t>(copied < 0 ? 0 : copied));
}

// A bold copy of the unit font's face, made at the first call and kept for the program's life.
HFONT caption_font() {
    static const Font font = [] {
        LOGFONTW face;
        GetObjectW(unit_font(), sizeof face, &face);
        face.lfWeight = FW_BOLD;
        return Font(CreateFontIndirectW(&face));
    }();
    return font.get();
}

void draw_caption_button(const DRAWITEMSTRUCT& item) {
    const bool pressed = (item.itemState & ODS_SELECTED) != 0;
    COLORREF ground = kCaptionColour;
    // Only a pressed button changes colour, and the close button has a colour of its own for that.
    if (pressed) ground = item.CtlID == kCloseId ? kCloseHotColour : kCaptionPressedColour;
    const Brush brush(CreateSolidBrush(ground));
    FillRect(item.hDC, &item.rcItem, brush.get());
    // The two glyphs drawn as lines, so that no font needs to have them.
    const Pen pen(CreatePen(PS_SOLID, 1, RGB(0xFF, 0xFF, 0xFF)));
    const SelectedObject selected(item.hDC, pen.get());
    // LineTo leaves out its end point, so a line from cx - 5 to cx + 6 covers cx - 5 to cx + 5,
    // eleven pixels centred on cx; the cross's second stroke from (cx + 5, cy - 5) to (cx - 6, cy
    // + 6) likewise ends at (cx - 5, cy + 5).
    const int cx = (item.rcItem.left + item.rcItem.right) / 2;
    const int cy = (item.rcItem.top + item.rcItem.bottom) / 2;
    if (item.CtlID == kMinimiseId) {
        MoveToEx(item.hDC, cx - 5, cy, nullptr);
        LineTo(item.hDC, cx + 6, cy);
    } else {
        MoveToEx(item.hDC, cx - 5, cy - 5, nullptr);
        LineTo(item.hDC, cx + 6, cy + 6);
        MoveToEx(item.hDC, cx + 5, cy - 5, nullptr);
        LineTo(item.hDC, cx - 6, cy + 6);
    }
}

void paint_caption_bar(HWND bar) {
    const PaintScope paint(bar);
    const HDC dc = paint.dc();
    RECT area;
    GetClientRect(bar, &area);
    const Brush brush(CreateSolidBrush(kCaptionColour));
    FillRect(dc, &area, brush.get());
    // The title is the window's own title.
    wchar_t title[256] = L"";
    // A parent title longer than 255 units is cut at 255, leaving room for the terminator.
    GetWindowTextW(GetParent(bar), title, 256);
    const SelectedObject font(dc, caption_font());
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, RGB(0xFF, 0xFF, 0xFF));
    area.left += 10;
    // The text runs from 10 pixels in to the left edge of the two buttons: a bar 400 wide gives 10
    // to 328, and a longer title ends in an ellipsis there.
    area.right -= 2 * kCaptionButtonWidth;
    DrawTextW(dc, title, -1, &area, DT_SINGLELINE | DT_VCENTER | DT_LEFT | DT_END_ELLIPSIS | DT_NOPREFIX);
}

LRESULT CALLBACK caption_bar_procedure(HWND bar, UINT message, WPARAM wparam, LPARAM lparam) {
    switch (message) {
    case WM_PAINT:
        paint_caption_bar(bar);
        return 0;
    case WM_ERASEBKGND:
        // WM_PAINT fills the whole client area itself, so erasing is reported as done.
        return 1;
    case WM_LBUTTONDOWN:
        // Dragging the caption moves the window, as a system caption would.
        ReleaseCapture();
        SendMessageW(GetParent(bar), WM_NCLBUTTONDOWN, HTCAPTION, 0);
        return 0;
    // The buttons are children of the bar, so their draw and click notifications come here and not
    // to the main window.
    case WM_DRAWITEM:
        draw_caption_button(*reinterpret_cast<const DRAWITEMSTRUCT*>(lparam));
        return TRUE;
    case WM_COMMAND:
        if (HIWORD(wparam) == BN_CLICKED) {
            HWND window = GetParent(bar);
            if (LOWORD(wparam) == kMinimiseId) ShowWindow(window, SW_MINIMIZE);
            // Posted, so the window closes after this handler and the button's click have
            // returned.
            if (LOWORD(wparam) == kCloseId) PostMessageW(window, WM_CLOSE, 0, 0);
            return 0;
        }
        // Other command notifications go on to DefWindowProcW.
        break;
    }
    return DefWindowProcW(bar, message, wparam, lparam);
}

// The layout's place of the caption bar is where the component sits; as a bar it always spans
// the top of the window.
HWND create_caption_bar(HWND parent, int id) {
    // Registering again is harmless, since register_window_class also accepts a class that exists;
    // the width comes from the parent's client area at this moment.
    if (!register_window_class(kCaptionBarClass, caption_bar_procedure, nullptr)) return nullptr;
    RECT client;
    GetClientRect(parent, &client);
    const int width = client.right - client.left;
    HWND bar = CreateWindowExW(0, kCaptionBarClass, L"", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, 0, 0, width,
                               kCaptionBarHeight, parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                               GetModuleHandleW(nullptr), nullptr);
    if (!bar) return nullptr;
    const int ids[] = {kMinimiseId, kCloseId};
    for (int i = 0; i < 2; ++i) {
        // The buttons sit right-aligned, minimise then close: with a width of 400 they start at
        // 328 and 364.
        if (!CreateWindowExW(0, WC_BUTTONW, ids[i] == kMinimiseId ? L"最小化" : L"关闭",
                             WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, width - (2 - i) * kCaptionButtonWidth, 0,
                             kCaptionButtonWidth, kCaptionBarHeight, bar,
                             reinterpret_cast<HMENU>(static_cast<INT_PTR>(ids[i])), GetModuleHandleW(nullptr),
                             nullptr)) {
            // Destroying the bar also destroys any button already made on it.
            DestroyWindow(bar);
            return nullptr;
        }
    }
    return bar;
}

// Turns the kit's 1-based row and column into the list view's 0-based item and subitem.
LVITEMW cell(int row, int column, wchar_t* text) {
    LVITEMW item = {};
    item.mask = LVIF_TEXT;
    item.iItem = row - 1;
    item.iSubItem = column - 1;
    item.pszText = text;
    return item;
}

}  // namespace

HFONT unit_font() {
    // Made once; a stock font is the system's and is never ours to delete.
    static const Font made = [] {
        NONCLIENTMETRICSW metrics = {};
        metrics.cbSize = sizeof metrics;
        if (!SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0)) return Font();
        return Font(CreateFontIndirectW(&metrics.lfMessageFont));
    }();
    // When the message font cannot be made, the stock GUI font is given instead.
    return made.get() ? made.get() : static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
}

bool register_window_class(const wchar_t* name, WNDPROC procedure, HBRUSH background) {
    WNDCLASSEXW wc = {};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = procedure;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
    wc.hbrBackground = background;
    wc.lpszClassName = name;
    // A second load in the same process finds the class already there.
    return RegisterClassExW(&wc) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
}

HWND create_unit(HWND parent, const UnitLayout& unit, int id) {
    if (unit.kind == UnitKind::caption_bar) return create_caption_bar(parent, id);
    const std::wstring text = to_wide(unit.text);
    // Siblings overlap (the notice label lies over the list): each clips the others so that a
    // repaint of one never draws over one above it.
    DWORD style = WS_CHILD | WS_CLIPSIBLINGS | (unit.visible ? WS_VISIBLE : 0);
    const wchar_t* window_class = WC_STATICW;
    DWORD ex_style = 0;
    switch (unit.kind) {
    case UnitKind::label:
        style |= SS_LEFT | SS_NOPREFIX;
        break;
    case UnitKind::button:
        window_class = WC_BUTTONW;
        style |= WS_TABSTOP | BS_PUSHBUTTON;
        break;
    case UnitKind::list:
        window_class = WC_LISTVIEWW;
        style |= WS_TABSTOP | LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS | LVS_NOSORTHEADER;
        ex_style = WS_EX_CLIENTEDGE;
        break;
    case UnitKind::caption_bar:
        break;
    }
    HWND control = CreateWindowExW(ex_style, window_class, text.c_str(), style, unit.left, unit.top, unit.width,
                                   unit.height, parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                                   GetModuleHandleW(nullptr), nullptr);
    if (!control) return nullptr;
    // FALSE: the control is not redrawn here.
    SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(unit_font()), FALSE);
    if (unit.kind == UnitKind::list)
        SendMessageW(control, LVM_SETEXTENDEDLISTVIEWSTYLE, 0, LVS_EX_FULLROWSELECT | LVS_EX_DOUBLEBUFFER);
    // A new child goes to the bottom of its siblings, so the layout's topmost-first order holds.
    SetWindowPos(control, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    return control;
}

// The control is painted at once with UpdateWindow; false when the text could not be set.
bool write_unit_property(HWND unit, UnitTextProperty, const Text& value) {
    if (!SetWindowTextW(unit, to_wide(value).c_str())) return false;
    UpdateWindow(unit);
    return true;
}

bool write_unit_property(HWND unit, UnitFlagProperty property, bool value) {
    if (!IsWindow(unit)) return false;
    // The disabled flag is the inverse of enabled; any other flag is taken as visibility, shown
    // without activating the control.
    if (property == button_disabled) {
        EnableWindow(unit, !value);
    } else {
        ShowWindow(unit, value ? SW_SHOWNA : SW_HIDE);
    }
    // Repainting the parent also covers the area a hidden control leaves uncovered.
    UpdateWindow(GetParent(unit));
    return true;
}

Text read_unit_property(HWND unit, UnitTextProperty) { return window_text(unit); }

bool read_unit_property(HWND unit, UnitFlagProperty property) {
    if (!IsWindow(unit)) return false;
    // A disabled flag reads as true when the window is not enabled.
    if (property == button_disabled) return !IsWindowEnabled(unit);
    // The control's own visibility, whether or not its window is shown yet.
    return (GetWindowLongPtrW(unit, GWL_STYLE) & WS_VISIBLE) != 0;
}

int list_insert_column(HWND list, int position, int width, const Text& title) {
    std::wstring text = to_wide(title);
    LVCOLUMNW column = {};
    column.mask = LVCF_FMT | LVCF_WIDTH | LVCF_TEXT | LVCF_SUBITEM;
    column.fmt = LVCFMT_LEFT;
    column.cx = width;
    // The column record takes a non-const pointer, so the wide copy is passed through its first
    // character.
    column.pszText = &text[0];
    column.iSubItem = position - 1;
    const LRESULT index = SendMessageW(list, LVM_INSERTCOLUMNW, static_cast<WPARAM>(position - 1),
                                       reinterpret_cast<LPARAM>(&column));
    // The list view gives the new 0-based index or -1: index 2 returns 3, and -1 returns 0.
    return index < 0 ? 0 : static_cast<int>(index) + 1;
}

int list_insert_item(HWND list) {
    // The new item's index equals the current count, so the row is appended: with four rows it
    // goes in at index 4 and 5 is returned.
    LVITEMW item = cell(list_item_count(list) + 1, 1, const_cast<wchar_t*>(L""));
    const LRESULT index = SendMessageW(list, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item));
    return index < 0 ? 0 : static_cast<int>(index) + 1;
}

bool list_set_item_text(HWND list, int row, int column, const Text& text) {
    std::wstring utf16 = to_wide(text);
    LVITEMW item = cell(row, column, &utf16[0]);
    // A row outside 1 to the row count is refused before the list is asked; the row alone is then
    // redrawn and painted at once.
    if (row < 1 || row > list_item_count(list) ||
        !SendMessageW(list, LVM_SETITEMTEXTW, static_cast<WPARAM>(row - 1), reinterpret_cast<LPARAM>(&item)))
        return false;
    SendMessageW(list, LVM_REDRAWITEMS, static_cast<WPARAM>(row - 1), static_cast<LPARAM>(row - 1));
    UpdateWindow(list);
    return true;
}

bool list_delete_all(HWND list) { return SendMessageW(list, LVM_DELETEALLITEMS, 0, 0) != 0; }

void list_refresh(HWND list) {
    // TRUE so the background is erased along with the repaint.
    InvalidateRect(list, nullptr, TRUE);
    UpdateWindow(list);
}

int list_item_count(HWND list) { return static_cast<int>(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0)); }

Text list_item_text(HWND list, int row, int column) {
    // Texts longer than 1023 units come back cut to 1023; the message answers the number of units
    // copied, which sets the Text's length.
    std::vector<wchar_t> buffer(1024);
    LVITEMW item = cell(row, column, buffer.data());
    item.cchTextMax = static_cast<int>(buffer.size());
    const LRESULT length =
        SendMessageW(list, LVM_GETITEMTEXTW, static_cast<WPARAM>(row - 1), reinterpret_cast<LPARAM>(&item));
    if (row < 1 || length <= 0) return Text();
    return from_wide(buffer.data(), static_cast<std::size_t>(length));
}
