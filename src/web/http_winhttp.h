// One HTTP or HTTPS request over WinHTTP, returning the response body as text. Every call opens
// and closes its own session, connection and request and blocks its thread while WinHTTP works,
// each step up to the time-out. The server's certificate is always checked: nothing relaxes
// WinHTTP's certificate checks.
#pragma once

#include "support/text.h"

// Method codes; any other code sends GET.
enum WinHttpMethod {
    kWinHttpGet = 0, kWinHttpPost, kWinHttpHead, kWinHttpPut, kWinHttpOptions, kWinHttpDelete,
    kWinHttpTrace, kWinHttpConnect
};

// Returns the body read as code page 936 up to its first zero byte, or, when a meta tag in its
// first 1024 bytes declares a charset other than "gbk" or "gb2312", the body decoded in that
// charset. Empty when the call ends before the response header block is read.
// Outputs (null: not wanted) that a call does not reach keep the caller's value.
//   post_text       body as text, sent by every method (GET too) when `post_bytes` is empty
//   cookies         cookies to send, "a=1; b=2" or a text holding "Cookie:"; empty: WinHTTP's
//                   own cookie handling is off. Receives the merged list after a merge.
//   cookies_out     the cookies the response set, "name=value; ..." (merged, see below)
//   headers         extra request header lines, separated by CR LF
//   headers_out     the raw response header block
//   no_redirect     do not follow redirects
//   user, password  Basic authentication at the server (only when both are given)
//   proxy           "host:port"; empty: no proxy. proxy_user/proxy_password as user/password.
//   timeout_seconds each of resolve, connect, send and receive; 0 or less: 30 seconds
//   location_out    the target of the last "Location: " line
//   status_out      the status text ("200 OK"), or a numbered failure text (700 to 713)
//   body_out        the body's bytes, zero bytes included
//   merge_sent_cookies  with `cookies` not empty, `cookies_out` = merge_cookies(cookies, set)
//   default_headers     add User-Agent, Accept, Accept-Encoding, Accept-Language, Content-Type
//                       (POST only) and Cache-Control lines that the block lacks
//   post_bytes      body as bytes; wins over `post_text` when not empty
//   normalize_headers   capitalise the header names and drop lines without ":"
Text http_request_winhttp(const Text& url, int method = kWinHttpGet, const Text& post_text = Text(),
                          Text* cookies = nullptr, Text* cookies_out = nullptr,
                          const Text& headers = Text(), Text* headers_out = nullptr,
                          bool no_redirect = false, const Text& user = Text(),
                          const Text& password = Text(), const Text& proxy = Text(),
                          const Text& proxy_user = Text(), const Text& proxy_password = Text(),
                          int timeout_seconds = 0, Text* location_out = nullptr,
                          Text* status_out = nullptr, ByteArray* body_out = nullptr,
                          bool merge_sent_cookies = true, bool default_headers = true,
                          const ByteArray& post_bytes = ByteArray(), bool normalize_headers = true);

// The header block a request sends: `headers` and CR LF, the missing default lines,
// normalisation, the keep-alive line removed, the cookie line.
Text winhttp_request_header_block(int method, const Text& headers, const Text& cookies,
                                  bool default_headers, bool normalize_headers);
// The time-out of each step in milliseconds.
int winhttp_timeout_milliseconds(int timeout_seconds);
