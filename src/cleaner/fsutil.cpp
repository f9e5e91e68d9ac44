/*
 * Reads a file's three times and turns them into text through a table of date and time patterns.
 * It also groups drive roots by type, queries and empties recycle bins, formats byte counts, and
 * sizes files and folders. get_file_times opens the file, converts each FILETIME to a local
 * DateTime with filetime_to_date, then formats it with format_date_time, which picks patterns and
 * hands them to date_time_to_text. get_file_size tries a plain open first and asks the
 * FileSystemObject only when that gives 0.
 */
#include "cleaner/fsutil.h"

#include <cstring>
#include <string>

#include "platform/com.h"
#include "platform/drives.h"
#include "platform/files.h"
#include "platform/program.h"
#include "platform/shell.h"
#include "platform/tree_walk.h"
#include "platform/wide_text.h"
#include "support/encoding.h"

namespace {

// ---- File times and date-time text ----

struct DatePatterns {
    const char* date;
    const char* time;
    // month_day replaces the date for part 2; hour_minute and minute_second replace the time for
    // parts 4 and 5.
    const char* month_day;
    const char* hour_minute;
    const char* minute_second;
};

// One row per style. The date patterns of styles 0 to 2 end in the blank that separates the
// date from the time.
const DatePatterns kPatternTable[] = {
    {"yyyy年MM月dd日 ", "hh时mm分ss秒", "MM月dd日", "hh时mm分", "mm分ss秒"},
    {"yyyy-MM-dd ", "hh:mm:ss", "MM-dd", "hh:mm", "mm:ss"},
    {"yyyy/MM/dd ", "hh/mm/ss", "MM/dd", "hh/mm", "mm/ss"},
    {"yyyyMMdd", "hhmmss", "MMdd", "hhmm", "mmss"},
};

constexpr int kFormattedPartLength = 50;
// Row 1 gives file times as "yyyy-MM-dd hh:mm:ss", with hh turned into HH on a 24-hour locale.
constexpr int kStyleForFileTimes = 1;

// ---- Drives, recycle bins and sizes ----

constexpr int kDriveStringsLength = 256;
constexpr int kByteSizeTextLength = 20;
// Returned in place of a count that does not fit a positive 32-bit integer.
constexpr std::int32_t kRecycleBinOverflow = static_cast<std::int32_t>(0x80000001u);

// The FileSystemObject's GetFile(path).Size; 0 when anything on the way fails. It sizes a
// file that _lopen cannot open, such as one held open without sharing.
std::int64_t file_size_from_file_system_object(const Text& path) {
    const ComScope com;  // declared first: uninitialised after every object below is released
    ComObject file_system;
    if (!com_create(file_system, "scripting.FileSystemObject")) return 0;
    const ComObject file = com_call_object_method(file_system, "GetFile", {path});
    const Variant size = com_read_property(file, "Size");
    const double number = variant_get_number(size);
    // Sizes arrive as doubles; only a whole count of bytes in range is taken.
    return number >= 0 && number < 9.2e18 ? static_cast<std::int64_t>(number) : 0;
}

}  // namespace

// ---- File times and date-time text ----

bool get_file_times(const Text& path, Text* created_out, Text* written_out, Text* accessed_out) {
    return get_file_times_wide(ansi_to_utf16(path), created_out, written_out, accessed_out);
}

bool get_file_times_wide(const ByteArray& utf16_path, Text* created_out, Text* written_out,
                         Text* accessed_out) {
    // A copy that surely ends in a NUL unit; an empty array names no path, and CreateFileW
    // fails on a null name.
    const ByteArray terminated = cut_utf16_at_nul(utf16_path, true);
    const wchar_t* path = terminated.empty() ? nullptr : reinterpret_cast<const wchar_t*>(terminated.data());
    FileHandle file;
    if (!open_file_for_reading(path, file)) return false;
    FILETIME creation = {}, last_access = {}, last_write = {};
    // The file is closed before the result is checked, so the handle is released on both paths.
    const bool read = read_file_times(file, creation, last_access, last_write);
    file.close();
    if (!read) return false;

    // Each time is formatted with part 0: the full date, its blank, then the full time.
    const Text created = format_date_time(filetime_to_date(creation), kStyleForFileTimes);
    const Text written = format_date_time(filetime_to_date(last_write), kStyleForFileTimes);
    const Text accessed = format_date_time(filetime_to_date(last_access), kStyleForFileTimes);
    // Each out pointer may be null, and then that time is simply not handed back.
    if (created_out) *created_out = created;
    if (written_out) *written_out = written;
    if (accessed_out) *accessed_out = accessed;
    return true;
}

