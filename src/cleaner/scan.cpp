#include "cleaner/scan.h"

namespace {

// One pair of replace_text_pairs.
Text replace_pair(const Text& text, const Optional<Text>& search, const Optional<Text>& replacement, int start,
                  Optional<int> count, bool ignore_case) {
    if (!search || search->empty()) return text;
    return text_left(text, start - 1) +
           text_replace(text_mid(text, start), *search, replacement.value_or(Text()), count, ignore_case);
}

// The text without its trailing "\" separators (whole characters: a trail byte may be 0x5C).
Text without_trailing_backslashes(Text text) {
    while (!text.empty() && text_find_last(text, "\\") == text_length(text)) text.pop_back();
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

Optional<FolderCandidate> folder_candidate(const Text& name, const Text& full_path, const Text& search_name,
                                          const Text& path_filter, const Text& cut_text, const Text& extra_path) {
    if (name != search_name || !path_filter_matches(full_path, path_filter)) return {};
    FolderCandidate candidate;
    candidate.folder = replace_text_pairs(full_path, {}, {}, {}, cut_text, "");
    if (!is_path_or_ancestor(candidate.folder, full_path)) return {};
    candidate.path = candidate.folder + "\\" + extra_path;
    return candidate;
}

// Bound to the button by the window's layout; the scan and the clean come in here.
void on_scan_clean_clicked() {}
