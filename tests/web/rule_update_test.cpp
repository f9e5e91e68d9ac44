/*
 * Tests that loading junk rules downloads them from the update server only when an update host is
 * set and the reachability probe answers, and otherwise takes the built-in list. A loopback HTTPS
 * server serves scripted probe and update responses under per-test keys and records the requests
 * it gets. The fixture saves and restores the global probe and update settings around init_globals
 * and free_globals. MessageBoxAnswerer closes this process's message boxes on a background thread
 * so that load_junk_rules cannot block, and it keeps their texts for checking.
 */
#include <gtest/gtest.h>
#include <windows.h>

#include <atomic>
#include <thread>

#include "cleaner/app.h"
#include "cleaner/builtin_rules.h"
#include "cleaner/rules.h"
#include "cleaner/settings.h"
#include "cleaner/state.h"
#include "loopback.h"
#include "platform/wide_text.h"
#include "support/encoding.h"
#include "web/probe.h"

namespace {

// A message box of this process: other test programs running beside this one show boxes with
// the same title, and those are theirs to read and answer.
BOOL CALLBACK match_own_message_box(HWND window, LPARAM found) {
    // A class name or title longer than these buffers is truncated and so fails the comparison
    // below.
    wchar_t class_name[16] = {}, title[16] = {};
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    // Returning TRUE goes on to the next window, so boxes of other processes are skipped.
    if (process != GetCurrentProcessId()) return TRUE;
    GetClassNameW(window, class_name, 16);
    GetWindowTextW(window, title, 16);
    if (wcscmp(class_name, L"#32770") != 0 || wcscmp(title, L"信息：") != 0) return TRUE;
    *reinterpret_cast<HWND*>(found) = window;
    return FALSE;
}

HWND find_own_message_box() {
    HWND found = nullptr;
    EnumWindows(match_own_message_box, reinterpret_cast<LPARAM>(&found));
    return found;
}

// Answers the message boxes the thread's code shows, and keeps their texts.
class MessageBoxAnswerer {
public:
    MessageBoxAnswerer()
        : thread_([this] {
              // Polls every 20 ms and, after answering a box, waits until it is gone, so one box
              // is never read twice.
              while (!stop_) {
                  HWND box = find_own_message_box();
                  if (box) {
                      wchar_t text[256] = {};
                      GetDlgItemTextW(box, 0xFFFF, text, 256);
                      texts_.push_back(from_wide(text));
                      // Posting IDOK closes the box as if OK were pressed, which lets the
                      // MessageBox call on the test thread return.
                      PostMessageW(box, WM_COMMAND, IDOK, 0);
                      while (IsWindow(box) && !stop_) Sleep(10);
                  }
                  Sleep(20);
              }
          }) {}
    // The test scope ends before junk_rules is checked, so the thread has stopped by then.
    ~MessageBoxAnswerer() {
        stop_ = true;
        thread_.join();
    }
    // Read after the code that shows them has returned.
    const TextArray& texts() const { return texts_; }

private:
    // Members start in declaration order, so stop_ and texts_ exist before thread_ starts using
    // them.
    std::atomic<bool> stop_{false};
    TextArray texts_;
    std::thread thread_;
};

// The probe and the update server on loopback; each test's keys travel in the host settings.
class RuleUpdate : public ::testing::Test {
protected:
    void SetUp() override {
        init_globals();
        saved_probe_host_ = probe_host;
        saved_probe_text_ = probe_text;
        saved_update_host_ = update_host;
        // This must match the body that internet() scripts for the probe.
        probe_text = to_bytes("reachable");
        update_host = "localhost:" + to_text(loopback_port(LoopbackPort::kHttps)) + "/" + loopback_key("update");
    }
    void TearDown() override {
        probe_host = saved_probe_host_;
        probe_text = saved_probe_text_;
        update_host = saved_update_host_;
        free_globals();
    }
    void internet(bool reachable) {
        // The probe response is scripted either way; only the port in probe_host decides
        // reachability.
        loopback_script(loopback_key("probe"), loopback_response("HTTP/1.1 200 OK", {}, to_bytes("reachable")));
        probe_host = reachable ? "localhost:" + to_text(loopback_port(LoopbackPort::kHttps)) + "/" + loopback_key("probe")
                               : "localhost:1/" + loopback_key("probe");  // nothing listens on port 1
    }
    void serve_update(const Text& body) {
        loopback_script(loopback_key("update"), loopback_response("HTTP/1.1 200 OK", {}, to_bytes(body)));
    }
    std::vector<ReceivedRequest> update_requests() { return loopback_requests(loopback_key("update")); }

private:
    Text saved_probe_host_, saved_update_host_;
    ByteArray saved_probe_text_;
};

void expect_builtin_rules() {
    // Keeps the rules that the code under test loaded, because read_junk_rules then replaces
    // junk_rules with a parse of the built-in text.
    const std::vector<JunkRule> loaded = junk_rules;
    ASSERT_EQ(read_junk_rules(builtin_rule_text()), RuleRead::loaded);
    ASSERT_EQ(loaded.size(), 55u);
    ASSERT_EQ(loaded.size(), junk_rules.size());
    for (std::size_t k = 0; k < loaded.size(); ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(loaded[k].search_name, junk_rules[k].search_name);
        EXPECT_EQ(loaded[k].category, junk_rules[k].category);
        EXPECT_EQ(loaded[k].path_filter, junk_rules[k].path_filter);
        EXPECT_EQ(loaded[k].cut_text, junk_rules[k].cut_text);
        EXPECT_EQ(loaded[k].is_file, junk_rules[k].is_file);
        EXPECT_EQ(loaded[k].extra_path, junk_rules[k].extra_path);
    }
}

TEST(RuleUpdateSettings, NoUpdateHostUnlessTheBuildNamesOne) { EXPECT_EQ(update_host, VASK_TEST_UPDATE_HOST); }

TEST_F(RuleUpdate, TheBuiltInDocumentDownloadedGivesTheSameRules) {
    internet(true);
    serve_update(percent_encoded_utf8(builtin_rule_text()));
    load_junk_rules();
    const auto requests = update_requests();
    ASSERT_EQ(requests.size(), 1u);
    // The client appends /update/Garbage.Config to the path part of update_host.
    EXPECT_EQ(requests[0].request_line, "GET /" + loopback_key("update") + "/update/Garbage.Config HTTP/1.1");
    expect_builtin_rules();
}

TEST_F(RuleUpdate, PlusIsASpaceAndItsEscapeAPlus) {
    internet(true);
    // A raw plus in the body must read as a space and its percent escape as a literal plus, which
    // gives the category x y+z.
    serve_update("%7B%22create%22%3A%5B%7B%22gj%22%3A%22a%22%2C%22lx%22%3A%22x+y%2Bz%22%7D%5D%7D");
    load_junk_rules();
    ASSERT_EQ(junk_rules.size(), 1u);
    EXPECT_EQ(junk_rules[0].category, "x y+z");
}

TEST_F(RuleUpdate, AnEmptyDownloadLoadsNothingAndSaysSo) {
    internet(true);
    serve_update("");
    {
        MessageBoxAnswerer answerer;
        load_junk_rules();
        // An empty body shows exactly one box, with this text.
        EXPECT_EQ(answerer.texts(), TextArray{"数据获取失败!"});
    }
    EXPECT_TRUE(junk_rules.empty());
    // The empty answer still came from exactly one request.
    EXPECT_EQ(update_requests().size(), 1u);
}

TEST_F(RuleUpdate, NoInternetTakesTheBuiltInListWithoutAsking) {
    internet(false);
    serve_update("%7B%7D");
    load_junk_rules();
    // A failed probe means the update server is never asked.
    EXPECT_TRUE(update_requests().empty());
    expect_builtin_rules();
}

TEST_F(RuleUpdate, NoUpdateHostTakesTheBuiltInListWithoutAnyRequest) {
    internet(true);
    update_host.clear();
    load_junk_rules();
    // With no update host even the probe is skipped.
    EXPECT_TRUE(loopback_requests(loopback_key("probe")).empty());
    expect_builtin_rules();
}

}  // namespace
