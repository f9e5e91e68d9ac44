// Starts the test build of the program (vask_loopback.exe) as a user would. Its probe page and
// its update host are on the loopback server's fixed port: start-up asks the probe page whether
// the Internet is reachable and then downloads the rule list, or takes the built-in one.
#include <gtest/gtest.h>
#include <windows.h>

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

}  // namespace
