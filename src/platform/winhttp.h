// Thin wrappers over WinHTTP's wide-character entry points, used synchronously; texts are code
// page 936 and cross as UTF-16. Certificate checks are WinHTTP's own and nothing here relaxes
// them: a server whose certificate does not chain to a trusted root fails the send (12175 or,
// under Wine, 12157).
#pragma once

#include <windows.h>
#include <winhttp.h>

#include "platform/owned_handle.h"
#include "support/text.h"

// One WinHTTP handle (session, connection or request).
using WinHttpHandle = OwnedHandle<HINTERNET, WinHttpCloseHandle>;

// The parts of a URL that a request needs. The port is the scheme's default when the URL gives
// none; `extra` is the query and fragment, beginning with "?" or "#".
struct UrlComponents {
    int scheme = 0;  // INTERNET_SCHEME_HTTP (1) or INTERNET_SCHEME_HTTPS (2)
    Text host;
    int port = 0;
    Text path;
    Text extra;
};

bool winhttp_check_platform();
// False for a text that is not an http or https URL.
bool winhttp_crack_url(const Text& url, UrlComponents& parts);
// A synchronous session without a user agent of its own. `access_type` is
// WINHTTP_ACCESS_TYPE_NO_PROXY or WINHTTP_ACCESS_TYPE_NAMED_PROXY with `proxy_name`.
bool winhttp_open(WinHttpHandle& session, DWORD access_type, const Text& proxy_name);
// The same time-out for name resolution, connection, sending and receiving.
bool winhttp_set_timeouts(const WinHttpHandle& session, int milliseconds);
// No network contact yet: a closed port or an unknown host shows at the send.
bool winhttp_connect(WinHttpHandle& connection, const WinHttpHandle& session, const Text& host, int port);
// HTTP/1.1, no referrer, no accept types; WINHTTP_FLAG_SECURE when `secure`.
bool winhttp_open_request(WinHttpHandle& request, const WinHttpHandle& connection, const Text& verb,
                          const Text& path, bool secure);
// Basic authentication for WINHTTP_AUTH_TARGET_SERVER or WINHTTP_AUTH_TARGET_PROXY.
bool winhttp_set_basic_credentials(const WinHttpHandle& request, DWORD target, const Text& user,
                                   const Text& password);
bool winhttp_set_option(const WinHttpHandle& request, DWORD option, DWORD value);
// Header lines separated by CR LF, added (WINHTTP_ADDREQ_FLAG_ADD). An empty block fails.
bool winhttp_add_request_headers(const WinHttpHandle& request, const Text& block);
bool winhttp_send_request(const WinHttpHandle& request, const ByteArray& body);
bool winhttp_receive_response(const WinHttpHandle& request);
// The number of body bytes ready to read; 0 at the end of the body.
bool winhttp_query_data_available(const WinHttpHandle& request, DWORD& count);
// Reads up to `buffer.size()` bytes; `read` is how many came.
bool winhttp_read_data(const WinHttpHandle& request, ByteArray& buffer, DWORD& read);
// The raw response header block (status line and header lines, each ended by CR LF, then an
// empty line), in a buffer sized by a first query.
bool winhttp_query_raw_headers(const WinHttpHandle& request, Text& headers);