DateTime filetime_to_date(const FILETIME& file_time) {
    // No step is checked: a failed one hands its zeros on to the next.
    FILETIME local = {};
    file_time_to_local_file_time(file_time, local);
    SYSTEMTIME st = {};
    file_time_to_system_time(local, st);
    DateTime date = 0;
    system_time_to_variant_time(st, date);
    return date;
}

Text format_date_time(Optional<DateTime> date, Optional<int> style, Optional<int> part,
                      Optional<int> hour_mode) {
    // Without a date the current time is formatted.
    const DateTime when = date ? *date : current_time();
    // A missing style or one outside 0 to 3 falls back to row 0.
    const int row = (style && *style >= 0 && *style <= 3) ? *style : 0;
    const DatePatterns& patterns = kPatternTable[row];
    // Part 1 is the date alone with its blank trimmed, 2 month and day, 3 the time, 4 hour and
    // minute, 5 minute and second; any other value gives full date then full time.
    const int which = part.value_or(0);

    Text date_pattern = (which >= 3 && which <= 5) ? Text() : Text(patterns.date);
    Text time_pattern = (which == 1 || which == 2) ? Text() : Text(patterns.time);
    switch (which) {
    case 1: date_pattern = text_trim(date_pattern); break;
    case 2: date_pattern = patterns.month_day; break;
    case 4: time_pattern = patterns.hour_minute; break;
    case 5: time_pattern = patterns.minute_second; break;
    default: break;
    }

    const int mode = hour_mode.value_or(0);
    // Mode 2 forces 24 hours and mode 1 keeps 12; otherwise the locale decides. For example, style
    // 1 part 4 on a 24-hour locale gives "HH:mm".
    const bool clock_24 = mode == 2 || (mode != 1 && get_locale_hour_format() == 1);
    if (clock_24) time_pattern = text_replace(time_pattern, "hh", "HH");
    return date_time_to_text(when, date_pattern, time_pattern);
}

int get_locale_hour_format() {
    // Prefilled with blanks, and strnlen keeps the read inside the four bytes when no NUL was
    // written.
    char buffer[4] = {' ', ' ', ' ', ' '};
    get_locale_info(LOCALE_ITIME, buffer, sizeof buffer);
    return to_int(Text(buffer, strnlen(buffer, sizeof buffer)));
}

Text date_time_to_text(DateTime date, Optional<Text> date_pattern, Optional<Text> time_pattern,
                       Optional<int> force_24h) {
    if (!date_pattern && !time_pattern) return Text();
    SYSTEMTIME st = {};
    if (!variant_time_to_system_time(date, st)) return Text();

    Text result;
    char buffer[kFormattedPartLength];
    const Text date_picture = date_pattern.value_or(Text());
    // Date text comes first and time text is appended with no separator; a picture under three
    // characters, such as an empty one, adds nothing.
    if (text_length(date_picture) >= 3 &&
        format_date(st, date_picture.c_str(), buffer, kFormattedPartLength))
        result += buffer;
    const Text time_picture = time_pattern.value_or(Text());
    // Only a value of exactly 1 sets the flag; format_date_time never passes it.
    const DWORD time_flags = force_24h == 1 ? TIME_FORCE24HOURFORMAT : 0;
    if (text_length(time_picture) >= 3 &&
        format_time(st, time_flags, time_picture.c_str(), buffer, kFormattedPartLength))
        result += buffer;
    return result;
}

