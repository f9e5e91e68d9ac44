// A walk of our own through a folder tree, for sizing and emptying junk folders.
//
// It never enters a link (an entry with the reparse-point attribute: junction, symbolic link,
// mount point), so it cannot loop or wander out of the tree onto another folder or drive;
// such a folder is reported as a link, to be removed as itself. A file whose path opens
// another file (Wine shows a host symbolic link to a file as a plain one) is reported apart,
// so that neither its size nor its deletion reaches what it points at. A folder it cannot list is
// skipped, not fatal. One find handle is open per level being listed, and the levels are kept
// on a heap stack, not the call stack, so a deep tree cannot overflow it. Paths are handed out
// in the "\\?\" form, so entries beyond MAX_PATH are reached as well.
#pragma once

#include <windows.h>

#include <cstdint>
#include <functional>
#include <string>

enum class WalkEntryKind {
    file,         // a file that opens as itself (on Windows a link to a file included)
    linked_file,  // a file path that opens another file, or cannot be opened to tell; never touched
    folder_link,  // a folder with the reparse-point attribute; never entered
    folder_done,  // a folder, reported after everything below it
};

struct WalkEntry {
    WalkEntryKind kind;
    const std::wstring& path;  // full path in the "\\?\" form
    DWORD attributes;
    std::uint64_t size;  // a file's size from its folder listing; 0 for folders
};

using WalkVisitor = std::function<void(const WalkEntry&)>;

// Walks everything below `root`, depth first, each folder's entries in listing order, and
// calls `visit` for each. The root itself is not reported. False, and nothing visited, when
// the root is no folder, is itself a link or does not exist; a root that cannot be listed
// gives true with nothing visited.
bool walk_folder_tree(const std::wstring& root, const WalkVisitor& visit);

// The root as the walk reaches it: absolute, in the "\\?\" form, without a trailing separator.
// False exactly when walk_folder_tree would not start: no folder, itself a link, missing.
bool walk_root_path(const std::wstring& root, std::wstring& path);
