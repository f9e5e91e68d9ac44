// The stand-in search engine's library answers as the program expects: name search by
// case-insensitive terms, results sorted by name, a result's path its folder without "\".
// It answers only while an engine window exists; this test makes one in its own process.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "gui/desktop.h"
#include "support/engine_window.h"

namespace {

using SetSearch = void(WINAPI*)(const char*);
using SetSort = void(WINAPI*)(DWORD);
using Query = BOOL(WINAPI*)(BOOL);
using Count = DWORD(WINAPI*)();
using Result = const char*(WINAPI*)(DWORD);

void plant(const std::wstring& path) {
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    DWORD written = 0;
    WriteFile(file, "x", 1, &written, nullptr);
    CloseHandle(file);
}

class StandinEngine : public ::testing::Test {
protected:
    void SetUp() override {
        end_engines();  // one left by an earlier test would answer in place of none
        CreateDirectoryW(L"C:\\vask-test", nullptr);
        CreateDirectoryW(L"C:\\vask-test\\standin", nullptr);
        CreateDirectoryW(L"C:\\vask-test\\standin\\Alpha Temp Beta", nullptr);
        plant(L"C:\\vask-test\\standin\\zeta-VASKUNIQUE.txt");
        plant(L"C:\\vask-test\\standin\\Alpha Temp Beta\\alpha-vaskunique.log");
        plant(L"C:\\vaskunique-root.txt");

        wchar_t self[MAX_PATH];
        // GetModuleFileNameW returns the length it copied, and cutting at the last backslash
        // leaves the test's own folder; for "C:\b\tests\t.exe" the library is loaded from
        // "C:\b\tests\..\app\everything32.dll".
        std::wstring folder(self, GetModuleFileNameW(nullptr, self, MAX_PATH));
        folder.erase(folder.find_last_of(L'\\'));
        library_ = LoadLibraryW((folder + L"\\..\\app\\everything32.dll").c_str());
        ASSERT_NE(library_, nullptr);
        // Each export goes through void* to its typed pointer; a missing export leaves null, which
        // the single check after the six lookups catches.
        set_search_ = reinterpret_cast<SetSearch>(reinterpret_cast<void*>(GetProcAddress(library_, "Everything_SetSearchA")));
        set_sort_ = reinterpret_cast<SetSort>(reinterpret_cast<void*>(GetProcAddress(library_, "Everything_SetSort")));
        query_ = reinterpret_cast<Query>(reinterpret_cast<void*>(GetProcAddress(library_, "Everything_QueryA")));
        count_ = reinterpret_cast<Count>(reinterpret_cast<void*>(GetProcAddress(library_, "Everything_GetNumResults")));
        name_ = reinterpret_cast<Result>(reinterpret_cast<void*>(GetProcAddress(library_, "Everything_GetResultFileNameA")));
        path_ = reinterpret_cast<Result>(reinterpret_cast<void*>(GetProcAddress(library_, "Everything_GetResultPathA")));
        ASSERT_TRUE(set_search_ && set_sort_ && query_ && count_ && name_ && path_);
    }

    // Only the root file is deleted; the files under the test folder stay and are rewritten by
    // CREATE_ALWAYS in the next SetUp.
    void TearDown() override {
        if (engine_window_) DestroyWindow(engine_window_);
        DeleteFileW(L"C:\\vaskunique-root.txt");
        if (library_) FreeLibrary(library_);
    }

    void make_engine_window() {
        engine_window_ = create_engine_window();
        ASSERT_NE(engine_window_, nullptr);
    }

    // "path|name" of every result of a search.
    std::vector<std::string> search(const char* text) {
        // Sort and search text are set again before each query, so one call to search never
        // depends on an earlier one.
        set_sort_(1);
        set_search_(text);
        query_(TRUE);
        std::vector<std::string> results;
        // count_() is read again on every pass. The root file's folder comes back as "C:", so its
        // entry is "C:|vaskunique-root.txt".
        for (DWORD i = 0; i < count_(); ++i) results.push_back(std::string(path_(i)) + "|" + name_(i));
        return results;
    }

    HMODULE library_ = nullptr;
    HWND engine_window_ = nullptr;
    SetSearch set_search_ = nullptr;
    SetSort set_sort_ = nullptr;
    Query query_ = nullptr;
    Count count_ = nullptr;
    Result name_ = nullptr;
    Result path_ = nullptr;
};

TEST_F(StandinEngine, FindsNamesByTermsSortedByName) {
    // The window comes first because the library answers only while one exists.
    make_engine_window();
    // In name order regardless of case: "alpha…" before "vaskunique…" before "zeta…", whatever
    // their folders.
    const std::vector<std::string> expected = {
        "C:\\vask-test\\standin\\Alpha Temp Beta|alpha-vaskunique.log",
        "C:|vaskunique-root.txt",
        "C:\\vask-test\\standin|zeta-VASKUNIQUE.txt",
    };
    EXPECT_EQ(search("VaskUnique"), expected);
    // All terms must match. "ALPHA" also matches the folder "Alpha Temp Beta", but that name lacks
    // "vaskunique", so one result remains.
    EXPECT_EQ(search("vaskunique ALPHA"), std::vector<std::string>{expected[0]});
    // Folders are results too. No file name holds both terms, so only the folder comes back.
    EXPECT_EQ(search("temp beta"), std::vector<std::string>{"C:\\vask-test\\standin|Alpha Temp Beta"});
    EXPECT_TRUE(search("vaskunique nothing-like-this").empty());
    // Index 99 lies past the zero results of the last search, so both lookups give null.
    EXPECT_EQ(name_(99), nullptr);
    EXPECT_EQ(path_(99), nullptr);
}

TEST_F(StandinEngine, AnswersNothingWithoutAnEngine) {
    if (FindWindowW(L"EVERYTHING", nullptr)) GTEST_SKIP() << "an engine runs in this prefix";
    set_search_("vaskunique");
    // No engine window was made in this test, so the query fails and leaves no results.
    EXPECT_FALSE(query_(TRUE));
    EXPECT_EQ(count_(), 0u);
}

}  // namespace
