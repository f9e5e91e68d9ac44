// Whether the Internet can be reached: a connection to the probe site, then its home page
// carrying the probe text.
#pragma once

#include "support/text.h"

// The probe's settings, built in (the program reads no command line, configuration file or
// registry value); tests point them at a loopback server. A well-known public site served over
// HTTPS ("host" or "host:port"), and a text its home page always carries, as UTF-8 bytes.
extern Text probe_host;
extern ByteArray probe_text;

// True only when both stages succeed; every failure is simply false.
bool is_internet_reachable();
