/*
 * Reads raster headers without decoding pixels and turns them into sizes, bit depths, TIFF tag
 * values, palettes and georeferences. The filename functions open a TprobeFile for one call and
 * pass it to a static probe for the format. The JPEG probe walks the file with sequential reads,
 * whose failures collect in ok(); the PNG, BMP and TIFF probes use positioned readAt calls that
 * answer at once. TIFF work goes through TtiffReader, where readFirstDirectory must succeed first,
 * because it sets the byte order and fills the entries that the other calls use. The type
 * dispatchers at the end choose the probe and carry its answer in a TimageSize.
 */
#include "raster/i_BitBase.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cctype>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "foundation/i_base_os.h"
#include "platform/text_encoding.h"

namespace {

// The TIFF tags the probes read.
namespace tiffTag {
constexpr std::uint16_t imageWidth = 256, imageLength = 257, bitsPerSample = 258, imageDescription = 270,
                        samplesPerPixel = 277, colorMap = 320, modelPixelScale = 33550, modelTiepoint = 33922;
}

// Held in 64 bits so that unsigned 32-bit values and 64-bit products compare against it without
// wrapping.
constexpr std::int64_t kMaxInt32 = std::numeric_limits<std::int32_t>::max();

std::string lowerExtension(const std::string& filename) {
    // With no dot the result is empty. A dot in a folder name counts too: "a.b/c" gives "b/c",
    // which matches no known extension.
    const std::size_t dot = filename.find_last_of('.');
    std::string ext = dot == std::string::npos ? std::string() : filename.substr(dot + 1);
    // The lambda takes an unsigned char because tolower is undefined for negative values, which
    // plain char can give for non-ASCII bytes.
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return ext;
}

// Each byte is widened to unsigned before its shift, so a top byte of 0x80 or more does not shift
// into a sign bit.
std::uint32_t bigEndian32(const std::uint8_t* b) {
    return std::uint32_t(b[0]) << 24 | std::uint32_t(b[1]) << 16 | std::uint32_t(b[2]) << 8 | b[3];
}

// Signed because BMP heights can be negative. The bytes are assembled unsigned and converted last;
// TtiffOrder::u32 converts back with the bits intact.
std::int32_t littleEndian32(const std::uint8_t* b) {
    return std::int32_t(std::uint32_t(b[0]) | std::uint32_t(b[1]) << 8 | std::uint32_t(b[2]) << 16 |
                        std::uint32_t(b[3]) << 24);
}

// C4, C8 and CC lie in the same range but are no frames: they stand for Huffman tables, a reserved
// code and arithmetic coding conditioning.
bool isStartOfFrame(std::uint8_t marker) {
    return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

// These markers have no length field after them, so jpegSize must not try to skip a segment here.
bool isStandaloneMarker(std::uint8_t marker) { return marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7); }

// One directory entry as it stands in the file, its value field kept as bytes.
struct TtiffEntry {
    std::uint16_t tag = 0, type = 0;
    std::uint32_t count = 0;
    // Kept raw because its meaning depends on type and count: either the values themselves, packed
    // from the first byte, or the offset where they lie.
    std::array<std::uint8_t, 4> field{};
};

// The first directory of a TIFF, read whole in one go, with the numbers of the file's byte
// order. Every read is checked against the file; the first refusal is kept in `error`.
class TtiffReader {
public:
    explicit TtiffReader(TprobeFile& file) : file(file) {}

    // The header and the first directory's entries; false, with the reason, when the file
    // cannot be opened or the directory does not lie inside it.
    bool readFirstDirectory() {
        // Entries are filled only after every read has succeeded. After a refusal the list is
        // therefore empty, and a loop over it does nothing.
        std::uint8_t header[8];
        if (!file.isOpen()) return refuse("the file cannot be opened");
        if (!file.readAt(0, header, 8)) return refuse("the file is shorter than a TIFF header");
        // Must be set before the first u32 or u16 call, since every later number is decoded
        // through it.
        order.big = header[0] == 'M';
        const std::uint32_t first = u32(header + 4);
        std::uint8_t countBytes[2];
        if (!file.readAt(first, countBytes, 2)) return refuse("the first directory lies past the end of the file");
        const std::uint16_t count = u16(countBytes);
        // An entry takes 12 bytes and the count is 16 bits, so the block stays below 800 KB
        // whatever the file claims. A count of 0 gives an empty read, which readAt accepts.
        std::vector<std::uint8_t> block(std::size_t(count) * 12);
        if (!file.readAt(std::int64_t(first) + 2, block.data(), std::uint32_t(block.size())))
            return refuse("the first directory's entries run past the end of the file");
        entries.resize(count);
        for (std::size_t i = 0; i < count; ++i) {
            const std::uint8_t* b = block.data() + i * 12;
            entries[i].tag = u16(b);
            entries[i].type = u16(b + 2);
            entries[i].count = u32(b + 4);
            std::memcpy(entries[i].field.data(), b + 8, 4);
        }
        return true;
    }

