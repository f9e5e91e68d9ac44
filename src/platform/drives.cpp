#include "platform/drives.h"

#include <windows.h>

#include <vector>

TextArray list_logical_drives(int buffer_length) {
    TextArray roots;
    if (buffer_length < 1) return roots;
    std::vector<char> buffer(buffer_length, 0);
    // The result is the length written without the list's last NUL; more than the buffer
    // holds is the length needed, and nothing was written.
    const DWORD length = GetLogicalDriveStringsA(static_cast<DWORD>(buffer_length), buffer.data());
    if (length == 0 || length >= static_cast<DWORD>(buffer_length)) return roots;
    // Each root ends with a NUL; the piece after the last one is empty and not taken.
    std::size_t start = 0;
    for (std::size_t i = 0; i < length; ++i) {
        if (buffer[i] != 0) continue;
        roots.emplace_back(buffer.data() + start, i - start);
        start = i + 1;
    }
    return roots;
}

unsigned get_drive_type(const Text& root) { return GetDriveTypeA(root.c_str()); }
