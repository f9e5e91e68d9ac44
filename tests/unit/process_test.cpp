/*
 * Tests for run_program and is_process_running. The RunProgram fixture starts start_probe.exe,
 * which writes its start flags, show value and working folder to a report file. run parses that
 * file so each test can check how run_program passed on its show mode and folder. SetUp fixes the
 * probe and report paths that run uses, and TearDown removes the report.
 */
#include <gtest/gtest.h>
#include <windows.h>

#include <fstream>
#include <sstream>

#include "platform/process.h"
#include "platform/program.h"
#include "platform/wide_text.h"

namespace {

// start_probe.exe is built beside this program; it writes "flags show folder" into a file.
class RunProgram : public ::testing::Test {
protected:
    void TearDown() override { DeleteFileW(to_wide(report_).c_str()); }
    void SetUp() override {
        probe_ = program_directory() + "\\start_probe.exe";
        wchar_t temp[MAX_PATH];
        GetTempPathW(MAX_PATH, temp);
        // Tests run side by side: each process has a report file of its own.
        report_ = from_wide(temp) + "start-probe-" + to_text(GetCurrentProcessId()) + ".txt";
        // Removes a report left by an earlier run, so run cannot read stale values.
        DeleteFileW(to_wide(report_).c_str());
    }

    struct Report {
        // 99 is a sentinel that no case expects, so a missing or malformed report fails the checks
        // instead of passing on zeros.
        unsigned long flags = 99;
        unsigned show = 99;
        Text folder;
    };

    // Runs the probe to its end and reads its report.
    Report run(const Text& path, Optional<int> show_mode, Text* folder = nullptr) {
        // Passing true and then reading the report right away relies on the call waiting for the
        // probe to end; a zero result means it did not start.
        EXPECT_NE(run_program(path, "start_probe " + report_, true, show_mode, folder), 0u);
        std::ifstream in(std::string(report_), std::ios::binary);  // the path is ASCII
        std::stringstream bytes;
        bytes << in.rdbuf();
        const std::string raw = bytes.str();
        // The report is read as UTF-16, two bytes per character, so an odd trailing byte is
        // dropped and an empty file skips the memcpy.
        std::wstring line(raw.size() / 2, L'\0');
        if (!line.empty()) memcpy(&line[0], raw.data(), line.size() * 2);
        Report report;
        const std::size_t first = line.find(L' ');
        const std::size_t second = line.find(L' ', first + 1);
        if (first == std::wstring::npos || second == std::wstring::npos) return report;
        report.flags = std::wcstoul(line.c_str(), nullptr, 10);
        report.show = static_cast<unsigned>(std::wcstoul(line.c_str() + first + 1, nullptr, 10));
        // The folder is everything after the second space, so a folder containing spaces stays
        // whole.
        report.folder = from_wide(line.c_str() + second + 1);
        return report;
    }

