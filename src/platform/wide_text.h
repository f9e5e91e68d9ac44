// Text handed to and taken from wide-character Windows calls: code page 936 on our side,
// UTF-16 on theirs, whatever the machine's own code page is.
#pragma once

#include <string>

#include "support/text.h"

// Always terminated; empty for an empty text.
std::wstring to_wide(const Text& text);
// The units before the first zero unit (at most `length` when given).
Text from_wide(const wchar_t* units, Optional<std::size_t> length = {});
