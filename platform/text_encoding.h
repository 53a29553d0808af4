#pragma once
// Text file encodings: files are written UTF-8 and read as UTF-8 when valid (a byte-order
// mark is honoured), else as Windows-1252. And whole files as bytes.
#include <string>
#include <string_view>

namespace plat {

bool isValidUtf8(std::string_view bytes);
// Each byte is one character; the five bytes that code page leaves undefined map to the
// control characters of the same number, so no byte is lost.
std::string win1252ToUtf8(const std::string& bytes);
// The reverse; characters the code page lacks become "?".
std::string utf8ToWin1252(const std::string& text);
// The bytes of the named code page ("CP437", "ISO-8859-15"… as the C library names them) as
// UTF-8; false when the code page is unknown or the bytes are not text of it.
bool codePageToUtf8(const std::string& bytes, const std::string& codePage, std::string& text);
// UTF-8 text in the bytes of the named code page; each character the page lacks (or byte
// that is no UTF-8) becomes "?", counted in missing. False when the code page is unknown.
bool utf8ToCodePage(const std::string& text, const std::string& codePage, std::string& bytes, int& missing);
// The text of a file's bytes, as valid UTF-8: after a UTF-8 byte-order mark invalid
// sequences become U+FFFD.
std::string decodeText(std::string bytes);
// The bytes of a file, read in one go; false, and no bytes, when it cannot be read.
bool readFileBytes(const std::string& path, std::string& bytes);
// Makes the file of the bytes in one write, without flushing it to the disk; false when it
// cannot be written.
bool writeFileBytes(const std::string& path, const std::string& bytes);

}  // namespace plat
