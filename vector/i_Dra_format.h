#pragma once
// The drawing file (.dra): records laid end to end, each starting with a 24-byte header
// (mark 0xF0, kind, int32 size with the header, box x1, y1, x2, y2 as int32 of the
// coordinates times 100, uint16 vertex offset). All integers are little-endian.
//
// A file holds the file header (kind 8), then per object its geometry record (3 point,
// 1 line, 2 polygon, 4 text) followed by its attribute record (54) and attachment records
// (67); then the layer files (66), and last the settings record (65) with the settings
// pointer record (68). Old-format files hold the file header and geometry records only.
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace dra {

constexpr std::uint8_t mark = 0xF0;
constexpr int headerSize = 24;
constexpr int vertexSize = 13;  // Real48 x, Real48 y, flags

namespace kind {
constexpr int line = 1;
constexpr int polygon = 2;
constexpr int point = 3;
constexpr int text = 4;
constexpr int arrow = 5;
constexpr int fileHeader = 8;
constexpr int note = 12;
constexpr int point2 = 20;
constexpr int line2 = 21;
constexpr int line3 = 24;
constexpr int attributes = 54;
constexpr int noContent = 63;
constexpr int settings = 65;
constexpr int layerFile = 66;
constexpr int attachment = 67;
constexpr int settingsPointer = 68;
}  // namespace kind

// Vertex block flags.
constexpr std::uint8_t partEnd = 0x10;    // first and last vertex of every part
constexpr std::uint8_t morePartsFollow = 0x80;  // with partEnd on the last vertex of a part that is not the last
constexpr std::uint8_t labelFlag = 0x40;  // the block is a label block

constexpr std::uint8_t blockMarker = 254;  // style marker, caption block marker and long-form escape

// The object type of a record kind: 2 line, 6 polygon, 1 point, 20 text, 21 arrow, 22 note;
// the non-geometry kinds stay themselves; 0 for no object.
int objectTypeOfKind(int kind);
// The object types a record of the file describes.
inline bool isGeometryType(int obType) {
    return obType == 1 || obType == 2 || obType == 6 || obType == 20 || obType == 21 || obType == 22;
}

// The body of the .drx index: one 48-byte record a line.
constexpr int indexRecordSize = 48;

// --- little-endian fields of a byte buffer ---
template <class T>
inline void put(std::string& buf, std::size_t at, T value) {
    std::memcpy(buf.data() + at, &value, sizeof value);
}
template <class T>
inline T get(const std::uint8_t* bytes) {
    T value;
    std::memcpy(&value, bytes, sizeof value);
    return value;
}

// The 24-byte header of a record.
struct Theader {
    int kind = 0;
    std::int32_t size = 0;
    std::int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    std::uint16_t vertexOffset = 0;
    // Fields of 24 bytes; false when the mark is missing.
    bool read(const std::uint8_t* bytes);
    // The 24 bytes at into.
    void write(char* into) const;
    std::string bytes() const;
};

// Caption and id text of geometry records: UTF-8 in memory, Windows-1252 in the file; a
// character the code page lacks becomes "?".
std::string ansiOf(const std::string& text);
std::string textOfAnsi(std::string_view bytes);

}  // namespace dra

class Tgob;

namespace dra {

// The geometry a drawing file holds: a point of one part of one vertex, a line of one part
// of at least 2, a text of one part of at least 1, a polygon whose every ring has at least 4;
// no other object type.
bool storable(const Tgob& gob);

// The label justification of points, lines and polygons in the attribute record and on the
// object: the record holds the font codes (0 centre, 1 left, 2 right, 1000 stretched; 0
// centre, 100 bottom, 500 top), the object the drawer's own. One table serves both ways, each
// the other's inverse over what reading gives. A code the table lacks reads as 0
// horizontally and as itself vertically, and a held value it lacks is written as it is.
// Texts keep the codes themselves.
enum class Tjustify { horizontal, vertical };
std::int32_t heldJustify(Tjustify axis, std::int32_t stored);
std::int32_t storedJustify(Tjustify axis, std::int32_t held);

}  // namespace dra
