/*
 * Checks the byte-string helpers from support/text.h against tables of inputs and expected
 * results. Positions are 1-based byte offsets, -1 means no match, and lengths are counted in
 * bytes. Searching, splitting, trimming and case folding treat a double-byte character as one
 * unit. So a trail byte that equals "\" or a letter is neither matched nor changed. Each table row
 * is checked on its own, and no test shares state with another.
 */
#include <gtest/gtest.h>

#include "support/text.h"

namespace {

// A double-byte character whose trail byte is "\" (0x5C), and one whose trail byte is "a".
const Text kTrailBackslash = "\x81\x5C";
const Text kTrailA = "\x81" "a";

// One row for both search tables: `start` may be absent to use the default bound, and `expected`
// is the 1-based position or -1.
struct FindCase {
    Text text, sought;
    Optional<int> start;
    bool ignore_case;
    int expected;
};

// A start that is present is where the search begins: 3 skips the first "bc" and finds the one at
// 5, a start at or below 0 acts like 1, and 7, past the six bytes, finds nothing. Empty sought
// text is found at 1 while the start stays within the text, and never in empty text.
TEST(TextFind, Table) {
    const FindCase cases[] = {
        {"abcabc", "bc", {}, false, 2},
        {"abcabc", "bc", 3, false, 5},
        {"abcabc", "bc", 0, false, 2},
        {"abcabc", "bc", -4, false, 2},
        {"abcabc", "bc", 7, false, -1},
        {"abcabc", "BC", {}, false, -1},
        {"abcabc", "BC", {}, true, 2},
        {"abc", "abcd", {}, false, -1},
        {"abc", "", {}, false, 1},
        {"abc", "", 3, false, 1},
        {"abc", "", 4, false, -1},
        {"", "", {}, false, -1},
        {"", "a", {}, false, -1},
        // The trail byte of a double-byte character is never found on its own...
        {"C:" + kTrailBackslash + "x", "\\", {}, false, -1},
        {kTrailBackslash + "\\", "\\", {}, false, 3},
        {"中文\\路径", "\\", {}, false, 5},
        // ...and never folded: "\x81a" does not match "\x81A" without regard to case.
        {"x" + kTrailA, "\x81" "A", {}, true, -1},
        // Characters are counted from the start byte: starting on a trail byte reads it alone.
        {kTrailBackslash + "y", "\\", 2, false, 2},
        {"中国人", "国", {}, false, 3},
    };
    for (const auto& c : cases)
        EXPECT_EQ(text_find(c.text, c.sought, c.start, c.ignore_case), c.expected)
            << "text=" << c.text << " sought=" << c.sought << " start=" << c.start.value_or(-99);
}

// Here the start bounds the end instead, and a match must lie wholly within bytes 1 to start - 1.
// With start 6 the "bc" at 5 would need byte 6, so the one at 2 is found. In "C:\中文\" followed by
// the double-byte character, the last real "\" is byte 8, because each Chinese character takes two
// bytes and the trail byte is skipped.
TEST(TextFindLast, Table) {
    const FindCase cases[] = {
        {"abcabc", "bc", {}, false, 5},
        {"abcabc", "bc", 7, false, 5},   // wholly within bytes 1..6
        {"abcabc", "bc", 6, false, 2},   // bytes 1..5 cannot hold the second one
        {"abcabc", "bc", 100, false, 5}, // beyond the end: the whole text
        {"abcabc", "bc", 1, false, -1},  // empty stretch
        {"abcabc", "ab", 3, false, 1},
        {"abcABC", "abc", {}, true, 4},
        {"abc", "", {}, false, 1},
        {"abc", "", 1, false, -1},
        {"", "", {}, false, -1},
        {"a\\" + kTrailBackslash, "\\", {}, false, 2},
        {"C:\\中文\\" + kTrailBackslash, "\\", {}, false, 8},
    };
    for (const auto& c : cases)
        EXPECT_EQ(text_find_last(c.text, c.sought, c.start, c.ignore_case), c.expected)
            << "text=" << c.text << " sought=" << c.sought << " start=" << c.start.value_or(-99);
}

// A suffix counts only if it starts on a character boundary; an empty suffix matches any text,
// empty text included.
TEST(TextEndsWith, WholeCharactersOnly) {
    const struct {
        Text text, suffix;
        bool expected;
    } cases[] = {
        {"C:\\x\\", "\\", true},
        {"C:\\x", "\\", false},
        {"C:\\" + kTrailBackslash, "\\", false},  // the trail byte is no separator
        {kTrailBackslash + "\\", "\\", true},
        {"abc", "bc", true},
        {"abc", "", true},
        {"", "", true},
        {"", "\\", false},
        {"c", "abc", false},
    };
    for (const auto& c : cases) EXPECT_EQ(text_ends_with(c.text, c.suffix), c.expected) << c.text;
}

// text_left and text_right clamp the count between 0 and the length. text_mid takes a 1-based
// start and an optional length: from 4 with no length gives "def", and from 5 with 10 gives only
// the two remaining bytes "ef".
TEST(TextSlices, LeftRightMid) {
    EXPECT_EQ(text_left("abcdef", 2), "ab");
    EXPECT_EQ(text_left("abc", 10), "abc");
    EXPECT_EQ(text_left("abc", 0), "");
    EXPECT_EQ(text_left("abc", -1), "");
    EXPECT_EQ(text_right("abcdef", 2), "ef");
    EXPECT_EQ(text_right("abc", 10), "abc");
    EXPECT_EQ(text_right("abc", -3), "");
    EXPECT_EQ(text_mid("abcdef", 2, 3), "bcd");
    EXPECT_EQ(text_mid("abcdef", 4), "def");
    EXPECT_EQ(text_mid("abcdef", 7), "");
    EXPECT_EQ(text_mid("abcdef", 5, 10), "ef");
    EXPECT_EQ(text_mid("abcdef", 2, 0), "");
    // Two bytes from byte 1 hold the first Chinese character whole.
    EXPECT_EQ(text_mid("中文", 1, 2), "中");  // byte counts
}

// Replacements run left to right without overlap, so replacing "aa" in "aaa" gives "ba". A count
// limits how many are made, and 0 makes none. Empty sought text changes nothing, and with case
// ignored both spellings of the cookie name are removed.
TEST(TextReplace, Table) {
    struct Case {
        Text text, sought, replacement;
        Optional<int> count;
        bool ignore_case;
        Text expected;
    };
    const Case cases[] = {
        {"a/b/c", "/", "\\", {}, false, "a\\b\\c"},
        {"a/b/c", "/", "\\", 1, false, "a\\b/c"},
        {"a/b/c", "/", "\\", 0, false, "a/b/c"},
        {"Set-Cookie: x; set-cookie: y", "Set-Cookie:", "", {}, true, " x;  y"},
        {"Set-Cookie: x; set-cookie: y", "Set-Cookie:", "", {}, false, " x; set-cookie: y"},
        {"1.00 KB", "字节", "B", {}, false, "1.00 KB"},
        {"1023 字节", "字节", "B", {}, false, "1023 B"},
        {kTrailBackslash + "\\", "\\", "/", {}, false, kTrailBackslash + "/"},
        {"aaa", "aa", "b", {}, false, "ba"},
        {"abc", "", "x", {}, false, "abc"},
        {"", "a", "x", {}, false, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(text_replace(c.text, c.sought, c.replacement, c.count, c.ignore_case), c.expected)
            << "text=" << c.text;
}

// A separator at the very end adds no empty last piece, while one at the start does, so "a," gives
// one piece and "," gives one empty piece. Empty text gives no pieces and an empty separator
// leaves the text whole. A max_count of 2 keeps only the first two pieces, while 0 sets no limit.
TEST(TextSplit, Table) {
    struct Case {
        Text text, separator;
        Optional<int> max_count;
        TextArray expected;
    };
    const Case cases[] = {
        {"a,b,c", ",", {}, {"a", "b", "c"}},
        {"a,,b", ",", {}, {"a", "", "b"}},
        {",a", ",", {}, {"", "a"}},
        {"a,", ",", {}, {"a"}},
        {",", ",", {}, {""}},
        {"", ",", {}, {}},
        {"a,b", "", {}, {"a,b"}},
        {"a\r\nb\r\n", "\r\n", {}, {"a", "b"}},
        {"a,b,c,d", ",", 2, {"a", "b"}},
        {"a,b,c", ",", 0, {"a", "b", "c"}},
        {"x" + kTrailBackslash + "y\\z", "\\", {}, {"x" + kTrailBackslash + "y", "z"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(text_split(c.text, c.separator, c.max_count), c.expected) << "text=" << c.text;
}

// Only the ASCII space and the double-byte space "\xA1\xA1" are trimmed; a tab stops the trim.
TEST(TextTrim, RemovesBothSpacesAtBothEnds) {
    EXPECT_EQ(text_trim("  a b  "), "a b");
    EXPECT_EQ(text_trim("\xA1\xA1 中 \xA1\xA1"), "中");
    EXPECT_EQ(text_trim("\t a"), "\t a");
    EXPECT_EQ(text_trim("   "), "");
    EXPECT_EQ(text_trim(""), "");
    // "\xB0\xA1" is one character: its trail byte and the next A1 are not a double-byte space.
    EXPECT_EQ(text_trim("\xB0\xA1\xA1"), "\xB0\xA1\xA1");
    EXPECT_EQ(text_trim("x\xA1"), "x\xA1");  // a lone lead byte at the end stays
}

// Only ASCII letters change case; the trail byte "a" of a double-byte character is left as it is.
TEST(TextCase, FoldsAsciiLettersOnly) {
    EXPECT_EQ(text_upper("abc中Z1"), "ABC中Z1");
    EXPECT_EQ(text_lower("ABC中z1"), "abc中z1");
    EXPECT_EQ(text_lower(kTrailA + "A"), kTrailA + "a");
    EXPECT_EQ(text_upper(kTrailA + "a"), kTrailA + "A");
}

TEST(TextCompare, WithAndWithoutCase) {
    EXPECT_EQ(text_compare("Everything.exe", "everything.EXE", true), 0);
    EXPECT_NE(text_compare("Everything.exe", "everything.EXE"), 0);
    EXPECT_LT(text_compare("a", "b"), 0);
    // As an unsigned byte "\xB0" is above 'a', so it sorts after it.
    EXPECT_GT(text_compare("\xB0", "a"), 0);  // bytes compare unsigned
    EXPECT_EQ(text_compare("", ""), 0);
}

// to_int64 skips leading spaces, takes one sign and reads digits up to the first other character.
// It gives 0 when no digit comes first, and stops at INT64_MAX or INT64_MIN on overflow instead of
// wrapping.
TEST(TextNumbers, Table) {
    EXPECT_EQ(to_text(0), "0");
    EXPECT_EQ(to_text(-42), "-42");
    EXPECT_EQ(to_text(9223372036854775807LL), "9223372036854775807");
    const std::pair<Text, std::int64_t> cases[] = {
        {"443", 443}, {"  -12x", -12}, {"+7", 7}, {"", 0}, {"abc", 0}, {"8080/", 8080},
        {"99999999999", 99999999999LL}, {"-9223372036854775808", INT64_MIN},
        {"99999999999999999999", INT64_MAX},
    };
    for (const auto& [text, value] : cases) EXPECT_EQ(to_int64(text), value) << text;
    EXPECT_EQ(to_int("80"), 80);
    // to_int clamps to the 32-bit range in both directions.
    EXPECT_EQ(to_int("99999999999"), INT32_MAX);
    EXPECT_EQ(to_int("-99999999999"), INT32_MIN);
}

// text_length counts bytes, and bytes_to_text stops at the first zero byte. bytes_find gives the
// 1-based position of the first match: "charset" follows 'x' and the zero byte, so it starts at 3.
// It gives -1 for an empty needle or haystack as well as for no match.
TEST(TextBytes, LengthBytesAndFind) {
    EXPECT_EQ(text_length("中a"), 3);
    EXPECT_EQ(to_bytes("ab"), (ByteArray{'a', 'b'}));
    EXPECT_TRUE(to_bytes("").empty());
    EXPECT_EQ(bytes_to_text(ByteArray{'a', 0, 'b'}), "a");
    const ByteArray body{'x', 0, 'c', 'h', 'a', 'r', 's', 'e', 't'};
    EXPECT_EQ(bytes_find(body, to_bytes("charset")), 3);
    EXPECT_EQ(bytes_find(body, to_bytes("x")), 1);
    EXPECT_EQ(bytes_find(body, to_bytes("nope")), -1);
    EXPECT_EQ(bytes_find(body, ByteArray{}), -1);
    EXPECT_EQ(bytes_find(ByteArray{}, to_bytes("a")), -1);
}

}  // namespace
