/*
 * Checks how the URL helpers from web/http_wininet.h pick the host, port and path out of a URL,
 * and how extract_after_colon reads a header value. The host comes back lower-cased, and the port
 * defaults to 443 for https and to 80 otherwise, including when no scheme is given. A missing path
 * becomes "/".
 */
#include <gtest/gtest.h>

#include "web/http_wininet.h"

namespace {

TEST(UrlParts, HostPortPath) {
    const struct {
        Text url, host;
        int port;
        Text path;
    } cases[] = {
        {"HTTPS://Www.Example.COM:8443/a/b?x=1", "www.example.com", 8443, "/a/b?x=1"},
        {"http://example.com", "example.com", 80, "/"},
        {"http://example.com/", "example.com", 80, "/"},
        {"example.com/x", "example.com", 80, "/x"},
        {"Example.com:99", "example.com", 99, "/"},
        // Only "/" and ":" end the host: a query straight after it stays part of it.
        {"https://example.com?x=1", "example.com?x=1", 443, "/"},
        {"https://example.com:444?x=1", "example.com", 444, "/"},
        {"http://h:1:2/p", "h", 2, "/p"},  // the port after the last ":"
        // A host that also occurs inside the scheme is looked for after it.
        {"https://s/x", "s", 443, "/x"},
        {"http://tp/a/b", "tp", 80, "/a/b"},
        {"https://x.cn/中文?q=1", "x.cn", 443, "/中文?q=1"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(get_url_host(c.url), c.host) << c.url;
        EXPECT_EQ(get_url_port(c.url), c.port) << c.url;
        EXPECT_EQ(get_url_path(c.url), c.path) << c.url;
    }
}

// With root_domain_only, levels n keeps the last n + 1 labels, and no levels keeps two. Without
// it, n keeps n + 2 labels, and no levels keeps the whole host. A negative n acts like 0, more
// levels than the host has give the host whole, and keep_port adds ":81" back.
TEST(UrlParts, HostOptions) {
    const struct {
        Text url;
        bool root_domain_only, keep_port;
        Optional<int> levels;
        Text expected;
    } cases[] = {
        {"https://a.b.c.d:81/x", true, false, {}, "c.d"},
        {"https://a.b.c.d:81/x", true, true, {}, "c.d:81"},
        {"https://a.b.c.d:81/x", false, true, {}, "a.b.c.d:81"},
        {"https://localhost/", true, false, {}, "localhost"},
        {"http://a.b.c.d/x", true, false, 0, "d"},
        {"http://a.b.c.d/x", true, false, 1, "c.d"},
        {"http://a.b.c.d/x", true, false, 2, "b.c.d"},
        {"http://a.b.c.d/x", true, false, 3, "a.b.c.d"},
        {"http://a.b.c.d/x", true, false, 9, "a.b.c.d"},
        {"http://a.b.c.d/x", true, false, -2, "d"},
        {"http://a.b.c.d/x", false, false, 0, "c.d"},
        {"http://a.b.c.d/x", false, false, 1, "b.c.d"},
        {"http://a.b.c.d/x", false, false, 2, "a.b.c.d"},
        {"http://a.b.c.d/x", false, false, -1, "c.d"},
        {"HTTPS://A.B.C.D", false, false, 1, "b.c.d"},
        {"a.b.c.d:81", true, true, 0, "d:81"},
        {"a.b.c.d:81", false, false, 0, "c.d"},
        {"localhost", false, false, 0, "localhost"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(get_url_host(c.url, c.root_domain_only, c.keep_port, c.levels), c.expected)
            << c.url << " root=" << c.root_domain_only << " port=" << c.keep_port
            << " levels=" << c.levels.value_or(-99);
}

// The value is whatever follows the first colon, trimmed of spaces; with no colon it is empty.
TEST(UrlParts, ExtractAfterColon) {
    EXPECT_EQ(extract_after_colon("user-agent:  X/1 "), "X/1");
    EXPECT_EQ(extract_after_colon("a:b:c"), "b:c");
    EXPECT_EQ(extract_after_colon("a:"), "");
    EXPECT_EQ(extract_after_colon("abc"), "");
}

}  // namespace
