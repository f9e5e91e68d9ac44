// The program's settings, kept together. They are built in: the program reads no command
// line, configuration file or registry value. Tests assign them to point at a loopback server.
#pragma once

#include "support/text.h"

// Reachability test: a well-known public site served over HTTPS ("host" or "host:port") and a
// text its home page always carries, as UTF-8 bytes.
extern Text probe_host;
extern ByteArray probe_text;

// Rule update: the host ("host" or "host:port") that serves the current rule list over HTTPS.
// Empty unless the build names one (VASK_UPDATE_HOST): with no update server of our own, an
// empty host keeps the built-in rule list instead of downloading from a host that is not there.
extern Text update_host;
