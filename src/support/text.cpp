/*
 * Byte-string helpers for code page 936 text: searching, slicing, replacing, splitting, trimming,
 * case folding and decimal parsing. Searches, replacements, splits, trims and case folds advance
 * with char_length_at, so the second byte of a double-byte character is never tried as a match
 * start or folded. Positions taken and returned are 1-based byte offsets, with -1 for not found.
 * Case folding and case-insensitive matching touch the ASCII letters A to Z only.
 */
#include "support/text.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace {

unsigned char fold(unsigned char c) { return (c >= 'A' && c <= 'Z') ? c + ('a' - 'A') : c; }

// Does `sought` occur at byte `pos` of `text`? Characters are framed from `pos`: the bytes of
// a double-byte character are compared as they are, only single-byte characters are folded.
bool equal_at(const Text& text, std::size_t pos, const Text& sought, bool ignore_case) {
    if (pos + sought.size() > text.size()) return false;
    std::size_t k = 0;
    while (k < sought.size()) {
        // The character length comes from `text`, capped at what is left of `sought`; only a
        // one-byte character is folded, so "A" matches "a" while a double-byte character must
        // match byte for byte.
        const std::size_t len = std::min<std::size_t>(char_length_at(text, pos + k), sought.size() - k);
        if (len == 1 && ignore_case) {
            if (fold(text[pos + k]) != fold(sought[k])) return false;
        } else if (text.compare(pos + k, len, sought, k, len) != 0) {
            return false;
        }
        k += len;
    }
    return true;
}

template <class Int>
Int parse_decimal(const Text& text) {
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    // Accumulate towards the sign's side so that the minimum value fits.
    Int value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        const Int digit = text[i] - '0';
        if (negative) {
            // For int, value -214748364 with digit 8 gives -2147483648; with digit 9 the bound
            // (min + 9) / 10 is -214748363, so the result saturates at the minimum. Parsing stops
            // at the first non-digit, and no digits give 0.
            if (value < (std::numeric_limits<Int>::min() + digit) / 10) return std::numeric_limits<Int>::min();
            value = value * 10 - digit;
        } else {
            // The same bound mirrored: any further digit that would pass the maximum returns the
            // maximum.
            if (value > (std::numeric_limits<Int>::max() - digit) / 10) return std::numeric_limits<Int>::max();
            value = value * 10 + digit;
        }
    }
    return value;
}

Text fold_letters(const Text& text, bool to_upper) {
    Text out = text;
    // Stepping by character keeps a double-byte character's second byte, which can lie in the
    // ASCII letter range, unchanged.
    for (std::size_t i = 0; i < out.size(); i += char_length_at(out, i)) {
        char& c = out[i];
        if (to_upper && c >= 'a' && c <= 'z') c -= 'a' - 'A';
        if (!to_upper && c >= 'A' && c <= 'Z') c += 'a' - 'A';
    }
    return out;
}

// A space is the one-byte " " or the two-byte character A1 A1; a tab is not trimmed.
bool is_space_char(const Text& text, std::size_t pos, int len) {
    return (len == 1 && text[pos] == ' ') ||
           (len == 2 && static_cast<unsigned char>(text[pos]) == 0xA1 &&
            static_cast<unsigned char>(text[pos + 1]) == 0xA1);
}

}  // namespace

int text_find(const Text& text, const Text& sought, Optional<int> start, bool ignore_case) {
    // An absent start or one below 2 searches from byte 0; a start past the end gives -1 even for
    // an empty `sought`, which otherwise gives 1.
    std::size_t pos = (start && *start > 1) ? static_cast<std::size_t>(*start - 1) : 0;
    if (pos >= text.size()) return -1;
    if (sought.empty()) return 1;
    for (; pos + sought.size() <= text.size(); pos += char_length_at(text, pos))
        if (equal_at(text, pos, sought, ignore_case)) return static_cast<int>(pos) + 1;
    return -1;
}

int text_find_last(const Text& text, const Text& sought, Optional<int> start, bool ignore_case) {
    std::size_t limit = text.size();
    // A match must end by byte `limit`; e.g. "abcabc" with start 4 gives limit 3, so only the
    // "abc" at 1 qualifies. A start past the end keeps the whole text, one of 1 or less gives -1.
    if (start && *start <= static_cast<long long>(text.size())) limit = *start > 1 ? *start - 1 : 0;
    if (limit == 0) return -1;
    if (sought.empty()) return 1;
    int found = -1;
    for (std::size_t pos = 0; pos + sought.size() <= limit; pos += char_length_at(text, pos))
        if (equal_at(text, pos, sought, ignore_case)) found = static_cast<int>(pos) + 1;
    return found;
}

bool text_ends_with(const Text& text, const Text& suffix) {
    if (suffix.empty()) return true;
    if (suffix.size() > text.size()) return false;
    // The last occurrence must start exactly where the suffix would; e.g. "abab" and "ab": found
    // at 3 = 4 - 2 + 1.
    return text_find_last(text, suffix) == static_cast<int>(text.size() - suffix.size()) + 1;
}

