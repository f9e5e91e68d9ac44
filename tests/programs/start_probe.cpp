// Started by the process tests: writes what it was started with into the file named by its
// last command-line argument, as one line "flags show folder".
#include <windows.h>

#include <cstdio>
#include <cwchar>

int main() {
    int count = 0;
    wchar_t** arguments = CommandLineToArgvW(GetCommandLineW(), &count);
    if (!arguments || count < 2) return 2;
    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    GetStartupInfoW(&startup);
    wchar_t folder[MAX_PATH] = L"";
    GetCurrentDirectoryW(MAX_PATH, folder);
    FILE* out = _wfopen(arguments[count - 1], L"wb");
    if (!out) return 3;
    // UTF-16 as it is, so that the test reads back exactly what Windows gave.
    wchar_t line[MAX_PATH + 64];
    const int length = swprintf(line, MAX_PATH + 64, L"%lu %u %ls", static_cast<unsigned long>(startup.dwFlags),
                                static_cast<unsigned>(startup.wShowWindow), folder);
    fwrite(line, sizeof(wchar_t), static_cast<std::size_t>(length), out);
    fclose(out);
    return 0;
}
