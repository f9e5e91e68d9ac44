// What the cleaner's parts share: the rules, what the last scan found, and the window's
// controls. The start-up fills the controls and the rules, the scan the found lists and the
// total, and the clean reads them; each includes this, and none of them includes another for it.
#pragma once

#include <windows.h>

#include <cstdint>
#include <vector>

#include "support/text.h"

// One rule of the rule list.
struct JunkRule {
    Text search_name;  // handed to the engine unchanged; also the exact name a found folder has
    Text category;     // the list row's first column
    Text path_filter;  // a result's full path must contain it; empty matches every path
    Text cut_text;     // cut out of a found folder's path
    std::int32_t is_file = 0;  // 1: the rule names files, 0: folders
    Text extra_path;   // appended to a found folder after a "\"
};

// Created at program entry (init_globals), released at exit (free_globals).
extern std::vector<JunkRule> junk_rules;  // replaced by load_junk_rules
extern TextArray junk_folders;            // folders found by the last scan
extern TextArray junk_files;              // files found by the last scan
extern std::int64_t junk_total;           // bytes found by the last scan

// The window and its controls, set when the window is loaded.
extern HWND main_window;
extern HWND notice_label;
extern HWND total_label;
extern HWND scan_button;
extern HWND result_list;
extern HWND caption_bar;
