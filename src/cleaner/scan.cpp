#include "cleaner/scan.h"

#include "cleaner/clean.h"
#include "cleaner/fsutil.h"
#include "cleaner/state.h"
#include "platform/controls.h"
#include "platform/everything.h"
#include "platform/window.h"

namespace {

const char kScanTitle[] = "扫描垃圾";
const char kCleanTitle[] = "清理所有垃圾";
const char kRecycleBinCategory[] = "回收站";
const char kTotalPrefix[] = "垃圾总大小:";

// One pair of replace_text_pairs.
Text replace_pair(const Text& text, const Optional<Text>& search, const Optional<Text>& replacement, int start,
                  Optional<int> count, bool ignore_case) {
    if (!search || search->empty()) return text;
    return text_left(text, start - 1) +
           text_replace(text_mid(text, start), *search, replacement.value_or(Text()), count, ignore_case);
}

// The text without its trailing "\" separators (whole characters: a trail byte may be 0x5C).
Text without_trailing_backslashes(Text text) {
    while (text_ends_with(text, "\\")) text.pop_back();
    return text;
}

}  // namespace

Text replace_text_pairs(const Text& text, Optional<int> count, Optional<int> start, Optional<bool> case_sensitive,
                        const Text& search_1, const Text& replacement_1, Optional<Text> search_2,
                        Optional<Text> replacement_2, Optional<Text> search_3, Optional<Text> replacement_3,
                        Optional<Text> search_4, Optional<Text> replacement_4, Optional<Text> search_5,
                        Optional<Text> replacement_5) {
    const int from = (start && *start != 0) ? *start : 1;
    const bool ignore_case = !case_sensitive.value_or(false);
    Text result = replace_pair(text, search_1, replacement_1, from, count, ignore_case);
    result = replace_pair(result, search_2, replacement_2, from, count, ignore_case);
    result = replace_pair(result, search_3, replacement_3, from, count, ignore_case);
    result = replace_pair(result, search_4, replacement_4, from, count, ignore_case);
    return replace_pair(result, search_5, replacement_5, from, count, ignore_case);
}

bool path_filter_matches(const Text& full_path, const Text& path_filter) {
    return text_find(full_path, path_filter) != -1;
}

bool is_path_or_ancestor(const Text& folder, const Text& path) {
    const Text wanted = without_trailing_backslashes(folder);
    if (wanted.empty()) return false;
    if (text_compare(wanted, path, true) == 0) return true;
    // The folders above the path end where one of its separators starts; the first
    // separator follows the drive, which does not count.
    const int first = text_find(path, "\\");
    if (first == -1) return false;
    for (int at = text_find(path, "\\", first + 1); at != -1; at = text_find(path, "\\", at + 1))
        if (text_compare(wanted, text_left(path, at - 1), true) == 0) return true;
    return false;
}

bool extra_path_stays_inside(const Text& extra_path) {
    if (has_dot_segment(extra_path) || text_find(extra_path, ":") != -1) return false;
    // The first byte of a text is never a trail byte, so these are separators of their own.
    const auto separator_first = [](const Text& text) {
        const Text first = text_left(text, 1);
        return first == "\\" || first == "/";
    };
    return !separator_first(extra_path) || !separator_first(text_mid(extra_path, 2));
}

Optional<FolderCandidate> folder_candidate(const Text& name, const Text& full_path, const Text& search_name,
                                          const Text& path_filter, const Text& cut_text, const Text& extra_path) {
    if (name != search_name || !path_filter_matches(full_path, path_filter) || !extra_path_stays_inside(extra_path))
        return {};
    FolderCandidate candidate;
    candidate.folder = replace_text_pairs(full_path, {}, {}, {}, cut_text, "");
    if (!is_path_or_ancestor(candidate.folder, full_path)) return {};
    candidate.path = candidate.folder + "\\" + extra_path;
    return candidate;
}

bool candidate_reaches_through_link(const FolderCandidate& candidate) {
    if (is_link(candidate.folder)) return true;
    // Each folder of the extra path, then the candidate itself.
    for (int at = text_find(candidate.path, "\\", text_length(candidate.folder) + 2); at != -1;
         at = text_find(candidate.path, "\\", at + 1)) {
        const Text folder = text_left(candidate.path, at - 1);
        if (!text_ends_with(folder, "\\") && is_link(folder)) return true;
    }
    return is_link(candidate.path);
}

