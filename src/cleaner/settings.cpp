#include "cleaner/settings.h"

// The hosts the build names; a test build names loopback ones.
#ifndef VASK_PROBE_HOST
#define VASK_PROBE_HOST "www.baidu.com"
#endif
#ifndef VASK_UPDATE_HOST
#define VASK_UPDATE_HOST ""
#endif

// Baidu: reachable from the users' machines in China; "百度" stands in its title and footer.
Text probe_host = VASK_PROBE_HOST;
// u8: UTF-8 whatever the execution character set of the narrow literals.
ByteArray probe_text = to_bytes(u8"百度");

Text update_host = VASK_UPDATE_HOST;
