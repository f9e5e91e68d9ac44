#include <gtest/gtest.h>

#include "cleaner/builtin_rules.h"
#include "cleaner/scan.h"
#include "scratch_folder.h"
#include "support/json_object.h"

namespace {

TEST(ReplaceTextPairs, Table) {
    const struct {
        Text text;
        Optional<int> count, start;
        Optional<bool> case_sensitive;
        Text search, replacement;
        Text expected;
    } cases[] = {
        {"QQ/Temp/x", {}, {}, {}, "/", "\\", "QQ\\Temp\\x"},
        {"a/b/c", 1, {}, {}, "/", "\\", "a\\b/c"},        // count
        {"a/b/c", {}, 3, {}, "/", "\\", "a/b\\c"},        // start: bytes before it stay
        {"a/b/c", {}, 0, {}, "/", "\\", "a\\b\\c"},       // start 0 is byte 1
        {"xGLOBALglobal", {}, {}, {}, "Global", "", "x"},  // without regard to case by default
        {"xGLOBALglobal", {}, {}, false, "Global", "", "x"},
        {"xGLOBALglobal", {}, {}, true, "global", "", "xGLOBAL"},
        {"abc", {}, {}, {}, "", "z", "abc"},               // an empty search text changes nothing
        {"", {}, {}, {}, "a", "b", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(replace_text_pairs(c.text, c.count, c.start, c.case_sensitive, c.search, c.replacement), c.expected)
            << c.text << " " << c.search;
}

TEST(ReplaceTextPairs, PairsApplyInOrder) {
    EXPECT_EQ(replace_text_pairs("abcde", {}, {}, {}, "a", "b", Text("b"), Text("c"), Text("c"), Text("d"),
                                 Text("d"), Text("e"), Text("e"), Text("!")),
              "!!!!!");
    // A pair left out, or with an empty search text, is skipped; a search alone removes.
    EXPECT_EQ(replace_text_pairs("abc", {}, {}, {}, "a", "1", {}, {}, Text(""), Text("x"), Text("c")), "1b");
}

TEST(PathFilter, CaseSensitiveAndEmptyMatchesAll) {
    EXPECT_TRUE(path_filter_matches("C:\\x\\QQ\\Temp", "QQ\\Temp"));
    EXPECT_FALSE(path_filter_matches("C:\\x\\qq\\temp", "QQ\\Temp"));
    EXPECT_TRUE(path_filter_matches("C:\\x\\anything", ""));
}

TEST(IsPathOrAncestor, Table) {
    const struct {
        Text folder, path;
        bool expected;
    } cases[] = {
        {"C:\\u\\WXWork\\Global", "C:\\u\\WXWork\\Global", true},
        {"c:\\U\\wxwork\\global", "C:\\u\\WXWork\\Global", true},  // without regard to case
        {"C:\\u\\WXWork", "C:\\u\\WXWork\\Global", true},
        {"C:\\u\\WXWork\\", "C:\\u\\WXWork\\Global", true},
        {"C:\\u", "C:\\u\\WXWork\\Global", true},
        {"C:\\u\\WX", "C:\\u\\WXWork\\Global", false},  // a part of a name is no folder
        {"D:\\WXWork", "D:\\global\\WXWork\\Global", false},
        {"C:", "C:\\u\\x", false},                       // the drive alone does not count
        {"C:\\", "C:\\u\\x", false},
        {"", "C:\\u\\x", false},
        {"C:\\u\\x\\y", "C:\\u\\x", false},              // below it
        // "\x81\x5C" is one character: its trail byte is no separator.
        {"C:\\\x81", "C:\\\x81\x5C" "x", false},
        {"C:\\\x81\x5C", "C:\\\x81\x5C\\x", true},
    };
    for (const auto& c : cases) EXPECT_EQ(is_path_or_ancestor(c.folder, c.path), c.expected) << c.folder << " | " << c.path;
}

TEST(FolderCandidate, Table) {
    const struct {
        Text name, full, search_name, filter, cut, extra;
        Optional<Text> expected;
    } cases[] = {
        // The name must be the search name byte for byte.
        {"temp", "C:\\w\\temp", "Temp", "", "", "", {}},
        {"Temp", "C:\\w\\Temp", "Temp", "", "", "", Text("C:\\w\\Temp\\")},
        // The filter is compared with regard to case.
        {"Temp", "C:\\u\\qq\\temp\\Temp", "Temp", "QQ\\Temp", "", "", {}},
        {"Temp", "C:\\u\\QQ\\Temp", "Temp", "QQ\\Temp", "", "", Text("C:\\u\\QQ\\Temp\\")},
        // The cut goes in any case, and leaves the result's own folder or one above it.
        {"Global", "C:\\u\\WXWork\\Global", "Global", "WXWork\\Global", "\\Global", "", Text("C:\\u\\WXWork\\")},
        {"Global", "C:\\u\\wxwork\\GLOBAL\\WXWork\\Global", "Global", "WXWork\\Global", "\\Global", "", {}},
        {"Global", "D:\\global\\WXWork\\Global", "Global", "WXWork\\Global", "\\Global", "", {}},
        // Cut down to the drive: not recorded.
        {"Global", "C:\\Global", "Global", "", "\\Global", "", {}},
        // The extra path follows a "\" of its own.
        {"SunloginClient", "C:\\p\\SunloginClient", "SunloginClient", "", "", "\\log",
         Text("C:\\p\\SunloginClient\\\\log")},
        {"AppIconCache", "C:\\l\\AppIconCache", "AppIconCache", "", "", "100", Text("C:\\l\\AppIconCache\\100")},
    };
    for (const auto& c : cases) {
        const Optional<FolderCandidate> candidate =
            folder_candidate(c.name, c.full, c.search_name, c.filter, c.cut, c.extra);
        ASSERT_EQ(candidate.has_value(), c.expected.has_value()) << c.full;
        if (candidate) {
            EXPECT_EQ(candidate->path, *c.expected) << c.full;
        }
    }
}

// One search result examined for a rule, on a small planted disk, without a window or engine.
TEST(ExamineResult, Table) {
    ScratchFolder scratch;
    scratch.write_file(L"u\\Cache\\a.tmp", 30);
    scratch.write_file(L"u\\Cache\\sub\\b.tmp", 12);
    scratch.make_folder(L"u\\Empty\\Cache");
    scratch.write_file(L"u\\Sun\\SunloginClient\\log\\s.log", 6);
    scratch.write_file(L"u\\Search\\Windows.edb", 4096);
    scratch.write_file(L"u\\Search\\empty.edb", 0);
    scratch.write_file(L"u\\Files\\Cache", 9);  // a file named like the folder sought
    const Text u = ansi_path(scratch / L"u");
    using Kind = Finding::Kind;
    const struct {
        const char* name;
        Text full_path;
        const char* search_name;
        const char* path_filter;
        const char* cut_text;
        bool is_file;
        const char* extra_path;
        Kind kind;
        Text path;
        std::int64_t size;
    } cases[] = {
        {"Cache", u + "\\Cache", "Cache", "u\\Cache", "", false, "", Kind::folder, u + "\\Cache\\", 42},
        {"cache", u + "\\Cache", "Cache", "", "", false, "", Kind::nothing, "", 0},  // name in another case
        {"Cache", u + "\\Cache", "Cache", "U\\CACHE", "", false, "", Kind::nothing, "", 0},  // filter's case
        {"Cache", u + "\\Empty\\Cache", "Cache", "", "", false, "", Kind::nothing, "", 0},  // holds nothing
        {"Cache", u + "\\Files\\Cache", "Cache", "", "", false, "", Kind::nothing, "", 0},  // a file
        {"Cache", u + "\\Cache", "Cache", "", "", false, "sub", Kind::folder, u + "\\Cache\\sub", 12},
        {"SunloginClient", u + "\\Sun\\SunloginClient", "SunloginClient", "", "", false, "\\log", Kind::folder,
         u + "\\Sun\\SunloginClient\\\\log", 6},
        {"sub", u + "\\Cache\\sub", "sub", "", "\\sub", false, "", Kind::folder, u + "\\Cache\\", 42},  // cut
        {"Windows.edb", u + "\\Search\\Windows.edb", "Windows.edb", "Search\\Windows.edb", "", true, "", Kind::file,
         u + "\\Search\\Windows.edb", 4096},
        {"empty.edb", u + "\\Search\\empty.edb", "empty.edb", "", "", true, "", Kind::nothing, "", 0},
        {"Windows.edb", u + "\\Search\\Windows.edb", "Windows.edb", "Other", "", true, "", Kind::nothing, "", 0},
        // A folder rule never takes a file; a file rule's result that is no file may be a folder.
        {"Windows.edb", u + "\\Search\\Windows.edb", "Windows.edb", "", "", false, "", Kind::nothing, "", 0},
        {"Cache", u + "\\Cache", "Cache", "", "", true, "", Kind::folder, u + "\\Cache\\", 42},
    };
    for (const auto& c : cases) {
        const Finding found =
            examine_result(c.name, c.full_path, c.search_name, c.path_filter, c.cut_text, c.is_file, c.extra_path);
        EXPECT_EQ(found.kind, c.kind) << c.full_path << " " << c.search_name;
        EXPECT_EQ(found.path, c.path) << c.full_path << " " << c.search_name;
        EXPECT_EQ(found.size, c.size) << c.full_path << " " << c.search_name;
    }
}

// The extra path names a folder inside the found one, or the result gives no candidate:
// otherwise a served rule could have the clean empty any folder at all.
TEST(FolderCandidate, ExtraPathStaysInsideTheFoundFolder) {
    const Text found = "C:\\data\\apps\\Alpha";
    const struct {
        Text extra;
        bool kept;
    } cases[] = {
        // As the built-in rules write theirs ("/log" arrives as "\log"), and deeper ones.
        {"", true},
        {"\\log", true},
        {"100", true},
        {"log\\2024", true},
        {"\\", true},
        {"log\\\\x", true},               // an empty name is no way out
        {".log\\log..\\a.b", true},       // names that merely hold dots
        {"日志\\缓存", true},
        {"\x81\x5C..", true},             // one character, then "..": a single name
        // Dot segments, wherever they stand.
        {"..", false},
        {"..\\..\\canary", false},
        {"\\..", false},
        {"log\\..\\..\\..", false},
        {"log\\..", false},
        {".", false},
        {".\\log", false},
        {"...", false},                   // Windows trims trailing dots and spaces from a name
        {". ", false},
        {"log/../..", false},             // either separator
        // A drive, or anything else with a colon.
        {"C:", false},
        {"C:\\canary", false},
        {"log\\D:\\x", false},
        {"log:stream", false},
        // Absolute: a second leading separator.
        {"\\\\server\\share", false},
        {"//server/share", false},
        {"\\\\log", false},
        {"\\/log", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(extra_path_stays_inside(c.extra), c.kept) << c.extra;
        const Optional<FolderCandidate> candidate = folder_candidate("Alpha", found, "Alpha", "apps\\Alpha", "", c.extra);
        ASSERT_EQ(candidate.has_value(), c.kept) << c.extra;
        if (candidate) {
            EXPECT_EQ(candidate->path, found + "\\" + c.extra);
        }
    }
}

TEST(FolderCandidate, EveryBuiltinExtraPathStaysInside) {
    JsonObject json;
    json.json_init();
    ASSERT_TRUE(json.json_parse(builtin_rule_text()));
    int with_extra = 0;
    for (int k = 0; k < json.json_get_count("create"); ++k) {
        const Text extra = replace_text_pairs(json.json_get_text("create[" + to_text(k) + "].ml"), {}, {}, {}, "/", "\\");
        EXPECT_TRUE(extra_path_stays_inside(extra)) << "rule " << k + 1 << ": " << extra;
        with_extra += extra.empty() ? 0 : 1;
    }
    EXPECT_EQ(with_extra, 3);
}

}  // namespace
