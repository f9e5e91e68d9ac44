// The interface kit: caption bar, label, button and report-style list, made as child windows
// of the main window, with the control properties and list operations the program uses.
// Texts are code page 936 Text; the controls are Unicode windows, so they show correctly
// whatever the machine's own code page.
#pragma once

#include <windows.h>

#include "support/text.h"

constexpr int kCaptionBarHeight = 30;

// The interface kit's components.
enum class UnitKind { caption_bar, label, button, list };

// One control of the layout. `handle` receives the created control; `on_click` is the
// button's click event.
struct UnitLayout {
    UnitKind kind;
    Text name;
    int left, top, width, height;
    Text text;
    bool visible;
    HWND* handle;
    void (*on_click)();
};

// Registers a window class of this program (true when it exists already): the main window's
// and the caption bar's.
bool register_window_class(const wchar_t* name, WNDPROC procedure, HBRUSH background);

// Creates one control of the layout on `parent`, with control id `id`; null on failure.
HWND create_unit(HWND parent, const UnitLayout& unit, int id);
// The font every control uses (the system's message font).
HFONT unit_font();

// Control properties. Writing takes effect at once (the control is repainted).
enum UnitTextProperty { button_title, label_text };
enum UnitFlagProperty { button_disabled, label_visible };
bool write_unit_property(HWND unit, UnitTextProperty property, const Text& value);
bool write_unit_property(HWND unit, UnitFlagProperty property, bool value);
Text read_unit_property(HWND unit, UnitTextProperty property);
bool read_unit_property(HWND unit, UnitFlagProperty property);

// List operations. Rows and columns are 1-based.
// Inserts a plain text column before `position`; gives its 1-based position, 0 on failure.
int list_insert_column(HWND list, int position, int width, const Text& title);
// Appends one empty row; gives its 1-based index, 0 on failure.
int list_insert_item(HWND list);
// Sets one cell and repaints the row at once.
bool list_set_item_text(HWND list, int row, int column, const Text& text);
// Deletes every row; the columns stay.
bool list_delete_all(HWND list);
// Repaints the whole list.
void list_refresh(HWND list);
int list_item_count(HWND list);
Text list_item_text(HWND list, int row, int column);
