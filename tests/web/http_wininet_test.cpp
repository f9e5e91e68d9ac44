/*
 * Tests http_request_wininet against the loopback server. Each test scripts a response under its
 * own key, makes the request, and then compares three things with what was scripted and with the
 * request the server recorded: the returned body, headers_out and the cookie outputs. caller_lines
 * drops the Host, User-Agent and Content-Length lines, so the header lines built from the caller's
 * arguments can be compared in order. The cases cover methods and bodies, header and cookie
 * building, Set-Cookie collection and merging, body reading, redirects, proxies, the header block
 * size limit and failed sends.
 */
#include <gtest/gtest.h>

#include "loopback.h"
#include "web/http_wininet.h"

namespace {

const Text kDefaultAgent = "Mozilla/4.0 (compatible; MSIE 9.0; Windows NT 6.1)";
// What headers_out holds when no header block is delivered: 5000 spaces, the same size as the
// block limit tested in HeaderBlockLimit, both after a failed send and after an oversized block.
const Text kNoHeaders(5000, ' ');

ByteArray bytes_of(const Text& text) { return to_bytes(text); }

// The header lines the caller's header text made, in order: all but those WinINet writes itself.
TextArray caller_lines(const ReceivedRequest& request) {
    TextArray lines;
    for (const Text& line : request.header_lines) {
        // The name is everything before the first colon, lower-cased so the filter below matches
        // however the line was capitalised.
        const Text name = text_lower(text_left(line, text_find(line, ":") - 1));
        if (name != "host" && name != "user-agent" && name != "content-length") lines.push_back(line);
    }
    return lines;
}


// Shared by most tests; loopback_response adds "Content-Length: 5" before the body.
const ByteArray kHello = loopback_response("HTTP/1.1 200 OK", {}, bytes_of("hello"));

TEST(WininetRequest, DefaultsOverHttps) {
    const Text key = loopback_key();
    loopback_script(key, kHello);
    // Scheme and host partly in capitals; the path keeps its case.
    const Text url = "HTTPS://LocalHost:" + to_text(loopback_port(LoopbackPort::kHttps)) + "/" + key + "/a/b?x=1";
    Text headers_out;
    EXPECT_EQ(http_request_wininet(url, kGet, Text(), nullptr, nullptr, Text(), &headers_out), bytes_of("hello"));
    EXPECT_EQ(text_left(headers_out, 17), "HTTP/1.1 200 OK\r\n");
    EXPECT_EQ(text_right(headers_out, 4), "\r\n\r\n");

    const ReceivedRequest request = only_request();
    EXPECT_EQ(request.request_line, "GET /" + key + "/a/b?x=1 HTTP/1.1");
    EXPECT_EQ(request.header("Host"), "localhost:" + to_text(loopback_port(LoopbackPort::kHttps)));
    EXPECT_EQ(request.header("User-Agent"), kDefaultAgent);
    EXPECT_EQ(caller_lines(request), (TextArray{"Accept: */*", "Referer: " + url, "Accept-Language: zh-cn"}));
    EXPECT_TRUE(request.body.empty());
}

TEST(WininetRequest, MethodsAndBodies) {
    const struct {
        int method;
        Text verb;
        bool sends_body;
    } cases[] = {
        {kGet, "GET", false},      {kPost, "POST", true},       {kPut, "PUT", true},
        {kDelete, "DELETE", true}, {kOptions, "OPTIONS", true}, {kHead, "HEAD", true},
        {kTrace, "TRACE", true},   {8, "GET", false},
        {-1, "GET", false},
    };
    for (const auto& c : cases) {
        // Each case's distinct method value gives it its own key, for example -1 becomes "m0" and
        // 8 becomes "m9", so only_request sees that case's request alone.
        const Text suffix = "m" + to_text(c.method + 1);
        const Text url = scripted_url(LoopbackPort::kHttp, kHello, "/", suffix);
        ByteArray post_bytes;
        // A response to HEAD has no body, whatever the server writes after its headers.
        EXPECT_EQ(http_request_wininet(url, c.method, "a=1", nullptr, nullptr, Text(), nullptr, false, &post_bytes),
                  c.method == kHead ? ByteArray() : bytes_of("hello")) << c.method;
        const ReceivedRequest request = only_request(suffix);
        // This compares only the verb and the space before the path, for example 6 characters
        // "POST /" for POST; the values 8 and -1 are expected to fall back to GET.
        EXPECT_EQ(text_left(request.request_line, text_length(c.verb) + 2), c.verb + " /") << c.method;
        EXPECT_EQ(request.body, c.sends_body ? bytes_of("a=1") : ByteArray()) << c.method;
        // The caller's variable receives the bytes sent; a GET leaves it alone.
        EXPECT_EQ(post_bytes, c.sends_body ? bytes_of("a=1") : ByteArray()) << c.method;
        // Only POST is expected to get the form content type; the other body-carrying methods send
        // "a=1" with no Content-Type line.
        const Text content_type = c.method == kPost ? "application/x-www-form-urlencoded" : "";
        EXPECT_EQ(request.header("Content-Type"), content_type) << c.method;
    }
}

TEST(WininetRequest, PostBytesWinOverPostText) {
    const Text url = scripted_url(LoopbackPort::kHttp, kHello);
    // The zero byte, 0xFF and the CR LF check that the bytes travel unchanged rather than as text.
    const ByteArray binary = {'x', 0, 0xFF, '\r', '\n', 'y'};
    ByteArray post_bytes = binary;
    http_request_wininet(url, kPost, "ignored", nullptr, nullptr, "Content-Type: application/octet-stream",
                         nullptr, false, &post_bytes);
    const ReceivedRequest request = only_request();
    EXPECT_EQ(request.body, binary);
    EXPECT_EQ(post_bytes, binary);
    // The caller's Content-Type line comes first, followed by the default lines.
    EXPECT_EQ(caller_lines(request),
              (TextArray{"Content-Type: application/octet-stream", "Accept: */*", "Referer: " + url,
                         "Accept-Language: zh-cn"}));
}

TEST(WininetRequest, HeaderAndCookieLines) {
    struct Case {
        Text headers;
        Optional<Text> cookies;
        bool default_headers, normalize_headers;
        TextArray lines;  // with "<url>" for the request's URL
        Text agent;
    };
    const Case cases[] = {
        {"", Text("a=b"), false, true, {"Cookie: a=b"}, kDefaultAgent},
        {"", Text("Cookie: a=b"), true, true, {"Accept: */*", "Referer: <url>", "Accept-Language: zh-cn", "Cookie: a=b"}, kDefaultAgent},
        {"", Text(""), true, true, {"Accept: */*", "Referer: <url>", "Accept-Language: zh-cn"}, kDefaultAgent},
        {"x-custom: 1\r\naccept: text/html\r\nreferer: http://r/", {}, true, true,
         {"X-Custom: 1", "Accept: text/html", "Referer: http://r/", "Accept-Language: zh-cn"}, kDefaultAgent},
        {"x-custom: 1\r\naccept-language: en", {}, true, false,
         {"x-custom: 1", "accept-language: en", "Accept: */*", "Referer: <url>"}, kDefaultAgent},
        {"user-agent: Own/2\r\nX-A: 1", {}, false, true, {"X-A: 1"}, "Own/2"},
        // Not capitalised, so only the fallback finds the agent: the first line's value.
        {"user-agent: X/1", {}, false, false, {}, "X/1"},
    };
    int n = 0;
    for (const auto& c : cases) {
        const Text suffix = "c" + to_text(++n);
        const Text url = scripted_url(LoopbackPort::kHttp, kHello, "/", suffix);
        // An unset Optional passes a null cookie pointer, while Text("") passes an empty but
        // present string; cases 1 and 3 tell these apart.
        Text cookies = c.cookies.value_or(Text());
        http_request_wininet(url, kGet, Text(), c.cookies ? &cookies : nullptr, nullptr, c.headers, nullptr,
                             false, nullptr, Text(), true, c.default_headers, c.normalize_headers);
        const ReceivedRequest request = only_request(suffix);
        TextArray expected = c.lines;
        // Referer defaults to the request's own URL, so the placeholder is filled in per case.
        for (Text& line : expected) line = text_replace(line, "<url>", url);
        EXPECT_EQ(caller_lines(request), expected) << n;
        EXPECT_EQ(request.header("User-Agent"), c.agent) << n;
    }
}

TEST(WininetRequest, ReceivedCookiesBeforeAndAfterMerge) {
    const ByteArray response = loopback_response(
        "HTTP/1.1 200 OK",
        {"Set-Cookie: a=1; path=/", "Set-Cookie: b=2", "set-cookie: c=3", "X-Set-Cookie: e=5"},
        bytes_of("ok"));
    // The same URL serves all four requests below, so they are recorded in turn under one key.
    const Text url = scripted_url(LoopbackPort::kHttp, response);

    Text cookies_out = "stale";
    http_request_wininet(url, kGet, Text(), nullptr, &cookies_out);
    // Only the lines spelt "Set-Cookie" are collected, each cut at its first ';': "path=/" is
    // dropped, and the lower-case line and X-Set-Cookie are left out.
    EXPECT_EQ(cookies_out, "a=1; b=2");

    Text cookies = "b=9; z=8";
    // With merging turned off, cookies_out still gets the received cookies, but the caller's
    // string is left as it was.
    http_request_wininet(url, kGet, Text(), &cookies, &cookies_out, Text(), nullptr, false, nullptr, Text(), false);
    EXPECT_EQ(cookies_out, "a=1; b=2");
    EXPECT_EQ(cookies, "b=9; z=8");

    http_request_wininet(url, kGet, Text(), &cookies, &cookies_out);
    // In the merge, the received cookies come first and replace sent ones of the same name, so b=2
    // wins over b=9; sent names not received, here z=8, are kept after them.
    EXPECT_EQ(cookies_out, "a=1; b=2; z=8");
    EXPECT_EQ(cookies, "a=1; b=2; z=8");

    // Supplied cookies keep WinINet's own cookie store out: only the caller's line goes out,
    // although the earlier responses set cookies for this host.
    const auto requests = loopback_requests(loopback_key());
    // Requests 2 and 3 each sent the caller's cookie string as it was before that call's merge.
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_EQ(requests[1].header("Cookie"), "b=9; z=8");
    EXPECT_EQ(requests[2].header("Cookie"), "b=9; z=8");

    Text empty;
    // An empty supplied string sends no Cookie line at all, so cookies_out is just what was
    // received.
    http_request_wininet(url, kGet, Text(), &empty, &cookies_out);
    EXPECT_EQ(cookies_out, "a=1; b=2");
    EXPECT_EQ(loopback_requests(loopback_key())[3].header("Cookie"), "");
}

TEST(WininetRequest, NoCookieLines) {
    const Text url = scripted_url(LoopbackPort::kHttp, kHello);
    Text cookies_out = "stale";
    http_request_wininet(url, kGet, Text(), nullptr, &cookies_out);
    EXPECT_EQ(cookies_out, "");
}

TEST(WininetRequest, BodyReadWholeInChunks) {
    ByteArray body(2500);
    // Bytes that vary with position, so a lost, repeated or reordered piece of the body would
    // change the result.
    for (std::size_t i = 0; i < body.size(); ++i) body[i] = static_cast<std::uint8_t>(i * 7 + i / 256);
    const Text url = scripted_url(LoopbackPort::kHttps, loopback_response("HTTP/1.1 200 OK", {}, body));
    EXPECT_EQ(http_request_wininet(url), body);
}

TEST(WininetRequest, ErrorStatusBodyIsReturned) {
    const ByteArray response = loopback_response("HTTP/1.1 404 Not Found", {}, bytes_of("missing"));
    Text headers_out;
    EXPECT_EQ(http_request_wininet(scripted_url(LoopbackPort::kHttp, response), kGet, Text(), nullptr, nullptr,
                                   Text(), &headers_out),
              bytes_of("missing"));
    EXPECT_EQ(text_left(headers_out, 24), "HTTP/1.1 404 Not Found\r\n");
}

TEST(WininetRequest, BodyCutShortKeepsWhatArrived) {
    const ByteArray body(3000, 'z');
    const ByteArray response = loopback_response("HTTP/1.1 200 OK", {}, body);
    const Text key = loopback_key();
    // The cut leaves the status line, the headers and the first 1500 body bytes, and the call
    // returns those bytes even though Content-Length promised 3000.
    loopback_script(key, response, static_cast<int>(response.size() - 1500));
    EXPECT_EQ(http_request_wininet(loopback_origin(LoopbackPort::kHttp) + "/" + key + "/"), ByteArray(1500, 'z'));
}

TEST(WininetRequest, SlowAnswerIsAwaited) {
    const Text key = loopback_key();
    // The server waits 300 ms before answering; -1 keeps the response uncut.
    loopback_script(key, kHello, -1, 300);
    EXPECT_EQ(http_request_wininet(loopback_origin(LoopbackPort::kHttp) + "/" + key + "/"), bytes_of("hello"));
}

// The header block must fit 5000 bytes with its terminating zero.
TEST(WininetRequest, HeaderBlockLimit) {
    for (const int block_size : {4999, 5000}) {
        // Lines under WinINet's own line limit; the block WinINet hands back is exactly these.
        const Text fixed = "HTTP/1.1 200 OK\r\nSet-Cookie: a=1\r\nContent-Length: 4\r\n\r\n";
        // Worked for 4999: fixed is 55 bytes and the five empty fill lines are 60, so filler =
        // 4884, giving four lines of 976 'f' and a last line of 980. The block then totals exactly
        // block_size bytes.
        const int filler = block_size - text_length(fixed) - 5 * text_length("X-Fill-n: \r\n");
        TextArray lines = {"Set-Cookie: a=1"};
        for (int i = 0; i < 5; ++i)
            lines.push_back("X-Fill-" + to_text(i) + ": " + Text(filler / 5 + (i == 4 ? filler % 5 : 0), 'f'));
        const Text suffix = to_text(block_size);
        const Text url = scripted_url(LoopbackPort::kHttp, loopback_response("HTTP/1.1 200 OK", lines, bytes_of("body")),
                                      "/", suffix);
        Text headers_out, cookies_out = "stale";
        EXPECT_EQ(http_request_wininet(url, kGet, Text(), nullptr, &cookies_out, Text(), &headers_out), bytes_of("body"));
        // The case of 4999 bytes plus the zero fits; at 5000 the block is rejected whole, so
        // neither headers nor cookies are reported.
        if (block_size < 5000) {
            EXPECT_EQ(text_length(headers_out), block_size);
            EXPECT_EQ(cookies_out, "a=1");
        } else {
            EXPECT_EQ(headers_out, kNoHeaders);
            EXPECT_EQ(cookies_out, "");
        }
    }
}

TEST(WininetRequest, Redirects) {
    const Text target = scripted_url(LoopbackPort::kHttp, kHello, "/", "target");
    const ByteArray redirect = loopback_response("HTTP/1.1 302 Found", {"Location: " + target}, bytes_of("moved"));
    const Text url = scripted_url(LoopbackPort::kHttp, redirect);
    // By default the 302 is followed, and the target key records exactly one request.
    EXPECT_EQ(http_request_wininet(url), bytes_of("hello"));
    EXPECT_EQ(loopback_requests(loopback_key("target")).size(), 1u);

    Text headers_out;
    // With the argument true the 302 itself is returned, along with its body and headers.
    EXPECT_EQ(http_request_wininet(url, kGet, Text(), nullptr, nullptr, Text(), &headers_out, true), bytes_of("moved"));
    EXPECT_EQ(text_left(headers_out, 20), "HTTP/1.1 302 Found\r\n");
    // The count stays at 1, so the second call sent nothing to the target.
    EXPECT_EQ(loopback_requests(loopback_key("target")).size(), 1u);
}

TEST(WininetRequest, PlainRequestThroughHttpProxy) {
    const Text key = loopback_key();
    loopback_script(key, kHello);
    // A host that does not resolve: only the proxy can answer.
    const Text url = "http://proxied.invalid/" + key + "/p?q=1";
    const Text proxy = "localhost:" + to_text(loopback_port(LoopbackPort::kHttp));
    EXPECT_EQ(http_request_wininet(url, kGet, Text(), nullptr, nullptr, Text(), nullptr, false, nullptr, proxy),
              bytes_of("hello"));
    const ReceivedRequest request = only_request();
    // Wine writes the default port into the absolute URL ("proxied.invalid:80").
    EXPECT_EQ(text_left(request.request_line, 26), "GET http://proxied.invalid");
    const Text tail = "/" + key + "/p?q=1 HTTP/1.1";
    // Only the start and end are compared, so a port written into the absolute URL does not
    // matter.
    EXPECT_EQ(text_right(request.request_line, text_length(tail)), tail);
    EXPECT_EQ(request.header("Host"), "proxied.invalid");
}

TEST(WininetRequest, SecureRequestThroughProxy) {
    // The proxy list is the bare "host:port", so it serves https too: WinINet asks the proxy
    // for a tunnel. The loopback server records the CONNECT and refuses it.
    const int target_port = loopback_port(LoopbackPort::kHttps);
    const Text proxy = "localhost:" + to_text(loopback_port(LoopbackPort::kHttp));
    const Text url = "https://localhost:" + to_text(target_port) + "/" + loopback_key() + "/";
    http_request_wininet(url, kGet, Text(), nullptr, nullptr, Text(), nullptr, false, nullptr, proxy);
    // The server keys a CONNECT by its target, ":" written as "_".
    const auto requests = loopback_requests("localhost_" + to_text(target_port));
    ASSERT_FALSE(requests.empty());
    EXPECT_EQ(requests[0].request_line, "CONNECT localhost:" + to_text(target_port) + " HTTP/1.1");
    // The refused tunnel means no request ever reached the scripted key.
    EXPECT_TRUE(loopback_requests(loopback_key()).empty());
}

// Failed sends: nothing answers, or the certificate does not validate.
TEST(WininetRequest, FailedSendGivesNoBodyAndNoHeaders) {
    const Text key = loopback_key();
    loopback_script(key, loopback_response("HTTP/1.1 200 OK", {"Set-Cookie: s=1"}, bytes_of("secret")));
    const Text urls[] = {
        loopback_origin(LoopbackPort::kUntrusted) + "/" + key + "/",
        "http://localhost:1/" + key + "/",  // nothing listens on port 1
    };
    for (const Text& url : urls) {
        Text headers_out = "stale", cookies_out = "stale", cookies = "a=1";
        // The empty result, together with kNoHeaders and the cookie outputs below, defines what a
        // failed send leaves behind.
        EXPECT_TRUE(http_request_wininet(url, kGet, Text(), &cookies, &cookies_out, Text(), &headers_out).empty()) << url;
        EXPECT_EQ(headers_out, kNoHeaders) << url;
        EXPECT_EQ(cookies_out, "a=1") << url;  // the merge of the sent cookies with nothing

        cookies_out = "stale";
        // With no cookies supplied there is nothing to merge, so the output is emptied rather than
        // left "stale".
        http_request_wininet(url, kGet, Text(), nullptr, &cookies_out);
        EXPECT_EQ(cookies_out, "") << url;
    }
    // The untrusted server never got as far as a request.
    EXPECT_TRUE(loopback_requests(key).empty());
}

}  // namespace
