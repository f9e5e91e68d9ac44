// Thin wrappers over the Windows time conversions and the locale's date and time formatting.
#pragma once

#include <windows.h>

#include "support/text.h"

// A local date and time as an OLE automation date: days since midnight at the start of
// 30 December 1899, the fraction being the time of day.
using DateTime = double;

// The current local date and time.
DateTime current_time();

bool file_time_to_local_file_time(const FILETIME& utc, FILETIME& local);
bool file_time_to_system_time(const FILETIME& file_time, SYSTEMTIME& system_time);
// Milliseconds are dropped: the automation date has whole seconds.
bool system_time_to_variant_time(const SYSTEMTIME& system_time, DateTime& date);
// Rounds to the nearest second; fails for dates before year 100 or after 9999.
bool variant_time_to_system_time(DateTime date, SYSTEMTIME& system_time);

// A value of the user's default locale (locale identifier 0) read into `buffer` of `length`
// characters, at most length - 1 before the terminating NUL. False when the value cannot be
// read or does not fit.
bool get_locale_info(LCTYPE type, char* buffer, int length);
// `st` written by a picture pattern ("yyyy", "MM", "dd"; "hh", "HH", "mm", "ss"; other
// characters copied) in the user's default locale into `buffer` of `length` characters,
// zero-terminated. False when the result does not fit.
bool format_date(const SYSTEMTIME& st, const char* pattern, char* buffer, int length);
bool format_time(const SYSTEMTIME& st, DWORD flags, const char* pattern, char* buffer, int length);
