/*
 * Table-driven unit tests pin down the text helpers used for HTTP header blocks, cookie strings
 * and double-byte character handling. Each test builds an array of input and expected rows, loops
 * over it with EXPECT_EQ, and streams the input into the failure message so a failing row can be
 * found. The shared constant kTrailA is a two-byte character whose second byte is an ASCII letter,
 * and several tables use it to check that searching, capitalising and splitting step over whole
 * characters rather than single bytes. The tests share no state and can run in any order.
 */
#include <gtest/gtest.h>

#include "web/http_text.h"

namespace {

// A double-byte character whose trail byte is ":" would be 0x3A, which GBK never uses; this
// one's trail byte is "a" (0x61), a letter that must not be capitalised or folded.
const Text kTrailA = "\x81" "a";

// The rows trace the rule. "GET / HTTP/1.1" and the blank line vanish, the trailing CRLF is
// removed, and inside each name only a letter at the start of the line or after a "-" is
// upper-cased. Letters already in upper case, as in "CONTENT-type", keep their case, and so does
// everything after the first ":".
TEST(NormalizeHeaderNames, Table) {
    const struct {
        Text block, expected;
    } cases[] = {
        {"content-type: text/html\r\naccept-language:zh-cn\r\n", "Content-Type: text/html\r\nAccept-Language:zh-cn"},
        {"GET / HTTP/1.1\r\nhost: x\r\n\r\nx: 1", "Host: x\r\nX: 1"},
        {"GET / HTTP/1.1\r\n\r\n", ""},
        {"", ""},
        {"x--y: 1", "X--Y: 1"},
        {"x-: 1", "X-: 1"},
        {"-x: 1", "-X: 1"},
        {"if-none-match: ab-cd", "If-None-Match: ab-cd"},
        {"CONTENT-type: a-b", "CONTENT-Type: a-b"},
        {"x-中-" + kTrailA + "b: v", "X-中-" + kTrailA + "b: v"},
        // A bare LF stays inside its line; only the first ":" ends the name.
        {"a: 1\nb: 2\r\nc:d:e", "A: 1\nb: 2\r\nC:d:e"},
        {"user-agent:  spaced ", "User-Agent:  spaced "},
    };
    // Streaming the block after EXPECT_EQ names the failing row, since the table rows carry no
    // labels.
    for (const auto& c : cases) EXPECT_EQ(normalize_header_names(c.block), c.expected) << c.block;
}

// Only an ASCII lower-case first byte changes. Digits, an upper-case letter, the empty text, the
// multi-byte "é" and kTrailA, whose lead byte is not a letter, all come back unchanged.
TEST(CapitalizeFirst, Table) {
    const struct {
        Text text, expected;
    } cases[] = {
        {"abc", "Abc"}, {"Abc", "Abc"}, {"", ""}, {"1a", "1a"}, {"z", "Z"}, {kTrailA, kTrailA}, {"é", "é"},
    };
    for (const auto& c : cases) EXPECT_EQ(capitalize_first(c.text), c.expected) << c.text;
}

// The text is returned only when the right delimiter is found after the left one, so "b=2" with no
// ";" gives "". The row using "#引号" shows that this token in a delimiter matches a double quote.
// An empty left delimiter takes the content from the start position. ignore_case decides whether
// "key=" matches "Key=".
TEST(ExtractBetween, Table) {
    const struct {
        Text text, left, right;
        // This is a 1-based byte position where the search for left begins. Empty, 0 and -3 all
        // search from the first byte, and 7 lies past the 6-byte "[a][b]", which yields "".
        Optional<int> start;
        bool ignore_case;
        Text expected;
    } cases[] = {
        {"a=1; b=2", "b=", ";", {}, false, ""},
        {"a=1; b=2;", "b=", ";", {}, false, "2"},
        {"x v=\"abc\" y", "v=#引号", "#引号", {}, false, "abc"},
        {"Set-Cookie: a=1; path=/", "Set-Cookie:", ";", {}, false, " a=1"},
        {"[a][b]", "[", "]", {}, false, "a"},
        {"[a][b]", "[", "]", 2, false, "b"},
        {"[a][b]", "[", "]", 0, false, "a"},
        {"[a][b]", "[", "]", -3, false, "a"},
        {"[a][b]", "[", "]", 7, false, ""},
        {"[]", "[", "]", {}, false, ""},
        {"ab", "b", "", {}, false, ""},   // the content starts beyond the end
        {"abc", "", "c", {}, false, "ab"},
        {"abc", "", "c", 4, false, ""},
        {"Key=V;", "key=", ";", {}, false, ""},
        {"Key=V;", "key=", ";", {}, true, "V"},
        // The searches step over double-byte characters: "a" inside kTrailA is not a delimiter.
        {"x" + kTrailA + "ya", "x", "a", {}, false, kTrailA + "y"},
    };
    // -99 only marks an absent start in the failure message; no row uses it as a start.
    for (const auto& c : cases)
        EXPECT_EQ(extract_between(c.text, c.left, c.right, c.start, c.ignore_case), c.expected)
            << c.text << " | " << c.left << " | " << c.right << " | " << c.start.value_or(-99);
}

// One row drives both extract_before and extract_after, so each row records the expected result of
// each call.
struct SeparatorCase {
    Text text, separator;
    Optional<int> start;
    Text before, after;
};

// With no start, before cuts at the first separator and after cuts at the last. A positive start
// makes before search forward from that byte, while after searches backward within the first
// length−start bytes. A negative start swaps the directions. Example with "a/b/c" and start 2:
// before finds the "/" at byte 2 and gives "a", while after searches "a/b", finds the same "/" and
// gives "b/c". An empty separator gives "" before and the whole text after.
TEST(ExtractBeforeAfter, StartTable) {
    const SeparatorCase cases[] = {
        {"Set-Cookie: a=1", ": ", {}, "Set-Cookie", "a=1"},
        {"a/b/c", "/", {}, "a", "c"},
        {"a/b/c", "/", 0, "a", "c"},
        {"a/b/c", "/", 1, "a", "c"},       // after: bytes 1..4
        {"a/b/c", "/", 2, "a", "b/c"},     // before: from byte 2; after: bytes 1..3
        {"a/b/c", "/", 3, "a/b", "b/c"},
        {"a/b/c", "/", 4, "a/b", ""},      // after: bytes 1..1
        {"a/b/c", "/", 5, "", ""},
        {"a/b/c", "/", 6, "", ""},
        {"a/b/c", "/", -1, "a/b", "b/c"},
        {"a/b/c", "/", -2, "a", "b/c"},    // before: bytes 1..3
        {"a/b/c", "/", -3, "a", "c"},      // after: from byte 3
        {"a/b/c", "/", -4, "", "c"},       // before: bytes 1..1; after: from byte 4
        {"a/b/", "/", 1, "a", "b/"},       // after: the final "/" lies outside bytes 1..3
        {"abc", "/", {}, "", ""},
        {"abc", "/", -1, "", ""},
        {"abc", "/", 2, "", ""},
        {"", "/", {}, "", ""},
        {"abc", "", {}, "", "abc"},
        {"", "", {}, "", ""},
        {"x" + kTrailA + "a", "a", {}, "x" + kTrailA, ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(extract_before(c.text, c.separator, c.start), c.before)
            << c.text << " | " << c.separator << " | " << c.start.value_or(-99);
        EXPECT_EQ(extract_after(c.text, c.separator, c.start), c.after)
            << c.text << " | " << c.separator << " | " << c.start.value_or(-99);
    }
}

// Without ignore_case the match is byte-exact, so "x" finds only byte 4, and "X" with start -1
// searches forward and finds byte 2. With ignore_case, before takes the first match of either case
// and after takes the last.
TEST(ExtractBeforeAfter, IgnoreCase) {
    EXPECT_EQ(extract_before("aXbxc", "x"), "aXb");
    EXPECT_EQ(extract_before("aXbxc", "x", {}, true), "a");
    EXPECT_EQ(extract_after("aXbxc", "X", -1), "bxc");
    EXPECT_EQ(extract_after("aXbxc", "X", {}, true), "c");
}

// A header is read only as name, ": " and value in the exact case given. The Connection-Id row
// shows that a later exact "Connection: " does not rescue a block whose first mention of the name
// is a longer name.
TEST(GetHeaderValue, Table) {
    const struct {
        Text block, name, expected;
    } cases[] = {
        {"Connection: keep-alive\r\nHost: x", "Connection", "keep-alive"},
        {"Host: x\r\nConnection: close", "Connection", "close"},
        {"Connection:close", "Connection", ""},
        {"Connection-Id: 7\r\nConnection: close", "Connection", ""},
        {"connection: close", "Connection", ""},
        {"Host: x", "Connection", ""},
        {"", "Connection", ""},
        {"X: 1 X: 2", "X", "2"},  // after the last "X: " of the line
    };
    for (const auto& c : cases) EXPECT_EQ(get_header_value(c.block, c.name), c.expected) << c.block;
}

// Received pairs come first, with exact duplicate pairs dropped, and are followed by the sent
// pairs whose names are not yet present. Names compare trimmed and case-sensitive, the first of
// repeated sent names wins, and any pair valued "deleted" leaves the merge. received is rewritten
// as well: surrounding spaces are trimmed and "s=1;" becomes "s=1; ", but its duplicates stay.
TEST(MergeCookies, Table) {
    const struct {
        Text sent, received, merged, received_after;
    } cases[] = {
        {"a=1; b=2", "b=3; c=4", "b=3; c=4; a=1", "b=3; c=4"},
        {"a=1; b=2", "b=deleted", "a=1", "b=deleted"},
        {" a=1; ", "", "a=1", ""},
        {"a=1; a=2", "", "a=1", ""},
        {"x=1", "b=3; b=3; b=4", "b=3; b=4; x=1", "b=3; b=3; b=4"},
        {"", "", "", ""},
        {"", "s=1;", "s=1", "s=1; "},
        {"a=deleted; b=2", "", "b=2", ""},
        {"a=1", " a =2 ", "a =2", "a =2"},  // names compare trimmed
        {"A=1", "a=2", "a=2; A=1", "a=2"},  // and with regard to case
        {"flag; a=1", "flag", "flag; a=1", "flag"},
    };
    for (const auto& c : cases) {
        // The copies are needed because merge_cookies rewrites both arguments in place as well as
        // returning the merged text.
        Text sent = c.sent, received = c.received;
        EXPECT_EQ(merge_cookies(sent, received), c.merged) << c.sent << " + " << c.received;
        EXPECT_EQ(sent, c.merged);
        EXPECT_EQ(received, c.received_after);
    }
}

// The name is the trimmed text before the first "=", or the whole text when there is none, so "=v"
// has the empty name.
TEST(CookieNames, Table) {
    EXPECT_EQ(get_cookie_name(" sid = x=y"), "sid");
    EXPECT_EQ(get_cookie_name("flag"), "flag");
    EXPECT_EQ(get_cookie_name("=v"), "");
    // Names compare exactly after trimming, so "bb" does not count as "b", and an empty list
    // matches nothing, not even the empty name.
    EXPECT_TRUE(has_cookie_named({"a=1", " b =2"}, "b"));
    EXPECT_FALSE(has_cookie_named({"a=1", "bb=2"}, "b"));
    EXPECT_FALSE(has_cookie_named({}, ""));
}

// A lead byte such as 0x81 takes the following byte with it, even an ASCII letter. CR LF counts as
// one item, while a lone CR or LF stands alone.
TEST(SplitCharacters, Table) {
    const struct {
        Text text;
        TextArray items;
    } cases[] = {
        {"a中\r\nb", {"a", "中", "\r\n", "b"}},
        {"a\rb\n", {"a", "\r", "b", "\n"}},
        {"a\x81", {"a", "\x81"}},           // a lead byte that ends the text stands alone
        {"\x80" "a", {"\x80", "a"}},         // 0x80 is a single byte
        {"\x81" "a\r", {"\x81" "a", "\r"}},
        {"", {}},
    };
    for (const auto& c : cases) {
        // The stale entry checks that split_characters empties the array before filling it and
        // returns the new count.
        TextArray items = {"left over"};
        EXPECT_EQ(split_characters(c.text, items), static_cast<int>(c.items.size())) << c.text;
        EXPECT_EQ(items, c.items) << c.text;
    }
}

// When the third argument is true the text is split on the separator; when it is false it is split
// into characters, with CR LF kept as one. Either way the first occurrences are rejoined with the
// separator, so "abca" with "," becomes "a,b,c".
TEST(DedupeTextItems, Table) {
    EXPECT_EQ(dedupe_text_items("a; b; a", "; ", true), "a; b");
    EXPECT_EQ(dedupe_text_items("abca", ",", false), "a,b,c");
    EXPECT_EQ(dedupe_text_items("中a中\r\n\r\n", "", false), "中a\r\n");
    EXPECT_EQ(dedupe_text_items("; a; ; a", "; ", true), "; a");  // the empty item is kept once
    EXPECT_EQ(dedupe_text_items("", "; ", true), "");
}

// The result is the 1-based position of the first exact match, so "a" after "A" is 2 and a later
// duplicate is ignored. It is -1 when nothing matches.
TEST(FindTextInArray, Table) {
    EXPECT_EQ(find_text_in_array({"A", "a"}, "a"), 2);
    EXPECT_EQ(find_text_in_array({"A", "a", "a"}, "a"), 2);
    EXPECT_EQ(find_text_in_array({"A", "a"}, "b"), -1);
    EXPECT_EQ(find_text_in_array({}, ""), -1);
}


// Only a line starting exactly with "Set-Cookie: " yields a value: the text before the first ";",
// trimmed, so "  c=3 " gives "c=3". An empty Optional means the line was not such a line, which
// differs from an empty pair.
TEST(SetCookiePair, TakesOnlySetCookieLines) {
    const std::pair<Text, Optional<Text>> cases[] = {
        {"Set-Cookie: a=1; path=/; HttpOnly", Text("a=1")},
        {"Set-Cookie: b=2", Text("b=2")},
        {"Set-Cookie:  c=3 ;x", Text("c=3")},
        {"Set-Cookie: ", Text("")},
        {"set-cookie: a=1", {}},   // the name written exactly so
        {"Set-Cookie:a=1", {}},    // no ": " after the name
        {"Location: /next", {}},
        {"", {}},
    };
    for (const auto& [line, pair] : cases) EXPECT_EQ(set_cookie_pair(line), pair) << line;
}

}  // namespace
