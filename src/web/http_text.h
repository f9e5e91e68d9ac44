// Header-block and cookie-list texts shared by the HTTP request routines.
// A header block is lines separated by CR LF ("name: value"); a cookie list is name=value
// items separated by "; ". All searches step over double-byte characters; names and items
// compare byte for byte unless a case-insensitive switch says otherwise (ASCII letters only).
#pragma once

#include "support/text.h"

// Header names capitalised word by word at every "-" (content-type -> Content-Type, CONTENT-type
// -> CONTENT-Type), lines without a ":" dropped, the rest of each line untouched; no CR LF
// after the last line.
Text normalize_header_names(const Text& block);
// The first byte upper-cased when it is a to z.
Text capitalize_first(const Text& text);

// The text between the first `left` found from `start` and the first `right` after it; empty
// when either is missing. "#引号" in a delimiter stands for a double quote.
Text extract_between(const Text& text, const Text& left, const Text& right,
                     Optional<int> start = {}, bool ignore_case = false);
// The text before / after one occurrence of `separator`, empty when there is none. `start`
// picks the occurrence: extract_before takes the first one at byte start or later (0 or 1:
// the first), -1 the last, -k the last within bytes 1 .. L-k. extract_after takes the last
// (0), the last within bytes 1 .. L-k (k), the first (-1) or the first at byte k or later (-k).
Text extract_before(const Text& text, const Text& separator, Optional<int> start = {},
                    bool ignore_case = false);
Text extract_after(const Text& text, const Text& separator, Optional<int> start = {},
                   bool ignore_case = false);

// The value of the first line that begins with `name`, empty when that line has no "name: "
// (later lines are not tried) or when no line begins with it.
Text get_header_value(const Text& block, const Text& name);

// The "name=value" of a response's "Set-Cookie: " line (the name written exactly so): the text
// up to the first ";" when there is one, trimmed. Nothing for any other line.
Optional<Text> set_cookie_pair(const Text& line);

// The received cookies first, in their order, then each sent cookie whose name the response
// did not set; items ending in "=deleted" and exact repeats dropped. The result is also left in
// `sent`; `received` keeps its trimmed form.
Text merge_cookies(Text& sent, Text& received);
// The text before the first "=" (the whole item without one), trimmed.
Text get_cookie_name(const Text& item);
bool has_cookie_named(const TextArray& items, const Text& name);

// The items (split at `separator`, or into characters) with exact repeats removed, joined by
// `separator`.
Text dedupe_text_items(const Text& text, const Text& separator, bool split_by_separator);
// Fills `items` with the characters of `text`: one byte, or two for a byte of 0x81 or more
// that has a byte after it, or for CR LF. Returns their number.
int split_characters(const Text& text, TextArray& items);
// 1-based index of the first element equal to `text`; -1 when none is.
int find_text_in_array(const TextArray& items, const Text& text);
