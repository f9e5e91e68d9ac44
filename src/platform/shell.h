// Thin wrappers over the shell's recycle bins and the shell utility library's size text.
//
// Under Wine the recycle-bin calls ignore the root path and act on the one host Trash
// ($XDG_DATA_HOME/Trash) that every drive shares.
#pragma once

#include <cstdint>

#include "support/text.h"

struct RecycleBinCounts {
    std::int64_t size = 0;        // bytes in the bin
    std::int64_t item_count = 0;  // items in the bin
};

// The bin of the drive that `root_path` names. The counts stay 0 when the query fails.
bool query_recycle_bin_counts(const Text& root_path, RecycleBinCounts& counts);

// The flags of empty_all_recycle_bins (SHERB_NOCONFIRMATION, SHERB_NOPROGRESSUI, SHERB_NOSOUND).
constexpr std::uint32_t kEmptyBinNoConfirmation = 1;
constexpr std::uint32_t kEmptyBinNoProgressUi = 2;
constexpr std::uint32_t kEmptyBinNoSound = 4;

// Empties the bins of all drives (no root path), with no owner window. Without
// kEmptyBinNoConfirmation the shell asks first, in a modal dialog, and waits for an answer.
bool empty_all_recycle_bins(std::uint32_t flags);

// The formatter's short text ("117 MB"; bytes in the locale's word: "1023 字节"), cut to
// `buffer_length` - 1 characters.
Text format_byte_size_text(std::int64_t size, int buffer_length);