    std::uint16_t u16(const std::uint8_t* b) const { return order.u16(b); }
    std::uint32_t u32(const std::uint8_t* b) const { return order.u32(b); }

    // The bytes of one value of the entry's field type.
    static std::uint32_t typeSize(std::uint16_t type) {
        // The result drives both the in-field test and the read length, so a type added here
        // changes where its values are looked for.
        switch (type) {
            case 3: case 8: return 2;                  // SHORT, SSHORT
            case 4: case 9: case 11: return 4;         // LONG, SLONG, FLOAT
            case 5: case 10: case 12: return 8;        // RATIONAL, SRATIONAL, DOUBLE
            default: return 1;                         // BYTE, ASCII, SBYTE, UNDEFINED and unknown kinds
        }
    }
    // The whole count decides, not the number wanted. Three SHORTs take 6 bytes and so lie at an
    // offset, even when a caller wants just the first. The product is 64-bit because a 32-bit
    // count times 8 could wrap.
    static bool fits(const TtiffEntry& e) { return std::uint64_t(e.count) * typeSize(e.type) <= 4; }

    // The value field read as a SHORT for field type 3, else as a LONG.
    std::uint32_t fieldValue(const TtiffEntry& e) const {
        // A SHORT sits in the first two bytes of the field. In a big-endian file 00 05 00 00 is 5
        // as a SHORT, but would read as 327680 as a LONG.
        return e.type == 3 ? u16(e.field.data()) : u32(e.field.data());
    }
    std::uint32_t offset(const TtiffEntry& e) const { return u32(e.field.data()); }

    // The first `wanted` values of the entry as bytes, from the value field or the offset.
    // False, with the reason, when the entry holds fewer or they are not in the file.
    bool values(const TtiffEntry& e, std::uint32_t wanted, std::vector<std::uint8_t>& bytes) {
        // Refusing 0 wanted values means a success delivers at least one value, so callers may
        // read the start of bytes.
        if (e.count < wanted || wanted == 0) return refuse("tag " + std::to_string(e.tag) + " holds too few values");
        const std::uint64_t length = std::uint64_t(wanted) * typeSize(e.type);
        if (fits(e)) {
            // Stays within the four field bytes, because wanted is at most the count and the whole
            // count fits.
            bytes.assign(e.field.begin(), e.field.begin() + std::ptrdiff_t(length));
            return true;
        }
        // Checked before the resize, so a huge count in a small file is refused without allocating
        // memory for it. The 32-bit limit is there because readAt takes a 32-bit count.
        if (!file.holds(offset(e), length) || length > std::numeric_limits<std::uint32_t>::max())
            return refuse("the values of tag " + std::to_string(e.tag) + " lie past the end of the file");
        bytes.resize(length);
        return file.readAt(offset(e), bytes.data(), std::uint32_t(length)) ||
               refuse("the values of tag " + std::to_string(e.tag) + " cannot be read");
    }

