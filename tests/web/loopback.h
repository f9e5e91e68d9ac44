// The test side of the loopback web server (tests/loopback/loopback_server.py), started by the
// suite's "loopback" fixture. Each test scripts the answers for its own key (the first segment
// of the request path) and reads back the requests the server received for that key.
#pragma once

#include <vector>

#include "support/text.h"

// kFixedHttps: trusted like kHttps, on the port a test build of the program has built in.
enum class LoopbackPort { kHttp, kHttps, kUntrusted, kFixedHttps };

int loopback_port(LoopbackPort which);
// "http://localhost:N" or "https://localhost:N" for the port.
Text loopback_origin(LoopbackPort which);
// A key of the running test's own, with `suffix` to tell apart several keys of one test.
Text loopback_key(const Text& suffix = Text());

// A complete response: the status line, each header line, a Content-Length line (unless
// `content_length` is false) and the body.
ByteArray loopback_response(const Text& status_line, const TextArray& header_lines,
                            const ByteArray& body, bool content_length = true);
// What the server answers to every request for `key`. `cut_after` >= 0 sends only that many
// bytes of the response and then closes the connection; `delay_ms` waits before answering.
void loopback_script(const Text& key, const ByteArray& response, int cut_after = -1, int delay_ms = 0);

// One request as the server received it.
struct ReceivedRequest {
    Text request_line;
    TextArray header_lines;  // in the order received
    ByteArray body;
    Text header(const Text& name) const;  // the value of the first line named so (any case)
};
std::vector<ReceivedRequest> loopback_requests(const Text& key);

// Scripts `response` for a fresh key and returns the URL "<origin>/<key><rest>".
Text scripted_url(LoopbackPort port, const ByteArray& response, const Text& rest = "/",
                  const Text& suffix = Text());
// The one request received for the key; a failure when there were none or several.
ReceivedRequest only_request(const Text& suffix = Text());

// A document as the update server sends it: UTF-8, every byte but letters and digits
// percent-encoded, spaces as "+".
Text percent_encoded_utf8(const Text& text);
