// The clean: the second press of the button. It empties the recycle bins, empties every folder
// the scan found (deleted with everything in it, then created again) and deletes every file the
// scan found. Nothing is reported: what cannot be deleted stays.
#pragma once

#include "support/text.h"

// The clean: empties the recycle bins, then each folder of junk_folders, then deletes each file
// of junk_files (tried twice); the button is disabled meanwhile and offers the scan again at the
// end. Rows, total and found lists stay. A window closed meanwhile stops it after its current
// step.
void clean_junk();

// Empties one found folder. The folder is deleted and created again only when check_drive_path
// (strict) accepts the path and it names an existing folder that is no link; otherwise nothing
// happens. A link would lead the deletion onto whatever it points at, outside the junk.
void clean_folder(const Text& path);

// True when the path may be touched: its first character is a letter A to Z (either case) and
// it holds ":\" or ":/", tested on a copy in which doubled separators are collapsed. Strict
// also refuses a drive root ("C:\", "C:/"), any path that resolves to one ("C:\.",
// "C:\x\.."), and any path with a dot segment (has_dot_segment): such a path may name a
// folder other than the one found.
bool check_drive_path(const Text& path, Optional<bool> strict = {});

// True when a name between separators ("\" or "/") is "." or "..", or any other name of dots
// and spaces alone: Windows trims trailing dots and spaces from a name, so "..." or ". " reads
// as "." (Wine as well). Empty names, from doubled separators, do not count.
bool has_dot_segment(const Text& path);

// True for an existing folder (a link to one included).
bool is_directory(const Text& path);
// The same for a UTF-16 path; it ends at its first NUL unit.
bool is_directory_wide(const ByteArray& utf16_path);

// True when the path names a link (junction, symbolic link, mount point) itself, asked without
// a trailing separator, which would hide the link under Wine.
bool is_link(const Text& path);

// Deletes the folder with everything below it, depth first: read-only files are made writable
// first, links are removed and never entered, and a file that opens as another one (a link
// Wine shows as a plain file) stays. Nothing happens to a folder that is itself a link. True when the folder is gone; a file that cannot be deleted keeps it and its parents.
bool delete_tree(const Text& path);
bool delete_tree_wide(const ByteArray& utf16_path);

// Creates the folder and every missing folder above it; true when it exists afterwards.
bool recreate_directory(const Text& path);
// For C:\A\B\ it creates C:\A, then C:\A\B, then C:\A\B\ (there already). The drive is never
// created, and a path of fewer than three characters is left alone. Failures are not tested:
// an existing folder simply stays.
void create_directory_chain(const ByteArray& utf16_path);

// True when the path opens the very file it names. False for a link that opens as its target
// (as Wine shows a host symbolic link to a file) and for a path that cannot be opened to tell:
// the clean deletes no such file, and the scan counts none.
bool is_own_file(const Text& path);

// DeleteFileA: the path in the machine's ANSI code page. Only a file that is_own_file accepts.
bool remove_file(const Text& path);
// The second try at a found file: the path read as code page 936 whatever the machine's code
// page, so a Chinese name that DeleteFileA could not read is reached. Only an own file.
bool file_delete(const Text& path);
