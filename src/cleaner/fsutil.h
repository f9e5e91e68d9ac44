// File times and date-time text; drives, recycle bins and sizes. Nothing here shows anything
// to the user: every failure turns into a value.
#pragma once

#include <windows.h>

#include <cstdint>

#include "platform/datetime.h"
#include "support/text.h"

// ---- File times and date-time text ----

// Opens the path as a file (read access, read sharing, no backup semantics) and writes its
// created, last-written and last-accessed times as style-1 texts. A folder, a missing or
// empty path, or a file someone holds open without read sharing gives false and leaves
// every output as it was: the scan tells files from folders by it. Outputs the caller leaves
// out (null) are computed and dropped.
bool get_file_times(const Text& path, Text* created_out = nullptr, Text* written_out = nullptr,
                    Text* accessed_out = nullptr);
// The same for a UTF-16 path with its NUL unit; an empty array names no path.
bool get_file_times_wide(const ByteArray& utf16_path, Text* created_out = nullptr,
                         Text* written_out = nullptr, Text* accessed_out = nullptr);

// A UTC file time as a local date; a failed conversion hands on zeros (the date 0).
DateTime filetime_to_date(const FILETIME& file_time);

// The date (absent: now) in one of four styles:
//   0 "yyyy年MM月dd日 hh时mm分ss秒"  1 "yyyy-MM-dd hh:mm:ss"  2 "yyyy/MM/dd hh/mm/ss"
//   3 "yyyyMMddhhmmss"                (any other style, or none, is 0)
// and one of six parts: 0 date and time (also any value outside 0..5), 1 date, 2 month and
// day, 3 time, 4 hour and minute, 5 minute and second. Hour mode 1 is the 12-hour clock,
// 2 the 24-hour clock, anything else the locale's. No AM/PM indicator is ever written.
Text format_date_time(Optional<DateTime> date = {}, Optional<int> style = {}, Optional<int> part = {},
                      Optional<int> hour_mode = {});

// 1 when the user's locale uses the 24-hour clock, otherwise (or when unreadable) 0.
int get_locale_hour_format();

// The date part (GetDateFormat picture, used when at least 3 bytes long) followed by the time
// part (GetTimeFormat picture, likewise; forced to 24 hours when force_24h is exactly 1).
// "" when neither pattern is supplied or the date is no calendar date. A part the formatter
// cannot write (say it does not fit 49 characters) is left out.
Text date_time_to_text(DateTime date, Optional<Text> date_pattern = {}, Optional<Text> time_pattern = {},
                       Optional<int> force_24h = {});

// ---- Drives, recycle bins and sizes ----

// Selectors of list_drives_by_type; these are not the system's drive type codes.
enum DriveSelector { kDrivesFixed = 1, kDrivesCdRom = 2, kDrivesRemovable = 3, kDrivesOther = 4 };

// Replaces roots_out with the roots ("C:\") of one kind, in drive-letter order, and returns
// how many: 0, 1 or absent fixed drives; 2 CD-ROM drives; 3 removable drives; any other value
// all other drives (unknown type, no root directory, network, RAM disk).
int list_drives_by_type(Optional<int> type, TextArray& roots_out);

// One drive's recycle bin. Each field is the system's 64-bit count reduced to 32 bits: exact
// from 0 to 2,147,483,647, 0x80000001 for anything larger.
struct RecycleBinInfo {
    std::int32_t item_count = 0;
    std::int32_t size = 0;
};

// The bin of `root` (absent: the drive that holds the program). Counts stay 0 when the query
// fails.
RecycleBinInfo query_recycle_bin(Optional<Text> root = {});
// The same bin's size as the system counts it, in 64 bits: exact at any size. 0 when the query
// fails.
std::int64_t query_recycle_bin_size(const Text& root);
// The path handed to the shell: a root of at most 3 bytes gains a "\" ("C:\" becomes "C:\\",
// "C:" becomes "C:\"); a longer one goes as it is.
Text recycle_bin_query_path(const Text& root);
// 0x80000001 when the high half, read as signed, is above 0 or the low half is 0x80000000 or
// more; otherwise the low half.
std::int32_t reduce_recycle_bin_count(std::int64_t count);

// Empties the bins of all drives. Without confirm (the default) the shell asks nothing and
// shows no progress and plays no sound; with it the shell asks first. True on S_OK.
bool empty_recycle_bin(Optional<bool> confirm = {});

// The formatter's short size text in which "0 字节" becomes "0" and every "字节" becomes "B":
// "0", "1023 B", "1.00 KB", "117 MB".
Text format_byte_size(std::int64_t size);

// A file's size in decimal digits, or as format_byte_size when formatted. Read through
// _lopen and GetFileSizeEx; a size of 0 is asked again of the FileSystemObject's
// GetFile().Size. "0" for anything that is no file that can be sized.
Text get_file_size(const Text& path, Optional<bool> formatted = {});

// The sum of the sizes of all files in the folder and all its sub-folders, from a walk that
// never enters a link and skips what it cannot read; a file that opens as another one (a link
// Wine shows as a plain file) counts nothing, as the clean leaves it. 0 for a missing path, a
// file's path, a folder that is itself a link, or an empty folder. Never -1: no COM object is
// involved.
std::int64_t get_folder_size(const Text& path);
