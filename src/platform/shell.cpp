/*
 * Calls the shell's ANSI recycle-bin and byte-size functions and puts their results into this
 * program's types; the static checks tie the header's flag constants and the 32-bit record size to
 * the SDK.
 */
#include "platform/shell.h"

#include <windows.h>
#include <shellapi.h>
#include <shlwapi.h>

#include <vector>

// The 32-bit record has no gap between its fields.
static_assert(kEmptyBinNoConfirmation == SHERB_NOCONFIRMATION && kEmptyBinNoProgressUi == SHERB_NOPROGRESSUI &&
                  kEmptyBinNoSound == SHERB_NOSOUND,
              "flag values");
#ifndef _WIN64
static_assert(sizeof(SHQUERYRBINFO) == 20, "SHQUERYRBINFO is packed on 32-bit Windows");
#endif

bool query_recycle_bin_counts(const Text& root_path, RecycleBinCounts& counts) {
    SHQUERYRBINFO info = {};
    info.cbSize = sizeof info;
    const HRESULT result = SHQueryRecycleBinA(root_path.c_str(), &info);
    // The counts are copied even when the call fails; the record starts zeroed, so they are 0
    // wherever the call left it untouched.
    counts.size = info.i64Size;
    counts.item_count = info.i64NumItems;
    return result == S_OK;
}

bool empty_all_recycle_bins(std::uint32_t flags) {
    return SHEmptyRecycleBinA(nullptr, nullptr, flags) == S_OK;
}

Text format_byte_size_text(std::int64_t size, int buffer_length) {
    if (buffer_length < 1) return Text();
    std::vector<char> buffer(buffer_length, 0);
    StrFormatByteSize64A(size, buffer.data(), static_cast<UINT>(buffer_length));
    // The last byte is zeroed so that the text always ends inside the buffer, whatever the
    // formatter wrote.
    buffer.back() = 0;
    return Text(buffer.data());
}
