// Stand-in SDK library: answers name searches from an index of every file and folder name on
// the fixed drives, built at the first query by a walk that does not go into links.
// A search text is split at spaces; a name matches when it holds every term, without regard
// to case. A result's path is its folder without a trailing "\" ("C:" for a drive root).
// Like the real library, it only answers while an engine window runs. VASK_STANDIN_ROOTS, when
// set, names the folders to index instead of the fixed drives.
#include <windows.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

struct Entry {
    std::wstring name;
    std::wstring folder;
    std::wstring lower_name;
};

std::vector<Entry> catalogue;
bool indexed = false;
std::wstring search_text;
DWORD sort_order = 1;
std::vector<std::string> result_names;
std::vector<std::string> result_paths;

std::wstring lower(std::wstring text) {
    if (!text.empty()) CharLowerBuffW(&text[0], static_cast<DWORD>(text.size()));
    return text;
}

std::string to_ansi(const std::wstring& text) {
    if (text.empty()) return std::string();
    const int size = WideCharToMultiByte(CP_ACP, 0, text.c_str(), -1, nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<std::size_t>(size > 0 ? size : 1), '\0');
    WideCharToMultiByte(CP_ACP, 0, text.c_str(), -1, &out[0], size, nullptr, nullptr);
    out.resize(out.find('\0'));
    return out;
}

// Tests and benchmarks confine the index to their own folders: VASK_STANDIN_ROOTS lists them,
// separated by ";", each without a trailing "\". The folders' own names are not indexed.
std::vector<std::wstring> roots_from_environment() {
    std::vector<std::wstring> roots;
    wchar_t value[4096];
    const DWORD length = GetEnvironmentVariableW(L"VASK_STANDIN_ROOTS", value, 4096);
    if (length == 0 || length >= 4096) return roots;
    const std::wstring list(value, length);
    for (std::size_t start = 0; start <= list.size();) {
        std::size_t end = list.find(L';', start);
        if (end == std::wstring::npos) end = list.size();
        if (end > start) roots.push_back(list.substr(start, end - start));
        start = end + 1;
    }
    return roots;
}

void build_index() {
    std::vector<std::wstring> pending = roots_from_environment();
    wchar_t roots[512] = L"";
    const DWORD length = pending.empty() ? GetLogicalDriveStringsW(511, roots) : 0;
    for (const wchar_t* root = roots; length && *root; root += wcslen(root) + 1) {
        if (GetDriveTypeW(root) == DRIVE_FIXED) pending.push_back(std::wstring(root, 2));  // "C:"
    }
    while (!pending.empty()) {
        const std::wstring folder = pending.back();
        pending.pop_back();
        WIN32_FIND_DATAW found;
        HANDLE search = FindFirstFileW((folder + L"\\*").c_str(), &found);
        if (search == INVALID_HANDLE_VALUE) continue;
        do {
            const std::wstring name = found.cFileName;
            if (name == L"." || name == L"..") continue;
            catalogue.push_back({name, folder, lower(name)});
            const DWORD attributes = found.dwFileAttributes;
            if ((attributes & FILE_ATTRIBUTE_DIRECTORY) && !(attributes & FILE_ATTRIBUTE_REPARSE_POINT))
                pending.push_back(folder + L"\\" + name);
        } while (FindNextFileW(search, &found));
        FindClose(search);
    }
}

std::vector<std::wstring> terms_of(const std::wstring& text) {
    std::vector<std::wstring> terms;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find(L' ', start);
        if (end == std::wstring::npos) end = text.size();
        if (end > start) terms.push_back(lower(text.substr(start, end - start)));
        start = end + 1;
    }
    return terms;
}

}  // namespace

extern "C" {

__declspec(dllexport) void WINAPI Everything_SetSort(DWORD sort) { sort_order = sort; }

__declspec(dllexport) void WINAPI Everything_SetSearchA(const char* search) {
    search_text.clear();
    if (!search || !*search) return;
    const int units = MultiByteToWideChar(CP_ACP, 0, search, -1, nullptr, 0);
    if (units <= 0) return;
    search_text.assign(static_cast<std::size_t>(units), L'\0');
    MultiByteToWideChar(CP_ACP, 0, search, -1, &search_text[0], units);
    search_text.resize(static_cast<std::size_t>(units) - 1);
}

__declspec(dllexport) BOOL WINAPI Everything_QueryA(BOOL) {
    result_names.clear();
    result_paths.clear();
    if (!FindWindowW(L"EVERYTHING", nullptr)) return FALSE;  // no engine running
    if (!indexed) {
        build_index();
        indexed = true;
    }
    const std::vector<std::wstring> terms = terms_of(search_text);
    std::vector<const Entry*> matches;
    for (const Entry& entry : catalogue) {
        const bool all = std::all_of(terms.begin(), terms.end(), [&](const std::wstring& term) {
            return entry.lower_name.find(term) != std::wstring::npos;
        });
        if (all) matches.push_back(&entry);
    }
    if (sort_order == 1) {
        std::stable_sort(matches.begin(), matches.end(), [](const Entry* a, const Entry* b) {
            if (a->lower_name != b->lower_name) return a->lower_name < b->lower_name;
            return lower(a->folder) < lower(b->folder);
        });
    }
    for (const Entry* entry : matches) {
        result_names.push_back(to_ansi(entry->name));
        result_paths.push_back(to_ansi(entry->folder));
    }
    return TRUE;
}

__declspec(dllexport) DWORD WINAPI Everything_GetNumResults() { return static_cast<DWORD>(result_names.size()); }

__declspec(dllexport) const char* WINAPI Everything_GetResultFileNameA(DWORD index) {
    return index < result_names.size() ? result_names[index].c_str() : nullptr;
}

__declspec(dllexport) const char* WINAPI Everything_GetResultPathA(DWORD index) {
    return index < result_paths.size() ? result_paths[index].c_str() : nullptr;
}

}  // extern "C"
