/*
 * Converts between code page 936 text and UTF-16 wide strings by copying the bytes of the UTF-16
 * units that the encoding helpers produce.
 */
#include "platform/wide_text.h"

#include "support/encoding.h"

std::wstring to_wide(const Text& text) {
    const ByteArray utf16 = ansi_to_utf16(text, true);
    std::wstring out(utf16.size() / 2, L'\0');
    if (!out.empty()) __builtin_memcpy(&out[0], utf16.data(), out.size() * 2);
    return out;
}

Text from_wide(const wchar_t* units, Optional<std::size_t> length) {
    if (units == nullptr) return Text();
    // With a length, the first zero unit inside it ends the text, and npos (no zero) means the
    // whole length is used.
    const std::size_t count = length ? std::wstring(units, *length).find(L'\0') : std::wstring(units).size();
    const std::size_t used = (count == std::wstring::npos) ? *length : count;
    const auto* first = reinterpret_cast<const std::uint8_t*>(units);
    return utf16_to_ansi(ByteArray(first, first + used * 2));
}
