// Whether the Internet can be reached: a connection to the probe site, then its home page
// carrying the probe text (settings probe_host and probe_text).
#pragma once

// True only when both stages succeed; every failure is simply false.
bool is_internet_reachable();
