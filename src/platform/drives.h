// Thin wrappers over the logical drive list and drive types.
#pragma once

#include "support/text.h"

// The roots of all logical drives ("C:\"), in drive-letter order, as the system lists them
// into a buffer of `buffer_length` bytes; nothing when the query fails or does not fit.
TextArray list_logical_drives(int buffer_length);

// The system's drive type code of a root (DRIVE_FIXED and the others).
unsigned get_drive_type(const Text& root);
