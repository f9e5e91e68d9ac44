/*
 * Gives the folder of the running program's file: the wide module path is cut before its last "\"
 * or "/", and its UTF-16 bytes become a Text through utf16_to_ansi.
 */
#include "platform/program.h"

#include <windows.h>

#include <vector>

#include "support/encoding.h"

Text program_directory() {
    // Wide call: the folder may hold characters outside the machine's code page.
    std::vector<wchar_t> path(32768);
    const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    // A length equal to the buffer's size means the path was cut short, so it gives an empty text,
    // as a failure does.
    if (length == 0 || length >= path.size()) return Text();
    const std::size_t slash = std::wstring(path.data(), length).find_last_of(L"\\/");
    ByteArray wide(reinterpret_cast<const std::uint8_t*>(path.data()),
                   reinterpret_cast<const std::uint8_t*>(path.data() + (slash == std::wstring::npos ? 0 : slash)));
    return utf16_to_ansi(wide);
}
