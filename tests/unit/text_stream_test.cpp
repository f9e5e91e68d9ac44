/*
 * Tests decoding of byte buffers as text by charset name, and the `TextStream` object's rules on
 * state. The first test covers several encodings, a dropped byte-order mark, and the failure
 * result for unknown or empty charset names. The second walks one stream through an ordered series
 * of calls, each depending on the state the previous call left. Writing needs an open stream of
 * binary type. The mode is fixed once open, and the type changes only at position 0. Reading text
 * needs the text type.
 */
#include <gtest/gtest.h>

#include "platform/text_stream.h"

namespace {

ByteArray bytes_of(const char* raw) {
    const Text text(raw);
    return ByteArray(text.begin(), text.end());
}

TEST(TextStream, DecodesInTheCharsetNamed) {
    struct Case {
        const char* charset;
        ByteArray body;
        bool decodes;
        Text text;
    };
    // Two-byte little-endian units for the "unicode" charset, ending in 'a' and a zero high byte.
    const ByteArray utf16 = {0x83, 0x57, 0x3E, 0x57, 'a', 0};  // 垃圾a
    const Case cases[] = {
        {"utf-8", bytes_of("\xE5\x9E\x83\xE5\x9C\xBE ok"), true, "垃圾 ok"},
        {"UTF-8", bytes_of("\xE5\x9E\x83\xE5\x9C\xBE"), true, "垃圾"},
        {"utf-8", bytes_of("\xEF\xBB\xBF" "a"), true, "a"},  // the byte-order mark goes
        {"GBK", bytes_of("\xC0\xAC\xBB\xF8"), true, "垃圾"},
        {"gb2312", bytes_of("\xC0\xAC\xBB\xF8"), true, "垃圾"},
        {"big5", bytes_of("\xA9\x55\xA7\xA3"), true, "垃圾"},
        {"iso-8859-1", bytes_of("abc"), true, "abc"},
        {"unicode", utf16, true, "垃圾a"},
        {"no-such-charset", bytes_of("abc"), false, ""},
        {"", bytes_of("abc"), false, ""},
    };
    // Charset names match without regard to case. A failed decode returns false and leaves the
    // output empty.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.charset);
        Text text;
        EXPECT_EQ(stream_read_bytes_as_text(c.body, c.charset, text), c.decodes);
        EXPECT_EQ(text, c.text);
    }
    // Names map to Windows code pages, 65001 for UTF-8 and 936 for GB2312; an unknown name gives
    // 0.
    EXPECT_EQ(charset_code_page("utf-8"), 65001u);
    EXPECT_EQ(charset_code_page("Gb2312"), 936u);
    EXPECT_EQ(charset_code_page("no-such-charset"), 0u);
}

TEST(TextStream, MembersKeepTheirOrder) {
    TextStream stream;
    EXPECT_FALSE(stream.write(bytes_of("x")));  // not open
    ASSERT_TRUE(stream.open());
    EXPECT_FALSE(stream.set_mode(kStreamModeReadWrite));  // too late
    ASSERT_TRUE(stream.write(bytes_of("abc")));
    EXPECT_EQ(stream.position(), 3u);
    Text text = "kept";
    // `read_text` refuses a binary-type stream and leaves the caller's text untouched.
    EXPECT_FALSE(stream.read_text(text));  // binary type
    EXPECT_EQ(text, "kept");
    EXPECT_FALSE(stream.set_type(kStreamTypeText));  // only at position 0
    // Position 4 lies beyond the three bytes written, so it is refused.
    EXPECT_FALSE(stream.set_position(4));
    ASSERT_TRUE(stream.set_position(1));
    // Writing "XYZ" at position 1 over "abc" leaves "aXYZ", four bytes. Reading text from position
    // 2 later gives "YZ" and ends at position 4.
    ASSERT_TRUE(stream.write(bytes_of("XYZ")));  // overwrites and grows
    ASSERT_TRUE(stream.set_position(0));
    ASSERT_TRUE(stream.set_type(kStreamTypeText));
    EXPECT_FALSE(stream.write(bytes_of("x")));  // text type
    ASSERT_TRUE(stream.set_charset("us-ascii"));
    ASSERT_TRUE(stream.set_position(2));
    EXPECT_TRUE(stream.read_text(text));
    EXPECT_EQ(text, "YZ");
    EXPECT_EQ(stream.position(), 4u);
    stream.close();
    EXPECT_FALSE(stream.is_open());
}

}  // namespace
