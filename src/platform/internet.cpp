#include "platform/internet.h"

#include <cstring>
#include <vector>

bool internet_open(InternetHandle& session, const Text& agent) {
    session.attach(InternetOpenA(agent.c_str(), INTERNET_OPEN_TYPE_DIRECT, nullptr, nullptr, 0));
    return session.is_open();
}

bool internet_open_proxy(InternetHandle& session, const Text& agent, const Text& proxy_list) {
    session.attach(InternetOpenA(agent.c_str(), INTERNET_OPEN_TYPE_PROXY, proxy_list.c_str(), "", 0));
    return session.is_open();
}

bool internet_connect(InternetHandle& connection, const InternetHandle& session, const Text& host,
                      int port) {
    connection.attach(InternetConnectA(session.get(), host.c_str(), static_cast<INTERNET_PORT>(port),
                                       nullptr, nullptr, INTERNET_SERVICE_HTTP, 0, 0));
    return connection.is_open();
}

bool http_open_request(InternetHandle& request, const InternetHandle& connection, const Text& verb,
                       const Text& path, DWORD flags) {
    request.attach(HttpOpenRequestA(connection.get(), verb.c_str(), path.c_str(), "HTTP/1.1", nullptr,
                                    nullptr, flags, 0));
    return request.is_open();
}

bool http_send_request(const InternetHandle& request, const Text& headers, const std::uint8_t* body,
                       DWORD body_size) {
    // The body is only read, whatever the prototype says.
    void* data = const_cast<std::uint8_t*>(body);
    return HttpSendRequestA(request.get(), headers.empty() ? nullptr : headers.c_str(),
                            static_cast<DWORD>(headers.size()), body_size ? data : nullptr,
                            body_size) != FALSE;
}

DWORD internet_read_file(const InternetHandle& request, std::uint8_t* buffer, DWORD size) {
    DWORD read = 0;
    if (!InternetReadFile(request.get(), buffer, size, &read)) return 0;
    return read;
}

bool http_query_raw_headers(const InternetHandle& request, DWORD buffer_size, Text& headers) {
    std::vector<char> buffer(buffer_size);
    DWORD length = buffer_size;
    if (!HttpQueryInfoA(request.get(), HTTP_QUERY_RAW_HEADERS_CRLF, buffer.data(), &length, nullptr))
        return false;
    // On success `length` is the block's length without the terminating zero; a Text ends
    // at its first zero byte in any case.
    const Text block(buffer.data(), strnlen(buffer.data(), length < buffer_size ? length : buffer_size));
    // Where Windows fails the query for a request that got no response, Wine succeeds with a
    // bare CR LF: no status line, no headers.
    if (block.empty() || block == "\r\n") return false;
    headers = block;
    return true;
}

bool internet_check_connection(const Text& url) {
    return InternetCheckConnectionA(url.c_str(), FLAG_ICC_FORCE_CONNECTION, 0) != FALSE;
}