    // The entry's first value as an unsigned number of its field type (a SHORT, a LONG or a byte).
    bool firstNumber(const TtiffEntry& e, std::uint32_t& value) {
        std::vector<std::uint8_t> bytes;
        if (!values(e, 1, bytes)) return false;
        // Switches on the width, not the type, so signed types and FLOAT come through as their raw
        // bits. The 8-byte types are refused.
        switch (typeSize(e.type)) {
            case 2: value = u16(bytes.data()); break;
            case 4: value = u32(bytes.data()); break;
            case 1: value = bytes[0]; break;
            default: return refuse("tag " + std::to_string(e.tag) + " is no whole number");
        }
        return true;
    }
    // A width, height, sample count or sample depth, which must fit a 32-bit signed number.
    bool size(const TtiffEntry& e, std::int32_t& value) {
        std::uint32_t v = 0;
        if (!firstNumber(e, v)) return false;
        if (v > kMaxInt32) return refuse("tag " + std::to_string(e.tag) + " is too large");
        value = std::int32_t(v);
        return true;
    }
    bool doubles(const TtiffEntry& e, std::uint32_t wanted, double* out) {
        // The type must be checked first: the loop below steps 8 bytes a value, and values() sizes
        // its buffer by the entry's type.
        if (e.type != 12) return refuse("tag " + std::to_string(e.tag) + " holds no DOUBLE values");
        std::vector<std::uint8_t> bytes;
        if (!values(e, wanted, bytes)) return false;
        for (std::uint32_t i = 0; i < wanted; ++i) {
            out[i] = order.f64(bytes.data() + 8 * i);
            // Infinity and NaN are stopped here, so the georeference arithmetic starts from finite
            // numbers.
            if (!std::isfinite(out[i])) return refuse("tag " + std::to_string(e.tag) + " holds a number that is not finite");
        }
        return true;
    }
    // The text of an ASCII entry without its terminating zero, as UTF-8.
    bool text(const TtiffEntry& e, std::string& out) {
        out.clear();
        if (e.count <= 1) return true;
        std::vector<std::uint8_t> bytes;
        // Leaves out the last byte, the terminator. A count of 5 reads 4 characters, but from the
        // offset, as the full 5 bytes do not fit in the field.
        if (!values(e, e.count - 1, bytes)) return false;
        out = plat::decodeText(std::string(bytes.begin(), bytes.end()));
        return true;
    }

    // Returns false so that a check can end with "return refuse(...)". The first reason is kept
    // because it is nearest the cause; later ones do not replace it.
    bool refuse(const std::string& why) {
        if (error.empty()) error = why;
        return false;
    }

    TprobeFile& file;
    TtiffOrder order;
    std::vector<TtiffEntry> entries;
    std::string error;
};

void giveError(const TtiffReader& reader, std::string* error) {
    // Copies the reason even when it is empty, so a caller's string is cleared on success.
    if (error) *error = reader.error;
}

// Bits per sample of a directory: its first value, 1 when the tag is absent.
bool bitsPerSample(TtiffReader& reader, std::int32_t& bits) {
    bits = 1;
    for (const TtiffEntry& e : reader.entries)
        if (e.tag == tiffTag::bitsPerSample) return reader.size(e, bits);
    return true;
}

// The palette of a colour-mapped image: see doGetTiffTag.
bool colourMap(TtiffReader& reader, TbList& bList) {
    bList.clear();
    std::int32_t bits = 1;
    if (!bitsPerSample(reader, bits)) return false;
    // Depths other than 1, 4 and 8 give 0 entries, which ends in an empty palette and still counts
    // as success.
    const std::uint32_t entries = bits == 1 ? 2 : bits == 4 ? 16 : bits == 8 ? 256 : 0;
    // A 1-bit image gets black and white without its colour map being looked at.
    if (entries == 2) {
        bList = {0, 0, 0, 255, 255, 255};
        return true;
    }
    const auto found = std::find_if(reader.entries.begin(), reader.entries.end(),
                                    [](const TtiffEntry& e) { return e.tag == tiffTag::colorMap; });
    std::vector<std::uint8_t> map;
    if (found != reader.entries.end() && entries > 0) {
        if (found->type != 3) return reader.refuse("the colour map holds no SHORT values");
        // The map must hold all three channels in full: 768 values for 8 bits. A shorter one
        // refuses the file rather than giving a partial palette.
        if (!reader.values(*found, 3 * entries, map)) return false;
    }
    bList.resize(std::size_t(entries) * 3);
    // The file stores all reds, then all greens, then all blues, while bList interleaves them.
    // With 256 entries, the green of entry 5 is value 256 + 5 = 261, at byte 522. The shift keeps
    // the high byte of the 16-bit sample, so 0xFFFF becomes 255.
    for (std::uint32_t n = 0; n < entries; ++n)
        for (std::uint32_t c = 0; c < 3; ++c)
            bList[n * 3 + c] = map.empty() ? std::uint8_t(n) : std::uint8_t(reader.u16(&map[(c * entries + n) * 2]) >> 8);
    return true;
}

}  // namespace

// --- numbers in a TIFF's byte order ---

std::uint16_t TtiffOrder::u16(const std::uint8_t* b) const {
    return big ? std::uint16_t(b[0] << 8 | b[1]) : std::uint16_t(b[0] | b[1] << 8);
}