Text text_left(const Text& text, int count) {
    // Counts are bytes, so a cut can fall inside a double-byte character.
    return count <= 0 ? Text() : text.substr(0, static_cast<std::size_t>(count));
}

Text text_right(const Text& text, int count) {
    if (count <= 0) return Text();
    const std::size_t n = std::min<std::size_t>(count, text.size());
    return text.substr(text.size() - n);
}

Text text_mid(const Text& text, int start, Optional<int> count) {
    const std::size_t from = start > 1 ? static_cast<std::size_t>(start - 1) : 0;
    if (from >= text.size() || (count && *count <= 0)) return Text();
    return count ? text.substr(from, static_cast<std::size_t>(*count)) : text.substr(from);
}

Text text_replace(const Text& text, const Text& sought, const Text& replacement,
                  Optional<int> count, bool ignore_case) {
    if (sought.empty()) return text;
    // An absent or negative count replaces every occurrence; once it runs out, the rest is copied
    // unchanged after the loop.
    long long remaining = (count && *count >= 0) ? *count : std::numeric_limits<long long>::max();
    Text out;
    out.reserve(text.size());
    std::size_t pos = 0;
    while (pos < text.size() && remaining > 0) {
        if (equal_at(text, pos, sought, ignore_case)) {
            out += replacement;
            // Replacements do not overlap: the scan resumes after the replaced bytes.
            pos += sought.size();
            --remaining;
        } else {
            const int len = char_length_at(text, pos);
            out.append(text, pos, len);
            pos += len;
        }
    }
    out.append(text, pos, Text::npos);
    return out;
}

TextArray text_split(const Text& text, const Text& separator, Optional<int> max_count) {
    TextArray items;
    if (text.empty()) return items;
    const std::size_t limit = (max_count && *max_count > 0) ? *max_count : std::numeric_limits<std::size_t>::max();
    if (separator.empty()) {
        items.push_back(text);
        return items;
    }
    std::size_t item_start = 0, pos = 0;
    while (pos < text.size()) {
        if (equal_at(text, pos, separator, false)) {
            items.push_back(text.substr(item_start, pos - item_start));
            // Reaching `max_count` drops the rest; e.g. "a,b,c" split on "," with 2 gives "a" and
            // "b". A trailing separator adds no empty last item.
            if (items.size() >= limit) return items;
            pos += separator.size();
            item_start = pos;
        } else {
            pos += char_length_at(text, pos);
        }
    }
    if (item_start < text.size()) items.push_back(text.substr(item_start));
    return items;
}

Text text_trim(const Text& text) {
    std::vector<std::size_t> starts;  // start byte of every character, plus the end
    for (std::size_t i = 0; i < text.size(); i += char_length_at(text, i)) starts.push_back(i);
    starts.push_back(text.size());
    std::size_t first = 0, last = starts.size() - 1;  // characters [first, last)
    // Character starts are collected first so trimming from the right can step back a whole
    // character.
    while (first < last && is_space_char(text, starts[first], static_cast<int>(starts[first + 1] - starts[first])))
        ++first;
    while (last > first && is_space_char(text, starts[last - 1], static_cast<int>(starts[last] - starts[last - 1])))
        --last;
    return text.substr(starts[first], starts[last] - starts[first]);
}

Text text_upper(const Text& text) { return fold_letters(text, true); }
Text text_lower(const Text& text) { return fold_letters(text, false); }

int text_compare(const Text& a, const Text& b, bool ignore_case) {
    // Compares lowercased copies for ignore_case and reduces the result to -1, 0 or 1.
    const int r = ignore_case ? text_lower(a).compare(text_lower(b)) : a.compare(b);
    return r < 0 ? -1 : (r > 0 ? 1 : 0);
}

Text to_text(long long value) { return std::to_string(value); }
// Leading blanks and one sign are accepted; out-of-range values saturate.
int to_int(const Text& text) { return parse_decimal<int>(text); }
std::int64_t to_int64(const Text& text) { return parse_decimal<std::int64_t>(text); }

// Bytes, not characters.
int text_length(const Text& text) { return static_cast<int>(text.size()); }

ByteArray to_bytes(const Text& text) { return ByteArray(text.begin(), text.end()); }

Text bytes_to_text(const ByteArray& bytes) {
    // The text ends at the first zero byte.
    const auto end = std::find(bytes.begin(), bytes.end(), 0);
    return Text(bytes.begin(), end);
}

int bytes_find(const ByteArray& bytes, const ByteArray& sought) {
    // An empty `sought` gives -1; a hit is its 1-based byte position.
    if (sought.empty()) return -1;
    const auto it = std::search(bytes.begin(), bytes.end(), sought.begin(), sought.end());
    return it == bytes.end() ? -1 : static_cast<int>(it - bytes.begin()) + 1;
}