    Text probe_;
    Text report_;
};

TEST_F(RunProgram, ShowModeTable) {
    struct Case {
        Optional<int> mode;
        unsigned long flags;
        unsigned show;  // only meaningful with the flag
    };
    const Case cases[] = {
        {1, STARTF_USESHOWWINDOW, SW_HIDE},
        {3, STARTF_USESHOWWINDOW, SW_SHOWMINIMIZED},
        {4, STARTF_USESHOWWINDOW, SW_SHOWMAXIMIZED},
        {5, STARTF_USESHOWWINDOW, SW_SHOWNOACTIVATE},
        {6, STARTF_USESHOWWINDOW, SW_MINIMIZE},
        {2, 0, 0},
        {0, 0, 0},
        {7, 0, 0},
        {{}, 0, 0},
    };
    for (const auto& c : cases) {
        const Report report = run(probe_, c.mode);
        const int mode = c.mode.value_or(-1);
        // Only the STARTF_USESHOWWINDOW bit is compared. Modes 1 and 3 to 6 must set it with the
        // listed show value; 0, 2, 7 and no mode must leave it clear, and then the show value is
        // not checked.
        EXPECT_EQ(report.flags & STARTF_USESHOWWINDOW, c.flags) << "mode " << mode;
        if (c.flags) {
            EXPECT_EQ(report.show, c.show) << "mode " << mode;
        }
    }
}

TEST_F(RunProgram, StartsInTheProgramsFolderWhenNoneIsGiven) {
    Text folder;
    const Report report = run(probe_, {}, &folder);
    // An empty folder argument is filled in with the program's folder plus a final backslash,
    // while the probe reports its folder without one.
    EXPECT_EQ(folder, program_directory() + "\\");  // written back, with its final backslash
    EXPECT_EQ(text_compare(report.folder, program_directory(), true), 0);

    // The same for an omitted folder argument.
    EXPECT_EQ(text_compare(run(probe_, {}).folder, program_directory(), true), 0);
}

TEST_F(RunProgram, StartsInTheGivenFolder) {
    wchar_t temp[MAX_PATH];
    GetTempPathW(MAX_PATH, temp);
    Text folder = from_wide(temp);  // ends with "\"
    const Report report = run(probe_, {}, &folder);
    EXPECT_EQ(folder, from_wide(temp));
    // The given folder comes back unchanged, and the probe's folder lacks the final backslash, so
    // one is appended before comparing.
    EXPECT_EQ(text_compare(report.folder + "\\", folder, true), 0);
}

TEST_F(RunProgram, PathWithoutBackslashStartsInTheCallersFolder) {
    wchar_t before[MAX_PATH];
    GetCurrentDirectoryW(MAX_PATH, before);
    ASSERT_TRUE(SetCurrentDirectoryW(to_wide(program_directory()).c_str()));
    Text folder;
    const Report report = run("start_probe.exe", {}, &folder);
    // Restored before the checks, so a failure cannot leave later tests in another folder.
    SetCurrentDirectoryW(before);
    // A bare program name leaves the folder argument empty, and the probe inherits the current
    // folder set above.
    EXPECT_EQ(folder, "");
    EXPECT_EQ(text_compare(report.folder, program_directory(), true), 0);
}

TEST_F(RunProgram, MissingProgramGivesZero) {
    Text folder;
    EXPECT_EQ(run_program(program_directory() + "\\no-such-program.exe", {}, false, 1, &folder), 0u);
    EXPECT_EQ(run_program("", {}), 0u);
}

TEST_F(RunProgram, SuppliedProcessInformationKeepsTheHandles) {
    PROCESS_INFORMATION info = {};
    // With info supplied the handles stay open: the caller must wait on and close both.
    const std::uint32_t id = run_program(probe_, "start_probe " + report_, false, {}, nullptr, &info);
    ASSERT_NE(id, 0u);
    EXPECT_EQ(info.dwProcessId, id);
    EXPECT_EQ(WaitForSingleObject(info.hProcess, 10000), WAIT_OBJECT_0);  // the handle is still open
    DWORD code = 1;
    EXPECT_TRUE(GetExitCodeProcess(info.hProcess, &code));
    EXPECT_EQ(code, 0u);
    EXPECT_TRUE(CloseHandle(info.hProcess));
    EXPECT_TRUE(CloseHandle(info.hThread));
}

TEST(IsProcessRunning, ComparesImageNamesWithoutCaseUnlessAsked) {
    // This test program itself is a running process.
    EXPECT_TRUE(is_process_running("unit_tests.exe"));
    EXPECT_TRUE(is_process_running("UNIT_TESTS.EXE"));
    EXPECT_TRUE(is_process_running("unit_tests.exe", true));
    // With true the comparison keeps case, so the upper-case name no longer matches.
    EXPECT_FALSE(is_process_running("UNIT_TESTS.EXE", true));
    // Only the full image name matches.
    EXPECT_FALSE(is_process_running("unit_tests"));
    EXPECT_FALSE(is_process_running("no-such-program.exe"));
}

}  // namespace
