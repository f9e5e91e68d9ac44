// The program as a test build: the shipped program's entry, with the reachability test and the
// rule update pointed at the loopback server's fixed HTTPS port before anything starts.
#include <windows.h>

#include "cleaner/app.h"
#include "cleaner/settings.h"
#include "platform/window.h"
#include "web/probe.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    probe_host = VASK_LOOPBACK_PROBE_HOST;
    update_host = VASK_LOOPBACK_UPDATE_HOST;
    return run_framework(program_entry);
}
