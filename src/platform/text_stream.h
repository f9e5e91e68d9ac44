// A small in-memory stream with the members of the system's "Adodb.Stream" that a response's
// re-decoding needs (Type, Mode, Open, Write, Position, Charset, ReadText, Close), standing in
// for it because that object's members cannot be called under Wine. Bytes are written in the
// binary type and read back as text in the character set that Charset names, decoded by the
// code page the system's charset database gives for that name.
#pragma once

#include <cstddef>

#include "support/text.h"

constexpr int kStreamTypeBinary = 1;
constexpr int kStreamTypeText = 2;
constexpr int kStreamModeReadWrite = 3;

// The Windows code page of a charset name ("utf-8", "GBK", "iso-8859-1", ...), compared without
// regard to case, as MLang's charset database knows it; 0 for a name it does not know or a code
// page the system cannot convert. Initialises COM for its own use.
unsigned charset_code_page(const Text& charset);

// The stream's members in the order that reads bytes back as text: Type binary, Mode read and
// write, Open, Write, Position 0, Type text, Charset, ReadText, Close. False when one of them
// fails (a charset the database does not know); `text` is then left alone.
bool stream_read_bytes_as_text(const ByteArray& bytes, const Text& charset, Text& text);

class TextStream {
public:
    // The defaults of a new stream: binary, read and write, closed, charset "unicode".
    TextStream() = default;

    // Like the stream object, Type and Charset can only change at position 0.
    bool set_type(int type);
    bool set_mode(int mode);
    bool open();
    // Binary type only: the bytes go in at the position, which moves past them.
    bool write(const ByteArray& bytes);
    // Within 0 .. the stream's size.
    bool set_position(std::size_t position);
    // False for a name the charset database does not know; the charset then stays as it was.
    bool set_charset(const Text& charset);
    // Text type only: the bytes from the position to the end, decoded in the charset (a
    // leading byte-order mark dropped), as code page 936; the position moves to the end.
    bool read_text(Text& text);
    void close();

    bool is_open() const { return open_; }
    std::size_t position() const { return position_; }

private:
    ByteArray bytes_;
    std::size_t position_ = 0;
    int type_ = kStreamTypeBinary;
    int mode_ = 0;
    unsigned code_page_ = 1200;  // "unicode"
    bool open_ = false;
};
