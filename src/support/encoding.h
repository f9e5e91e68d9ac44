// Conversions between code page 936 (the program's Text), UTF-8 and UTF-16, and URL
// percent-decoding. "ANSI" here is always code page 936, whatever the machine's own code page.
// Nothing here reports an error: bad or empty input gives an empty result.
#pragma once

#include <cstdint>

#include "support/text.h"

constexpr int kCodePageAnsi = 936;
constexpr int kCodePageUtf8 = 65001;

// UTF-16 (little-endian, in a ByteArray) with one zero unit at the end, or without it when
// `drop_terminator`; empty for an empty text.
ByteArray ansi_to_utf16(const Text& text, Optional<bool> drop_terminator = {});
// The bytes up to their first zero byte, read in `code_page`, as UTF-16 with terminator.
ByteArray multibyte_to_utf16(const ByteArray& bytes, int code_page);
// The units before the first zero unit (a trailing odd byte is dropped), with one zero unit
// added when `add_terminator`; never a lone terminator.
ByteArray cut_utf16_at_nul(const ByteArray& bytes, Optional<bool> add_terminator = {});
// The units up to the first zero unit converted to `code_page`, without terminator.
ByteArray utf16_to_multibyte(const ByteArray& bytes, int code_page);
// Code page 0 (the default) is the machine's current ANSI code page.
Text utf16_to_text(const ByteArray& bytes, Optional<int> code_page = {});
Text utf16_to_ansi(const ByteArray& bytes);
Text utf8_to_ansi(const ByteArray& bytes);
// "%xx" escapes and "+" as a space; a malformed escape keeps its "%". With `from_utf8` the
// decoded bytes are read as UTF-8 and converted to code page 936.
Text url_decode(const Text& text, Optional<bool> from_utf8 = {});

// Raw memory for Windows calls. get_bytes_pointer is only meaningful for a non-empty array.
inline std::uint8_t* get_bytes_pointer(ByteArray& bytes) { return bytes.data(); }
inline std::uint8_t* get_bytes_pointer_or_null(ByteArray& bytes) {
    return bytes.empty() ? nullptr : bytes.data();
}
inline const char* get_text_pointer(const Text& text) { return text.c_str(); }
template <class T>
inline void* get_variable_address(T& variable) { return &variable; }
inline std::uint8_t peek_byte(const void* address, int offset = 0) {
    return static_cast<const std::uint8_t*>(address)[offset];
}
// Callers walking UTF-16 take the low 16 bits as one unit.
inline std::int32_t peek_int(const void* address) {
    std::int32_t value;
    __builtin_memcpy(&value, address, sizeof value);
    return value;
}
inline void poke_byte(void* address, int offset, std::uint8_t value) {
    static_cast<std::uint8_t*>(address)[offset] = value;
}
// One UTF-16 unit, little-endian, at a byte offset.
inline void poke_wchar(void* address, std::size_t byte_offset, std::uint16_t value) {
    static_cast<std::uint8_t*>(address)[byte_offset] = static_cast<std::uint8_t>(value);
    static_cast<std::uint8_t*>(address)[byte_offset + 1] = static_cast<std::uint8_t>(value >> 8);
}
