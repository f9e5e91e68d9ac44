/*
 * Sends one HTTP request through WinINet and returns the raw response bytes; the helpers take a
 * URL apart. The request normalises the caller's header lines and takes the agent string from
 * them. It then opens the session, connection and request in that order, adds the default and
 * cookie lines, sends, and reads the body in 1024-byte pieces. Next it reads the raw header block
 * and closes the handles before that block is searched for cookies. The URL helpers supply the
 * host, port and request path; a failure before sending returns an empty array and leaves every
 * output untouched.
 */
#include "web/http_wininet.h"

#include "platform/internet.h"
#include "support/encoding.h"
#include "web/http_text.h"

namespace {

const char* const kVerbs[] = {"GET", "POST", "HEAD", "PUT", "OPTIONS", "DELETE", "TRACE", "CONNECT"};
const Text kDefaultAgent = "Mozilla/4.0 (compatible; MSIE 9.0; Windows NT 6.1)";
const Text kCrLf = "\r\n";
constexpr DWORD kReadChunk = 1024;
// Holds the header block and its terminating zero.
constexpr DWORD kHeaderBufferSize = 5000;

// The match is case-insensitive and can occur anywhere in the text, so a name is also found inside
// a value or inside a longer name such as "X-Accept:".
bool lacks(const Text& header_text, const Text& name) {
    return text_find(header_text, name, {}, true) == -1;
}

void add_default_headers(Text& header_text, const Text& url, int method) {
    // An empty text starts with the Accept line so that the block does not begin with CR LF; every
    // later line is added with a leading CR LF. The Referer sent is the request URL itself.
    if (header_text.empty()) header_text = "Accept: */*";
    if (lacks(header_text, "Accept:")) header_text += "\r\nAccept: */*";
    if (lacks(header_text, "Referer:")) header_text += "\r\nReferer: " + url;
    if (lacks(header_text, "Accept-Language:")) header_text += "\r\nAccept-Language: zh-cn";
    if (method == kPost && lacks(header_text, "Content-Type:"))
        header_text += "\r\nContent-Type: application/x-www-form-urlencoded";
}

Text user_agent(const Text& header_text) {
    if (lacks(header_text, "User-Agent:")) return kDefaultAgent;
    // CR LF is appended so that a User-Agent line at the very end still has a right delimiter.
    // This search is case-sensitive, unlike lacks.
    const Text agent = text_trim(extract_between(header_text + kCrLf, "User-Agent:", kCrLf));
    // A "user-agent:" line that normalisation did not capitalise: the value of the first line.
    return agent.empty() ? extract_after_colon(header_text) : agent;
}

// "name=value; ..." of the response's "Set-Cookie: " lines (name written exactly so).
Text received_cookies(const Text& header_block) {
    Text out;
    for (const Text& line : text_split(header_block, kCrLf)) {
        if (const Optional<Text> pair = set_cookie_pair(line)) out += *pair + "; ";
    }
    // Cuts the "; " after the last pair.
    return text_left(out, text_length(out) - 2);
}

}  // namespace

