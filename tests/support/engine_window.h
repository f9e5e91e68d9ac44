// A window of the search engine's class in the test's own process: the stand-in engine library
// answers queries only while one exists, as the real library needs its engine running.
#pragma once

#include <windows.h>

// Destroy it with DestroyWindow. Null when it cannot be made.
HWND create_engine_window(const wchar_t* title = L"Everything");
