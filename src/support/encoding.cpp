/*
 * Converts between byte encodings and UTF-16 held in ByteArrays through MultiByteToWideChar and
 * WideCharToMultiByte, each called twice: once to learn the size, once to fill the buffer. Every
 * conversion works on a zero-terminated copy of its input, so it stops at the first zero, and any
 * failure gives an empty array.
 */
#include "support/encoding.h"

#include <windows.h>

#include <algorithm>
#include <cstdio>

ByteArray multibyte_to_utf16(const ByteArray& bytes, int code_page) {
    ByteArray input(bytes);
    input.push_back(0);  // the conversion always ends
    // A leading zero byte leaves nothing before the terminator, so the result is empty rather than
    // a lone zero unit.
    if (input[0] == 0) return ByteArray();
    const char* source = reinterpret_cast<const char*>(input.data());
    // A length of -1 makes the count include the terminator: "ab" gives 3 units, 6 bytes.
    const int units = MultiByteToWideChar(code_page, 0, source, -1, nullptr, 0);
    if (units <= 0) return ByteArray();
    ByteArray out(static_cast<std::size_t>(units) * 2, 0);
    if (MultiByteToWideChar(code_page, 0, source, -1, reinterpret_cast<wchar_t*>(out.data()), units) <= 0)
        return ByteArray();
    return out;
}

ByteArray ansi_to_utf16(const Text& text, Optional<bool> drop_terminator) {
    ByteArray wide = multibyte_to_utf16(to_bytes(text), kCodePageAnsi);
    return drop_terminator.value_or(false) ? cut_utf16_at_nul(wide) : wide;
}

ByteArray cut_utf16_at_nul(const ByteArray& bytes, Optional<bool> add_terminator) {
    if (bytes.size() < 2) return ByteArray();
    std::size_t cut = 0;
    while (cut + 1 < bytes.size() && (bytes[cut] != 0 || bytes[cut + 1] != 0)) cut += 2;
    if (cut == 0) return ByteArray();
    ByteArray out(bytes.begin(), bytes.begin() + cut);
    if (add_terminator.value_or(false)) out.insert(out.end(), {0, 0});
    return out;
}

ByteArray utf16_to_multibyte(const ByteArray& bytes, int code_page) {
    // Whole units only: a trailing odd byte is not part of any character.
    ByteArray input(bytes.begin(), bytes.begin() + (bytes.size() & ~std::size_t(1)));
    input.insert(input.end(), {0, 0});
    if (input[0] == 0 && input[1] == 0) return ByteArray();
    const wchar_t* source = reinterpret_cast<const wchar_t*>(input.data());
    const int size = WideCharToMultiByte(code_page, 0, source, -1, nullptr, 0, nullptr, nullptr);
    if (size <= 0) return ByteArray();
    ByteArray out(static_cast<std::size_t>(size), 0);
    if (WideCharToMultiByte(code_page, 0, source, -1, reinterpret_cast<char*>(out.data()), size, nullptr,
                            nullptr) <= 0)
        return ByteArray();
    // The converted size included the terminator, so the output is cut at its first zero byte.
    out.erase(std::find(out.begin(), out.end(), 0), out.end());
    return out;
}

Text utf16_to_text(const ByteArray& bytes, Optional<int> code_page) {
    return bytes_to_text(utf16_to_multibyte(bytes, code_page.value_or(0)));
}

Text utf16_to_ansi(const ByteArray& bytes) { return utf16_to_text(bytes, kCodePageAnsi); }

Text utf8_to_ansi(const ByteArray& bytes) { return utf16_to_ansi(multibyte_to_utf16(bytes, kCodePageUtf8)); }

Text url_decode(const Text& text, Optional<bool> from_utf8) {
    if (text.empty()) return Text();
    ByteArray decoded;
    decoded.reserve(text.size() + 1);
    std::size_t pos = 0;
    while (pos < text.size()) {
        const char c = text[pos];
        if (c == '%') {
            // sscanf's hexadecimal conversion, confined to the (at most) two bytes after "%".
            const std::string digits = text.substr(pos + 1, 2);
            unsigned int value = 0;
            if (std::sscanf(digits.c_str(), "%x", &value) == 1) {
                decoded.push_back(static_cast<std::uint8_t>(value & 0xFF));
                pos = std::min(pos + 3, text.size());
            } else {
                decoded.push_back('%');
                pos += 1;
            }
        } else {
            decoded.push_back(c == '+' ? ' ' : static_cast<std::uint8_t>(c));
            pos += 1;
        }
    }
    // Without from_utf8 the decoded bytes are taken as code page 936 text as they stand.
    return from_utf8.value_or(false) ? utf8_to_ansi(decoded) : bytes_to_text(decoded);
}
