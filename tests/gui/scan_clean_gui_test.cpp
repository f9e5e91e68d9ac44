// The scan and the clean as a user runs them: the program started from an install folder with
// the stand-in search engine, a disk planted for the built-in rules (with near misses and
// canaries), the button pressed through the window, the rows and the total read back, then the
// disk checked after the clean. The engine indexes only the test's scratch folder; the recycle
// bin is the scratch one.
#include <gtest/gtest.h>
#include <windows.h>
#include <shellapi.h>

#include <string>
#include <utility>
#include <vector>

#include "gui/desktop.h"
#include "support/scratch_folder.h"

namespace {

using Row = std::pair<std::wstring, std::wstring>;

// The test's own count of a folder's bytes: every file below it, links not followed.
long long bytes_below(const std::wstring& folder) {
    long long total = 0;
    WIN32_FIND_DATAW data;
    HANDLE find = FindFirstFileW((L"\\\\?\\" + folder + L"\\*").c_str(), &data);
    if (find == INVALID_HANDLE_VALUE) return 0;
    do {
        const std::wstring name = data.cFileName;
        if (name == L"." || name == L"..") continue;
        if (!(data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
            total += (static_cast<long long>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
        else if (!(data.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT))
            total += bytes_below(folder + L"\\" + name);
    } while (FindNextFileW(find, &data));
    FindClose(find);
    return total;
}

class ScanCleanGui : public ProductTest {
protected:
    void SetUp() override {
        if (!recycle_bin_is_scratch()) GTEST_SKIP() << "the recycle bin is not a scratch one";
        ProductTest::SetUp();
        SHEmptyRecycleBinW(nullptr, nullptr, SHERB_NOCONFIRMATION | SHERB_NOPROGRESSUI | SHERB_NOSOUND);
        // Inherited by the program, whose copy of the engine's library indexes only this.
        SetEnvironmentVariableW(L"VASK_STANDIN_ROOTS", scratch_.path().c_str());
    }

    void TearDown() override {
        ProductTest::TearDown();
        SetEnvironmentVariableW(L"VASK_STANDIN_ROOTS", nullptr);
    }

    std::wstring path(const std::wstring& relative) const { return scratch_ / relative; }

    // Starts the program and finds its controls: the window's children, topmost first, are the
    // notice label, the total label, the button, the list and the caption bar.
    void start() {
        start_product(make_install(L"scan-clean", true, true));
        window_ = wait_for_window();
        ASSERT_NE(window_, nullptr);
        const std::vector<HWND> children = direct_children(window_);
        ASSERT_EQ(children.size(), 5u);
        notice_ = children[0];
        total_ = children[1];
        button_ = children[2];
        list_ = children[3];
    }

    void press(const wchar_t* title) { press_and_wait(button_, title); }
    std::vector<Row> rows() { return list_rows(list_); }

    ScratchFolder scratch_;
    HWND window_ = nullptr, notice_ = nullptr, total_ = nullptr, button_ = nullptr, list_ = nullptr;
};

// Where built-in rules find junk, in rule order, and what each row counts.
struct Found {
    const wchar_t* category;
    const wchar_t* place;  // below the scratch folder
    bool is_file;
};

TEST_F(ScanCleanGui, ScanShowsWhatThePlantedDiskHoldsAndTheCleanEmptiesIt) {
    const std::wstring local = L"Users\\u\\AppData\\Local\\", roaming = L"Users\\u\\AppData\\Roaming\\";
    const std::pair<std::wstring, std::uint64_t> junk[] = {
        {L"Users\\u\\Documents\\WeChat Files\\wxid_1\\a.dat", 1000},               // rule 1
        {L"Users\\u\\Documents\\WeChat Files\\wxid_1\\Cache\\b.dat", 2500},
        {roaming + L"Tencent\\WXWork\\Global\\g.dat", 3000},                      // rule 2: cut to WXWork
        {roaming + L"Tencent\\WXWork\\w.dat", 40},
        {roaming + L"Tencent\\QQ\\Temp\\t.tmp", 800},                             // rule 6
        {local + L"Temp\\a.tmp", 1200},                                           // rule 10
        {local + L"Temp\\sub\\b.tmp", 300},
        {local + L"Packages\\Microsoft.Windows.ContentDeliveryManager_cw5n1h2txyewy\\LocalState\\Assets\\p.jpg",
         5000},                                                                   // rules 11 and 12
        {L"Program Files\\Oray\\SunLogin\\SunloginClient\\log\\s.log", 600},      // rule 18: "/log"
        {roaming + L"ecloud\\FileListCache\\log\\f.log", 350},                    // rule 19: "/log"
        {L"ProgramData\\Microsoft\\Search\\Data\\Applications\\Windows\\Windows.edb", 4096},  // 23, 24, 36
        {L"Windows\\Prefetch\\ResPriHMStaticDb.ebd", 2048},                       // rule 43
        {local + L"Packages\\Microsoft.Windows.Cortana_cw5n1h2txyewy\\LocalState\\AppIconCache\\100\\i.png",
         750},                                                                    // rule 50: "100"
    };
    for (const auto& j : junk) scratch_.write_file(j.first, j.second);
    const std::wstring canaries[] = {
        L"Program Files\\Oray\\SunLogin\\SunloginClient\\keep.cfg",       // beside rule 18's "log"
        roaming + L"ecloud\\FileListCache\\keep.dat",                     // beside rule 19's "log"
        local + L"Packages\\Microsoft.Windows.Cortana_cw5n1h2txyewy\\LocalState\\AppIconCache\\keep.png",
        L"global\\WXWork\\Global\\n.dat",                                 // rule 2's cut would give \WXWork
        L"WXWork\\canary.txt",                                            // ...which must stay whole
        L"Users\\y\\Documents\\wechat files\\c.dat",                      // the name in another case
        L"Users\\z\\AppData\\Local\\temp\\t.txt",                        // a folder "temp" for "Temp"
        L"Users\\w\\qq\\Temp\\y.tmp",                                     // the path filter in another case
        L"Users\\u\\Documents\\报告\\年度报告.docx",
        L"canaries\\keep.txt",
    };
    for (const std::wstring& c : canaries) write_canary(scratch_, c);
    scratch_.write_file(L"Windows2\\Prefetch\\ResPriHMStaticDb.ebd", 0);  // a file rule's empty file
    scratch_.make_folder(local + L"CrashDumps");                          // rule 33's folder, empty
    scratch_.write_file(L"binned\\one.log", 1234);
    scratch_.write_file(L"binned\\two.log", 4321);
    move_to_recycle_bin(path(L"binned\\one.log"));
    move_to_recycle_bin(path(L"binned\\two.log"));

    const Found found[] = {
        {L"微信缓存", L"Users\\u\\Documents\\WeChat Files", false},
        {L"企业微信缓存数据", L"Users\\u\\AppData\\Roaming\\Tencent\\WXWork", false},
        {L"QQ缓存", L"Users\\u\\AppData\\Roaming\\Tencent\\QQ\\Temp", false},
        {L"系统临时文件", L"Users\\u\\AppData\\Local\\Temp", false},
        {L"Win 聚焦壁纸缓存文件",
         L"Users\\u\\AppData\\Local\\Packages\\Microsoft.Windows.ContentDeliveryManager_cw5n1h2txyewy\\LocalState\\Assets",
         false},
        {L"Win 聚焦壁纸缓存文件",
         L"Users\\u\\AppData\\Local\\Packages\\Microsoft.Windows.ContentDeliveryManager_cw5n1h2txyewy\\LocalState\\Assets",
         false},
        {L"向日葵远程控制日志", L"Program Files\\Oray\\SunLogin\\SunloginClient\\log", false},
        {L"天翼云缓存", L"Users\\u\\AppData\\Roaming\\ecloud\\FileListCache\\log", false},
        {L"Windows 搜索日志", L"ProgramData\\Microsoft\\Search\\Data\\Applications\\Windows", false},
        {L"Search日志", L"ProgramData\\Microsoft\\Search\\Data\\Applications\\Windows", false},
        {L"字体缓存大文件", L"ProgramData\\Microsoft\\Search\\Data\\Applications\\Windows\\Windows.edb", true},
        {L"Windows 预读取文件", L"Windows\\Prefetch\\ResPriHMStaticDb.ebd", true},
        {L"微软小娜缓存",
         L"Users\\u\\AppData\\Local\\Packages\\Microsoft.Windows.Cortana_cw5n1h2txyewy\\LocalState\\AppIconCache\\100",
         false},
    };
    std::vector<Row> expected = {{L"回收站", shown_size(1234 + 4321)}};
    long long total = 0;
    for (const Found& f : found) {
        const long long size = f.is_file ? static_cast<long long>(file_size(path(f.place))) : bytes_below(path(f.place));
        ASSERT_GT(size, 0) << f.place;
        expected.emplace_back(f.category, shown_size(size));
        total += size;
    }

    start();
    EXPECT_EQ(text_of(button_), L"扫描垃圾");
    EXPECT_TRUE(IsWindowVisible(notice_));
    press(L"清理所有垃圾");
    EXPECT_EQ(rows(), expected);
    EXPECT_EQ(text_of(total_), L"垃圾总大小:" + shown_size(total));
    EXPECT_FALSE(IsWindowVisible(notice_));

    press(L"扫描垃圾");
    EXPECT_EQ(rows(), expected);  // the rows and the total stay as the scan left them
    EXPECT_EQ(text_of(total_), L"垃圾总大小:" + shown_size(total));
    for (const Found& f : found) {
        if (f.is_file)
            EXPECT_EQ(attributes_of(path(f.place)), INVALID_FILE_ATTRIBUTES) << f.place;
        else
            EXPECT_EQ(entry_count(path(f.place)), 0) << f.place;  // there again, and empty
    }
    for (const std::wstring& c : canaries) EXPECT_TRUE(canary_intact(scratch_, c)) << c;
    EXPECT_EQ(file_size(path(L"Windows2\\Prefetch\\ResPriHMStaticDb.ebd")), 0u);
    EXPECT_EQ(entry_count(path(local + L"CrashDumps")), 0);
    SHQUERYRBINFO bin = {sizeof bin, 0, 0};
    SHQueryRecycleBinW(L"C:\\", &bin);
    EXPECT_EQ(bin.i64NumItems, 0);
    close_product(window_);
}

TEST_F(ScanCleanGui, HostileDiskLeavesLinksHeldFilesAndCanariesAlone) {
    const std::wstring temp = L"Users\\h\\AppData\\Local\\Temp\\";
    write_canary(scratch_, L"canaries\\keep.txt");
    write_canary(scratch_, L"canaries\\inner\\keep2.txt");
    write_canary(scratch_, L"canaries2\\keep3.txt");
    // Inside a found folder: a link to the canaries, read-only, hidden and system files, a file
    // held open without delete sharing, Chinese names, a path beyond MAX_PATH.
    scratch_.make_folder_link(temp + L"link", path(L"canaries"));
    scratch_.write_file(temp + L"ro.tmp", 100);
    SetFileAttributesW(path(temp + L"ro.tmp").c_str(), FILE_ATTRIBUTE_READONLY);
    scratch_.write_file(temp + L"hidden.tmp", 200);
    SetFileAttributesW(path(temp + L"hidden.tmp").c_str(), FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM);
    scratch_.write_file(temp + L"held\\open.log", 300);
    scratch_.write_file(temp + L"held\\free.log", 400);
    scratch_.write_file(temp + L"中文目录\\文件.txt", 500);
    std::wstring deep = temp + L"long";
    while (path(deep).size() < 300) deep += L"\\abcdefghijklmnopqrstuvwxyz";
    scratch_.write_file(deep + L"\\far.log", 600);
    // A found folder that is itself a link, and one in a Chinese user folder.
    scratch_.make_folder(L"Users\\h\\AppData\\Roaming\\Tencent\\QQ");
    scratch_.make_folder_link(L"Users\\h\\AppData\\Roaming\\Tencent\\QQ\\Temp", path(L"canaries2"));
    scratch_.write_file(L"用户\\张三\\AppData\\Roaming\\Tencent\\QQ\\webkit_cache\\缓存.dat", 700);
    // File links to canaries: one inside a found folder, and a found file of a file rule. Wine
    // shows each as a plain file that opens as (and would be deleted as) its canary.
    write_canary(scratch_, L"canaries3\\linked.txt");
    write_canary(scratch_, L"canaries3\\found.ebd");
    ASSERT_TRUE(scratch_.make_file_link(temp + L"linked.tmp", path(L"canaries3\\linked.txt")));
    ASSERT_TRUE(scratch_.make_file_link(L"Windows\\Prefetch\\ResPriHMStaticDb.ebd", path(L"canaries3\\found.ebd")));

    start();
    HANDLE held = CreateFileW(path(temp + L"held\\open.log").c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                              nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    press(L"清理所有垃圾");
    const long long temp_size = 100 + 200 + 300 + 400 + 500 + 600;  // nothing behind the links
    const std::vector<Row> expected = {{L"QQ缓存", shown_size(700)}, {L"系统临时文件", shown_size(temp_size)}};
    EXPECT_EQ(rows(), expected);
    EXPECT_EQ(text_of(total_), L"垃圾总大小:" + shown_size(700 + temp_size));

    press(L"扫描垃圾");
    CloseHandle(held);
    EXPECT_EQ(file_size(path(temp + L"held\\open.log")), 300u);  // it stays, and so does its folder
    EXPECT_EQ(entry_count(path(temp + L"held")), 1);
    // What is left in Temp: the held folder, and the links where Wine cannot tell them from
    // their targets (the file link) or cannot remove them (the folder link).
    EXPECT_EQ(entry_count(path(L"Users\\h\\AppData\\Local\\Temp")), running_under_wine() ? 3 : 1);
    EXPECT_EQ(entry_count(path(L"用户\\张三\\AppData\\Roaming\\Tencent\\QQ\\webkit_cache")), 0);
    EXPECT_NE(attributes_of(path(L"Users\\h\\AppData\\Roaming\\Tencent\\QQ\\Temp")) & FILE_ATTRIBUTE_REPARSE_POINT, 0u);
    for (const wchar_t* c : {L"canaries\\keep.txt", L"canaries\\inner\\keep2.txt", L"canaries2\\keep3.txt",
                             L"canaries3\\linked.txt", L"canaries3\\found.ebd"})
        EXPECT_TRUE(canary_intact(scratch_, c)) << c;
    close_product(window_);
}

}  // namespace