std::uint32_t TtiffOrder::u32(const std::uint8_t* b) const {
    return big ? bigEndian32(b) : std::uint32_t(littleEndian32(b));
}

double TtiffOrder::f64(const std::uint8_t* b) const {
    std::uint8_t bytes[8];
    // Puts the bytes least significant first, the order in which a little-endian machine holds a
    // double; bit_cast then takes them unchanged.
    for (int i = 0; i < 8; ++i) bytes[i] = b[big ? 7 - i : i];
    return std::bit_cast<double>(bytes);
}

void TtiffOrder::put16(std::uint8_t* b, std::uint16_t v) const {
    // Byte i is the i-th from the least significant end. 0x1234 is written as 12 34 in big order
    // and as 34 12 in little order. The other put functions work the same way.
    for (int i = 0; i < 2; ++i) b[big ? 1 - i : i] = std::uint8_t(v >> (8 * i));
}

void TtiffOrder::put32(std::uint8_t* b, std::uint32_t v) const {
    for (int i = 0; i < 4; ++i) b[big ? 3 - i : i] = std::uint8_t(v >> (8 * i));
}

void TtiffOrder::putF64(std::uint8_t* b, double v) const {
    const auto bytes = std::bit_cast<std::array<std::uint8_t, 8>>(v);
    for (int i = 0; i < 8; ++i) b[big ? 7 - i : i] = bytes[i];
}

// --- the probe file ---

TprobeFile::TprobeFile(const std::string& filename) {
    // f is set back to -1 on failure because isOpen, readAt and the destructor all take -1 as the
    // sign of no file.
    if (!os->fileOpen(f, filename)) {
        f = -1;
        return;
    }
    fsize = os->filesize(f);
    // A negative size clears ok() but leaves the handle open for the destructor to close. holds()
    // then refuses every position, so positioned reads fail as well.
    fok = fsize >= 0;
    if (fok) fill(head, 0);
}

TprobeFile::~TprobeFile() {
    if (f != -1) os->FileClose(f);
}

bool TprobeFile::Tspan::copy(std::int64_t position, void* buffer, std::uint32_t count) const {
    // Compares by subtraction instead of adding position and count, so large values cannot
    // overflow. A window not yet filled has length 0 and so serves no read of one byte or more.
    if (position < start || position - start > length || count > length - (position - start)) return false;
    std::memcpy(buffer, bytes.data() + (position - start), count);
    return true;
}

void TprobeFile::fill(Tspan& span, std::int64_t position) {
    span.start = position;
    // The position must not lie past fsize, or the difference turns negative and wraps as
    // unsigned. readAt ensures this with holds(), and the constructor passes 0.
    const auto wanted = std::uint32_t(std::min<std::int64_t>(kBufferSize, fsize - position));
    // Keeps the count the read returned, not the count wanted, so after a short read copy()
    // refuses the bytes that did not arrive.
    span.length = os->FileReadAt(f, position, span.bytes.data(), wanted);
}

bool TprobeFile::readAt(std::int64_t position, void* buffer, std::uint32_t count) {
    if (f == -1 || !holds(position, count)) return false;
    if (count == 0) return true;  // the buffer of an empty read may be null
    // The header span comes first and is never moved, so a probe can go back to the start after
    // reading far away without another disk read.
    if (head.copy(position, buffer, count) || window.copy(position, buffer, count)) return true;
    if (count > kBufferSize) return os->FileReadAt(f, position, buffer, count) == count;
    // The window begins exactly at the position, which favours reading forwards: a small read at
    // 10000 loads up to 14095, while one at 9999 loads again.
    fill(window, position);
    return window.copy(position, buffer, count);
}

void TprobeFile::read(void* buffer, std::uint32_t count) {
    // Once ok() is false no further read is tried, and seek does not restore it. The zeros let a
    // caller make several reads and test ok() once afterwards.
    if (!fok || !readAt(fposition, buffer, count)) {
        fok = false;
        std::memset(buffer, 0, count);
    }
    // Moves on even after a failure, so position() reflects what was asked for, not what was
    // delivered.
    fposition += count;
}

std::uint8_t TprobeFile::readByte() {
    std::uint8_t b = 0;
    read(&b, 1);
    return b;
}

