/*
 * Runs program_entry under run_framework and hands its result back as the process exit code.
 */
#include <windows.h>

#include "cleaner/app.h"
#include "platform/window.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) { return run_framework(program_entry); }
