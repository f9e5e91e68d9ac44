// The window framework: the program's start and end, the single window built from a stored
// layout table, the events it hands to the program's handlers, the message loop and pump, and
// message boxes. Everything runs on the window's thread.
#pragma once

#include <windows.h>

#include <vector>

#include "platform/controls.h"
#include "support/text.h"

// The window and its controls, listed topmost first: a control drawn over another comes
// before it.
struct WindowLayout {
    Text title;
    int left, top, width, height;
    std::vector<UnitLayout> units;
    HWND* handle;
    void (*on_created)();
};

// The body of WinMain: makes the program's folder the current directory, initialises OLE for
// the thread, runs `program_entry`, then the exit routines in the order of registration.
// Gives the entry's result.
int run_framework(int (*program_entry)());
void register_exit_routine(void (*routine)());

// Creates the window and its controls from the layout, shows it and raises its created event.
// When the window cannot be created the program stops with a fatal error.
void load_window(const WindowLayout& layout);

// Runs until the window is closed (or at once, when a pump has already met the quit).
void run_message_loop();

// Handles every message waiting in the thread's queue, then returns.
// A quit message is not dispatched but kept: from then on every pump returns false at once and
// run_message_loop ends, so a loop that pumps after each step must stop when this gives false.
bool pump_messages();
inline bool process_events() { return pump_messages(); }
bool quit_requested();

// A message box; without an owner window it is task-modal. Gives the button pressed (IDOK ...).
int message_box(const Text& text, Optional<unsigned> flags = {}, Optional<Text> title = {});

// Shows `text` in an error box and ends the program at once with exit code -1 (no exit routines).
[[noreturn]] void fatal_error(const Text& text);
