// Starts the test build of the program (vask_loopback.exe) as a user would. Its probe page and
// its update host are on the loopback server's fixed port: start-up asks the probe page whether
// the Internet is reachable and then downloads the rule list, or takes the built-in one.
#include <gtest/gtest.h>
#include <windows.h>
#include <shellapi.h>

#include <utility>

#include "cleaner/builtin_rules.h"
#include "gui/desktop.h"
#include "loopback.h"

namespace {

// The first path segments of the two hosts built into the test program.
const Text kProbeKey = "vask-probe";
const Text kUpdateKey = "update";

std::wstring loopback_program() { return test_program_folder() + L"\\vask_loopback.exe"; }

class UpdateAtStart : public ProductTest {
protected:
    void SetUp() override {
        ProductTest::SetUp();
        ASSERT_NE(loopback_port(LoopbackPort::kFixedHttps), 0)
            << "the loopback server has no fixed port (taken by another program? see its server.log)";
        updates_before_ = loopback_requests(kUpdateKey).size();
        probes_before_ = loopback_requests(kProbeKey).size();
    }

    // A reachable Internet is a probe page with the probe text ("百度" in UTF-8) in it.
    void internet(bool reachable) {
        const Text page = reachable ? Text(u8"<html><title>百度一下，你就知道</title></html>")
                                    : Text("<html><title>offline</title></html>");
        loopback_script(kProbeKey, loopback_response("HTTP/1.1 200 OK", {"Content-Type: text/html"}, to_bytes(page)));
    }
    void serve_update(const Text& body) {
        loopback_script(kUpdateKey, loopback_response("HTTP/1.1 200 OK", {}, to_bytes(body)));
    }

    // Starts the program from an install of the test build; gives its main window once the
    // window has been made.
    HWND start(const std::wstring& install_name) {
        start_product(make_install(install_name, true, true, loopback_program()));
        HWND window = nullptr;
        EXPECT_TRUE(wait_until([&] { return (window = top_window_of(product_.dwProcessId, L"VaskWindow")) != nullptr; },
                               20000));
        return window;
    }

    // Ready: the button, disabled while the rules load, is enabled again and says so.
    void expect_ready(HWND window) {
        ASSERT_EQ(wait_for_window(), window);
        HWND button = FindWindowExW(window, nullptr, L"Button", nullptr);
        ASSERT_NE(button, nullptr);
        EXPECT_TRUE(IsWindowEnabled(button));
        EXPECT_EQ(text_of(button), L"扫描垃圾");
    }

    std::vector<ReceivedRequest> new_updates() const {
        auto requests = loopback_requests(kUpdateKey);
        requests.erase(requests.begin(), requests.begin() + static_cast<std::ptrdiff_t>(updates_before_));
        return requests;
    }
    std::size_t new_probes() const { return loopback_requests(kProbeKey).size() - probes_before_; }

private:
    std::size_t updates_before_ = 0, probes_before_ = 0;
};

TEST_F(UpdateAtStart, DownloadsTheRuleListOverHttps) {
    internet(true);
    serve_update(percent_encoded_utf8(builtin_rule_text()));
    HWND window = start(L"update-served");
    ASSERT_NE(window, nullptr);
    expect_ready(window);
    EXPECT_EQ(top_window_of(product_.dwProcessId, L"#32770"), nullptr);
    EXPECT_EQ(new_probes(), 1u);
    const auto requests = new_updates();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].request_line, "GET /update/Garbage.Config HTTP/1.1");
    close_product(window);
}

TEST_F(UpdateAtStart, AnEmptyDownloadIsReportedAndTheProgramGoesOn) {
    internet(true);
    serve_update("");
    HWND window = start(L"update-empty");
    ASSERT_NE(window, nullptr);
    HWND box = nullptr;
    ASSERT_TRUE(wait_until([&] { return (box = top_window_of(product_.dwProcessId, L"#32770")) != nullptr; }, 20000));
    EXPECT_EQ(message_of(box), L"数据获取失败!");
    EXPECT_EQ(text_of(box), L"信息：");
    PostMessageW(box, WM_COMMAND, IDOK, 0);
    expect_ready(window);
    EXPECT_EQ(top_window_of(product_.dwProcessId, L"#32770"), nullptr);
    EXPECT_EQ(new_updates().size(), 1u);
    close_product(window);
}