TMotorolaWord ReadMWord(TprobeFile& stream) {
    std::uint8_t b[2];
    stream.read(b, 2);
    return TMotorolaWord(b[0] << 8 | b[1]);
}

// --- types and sizes ---

int getfiletype(const std::string& filename) {
    const std::string ext = lowerExtension(filename);
    if (ext == "tif" || ext == "tiff") return rasterType::tiff;
    if (ext == "jpg" || ext == "jpeg") return rasterType::jpeg;
    if (ext == "bmp") return rasterType::bmp;
    if (ext == "ecw") return rasterType::ecw;
    return 0;
}

namespace {

bool jpegSize(TprobeFile& file, std::int32_t& iWidth, std::int32_t& iHeight) {
    file.seek(0);
    // A failed read yields 0 and so fails the comparison as well.
    if (ReadMWord(file) != 0xFFD8 || !file.ok()) return false;
    std::uint8_t b = file.readByte();
    // Each turn starts with b as the 0xFF before a marker. Any other byte means the segments are
    // out of step, and the search ends without a size.
    while (file.ok() && b == 0xFF) {
        std::uint8_t marker = file.readByte();
        while (file.ok() && marker == 0xFF) marker = file.readByte();  // fill bytes
        if (!file.ok() || marker == 0xD9) return false;                // end of image
        if (isStartOfFrame(marker)) {
            file.skip(3);  // segment length and sample precision
            // The file gives the height before the width. The two initialisers run from left to
            // right, so their order here must stay.
            const std::int32_t height = ReadMWord(file), width = ReadMWord(file);
            if (!file.ok()) return false;
            iWidth = width;
            iHeight = height;
            return true;
        }
        // b is still 0xFF, so the loop goes on. In FF 01 FF C0 the next byte read is the second
        // FF, which the fill loop passes over to reach C0.
        if (isStandaloneMarker(marker)) continue;  // the next byte is the next marker code
        const TMotorolaWord length = ReadMWord(file);
        // The length counts its own two bytes, so less than 2 is impossible. This also catches a
        // failed read, which gives 0, and keeps the skip from going backwards.
        if (length < 2) return false;
        file.skip(length - 2);
        b = file.readByte();
    }
    return false;
}

bool pngSize(TprobeFile& file, std::int32_t& iWidth, std::int32_t& iHeight) {
    static constexpr std::uint8_t kPngSignature[8] = {0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A};
    std::uint8_t head[24];
    if (!file.readAt(0, head, sizeof head) || std::memcmp(head, kPngSignature, 8) != 0) return false;
    // The 8-byte signature is followed by the first chunk's 4-byte length and 4-byte type, which
    // puts the width at byte 16 and the height at byte 20.
    const std::uint32_t width = bigEndian32(head + 16), height = bigEndian32(head + 20);
    if (width > kMaxInt32 || height > kMaxInt32) return false;
    iWidth = std::int32_t(width);
    iHeight = std::int32_t(height);
    return true;
}

bool bmpSize(TprobeFile& file, std::int32_t& iwidth, std::int32_t& iHeight, std::int32_t& bitdepth) {
    std::uint8_t info[12];  // width, height, planes and bit count, from byte 18
    // Byte 18 comes after the 14-byte file header and the 4-byte size of the info header.
    if (!file.readAt(18, info, sizeof info)) return false;
    const std::int32_t width = littleEndian32(info), height = littleEndian32(info + 4);
    // The smallest 32-bit number has no positive counterpart, so negating it below would overflow.
    if (height == std::numeric_limits<std::int32_t>::min()) return false;
    const std::int32_t bits = info[10] | info[11] << 8;
    iwidth = width;
    iHeight = height < 0 ? -height : height;  // a top-down bitmap stores its height negative
    bitdepth = bits == 0 ? 24 : bits;
    return true;
}

bool tiffSize(TprobeFile& file, std::int32_t& iWidth, std::int32_t& iHeight, std::int32_t& bitdepth,
              std::string* error) {
    // Set before anything is read, so a refused file leaves -1, -1 and 1 in the outputs. The
    // locals take the values until the whole directory has been accepted.
    iWidth = -1;
    iHeight = -1;
    bitdepth = 1;
    TtiffReader reader(file);
    std::int32_t width = -1, height = -1, samples = 1, bits = 1;
    bool sawSamples = false, sawBits = false, whole = reader.readFirstDirectory();
    for (std::size_t i = 0; whole && i < reader.entries.size(); ++i) {
        const TtiffEntry& e = reader.entries[i];
        if (e.tag == tiffTag::imageWidth) whole = reader.size(e, width);
        else if (e.tag == tiffTag::imageLength) whole = reader.size(e, height);
        else if (e.tag == tiffTag::bitsPerSample) whole = sawBits = reader.size(e, bits);
        else if (e.tag == tiffTag::samplesPerPixel) whole = sawSamples = reader.size(e, samples);
        // Stops when all four values are known, so later damaged entries do not matter. Without a
        // sample or depth tag the loop runs to the end and the default of 1 stands.
        if (width >= 0 && height >= 0 && sawSamples && sawBits) break;
    }
    // Takes the first sample's depth for all of them: 3 samples of 8 bits give 24. Two 31-bit
    // factors fit in 64 bits, so the product cannot overflow before it is checked.
    const std::int64_t depth = std::int64_t(samples) * bits;
    if (whole && depth > kMaxInt32) whole = reader.refuse("the bit depth is too large");
    giveError(reader, error);
    if (!whole) return false;
    iWidth = width;
    iHeight = height;
    bitdepth = std::int32_t(depth);
    return width >= 0 && height >= 0;
}

bool geoTiff(TprobeFile& file, double& x1, double& y1, double& x2, double& y2, double& mp,
             std::string& imageDescription, std::string* error) {
    TtiffReader reader(file);
    std::int32_t width = 0, height = 0;
    // Only the x scale is read, and it serves both axes. Without a tie point the zeros place the
    // upper left corner at (0, 0).
    double scale = 0, tie[5] = {0, 0, 0, 0, 0};  // I, J, K, X, Y
    std::string description;
    bool whole = reader.readFirstDirectory();
    for (std::size_t i = 0; whole && i < reader.entries.size(); ++i) {
        const TtiffEntry& e = reader.entries[i];
        if (e.tag == tiffTag::imageWidth) whole = reader.size(e, width);
        else if (e.tag == tiffTag::imageLength) whole = reader.size(e, height);
        else if (e.tag == tiffTag::imageDescription) whole = reader.text(e, description);
        else if (e.tag == tiffTag::modelPixelScale) whole = reader.doubles(e, 1, &scale);
        else if (e.tag == tiffTag::modelTiepoint) whole = reader.doubles(e, 5, tie);
    }
    giveError(reader, error);
    // A refusal drops whatever was gathered before it. The zero scale leads to the fallback below,
    // with an empty box and mp 1.
    if (!whole) width = height = 0, scale = 0, description.clear();
    imageDescription = description;
    if (scale > 0) {
        // The model point of raster position (0, 0), the image's upper left corner.
        const double left = tie[3] - tie[0] * scale, top = tie[4] + tie[1] * scale;
        // World y grows upwards while rows run down, hence the minus. A 100 x 50 image at scale 2
        // tied at pixel (0, 0) to (1000, 5000) spans x 1000 to 1200 and y 4900 to 5000.
        const double right = left + width * scale, bottom = top - height * scale;
        if (std::isfinite(left) && std::isfinite(top) && std::isfinite(right) && std::isfinite(bottom)) {
            x1 = left;
            y1 = bottom;
            x2 = right;
            y2 = top;
            mp = scale;
            return true;
        }
        // Finite inputs can still overflow when multiplied. The error was already copied out
        // above, when it was empty, so it has to be given again.
        reader.refuse("the georeference lies out of range");
        giveError(reader, error);
        width = height = 0;
        imageDescription.clear();
    }
    x1 = 0;
    y1 = 0;
    x2 = width;
    y2 = height;
    mp = 1;
    return false;
}

// Whether the type has a header probe.
bool hasSizeProbe(int type) {
    // Must name the same types as the switch in probeImageSize, since the filename form asks here
    // before it opens the file.
    return type == rasterType::bmp || type == rasterType::tiff || type == rasterType::jpeg || type == rasterType::png;
}

}  // namespace

