#include "cleaner/settings.h"

// The host the build names (CMake's VASK_UPDATE_HOST); none by default.
#ifndef VASK_UPDATE_HOST
#define VASK_UPDATE_HOST ""
#endif

Text update_host = VASK_UPDATE_HOST;
