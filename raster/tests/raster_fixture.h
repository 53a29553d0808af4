#pragma once
// What the raster tests share: a services object of their own in a fresh folder, and small
// image files made byte by byte: TIFFs of any directories in either byte order, JPEG, PNG
// and BMP headers.
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "foundation/testing/foundation_fixture.h"
#include "platform/testing/build_paths.h"
#include "raster/i_ecw_library.h"

class RasterTest : public FoundationTest {
protected:
    void SetUp() override {
        FoundationTest::SetUp();
        startOs();
        loadStandinDecoder();
    }
    // The run's ECW decoder is loaded once, by whichever test first opens an image: from the
    // stand-ins, so that the stand-in tests find it whatever ran before them.
    static void loadStandinDecoder() {
        const std::string kept = os->addonDir;
        os->addonDir = plat::testing::standinAddonDir();
        ecwDecoderLibrary();
        os->addonDir = kept;
    }
    std::string path(const std::string& name) const { return (root / name).string(); }
    std::string save(const std::string& name, const std::string& bytes) const {
        writeFileBytes(root / name, bytes);
        return path(name);
    }
};

using Tbytes = std::string;

// Numbers as bytes, big- or little-endian.
inline void putNumber(Tbytes& out, std::uint64_t value, int size, bool big) {
    for (int i = 0; i < size; ++i) out += char(value >> (8 * (big ? size - 1 - i : i)));
}

inline std::uint64_t doubleBits(double d) {
    std::uint64_t bits;
    std::memcpy(&bits, &d, 8);
    return bits;
}

// A TIFF made of directories of entries: values of up to four bytes stand in the entry,
// longer ones behind all the directories, in the order given. The image data (filler) comes
// last. `patch` lets a test damage a field after layout.
class TiffMaker {
public:
    struct Entry {
        std::uint16_t tag, type;
        std::uint32_t count;
        Tbytes values;  // in the file's byte order
    };

    explicit TiffMaker(bool bigEndian = false) : big(bigEndian) { dirs.emplace_back(); }

    // An 8-bit grey image of one uncompressed strip, as libtiff reads it: nine entries with
    // their values in place, then the pixels at kStripAt.
    static constexpr std::uint32_t kStripAt = 8 + 2 + 9 * 12 + 4;
    static TiffMaker greyStrip(bool bigEndian, std::uint32_t width, std::uint32_t height) {
        TiffMaker tiff(bigEndian);
        tiff.shorts(256, {width}).shorts(257, {height}).shorts(258, {8}).shorts(259, {1}).shorts(262, {1});
        tiff.longs(273, {kStripAt}).shorts(277, {1}).shorts(278, {height}).longs(279, {width * height});
        return tiff.filler(width * height);
    }

    // A grey image of uncompressed strips of one row, rowBytes each: row r is the places[r]th
    // stored after the directory and its two lists, at rowsAt(height); the rows' bytes are the
    // caller's to append.
    static constexpr std::uint32_t rowsAt(std::uint32_t height) { return kStripAt + 2 * 4 * height; }
    static TiffMaker oneRowStrips(std::uint32_t width, std::uint32_t bits, std::uint32_t rowBytes,
                                  const std::vector<std::uint32_t>& places) {
        const auto height = std::uint32_t(places.size());
        std::vector<std::uint32_t> offsets;
        for (std::uint32_t p : places) offsets.push_back(rowsAt(height) + rowBytes * p);
        TiffMaker tiff;
        tiff.shorts(256, {width}).shorts(257, {height}).shorts(258, {bits}).shorts(259, {1}).shorts(262, {1});
        tiff.longs(273, offsets).shorts(277, {1}).shorts(278, {1}).longs(279, std::vector<std::uint32_t>(height, rowBytes));
        return tiff;
    }

    TiffMaker& directory() {
        dirs.emplace_back();
        return *this;
    }
    TiffMaker& shorts(std::uint16_t tag, const std::vector<std::uint32_t>& values) { return numbers(tag, 3, 2, values); }
    TiffMaker& longs(std::uint16_t tag, const std::vector<std::uint32_t>& values) { return numbers(tag, 4, 4, values); }
    TiffMaker& doubles(std::uint16_t tag, const std::vector<double>& values) {
        Tbytes b;
        for (double v : values) putNumber(b, doubleBits(v), 8, big);
        return raw(tag, 12, std::uint32_t(values.size()), b);
    }
    TiffMaker& ascii(std::uint16_t tag, const std::string& text) {
        return raw(tag, 2, std::uint32_t(text.size() + 1), text + '\0');
    }
    TiffMaker& raw(std::uint16_t tag, std::uint16_t type, std::uint32_t count, const Tbytes& values) {
        dirs.back().push_back({tag, type, count, values});
        return *this;
    }
    TiffMaker& filler(std::size_t bytes) {
        tail = bytes;
        return *this;
    }

