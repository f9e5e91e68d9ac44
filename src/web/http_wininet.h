// One HTTP or HTTPS request over WinINet, and the URL helpers it takes a URL apart with.
// Every call opens and closes its own handles and blocks until the whole response is read.
// The server's certificate is always checked by WinINet.
#pragma once

#include "support/text.h"

// Method codes.
enum HttpMethod { kGet = 0, kPost, kHead, kPut, kOptions, kDelete, kTrace, kConnect };

// Returns the response body; empty when no request was made or nothing was read.
//   method          0 GET, 1 POST, 2 HEAD, 3 PUT, 4 OPTIONS, 5 DELETE, 6 TRACE, 7 CONNECT;
//                   any other code is a GET in every respect
//   post_text       body as text, sent by every method but GET when `post_bytes` is empty
//   cookies         cookies to send (null: not supplied; supplied, even empty, turns WinINet's
//                   own cookie handling off); after a merge it holds the merged list
//   cookies_out     the cookies the response set, "name=value; ..." (merged, see below)
//   headers         extra request header lines, separated by CR LF
//   headers_out     the raw response header block; 5000 spaces when none could be read
//   no_redirect     do not follow redirects
//   post_bytes      body as bytes; when empty it receives the bytes of `post_text`
//   proxy           "host:port"; empty: a direct connection
//   merge_sent_cookies  with `cookies` supplied, `cookies_out` = merge_cookies(cookies, received)
//   default_headers     add Accept, Referer, Accept-Language (and Content-Type for a POST)
//                       lines that `headers` lacks
//   normalize_headers   capitalise the header names of `headers` first
//   socks_proxy         `proxy` is a SOCKS proxy
ByteArray http_request_wininet(const Text& url, int method = kGet, const Text& post_text = Text(),
                               Text* cookies = nullptr, Text* cookies_out = nullptr,
                               const Text& headers = Text(), Text* headers_out = nullptr,
                               bool no_redirect = false, ByteArray* post_bytes = nullptr,
                               const Text& proxy = Text(), bool merge_sent_cookies = true,
                               bool default_headers = true, bool normalize_headers = true,
                               bool socks_proxy = false);

// The host of a URL, in lower case. Without `levels` it is the text between "https://" or
// "http://" and the next "/" (with `root_domain_only`, its last two dot-separated labels);
// with `levels` n the host keeps n labels more than c.d (n + 1 more with `root_domain_only`:
// for a.b.c.d, n = 0 gives d). The port is cut off unless `keep_port`. Only "/" and ":" end
// the host.
Text get_url_host(const Text& url, bool root_domain_only = false, bool keep_port = false,
                  Optional<int> levels = {});
// The port after the host's last ":", else 443 for an https URL and 80 for any other.
int get_url_port(const Text& url);
// From the first "/" after the host to the end (query included); "/" when there is none.
Text get_url_path(const Text& url);
// The text after the first ":", trimmed; empty without a ":".
Text extract_after_colon(const Text& text);
