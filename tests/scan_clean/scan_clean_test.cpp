// The scan and the clean inside this process, on the program's own controls and globals, with
// rules of the tests' own making and the stand-in search engine's library indexing only the
// test's scratch folder. The recycle bin is the scratch one (see scripts/env.sh).
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>

#include <string>
#include <utility>
#include <vector>

#include "cleaner/clean.h"
#include "cleaner/fsutil.h"
#include "cleaner/scan.h"
#include "cleaner/state.h"
#include "platform/controls.h"
#include "platform/window.h"
#include "engine_window.h"
#include "scratch_folder.h"

namespace {

using Row = std::pair<Text, Text>;

const char kScanTitle[] = "扫描垃圾";
const char kCleanTitle[] = "清理所有垃圾";

// The window's controls, bound to the program's globals as its own layout binds them.
const WindowLayout& layout() {
    static const WindowLayout layout = {
        "扫描测试",
        50, 50, 349, 441,
        {
            {UnitKind::label, "notice", 78, 195, 188, 16, "部分文件被占用将无法清理", true, &notice_label, nullptr},
            {UnitKind::label, "total", 8, 416, 240, 16, "", true, &total_label, nullptr},
            {UnitKind::button, "button", 9, 343, 327, 64, kScanTitle, true, &scan_button, on_scan_clean_clicked},
            {UnitKind::list, "list", 9, 36, 327, 301, "", true, &result_list, nullptr},
        },
        &main_window,
        nullptr,
    };
    return layout;
}

// The build's program folder, where the stand-in library lies.
std::wstring app_folder() {
    wchar_t self[MAX_PATH];
    std::wstring folder(self, GetModuleFileNameW(nullptr, self, MAX_PATH));
    folder.erase(folder.find_last_of(L'\\'));
    return folder + L"\\..\\app";
}

JunkRule rule(const Text& search_name, const Text& category, const Text& path_filter, const Text& cut_text = "",
              bool is_file = false, const Text& extra_path = "") {
    JunkRule r;
    r.search_name = search_name;
    r.category = category;
    r.path_filter = path_filter;
    r.cut_text = cut_text;
    r.is_file = is_file ? 1 : 0;
    r.extra_path = extra_path;
    return r;
}

bool exists(const std::wstring& path) { return attributes_of(L"\\\\?\\" + path) != INVALID_FILE_ATTRIBUTES; }

class ScanClean : public testing::Test {
protected:
    void SetUp() override {
        if (!recycle_bin_is_scratch()) GTEST_SKIP() << "the recycle bin is not a scratch one";
        // The library indexes at its first query, in this process: only the scratch folder.
        SetEnvironmentVariableW(L"VASK_STANDIN_ROOTS", scratch_.path().c_str());
        SetDllDirectoryW(app_folder().c_str());
        engine_ = create_engine_window(L"stand-in engine of the scan tests");
        ASSERT_NE(engine_, nullptr);
        INITCOMMONCONTROLSEX controls = {sizeof controls, ICC_STANDARD_CLASSES | ICC_LISTVIEW_CLASSES};
        InitCommonControlsEx(&controls);
        load_window(layout());
        list_insert_column(result_list, 1, 190, "类型");
        list_insert_column(result_list, 2, 80, "大小");
        junk_rules.clear();
        ASSERT_TRUE(empty_recycle_bin());
    }

    void TearDown() override {
        if (IsWindow(main_window)) DestroyWindow(main_window);
        if (engine_) DestroyWindow(engine_);
    }

    // The scratch path of `relative` as the program's Text.
    Text at(const std::wstring& relative) const { return ansi_path(scratch_ / relative); }
    std::wstring path(const std::wstring& relative) const { return scratch_ / relative; }

    void plant(const std::wstring& relative, std::uint64_t size) { scratch_.write_file(relative, size); }

    std::vector<Row> rows() const {
        std::vector<Row> list;
        for (int row = 1; row <= list_item_count(result_list); ++row)
            list.emplace_back(list_item_text(result_list, row, 1), list_item_text(result_list, row, 2));
        return list;
    }

    void press() { SendMessageW(scan_button, BM_CLICK, 0, 0); }

