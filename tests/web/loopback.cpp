/*
 * Implements the test side of the loopback server by means of files in a shared state directory.
 * Scripts are written as "<key>.response" and "<key>.options" under scripts/, the ports come from
 * a "name=port" file, and each received request is read back from requests/<key>/1, 2 and so on.
 * Keys come from the running test's suite and name, so each test reads only its own traffic.
 * loopback_script, or scripted_url, must run before the request is made, and loopback_requests or
 * only_request after it.
 */
#include "loopback.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include "support/encoding.h"

namespace {

Text state_path(const Text& name) {
    const char* dir = std::getenv("VASK_LOOPBACK_DIR");
    // VASK_LOOPBACK_DIR overrides the fixed default directory, which has to match the one the
    // server uses.
    return Text(dir ? dir : "C:/vask-loopback") + "/" + name;
}

bool read_file(const Text& path, ByteArray& bytes) {
    std::ifstream file(path, std::ios::binary);
    if (!file) return false;
    bytes.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    return true;
}

void write_file(const Text& path, const ByteArray& bytes) {
    // Written aside and renamed, so that the server never reads half a script.
    const Text part = path + ".part";
    {
        std::ofstream file(part, std::ios::binary | std::ios::trunc);
        file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    // The old file is removed first, because renaming onto an existing file can fail on some
    // platforms.
    std::remove(path.c_str());
    std::rename(part.c_str(), path.c_str());
}

void append(ByteArray& bytes, const Text& text) { bytes.insert(bytes.end(), text.begin(), text.end()); }

}  // namespace

int loopback_port(LoopbackPort which) {
    // Indexed by the enum's value, so this order must follow LoopbackPort's declaration order.
    static const char* const names[] = {"http", "https", "untrusted", "fixed-https"};
    ByteArray ports;
    if (!read_file(state_path("ports"), ports)) {
        // A missing ports file fails the test without aborting it and gives port 0.
        ADD_FAILURE() << "the loopback server is not running (no " << state_path("ports") << ")";
        return 0;
    }
    for (const Text& line : text_split(bytes_to_text(ports), "\n")) {
        const TextArray parts = text_split(line, "=");
        if (parts.size() == 2 && parts[0] == names[static_cast<int>(which)]) return to_int(parts[1]);
    }
    return 0;
}

Text loopback_origin(LoopbackPort which) {
    return Text(which == LoopbackPort::kHttp ? "http" : "https") + "://localhost:" +
           to_text(loopback_port(which));
}

Text loopback_key(const Text& suffix) {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    Text key = Text(info->test_suite_name()) + "." + info->name();
    if (!suffix.empty()) key += "." + suffix;
    for (char& c : key)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '-')) c = '_';
    return key;
}

ByteArray loopback_response(const Text& status_line, const TextArray& header_lines,
                            const ByteArray& body, bool content_length) {
    ByteArray out;
    append(out, status_line + "\r\n");
    for (const Text& line : header_lines) append(out, line + "\r\n");
    if (content_length) append(out, "Content-Length: " + to_text(static_cast<long long>(body.size())) + "\r\n");
    append(out, "\r\n");
    out.insert(out.end(), body.begin(), body.end());
    return out;
}

void loopback_script(const Text& key, const ByteArray& response, int cut_after, int delay_ms) {
    Text options;
    // The options file is rewritten on every call, empty when neither option is set, so options
    // left over from an earlier script for the same key do not carry over.
    if (cut_after >= 0) options += "cut_after " + to_text(cut_after) + "\n";
    if (delay_ms > 0) options += "delay_ms " + to_text(delay_ms) + "\n";
    write_file(state_path("scripts/" + key + ".options"), to_bytes(options));
    write_file(state_path("scripts/" + key + ".response"), response);
}

Text ReceivedRequest::header(const Text& name) const {
    for (const Text& line : header_lines) {
        const int colon = text_find(line, ":");
        // The colon's position is used as 1-based: the name is the colon - 1 characters before it,
        // and the value is everything after it with the surrounding spaces trimmed.
        if (colon != -1 && text_compare(text_left(line, colon - 1), name, true) == 0)
            return text_trim(text_mid(line, colon + 1));
    }
    return Text();
}

std::vector<ReceivedRequest> loopback_requests(const Text& key) {
    std::vector<ReceivedRequest> requests;
    ByteArray raw;
    // Files are numbered from 1 in the order received, and reading stops at the first missing
    // number.
    for (int n = 1; read_file(state_path("requests/" + key + "/" + to_text(n)), raw); ++n) {
        const ByteArray end_of_head = to_bytes("\r\n\r\n");
        const int end = bytes_find(raw, end_of_head);
        ReceivedRequest request;
        if (end != -1) {
            // The position of "\r\n\r\n" is taken as 1-based. For "GET / HTTP/1.1\r\n\r\nab" it is
            // 15, so the head is 14 bytes and the body starts 4 bytes later at "ab".
            const TextArray lines = text_split(Text(raw.begin(), raw.begin() + end - 1), "\r\n");
            if (!lines.empty()) request.request_line = lines[0];
            // A request with no blank line keeps an empty request line, no header lines and no
            // body.
            request.header_lines.assign(lines.begin() + (lines.empty() ? 0 : 1), lines.end());
            request.body.assign(raw.begin() + end - 1 + 4, raw.end());
        }
        requests.push_back(request);
    }
    return requests;
}

Text scripted_url(LoopbackPort port, const ByteArray& response, const Text& rest, const Text& suffix) {
    const Text key = loopback_key(suffix);
    loopback_script(key, response);
    return loopback_origin(port) + "/" + key + rest;
}

ReceivedRequest only_request(const Text& suffix) {
    const auto requests = loopback_requests(loopback_key(suffix));
    EXPECT_EQ(requests.size(), 1u);
    // With no requests the failure is already recorded, and an empty request is returned so the
    // caller's checks can still run.
    return requests.empty() ? ReceivedRequest() : requests[0];
}

Text percent_encoded_utf8(const Text& text) {
    static const char hex[] = "0123456789ABCDEF";
    Text encoded;
    for (std::uint8_t byte : utf16_to_multibyte(ansi_to_utf16(text), kCodePageUtf8)) {
        if (byte == ' ')
            encoded += '+';
        else if ((byte >= '0' && byte <= '9') || (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z'))
            encoded += static_cast<char>(byte);
        else
            encoded += Text("%") + hex[byte >> 4] + hex[byte & 15];
    }
    return encoded;
}