ByteArray http_request_wininet(const Text& url, int method, const Text& post_text, Text* cookies,
                               Text* cookies_out, const Text& headers, Text* headers_out,
                               bool no_redirect, ByteArray* post_bytes, const Text& proxy,
                               bool merge_sent_cookies, bool default_headers, bool normalize_headers,
                               bool socks_proxy) {
    // Normalising first means a "user-agent:" line is found below as "User-Agent:".
    Text header_text = normalize_headers ? normalize_header_names(headers) : headers;
    // Any unknown code becomes GET, which also keeps the kVerbs index in range.
    if (method < kGet || method > kConnect) method = kGet;
    const bool secure = text_lower(text_left(url, 8)) == "https://";

    InternetHandle session;
    const Text agent = user_agent(header_text);
    if (proxy.empty()) {
        if (!internet_open(session, agent)) return ByteArray();
    } else {
        // A bare "host:port" list serves every scheme; "http=" limits it to plain requests.
        const Text list = socks_proxy ? "SOCKS=" + proxy : secure ? proxy : "http=" + proxy;
        // SOCKS takes precedence over the scheme: "h:1080" becomes "SOCKS=h:1080". Without SOCKS,
        // an http URL gets "http=h:1080" and an https URL gets the bare list.
        if (!internet_open_proxy(session, agent, list)) return ByteArray();
    }
    InternetHandle connection;
    // The host without its port, and the port written in the URL, or 443 or 80 when none is
    // written.
    if (!internet_connect(connection, session, get_url_host(url), get_url_port(url))) return ByteArray();

    DWORD flags = INTERNET_FLAG_RELOAD | INTERNET_FLAG_NEED_FILE;
    // Any non-null cookies pointer, even one to an empty text, stops WinINet from adding or
    // storing cookies itself.
    if (cookies) flags |= INTERNET_FLAG_NO_COOKIES;
    if (no_redirect) flags |= INTERNET_FLAG_NO_AUTO_REDIRECT;
    // Plain requests may follow a redirect to https.
    flags |= secure ? INTERNET_FLAG_SECURE : INTERNET_FLAG_IGNORE_REDIRECT_TO_HTTPS;
    InternetHandle request;
    if (!http_open_request(request, connection, kVerbs[method], get_url_path(url), flags))
        return ByteArray();  // the connection closes before the session

    if (default_headers) add_default_headers(header_text, url, method);
    // This check for "Cookie:" is case-sensitive. A caller text that holds it goes on its own
    // line; otherwise the text is prefixed with "Cookie: ".
    if (cookies && !cookies->empty())
        header_text += text_find(*cookies, "Cookie:") != -1 ? kCrLf + *cookies : "\r\nCookie: " + *cookies;

    // A failed send (refused, unresolved, certificate rejected) shows as no body and no headers.
    if (method == kGet) {
        // GET sends no body, even when post_text is set.
        http_send_request(request, header_text, nullptr, 0);
    } else {
        ByteArray own_bytes;
        // When the caller passes an empty array, it is filled with the bytes of post_text and
        // keeps them after the call.
        ByteArray& body = post_bytes ? *post_bytes : own_bytes;
        if (body.empty()) body = to_bytes(post_text);
        http_send_request(request, header_text, get_bytes_pointer_or_null(body),
                          static_cast<DWORD>(body.size()));
    }

    ByteArray response;
    std::uint8_t chunk[kReadChunk];
    // A read of zero bytes ends the loop, both at the end of the data and when a read fails.
    while (const DWORD read = internet_read_file(request, chunk, kReadChunk))
        response.insert(response.end(), chunk, chunk + read);

    Text own_headers;
    Text& header_block = headers_out ? *headers_out : own_headers;
    // The buffer is filled with spaces to its size before the query. When headers_out is given,
    // the raw block goes straight into the caller's text.
    header_block.assign(kHeaderBufferSize, ' ');
    http_query_raw_headers(request, kHeaderBufferSize, header_block);

    // The handles are closed newest first; everything after this works on the header text already
    // read.
    request.close();
    connection.close();
    session.close();

    // Cookie work runs only when a caller output will receive its result.
    if (cookies_out || (cookies && merge_sent_cookies)) {
        Text received = received_cookies(header_block);
        // merge_cookies rewrites *cookies with the merged list and returns that list, so
        // cookies_out gets the merged list too. The merge also runs when *cookies is empty.
        if (merge_sent_cookies && cookies) received = merge_cookies(*cookies, received);
        if (cookies_out) *cookies_out = received;
    }
    return response;
}

Text get_url_host(const Text& url, bool root_domain_only, bool keep_port, Optional<int> levels) {
    // Without levels, a "/" is ensured at the end so that extract_between always finds a right
    // delimiter: "Example.com:8080/a" becomes "example.com:8080".
    Text s = text_lower(url);
    if (!levels) {
        if (text_right(s, 1) != "/") s += "/";
        if (text_left(s, 8) == "https://") {
            s = extract_between(s, "https://", "/");
        } else {
            if (text_find(s, "http://") == -1) s = "http://" + s;
            s = extract_between(s, "http://", "/");
        }
        if (root_domain_only) {
            const TextArray labels = text_split(s, ".");
            if (labels.size() >= 2) s = labels[labels.size() - 2] + "." + labels.back();
        }
    } else {
        s = text_replace(text_replace(s, "http://", ""), "https://", "");
        const int slash = text_find(s, "/");
        if (slash != -1) s = text_left(s, slash - 1);
        const int length = text_length(s);
        // The last "." wholly before `before`, -1 when there is none.
        auto dot_before = [&s](int before) { return before == -1 ? -1 : text_find_last(s, ".", before); };
        // Each level moves p to the dot before it. For "a.b.example.com" (dots at 2, 4 and 12)
        // with levels 1, p is 12 and k is 4. That gives "example.com" with root_domain_only and
        // "b.example.com" otherwise. Too few dots leave the host whole.
        int p = length;
        for (int i = 0; i < *levels; ++i) p = dot_before(p);
        const int k = dot_before(p);
        if (root_domain_only) {
            if (k != -1) s = text_right(s, length - k);
        } else if (k != -1 && dot_before(k) != -1) {
            s = text_right(s, length - dot_before(k));
        }
    }
    if (!keep_port) {
        // Everything from the first ":" is cut, port included.
        const int colon = text_find(s, ":");
        if (colon != -1) s = text_left(s, colon - 1);
    }
    return s;
}

int get_url_port(const Text& url) {
    const Text host = get_url_host(url, false, true);
    if (text_find(host, ":") != -1) return to_int(text_mid(host, text_find_last(host, ":") + 1));
    return text_lower(text_left(url, 5)) == "https" ? 443 : 80;
}

Text get_url_path(const Text& url) {
    const Text host = get_url_host(url);
    // Looked for after the scheme, so that a host such as "s" or "tp" is not found inside "https".
    const int scheme_end = text_find(url, "://");
    // The host is lower-cased, hence the case-insensitive search.
    const int at = text_find(url, host, scheme_end == -1 ? 1 : scheme_end + 3, true);
    const int slash = text_find(url, "/", at);
    return slash == -1 ? Text("/") : text_mid(url, slash);
}

Text extract_after_colon(const Text& text) {
    const int colon = text_find(text, ":");
    // Everything after the first colon, to the end of the whole text, trimmed.
    return colon == -1 ? Text() : text_trim(text_mid(text, colon + 1));
}