    ScratchFolder scratch_;
    HWND engine_ = nullptr;
};

TEST_F(ScanClean, ScanRecordsWhatTheRulesFindAndTheCleanEmptiesIt) {
    // Folder rules: a plain one, a cut one, one with an extra path, and a duplicate pair.
    plant(L"u\\QQ\\Temp\\a.tmp", 1000);
    plant(L"u\\QQ\\Temp\\sub\\b.tmp", 234);
    plant(L"u\\WXWork\\Global\\g.dat", 3000);
    plant(L"u\\WXWork\\w.dat", 40);                  // in the cut folder: counted and emptied
    plant(L"u\\Sun\\SunloginClient\\log\\s.log", 600);
    plant(L"u\\Sun\\SunloginClient\\keep.cfg", 7);   // beside the extra path: kept
    plant(L"u\\LocalState\\Assets\\p.jpg", 5000);
    // A file rule, and its zero-size near miss.
    plant(L"u\\Search\\Windows.edb", 4096);
    plant(L"v\\Search\\Windows.edb", 0);
    // Near misses: name in another case, path filter in another case, a cut out of the middle
    // of a path, an empty folder.
    plant(L"u\\QQ\\temp2\\temp\\x.tmp", 11);
    plant(L"w\\qq\\Temp\\y.tmp", 13);
    plant(L"global\\WXWork\\Global\\n.dat", 17);
    plant(L"WXWork\\canary.txt", 19);
    scratch_.make_folder(L"u\\Empty\\CrashDumps");
    plant(L"canaries\\keep.txt", 23);
    // The bin: its row comes first and stays out of the total.
    plant(L"binned.log", 777);
    move_to_recycle_bin(path(L"binned.log"));

    junk_rules = {
        rule("Temp", "QQ缓存", "QQ/Temp"),
        rule("Global", "企业微信", "WXWork/Global", "/Global"),
        rule("SunloginClient", "向日葵", "Sun/SunloginClient", "", false, "/log"),
        rule("Assets", "聚焦", "LocalState/Assets"),
        rule("Assets", "聚焦", "LocalState/Assets"),
        rule("Windows.edb", "索引", "Search\\Windows.edb", "", true),
        rule("CrashDumps", "转储", "Empty/CrashDumps"),
        rule("Nothing", "无", ""),
    };
    press();

    const std::int64_t temp = 1234, wxwork = 3040, sunlogin = 600, assets = 5000, edb = 4096;
    const std::vector<Row> scanned = {
        {"回收站", format_byte_size(777)},
        {"QQ缓存", format_byte_size(temp)},
        {"企业微信", format_byte_size(wxwork)},
        {"向日葵", format_byte_size(sunlogin)},
        {"聚焦", format_byte_size(assets)},
        {"聚焦", format_byte_size(assets)},
        {"索引", format_byte_size(edb)},
    };
    EXPECT_EQ(rows(), scanned);
    const std::int64_t total = temp + wxwork + sunlogin + 2 * assets + edb;
    EXPECT_EQ(junk_total, total);
    EXPECT_EQ(read_unit_property(total_label, label_text), "垃圾总大小:" + format_byte_size(total));
    const TextArray folders = {at(L"u\\QQ\\Temp\\"), at(L"u\\WXWork\\"), at(L"u\\Sun\\SunloginClient\\\\log"),
                               at(L"u\\LocalState\\Assets\\"), at(L"u\\LocalState\\Assets\\")};
    EXPECT_EQ(junk_folders, folders);
    EXPECT_EQ(junk_files, TextArray{at(L"u\\Search\\Windows.edb")});
    EXPECT_EQ(read_unit_property(scan_button, button_title), kCleanTitle);
    EXPECT_FALSE(read_unit_property(scan_button, button_disabled));
    EXPECT_FALSE(read_unit_property(notice_label, label_visible));

    press();
    EXPECT_EQ(read_unit_property(scan_button, button_title), kScanTitle);
    EXPECT_FALSE(read_unit_property(scan_button, button_disabled));
    EXPECT_EQ(rows(), scanned);  // the rows and the total stay
    EXPECT_EQ(read_unit_property(total_label, label_text), "垃圾总大小:" + format_byte_size(total));
    EXPECT_EQ(junk_folders, folders);
    for (const wchar_t* emptied : {L"u\\QQ\\Temp", L"u\\WXWork", L"u\\Sun\\SunloginClient\\log", L"u\\LocalState\\Assets"})
        EXPECT_EQ(entry_count(path(emptied)), 0) << emptied;
    EXPECT_FALSE(exists(path(L"u\\Search\\Windows.edb")));
    EXPECT_EQ(query_recycle_bin_size("C:\\"), 0);
    const std::pair<const wchar_t*, std::uint64_t> kept[] = {
        {L"u\\Sun\\SunloginClient\\keep.cfg", 7}, {L"v\\Search\\Windows.edb", 0}, {L"u\\QQ\\temp2\\temp\\x.tmp", 11},
        {L"w\\qq\\Temp\\y.tmp", 13}, {L"global\\WXWork\\Global\\n.dat", 17}, {L"WXWork\\canary.txt", 19},
        {L"canaries\\keep.txt", 23},
    };
    for (const auto& k : kept) EXPECT_EQ(file_size(path(k.first)), k.second) << k.first;
    EXPECT_EQ(entry_count(path(L"u\\Empty\\CrashDumps")), 0);

    // A second scan starts from nothing: only what is left is found.
    plant(L"u\\QQ\\Temp\\again.tmp", 5);
    press();
    EXPECT_EQ(rows(), (std::vector<Row>{{"QQ缓存", format_byte_size(5)}}));
    EXPECT_EQ(junk_folders, TextArray{at(L"u\\QQ\\Temp\\")});
    EXPECT_TRUE(junk_files.empty());
    EXPECT_EQ(junk_total, 5);
}

TEST_F(ScanClean, LinksAreNeitherSizedNorEntered) {
    plant(L"canaries\\keep.txt", 31);
    plant(L"canaries\\inner\\keep2.txt", 37);
    // A link inside a found folder: it goes (where the system lets it), its target stays.
    plant(L"a\\Cache\\c.tmp", 100);
    scratch_.make_folder_link(L"a\\Cache\\link", path(L"canaries"));
    // A found folder that is itself a link.
    scratch_.make_folder(L"b");
    scratch_.make_folder_link(L"b\\Logs", path(L"canaries"));
    // An extra path that runs through a link.
    scratch_.make_folder(L"c\\Icons");
    scratch_.make_folder_link(L"c\\Icons\\100", path(L"canaries\\inner"));
    scratch_.make_folder(L"d\\Thumbs");
    scratch_.make_folder_link(L"d\\Thumbs\\cache", path(L"canaries"));
    junk_rules = {
        rule("Cache", "缓存", "a\\Cache"),
        rule("Logs", "日志", ""),
        rule("Icons", "图标", "", "", false, "100"),
        rule("Thumbs", "缩略图", "", "", false, "cache/inner"),
    };
    press();
    EXPECT_EQ(rows(), (std::vector<Row>{{"缓存", format_byte_size(100)}}));
    EXPECT_EQ(junk_folders, TextArray{at(L"a\\Cache\\")});
    press();
    EXPECT_FALSE(exists(path(L"a\\Cache\\c.tmp")));
    EXPECT_EQ(entry_count(path(L"a\\Cache")), running_under_wine() ? 1 : 0);  // Wine cannot remove a link
    EXPECT_NE(attributes_of(path(L"b\\Logs")) & FILE_ATTRIBUTE_REPARSE_POINT, 0u);
    EXPECT_NE(attributes_of(path(L"c\\Icons\\100")) & FILE_ATTRIBUTE_REPARSE_POINT, 0u);
    EXPECT_EQ(file_size(path(L"canaries\\keep.txt")), 31u);
    EXPECT_EQ(file_size(path(L"canaries\\inner\\keep2.txt")), 37u);
}

// Under Wine a host symbolic link to a file shows as a plain file and opens as its target: the
// scan counts none (neither inside a found folder nor as a found file) and the clean deletes
// none. On Windows such a link opens as itself and goes, its target staying.
TEST_F(ScanClean, FileLinksNeverTakeWhatTheyPointAt) {
    plant(L"canaries\\target.log", 53);
    plant(L"canaries\\found.edb", 59);
    plant(L"e\\Cache\\c.tmp", 100);
    ASSERT_TRUE(scratch_.make_file_link(L"e\\Cache\\to-canary.log", path(L"canaries\\target.log")));
    ASSERT_TRUE(scratch_.make_file_link(L"f\\Search\\Windows.edb", path(L"canaries\\found.edb")));
    junk_rules = {
        rule("Cache", "缓存", "e\\Cache"),
        rule("Windows.edb", "索引", "Search\\Windows.edb", "", true),
    };
    press();
    if (running_under_wine()) {
        EXPECT_EQ(rows(), (std::vector<Row>{{"缓存", format_byte_size(100)}}));
        EXPECT_TRUE(junk_files.empty());
    }
    EXPECT_EQ(junk_folders, TextArray{at(L"e\\Cache\\")});
    press();
    EXPECT_FALSE(exists(path(L"e\\Cache\\c.tmp")));
    EXPECT_EQ(exists(path(L"e\\Cache\\to-canary.log")), running_under_wine());
    EXPECT_EQ(file_size(path(L"canaries\\target.log")), 53u);
    EXPECT_EQ(file_size(path(L"canaries\\found.edb")), 59u);
}

TEST_F(ScanClean, RulesAimedAtADriveRootFindNothing) {
    plant(L"r\\Up\\u.tmp", 41);
    plant(L"r\\Cut\\c.tmp", 43);
    // Climbing out with the extra path, and cutting a path down to its drive.
    const Text cut = text_mid(at(L"r\\Cut"), 3);  // all but "C:"
    junk_rules = {
        rule("Up", "上", "", "", false, "..\\..\\..\\..\\..\\.."),
        rule("Cut", "切", "", cut),
    };
    press();
    EXPECT_TRUE(rows().empty());
    EXPECT_TRUE(junk_folders.empty());
    press();
    EXPECT_EQ(file_size(path(L"r\\Up\\u.tmp")), 41u);
    EXPECT_EQ(file_size(path(L"r\\Cut\\c.tmp")), 43u);
}

TEST_F(ScanClean, ADisabledButtonTakesNoPress) {
    plant(L"Junk\\a.tmp", 10);
    junk_rules = {rule("Junk", "一", "")};
    write_unit_property(scan_button, button_disabled, true);
    press();
    EXPECT_TRUE(rows().empty());
    EXPECT_EQ(read_unit_property(scan_button, button_title), kScanTitle);
    write_unit_property(scan_button, button_disabled, false);
    press();
    EXPECT_EQ(rows(), (std::vector<Row>{{"一", format_byte_size(10)}}));
}

// A window closed during a scan or a clean: the loop stops after its current step, and the
// quit stays for the program's message loop to end it. Each runs in a process of its own.
TEST_F(ScanClean, ClosingTheWindowStopsTheScan) {
    plant(L"Junk\\a.tmp", 10);
    junk_rules = {rule("Junk", "一", ""), rule("Junk", "二", "")};
    PostMessageW(main_window, WM_CLOSE, 0, 0);
    on_scan_clean_clicked();
    EXPECT_TRUE(quit_requested());
    EXPECT_FALSE(IsWindow(main_window));
    EXPECT_LE(junk_folders.size(), 1u);  // at most the step under way
}

TEST_F(ScanClean, ClosingTheWindowStopsTheClean) {
    plant(L"One\\a.tmp", 10);
    plant(L"Two\\b.tmp", 20);
    plant(L"Three\\c.tmp", 30);
    junk_rules = {rule("One", "一", ""), rule("Two", "二", ""), rule("Three", "三", "")};
    press();
    ASSERT_EQ(junk_folders.size(), 3u);
    PostMessageW(main_window, WM_CLOSE, 0, 0);
    on_scan_clean_clicked();
    EXPECT_TRUE(quit_requested());
    EXPECT_FALSE(exists(path(L"One\\a.tmp")));  // the step under way ends
    EXPECT_EQ(file_size(path(L"Two\\b.tmp")), 20u);
    EXPECT_EQ(file_size(path(L"Three\\c.tmp")), 30u);
}

}  // namespace
