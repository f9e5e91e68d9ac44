/*
 * Defines the shared state the header declares: the rules, the last scan's findings and the
 * control handles, all starting empty or null.
 */
#include "cleaner/state.h"

std::vector<JunkRule> junk_rules;
TextArray junk_folders;
TextArray junk_files;
std::int64_t junk_total = 0;

HWND main_window = nullptr;
HWND notice_label = nullptr;
HWND total_label = nullptr;
HWND scan_button = nullptr;
HWND result_list = nullptr;
HWND caption_bar = nullptr;
