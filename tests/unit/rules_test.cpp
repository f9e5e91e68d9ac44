/*
 * Checks the program's built-in junk-rule text and `read_junk_rules` against an independent copy
 * of the expected list. The first two tests read the built-in text directly with `JsonObject`:
 * every member of every rule, and the comma before the closing bracket. The fixture tests run
 * `read_junk_rules`, which fills the global `junk_rules` and reports a `RuleRead` state. They
 * cover the built-in list, the file flag, document shapes, empty text, a pending quit and members
 * kept as read.
 */
#include <gtest/gtest.h>
#include <windows.h>

#include "cleaner/app.h"
#include "cleaner/builtin_rules.h"
#include "cleaner/rules.h"
#include "cleaner/state.h"
#include "support/json_object.h"

namespace {

// The built-in list as the program's users have always had it, kept here apart from the
// program's own copy: gj, lx, ew, th, wj, ml.
struct RuleCells {
    // Cells follow the `kMembers` order, which `expect_rule` maps to search_name, category,
    // path_filter, cut_text, the file flag and extra_path.
    const char* cells[6];
};
// Entry k is rule k + 1. Rows 11 and 12 are identical and both count toward the 55. Only rows 36
// and 43 hold "1" in the file cell.
const RuleCells kExpectedRules[] = {
    {{"WeChat Files", "微信缓存", "", "", "", ""}},  // 1
    {{"Global", "企业微信缓存数据", "WXWork/Global", "/Global", "", ""}},  // 2
    {{"Log", "企业微信日志", "Tencent/WXWork/Log", "", "", ""}},  // 3
    {{"webkit_cache", "QQ缓存", "QQ/webkit_cache", "", "", ""}},  // 4
    {{"AuTemp", "QQ缓存", "QQ/AuTemp", "", "", ""}},  // 5
    {{"Temp", "QQ缓存", "QQ/Temp", "", "", ""}},  // 6
    {{"Group2", "QQ群/讨论组图片", "Image/Group2", "", "", ""}},  // 7
    {{"Temp", "TIM缓存文件", "Tencent/TIM/Temp", "", "", ""}},  // 8
    {{"IM", "腾讯程序日志", "Tencent/IM", "", "", ""}},  // 9
    {{"Temp", "系统临时文件", "AppData/Local/Temp", "", "", ""}},  // 10
    {{"Assets", "Win 聚焦壁纸缓存文件", "LocalState/Assets", "", "", ""}},  // 11
    {{"Assets", "Win 聚焦壁纸缓存文件", "LocalState/Assets", "", "", ""}},  // 12
    {{"Cache", "360极速浏览器缓存", "360Chrom", "", "", ""}},  // 13
    {{"Code Cache", "Edge浏览器缓存", "Edge", "", "", ""}},  // 14
    {{"Cache", "网易云缓存", "CloudMusic/Cache", "", "", ""}},  // 15
    {{"CefCache", "酷狗音乐缓存", "KuGou", "", "", ""}},  // 16
    {{"cache", "酷我音乐缓存", "kwmusic", "", "", ""}},  // 17
    {{"SunloginClient", "向日葵远程控制日志", "SunLogin/SunloginClient", "", "", "/log"}},  // 18
    {{"FileListCache", "天翼云缓存", "ecloud/FileListCache", "", "", "/log"}},  // 19
    {{"logs", "天翼云日志", "ecloud/logs", "", "", ""}},  // 20
    {{"AppIcons", "QQ浏览器图片缓存", "QQBrowserDownloader/Downloader/AppIcons", "", "", ""}},  // 21
    {{"BaiduYunKernel", "百度产品日志", "Roaming/BaiduYunKernel", "", "", ""}},  // 22
    {{"Windows", "Windows 搜索日志", "Data/Applications/Windows", "", "", ""}},  // 23
    {{"Windows", "Search日志", "Search/Data/Applications", "", "", ""}},  // 24
    {{"WMI", "IIS的日志文件", "LogFiles/WMI", "", "", ""}},  // 25
    {{"Logs", "Windows 系统日志文件", "Windows/Logs", "", "", ""}},  // 26
    {{"CBS", "系统完整性检查日志", "Logs/CBS", "", "", ""}},  // 27
    {{"DataStore", "自动更新补丁日志", "SoftwareDistribution/DataStore", "", "", ""}},  // 28
    {{"Fax", "Internet信息服务日志", "LogFiles/Fax", "", "", ""}},  // 29
    {{"ReportArchive", "系统错误报告", "WER/ReportArchive", "", "", ""}},  // 30
    {{"assembly", "Net程序集缓存文件", "Windows/assembly", "", "", ""}},  // 31
    {{"WinSxS", "WinSxS备份缓存", "WinSxS/Backup", "", "", ""}},  // 32
    {{"CrashDumps", "内存转储文件", "Local/CrashDumps", "", "", ""}},  // 33
    {{"LiveKernelReports", "内存转储系统文件", "LiveKernelReports", "", "", ""}},  // 34
    {{"FontCache", "字体缓存文件", "Local/FontCache", "", "", ""}},  // 35
    {{"Windows.edb", "字体缓存大文件", "Windows/Windows.edb", "", "1", ""}},  // 36
    {{"Compressed", "系统下载文件", "Downloads/Compressed", "", "", ""}},  // 37
    {{"Explorer", "缩略图缓存文件", "Microsoft/Windows/Explorer", "", "", ""}},  // 38
    {{"CryptnetUrlCache", "CryptoAPI 证书缓存", "Microsoft/CryptnetUrlCache", "", "", ""}},  // 39
    {{"PendingDeletes", "Installer 临时缓存", "Temp/PendingDeletes", "", "", ""}},  // 40
    {{"SoftwareDistribution", "系统无用补丁", "Windows/SoftwareDistribution", "", "", ""}},  // 41
    {{"FontCache", "Update 自动更新日志", "AppData/Local/FontCache", "", "", ""}},  // 42
    {{"ResPriHMStaticDb.ebd", "Windows 预读取文件", "Prefetch/ResPriHMStaticDb.ebd", "", "1", ""}},  // 43
    {{"update", "360缓存文件", "360Safe/update", "", "", ""}},  // 44
    {{"LogInfo", "360日志文件", "360Safe/LogInfo", "", "", ""}},  // 45
    {{"WebCache", "IE浏览器缓存", "Windows/WebCache", "", "", ""}},  // 46
    {{"IE", "IE浏览器缓存", "Windows/WebCache", "", "", ""}},  // 47
    {{"kdownload", "IE浏览器缓存", "Windows/INetCache/IE", "", "", ""}},  // 48
    {{"PopWndTrackerLog", "360杀毒软件图片缓存", "360sd/PopWndTrackerLog", "", "", ""}},  // 49
    {{"AppIconCache", "微软小娜缓存", "Microsoft.Windows.Cortana", "", "", "100"}},  // 50
    {{"anonymous", "Metro Zune视频日志文件", "Packages/Microsoft.ZuneVideo", "", "", ""}},  // 51
    {{"Settings", "Metro Zune视频日志文件", "Packages/Microsoft.ZuneVideo", "", "", ""}},  // 52
    {{"anonymous", "Metro Zune音乐日志文件", "Packages/Microsoft.ZuneMusic", "", "", ""}},  // 53
    {{"Settings", "Metro Zune音乐日志文件", "Packages/Microsoft.ZuneMusic", "", "", ""}},  // 54
    {{"Settings", "必应天气日志文件", "Microsoft.BingWeather", "", "", ""}},  // 55
};
// Member names used to build lookup paths; for example k = 0 and m = 2 give "create[0].ew".
const char* const kMembers[] = {"gj", "lx", "ew", "th", "wj", "ml"};

// Reads the built-in text with `JsonObject` rather than `read_junk_rules`, so this test fails on
// the text itself and not on the reader. `json_init` must come before `json_parse`.
TEST(BuiltinRules, HoldsThe55RulesCellForCell) {
    JsonObject json;
    json.json_init();
    ASSERT_TRUE(json.json_parse(builtin_rule_text()));
    ASSERT_EQ(json.json_get_count("create"), 55);
    for (int k = 0; k < 55; ++k)
        for (int m = 0; m < 6; ++m)
            EXPECT_EQ(json.json_get_text("create[" + to_text(k) + "]." + kMembers[m]), kExpectedRules[k].cells[m])
                << "rule " << k + 1 << " member " << kMembers[m];
}

// Newlines are removed and the text trimmed, so the last character left before the final "]" must
// be a comma. `DocumentShapes` shows the reader accepts such a trailing comma without adding a
// rule.
TEST(BuiltinRules, EndsWithACommaBeforeTheClosingBracket) {
    const Text& text = builtin_rule_text();
    const int close = text_find_last(text, "]");
    ASSERT_GT(close, 1);
    EXPECT_EQ(text_trim(text_replace(text_left(text, close - 1), "\n", "")).back(), ',');
}

// The file flag is 1 only when the cell is exactly "1", and 0 for any other text, including the
// empty one. The number is for failure messages only.
void expect_rule(const JunkRule& rule, const RuleCells& cells, int number) {
    EXPECT_EQ(rule.search_name, cells.cells[0]) << "rule " << number;
    EXPECT_EQ(rule.category, cells.cells[1]) << "rule " << number;
    EXPECT_EQ(rule.path_filter, cells.cells[2]) << "rule " << number;
    EXPECT_EQ(rule.cut_text, cells.cells[3]) << "rule " << number;
    EXPECT_EQ(rule.is_file, Text(cells.cells[4]) == "1" ? 1 : 0) << "rule " << number;
    EXPECT_EQ(rule.extra_path, cells.cells[5]) << "rule " << number;
}

// Each test starts from `init_globals` and ends with `free_globals`, so `junk_rules` and the other
// globals never carry over between tests.
class ReadJunkRules : public ::testing::Test {
protected:
    void SetUp() override { init_globals(); }
    void TearDown() override { free_globals(); }
};

// Beyond matching every row, this confirms exactly two file rules, at indexes 35 and 42. Rule 2
// keeps its cut text "/Global" with the forward slash, as written in the list.
TEST_F(ReadJunkRules, BuiltinListGivesThe55RulesInOrder) {
    ASSERT_EQ(read_junk_rules(builtin_rule_text()), RuleRead::loaded);
    ASSERT_EQ(junk_rules.size(), 55u);
    for (int k = 0; k < 55; ++k) expect_rule(junk_rules[k], kExpectedRules[k], k + 1);
    int files = 0;
    for (const auto& rule : junk_rules) files += rule.is_file;
    EXPECT_EQ(files, 2);
    EXPECT_EQ(junk_rules[35].is_file, 1);
    EXPECT_EQ(junk_rules[42].is_file, 1);
    EXPECT_EQ(junk_rules[1].cut_text, "/Global");
}

// Each member is wrapped in a one-rule document. Only "1" sets the flag: "0", the empty text, "1"
// with a leading or trailing space, and a missing wj member all give 0.
TEST_F(ReadJunkRules, FileFlagIsExactlyTheTextOne) {
    const std::pair<Text, int> cases[] = {
        {"\"wj\":\"1\"", 1}, {"\"wj\":\"0\"", 0}, {"\"wj\":\" 1\"", 0}, {"\"wj\":\"\"", 0},
        {"\"wj\":\"1 \"", 0}, {"\"x\":\"1\"", 0},
    };
    for (const auto& [member, expected] : cases) {
        ASSERT_EQ(read_junk_rules("{\"create\":[{\"gj\":\"a\"," + member + "}]}"), RuleRead::loaded);
        ASSERT_EQ(junk_rules.size(), 1u);
        EXPECT_EQ(junk_rules[0].is_file, expected) << member;
    }
}

// A "create" member must be an array of objects, or the read is unreadable. An empty array gives
// no rules. An empty object gives one rule of empty texts. One trailing comma is accepted, but two
// commas in a row are not.
TEST_F(ReadJunkRules, DocumentShapes) {
    struct Case {
        Text text;
        RuleRead read;
        std::size_t rules;
    };
    const Case cases[] = {
        {"{\"create\":[{\"gj\":\"a\"},{\"gj\":\"b\"}]}", RuleRead::loaded, 2},
        {"{\"create\":[{\"gj\":\"a\"},{\"gj\":\"b\"},]}", RuleRead::loaded, 2},  // trailing comma adds none
        {"{\"create\":[]}", RuleRead::loaded, 0},
        {"{\"create\":[{}]}", RuleRead::loaded, 1},  // every member missing: empty texts
        {"{\"rules\":[{\"gj\":\"a\"}]}", RuleRead::unreadable, 0},
        {"{\"create\":{\"gj\":\"a\"}}", RuleRead::unreadable, 0},
        {"{\"create\":\"x\"}", RuleRead::unreadable, 0},
        {"<html>502 Bad Gateway</html>", RuleRead::unreadable, 0},
        {"{\"create\":[{\"gj\":\"a\"},,]}", RuleRead::unreadable, 0},
    };
    for (const auto& c : cases) {
        // Three stale rules are planted first, so each expected count shows the list was replaced.
        // An unreadable document leaves zero rules, not three.
        junk_rules.assign(3, JunkRule{});
        EXPECT_EQ(read_junk_rules(c.text), c.read) << c.text;
        EXPECT_EQ(junk_rules.size(), c.rules) << c.text;
    }
}

// Empty text is reported apart from unreadable text: it returns `empty_text` and, unlike an
// unreadable document, keeps the previous rules.
TEST_F(ReadJunkRules, EmptyTextLeavesTheRulesAsTheyWere) {
    junk_rules.assign(2, JunkRule{"x", "y", "", "", 0, ""});
    EXPECT_EQ(read_junk_rules(""), RuleRead::empty_text);
    ASSERT_EQ(junk_rules.size(), 2u);
    EXPECT_EQ(junk_rules[0].search_name, "x");
}

// A window closed while the rules load: reading stops after the rule in hand. (The quit stays
// kept for the rest of this test process; CTest runs every test in a process of its own.)
TEST_F(ReadJunkRules, QuitStopsReadingAfterTheCurrentRule) {
    // Places a quit message in this thread's queue. The reader notices it after the first rule,
    // returns `stopped`, and keeps only that rule, which equals rule 1.
    PostQuitMessage(0);
    EXPECT_EQ(read_junk_rules(builtin_rule_text()), RuleRead::stopped);
    ASSERT_EQ(junk_rules.size(), 1u);
    expect_rule(junk_rules[0], kExpectedRules[0], 1);
}

// Values are stored without conversion: "/Global" and "/log" keep their forward slashes, an empty
// wj gives 0, and the unknown "extra" member with a number is ignored.
TEST_F(ReadJunkRules, MembersAreStoredAsRead) {
    ASSERT_EQ(read_junk_rules("{\"create\":[{\"gj\":\"Temp\",\"lx\":\"系统临时文件\",\"ew\":\"\","
                              "\"th\":\"/Global\",\"wj\":\"\",\"ml\":\"/log\",\"extra\":7}]}"),
              RuleRead::loaded);
    ASSERT_EQ(junk_rules.size(), 1u);
    const RuleCells expected{{"Temp", "系统临时文件", "", "/Global", "", "/log"}};
    expect_rule(junk_rules[0], expected, 1);
}

}  // namespace
