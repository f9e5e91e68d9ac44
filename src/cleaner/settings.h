// The rule update's setting, built in: the program reads no command line, configuration file
// or registry value. Tests assign it to point at a loopback server.
#pragma once

#include "support/text.h"

// The host ("host" or "host:port") that serves the current rule list over HTTPS. Empty unless
// the build names one (VASK_UPDATE_HOST): with no update server of our own, an empty host keeps
// the built-in rule list instead of downloading from a host that is not there.
extern Text update_host;