bool GetJPGSize(const std::string& sFile, std::int32_t& iWidth, std::int32_t& iHeight) {
    TprobeFile file(sFile);
    return jpegSize(file, iWidth, iHeight);
}

bool GetPNGSize(const std::string& sFile, std::int32_t& iWidth, std::int32_t& iHeight) {
    TprobeFile file(sFile);
    return pngSize(file, iWidth, iHeight);
}

bool GetBmpSize(const std::string& filename, std::int32_t& iwidth, std::int32_t& iHeight, std::int32_t& bitdepth) {
    TprobeFile file(filename);
    return bmpSize(file, iwidth, iHeight, bitdepth);
}

bool GetBmpSize(const std::string& filename, std::int32_t& iwidth, std::int32_t& iHeight) {
    std::int32_t bitdepth = 0;
    return GetBmpSize(filename, iwidth, iHeight, bitdepth);
}

// --- TIFF tags ---

bool GetTifSize(const std::string& FileName, std::int32_t& iWidth, std::int32_t& iHeight, std::int32_t& bitdepth,
                std::string* error) {
    TprobeFile file(FileName);
    return tiffSize(file, iWidth, iHeight, bitdepth, error);
}

bool GetTifSize(const std::string& FileName, std::int32_t& iWidth, std::int32_t& iHeight) {
    std::int32_t bitdepth = 0;
    return GetTifSize(FileName, iWidth, iHeight, bitdepth);
}

