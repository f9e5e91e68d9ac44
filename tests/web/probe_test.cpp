#include <gtest/gtest.h>

#include "loopback.h"
#include "web/probe.h"

namespace {

const ByteArray kProbeUtf8 = {0xE5, 0xAD, 0x97, 0xE8, 0x8A, 0x82};  // "字节" in UTF-8
const ByteArray kProbeGbk = {0xD7, 0xD6, 0xBD, 0xDA};               // the same in code page 936

ByteArray page(const ByteArray& before, const ByteArray& text, std::size_t after = 10) {
    ByteArray body = before;
    body.insert(body.end(), text.begin(), text.end());
    body.insert(body.end(), after, 'x');
    return body;
}

// Points the probe at the loopback server; the key travels in the host setting, so that the
// check URL is ".../<key>" and the page URL ".../<key>/".
class Probe : public ::testing::Test {
protected:
    void SetUp() override {
        saved_host_ = probe_host;
        saved_text_ = probe_text;
        probe_text = kProbeUtf8;
    }
    void TearDown() override {
        probe_host = saved_host_;
        probe_text = saved_text_;
    }
    void serve(LoopbackPort port, const ByteArray& body) {
        loopback_script(loopback_key(), loopback_response("HTTP/1.1 200 OK", {"Content-Type: text/html"}, body));
        probe_host = "localhost:" + to_text(loopback_port(port)) + "/" + loopback_key();
    }

private:
    Text saved_host_;
    ByteArray saved_text_;
};

TEST(ProbeSettings, TextIsUtf8) {
    // "百度" as UTF-8, not as the code page 936 of the program's own literals.
    EXPECT_EQ(probe_text, (ByteArray{0xE7, 0x99, 0xBE, 0xE5, 0xBA, 0xA6}));
}

TEST_F(Probe, PageCarryingTheTextCounts) {
    serve(LoopbackPort::kHttps, page(to_bytes("<html><title>"), kProbeUtf8));
    EXPECT_TRUE(is_internet_reachable());
    const auto requests = loopback_requests(loopback_key());
    ASSERT_EQ(requests.size(), 1u);
    const Text page_url = "https://" + probe_host + "/";
    EXPECT_EQ(requests[0].request_line, "GET /" + loopback_key() + "/ HTTP/1.1");
    EXPECT_EQ(requests[0].header("Referer"), page_url);
    EXPECT_EQ(requests[0].header("Accept"), "*/*");
    EXPECT_EQ(requests[0].header("Accept-Language"), "zh-cn");
}

TEST_F(Probe, PageWithoutTheUtf8TextDoesNot) {
    const ByteArray utf16 = {0x57, 0x5B, 0x82, 0x82};  // "字节" in UTF-16LE
    for (const ByteArray& body : {page(to_bytes("<html>"), ByteArray()), page(to_bytes("<html>"), kProbeGbk),
                                  page(to_bytes("<html>"), utf16), ByteArray()}) {
        serve(LoopbackPort::kHttps, body);
        EXPECT_FALSE(is_internet_reachable());
    }
}

TEST_F(Probe, TextAcrossTwoReadsIsFound) {
    // The text straddles byte 1024, where the first 1024-byte read ends.
    serve(LoopbackPort::kHttps, page(ByteArray(1021, 'a'), kProbeUtf8, 2000));
    EXPECT_TRUE(is_internet_reachable());
}

TEST_F(Probe, NoConnectionMeansNoPageRequest) {
    serve(LoopbackPort::kHttps, page(ByteArray(), kProbeUtf8));
    probe_host = "localhost:1/" + loopback_key();  // nothing listens on port 1
    EXPECT_FALSE(is_internet_reachable());
    EXPECT_TRUE(loopback_requests(loopback_key()).empty());
}

TEST_F(Probe, PageBehindAnUntrustedCertificateDoesNotCount) {
    serve(LoopbackPort::kUntrusted, page(ByteArray(), kProbeUtf8));
    EXPECT_FALSE(is_internet_reachable());
    EXPECT_TRUE(loopback_requests(loopback_key()).empty());
}

}  // namespace