TEST_F(UpdateAtStart, NoInternetAsksNothingOfTheUpdateHost) {
    internet(false);
    serve_update("%7B%7D");
    HWND window = start(L"update-offline");
    ASSERT_NE(window, nullptr);
    expect_ready(window);
    EXPECT_EQ(top_window_of(product_.dwProcessId, L"#32770"), nullptr);
    EXPECT_EQ(new_probes(), 1u);
    EXPECT_TRUE(new_updates().empty());
    close_product(window);
}

// Served rules whose extra paths climb out of the folders the engine finds, beside one whose
// extra path stays inside its folder: a scan and a clean through the window touch only the latter.
TEST_F(UpdateAtStart, ServedExtraPathsNeverLeaveTheFoundFolder) {
    REQUIRE_SCRATCH_BIN();
    SHEmptyRecycleBinW(nullptr, nullptr, SHERB_NOCONFIRMATION | SHERB_NOPROGRESSUI | SHERB_NOSOUND);
    ScratchFolder scratch;
    // Inherited by the program, whose copy of the engine's library indexes only this.
    SetEnvironmentVariableW(L"VASK_STANDIN_ROOTS", scratch.path().c_str());
    scratch.write_file(L"data\\Client\\log\\s.log", 600);
    scratch.write_file(L"data\\apps\\Alpha\\a.tmp", 100);
    scratch.write_file(L"data\\keep\\k.tmp", 200);
    scratch.write_file(L"data\\Gamma\\log\\g.tmp", 300);
    const std::wstring canaries[] = {
        L"data\\Client\\keep.cfg",  // beside the harmless rule's "log"
        L"data\\apps\\canary.txt",  // Alpha\..
        L"canary\\c.txt",           // keep\..\..\canary
        L"canary2\\c.txt",          // Gamma\log\..\..\..\canary2
    };
    for (const std::wstring& c : canaries) write_canary(scratch, c);

    internet(true);
    serve_update(percent_encoded_utf8(
        "{\"create\":["
        "{\"gj\":\"Client\",\"lx\":\"日志\",\"ew\":\"data/Client\",\"th\":\"\",\"wj\":\"\",\"ml\":\"/log\"},"
        "{\"gj\":\"Alpha\",\"lx\":\"上一层\",\"ew\":\"apps/Alpha\",\"th\":\"\",\"wj\":\"\",\"ml\":\"..\"},"
        "{\"gj\":\"keep\",\"lx\":\"上两层\",\"ew\":\"data/keep\",\"th\":\"\",\"wj\":\"\",\"ml\":\"../../canary\"},"
        "{\"gj\":\"Gamma\",\"lx\":\"中途上去\",\"ew\":\"data/Gamma\",\"th\":\"\",\"wj\":\"\","
        "\"ml\":\"log/../../../canary2\"}"
        "]}"));
    HWND window = start(L"update-extra-paths");
    ASSERT_NE(window, nullptr);
    expect_ready(window);
    ASSERT_EQ(top_window_of(product_.dwProcessId, L"#32770"), nullptr);
    // Topmost first: the notice label, the total label, the button, the list, the caption bar.
    const std::vector<HWND> children = direct_children(window);
    ASSERT_EQ(children.size(), 5u);
    HWND button = children[2], list = children[3];
    press_and_wait(button, L"清理所有垃圾");
    using Row = std::pair<std::wstring, std::wstring>;
    EXPECT_EQ(list_rows(list), (std::vector<Row>{{L"日志", shown_size(600)}}));
    press_and_wait(button, L"扫描垃圾");
    close_product(window);
    SetEnvironmentVariableW(L"VASK_STANDIN_ROOTS", nullptr);

    EXPECT_EQ(entry_count(scratch / L"data\\Client\\log"), 0);  // the scan did run, and the clean
    for (const std::wstring& c : canaries) EXPECT_TRUE(canary_intact(scratch, c)) << c;
    // The climbing rules' own folders were not found either.
    EXPECT_EQ(file_size(scratch / L"data\\apps\\Alpha\\a.tmp"), 100u);
    EXPECT_EQ(file_size(scratch / L"data\\keep\\k.tmp"), 200u);
    EXPECT_EQ(file_size(scratch / L"data\\Gamma\\log\\g.tmp"), 300u);
}

}  // namespace