// ---- Drives, recycle bins and sizes ----

int list_drives_by_type(Optional<int> type, TextArray& roots_out) {
    TextArray removable, fixed, cd_rom, other;
    for (const Text& root : list_logical_drives(kDriveStringsLength)) {
        switch (get_drive_type(root)) {
        case DRIVE_REMOVABLE: removable.push_back(root); break;
        case DRIVE_FIXED: fixed.push_back(root); break;
        case DRIVE_CDROM: cd_rom.push_back(root); break;
        default: other.push_back(root); break;
        }
    }
    // Absent or 0 returns the fixed drives; a value matching none of the three named types returns
    // the drives of every other type.
    switch (type.value_or(0)) {
    case 0:
    case kDrivesFixed: roots_out = fixed; break;
    case kDrivesCdRom: roots_out = cd_rom; break;
    case kDrivesRemovable: roots_out = removable; break;
    default: roots_out = other; break;
    }
    return static_cast<int>(roots_out.size());
}

Text recycle_bin_query_path(const Text& root) {
    // A short root gets a backslash, so "C:" becomes "C:\".
    return text_length(root) <= 3 ? root + "\\" : root;
}

std::int32_t reduce_recycle_bin_count(std::int64_t count) {
    // For example, 3 000 000 000 has its low half at or above 0x80000000 and 6 000 000 000 has a
    // high half of 1; both return the overflow value, while 5 returns 5.
    const std::int32_t high = static_cast<std::int32_t>(static_cast<std::uint64_t>(count) >> 32);
    const std::uint32_t low = static_cast<std::uint32_t>(count);
    if (high > 0 || low >= 0x80000000u) return kRecycleBinOverflow;
    return static_cast<std::int32_t>(low);
}

RecycleBinInfo query_recycle_bin(Optional<Text> root) {
    // Without a root, the first three characters of the program folder name the drive.
    const Text drive = root ? *root : text_left(program_directory(), 3);
    RecycleBinCounts counts;
    query_recycle_bin_counts(recycle_bin_query_path(drive), counts);
    RecycleBinInfo info;
    info.item_count = reduce_recycle_bin_count(counts.item_count);
    info.size = reduce_recycle_bin_count(counts.size);
    return info;
}

std::int64_t query_recycle_bin_size(const Text& root) {
    RecycleBinCounts counts;
    query_recycle_bin_counts(recycle_bin_query_path(root), counts);
    return counts.size;
}

bool empty_recycle_bin(Optional<bool> confirm) {
    // Absent or false empties without confirmation, progress window or sound; true passes no
    // flags.
    const std::uint32_t flags =
        confirm.value_or(false) ? 0 : kEmptyBinNoConfirmation | kEmptyBinNoProgressUi | kEmptyBinNoSound;
    return empty_all_recycle_bins(flags);
}

Text format_byte_size(std::int64_t size) {
    Text text = format_byte_size_text(size, kByteSizeTextLength);
    // "0 字节" becomes "0", and other texts swap the unit, so "512 字节" reads "512 B".
    if (text == "0 字节") text = "0";
    return text_replace(text, "字节", "B");
}

Text get_file_size(const Text& path, Optional<bool> formatted) {
    std::int64_t size = 0;
    {
        LegacyFile file;
        // The file is closed at the end of this block, before any fallback; an empty file also
        // reads 0 and so costs a FileSystemObject call that still yields 0.
        if (file.open_for_reading(path)) file.read_size(size);
    }
    if (size == 0) size = file_size_from_file_system_object(path);
    return formatted.value_or(false) ? format_byte_size(size) : to_text(size);
}

std::int64_t get_folder_size(const Text& path) {
    std::int64_t total = 0;
    // Only plain file entries add their size; linked files and folder links add nothing.
    walk_folder_tree(to_wide(path), [&total](const WalkEntry& entry) {
        if (entry.kind == WalkEntryKind::file) total += static_cast<std::int64_t>(entry.size);
    });
    return total;
}
