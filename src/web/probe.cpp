#include "web/probe.h"

#include "platform/internet.h"
#include "web/http_wininet.h"

// Baidu: reachable from the users' machines in China; "百度" stands in its title and footer.
Text probe_host = "www.baidu.com";
// u8: UTF-8 whatever the execution character set of the narrow literals.
ByteArray probe_text = to_bytes(u8"百度");

bool is_internet_reachable() {
    const Text check_url = "https://" + probe_host;
    // Without a connection no page is asked for.
    if (!internet_check_connection(check_url)) return false;
    // The body is searched as it came, byte for byte: the text is UTF-8 and the page is not decoded.
    return bytes_find(http_request_wininet(check_url + "/"), probe_text) != -1;
}
