/*
 * Drives http_request_winhttp and its helpers against a loopback server, checking both the bytes
 * the server receives and what the call hands back. scripted_url registers a canned response under
 * a key that becomes the first path segment. only_request and loopback_requests then fetch what
 * arrived under that key, so each case uses its own suffix to keep its requests apart. The helpers
 * that build the header block, convert timeouts and split URLs are checked first, without the
 * network. Failures return empty text with a numbered status and leave headers_out and body_out as
 * they were.
 */
#include <gtest/gtest.h>

#include <windows.h>

#include <climits>

#include "loopback.h"
#include "platform/winhttp.h"
#include "web/http_winhttp.h"

namespace {

// The default header lines, in the order the request sends them; Content-Type joins them only for
// method 1, before Cache-Control.
const Text kAgentLine = "User-Agent: Mozilla/5.0 (compatible; MSIE 9.0; Windows NT 6.1; WOW64; Trident/5.0)";
const Text kAcceptLine = "Accept: text/html, application/xhtml+xml, */*";
const Text kEncodingLine = "Accept-Encoding: identity";
const Text kLanguageLine = "Accept-Language: zh-cn";
const Text kContentTypeLine = "Content-Type: application/x-www-form-urlencoded";
const Text kCacheLine = "Cache-Control: no-cache";

ByteArray bytes_of(const Text& text) { return to_bytes(text); }

// A 200 response with no extra header lines and the body "hello", shared by the cases that only
// need a success.
const ByteArray kHello = loopback_response("HTTP/1.1 200 OK", {}, bytes_of("hello"));


// The received header lines that the request's header block made: all but those WinHTTP
// writes itself.
TextArray block_lines(const ReceivedRequest& request) {
    // text_find gives the 1-based position of the colon, so the name is the bytes before it. A
    // line without a colon gives -1, text_left of -2 is empty text, and so that line is kept.
    TextArray lines;
    for (const Text& line : request.header_lines) {
        const Text name = text_lower(text_left(line, text_find(line, ":") - 1));
        // Names are compared lower-cased, so these lines are dropped in any spelling.
        if (name != "host" && name != "content-length" && name != "connection") lines.push_back(line);
    }
    return lines;
}

// The whole line must match, name case included.
bool has_line(const ReceivedRequest& request, const Text& line) {
    for (const Text& received : request.header_lines)
        if (received == line) return true;
    return false;
}

// The block joins lines with CR LF and normally puts none after the last. A caller's line replaces
// the default of the same name whatever its case, and normalisation capitalises each word of a
// name, so x-one becomes X-One. Cookies given as a bare list become a "Cookie:" line, and a ready
// "Cookie:" line is used as it is. Neither is added when the headers already hold a Cookie line.
TEST(WinHttpHeaderBlock, BuiltAsTheRequestSendsIt) {
    const Text defaults = kAgentLine + "\r\n" + kAcceptLine + "\r\n" + kEncodingLine + "\r\n" +
                          kLanguageLine + "\r\n" + kCacheLine;
    const Text post_defaults = kAgentLine + "\r\n" + kAcceptLine + "\r\n" + kEncodingLine + "\r\n" +
                               kLanguageLine + "\r\n" + kContentTypeLine + "\r\n" + kCacheLine;
    const Text without_agent = kAcceptLine + "\r\n" + kEncodingLine + "\r\n" + kLanguageLine + "\r\n" + kCacheLine;
    struct Case {
        const char* what;
        int method;
        Text headers, cookies;
        bool default_headers, normalize;
        Text block;
    } cases[] = {
        {"the defaults, no CR LF after the last", 0, "", "", true, true, defaults},
        {"Content-Type for POST only", 1, "", "", true, true, post_defaults},
        {"no Content-Type for code 8", 8, "", "", true, true, defaults},
        {"no Content-Type for code -1", -1, "", "", true, true, defaults},
        {"a caller's line in any case wins over the default", 0, "user-agent: X/1", "", true, true,
         "User-Agent: X/1\r\n" + without_agent},
        {"keep-alive goes", 0, "Connection: keep-alive", "", true, true, defaults},
        {"close stays", 0, "Connection: close", "", true, true, "Connection: close\r\n" + defaults},
        {"keep-alive as the last line stays", 0, "A: 1\r\nConnection: keep-alive", "", false, true,
         "A: 1\r\nConnection: keep-alive"},
        {"normalisation drops lines without a colon", 0, "x-one: 1\r\n\r\nnothing", "", false, true,
         "X-One: 1"},
        {"without normalisation", 0, "x-one: 1", "", false, false, "x-one: 1\r\n"},
        {"a cookie list", 0, "A: 1", "a=1", false, true, "A: 1\r\nCookie: a=1\r\n"},
        {"a cookie line", 0, "A: 1", "Cookie: a=1", false, true, "A: 1\r\nCookie: a=1\r\n"},
        {"a cookie line already there", 0, "cookie: z=9", "a=1", false, true, "Cookie: z=9"},
        {"cookies without other lines", 0, "", "a=1", false, true, "\r\nCookie: a=1\r\n"},
        {"nothing at all", 0, "", "", false, true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(winhttp_request_header_block(c.method, c.headers, c.cookies, c.default_headers, c.normalize),
                  c.block);
    }
}

// Seconds become milliseconds, and zero or less falls back to 30 seconds. The product is held at
// INT_MAX: 2147483 seconds is 2147483000 ms, still below it, while 2147484 would be 2147484000,
// above it.
TEST(WinHttpTimeouts, SecondsToMilliseconds) {
    EXPECT_EQ(winhttp_timeout_milliseconds(5), 5000);
    EXPECT_EQ(winhttp_timeout_milliseconds(0), 30000);
    EXPECT_EQ(winhttp_timeout_milliseconds(-3), 30000);
    EXPECT_EQ(winhttp_timeout_milliseconds(2147483), 2147483000);
    EXPECT_EQ(winhttp_timeout_milliseconds(2147484), INT_MAX);
}

// The host keeps its Chinese characters as given, the path is empty when the URL has none, and the
// query is kept apart in extra.
TEST(WinHttpCrackUrl, PartsOfAUrl) {
    struct Case {
        Text url;
        int scheme, port;
        Text host, path, extra;
    } cases[] = {
        {"https://example.com", INTERNET_SCHEME_HTTPS, 443, "example.com", "", ""},
        {"https://example.com/a/b?q=1", INTERNET_SCHEME_HTTPS, 443, "example.com", "/a/b", "?q=1"},
        {"https://example.com:8443/x", INTERNET_SCHEME_HTTPS, 8443, "example.com", "/x", ""},
        {"http://example.com/a", INTERNET_SCHEME_HTTP, 80, "example.com", "/a", ""},
        {"http://例子.测试/垃圾", INTERNET_SCHEME_HTTP, 80, "例子.测试", "/垃圾", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        UrlComponents parts;
        // ASSERT stops at the first URL that fails to parse, so the field checks never read parts
        // left unset.
        ASSERT_TRUE(winhttp_crack_url(c.url, parts));
        EXPECT_EQ(parts.scheme, c.scheme);
        EXPECT_EQ(parts.port, c.port);
        EXPECT_EQ(parts.host, c.host);
        EXPECT_EQ(parts.path, c.path);
        EXPECT_EQ(parts.extra, c.extra);
    }
    UrlComponents parts;
    // Text without a scheme is refused.
    EXPECT_FALSE(winhttp_crack_url("not a url", parts));
}

// With only a URL, the call returns the body as text and overwrites the status and header outputs.
// The header text runs from the status line to the blank line that ends the headers.
TEST(WinHttpRequest, OnlyTheUrlOverHttps) {
    const Text url = scripted_url(LoopbackPort::kHttps, kHello, "/a/b?q=1");
    Text status = "kept", headers_out;
    EXPECT_EQ(http_request_winhttp(url, 0, "", nullptr, nullptr, "", &headers_out, false, "", "", "", "", "",
                                   0, nullptr, &status),
              "hello");
    EXPECT_EQ(status, "200 OK");
    EXPECT_EQ(text_left(headers_out, 17), "HTTP/1.1 200 OK\r\n");
    EXPECT_EQ(text_right(headers_out, 4), "\r\n\r\n");
    const ReceivedRequest request = only_request();
    // The path and query reach the server after the key segment that scripted_url put in front of
    // them.
    EXPECT_EQ(request.request_line, "GET /" + loopback_key() + "/a/b?q=1 HTTP/1.1");
    EXPECT_EQ(block_lines(request), (TextArray{kAgentLine, kAcceptLine, kEncodingLine, kLanguageLine, kCacheLine}));
    EXPECT_TRUE(request.body.empty());
}

// Codes 1, 3 and 5 send POST, PUT and DELETE, while 0, 8 and -1 send GET. post_text is sent even
// with GET, and non-empty post_bytes are sent instead of post_text.
TEST(WinHttpRequest, VerbsAndBodies) {
    const struct {
        int method;
        Text post_text;
        ByteArray post_bytes;
        Text verb;
        ByteArray body;
    } cases[] = {
        {1, "a=1", {}, "POST", bytes_of("a=1")},
        {0, "x", {}, "GET", bytes_of("x")},
        {8, "", {}, "GET", {}},
        {-1, "", {}, "GET", {}},
        {3, "abc", {0x01, 0x00}, "PUT", {0x01, 0x00}},
        {5, "", {}, "DELETE", {}},
    };
    for (const auto& c : cases) {
        // method + 1 gives each case its own key suffix, from m0 for -1 up to m9 for 8.
        const Text suffix = "m" + to_text(c.method + 1);
        SCOPED_TRACE(suffix);
        const Text url = scripted_url(LoopbackPort::kHttp, kHello, "/", suffix);
        EXPECT_EQ(http_request_winhttp(url, c.method, c.post_text, nullptr, nullptr, "", nullptr, false, "", "",
                                       "", "", "", 0, nullptr, nullptr, nullptr, true, true, c.post_bytes),
                  "hello");
        const ReceivedRequest request = only_request(suffix);
        EXPECT_EQ(request.request_line, c.verb + " /" + loopback_key(suffix) + "/ HTTP/1.1");
        EXPECT_EQ(request.body, c.body);
        // Content-Type is sent only with method 1.
        EXPECT_EQ(has_line(request, kContentTypeLine), c.method == 1);
    }
}

// The received lines match what winhttp_request_header_block builds for the same input, and a
// keep-alive line never reaches the server.
TEST(WinHttpRequest, HeaderLinesAndCookieLinesAsReceived) {
    const struct {
        const char* suffix;
        Text headers, cookies;
        bool default_headers;
        TextArray lines;
    } cases[] = {
        {"agent", "user-agent: X/1", "", true,
         {"User-Agent: X/1", kAcceptLine, kEncodingLine, kLanguageLine, kCacheLine}},
        {"keepalive", "Connection: keep-alive\r\nX-A: 1", "", false, {"X-A: 1"}},
        {"list", "X-A: 1", "a=1; b=2", false, {"X-A: 1", "Cookie: a=1; b=2"}},
        {"line", "X-A: 1", "Cookie: a=1", false, {"X-A: 1", "Cookie: a=1"}},
        {"present", "cookie: z=9", "a=1", false, {"Cookie: z=9"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.suffix);
        const Text url = scripted_url(LoopbackPort::kHttp, kHello, "/", c.suffix);
        // A copy, since the call may write merged cookies back through this pointer.
        Text cookies = c.cookies;
        EXPECT_EQ(http_request_winhttp(url, 0, "", &cookies, nullptr, c.headers, nullptr, false, "", "", "", "", "",
                                       0, nullptr, nullptr, nullptr, true, c.default_headers),
                  "hello");
        const ReceivedRequest request = only_request(c.suffix);
        EXPECT_EQ(block_lines(request), c.lines);
        EXPECT_FALSE(has_line(request, "Connection: keep-alive"));
    }
}

TEST(WinHttpRequest, RootPathsAndQueriesAfterTheHost) {
    // Both go to "/": a query right after the host is not sent.
    for (const Text rest : {"", "?q=1"}) {
        SCOPED_TRACE(rest);
        // Requests for "/" all land under the "_root" key. The count taken first shows that a new
        // request arrived even when earlier runs left some there.
        const std::size_t before = loopback_requests("_root").size();
        http_request_winhttp(loopback_origin(LoopbackPort::kHttps) + rest);
        const auto requests = loopback_requests("_root");
        ASSERT_GT(requests.size(), before);
        EXPECT_EQ(requests.back().request_line, "GET / HTTP/1.1");
    }
}

// A 404 response still yields its body. The returned text stops at the zero byte and is "ab",
// while body_out holds all four bytes.
TEST(WinHttpRequest, ResponseOutputs) {
    ByteArray body = bytes_of("ab");
    body.push_back(0);
    body.push_back('c');
    const Text url = scripted_url(
        LoopbackPort::kHttp,
        loopback_response("HTTP/1.1 404 Not Found",
                          {"Set-Cookie: sid=7; path=/", "set-cookie: low=1", "Set-Cookie:tight=1", "Set-Cookie: t=2",
                           "LOCATION: /next"},
                          body));
    Text cookies_out = "old", headers_out, location = "old", status;
    ByteArray body_out;
    EXPECT_EQ(http_request_winhttp(url, 0, "", nullptr, &cookies_out, "", &headers_out, false, "", "", "", "", "",
                                   0, &location, &status, &body_out),
              "ab");
    EXPECT_EQ(status, "404 Not Found");
    // Only Set-Cookie lines spelt this way with a space after the colon are gathered, and each
    // gives its name=value before the first ";". The lower-case line and the one without a space
    // are left out, giving "sid=7; t=2".
    EXPECT_EQ(cookies_out, "sid=7; t=2");
    // The Location line is found whatever the case of its name, while headers_out keeps the name
    // as it was sent.
    EXPECT_EQ(location, "/next");
    EXPECT_EQ(body_out, body);
    EXPECT_NE(text_find(headers_out, "\r\nLOCATION: /next\r\n"), -1);

    // Without cookie or location lines: no cookies, the caller's location kept.
    const Text plain = scripted_url(LoopbackPort::kHttp, kHello, "/", "plain");
    cookies_out = "old";
    http_request_winhttp(plain, 0, "", nullptr, &cookies_out, "", nullptr, false, "", "", "", "", "", 0, &location);
    // With no Set-Cookie lines the cookie output is emptied, but location is written only when the
    // response has one.
    EXPECT_EQ(cookies_out, "");
    EXPECT_EQ(location, "/next");
}

// With merge on, the received cookies come first, followed by sent ones whose names are not among
// them. So "a=1; sid=1" with "sid=7" received gives "sid=7; a=1", written to both the output and
// the caller's cookies. With merge off, the output holds only what was received and the caller's
// cookies stay. Either way the request carries the cookies as they were sent.
TEST(WinHttpRequest, SentCookiesMergeIntoTheReceived) {
    const ByteArray response = loopback_response("HTTP/1.1 200 OK", {"Set-Cookie: sid=7; path=/"}, bytes_of("x"));
    for (bool merge : {true, false}) {
        SCOPED_TRACE(merge);
        const Text suffix = merge ? "merge" : "nomerge";
        const Text url = scripted_url(LoopbackPort::kHttp, response, "/", suffix);
        Text cookies = "a=1; sid=1", cookies_out;
        http_request_winhttp(url, 0, "", &cookies, &cookies_out, "", nullptr, false, "", "", "", "", "", 0, nullptr,
                             nullptr, nullptr, merge);
        EXPECT_EQ(cookies_out, merge ? "sid=7; a=1" : "sid=7");
        EXPECT_EQ(cookies, merge ? "sid=7; a=1" : "a=1; sid=1");
        EXPECT_EQ(only_request(suffix).header("Cookie"), "a=1; sid=1");
    }
}

TEST(WinHttpRequest, CookiesOverHttpsAlsoCheckRevocation) {
    // Cookies of the caller's switch the revocation check on: the test CA publishes no
    // revocation list, so its certificate, trusted otherwise, is refused then.
    const ByteArray ok = loopback_response("HTTP/1.1 200 OK", {}, bytes_of("hello"));
    const Text url = scripted_url(LoopbackPort::kHttps, ok);
    Text cookies = "a=1", status;
    // With cookies the call fails with status 711 before anything reaches the server; the same URL
    // without cookies succeeds.
    EXPECT_EQ(http_request_winhttp(url, 0, "", &cookies, nullptr, "", nullptr, false, "", "", "", "", "", 0, nullptr,
                                   &status),
              "");
    EXPECT_EQ(status, "711 发送请求失败!");
    EXPECT_TRUE(loopback_requests(loopback_key()).empty());
    EXPECT_EQ(http_request_winhttp(url, 0, "", nullptr, nullptr, "", nullptr, false, "", "", "", "", "", 0, nullptr,
                                   &status),
              "hello");
}

// The target is scripted once under its own key, and only the run that follows the redirect
// reaches it, so it sees exactly one request. Following leaves location untouched. With
// no_redirect the call returns the 302 body and writes the Location value.
TEST(WinHttpRequest, Redirects) {
    const Text target_key = loopback_key("target");
    loopback_script(target_key, loopback_response("HTTP/1.1 200 OK", {}, bytes_of("arrived")));
    const ByteArray redirect = loopback_response("HTTP/1.1 302 Found", {"Location: /" + target_key + "/"},
                                                 bytes_of("moved"));
    for (bool no_redirect : {false, true}) {
        SCOPED_TRACE(no_redirect);
        const Text url = scripted_url(LoopbackPort::kHttp, redirect, "/", no_redirect ? "stay" : "follow");
        Text location = "none", status;
        EXPECT_EQ(http_request_winhttp(url, 0, "", nullptr, nullptr, "", nullptr, no_redirect, "", "", "", "", "",
                                       0, &location, &status),
                  no_redirect ? "moved" : "arrived");
        EXPECT_EQ(status, no_redirect ? "302 Found" : "200 OK");
        EXPECT_EQ(location, no_redirect ? "/" + target_key + "/" : "none");
    }
    EXPECT_EQ(loopback_requests(target_key).size(), 1u);
}

// An Authorization line with the Basic scheme is sent only when both a user and a password are
// given. With an empty password none is sent and the request still succeeds.
TEST(WinHttpRequest, Credentials) {
    const struct {
        const char* suffix;
        Text user, password;
        Text authorization;
    } cases[] = {
        {"both", "user", "secret", "Basic dXNlcjpzZWNyZXQ="},
        {"nopassword", "user", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.suffix);
        const Text url = scripted_url(LoopbackPort::kHttp, kHello, "/", c.suffix);
        Text status = "kept";
        EXPECT_EQ(http_request_winhttp(url, 0, "", nullptr, nullptr, "", nullptr, false, c.user, c.password, "", "",
                                       "", 0, nullptr, &status),
                  "hello");
        EXPECT_EQ(status, "200 OK");
        EXPECT_EQ(only_request(c.suffix).header("Authorization"), c.authorization);
    }
}

TEST(WinHttpRequest, ThroughAProxy) {
    // A secure request asks the proxy for a tunnel to the host and port. Wine's WinHTTP does
    // not read the "http=host:port" form that a plain request hands it, so that form cannot be
    // tried here.
    const Text target = "vask.invalid:" + to_text(40000 + GetCurrentProcessId() % 20000);
    const Text proxy = "localhost:" + to_text(loopback_port(LoopbackPort::kHttp));
    // Refused, and the connection closed, so that WinHTTP does not wait for more.
    const ByteArray refusal = loopback_response("HTTP/1.1 502 Bad Gateway", {"Connection: close"}, ByteArray());
    loopback_script(text_replace(target, ":", "_"), refusal, static_cast<int>(refusal.size()));
    Text status;
    EXPECT_EQ(http_request_winhttp("https://" + target + "/p", 0, "", nullptr, nullptr, "", nullptr, false, "", "",
                                   proxy, "", "", 0, nullptr, &status),
              "");
    const auto requests = loopback_requests(text_replace(target, ":", "_"));
    ASSERT_EQ(requests.size(), 1u) << status;
    // The request line the proxy receives names the target host and port. The call itself still
    // fails with empty text.
    EXPECT_EQ(requests[0].request_line, "CONNECT " + target + " HTTP/1.1");
}

// A URL that cannot be parsed gives status 701 and a refused certificate gives 711. Both leave
// headers_out and body_out untouched.
TEST(WinHttpRequest, Failures) {
    const struct {
        const char* what;
        Text url;
        Text status;
    } cases[] = {
        {"not a URL", "not a url", "701 解析URL地址失败!"},
        {"an untrusted certificate", scripted_url(LoopbackPort::kUntrusted, kHello), "711 发送请求失败!"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Text status, headers_out = "kept";
        ByteArray body_out = bytes_of("kept");
        EXPECT_EQ(http_request_winhttp(c.url, 0, "", nullptr, nullptr, "", &headers_out, false, "", "", "", "", "",
                                       0, nullptr, &status, &body_out),
                  "");
        EXPECT_EQ(status, c.status);
        EXPECT_EQ(headers_out, "kept");
        EXPECT_EQ(body_out, bytes_of("kept"));
    }
    // A closed port: refused when sending, or when waiting for the response.
    Text status;
    EXPECT_EQ(http_request_winhttp("http://localhost:1/", 0, "", nullptr, nullptr, "", nullptr, false, "", "", "",
                                   "", "", 0, nullptr, &status),
              "");
    // Which of the two codes comes back depends on whether the refusal is met when sending or when
    // waiting.
    EXPECT_TRUE(status == "711 发送请求失败!" || status == "712 服务器未响应!") << status;
}

TEST(WinHttpRequest, ABodyThatStopsPartWay) {
    const ByteArray response = loopback_response("HTTP/1.1 200 OK", {}, bytes_of(Text(100, 'z')));
    const Text key = loopback_key();
    // The last argument caps the bytes sent at the response size minus 90, so only 10 of the 100
    // body bytes arrive before the connection ends.
    loopback_script(key, response, static_cast<int>(response.size()) - 90);
    Text status;
    ByteArray body_out;
    const Text result = http_request_winhttp(loopback_origin(LoopbackPort::kHttp) + "/" + key + "/", 0, "", nullptr,
                                             nullptr, "", nullptr, false, "", "", "", "", "", 0, nullptr, &status,
                                             &body_out);
    // What came is kept; the header block is still there, so the status is the response's.
    EXPECT_EQ(result, Text(10, 'z'));
    EXPECT_EQ(body_out, bytes_of(Text(10, 'z')));
    EXPECT_EQ(status, "200 OK");
}

// When a meta tag near the start declares UTF-8, by charset or inside content, the UTF-8 bytes
// come back as the characters in the expected literal. Lower-case "gbk" and "gb2312" leave the
// bytes unchanged. So do an unknown name, a declaration after 1100 leading spaces, and a page with
// no declaration.
TEST(WinHttpRequest, DeclaredCharsets) {
    const Text utf8_page = "<html><head><meta charset=\"utf-8\"></head>\xE5\x9E\x83\xE5\x9C\xBE";
    const Text gbk_body = "\xC0\xAC\xBB\xF8\x81\x7F";  // 垃圾 and a pair GBK has no character for
    const Text late_meta = Text(1100, ' ') + "<meta charset=utf-8>\xE5\x9E\x83";
    const struct {
        const char* suffix;
        Text body;
        Text result;
    } cases[] = {
        {"utf8", utf8_page, "<html><head><meta charset=\"utf-8\"></head>垃圾"},
        {"content", "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\">\xE5\x9E\x83",
         "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\">垃"},
        {"gbk", "<meta charset=gbk>" + gbk_body, "<meta charset=gbk>" + gbk_body},
        {"gb2312", "<meta charset=\"gb2312\">" + gbk_body, "<meta charset=\"gb2312\">" + gbk_body},
        {"unknown", "<meta charset=x-none>\xE5\x9E\x83", "<meta charset=x-none>\xE5\x9E\x83"},
        {"late", late_meta, late_meta},
        {"none", "\xE5\x9E\x83", "\xE5\x9E\x83"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.suffix);
        const Text url = scripted_url(LoopbackPort::kHttp, loopback_response("HTTP/1.1 200 OK", {}, bytes_of(c.body)),
                                      "/", c.suffix);
        EXPECT_EQ(http_request_winhttp(url), c.result);
    }
    // "GBK" in capitals is not one of the two names left alone: the page is decoded as GBK, and
    // the pair without a character does not come back as it was.
    const Text url = scripted_url(LoopbackPort::kHttp,
                                  loopback_response("HTTP/1.1 200 OK", {}, bytes_of("<meta charset=GBK>" + gbk_body)),
                                  "/", "GBK");
    // The first two characters still decode, so the start matches, but the pair with no character
    // does not survive.
    const Text result = http_request_winhttp(url);
    EXPECT_EQ(text_left(result, 22), "<meta charset=GBK>垃圾");
    EXPECT_NE(result, "<meta charset=GBK>" + gbk_body) << text_right(result, 3);
}

}  // namespace
