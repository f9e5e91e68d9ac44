#include "cleaner/settings.h"

// The hosts the build names; a test build names loopback ones.
#ifndef VASK_PROBE_HOST
#define VASK_PROBE_HOST "www.baidu.com"
#endif
#ifndef VASK_UPDATE_HOST
#define VASK_UPDATE_HOST ""
#endif

namespace {

// u8: UTF-8 whatever the execution character set of the narrow literals.
ByteArray utf8_bytes(const char* text) {
    ByteArray bytes;
    for (; *text; ++text) bytes.push_back(static_cast<std::uint8_t>(*text));
    return bytes;
}

}  // namespace

// Baidu: reachable from the users' machines in China; "百度" stands in its title and footer.
Text probe_host = VASK_PROBE_HOST;
ByteArray probe_text = utf8_bytes(u8"百度");

Text update_host = VASK_UPDATE_HOST;
