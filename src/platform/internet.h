// Thin wrappers over WinINet's ANSI entry points; texts are code page 936.
// Certificate checks are WinINet's own and nothing here relaxes them.
#pragma once

#include <windows.h>
#include <wininet.h>

#include <cstdint>

#include "platform/owned_handle.h"
#include "support/text.h"

// One WinINet handle (session, connection or request).
using InternetHandle = OwnedHandle<HINTERNET, InternetCloseHandle>;

// A session with a direct connection (no proxy list), or through `proxy_list` (WinINet's
// form: "host:port" for every scheme, "http=host:port" for http only, "SOCKS=host:port").
bool internet_open(InternetHandle& session, const Text& agent);
bool internet_open_proxy(InternetHandle& session, const Text& agent, const Text& proxy_list);
// An HTTP connection object. WinINet makes no network contact here: a closed port or a name
// that does not resolve shows only when the request is sent.
bool internet_connect(InternetHandle& connection, const InternetHandle& session, const Text& host,
                      int port);
bool http_open_request(InternetHandle& request, const InternetHandle& connection, const Text& verb,
                       const Text& path, DWORD flags);
// `headers`: extra header lines separated by CR LF (none when empty). `body` may be null.
bool http_send_request(const InternetHandle& request, const Text& headers, const std::uint8_t* body,
                       DWORD body_size);
// Bytes read into `buffer`; 0 at the end of the body and after a failure alike.
DWORD internet_read_file(const InternetHandle& request, std::uint8_t* buffer, DWORD size);
// The raw response header block (status line and header lines, each ended by CR LF, then an
// empty line), when it fits in `buffer_size` bytes with its terminating zero; `headers` is left
// alone otherwise. Fails without a response (nothing sent, or the send failed). WinINet hands
// back a block it rebuilt: each line as "Name: value" (a missing space after the colon added),
// each line cut at about 4096 characters.
bool http_query_raw_headers(const InternetHandle& request, DWORD buffer_size, Text& headers);
// Whether a connection to the URL's host and port can be made now (FLAG_ICC_FORCE_CONNECTION:
// without it Wine always answers false).
bool internet_check_connection(const Text& url);
