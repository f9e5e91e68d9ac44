// The rule list that ships inside the program: used when the current list cannot be downloaded.
#pragma once

#include "support/text.h"

// The built-in rule-list document, code page 936: 55 rule objects in "create", with a comma
// after the last one (the JSON reader accepts it).
const Text& builtin_rule_text();
