// Text: the program's string type. 8-bit, code page 936, never holding a zero byte.
// Positions are 1-based byte positions; a search that finds nothing gives -1.
// Every search steps over whole characters: a byte of 0x80 or more takes the next byte
// with it, so an ASCII byte such as '\' that is the trail byte of a double-byte character
// is never found inside that character.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

using Text = std::string;
using ByteArray = std::vector<std::uint8_t>;
using TextArray = std::vector<Text>;

// An optional parameter: carries whether the caller supplied it. When it is absent the
// routine's own default applies.
template <class T>
using Optional = std::optional<T>;

// Length of the character that starts at byte `pos` (0-based): 2 for a lead byte that has
// a byte after it, otherwise 1.
inline int char_length_at(const Text& text, std::size_t pos) {
    return (static_cast<unsigned char>(text[pos]) >= 0x80 && pos + 1 < text.size()) ? 2 : 1;
}

// First occurrence of `sought` beginning at byte `start` or later (absent, zero or negative:
// byte 1; beyond the end: nothing). Characters are counted from the start byte.
int text_find(const Text& text, const Text& sought, Optional<int> start = {},
              bool ignore_case = false);
// Last occurrence in the whole text when `start` is absent, otherwise the last that lies
// wholly within bytes 1 .. start-1 (a start beyond the end searches the whole text).
// Characters are counted from byte 1.
int text_find_last(const Text& text, const Text& sought, Optional<int> start = {},
                   bool ignore_case = false);

// True when the text ends with `suffix` starting on a whole character (the trail byte of a
// double-byte character is never a "\\" of its own). An empty suffix ends every text.
bool text_ends_with(const Text& text, const Text& suffix);

Text text_left(const Text& text, int count);
Text text_right(const Text& text, int count);
// `count` bytes from the 1-based `start`; absent count: to the end.
Text text_mid(const Text& text, int start, Optional<int> count = {});

// Replaces occurrences of `sought`, all of them unless `count` is given. An empty sought
// text leaves the text as it is.
Text text_replace(const Text& text, const Text& sought, const Text& replacement,
                  Optional<int> count = {}, bool ignore_case = false);

// Keeps empty items between adjacent separators and before a leading one, adds none after a
// final one; no items for an empty text; the whole text for an empty separator. Once
// `max_count` items are taken the rest is dropped (absent or < 1: no limit).
TextArray text_split(const Text& text, const Text& separator, Optional<int> max_count = {});

// Removes spaces (0x20) and the double-byte space A1 A1 at both ends.
Text text_trim(const Text& text);

// Fold ASCII letters only; bytes of double-byte characters are left as they are.
Text text_upper(const Text& text);
Text text_lower(const Text& text);

// <0, 0 or >0 as a bytewise comparison (ASCII letters folded when ignore_case).
int text_compare(const Text& a, const Text& b, bool ignore_case = false);

Text to_text(long long value);
// Leading blanks, an optional sign, then decimal digits up to the first other byte; 0 when
// there are none. Out-of-range values saturate.
int to_int(const Text& text);
std::int64_t to_int64(const Text& text);

int text_length(const Text& text);
ByteArray to_bytes(const Text& text);
// A Text made from bytes ends before their first zero byte.
Text bytes_to_text(const ByteArray& bytes);
// 1-based position of the first occurrence of `sought` in `bytes`; -1 when absent or empty.
int bytes_find(const ByteArray& bytes, const ByteArray& sought);
