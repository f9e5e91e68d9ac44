/*
 * Converts between file times, system times and automation dates with the Windows calls, and
 * formats dates and times through the ANSI locale functions. Each wrapper turns the system's
 * success result into bool.
 */
#include "platform/datetime.h"

#include <oleauto.h>

DateTime current_time() {
    SYSTEMTIME now;
    GetLocalTime(&now);
    // If the conversion fails the result stays 0.
    DateTime date = 0;
    SystemTimeToVariantTime(&now, &date);
    return date;
}

bool file_time_to_local_file_time(const FILETIME& utc, FILETIME& local) {
    return FileTimeToLocalFileTime(&utc, &local) != FALSE;
}

bool file_time_to_system_time(const FILETIME& file_time, SYSTEMTIME& system_time) {
    return FileTimeToSystemTime(&file_time, &system_time) != FALSE;
}

bool system_time_to_variant_time(const SYSTEMTIME& system_time, DateTime& date) {
    // Takes a non-const pointer but does not write through it.
    return SystemTimeToVariantTime(const_cast<SYSTEMTIME*>(&system_time), &date) == TRUE;
}

bool variant_time_to_system_time(DateTime date, SYSTEMTIME& system_time) {
    return VariantTimeToSystemTime(date, &system_time) == TRUE;
}

bool get_locale_info(LCTYPE type, char* buffer, int length) {
    return GetLocaleInfoA(0, type, buffer, length) != 0;
}

bool format_date(const SYSTEMTIME& st, const char* pattern, char* buffer, int length) {
    // No flags, so only the pattern decides the form.
    return GetDateFormatA(0, 0, &st, pattern, buffer, length) != 0;
}

bool format_time(const SYSTEMTIME& st, DWORD flags, const char* pattern, char* buffer, int length) {
    return GetTimeFormatA(0, flags, &st, pattern, buffer, length) != 0;
}
