// The program's entry, the window with its controls, and the start-up that makes sure the
// search engine runs before the rules load.
#pragma once

// The globals it creates and releases live in cleaner/state.
int program_entry();
void init_globals();
void free_globals();
int run_start_routine();
void on_main_window_created();
