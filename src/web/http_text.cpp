/*
 * Helpers for reading HTTP header blocks and cookie lists, built on the 1-based, character-aware
 * searches of support/text.h. The extract routines find delimiters and slice the text around them.
 * Header blocks are read line by line after splitting at CR LF. Two cookie lists are merged by
 * comparing names, and exact repeats are then removed by splitting, filtering and joining again.
 */
#include "web/http_text.h"

namespace {

const Text kCrLf = "\r\n";
const Text kCookieSeparator = "; ";

Text join(const TextArray& items, const Text& separator) {
    Text out;
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (i) out += separator;
        out += items[i];
    }
    return out;
}

// text_trim, and a final ";" given its space so that splitting at "; " leaves no empty item.
Text tidy_cookie_list(const Text& list) {
    Text out = text_trim(list);
    if (text_right(out, 1) == ";") out += " ";
    return out;
}

}  // namespace

Text capitalize_first(const Text& text) {
    return text_upper(text_left(text, 1)) + text_mid(text, 2);
}

Text normalize_header_names(const Text& block) {
    Text out;
    for (const Text& line : text_split(block, kCrLf)) {
        const int colon = text_find(line, ":");
        if (colon == -1) continue;
        // The name is every byte before the first colon. For "content-type: x" the colon is at 13
        // and the name is "content-type"; text_mid(line, 13) later keeps ": x" unchanged.
        const Text name = text_left(line, colon - 1);
        // Each word between dashes gets its capital; dashes (even a final one) stay as they are.
        Text word;
        for (std::size_t i = 0; i < name.size();) {
            const int len = char_length_at(name, i);
            if (len == 1 && name[i] == '-') {
                out += capitalize_first(word) + "-";
                word.clear();
            } else {
                word.append(name, i, len);
            }
            i += len;
        }
        out += capitalize_first(word) + text_mid(line, colon) + kCrLf;
    }
    // Drops the CR LF that was added after the last kept line.
    return text_left(out, text_length(out) - 2);
}

Text extract_between(const Text& text, const Text& left, const Text& right, Optional<int> start,
                     bool ignore_case) {
    const Text quote = "\"";
    const Text l = text_replace(left, "#引号", quote);
    const Text r = text_replace(right, "#引号", quote);
    const int found = text_find(text, l, start, ignore_case);
    if (found == -1) return Text();
    // The right delimiter is searched for only after the whole left one, so the two cannot
    // overlap. In "a=[x]" with "[" and "]": found is 3, content is 4 and end is 5, giving
    // text_mid(4, 1) = "x".
    const int content = found + text_length(l);
    const int end = text_find(text, r, content, ignore_case);
    if (end == -1) return Text();
    return text_mid(text, content, end - content);
}

Text extract_before(const Text& text, const Text& separator, Optional<int> start, bool ignore_case) {
    // An absent start counts as 0, which text_find treats as byte 1.
    const int k = start.value_or(0);
    int found;
    // For start -3 on a 10-byte text, text_find_last is given 8 and so accepts only a match that
    // ends by byte 7.
    if (k >= 0)
        found = text_find(text, separator, k, ignore_case);
    else if (k == -1)
        found = text_find_last(text, separator, {}, ignore_case);
    else  // wholly within bytes 1 .. L + k
        found = text_find_last(text, separator, text_length(text) + k + 1, ignore_case);
    return found == -1 ? Text() : text_left(text, found - 1);
}

Text extract_after(const Text& text, const Text& separator, Optional<int> start, bool ignore_case) {
    const int k = start.value_or(0);
    int found;
    if (k == 0)
        found = text_find_last(text, separator, {}, ignore_case);
    else if (k > 0)  // wholly within bytes 1 .. L - k
        found = text_find_last(text, separator, text_length(text) - k + 1, ignore_case);
    else
        found = text_find(text, separator, -k, ignore_case);
    // The result starts right after the separator found. "a.b.c" with "." and no start takes the
    // last dot, at 4, and returns "c".
    return found == -1 ? Text() : text_mid(text, found + text_length(separator));
}

Text get_header_value(const Text& block, const Text& name) {
    // Lines are matched by a case-sensitive prefix of the bare name. The value is whatever follows
    // the last "name: " in that line.
    for (const Text& line : text_split(block, kCrLf))
        if (text_left(line, text_length(name)) == name) return extract_after(line, name + ": ");
    return Text();
}

Text merge_cookies(Text& sent, Text& received) {
    // Both arguments are rewritten in place with their tidied forms before splitting.
    sent = tidy_cookie_list(sent);
    received = tidy_cookie_list(received);
    TextArray items = text_split(received, kCookieSeparator);
    // The received items come first, so a name the response set replaces the sent item. Items is
    // checked as it grows, so when several sent items share a name only the first is added.
    for (const Text& item : text_split(sent, kCookieSeparator))
        if (!has_cookie_named(items, get_cookie_name(item))) items.push_back(item);
    // An exact, case-sensitive "=deleted" suffix drops the cookies the server cleared.
    TextArray kept;
    for (const Text& item : items)
        if (text_right(item, 8) != "=deleted") kept.push_back(item);
    // Joining and splitting again at "; " lets dedupe_text_items drop items repeated byte for
    // byte.
    sent = dedupe_text_items(join(kept, kCookieSeparator), kCookieSeparator, true);
    return sent;
}

Text get_cookie_name(const Text& item) {
    const int equals = text_find(item, "=");
    return text_trim(equals == -1 ? item : text_left(item, equals - 1));
}

bool has_cookie_named(const TextArray& items, const Text& name) {
    for (const Text& item : items)
        if (get_cookie_name(item) == name) return true;
    return false;
}

Text dedupe_text_items(const Text& text, const Text& separator, bool split_by_separator) {
    TextArray items;
    if (split_by_separator)
        items = text_split(text, separator);
    else
        split_characters(text, items);
    // Kept holds first occurrences in their original order. Each lookup scans kept, so the work
    // grows with the square of the item count.
    TextArray kept;
    for (const Text& item : items)
        if (find_text_in_array(kept, item) == -1) kept.push_back(item);
    return join(kept, separator);
}

int split_characters(const Text& text, TextArray& items) {
    items.clear();
    // Example: "a\r\nb" gives "a", "\r\n" and "b" and returns 3. A last lone byte is always one
    // item.
    for (std::size_t i = 0; i < text.size();) {
        std::size_t len = 1;
        if (i + 1 < text.size() &&
            (static_cast<unsigned char>(text[i]) >= 0x81 || (text[i] == '\r' && text[i + 1] == '\n')))
            len = 2;
        items.push_back(text.substr(i, len));
        i += len;
    }
    return static_cast<int>(items.size());
}

int find_text_in_array(const TextArray& items, const Text& text) {
    for (std::size_t i = 0; i < items.size(); ++i)
        if (items[i] == text) return static_cast<int>(i) + 1;
    return -1;
}

Optional<Text> set_cookie_pair(const Text& line) {
    // The name before the first ": " must be exactly "Set-Cookie", so "set-cookie: " lines give
    // nothing.
    if (extract_before(line, ": ") != "Set-Cookie") return {};
    // "Set-Cookie: id=5; path=/" yields " id=5", trimmed to "id=5". Without a ";" the label is
    // removed case-insensitively wherever it occurs and the rest is trimmed.
    return text_trim(text_find(line, ";") != -1 ? extract_between(line, "Set-Cookie:", ";")
                                                : text_replace(line, "Set-Cookie:", "", {}, true));
}
