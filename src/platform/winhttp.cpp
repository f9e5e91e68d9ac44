/*
 * Wraps WinHTTP's calls for one synchronous request: a session, then a connection to a host and
 * port, then a request that is sent, received and read in pieces. Texts are converted to UTF-16 on
 * the way in and back to code page 936 on the way out. Each handle goes into a WinHttpHandle that
 * owns it, and each wrapper reports the call's success as a bool.
 */
#include "platform/winhttp.h"

#include <string>

#include "platform/wide_text.h"

namespace {

// An empty text becomes null, so WinHttpOpen gets no proxy name rather than an empty one.
const wchar_t* or_null(const std::wstring& text) { return text.empty() ? nullptr : text.c_str(); }

}  // namespace

bool winhttp_check_platform() { return WinHttpCheckPlatform() != FALSE; }

bool winhttp_crack_url(const Text& url, UrlComponents& parts) {
    const std::wstring wide = to_wide(url);
    URL_COMPONENTS components = {};
    components.dwStructSize = sizeof components;
    // -1: hand back each part as a place in the URL and its length.
    components.dwSchemeLength = static_cast<DWORD>(-1);
    components.dwHostNameLength = static_cast<DWORD>(-1);
    components.dwUrlPathLength = static_cast<DWORD>(-1);
    components.dwExtraInfoLength = static_cast<DWORD>(-1);
    // The part pointers point into `wide`, so the parts are copied out by from_wide while it still
    // exists; a part that is absent comes back as a null pointer and gives an empty text.
    if (!WinHttpCrackUrl(wide.c_str(), static_cast<DWORD>(wide.size()), 0, &components)) return false;
    parts.scheme = components.nScheme;
    parts.host = from_wide(components.lpszHostName, components.dwHostNameLength);
    parts.port = components.nPort;
    parts.path = from_wide(components.lpszUrlPath, components.dwUrlPathLength);
    parts.extra = from_wide(components.lpszExtraInfo, components.dwExtraInfoLength);
    return true;
}

bool winhttp_open(WinHttpHandle& session, DWORD access_type, const Text& proxy_name) {
    const std::wstring proxy = to_wide(proxy_name);
    session.attach(WinHttpOpen(nullptr, access_type, or_null(proxy), WINHTTP_NO_PROXY_BYPASS, 0));
    return session.is_open();
}

bool winhttp_set_timeouts(const WinHttpHandle& session, int milliseconds) {
    return WinHttpSetTimeouts(session.get(), milliseconds, milliseconds, milliseconds, milliseconds) != FALSE;
}

bool winhttp_connect(WinHttpHandle& connection, const WinHttpHandle& session, const Text& host, int port) {
    connection.attach(WinHttpConnect(session.get(), to_wide(host).c_str(),
                                     static_cast<INTERNET_PORT>(port), 0));
    return connection.is_open();
}

bool winhttp_open_request(WinHttpHandle& request, const WinHttpHandle& connection, const Text& verb,
                          const Text& path, bool secure) {
    request.attach(WinHttpOpenRequest(connection.get(), to_wide(verb).c_str(), to_wide(path).c_str(),
                                      nullptr, WINHTTP_NO_REFERER, WINHTTP_DEFAULT_ACCEPT_TYPES,
                                      secure ? WINHTTP_FLAG_SECURE : 0));
    return request.is_open();
}

bool winhttp_set_basic_credentials(const WinHttpHandle& request, DWORD target, const Text& user,
                                   const Text& password) {
    return WinHttpSetCredentials(request.get(), target, WINHTTP_AUTH_SCHEME_BASIC, to_wide(user).c_str(),
                                 to_wide(password).c_str(), nullptr) != FALSE;
}

bool winhttp_set_option(const WinHttpHandle& request, DWORD option, DWORD value) {
    return WinHttpSetOption(request.get(), option, &value, sizeof value) != FALSE;
}

bool winhttp_add_request_headers(const WinHttpHandle& request, const Text& block) {
    const std::wstring wide = to_wide(block);
    // to_wide drops the terminator, so the length passed is exactly the count of header
    // characters.
    if (wide.empty()) return false;
    return WinHttpAddRequestHeaders(request.get(), wide.c_str(), static_cast<DWORD>(wide.size()),
                                    WINHTTP_ADDREQ_FLAG_ADD) != FALSE;
}

bool winhttp_send_request(const WinHttpHandle& request, const ByteArray& body) {
    const DWORD length = static_cast<DWORD>(body.size());
    // An empty body goes as no data, and the body's size is given both as this send's length and
    // as the total, so nothing is written after the send.
    void* data = body.empty() ? WINHTTP_NO_REQUEST_DATA : const_cast<std::uint8_t*>(body.data());
    return WinHttpSendRequest(request.get(), WINHTTP_NO_ADDITIONAL_HEADERS, 0, data, length, length, 0) != FALSE;
}

bool winhttp_receive_response(const WinHttpHandle& request) {
    return WinHttpReceiveResponse(request.get(), nullptr) != FALSE;
}

bool winhttp_query_data_available(const WinHttpHandle& request, DWORD& count) {
    // Zeroed first so that a failed call leaves no stale count behind.
    count = 0;
    return WinHttpQueryDataAvailable(request.get(), &count) != FALSE;
}

bool winhttp_read_data(const WinHttpHandle& request, ByteArray& buffer, DWORD& read) {
    read = 0;
    return WinHttpReadData(request.get(), buffer.empty() ? nullptr : buffer.data(),
                           static_cast<DWORD>(buffer.size()), &read) != FALSE;
}

bool winhttp_query_raw_headers(const WinHttpHandle& request, Text& headers) {
    DWORD size = 0;
    // Without a buffer the call fails (ERROR_INSUFFICIENT_BUFFER) and gives the size in bytes.
    WinHttpQueryHeaders(request.get(), WINHTTP_QUERY_RAW_HEADERS_CRLF, WINHTTP_HEADER_NAME_BY_INDEX,
                        WINHTTP_NO_OUTPUT_BUFFER, &size, WINHTTP_NO_HEADER_INDEX);
    // A size of 0 means the first query failed without reporting what it needs.
    if (size == 0) return false;
    // `size` counts bytes, so 200 bytes give 100 units plus one more for a terminator.
    std::wstring buffer(size / sizeof(wchar_t) + 1, L'\0');
    if (!WinHttpQueryHeaders(request.get(), WINHTTP_QUERY_RAW_HEADERS_CRLF, WINHTTP_HEADER_NAME_BY_INDEX,
                             &buffer[0], &size, WINHTTP_NO_HEADER_INDEX))
        return false;
    // After the second query `size` holds the bytes written, so halving it gives the units to
    // take; from_wide also stops at any zero unit inside them.
    headers = from_wide(buffer.c_str(), size / sizeof(wchar_t));
    return true;
}
