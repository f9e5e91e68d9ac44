/*
 * Checks how the program turns dates into text and reads a file's times. Dates are DateTime values
 * in the OLE automation form, so 0 is midnight of 30 December 1899 and each day adds 1.0.
 * format_date_time takes a style, a part and an hour mode, each optional and each with a fallback,
 * while date_time_to_text formats through date and time pictures. get_file_times reads a file's
 * creation, write and access times as style 1 text in local time. The expectations assume a zh_CN
 * locale on a 24-hour clock.
 */
#include <gtest/gtest.h>
#include <windows.h>
#include <oleauto.h>

#include <functional>

#include "cleaner/fsutil.h"
#include "scratch_folder.h"
#include "support/encoding.h"

namespace {

// Unset fields stay zero; if SystemTimeToVariantTime fails the result stays 0, which reads as
// midnight of 30 December 1899.
DateTime make_date(WORD year, WORD month, WORD day, WORD hour, WORD minute, WORD second) {
    SYSTEMTIME st = {};
    st.wYear = year;
    st.wMonth = month;
    st.wDay = day;
    st.wHour = hour;
    st.wMinute = minute;
    st.wSecond = second;
    DateTime date = 0;
    SystemTimeToVariantTime(&st, &date);
    return date;
}

// 7 March 2026, 13:04:05: an afternoon hour tells the two clocks apart.
const DateTime kAfternoon = make_date(2026, 3, 7, 13, 4, 5);

TEST(FormatDateTime, StylePartAndHourModeGrid) {
    struct Case {
        int style;
        int part;
        const char* clock_12;  // hour mode 1
        const char* clock_24;  // hour mode 2, and the zh_CN locale's own clock (hour mode 0)
    };
    // Style picks the separators: 0 Chinese unit characters, 1 dashes and colons, 2 slashes
    // throughout, 3 none. Part picks the fields: 0 all, 1 the date, 2 month and day, 3 the time, 4
    // hours and minutes, 5 minutes and seconds. On the 12-hour clock hour 13 shows as 01 with no
    // afternoon mark.
    const Case cases[] = {
        {0, 0, "2026年03月07日 01时04分05秒", "2026年03月07日 13时04分05秒"},
        {0, 1, "2026年03月07日", "2026年03月07日"},
        {0, 2, "03月07日", "03月07日"},
        {0, 3, "01时04分05秒", "13时04分05秒"},
        {0, 4, "01时04分", "13时04分"},
        {0, 5, "04分05秒", "04分05秒"},
        {1, 0, "2026-03-07 01:04:05", "2026-03-07 13:04:05"},
        {1, 1, "2026-03-07", "2026-03-07"},
        {1, 2, "03-07", "03-07"},
        {1, 3, "01:04:05", "13:04:05"},
        {1, 4, "01:04", "13:04"},
        {1, 5, "04:05", "04:05"},
        {2, 0, "2026/03/07 01/04/05", "2026/03/07 13/04/05"},
        {2, 1, "2026/03/07", "2026/03/07"},
        {2, 2, "03/07", "03/07"},
        {2, 3, "01/04/05", "13/04/05"},
        {2, 4, "01/04", "13/04"},
        {2, 5, "04/05", "04/05"},
        {3, 0, "20260307010405", "20260307130405"},
        {3, 1, "20260307", "20260307"},
        {3, 2, "0307", "0307"},
        {3, 3, "010405", "130405"},
        {3, 4, "0104", "1304"},
        {3, 5, "0405", "0405"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "style " << c.style << " part " << c.part);
        EXPECT_EQ(format_date_time(kAfternoon, c.style, c.part, 1), c.clock_12);
        EXPECT_EQ(format_date_time(kAfternoon, c.style, c.part, 2), c.clock_24);
        // Hour mode 0 and a missing hour mode must both give the 24-hour text, the zh_CN locale's
        // own clock.
        EXPECT_EQ(format_date_time(kAfternoon, c.style, c.part, 0), c.clock_24);
        EXPECT_EQ(format_date_time(kAfternoon, c.style, c.part), c.clock_24);
    }
}

TEST(FormatDateTime, OutOfRangeSelectorsFallBack) {
    struct Case {
        Optional<int> style, part, hour_mode;
        const char* expected;
    };
    const Case cases[] = {
        {7, 0, 2, "2026年03月07日 13时04分05秒"},   // style 7 is style 0
        {-1, 0, 2, "2026年03月07日 13时04分05秒"},  // and so is -1
        {{}, 0, 2, "2026年03月07日 13时04分05秒"},  // and no style at all
        {1, 9, 2, "2026-03-07 13:04:05"},           // part 9 is part 0
        {1, -2, 2, "2026-03-07 13:04:05"},
        {1, {}, 2, "2026-03-07 13:04:05"},
        {1, 0, 5, "2026-03-07 13:04:05"},  // any other hour mode: the locale's clock
    };
    for (const Case& c : cases) EXPECT_EQ(format_date_time(kAfternoon, c.style, c.part, c.hour_mode), c.expected);
}

TEST(FormatDateTime, DateZeroIsMidnightOfThirtiethDecember1899) {
    // Date 0 is midnight, which the 12-hour clock writes as 12; with no part given, the full date
    // and time appear.
    EXPECT_EQ(format_date_time(0.0, 1, {}, 2), "1899-12-30 00:00:00");
    EXPECT_EQ(format_date_time(0.0, 1, {}, 1), "1899-12-30 12:00:00");
    EXPECT_EQ(format_date_time(0.0, 1, 1), "1899-12-30");
}

TEST(FormatDateTime, NoDateMeansNow) {
    // Now is read between two formatted current_time() readings and must equal one of them, which
    // holds when the three calls span at most one change of second; style 3 part 0 gives
    // 4+2+2+2+2+2 = 14 digits.
    const Text before = format_date_time(current_time(), 3);
    const Text now = format_date_time({}, 3);
    const Text after = format_date_time(current_time(), 3);
    EXPECT_EQ(now.size(), 14u);
    EXPECT_TRUE(now == before || now == after) << now;
}

// The expected 1 stands for the 24-hour clock that the zh_CN locale uses, as the grid above
// assumes.
TEST(LocaleHourFormat, ChineseLocaleUsesTheTwentyFourHourClock) { EXPECT_EQ(get_locale_hour_format(), 1); }

TEST(DateTimeToText, PatternsAndFailures) {
    struct Case {
        DateTime date;
        Optional<Text> date_pattern, time_pattern;
        Optional<int> force_24h;
        const char* expected;
    };
    // A picture shorter than three characters, like hh or yy, counts as none, and with no usable
    // picture the result is empty. In a time picture hh is the 12-hour hour and HH the 24-hour
    // one; force_24h of 1 turns hh into the 24-hour form. The date and time parts are joined with
    // nothing between them, so dd. and ss! give 07.05!.
    const Case cases[] = {
        {kAfternoon, {}, {}, {}, ""},                        // no pattern at all
        {kAfternoon, {}, Text("hh"), {}, ""},                // too short to be a part
        {kAfternoon, Text("yy"), Text("ss"), {}, ""},
        {kAfternoon, Text("yyyy"), {}, {}, "2026"},
        {kAfternoon, {}, Text("hh:mm"), {}, "01:04"},        // the picture decides the clock
        {kAfternoon, {}, Text("hh:mm"), 1, "13:04"},         // unless 24 hours are forced
        {kAfternoon, {}, Text("hh:mm"), 2, "01:04"},         // only 1 forces them
        {kAfternoon, Text("dd."), Text("ss!"), {}, "07.05!"},
        {1e7, Text("yyyy-MM-dd"), Text("hh:mm:ss"), {}, ""},  // after year 9999: no calendar date
        // A part longer than the 49 characters its buffer holds is left out.
        {kAfternoon, Text(std::string(60, '-') + "yyyy"), Text("HH:mm"), {}, "13:04"},
    };
    for (const Case& c : cases) EXPECT_EQ(date_time_to_text(c.date, c.date_pattern, c.time_pattern, c.force_24h), c.expected);
}

TEST(FiletimeToDate, ConvertsUtcToLocalDate) {
    // 1 January 2026 00:00:00 UTC as a file time, and back through the local offset.
    SYSTEMTIME utc = {};
    utc.wYear = 2026;
    utc.wMonth = 1;
    utc.wDay = 1;
    FILETIME file_time;
    ASSERT_TRUE(SystemTimeToFileTime(&utc, &file_time));
    FILETIME local_time;
    SYSTEMTIME local;
    // The expected date goes through the same local offset as the machine's clock, so the
    // comparison holds in any time zone, even one where 1 January UTC falls on another local day.
    ASSERT_TRUE(FileTimeToLocalFileTime(&file_time, &local_time) && FileTimeToSystemTime(&local_time, &local));
    EXPECT_EQ(filetime_to_date(file_time),
              make_date(local.wYear, local.wMonth, local.wDay, local.wHour, local.wMinute, local.wSecond));
}

// "yyyy-MM-dd hh:mm:ss" with digits in place of the letters.
bool looks_like_style_1(const Text& text) {
    // Each 'd' in the shape stands for any digit and every other character must match exactly; the
    // length check comes first so the loop never reads past the end of text.
    const Text shape = "dddd-dd-dd dd:dd:dd";
    if (text.size() != shape.size()) return false;
    for (std::size_t i = 0; i < shape.size(); ++i)
        if (shape[i] == 'd' ? !(text[i] >= '0' && text[i] <= '9') : text[i] != shape[i]) return false;
    return true;
}

TEST(GetFileTimes, TellsFilesFromEverythingElse) {
    ScratchFolder scratch;
    scratch.write_file(L"file.log", 10);
    scratch.write_file(L"locked.log", 10);
    scratch.make_folder(L"folder");
    // Held open without read sharing, as another program might.
    HANDLE lock = CreateFileW((scratch / L"locked.log").c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(lock, INVALID_HANDLE_VALUE);

    struct Case {
        const char* name;
        Text path;
        bool read;
    };
    // A readable file gives true and fills all three outputs; a folder, a missing file, a file
    // held without read sharing and an empty path all give false.
    const Case cases[] = {
        {"file", ansi_path(scratch / L"file.log"), true},
        {"folder", ansi_path(scratch / L"folder"), false},
        {"missing", ansi_path(scratch / L"missing.log"), false},
        {"locked", ansi_path(scratch / L"locked.log"), false},
        {"empty path", "", false},
    };
    // The file was just written, so each time's first 10 characters must equal today's date in
    // style 1 part 1, provided the day does not change between writing and reading.
    const Text today = format_date_time({}, 1, 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The outputs start as "unchanged" so a failed read can be seen to leave them alone.
        Text created = "unchanged", written = "unchanged", accessed = "unchanged";
        EXPECT_EQ(get_file_times(c.path, &created, &written, &accessed), c.read);
        if (c.read) {
            for (const Text& t : {created, written, accessed}) {
                EXPECT_TRUE(looks_like_style_1(t)) << t;
                EXPECT_EQ(t.substr(0, 10), today);
            }
        } else {
            EXPECT_EQ(created, "unchanged");
            EXPECT_EQ(written, "unchanged");
            EXPECT_EQ(accessed, "unchanged");
        }
        // Outputs left out change nothing in the answer.
        EXPECT_EQ(get_file_times(c.path), c.read);
        // The wide form takes the path as UTF-16 bytes and must give the same answer as the Text
        // form.
        EXPECT_EQ(get_file_times_wide(ansi_to_utf16(c.path)), c.read);
    }
    CloseHandle(lock);
}

TEST(GetFileTimes, ReadsTheTimesTheFileCarries) {
    ScratchFolder scratch;
    scratch.write_file(L"dated.log", 1);
    // Set in UTC; read back in local time, as the locale's clock writes it.
    SYSTEMTIME st = {};
    // Only the year differs between the three times, so each output can be told apart by its first
    // five characters.
    st.wYear = 2020, st.wMonth = 2, st.wDay = 29, st.wHour = 13, st.wMinute = 4, st.wSecond = 5;
    FILETIME created, accessed, written;
    SystemTimeToFileTime(&st, &created);
    st.wYear = 2021;
    SystemTimeToFileTime(&st, &written);
    st.wYear = 2022;
    SystemTimeToFileTime(&st, &accessed);
    // GENERIC_WRITE includes the write-attributes access that SetFileTime needs.
    HANDLE file = CreateFileW((scratch / L"dated.log").c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    // SetFileTime takes creation, last access and last write in that order, while get_file_times
    // gives created, written and accessed.
    ASSERT_TRUE(SetFileTime(file, &created, &accessed, &written));
    CloseHandle(file);

    Text created_text, written_text, accessed_text;
    ASSERT_TRUE(get_file_times(ansi_path(scratch / L"dated.log"), &created_text, &written_text, &accessed_text));
    // Midday in February: no time zone moves the year.
    EXPECT_EQ(written_text.substr(0, 5), "2021-");
    EXPECT_EQ(accessed_text.substr(0, 5), "2022-");
    // Wine cannot set a creation time: it reports the last-write time in its place.
    if (!running_under_wine()) {
        EXPECT_EQ(created_text.substr(0, 5), "2020-");
    }
}

}  // namespace
