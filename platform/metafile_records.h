#pragma once
// The records of enhanced metafiles (EMF) that the metafile writer writes and its player
// draws: their type numbers, the header's fields, and little-endian reading and writing.
// Every record starts with its type and its size in bytes (a multiple of 4, at least 8); a
// reader steps over records of other types by their size.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace plat::emf {

enum Record : std::uint32_t {
    header = 1,
    polyBezier = 2,
    polygon = 3,
    polyline = 4,
    polyBezierTo = 5,
    polylineTo = 6,
    polyPolyline = 7,
    polyPolygon = 8,
    setWindowExtEx = 9,
    setWindowOrgEx = 10,
    setViewportExtEx = 11,
    setViewportOrgEx = 12,
    eof = 14,
    setMapMode = 17,
    setBkMode = 18,
    setPolyFillMode = 19,
    setStretchBltMode = 21,
    setTextAlign = 22,
    setTextColor = 24,
    setBkColor = 25,
    moveToEx = 27,
    saveDC = 33,
    restoreDC = 34,
    setWorldTransform = 35,
    modifyWorldTransform = 36,
    selectObject = 37,
    createPen = 38,
    createBrushIndirect = 39,
    deleteObject = 40,
    ellipse = 42,
    rectangle = 43,
    lineTo = 54,
    stretchDIBits = 81,
    extCreateFontIndirectW = 82,
    extTextOutW = 84,
    polyBezier16 = 85,
    polygon16 = 86,
    polyline16 = 87,
    polyBezierTo16 = 88,
    polylineTo16 = 89,
    polyPolyline16 = 90,
    polyPolygon16 = 91,
    extCreatePen = 95,
};

constexpr std::uint32_t kSignature = 0x464D4520;  // " EMF"
constexpr std::uint32_t kVersion = 0x10000;
// The header as written: the base fields and both extensions.
constexpr std::uint32_t kHeaderSize = 108;
constexpr std::uint32_t kBaseHeaderSize = 88;

// Mapping modes.
constexpr int mmText = 1, mmLoMetric = 2, mmHiMetric = 3, mmLoEnglish = 4, mmHiEnglish = 5, mmTwips = 6,
              mmIsotropic = 7, mmAnisotropic = 8;
// Background modes, fill modes, text alignment.
constexpr int bkTransparent = 1, bkOpaque = 2;
constexpr int fillAlternate = 1, fillWinding = 2;
constexpr int taUpdateCp = 1;
// Stock objects are handle numbers with the top bit set.
constexpr std::uint32_t kStockObject = 0x80000000;
enum Stock { whiteBrush = 0, ltGrayBrush, grayBrush, dkGrayBrush, blackBrush, nullBrush, whitePen, blackPen, nullPen };
// Pen and brush styles.
constexpr int psSolid = 0, psDash = 1, psDot = 2, psDashDot = 3, psDashDotDot = 4, psNull = 5, psInsideFrame = 6,
              psStyleMask = 0xF, psEndCapMask = 0xF00, psEndCapSquare = 0x100, psEndCapFlat = 0x200,
              psJoinMask = 0xF000, psJoinBevel = 0x1000, psJoinMiter = 0x2000;
constexpr int bsSolid = 0, bsNull = 1, bsHatched = 2;
// World transform changes.
constexpr int mwtIdentity = 1, mwtLeftMultiply = 2, mwtRightMultiply = 3, mwtSet = 4;
// Text-out options.
constexpr std::uint32_t etoOpaque = 2, etoGlyphIndex = 0x10;

// A rectangle with inclusive edges, as metafiles hold bounds and frames.
struct RectL {
    std::int32_t left = 0, top = 0, right = 0, bottom = 0;
    bool operator==(const RectL&) const = default;
};

// The header's fields that matter to readers.
struct Header {
    RectL bounds;  // device pixels, inclusive
    RectL frame;   // hundredths of a millimetre, inclusive
    std::uint32_t bytes = 0, records = 0;
    std::uint16_t handles = 0;
    std::int32_t devicePixelsX = 0, devicePixelsY = 0;  // of the reference device
    std::int32_t deviceMillimetresX = 0, deviceMillimetresY = 0;
    std::int32_t deviceMicrometresX = 0, deviceMicrometresY = 0;  // 0 when the header has none
};

// Little-endian fields at a byte offset; the caller has checked the length.
inline std::uint32_t u32(const std::uint8_t* p) {
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 | std::uint32_t(p[3]) << 24;
}
inline std::int32_t i32(const std::uint8_t* p) { return static_cast<std::int32_t>(u32(p)); }
inline std::int16_t i16(const std::uint8_t* p) {
    return static_cast<std::int16_t>(std::uint16_t(p[0]) | std::uint16_t(p[1]) << 8);
}
inline float f32(const std::uint8_t* p) {
    const std::uint32_t bits = u32(p);
    float f;
    std::memcpy(&f, &bits, 4);
    return f;
}

inline void put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}
inline void putI32(std::vector<std::uint8_t>& out, std::int32_t v) { put32(out, static_cast<std::uint32_t>(v)); }
inline void putF32(std::vector<std::uint8_t>& out, float f) {
    std::uint32_t bits;
    std::memcpy(&bits, &f, 4);
    put32(out, bits);
}
inline void set32(std::vector<std::uint8_t>& out, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
}

// Reads the header of the bytes; false when they do not start with a metafile header
// whose sizes fit the bytes.
bool readHeader(const std::uint8_t* data, std::size_t size, Header& header);

}  // namespace plat::emf
