// RegexObject: one search of a text with a pattern on the system's regular-expression engine
// ("VBScript.RegExp", driven by member name), and reads of the matches it found.
//
// Match and sub-match numbers are 1-based here (the engine's are 0-based). Nothing is reported:
// a pattern the engine rejects, an index out of range or a read before any search gives the
// empty text, 0 or false. An object holds one COM initialisation of its thread from regex_init
// to regex_destroy (or its end), so it is used on the thread that initialised it.
#pragma once

#include "platform/com.h"
#include "support/text.h"

class RegexObject {
public:
    // Built empty: no engine, no matches, the subject the integer 0, no COM initialisation.
    RegexObject();
    // Runs regex_destroy when the owner did not.
    ~RegexObject();
    RegexObject(RegexObject&& other) noexcept;
    RegexObject& operator=(RegexObject&& other) noexcept;
    RegexObject(const RegexObject&) = delete;
    RegexObject& operator=(const RegexObject&) = delete;

    // Begins the object's COM initialisation. Run once on a new object.
    void regex_init();

    // The operation table, in its fixed order.

    // Releases the engine, the matches and the subject and ends the COM initialisation.
    void regex_destroy();
    // A new object sharing the engine and the match collection, with its own copy of the
    // subject and a COM initialisation of its own; either may be destroyed first.
    RegexObject regex_copy();
    // A new search on a new engine. Absent options: case ignored, multi-line, global, and
    // "#引号" matched as it is (with `quote_placeholder` each one stands for a double quote).
    // True when the engine gave a match collection, which may hold no match.
    bool regex_search(const Text& pattern, const Text& subject, Optional<bool> case_sensitive = {},
                      Optional<bool> multiline = {}, Optional<bool> global = {},
                      Optional<bool> quote_placeholder = {});
    void regex_noop();
    // The pattern as the last search wrote it; "" before any search.
    Text regex_get_pattern();
    // The engine's replacement over the last subject ($1, $& ... as the engine reads them).
    Text regex_replace(const Text& replacement = Text());
    int regex_get_match_count();
    // `position_out` receives the 0-based byte offset of the text in the subject, -1 when
    // there is no such match.
    Text regex_get_match_text(int index, int* position_out = nullptr);
    // `position_out`: the engine keeps no index of a sub-match, so this is the first place at
    // or after its match's start where the sub-match's text stands; -1 when the sub-match took
    // no part or does not exist.
    Text regex_get_submatch_text(int match_index, int submatch_index, int* position_out = nullptr);
    // The number of sub-matches of the first match, whatever the number of matches.
    int regex_get_submatch_count();

private:
    void regex_release();
    ComObject match_at(int index);
    int byte_offset_of_match(const ComObject& match);

    ComObject regexp;
    ComObject matches;
    Variant subject;
    bool com_initialised = false;
};
