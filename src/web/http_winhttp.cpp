#include "web/http_winhttp.h"

#include <climits>

#include "platform/com.h"
#include "platform/text_stream.h"
#include "platform/window.h"
#include "platform/winhttp.h"
#include "support/regex_object.h"
#include "web/http_text.h"

namespace {

const char* const kVerbs[] = {"GET", "POST", "HEAD", "PUT", "OPTIONS", "DELETE", "TRACE", "CONNECT"};

struct DefaultHeader {
    const char* sought;
    const char* line;
    bool post_only;
};

const DefaultHeader kDefaultHeaders[] = {
    {"User-Agent: ", "User-Agent: Mozilla/5.0 (compatible; MSIE 9.0; Windows NT 6.1; WOW64; Trident/5.0)\r\n", false},
    {"Accept: ", "Accept: text/html, application/xhtml+xml, */*\r\n", false},
    {"Accept-Encoding: ", "Accept-Encoding: identity\r\n", false},
    {"Accept-Language: ", "Accept-Language: zh-cn\r\n", false},
    {"Content-Type:", "Content-Type: application/x-www-form-urlencoded\r\n", true},
    {"Cache-Control: ", "Cache-Control: no-cache\r\n", false},
};

const char kMetaCharsetPattern[] = "<meta.+?charset=[^\\w]?([-\\w]+)";
constexpr int kCharsetSearchBytes = 1024;

const char kNoWinHttp[] = "700 当前系统不支持WinHttp服务!";
const char kBadUrl[] = "701 解析URL地址失败!";
const char kNoSession[] = "702 创建WinHttp会话失败!";
const char kNoConnection[] = "703 创建WinHttp连接失败!";
const char kNoRequest[] = "704 创建WinHttp请求失败!";
const char kTimeoutsRefused[] = "705 设置超时时间失败!";
const char kCredentialsRefused[] = "707 设置代理凭证失败!";
const char kCookieOptionRefused[] = "708 禁止自动设置Cookies失败!";
const char kRedirectOptionRefused[] = "709 重定向设置失败!";
const char kHeadersRefused[] = "710 设置协议头失败!";
const char kSendFailed[] = "711 发送请求失败!";
const char kNoResponse[] = "712 服务器未响应!";
const char kReadFailed[] = "713 读取数据失败!";

// The charset a meta tag in the first 1024 bytes declares; empty when none does.
Text declared_charset(RegexObject& regex, const Text& text) {
    if (!regex.regex_search(kMetaCharsetPattern, text_left(text, kCharsetSearchBytes))) return Text();
    return regex.regex_get_submatch_text(1, 1);
}

template <class T>
void put(T* out, const T& value) {
    if (out) *out = value;
}

// How a request ends early: its numbered failure text (null: none), and whether the window gets
// its waiting messages first.
struct Failure {
    const char* text;
    bool with_events;
};

// Session, connection and request for the URL: the first step that fails gives its failure.
Failure open_request(const Text& url, int method, const Text& proxy, int timeout_seconds, WinHttpHandle& session,
                     WinHttpHandle& connection, WinHttpHandle& request) {
    UrlComponents parts;
    if (!winhttp_crack_url(url, parts)) return {kBadUrl, true};
    const Text path = parts.path.empty() ? Text("/") : parts.path + parts.extra;
    const bool secure = parts.scheme == INTERNET_SCHEME_HTTPS;

    const DWORD access = proxy.empty() ? WINHTTP_ACCESS_TYPE_NO_PROXY : WINHTTP_ACCESS_TYPE_NAMED_PROXY;
    const Text proxy_name = proxy.empty() ? Text() : secure ? proxy : "http=" + proxy;
    if (!winhttp_open(session, access, proxy_name)) return {kNoSession, true};
    if (!winhttp_set_timeouts(session, winhttp_timeout_milliseconds(timeout_seconds))) return {kTimeoutsRefused, true};
    if (!winhttp_connect(connection, session, parts.host, parts.port)) return {kNoConnection, true};
    const Text verb = method >= kWinHttpGet && method <= kWinHttpConnect ? kVerbs[method] : "GET";
    if (!winhttp_open_request(request, connection, verb, path, secure)) return {kNoRequest, true};
    return {nullptr, false};
}

// Credentials, the cookie option and redirects; a refused option gives its failure.
Failure set_request_options(const WinHttpHandle& request, const Text& user, const Text& password,
                            const Text& proxy_user, const Text& proxy_password, const Text& sent_cookies,
                            bool no_redirect) {
    if (!user.empty() && !password.empty() &&
        !winhttp_set_basic_credentials(request, WINHTTP_AUTH_TARGET_SERVER, user, password))
        return {kCredentialsRefused, false};
    if (!proxy_user.empty() && !proxy_password.empty() &&
        !winhttp_set_basic_credentials(request, WINHTTP_AUTH_TARGET_PROXY, proxy_user, proxy_password))
        return {kCredentialsRefused, false};
    // Cookies of the caller's own: WinHTTP's cookie handling stays on and revoked certificates
    // are refused too. Otherwise WinHTTP neither sends nor keeps cookies.
    const bool cookie_option =
        sent_cookies.empty()
            ? winhttp_set_option(request, WINHTTP_OPTION_DISABLE_FEATURE, WINHTTP_DISABLE_COOKIES)
            : winhttp_set_option(request, WINHTTP_OPTION_ENABLE_FEATURE, WINHTTP_ENABLE_SSL_REVOCATION);
    if (!cookie_option) return {kCookieOptionRefused, false};
    if (no_redirect && !winhttp_set_option(request, WINHTTP_OPTION_DISABLE_FEATURE, WINHTTP_DISABLE_REDIRECTS))
        return {kRedirectOptionRefused, false};
    return {nullptr, false};
}

// The body, as much of it as could be read; a failed read leaves its failure text in status_out.
ByteArray read_body(const WinHttpHandle& request, Text* status_out) {
    ByteArray body;
    for (;;) {
        DWORD ready = 0;
        if (!winhttp_query_data_available(request, ready) || ready == 0) break;
        ByteArray piece(ready);
        DWORD read = 0;
        if (!winhttp_read_data(request, piece, read)) {
            put(status_out, Text(kReadFailed));
            break;
        }
        body.insert(body.end(), piece.begin(), piece.begin() + read);
    }
    return body;
}

// The cookies the response set and its last "Location: " line, read from its header block,
// with a message pump after each line.
void read_response_lines(const Text& raw_headers, const Text& sent_cookies, bool merge_sent_cookies, Text* cookies,
                         Text* cookies_out, Text* location_out) {
    Text set_cookies;
    for (const Text& line : text_split(raw_headers, "\r\n")) {
        if (const Optional<Text> pair = set_cookie_pair(line)) set_cookies += *pair + "; ";
        if (text_compare(text_left(line, 10), "Location: ", true) == 0) put(location_out, text_mid(line, 11));
        process_events();
    }
    if (text_right(set_cookies, 2) == "; ") set_cookies = text_left(set_cookies, text_length(set_cookies) - 2);
    if (merge_sent_cookies && !sent_cookies.empty()) {
        Text merged = sent_cookies;
        set_cookies = merge_cookies(merged, set_cookies);
        put(cookies, merged);
    }
    put(cookies_out, set_cookies);
}

// The body as code page 936 text, or decoded in the charset a meta tag declares when that is
// not gbk or gb2312.
Text decode_body(RegexObject& regex, const ByteArray& body) {
    Text text = bytes_to_text(body);
    ComScope com;
    const Text charset = declared_charset(regex, text);
    if (!charset.empty() && charset != "gbk" && charset != "gb2312") {
        // A charset the system does not know leaves the text as it is.
        stream_read_bytes_as_text(body, charset, text);
    }
    process_events();
    return text;
}

}  // namespace

