// Times the scan and the clean on a planted tree of about 200 000 files spread over folders that
// the 55 built-in rules find, each against the least work that could give the same answer:
//   (a) the scan of all rules (the stand-in engine's index already built) against a bare
//       FindFirstFileExW walk that sums the same folders;
//   (b) the clean of those folders and files against a bare delete walk of an identical copy.
// Run it in the scratch prefix (scripts/env.sh): the clean empties the recycle bin, and Wine's
// bin is the Trash under $XDG_DATA_HOME. Usage: scan_clean_bench [files]
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "cleaner/builtin_rules.h"
#include "cleaner/clean.h"
#include "cleaner/fsutil.h"
#include "cleaner/rules.h"
#include "cleaner/scan.h"
#include "cleaner/state.h"
#include "platform/everything.h"
#include "platform/wide_text.h"

namespace {

const wchar_t kBenchRoot[] = L"C:\\vask-bench";
constexpr int kFilesPerFolder = 200;
constexpr DWORD kFileSize = 64;

using Clock = std::chrono::steady_clock;

double seconds_since(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

std::wstring wide(const Text& text) { return to_wide(text).c_str(); }

bool scratch_world() {
    wchar_t value[4096];
    const DWORD length = GetEnvironmentVariableW(L"XDG_DATA_HOME", value, 4096);
    return length > 0 && length < 4096 && std::wstring(value, length).find(L"/.scratch/") != std::wstring::npos;
}

void make_folders(const std::wstring& path) {
    for (std::size_t at = path.find(L'\\', 3); at != std::wstring::npos; at = path.find(L'\\', at + 1))
        CreateDirectoryW(path.substr(0, at).c_str(), nullptr);
    CreateDirectoryW(path.c_str(), nullptr);
}

void write_file(const std::wstring& path, DWORD size) {
    static const std::string bytes(4096, 'x');
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return;
    DWORD written = 0;
    WriteFile(file, bytes.data(), size, &written, nullptr);
    CloseHandle(file);
}

// Where a rule's junk lies below `base`: a path holding the rule's path filter and ending in its
// search name, then the extra path.
std::wstring junk_place(const std::wstring& base, std::size_t index, const JunkRule& rule) {
    const std::wstring name = wide(rule.search_name);
    std::wstring filter = wide(rule.path_filter);
    for (wchar_t& c : filter)
        if (c == L'/') c = L'\\';
    std::wstring path = base + L"\\r" + std::to_wstring(index + 1);
    if (!filter.empty()) path += L"\\" + filter;
    const bool ends_in_name = filter.size() >= name.size() && filter.compare(filter.size() - name.size(), name.size(), name) == 0;
    if (!ends_in_name) path += L"\\" + name;
    return path;
}

// Plants `files` files over the rules' places below `base`: each folder rule's place gets an
// equal share in sub-folders of kFilesPerFolder; a file rule's place is one file.
long long plant(const std::wstring& base, const std::vector<JunkRule>& rules, long long files) {
    long long folder_rules = 0;
    for (const JunkRule& rule : rules) folder_rules += rule.is_file ? 0 : 1;
    const long long share = files / (folder_rules ? folder_rules : 1);
    long long planted = 0;
    for (std::size_t i = 0; i < rules.size(); ++i) {
        const std::wstring place = junk_place(base, i, rules[i]);
        if (rules[i].is_file) {
            make_folders(place.substr(0, place.find_last_of(L'\\')));
            write_file(place, 4096);
            ++planted;
            continue;
        }
        std::wstring extra = wide(rules[i].extra_path);
        for (wchar_t& c : extra)
            if (c == L'/') c = L'\\';
        const std::wstring folder = extra.empty() ? place : place + L"\\" + extra;
        for (long long n = 0; n < share; ++n) {
            const std::wstring sub = folder + L"\\d" + std::to_wstring(n / kFilesPerFolder);
            if (n % kFilesPerFolder == 0) make_folders(sub);
            write_file(sub + L"\\f" + std::to_wstring(n % kFilesPerFolder) + L".tmp", kFileSize);
            ++planted;
        }
    }
    return planted;
}

// The bare walks: the least the scan and the clean could do.
long long bare_size(const std::wstring& folder) {
    long long total = 0;
    WIN32_FIND_DATAW data;
    HANDLE find = FindFirstFileExW((folder + L"\\*").c_str(), FindExInfoBasic, &data, FindExSearchNameMatch, nullptr,
                                   FIND_FIRST_EX_LARGE_FETCH);
    if (find == INVALID_HANDLE_VALUE) return 0;
    do {
        const wchar_t* name = data.cFileName;
        if (name[0] == L'.' && (name[1] == 0 || (name[1] == L'.' && name[2] == 0))) continue;
        if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
            if (!(data.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT)) total += bare_size(folder + L"\\" + name);
        } else {
            total += (static_cast<long long>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
        }
    } while (FindNextFileW(find, &data));
    FindClose(find);
    return total;
}

void bare_delete(const std::wstring& folder) {
    WIN32_FIND_DATAW data;
    HANDLE find = FindFirstFileExW((folder + L"\\*").c_str(), FindExInfoBasic, &data, FindExSearchNameMatch, nullptr,
                                   FIND_FIRST_EX_LARGE_FETCH);
    if (find != INVALID_HANDLE_VALUE) {
        do {
            const wchar_t* name = data.cFileName;
            if (name[0] == L'.' && (name[1] == 0 || (name[1] == L'.' && name[2] == 0))) continue;
            const std::wstring path = folder + L"\\" + name;
            if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
                bare_delete(path);
            else
                DeleteFileW(path.c_str());
        } while (FindNextFileW(find, &data));
        FindClose(find);
    }
    RemoveDirectoryW(folder.c_str());
}

// The same path below the copy's base instead of the scanned tree's.
std::wstring in_copy(const Text& path, const std::wstring& tree, const std::wstring& copy) {
    std::wstring w = wide(path);
    while (!w.empty() && w.back() == L'\\') w.pop_back();
    return copy + w.substr(tree.size());
}

// Starts the stand-in engine of the program folder, which the library answers only beside.
HANDLE start_engine(const std::wstring& app) {
    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process = {};
    const std::wstring engine = app + L"\\Vask\\Everything\\Everything.exe";
    if (!CreateProcessW(engine.c_str(), nullptr, nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process))
        return nullptr;
    CloseHandle(process.hThread);
    WaitForInputIdle(process.hProcess, 5000);
    for (int i = 0; i < 100 && !FindWindowW(L"EVERYTHING", nullptr); ++i) Sleep(50);
    return process.hProcess;
}

}  // namespace

int main(int argc, char** argv) {
    if (!scratch_world()) {
        std::fprintf(stderr, "run it in the scratch world (source scripts/env.sh): the clean empties the recycle bin\n");
        return 2;
    }
    const long long files = argc > 1 ? std::atoll(argv[1]) : 200000;

    wchar_t self[MAX_PATH];
    std::wstring app(self, GetModuleFileNameW(nullptr, self, MAX_PATH));
    app.erase(app.find_last_of(L'\\'));
    app += L"\\..\\app";
    SetDllDirectoryW(app.c_str());

    read_junk_rules(builtin_rule_text());
    const std::vector<JunkRule> rules = junk_rules;
    const std::wstring tree = std::wstring(kBenchRoot) + L"\\tree";
    const std::wstring copy = std::wstring(kBenchRoot) + L"\\copy";
    bare_delete(kBenchRoot);
    make_folders(kBenchRoot);

    Clock::time_point start = Clock::now();
    const long long planted = plant(tree, rules, files);
    plant(copy, rules, files);
    std::printf("planted %lld files for %zu rules, twice, in %.1f s\n", planted, rules.size(), seconds_since(start));

    // The engine indexes the tree only; the copy stays out of its sight.
    SetEnvironmentVariableW(L"VASK_STANDIN_ROOTS", tree.c_str());
    HANDLE engine = start_engine(app);
    if (!engine) {
        std::fprintf(stderr, "cannot start the stand-in engine\n");
        return 1;
    }
    start = Clock::now();
    Everything_SetSearchA("");
    if (!Everything_QueryA(TRUE)) {
        std::fprintf(stderr, "the stand-in engine does not answer\n");
        return 1;
    }
    std::printf("engine index built in %.2f s\n", seconds_since(start));

    // The bare walk first and again after the scan: the better of the two counts, so that
    // neither side gains from the other having warmed the file system's caches.
    const auto bare_walk = [](long long& total) {
        const Clock::time_point begin = Clock::now();
        total = 0;
        for (const Text& folder : junk_folders) total += bare_size(wide(folder));
        for (const Text& file : junk_files) {
            WIN32_FILE_ATTRIBUTE_DATA data;
            if (GetFileAttributesExW(wide(file).c_str(), GetFileExInfoStandard, &data))
                total += (static_cast<long long>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
        }
        return seconds_since(begin);
    };
    scan_junk();  // only to learn the folders the bare walk sums
    long long bare_total = 0;
    double bare_scan_time = bare_walk(bare_total);
    start = Clock::now();
    scan_junk();
    const double scan_time = seconds_since(start);
    bare_scan_time = std::min(bare_scan_time, bare_walk(bare_total));

    // Where the scan's time goes: the engine's answers, and the sizing of the found folders.
    start = Clock::now();
    for (const JunkRule& rule : rules) {
        Everything_SetSearchA(rule.search_name.c_str());
        Everything_QueryA(TRUE);
    }
    const double query_time = seconds_since(start);
    start = Clock::now();
    for (const Text& folder : junk_folders) get_folder_size(folder);
    const double sizing_time = seconds_since(start);
    std::printf("of the scan: engine queries %.3f s, folder sizing %.3f s\n", query_time, sizing_time);
    std::printf("scan: %zu folders, %zu files, %lld bytes (bare walk %lld bytes)\n", junk_folders.size(),
                junk_files.size(), static_cast<long long>(junk_total), bare_total);
    std::printf("scan  %.3f s   bare walk   %.3f s   ratio %.2f\n", scan_time, bare_scan_time, scan_time / bare_scan_time);

    // The same folders and files of the copy, in the same order, emptied without the clean's
    // care: no guard, no link test, no read-only handling, no re-creation.
    std::vector<std::wstring> copy_folders, copy_files;
    for (const Text& folder : junk_folders) copy_folders.push_back(in_copy(folder, tree, copy));
    for (const Text& file : junk_files) copy_files.push_back(in_copy(file, tree, copy));
    start = Clock::now();
    clean_junk();
    const double clean_time = seconds_since(start);
    start = Clock::now();
    for (const std::wstring& folder : copy_folders) bare_delete(folder);
    for (const std::wstring& file : copy_files) DeleteFileW(file.c_str());
    const double bare_clean_time = seconds_since(start);
    std::printf("clean %.3f s   bare delete %.3f s   ratio %.2f\n", clean_time, bare_clean_time,
                clean_time / bare_clean_time);

    TerminateProcess(engine, 0);
    CloseHandle(engine);
    bare_delete(kBenchRoot);
    return 0;
}