void on_scan_clean_clicked() {
    // A disabled button takes no press: a click sent to it by message (BM_CLICK) still arrives,
    // and would start a scan while the rules load, or a second scan or clean inside a pump.
    if (read_unit_property(scan_button, button_disabled)) return;
    if (read_unit_property(scan_button, button_title) == kScanTitle)
        scan_junk();
    else
        clean_junk();
}

void scan_junk() {
    list_delete_all(result_list);
    write_unit_property(scan_button, button_disabled, true);
    write_unit_property(notice_label, label_visible, false);
    junk_folders.clear();
    junk_files.clear();
    junk_total = 0;
    scan_recycle_bins();
    for (std::size_t i = 0; i < junk_rules.size() && !quit_requested(); ++i) {
        // A copy: the rule list may be replaced while messages are pumped.
        const JunkRule rule = junk_rules[i];
        scan_rule(rule.search_name, rule.category, replace_text_pairs(rule.path_filter, {}, {}, {}, "/", "\\"),
                  replace_text_pairs(rule.cut_text, {}, {}, {}, "/", "\\"), rule.is_file != 0,
                  replace_text_pairs(rule.extra_path, {}, {}, {}, "/", "\\"));
        if (!pump_messages()) return;
    }
    if (quit_requested()) return;
    write_unit_property(scan_button, button_title, kCleanTitle);
    write_unit_property(scan_button, button_disabled, false);
}

void scan_recycle_bins() {
    TextArray roots;
    list_drives_by_type(kDrivesFixed, roots);
    std::int64_t sum = 0;
    for (const Text& root : roots) {
        sum += query_recycle_bin_size(root);
        if (!pump_messages()) return;
    }
    if (sum != 0) add_result_row(kRecycleBinCategory, format_byte_size(sum));
}

void add_result_row(const Text& category, const Text& size_text) {
    const int row = list_insert_item(result_list);
    list_set_item_text(result_list, row, 1, category);
    list_set_item_text(result_list, row, 2, size_text);
    list_refresh(result_list);
}

Finding examine_result(const Text& name, const Text& full_path, const Text& search_name, const Text& path_filter,
                       const Text& cut_text, bool is_file, const Text& extra_path) {
    if (is_file && path_filter_matches(full_path, path_filter)) {
        // A link that opens as another file would be sized as, and deleted as, that file.
        const std::int64_t size = to_int64(get_file_size(full_path));
        if (size != 0 && is_own_file(full_path)) return {Finding::Kind::file, full_path, size};
    }
    const Optional<FolderCandidate> candidate =
        folder_candidate(name, full_path, search_name, path_filter, cut_text, extra_path);
    Text created;
    // A path that opens as a file is no folder. Nor is one the clean would refuse (it may be a
    // whole drive), nor one reached through a link.
    if (!candidate || !check_drive_path(candidate->path, true) || get_file_times(candidate->path, &created) ||
        candidate_reaches_through_link(*candidate))
        return {};
    const std::int64_t size = get_folder_size(candidate->path);
    if (size == 0) return {};
    return {Finding::Kind::folder, candidate->path, size};
}

void scan_rule(const Text& search_name, const Text& category, const Text& path_filter, Optional<Text> cut_text,
               Optional<bool> is_file, Optional<Text> extra_path) {
    const Text cut = cut_text.value_or(Text());
    const Text extra = extra_path.value_or(Text());
    const bool file_rule = is_file.value_or(false);
    std::int64_t rule_sum = 0;

    Everything_SetSearchA(search_name.c_str());
    Everything_QueryA(TRUE);
    const DWORD count = Everything_GetNumResults();
    for (DWORD k = 0; k < count; ++k) {
        const char* result_name = Everything_GetResultFileNameA(k);
        const char* result_path = Everything_GetResultPathA(k);
        const Text name = result_name ? result_name : "";
        const Text full = Text(result_path ? result_path : "") + "\\" + name;
        const Finding found = examine_result(name, full, search_name, path_filter, cut, file_rule, extra);
        if (found.kind != Finding::Kind::nothing) {
            rule_sum += found.size;
            junk_total += found.size;
            (found.kind == Finding::Kind::file ? junk_files : junk_folders).push_back(found.path);
        }
        if (!pump_messages()) return;
    }
    if (rule_sum != 0) add_result_row(category, format_byte_size(rule_sum));
    write_unit_property(total_label, label_text, kTotalPrefix + format_byte_size(junk_total));
}