int winhttp_timeout_milliseconds(int timeout_seconds) {
    if (timeout_seconds <= 0) return 30000;
    if (timeout_seconds > INT_MAX / 1000) return INT_MAX;  // longer than 24 days: as long as it goes
    return timeout_seconds * 1000;
}

Text winhttp_request_header_block(int method, const Text& headers, const Text& cookies,
                                  bool default_headers, bool normalize_headers) {
    Text block;
    if (!headers.empty()) block = headers + "\r\n";
    if (default_headers) {
        for (const DefaultHeader& header : kDefaultHeaders) {
            if (header.post_only && method != kWinHttpPost) continue;
            if (text_find(block, header.sought, {}, true) < 0) block += header.line;
        }
    }
    if (normalize_headers) block = normalize_header_names(block);
    // WinHTTP keeps connections alive by itself.
    if (text_find(block, "Connection") > 0 && get_header_value(block, "Connection") == "keep-alive")
        block = text_replace(block, "Connection: keep-alive\r\n", "");
    if (text_find(block, "Cookie:", {}, true) < 0 && !cookies.empty()) {
        if (text_find(cookies, "Cookie:", {}, true) > 0)
            block += "\r\n" + cookies + "\r\n";
        else
            block += "\r\nCookie: " + cookies + "\r\n";
    }
    return block;
}

