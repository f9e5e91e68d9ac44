// The Everything search engine's SDK library, "everything32.dll", bound at the first call.
// The library is looked for first in the program's folder, then in the system's usual order.
// When the library or the function called cannot be found, the program stops with
// "无法找到指定DLL库文件“everything32.dll”中的输出命令“<function>”".
// Texts are in the machine's ANSI code page, as the engine's "A" functions give them.
#pragma once

#include <windows.h>

// 1: by name, ascending.
void Everything_SetSort(DWORD sort);
void Everything_SetSearchA(const char* search);
// With `wait` TRUE it returns when the results are ready.
BOOL Everything_QueryA(BOOL wait);
DWORD Everything_GetNumResults();
// Name and holding folder (no trailing "\") of a result, 0-based; null for a bad index.
const char* Everything_GetResultFileNameA(DWORD index);
const char* Everything_GetResultPathA(DWORD index);
