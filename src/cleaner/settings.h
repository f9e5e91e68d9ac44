// The program's settings, kept together. They are built in: the program reads no command
// line, configuration file or registry value. Tests assign them to point at a loopback server.
#pragma once

#include "support/text.h"

// Reachability test: a well-known public site served over HTTPS ("host" or "host:port") and a
// text its home page always carries, as UTF-8 bytes.
extern Text probe_host;
extern ByteArray probe_text;