Text http_request_winhttp(const Text& url, int method, const Text& post_text, Text* cookies,
                          Text* cookies_out, const Text& headers, Text* headers_out, bool no_redirect,
                          const Text& user, const Text& password, const Text& proxy,
                          const Text& proxy_user, const Text& proxy_password, int timeout_seconds,
                          Text* location_out, Text* status_out, ByteArray* body_out,
                          bool merge_sent_cookies, bool default_headers, const ByteArray& post_bytes,
                          bool normalize_headers) {
    const Text sent_cookies = cookies ? *cookies : Text();
    RegexObject regex;
    regex.regex_init();
    WinHttpHandle session, connection, request;
    Text result;

    // Every way out: the handles closed newest first. The window gets its messages first unless
    // the request was never attempted past its options.
    auto finish = [&](Failure failure) {
        if (failure.text) put(status_out, Text(failure.text));
        if (failure.with_events) process_events();
        request.close();
        connection.close();
        session.close();
        regex.regex_destroy();
        return failure.text ? Text() : result;
    };

    if (!winhttp_check_platform()) return finish({kNoWinHttp, false});
    Failure failure = open_request(url, method, proxy, timeout_seconds, session, connection, request);
    if (failure.text) return finish(failure);
    failure = set_request_options(request, user, password, proxy_user, proxy_password, sent_cookies, no_redirect);
    if (failure.text) return finish(failure);

    // An empty block (no lines of the caller's, no defaults, no cookies) has nothing to add.
    const Text block =
        winhttp_request_header_block(method, headers, sent_cookies, default_headers, normalize_headers);
    if (!block.empty() && !winhttp_add_request_headers(request, block)) return finish({kHeadersRefused, true});
    if (!winhttp_send_request(request, post_bytes.empty() ? to_bytes(post_text) : post_bytes))
        return finish({kSendFailed, true});
    if (!winhttp_receive_response(request)) return finish({kNoResponse, true});

    const ByteArray body = read_body(request, status_out);
    Text raw_headers;
    if (!winhttp_query_raw_headers(request, raw_headers)) return finish({nullptr, true});
    put(headers_out, raw_headers);
    const int line_end = text_find(raw_headers, "\r\n", 10);
    put(status_out, line_end > 0 ? text_mid(raw_headers, 10, line_end - 10) : Text());
    read_response_lines(raw_headers, sent_cookies, merge_sent_cookies, cookies, cookies_out, location_out);

    put(body_out, body);
    result = decode_body(regex, body);
    return finish({nullptr, true});
}
