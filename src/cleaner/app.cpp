/*
 * Starts the program: program_entry resets the shared rule and found lists, registers their
 * release for exit, runs the empty start routine, builds the main window from its stored layout
 * and runs the message loop. When the window is created, on_main_window_created keeps the scan
 * button disabled, launches the search engine if no process of its image runs, sets the engine's
 * sort, adds the list's columns, hides the engine's window and loads the rules. Only then is the
 * scan button enabled again.
 */
#include "cleaner/app.h"

#include "cleaner/rules.h"
#include "cleaner/scan.h"
#include "cleaner/state.h"
#include "platform/controls.h"
#include "platform/everything.h"
#include "platform/process.h"
#include "platform/program.h"
#include "platform/window.h"

namespace {

const char kEngineImage[] = "Everything.exe";
const char kEnginePath[] = "\\Vask\\Everything\\Everything.exe";
constexpr DWORD kSortNameAscending = 1;
constexpr int kShowHidden = 1;

// The stored layout of the window, its controls topmost first.
const WindowLayout& main_window_layout() {
    // Each control row gives its kind, a name, position and size, its text, a flag, a pointer to
    // its global, and its click handler (null when it has none).
    static const WindowLayout layout = {
        "Vask 垃圾清理",
        50, 50, 349, 441,
        {
            {UnitKind::label, "标签EX2", 78, 195, 188, 16, "部分文件被占用将无法清理", true, &notice_label, nullptr},
            {UnitKind::label, "标签EX1", 8, 416, 240, 16, "Vask 垃圾清理 · 找出垃圾，一键清理", true, &total_label,
             nullptr},
            {UnitKind::button, "按钮EX1", 9, 343, 327, 64, "扫描垃圾", true, &scan_button, on_scan_clean_clicked},
            {UnitKind::list, "超级列表框EX_列表", 9, 36, 327, 301, "", true, &result_list, nullptr},
            {UnitKind::caption_bar, "窗口EX1", 0, 0, 48, 48, "", true, &caption_bar, nullptr},
        },
        &main_window,
        on_main_window_created,
    };
    return layout;
}

void start_routine() {}

}  // namespace

int program_entry() {
    init_globals();
    register_exit_routine(free_globals);
    run_start_routine();
    load_window(main_window_layout());
    run_message_loop();
    return 0;
}

void init_globals() {
    junk_rules.clear();
    junk_folders.clear();
    junk_files.clear();
}

void free_globals() {
    // Swapping with an empty container also releases the storage, which the clear in init_globals
    // keeps.
    std::vector<JunkRule>().swap(junk_rules);
    TextArray().swap(junk_folders);
    TextArray().swap(junk_files);
}

int run_start_routine() {
    start_routine();
    return 0;
}

void on_main_window_created() {
    // The window shows while start-up runs; no scan may start before the rules are loaded
    // (loading pumps messages after each rule).
    write_unit_property(scan_button, button_disabled, true);
    if (is_process_running(kEngineImage)) {
        Everything_SetSort(kSortNameAscending);
    } else if (run_program(program_directory() + kEnginePath, {}, false, kShowHidden) != 0) {
        Everything_SetSort(kSortNameAscending);
    }
    list_insert_column(result_list, 1, 190, "类型");
    list_insert_column(result_list, 2, 80, "大小");
    list_refresh(result_list);
    // The engine's window is found by its class "EVERYTHING" and hidden without waiting on its
    // thread.
    show_window_async(find_window(nullptr, nullptr, "EVERYTHING", "Everything"), SW_HIDE);
    load_junk_rules();
    write_unit_property(scan_button, button_disabled, false);
}
