#include "platform/tree_walk.h"

#include <vector>

#include "platform/files.h"

namespace {

bool is_separator(wchar_t c) { return c == L'\\' || c == L'/'; }

bool is_dot_entry(const WIN32_FIND_DATAW& data) {
    const wchar_t* name = data.cFileName;
    return name[0] == L'.' && (name[1] == 0 || (name[1] == L'.' && name[2] == 0));
}

struct Level {
    FindHandle find;
    std::size_t path_length;  // length of this folder's path
    DWORD attributes;         // this folder's attributes
};

enum class Listing { opened, empty, unreadable };

// Opens the listing of the folder at `path` as a new level; `data` gets its first entry.
Listing open_level(std::wstring& path, DWORD attributes, std::vector<Level>& levels,
                   WIN32_FIND_DATAW& data) {
    const std::size_t length = path.size();
    path += L"\\*";
    Level level{FindHandle(), length, attributes};
    bool empty = false;
    const bool listed = level.find.find_first(path.c_str(), data, &empty);
    path.resize(length);
    if (!listed) return empty ? Listing::empty : Listing::unreadable;
    levels.push_back(std::move(level));
    return Listing::opened;
}

}  // namespace

bool walk_root_path(const std::wstring& root, std::wstring& path) {
    if (root.empty()) return false;
    std::wstring full;
    if (!get_full_path(root, full)) return false;
    // A trailing separator hides a link's reparse bit (Wine); a drive root keeps its own.
    while (full.size() > 3 && is_separator(full.back())) full.pop_back();
    DWORD attributes;
    if (!get_file_attributes(full.c_str(), attributes)) return false;
    if (!(attributes & FILE_ATTRIBUTE_DIRECTORY) || (attributes & FILE_ATTRIBUTE_REPARSE_POINT)) return false;
    if (is_separator(full.back())) full.pop_back();
    if (full.compare(0, 4, L"\\\\?\\") == 0 || full.compare(0, 4, L"\\\\.\\") == 0)
        path = full;
    else if (full.compare(0, 2, L"\\\\") == 0)
        path = L"\\\\?\\UNC\\" + full.substr(2);
    else
        path = L"\\\\?\\" + full;
    return true;
}

bool walk_folder_tree(const std::wstring& root, const WalkVisitor& visit) {
    std::wstring path;
    if (!walk_root_path(root, path)) return false;

    std::vector<Level> levels;
    WIN32_FIND_DATAW data;
    bool have_entry = open_level(path, 0, levels, data) == Listing::opened;
    while (!levels.empty()) {
        if (!have_entry) {
            // This level is listed to its end: report its folder, unless it is the root.
            const std::size_t length = levels.back().path_length;
            const DWORD attributes = levels.back().attributes;
            levels.pop_back();
            if (levels.empty()) break;
            path.resize(length);
            visit(WalkEntry{WalkEntryKind::folder_done, path, attributes, 0});
            have_entry = levels.back().find.find_next(data);
            continue;
        }
        if (is_dot_entry(data)) {
            have_entry = levels.back().find.find_next(data);
            continue;
        }
        path.resize(levels.back().path_length);
        path += L'\\';
        path += data.cFileName;
        const DWORD attributes = data.dwFileAttributes;
        if (!(attributes & FILE_ATTRIBUTE_DIRECTORY)) {
            const std::uint64_t size = (static_cast<std::uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
            // Opening every file costs far more than listing it: only where a link can hide.
            const bool own = !file_links_can_pass_as_files() || opens_as_itself(path);
            const WalkEntryKind kind = own ? WalkEntryKind::file : WalkEntryKind::linked_file;
            visit(WalkEntry{kind, path, attributes, size});
        } else if (attributes & FILE_ATTRIBUTE_REPARSE_POINT) {
            visit(WalkEntry{WalkEntryKind::folder_link, path, attributes, 0});
        } else {
            switch (open_level(path, attributes, levels, data)) {
            case Listing::opened:
                continue;  // `data` holds the new level's first entry
            case Listing::empty:
                visit(WalkEntry{WalkEntryKind::folder_done, path, attributes, 0});
                break;
            case Listing::unreadable:
                break;  // skipped, with everything below it
            }
        }
        have_entry = levels.back().find.find_next(data);
    }
    return true;
}