std::uint32_t doGetTiffTag(const std::string& filename, std::uint16_t tag, TbList& bList, std::string* error) {
    bList.clear();
    TprobeFile file(filename);
    TtiffReader reader(file);
    std::uint32_t result = 0;
    bool whole = reader.readFirstDirectory();
    // If the tag is repeated, the last entry wins. After a failed directory read there are no
    // entries, so result stays 0.
    for (const TtiffEntry& e : reader.entries)
        if (e.tag == tag) result = TtiffReader::fits(e) ? reader.fieldValue(e) : reader.offset(e);
    if (whole && tag == tiffTag::colorMap) whole = colourMap(reader, bList);
    giveError(reader, error);
    if (whole) return result;
    // A palette failure also discards the tag value found above, so a refused file gives 0 and an
    // empty list together.
    bList.clear();
    return 0;
}

std::uint32_t GetTiffTag(const std::string& filename, std::uint16_t tag) {
    TbList palette;
    return doGetTiffTag(filename, tag, palette);
}

bool GetGeoTiff(const std::string& filename, double& x1, double& y1, double& x2, double& y2, double& mp,
                std::string& imageDescription, std::string* error) {
    TprobeFile file(filename);
    return geoTiff(file, x1, y1, x2, y2, mp, imageDescription, error);
}

bool GetGeoTiff(const std::string& filename, double& x1, double& y1, double& x2, double& y2, double& mp) {
    TprobeFile file(filename);
    return GetGeoTiff(file, x1, y1, x2, y2, mp);
}

bool GetGeoTiff(TprobeFile& file, double& x1, double& y1, double& x2, double& y2, double& mp) {
    std::string description;
    return geoTiff(file, x1, y1, x2, y2, mp, description, nullptr);
}

// --- sizes by file type ---

bool probeImageSize(TprobeFile& file, int type, TimageSize& size) {
    switch (type) {
        // The return value says whether the type has a probe; size.found says whether that probe
        // succeeded. Callers need to look at both.
        case rasterType::bmp: size.found = bmpSize(file, size.width, size.height, size.bitdepth); break;
        case rasterType::tiff: size.found = tiffSize(file, size.width, size.height, size.bitdepth, nullptr); break;
        case rasterType::jpeg: size.found = jpegSize(file, size.width, size.height); break;
        case rasterType::png: size.found = pngSize(file, size.width, size.height); break;
        default: return false;
    }
    return true;
}

bool probeImageSize(const std::string& filename, int type, TimageSize& size) {
    if (!hasSizeProbe(type)) return false;
    TprobeFile file(filename);
    return probeImageSize(file, type, size);
}

bool getWidthHeight(const std::string& filename, std::int32_t& width, std::int32_t& height) {
    // Starts from the caller's numbers, so a JPEG, PNG or BMP probe that finds nothing hands them
    // back unchanged. A refused TIFF gives -1 for both.
    TimageSize size{width, height};
    if (!probeImageSize(filename, os->getFileType(filename), size)) return false;
    width = size.width;
    height = size.height;
    return size.found;
}

bool getBitDepth(const std::string& filename, std::int32_t& depth) {
    TimageSize size;
    // The result is not needed: for a type without a probe the default of 24 stays. A TIFF that
    // cannot be read gives 1, which tiffSize sets at its start.
    probeImageSize(filename, os->getFileType(filename), size);
    depth = size.bitdepth;
    return true;
}