    Tbytes bytes() const {
        std::size_t dirBytes = 0;
        for (const auto& d : dirs) dirBytes += 2 + 12 * d.size() + 4;
        std::size_t data = 8 + dirBytes;
        Tbytes out = big ? "MM" : "II";
        putNumber(out, 42, 2, big);
        putNumber(out, 8, 4, big);
        Tbytes values;
        std::size_t dirAt = 8;
        for (std::size_t k = 0; k < dirs.size(); ++k) {
            putNumber(out, dirs[k].size(), 2, big);
            for (const Entry& e : dirs[k]) {
                putNumber(out, e.tag, 2, big);
                putNumber(out, e.type, 2, big);
                putNumber(out, e.count, 4, big);
                if (e.values.size() <= 4) {
                    out += e.values + Tbytes(4 - e.values.size(), '\0');
                } else {
                    putNumber(out, data + values.size(), 4, big);
                    values += e.values;
                }
            }
            dirAt += 2 + 12 * dirs[k].size() + 4;
            putNumber(out, k + 1 < dirs.size() ? dirAt : 0, 4, big);
        }
        return out + values + Tbytes(tail, '\x55');
    }

private:
    TiffMaker& numbers(std::uint16_t tag, std::uint16_t type, int size, const std::vector<std::uint32_t>& values) {
        Tbytes b;
        for (std::uint32_t v : values) putNumber(b, v, size, big);
        return raw(tag, type, std::uint32_t(values.size()), b);
    }

    bool big;
    std::vector<std::vector<Entry>> dirs;
    std::size_t tail = 0;
};

// The numbers of a file at an offset, for checks of what was written.
inline std::uint64_t numberAt(const Tbytes& bytes, std::size_t at, int size, bool big) {
    std::uint64_t v = 0;
    for (int i = 0; i < size; ++i)
        v |= std::uint64_t(std::uint8_t(bytes.at(at + i))) << (8 * (big ? size - 1 - i : i));
    return v;
}
inline double doubleAt(const Tbytes& bytes, std::size_t at, bool big) {
    const std::uint64_t bits = numberAt(bytes, at, 8, big);
    double d;
    std::memcpy(&d, &bits, 8);
    return d;
}

// A JPEG of the segments given (each marker and its body; the length is put in), then a
// frame of the marker's kind with height and width.
inline Tbytes jpegSegment(std::uint8_t marker, const Tbytes& body) {
    Tbytes out = {'\xFF', char(marker)};
    putNumber(out, body.size() + 2, 2, true);
    return out + body;
}
inline Tbytes jpegFrame(std::uint8_t marker, std::uint16_t width, std::uint16_t height) {
    Tbytes body = "\x08";
    putNumber(body, height, 2, true);
    putNumber(body, width, 2, true);
    body += "\x03\x01\x22\x00\x02\x11\x01\x03\x11\x01";
    return jpegSegment(marker, body);
}
inline Tbytes jpegStart() { return "\xFF\xD8"; }

// A PNG signature and IHDR chunk of width and height (the chunk's check value left 0).
inline Tbytes pngHeader(std::uint32_t width, std::uint32_t height) {
    Tbytes out = "\x89PNG\r\n\x1A\n";
    putNumber(out, 13, 4, true);
    out += "IHDR";
    putNumber(out, width, 4, true);
    putNumber(out, height, 4, true);
    out += Tbytes("\x08\x02\x00\x00\x00", 5);
    putNumber(out, 0, 4, true);
    return out;
}

// A BMP file header and info header (40 bytes) of width, height (negative: top-down) and
// bit count, without pixels.
inline Tbytes bmpHeader(std::int32_t width, std::int32_t height, std::uint16_t bits) {
    Tbytes out = "BM";
    putNumber(out, 54, 4, false);
    putNumber(out, 0, 4, false);
    putNumber(out, 54, 4, false);
    putNumber(out, 40, 4, false);
    putNumber(out, std::uint32_t(width), 4, false);
    putNumber(out, std::uint32_t(height), 4, false);
    putNumber(out, 1, 2, false);
    putNumber(out, bits, 2, false);
    return out + Tbytes(24, '\0');
}

// A whole 24-bit BMP of width × height (negative: top-down) with a pattern of pixels.
inline Tbytes bmpFile(std::int32_t width, std::int32_t height) {
    const std::size_t rows = std::size_t(height < 0 ? -height : height), rowBytes = (std::size_t(width) * 3 + 3) / 4 * 4;
    Tbytes out = bmpHeader(width, height, 24);
    Tbytes size;
    putNumber(size, out.size() + rows * rowBytes, 4, false);
    out.replace(2, 4, size);
    for (std::size_t y = 0; y < rows; ++y)
        for (std::size_t x = 0; x < rowBytes; ++x) out += char((x * 7 + y * 3) & 0xFF);
    return out;
}
