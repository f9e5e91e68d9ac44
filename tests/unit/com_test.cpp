/*
 * Exercises the program's COM automation wrappers against two objects the system registers by
 * ProgID: a file-system object and a regular-expression object. Each test creates an object with
 * com_create. It then reads properties and calls methods through the typed helpers, which take
 * Text and numbers as arguments and give back Variants, Text, numbers or bools. The failure cases
 * cover an unknown ProgID, an unknown member and a member that raises an error. Each must give an
 * empty, zero or false result, and the test goes on.
 */
#include <gtest/gtest.h>
#include <windows.h>

#include <fstream>

#include "platform/com.h"
#include "support/encoding.h"

namespace {

// Gtest builds the fixture member before each test body and destroys it after the body returns, so
// every ComObject a test makes is released while com_ still exists.
class Com : public ::testing::Test {
protected:
    ComScope com_;
};

// A file of `size` bytes in the scratch prefix's temporary folder; its Text path.
Text make_temp_file(const wchar_t* name, std::size_t size) {
    // GetTempPathW returns the folder with a trailing backslash, so the name is appended with no
    // separator of its own.
    wchar_t folder[MAX_PATH];
    GetTempPathW(MAX_PATH, folder);
    std::wstring path = std::wstring(folder) + name;
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    std::string content(size, 'x');
    DWORD written = 0;
    WriteFile(file, content.data(), static_cast<DWORD>(size), &written, nullptr);
    CloseHandle(file);
    // The wide path is handed over as its raw UTF-16 bytes, two per character with no terminator,
    // because utf16_to_ansi takes a ByteArray; the name part "com-测试.bin" alone is 10 characters,
    // 20 bytes.
    const auto* first = reinterpret_cast<const std::uint8_t*>(path.c_str());
    return utf16_to_ansi(ByteArray(first, first + path.size() * 2));
}

TEST_F(Com, FileSystemObjectGivesAFileSize) {
    const Text path = make_temp_file(L"com-测试.bin", 1234);
    ComObject fso;
    ASSERT_TRUE(com_create(fso, "Scripting.FileSystemObject"));
    EXPECT_FALSE(com_is_empty(fso));
    ComObject file = com_call_object_method(fso, "GetFile", {path});
    ASSERT_FALSE(com_is_empty(file));
    // Size is read twice, once through the number helper and once as a raw Variant converted by
    // variant_get_number, and both must give the 1234 bytes written.
    EXPECT_EQ(com_read_number_property(file, "Size"), 1234.0);
    EXPECT_EQ(variant_get_number(com_read_property(file, "Size")), 1234.0);
    // The Name comes back converted to Text and must match the name given to make_temp_file,
    // Chinese characters included.
    EXPECT_EQ(com_read_text_property(file, "Name"), "com-测试.bin");
    EXPECT_TRUE(com_call_bool_method(fso, "FileExists", {path}));

    // A member that raises an error inside gives no object, and the caller goes on.
    EXPECT_TRUE(com_is_empty(com_call_object_method(fso, "GetFile", {Text("C:\\no-such-file.bin")})));
    EXPECT_FALSE(com_call_bool_method(fso, "FileExists", {Text("C:\\no-such-file.bin")}));
}

TEST_F(Com, RegExpSearchesAndReplacesChineseText) {
    ComObject regexp;
    ASSERT_TRUE(com_create(regexp, "VBScript.RegExp"));
    // The pattern captures a run of characters in the range written, then a run of digits; Global
    // makes Execute collect every match, not only the first.
    EXPECT_TRUE(com_write_property(regexp, "Pattern", "([\\u4e00-\\u9fa5]+)(\\d+)"));
    EXPECT_TRUE(com_write_property(regexp, "Global", true));
    EXPECT_TRUE(com_read_bool_property(regexp, "Global"));
    EXPECT_EQ(com_read_text_property(regexp, "Pattern"), "([\\u4e00-\\u9fa5]+)(\\d+)");

    Variant subject;
    // The subject is wrapped in a Variant once so the same value serves both Execute and Replace.
    variant_assign(subject, Text("垃圾12 和 缓存345"));
    ComObject matches = com_call_object_method(regexp, "Execute", {subject});
    ASSERT_EQ(com_read_number_property(matches, "Count"), 2.0);
    // Item takes a zero-based index, so 1 is the second match.
    ComObject second = com_call_object_method(matches, "Item", {1});
    EXPECT_EQ(com_read_text_property(second, "Value"), "缓存345");
    // 垃, 圾, 1, 2, a space, 和 and a space come before the match: 7 units, where the same text in
    // code page 936 takes 10 bytes.
    EXPECT_EQ(com_read_number_property(second, "FirstIndex"), 7.0);  // in UTF-16 units
    ComObject groups = com_read_object_property(second, "SubMatches");
    // SubMatches holds the two groups: group 0 read as text gives the characters, group 1 read as
    // a number turns the digits into 345.0.
    EXPECT_EQ(com_call_text_method(groups, "Item", {0}), "缓存");
    EXPECT_EQ(com_call_number_method(groups, "Item", {1}), 345.0);

    // Replace with [$2] puts each match's second group in brackets: 垃圾12 becomes [12] and 缓存345
    // becomes [345], and the text between matches is kept.
    EXPECT_EQ(com_call_text_method(regexp, "Replace", {subject, Text("[$2]")}), "[12] 和 [345]");
}

TEST_F(Com, FailuresGiveEmptyResults) {
    ComObject object;
    // Both an unknown ProgID and an empty one fail, and the object stays empty for the calls
    // below.
    EXPECT_FALSE(com_create(object, "Vask.NoSuchObject"));
    EXPECT_FALSE(com_create(object, ""));
    EXPECT_TRUE(com_is_empty(object));
    // Every call on no object.
    EXPECT_TRUE(variant_is_empty(com_read_property(object, "Size")));
    // On an empty object the reads give an empty Variant, empty Text or 0, and the bool call and
    // the write give false.
    EXPECT_EQ(com_read_text_property(object, "Name"), "");
    EXPECT_EQ(com_call_number_method(object, "Count"), 0.0);
    EXPECT_FALSE(com_call_bool_method(object, "Test", {Text("x")}));
    EXPECT_FALSE(com_write_property(object, "Pattern", "x"));

    // No such member on a real object; a property write of the wrong kind.
    ASSERT_TRUE(com_create(object, "VBScript.RegExp"));
    EXPECT_TRUE(variant_is_empty(com_call_method(object, "NoSuchMember")));
    EXPECT_EQ(com_read_text_property(object, "NoSuchMember"), "");
    EXPECT_FALSE(com_write_property(object, "NoSuchMember", 1));
    EXPECT_TRUE(com_is_empty(com_read_object_property(object, "Pattern")));  // a text, not an object
}

TEST_F(Com, CopiesShareTheObjectAndClearReleasesOne) {
    ComObject regexp;
    ASSERT_TRUE(com_create(regexp, "VBScript.RegExp"));
    // com_copy gives a second ComObject holding the same interface, so get() matches and a write
    // through the copy is seen through the first.
    ComObject copy = com_copy(regexp);
    EXPECT_EQ(copy.get(), regexp.get());
    com_write_property(copy, "Pattern", "a+");
    // com_clear empties only the variable it is given.
    com_clear(copy);
    EXPECT_TRUE(com_is_empty(copy));
    EXPECT_EQ(com_read_text_property(regexp, "Pattern"), "a+");  // still alive through the first
    com_clear(regexp);
    EXPECT_TRUE(com_is_empty(regexp));

    // A failed creation leaves the variable empty, whatever it held.
    ComObject held;
    ASSERT_TRUE(com_create(held, "VBScript.RegExp"));
    EXPECT_FALSE(com_create(held, "Vask.NoSuchObject"));
    EXPECT_TRUE(com_is_empty(held));
}

TEST_F(Com, VariantValuesConvertByAutomationRules) {
    struct Case {
        Variant value;
        Text text;
        double number;
        bool truth;
    };
    // Each value is read four ways: a string that is no number converts to 0 and false, "42"
    // converts to 42 and true, and none of them holds an object.
    const Case cases[] = {
        {Variant(Text("中文")), "中文", 0, false},
        {Variant(Text("")), "", 0, false},
        {Variant(Text("42")), "42", 42, true},
        {Variant(7), "7", 7, true},
        {Variant(2.5), "2.5", 2.5, true},
        {Variant(true), "-1", -1, true},  // no VARIANT_ALPHABOOL: the number form
        {Variant(), "", 0, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(variant_get_text(c.value), c.text);
        EXPECT_EQ(variant_get_number(c.value), c.number) << c.text;
        EXPECT_EQ(variant_get_bool(c.value), c.truth) << c.text;
        EXPECT_TRUE(com_is_empty(variant_get_object(c.value)));
    }

    Variant a;
    variant_assign(a, Text("原文"));
    Variant b;
    variant_copy(b, a);
    variant_assign(a, 5);  // the copy is its own value
    EXPECT_EQ(variant_get_text(b), "原文");
    // After variant_clear the Variant is empty and reads as empty text, like the default Variant
    // in the table.
    variant_clear(b);
    EXPECT_TRUE(variant_is_empty(b));
    EXPECT_EQ(variant_get_text(b), "");

    ComObject regexp;
    ASSERT_TRUE(com_create(regexp, "VBScript.RegExp"));
    Variant holder;
    // Assigning a ComObject stores the object itself, so reading it back gives the same pointer,
    // unlike every value in the table above.
    variant_assign(holder, regexp);
    EXPECT_EQ(variant_get_object(holder).get(), regexp.get());
}

}  // namespace
