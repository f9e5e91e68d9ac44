#include "cleaner/clean.h"

#include <windows.h>

#include <string>

#include "cleaner/fsutil.h"
#include "cleaner/state.h"
#include "platform/controls.h"
#include "platform/files.h"
#include "platform/tree_walk.h"
#include "platform/wide_text.h"
#include "platform/window.h"
#include "support/encoding.h"

namespace {

constexpr int kDriveRootLength = 3;  // "C:\"
const char kCleaningTitle[] = "清理垃圾中,请勿关闭...";
const char kScanTitle[] = "扫描垃圾";

// The units of a UTF-16 byte array up to its first NUL unit.
std::wstring wide_path(const ByteArray& utf16_path) {
    const ByteArray units = cut_utf16_at_nul(utf16_path);
    return std::wstring(reinterpret_cast<const wchar_t*>(units.data()), units.size() / 2);
}

// Replaces every `doubled` by `single` until none is left.
Text collapse_separators(Text text, const Text& doubled, const Text& single) {
    while (text_find(text, doubled) != -1) text = text_replace(text, doubled, single);
    return text;
}

bool is_drive_root(const std::wstring& path) {
    return path.size() == kDriveRootLength && path[1] == L':' && (path[2] == L'\\' || path[2] == L'/');
}

}  // namespace

void clean_junk() {
    write_unit_property(scan_button, button_disabled, true);
    write_unit_property(scan_button, button_title, kCleaningTitle);
    empty_recycle_bin(false);
    // By index: the lists stay as they are, but a pump may run anything.
    for (std::size_t i = 0; i < junk_folders.size(); ++i) {
        Text folder = junk_folders[i];
        if (text_ends_with(folder, "\\")) folder.pop_back();
        clean_folder(folder);
        if (!pump_messages()) return;
    }
    for (std::size_t i = 0; i < junk_files.size(); ++i) {
        const Text file = junk_files[i];
        if (!remove_file(file)) file_delete(file);
        if (!pump_messages()) return;
    }
    write_unit_property(scan_button, button_disabled, false);
    write_unit_property(scan_button, button_title, kScanTitle);
}

void clean_folder(const Text& path) {
    Text folder = path;
    if (!text_ends_with(folder, "\\")) folder += "\\";
    if (!check_drive_path(folder, true) || !is_directory(folder) || is_link(folder)) return;
    delete_tree(folder);
    recreate_directory(folder);
}

bool check_drive_path(const Text& path, Optional<bool> strict) {
    Text copy = collapse_separators(path, "\\\\", "\\");
    copy = collapse_separators(copy, "//", "/");
    const Text first = text_upper(text_left(copy, 1));
    if (first.empty() || first[0] < 'A' || first[0] > 'Z') return false;
    if (text_find(copy, ":\\") == -1 && text_find(copy, ":/") == -1) return false;
    if (strict.value_or(false)) {
        if (text_length(copy) == kDriveRootLength || has_dot_segment(copy)) return false;
        // Whatever else Windows still resolves to a drive root.
        std::wstring full;
        if (!get_full_path(to_wide(copy), full) || is_drive_root(full)) return false;
    }
    return true;
}

bool has_dot_segment(const Text& path) {
    // Split on whole characters (a trail byte may be 0x5C); no byte of a double-byte
    // character is a dot or a space.
    for (const Text& name : text_split(text_replace(path, "/", "\\"), "\\"))
        if (!name.empty() && name.find_first_not_of(". ") == Text::npos) return true;
    return false;
}

bool is_directory(const Text& path) { return is_directory_wide(ansi_to_utf16(path)); }

bool is_directory_wide(const ByteArray& utf16_path) {
    const std::wstring path = wide_path(utf16_path);
    return path_is_directory(path.c_str()) == FILE_ATTRIBUTE_DIRECTORY;
}

bool is_link(const Text& path) {
    std::wstring link = to_wide(path);
    while (link.size() > kDriveRootLength && (link.back() == L'\\' || link.back() == L'/')) link.pop_back();
    DWORD attributes;
    return get_file_attributes(link.c_str(), attributes) && (attributes & FILE_ATTRIBUTE_REPARSE_POINT);
}

bool delete_tree(const Text& path) { return delete_tree_wide(ansi_to_utf16(path)); }

bool delete_tree_wide(const ByteArray& utf16_path) {
    std::wstring root;
    if (!walk_root_path(wide_path(utf16_path), root)) return false;
    walk_folder_tree(root, [](const WalkEntry& entry) {
        switch (entry.kind) {
        case WalkEntryKind::file:
            // A link to a file is deleted as itself; its attributes may be its target's.
            if ((entry.attributes & FILE_ATTRIBUTE_READONLY) && !(entry.attributes & FILE_ATTRIBUTE_REPARSE_POINT))
                set_file_attributes(entry.path.c_str(), entry.attributes & ~FILE_ATTRIBUTE_READONLY);
            delete_file(entry.path.c_str());
            break;
        case WalkEntryKind::linked_file:
            break;  // deleting it would delete what it points at
        case WalkEntryKind::folder_link:
        case WalkEntryKind::folder_done:
            remove_directory(entry.path.c_str());
            break;
        }
    });
    return remove_directory(root.c_str());
}

bool recreate_directory(const Text& path) {
    const ByteArray utf16 = ansi_to_utf16(path);
    create_directory_chain(utf16);
    return is_directory_wide(utf16);
}

void create_directory_chain(const ByteArray& utf16_path) {
    if (utf16_path.size() < 8) return;
    // The prefix built so far, always followed by NUL units.
    ByteArray prefix(utf16_path.size() + 2, 0);
    const wchar_t* prefix_path = reinterpret_cast<const wchar_t*>(prefix.data());
    int separators = 0;
    for (std::size_t offset = 0; offset + 1 < utf16_path.size(); offset += 2) {
        const std::uint16_t unit = static_cast<std::uint16_t>(peek_byte(utf16_path.data(), static_cast<int>(offset)) |
                                                              peek_byte(utf16_path.data(), static_cast<int>(offset + 1)) << 8);
        if (unit == 0) break;
        if (unit == L'\\') {
            // The first "\" follows the drive, which is never created.
            if (separators > 0) create_directory(prefix_path);
            ++separators;
        }
        poke_wchar(prefix.data(), offset, unit);
    }
    create_directory(prefix_path);
}

bool is_own_file(const Text& path) { return opens_as_itself(to_wide(path)); }

bool remove_file(const Text& path) { return is_own_file(path) && delete_file_ansi(path.c_str()); }

bool file_delete(const Text& path) { return is_own_file(path) && delete_file(to_wide(path).c_str()); }
