#include "raster/i_geotiff.h"

#include <cmath>
#include <cstring>
#include <iterator>
#include <limits>
#include <map>

#include "foundation/i_base_os.h"

namespace {

constexpr std::uint16_t kPixelScaleTag = 33550, kTiepointTag = 33922, kDoubleType = 12;

}  // namespace

TgeoTiff::~TgeoTiff() { closeFile(); }

void TgeoTiff::closeFile() {
    if (f != -1) os->FileClose(f);
    f = -1;
}

bool TgeoTiff::fail(const std::string& why) {
    setErr(why);
    closeFile();
    return false;
}

void TgeoTiff::read(void* buffer, std::uint32_t count) {
    if (f == -1 || os->FileRead(f, buffer, count) != count) {
        fshort = true;
        std::memset(buffer, 0, count);
    }
}

std::uint8_t TgeoTiff::getByte() {
    std::uint8_t b = 0;
    read(&b, 1);
    return b;
}

std::uint16_t TgeoTiff::getWord() {
    if (!markKnown()) return 0;
    std::uint8_t b[2];
    read(b, 2);
    return order().u16(b);
}

std::uint32_t TgeoTiff::getLongInt() {
    if (!markKnown()) return 0;
    std::uint8_t b[4];
    read(b, 4);
    return order().u32(b);
}

double TgeoTiff::getDouble() {
    if (!markKnown()) return 0;
    std::uint8_t b[8];
    read(b, 8);
    return order().f64(b);
}

bool TgeoTiff::getcalibration(const std::string& filename, double& x1, double& y1, double& x2, double& y2,
                              double& mp) {
    std::string error;
    GetGeoTiff(filename, x1, y1, x2, y2, mp, imageDescription, &error);
    if (error.empty()) ferr.clear();
    else setErr(error);
    return false;
}

bool TgeoTiff::walkDirectories(std::int64_t fileSize, std::int64_t& lastLink) {
    // The bytes each directory takes, from its count to its link, and the header's: where
    // they overlap, the link written at the end would change another directory.
    std::map<std::int64_t, std::int64_t> taken = {{0, 8}};  // start -> end
    lastLink = 4;
    while (ifd != 0) {
        if (taken.count(ifd)) return fail("the directories of the file form a loop");
        if (std::int64_t(ifd) + 2 > fileSize || !os->FileSeek(f, ifd))
            return fail("a directory lies past the end of the file");
        const std::uint16_t n = getWord();
        const std::int64_t link = std::int64_t(ifd) + 2 + 12 * std::int64_t(n);
        if (link + 4 > fileSize) return fail("a directory runs past the end of the file");
        const auto after = taken.lower_bound(ifd);
        const bool overlaps = (after != taken.end() && after->first < link + 4) ||
                              (after != taken.begin() && std::prev(after)->second > ifd);
        if (overlaps) return fail("the directories of the file overlap");
        taken.emplace(ifd, link + 4);
        for (std::uint16_t i = 0; i < n; ++i) {
            tagField t;
            t.code = getWord();
            t.dataType = getWord();
            t.fieldLength = getLongInt();
            t.DataField = getLongInt();
            tags.push_back(t);
        }
        ifd = getLongInt();
        lastLink = link;
        if (fshort) return fail("a directory cannot be read");
    }
    return true;
}

bool TgeoTiff::appendBlock(std::int64_t r, std::int64_t lastLink, double mp, double x1, double y2) {
    const TtiffOrder o = order();
    std::uint8_t block[blockSize] = {};
    const std::uint32_t at = std::uint32_t(r);
    o.put16(block, 2);
    o.put16(block + 2, kPixelScaleTag);
    o.put16(block + 4, kDoubleType);
    o.put32(block + 6, 3);
    o.put32(block + 10, at + 30);
    o.put16(block + 14, kTiepointTag);
    o.put16(block + 16, kDoubleType);
    o.put32(block + 18, 6);
    o.put32(block + 22, at + 54);
    // block + 26: the next directory, none
    for (int i = 0; i < 3; ++i) o.putF64(block + 30 + 8 * i, mp);
    const double tiepoint[6] = {0, 0, 0, x1, y2, 0};
    for (int i = 0; i < 6; ++i) o.putF64(block + 54 + 8 * i, tiepoint[i]);
    std::uint8_t link[4];
    o.put32(link, at);
    if (os->FileWriteAt(f, r, block, blockSize) && os->FileWriteAt(f, lastLink, link, 4)) return true;
    os->FileTruncate(f, r);
    return fail("the georeference cannot be written");
}

bool TgeoTiff::setcalibration(const std::string& filename, double mp, double x1, double y2) {
    closeFile();
    tags.clear();
    fshort = false;
    if (!(mp > 0) || !std::isfinite(mp) || !std::isfinite(x1) || !std::isfinite(y2))
        return fail("the georeference needs a positive pixel size and finite corners");
    if (!os->FileExists(filename) || !os->fileamend(f, filename)) return fail("cannot open " + filename);
    std::uint8_t mark[2] = {0, 0};
    read(mark, 2);
    ft = std::uint16_t(mark[0] << 8 | mark[1]);
    if (!markKnown()) return fail(filename + " is no TIFF file");
    const std::int64_t r = os->filesize(f);
    if (r < 0 || r + blockSize > std::numeric_limits<std::uint32_t>::max())
        return fail(filename + " is too large for another directory");
    os->FileSeek(f, 4);
    ifd = getLongInt();
    std::int64_t lastLink = 4;
    if (fshort) return fail(filename + " is shorter than a TIFF header");
    if (!walkDirectories(r, lastLink) || !appendBlock(r, lastLink, mp, x1, y2)) return false;
    const int handle = f;
    f = -1;
    if (!os->FileClose(handle)) return fail("the georeference cannot be written");
    ferr.clear();
    return true;
}
