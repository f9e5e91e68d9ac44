/*
 * Decodes bytes in a named charset into a Text. charset_code_page asks MLang's charset database
 * for the name's code page, and stream_read_bytes_as_text drives an in-memory TextStream in the
 * order it needs: binary type, open, write, back to position 0, text type, charset, read. Type and
 * charset change only at position 0, so the rewind must come before them.
 */
#include "platform/text_stream.h"

#include <windows.h>
#include <mlang.h>

#include <algorithm>
#include <utility>

#include "platform/com.h"
#include "support/encoding.h"

namespace {

// UTF-16 little- and big-endian; decode_to_utf16 converts these itself, and charset_code_page
// returns them before its IsValidCodePage check.
constexpr unsigned kCodePageUtf16 = 1200;     // MultiByteToWideChar cannot take it
constexpr unsigned kCodePageUtf16Be = 1201;

// MLang's class and interface identifiers (the MinGW import libraries lack them).
const CLSID kClsidMultiLanguage = {0x275c23e2, 0x3747, 0x11d0, {0x9f, 0xea, 0x00, 0xaa, 0x00, 0x3f, 0x86, 0x46}};
const IID kIidMultiLanguage2 = {0xdccfc164, 0x2b38, 0x11d2, {0xb7, 0xec, 0x00, 0xc0, 0x4f, 0x8f, 0x5d, 0x9a}};

ByteArray decode_to_utf16(const ByteArray& bytes, unsigned code_page) {
    if (code_page == kCodePageUtf16 || code_page == kCodePageUtf16Be) {
        // An odd last byte is dropped (5 bytes keep 4, two units); big-endian pairs are then
        // swapped into little-endian order.
        ByteArray wide(bytes.begin(), bytes.begin() + (bytes.size() & ~std::size_t(1)));
        if (code_page == kCodePageUtf16Be)
            for (std::size_t i = 0; i + 1 < wide.size(); i += 2) std::swap(wide[i], wide[i + 1]);
        return cut_utf16_at_nul(wide, true);
    }
    return multibyte_to_utf16(bytes, static_cast<int>(code_page));
}

}  // namespace

unsigned charset_code_page(const Text& charset) {
    if (charset.empty()) return 0;
    // Declared before the ComRef, so COM stays set up until the MLang object has been released.
    ComScope com;
    ComRef<IMultiLanguage2> languages;
    if (FAILED(CoCreateInstance(kClsidMultiLanguage, nullptr, CLSCTX_INPROC_SERVER,
                                kIidMultiLanguage2, reinterpret_cast<void**>(languages.out()))))
        return 0;
    const BString name = make_bstr(charset);
    MIMECSETINFO info = {};
    // The database answers without regard to case; uiInternetEncoding is the code page the
    // name itself denotes (uiCodePage is only the family's display code page).
    if (FAILED(languages->GetCharsetInfo(name.get(), &info))) return 0;
    const unsigned code_page = info.uiInternetEncoding;
    if (code_page == kCodePageUtf16 || code_page == kCodePageUtf16Be) return code_page;
    // A code page the system cannot convert gives 0, the same as an unknown name, so set_charset
    // refuses it.
    return IsValidCodePage(code_page) ? code_page : 0;
}

bool stream_read_bytes_as_text(const ByteArray& bytes, const Text& charset, Text& text) {
    TextStream stream;
    Text read;
    const bool ok = stream.set_type(kStreamTypeBinary) && stream.set_mode(kStreamModeReadWrite) &&
                    stream.open() && stream.write(bytes) && stream.set_position(0) &&
                    stream.set_type(kStreamTypeText) && stream.set_charset(charset) && stream.read_text(read);
    // The chain stops at its first failing step, and `text` changes only when every step worked.
    stream.close();
    if (ok) text = read;
    return ok;
}

bool TextStream::set_type(int type) {
    // After a write the position has moved, so a switch to text needs set_position(0) first.
    if (position_ != 0 || (type != kStreamTypeBinary && type != kStreamTypeText)) return false;
    type_ = type;
    return true;
}

bool TextStream::set_mode(int mode) {
    if (open_) return false;  // the mode is chosen before the stream opens
    mode_ = mode;
    return true;
}

bool TextStream::open() {
    if (open_) return false;
    bytes_.clear();
    position_ = 0;
    open_ = true;
    return true;
}

bool TextStream::write(const ByteArray& bytes) {
    if (!open_ || type_ != kStreamTypeBinary) return false;
    // Writing past the end grows the buffer: 3 bytes at position 2 of 4 make it 5 bytes.
    if (bytes_.size() < position_ + bytes.size()) bytes_.resize(position_ + bytes.size());
    std::copy(bytes.begin(), bytes.end(), bytes_.begin() + position_);
    position_ += bytes.size();
    return true;
}

bool TextStream::set_position(std::size_t position) {
    if (!open_ || position > bytes_.size()) return false;
    position_ = position;
    return true;
}

bool TextStream::set_charset(const Text& charset) {
    if (position_ != 0) return false;
    const unsigned code_page = charset_code_page(charset);
    if (code_page == 0) return false;
    code_page_ = code_page;
    return true;
}

bool TextStream::read_text(Text& text) {
    if (!open_ || type_ != kStreamTypeText) return false;
    // Everything from the position on is decoded at once and the position goes to the end, so a
    // second read gives empty text.
    ByteArray wide = decode_to_utf16(ByteArray(bytes_.begin() + position_, bytes_.end()), code_page_);
    position_ = bytes_.size();
    // A leading U+FEFF, stored as FF FE, is dropped; a big-endian FE FF becomes this after the
    // swap.
    if (wide.size() >= 2 && wide[0] == 0xFF && wide[1] == 0xFE) wide.erase(wide.begin(), wide.begin() + 2);
    text = utf16_to_ansi(wide);
    return true;
}

void TextStream::close() {
    bytes_.clear();
    position_ = 0;
    open_ = false;
}
