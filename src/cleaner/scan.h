// The scan: the first press of the button. Each rule's search name goes to the search engine,
// and each result is examined: a found file or folder is sized and recorded for the clean.
#pragma once

#include "support/text.h"

// The click event of scan_button: scans while its title reads "扫描垃圾", else cleans.
void on_scan_clean_clicked();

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

// The candidate of a result of `name` in `full_path` (folder + "\" + name): the name must
// equal the search name byte for byte and the path filter must match; every occurrence of the
// cut text, in any letter case, is cut out; and what is left must be the result or one of
// its ancestor folders, or the result gives no candidate (a cut out of the middle of a path
// would name a folder the engine never found).
Optional<FolderCandidate> folder_candidate(const Text& name, const Text& full_path, const Text& search_name,
                                          const Text& path_filter, const Text& cut_text, const Text& extra_path);
