/*
 * Checks the conversions between code page 936 Text and UTF-16 or UTF-8 byte arrays, as well as
 * the URL decoder, the raw memory accessors and the program folder lookup. ByteArray values are
 * built byte by byte with the local bytes helper. That way each expected UTF-16 result,
 * little-endian and with or without its terminating zero unit, is spelled out exactly. The tables
 * fix the edge cases: empty input, odd byte counts, embedded zero units and malformed percent
 * escapes.
 */
#include <gtest/gtest.h>
#include <windows.h>

#include "platform/program.h"
#include "support/encoding.h"

namespace {

// Each int is cut to its low 8 bits; the tests pass only values from 0 to 0xFF.
ByteArray bytes(std::initializer_list<int> values) {
    ByteArray out;
    for (int v : values) out.push_back(static_cast<std::uint8_t>(v));
    return out;
}

TEST(Encoding, AnsiToUtf16) {
    // By default the result ends with a zero UTF-16 unit, two zero bytes; true leaves it off, and
    // empty input gives no bytes at all, not even the terminator.
    EXPECT_EQ(ansi_to_utf16("ab"), bytes({0x61, 0, 0x62, 0, 0, 0}));
    EXPECT_EQ(ansi_to_utf16("ab", true), bytes({0x61, 0, 0x62, 0}));
    EXPECT_TRUE(ansi_to_utf16("").empty());
    EXPECT_TRUE(ansi_to_utf16("", true).empty());
    EXPECT_EQ(ansi_to_utf16("\xD6\xD0"), bytes({0x2D, 0x4E, 0, 0}));
    EXPECT_EQ(ansi_to_utf16("中"), bytes({0x2D, 0x4E, 0, 0}));  // literals are code page 936
}

TEST(Encoding, Utf16ToAnsiAndUtf8) {
    EXPECT_EQ(utf16_to_ansi(bytes({0x2D, 0x4E, 0, 0})), "\xD6\xD0");
    // Input with or without the zero unit converts alike.
    EXPECT_EQ(utf16_to_ansi(bytes({0x2D, 0x4E})), "\xD6\xD0");
    EXPECT_EQ(utf8_to_ansi(bytes({0xE4, 0xB8, 0xAD})), "\xD6\xD0");
    EXPECT_EQ(utf8_to_ansi(bytes({})), "");
    // What code page 936 lacks becomes its default character.
    EXPECT_EQ(utf16_to_ansi(bytes({0x01, 0x0E, 0x61, 0})), "?a");  // U+0E01, Thai
    EXPECT_EQ(utf16_to_text(bytes({0x41, 0, 0x42, 0}), 65001), "AB");
    EXPECT_EQ(utf16_to_text(bytes({0x41, 0, 0x42, 0})), "AB");  // machine code page
}

TEST(Encoding, CutUtf16AtNul) {
    struct Case {
        ByteArray input;
        bool add_terminator;
        ByteArray expected;
    };
    // The result stops before the first whole zero unit and, with add_terminator, gets one back; a
    // trailing odd byte is dropped, so {0x61} alone gives nothing, and input that cuts to nothing
    // gets no terminator.
    const Case cases[] = {
        {bytes({0x61, 0, 0, 0, 0x62, 0}), false, bytes({0x61, 0})},
        {bytes({0x61, 0, 0x62}), false, bytes({0x61, 0})},
        {bytes({0x61}), false, bytes({})},
        {bytes({0x61}), true, bytes({})},
        {bytes({0, 0, 0x61, 0}), true, bytes({})},
        {bytes({}), true, bytes({})},
        {bytes({0x61, 0, 0x62, 0}), true, bytes({0x61, 0, 0x62, 0, 0, 0})},
        {bytes({0x00, 0x4E, 0x61, 0}), false, bytes({0x00, 0x4E, 0x61, 0})},  // only whole zero units cut
    };
    for (const auto& c : cases) EXPECT_EQ(cut_utf16_at_nul(c.input, c.add_terminator), c.expected);
}

TEST(Encoding, MultibyteAndUtf16Conversions) {
    // Conversion stops at the first zero byte: {0x61, 0, 0x62} gives only a plus a zero unit, and
    // input that starts with zero gives nothing.
    EXPECT_EQ(multibyte_to_utf16(bytes({0x61, 0, 0x62}), 936), bytes({0x61, 0, 0, 0}));
    EXPECT_TRUE(multibyte_to_utf16(bytes({}), 936).empty());
    EXPECT_TRUE(multibyte_to_utf16(bytes({0, 0x61}), 936).empty());
    EXPECT_EQ(multibyte_to_utf16(bytes({0xE4, 0xB8, 0xAD}), 65001), bytes({0x2D, 0x4E, 0, 0}));
    EXPECT_TRUE(utf16_to_multibyte(bytes({}), 936).empty());
    // The reverse stops at the first zero unit and adds no terminator; a lone byte makes no unit
    // and gives nothing.
    EXPECT_TRUE(utf16_to_multibyte(bytes({0, 0, 0x61, 0}), 936).empty());
    EXPECT_EQ(utf16_to_multibyte(bytes({0x2D, 0x4E, 0x61, 0}), 65001), bytes({0xE4, 0xB8, 0xAD, 0x61}));
    EXPECT_EQ(utf16_to_multibyte(bytes({0x61, 0, 0x62}), 936), bytes({0x61}));  // odd byte dropped
    EXPECT_TRUE(utf16_to_multibyte(bytes({0x61}), 936).empty());
}

TEST(Encoding, RoundTripsChinesePaths) {
    const Text path = "C:\\用户\\临时文件\\垃圾.log";
    EXPECT_EQ(utf16_to_ansi(ansi_to_utf16(path)), path);
}

TEST(UrlDecode, Table) {
    struct Case {
        Text input;
        bool from_utf8;
        Text expected;
    };
    // A valid %XX gives its byte, in either letter case, and + gives a space; a % followed by no
    // hex digit stays as it is, a decoded zero byte ends the result, and with from_utf8 the
    // decoded bytes are read as UTF-8 before conversion.
    const Case cases[] = {
        {"a%41b+c", false, "aAb c"},
        {"100%", false, "100%"},
        {"%zz", false, "%zz"},
        {"%%41", false, "%A"},
        {"%E4%B8%AD", true, "\xD6\xD0"},
        {"%4g", false, "\x04"},
        {"x%4", false, "x\x04"},
        {"a%00b", false, "a"},
        {"a%00b", true, "a"},
        {"", false, ""},
        {"", true, ""},
        {"\xD6\xD0%41", false, "\xD6\xD0" "A"},
        {"%7B%22create%22%3A%5B%5D%7D", true, "{\"create\":[]}"},
        {"%e4%b8%ad+%E6%96%87", true, "中 文"},
        {"%", true, "%"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(url_decode(c.input, c.from_utf8), c.expected) << "input=" << c.input << " utf8=" << c.from_utf8;
}

// The accessors hand out pointers into live storage, so poke_byte writes straight into the
// ByteArray; peek_int reads little-endian, so bytes 1 and 2 give 0x0201 in its low half.
TEST(Accessors, HandOutRawMemory) {
    ByteArray empty, some = bytes({1, 2, 0x34, 0x12});
    EXPECT_EQ(get_bytes_pointer_or_null(empty), nullptr);
    EXPECT_EQ(get_bytes_pointer_or_null(some), some.data());
    EXPECT_EQ(peek_byte(get_bytes_pointer(some), 2), 0x34);
    EXPECT_EQ(peek_int(some.data()) & 0xFFFF, 0x0201);
    poke_byte(some.data(), 0, 9);
    EXPECT_EQ(some[0], 9);
    int local = 5;
    EXPECT_EQ(get_variable_address(local), &local);
    const Text t = "ab";
    EXPECT_EQ(get_text_pointer(t)[1], 'b');
}

TEST(Program, DirectoryHasNoTrailingSeparator) {
    const Text dir = program_directory();
    ASSERT_FALSE(dir.empty());
    EXPECT_NE(dir.back(), '\\');
    // The test program itself lies in that folder.
    const ByteArray self = ansi_to_utf16(dir + "\\unit_tests.exe");
    EXPECT_NE(GetFileAttributesW(reinterpret_cast<const wchar_t*>(self.data())), INVALID_FILE_ATTRIBUTES) << dir;
}

}  // namespace
