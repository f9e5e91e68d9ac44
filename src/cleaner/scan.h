// The scan: the first press of the button. Each rule's search name goes to the search engine,
// and each result is examined: a found file or folder is sized and recorded for the clean.
#pragma once

#include <cstdint>

#include "support/text.h"

// The click event of scan_button. Its title tells what a press does: "扫描垃圾" scans, anything
// else (after a scan: "清理所有垃圾") cleans. A window closed meanwhile stops either after its
// current step.
void on_scan_clean_clicked();

// The scan: rows, found lists and total start empty; the recycle-bin row, then one
// scan_rule per rule; at the end the button offers the clean.
void scan_junk();

// Adds the row "回收站" with the bins' size on all fixed drives, when it is not 0. The size is
// summed in 64 bits and is never part of junk_total.
void scan_recycle_bins();

// Appends one row (category, size text) to result_list.
void add_result_row(const Text& category, const Text& size_text);

// Examines one rule: hands the search name to the engine and records every file and folder
// examine_result finds in junk_files or junk_folders and junk_total; adds the rule's row when it found
// anything and rewrites the total label. Absent cut text, file flag and extra path: nothing
// is cut, a folder rule, nothing appended.
void scan_rule(const Text& search_name, const Text& category, const Text& path_filter,
               Optional<Text> cut_text = {}, Optional<bool> is_file = {}, Optional<Text> extra_path = {});

// What one search result comes to for a rule, before anything is recorded or drawn.
struct Finding {
    enum class Kind { nothing, file, folder };
    Kind kind = Kind::nothing;
    Text path;              // the found file, or the folder the clean empties
    std::int64_t size = 0;  // not 0 for a file or folder
};

// Examines one result (`name` in `full_path`) for a rule. A file rule takes a file whose path
// holds the path filter, whose size is not 0 and that opens as itself. Otherwise (a folder
// rule, or a file rule's result not taken) the result's folder candidate counts when the
// clean's guard accepts it, it opens as no file, no link lies on its way, and it holds bytes.
Finding examine_result(const Text& name, const Text& full_path, const Text& search_name, const Text& path_filter,
                       const Text& cut_text, bool is_file, const Text& extra_path);

// Applies up to five pairs of search and replacement in order, each to the result of the one
// before. Start absent or 0: byte 1 (bytes before the start are kept as they are); count
// absent: all occurrences; the comparison is case-sensitive only when case_sensitive is given
// and true. A pair not given, or with an empty search text, changes nothing; a search text
// without its replacement is removed.
Text replace_text_pairs(const Text& text, Optional<int> count, Optional<int> start, Optional<bool> case_sensitive,
                        const Text& search_1, const Text& replacement_1,
                        Optional<Text> search_2 = {}, Optional<Text> replacement_2 = {},
                        Optional<Text> search_3 = {}, Optional<Text> replacement_3 = {},
                        Optional<Text> search_4 = {}, Optional<Text> replacement_4 = {},
                        Optional<Text> search_5 = {}, Optional<Text> replacement_5 = {});

// True when the full path contains the filter, compared with regard to case. An empty filter
// is found in every path.
bool path_filter_matches(const Text& full_path, const Text& path_filter);

// True when `folder` (trailing "\" allowed) is `path` itself or one of the folders above it,
// compared without regard to case. A drive alone ("C:", "C:\") is no such folder.
bool is_path_or_ancestor(const Text& folder, const Text& path);

// What a folder rule records of one search result, before it is sized.
struct FolderCandidate {
    Text folder;  // the result's full path with the cut text cut out
    Text path;    // folder, "\", then the extra path: what the clean empties
};

// True when the extra path names a folder inside the found one: no dot segment (see
// has_dot_segment), no ":" (a drive, or a stream), and not absolute. One leading separator is
// how rules write it ("/log" in the built-in list gives "...\SunloginClient\\log"); a second
// one would start a network or rooted path ("\\server\share").
bool extra_path_stays_inside(const Text& extra_path);

// The candidate of a result of `name` in `full_path` (folder + "\" + name): the name must
// equal the search name byte for byte and the path filter must match; every occurrence of the
// cut text, in any letter case, is cut out; and what is left must be the result or one of
// its ancestor folders, or the result gives no candidate (a cut out of the middle of a path
// would name a folder the engine never found). Nor does an extra path that leaves the folder.
Optional<FolderCandidate> folder_candidate(const Text& name, const Text& full_path, const Text& search_name,
                                          const Text& path_filter, const Text& cut_text, const Text& extra_path);

// True when the candidate's folder, or any folder from it down to the candidate's path, is a
// link: sizing or emptying it would reach what the link points at, outside the junk.
bool candidate_reaches_through_link(const FolderCandidate& candidate);
