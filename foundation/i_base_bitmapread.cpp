/*
 * Decodes raster images from a path or from bytes and copies rectangles of their rows into a
 * bitmap. Both loaders end in open, which settles size, pixel format and palette and makes a new
 * fbm; extract then locks part of wic and fills the top-left of fbm, which Draw stretches onto a
 * canvas band by band. BMP files asked for through getAsBMP go straight into fbm and leave wic
 * empty. extract and getLine share one lock, iLock, so each replaces the data the other returned.
 * Saving encodes a caller's bitmap with the resolution held in dpiX and dpiY.
 */
#include "foundation/i_base_bitmapread.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>

#include "foundation/i_base_blend.h"
#include "foundation/i_base_filerecords.h"
#include "foundation/i_base_log.h"
#include "foundation/i_base_msgbox.h"
#include "foundation/i_base_os.h"
#include "foundation/i_base_round.h"
#include "platform/image_limits.h"

namespace {

using plat::ImagePixelFormat;
using plat::PixelFormat;

// File-type codes of the five image formats and the encoder of each.
const char* encoderOf(int fileType) {
    switch (fileType) {
        case 4: return "tiff";
        case 5: return "jpeg";
        case 140: return "png";
        case 161: return "gif";
        // Code 3, and any code without a case here, is written as BMP.
        default: return "bmp";
    }
}

// Returns fewer bytes than asked for when the file is shorter, and none when it cannot be opened;
// littleEndian and bmpData both cope with that.
std::vector<std::uint8_t> fileStart(const std::string& filename, std::size_t bytes) {
    std::ifstream in(filename, std::ios::binary);
    std::vector<std::uint8_t> head(bytes, 0);
    in.read(reinterpret_cast<char*>(head.data()), static_cast<std::streamsize>(bytes));
    head.resize(static_cast<std::size_t>(std::max<std::streamsize>(in.gcount(), 0)));
    return head;
}

// Works from the highest byte down, shifting the value 8 bits each time. Bytes 18 00 (hex) with
// count 2 give 24. Positions past the end count as 0, so a short header gives a small or zero
// value instead of a read outside the vector.
std::uint32_t littleEndian(const std::vector<std::uint8_t>& bytes, std::size_t at, int count) {
    std::uint32_t value = 0;
    for (int i = count - 1; i >= 0; --i) value = value << 8 | (at + i < bytes.size() ? bytes[at + i] : 0);
    return value;
}

bool bmpData(const std::vector<std::uint8_t>& head) { return head.size() >= 2 && head[0] == 'B' && head[1] == 'M'; }

// The copy format of a decoded format; false for the forms decided by the bit count.
bool copyFormatOf(ImagePixelFormat format, PixelFormat& copy, bool& reverse) {
    // Set before the switch, so it is valid even when the function returns false. It makes extract
    // pass rows through buf.
    reverse = format == ImagePixelFormat::bgr555 || format == ImagePixelFormat::bgr565;
    switch (format) {
        case ImagePixelFormat::blackWhite:
        case ImagePixelFormat::indexed1: copy = PixelFormat::pf1bit; return true;
        case ImagePixelFormat::indexed4: copy = PixelFormat::pf4bit; return true;
        case ImagePixelFormat::indexed8:
        case ImagePixelFormat::grey8: copy = PixelFormat::pf8bit; return true;
        case ImagePixelFormat::bgr555: copy = PixelFormat::pf15bit; return true;
        case ImagePixelFormat::bgr565:
        case ImagePixelFormat::grey16: copy = PixelFormat::pf16bit; return true;
        case ImagePixelFormat::bgr24: copy = PixelFormat::pf24bit; return true;
        case ImagePixelFormat::rgb48:
        // open converts these two to 24 or 32 bits, or for BMP data to the header's bit count.
        case ImagePixelFormat::other: return false;
    }
    return false;
}

bool formatOfBitCount(int bits, PixelFormat& copy) {
    switch (bits) {
        case 1: copy = PixelFormat::pf1bit; return true;
        case 4: copy = PixelFormat::pf4bit; return true;
        case 8: copy = PixelFormat::pf8bit; return true;
        case 16: copy = PixelFormat::pf16bit; return true;
        case 24: copy = PixelFormat::pf24bit; return true;
        case 32: copy = PixelFormat::pf32bit; return true;
        default: return false;
    }
}

// Bytes per pixel, fractional below 8 bits, so a row's byte count must be rounded up: 10 pixels of
// 1 bit take 1.25 bytes, hence 2.
double pixelSizeOf(PixelFormat format) {
    switch (format) {
        case PixelFormat::pf1bit: return 0.125;
        case PixelFormat::pf4bit: return 0.5;
        case PixelFormat::pf8bit: return 1;
        case PixelFormat::pf15bit:
        case PixelFormat::pf16bit: return 2;
        case PixelFormat::pf24bit: return 3;
        case PixelFormat::pf32bit: break;
    }
    return 4;
}

}  // namespace

TBitmapRead::~TBitmapRead() { clear(); }

// Frees the decoded images and fbm, so pointers got from bm() or getAsBMP end here. Width, height,
// resolution, memw and onProcessLine keep their values.
void TBitmapRead::clear() {
    fname.clear();
    buf.clear();
    fbm.reset();
    wic1.reset();
    wic.reset();
    iLock = {};
    pt = nullptr;
    fformatKnown = false;
}

bool TBitmapRead::loadFromFile(const std::string& name) {
    if (!os->FileExists(name)) return false;
    const std::string filename = name;  // name may be fname, which clear empties
    clear();
    fname = filename;
    wic = std::make_unique<plat::DecodedImage>();
    // Must be known before open, which reads the header's bit count for BMP data only.
    fromBmpData = bmpData(fileStart(filename, 2));
    if (!wic->loadFromFile(filename)) {
        reportRefusal(wic->refusal());
        // fname stays set after a failed load, so a later extract tries the file again.
        wic.reset();
        return false;
    }
    return open();
}

void TBitmapRead::loadFromStream(const std::vector<std::uint8_t>* mem) {
    clear();
    if (!mem) return;
    // Taken here because clear has emptied fname, and headerBitCount then falls back on memw. For
    // data that is not BMP the value is meaningless, but open does not ask for it.
    memw = static_cast<std::uint16_t>(littleEndian(*mem, 28, 2));
    if (memw == 0) memw = 24;
    fromBmpData = bmpData(*mem);
    wic = std::make_unique<plat::DecodedImage>();
    const bool loaded = wic->loadFromMemory(*mem);
    if (!loaded) reportRefusal(wic->refusal());
    if (!loaded || !open()) wic.reset();
}

void TBitmapRead::reportRefusal(const std::string& refusal) {
    if (!refusal.empty()) setErr(refusal);
}

int TBitmapRead::headerBitCount() const {
    if (fname.empty()) return memw;
    // A file too short to hold the field reads as 0 and so counts as 24 bits.
    const int bits = static_cast<int>(littleEndian(fileStart(fname, 30), 28, 2));
    return bits == 0 ? 24 : bits;
}

// Needs wic loaded. Size and resolution are stored before the format is checked, so they change
// even when this returns false.
bool TBitmapRead::open() {
    fwid = static_cast<std::uint32_t>(wic->width());
    fhei = static_cast<std::uint32_t>(wic->height());
    dpiX = wic->dpiX();
    dpiY = wic->dpiY();
    const ImagePixelFormat decodedFormat = wic->pixelFormat();
    PixelFormat copy = PixelFormat::pf32bit;
    bool known = copyFormatOf(decodedFormat, copy, reverse);
    if (!known) {
        // Other forms are brought to the copy format so that rows copy byte for byte; only
        // BMP data carries a bit count, other images take 32 bits with alpha, else 24.
        const int bits = fromBmpData ? headerBitCount() : (wic->hasAlpha() ? 32 : 24);
        // The order matters: the bit count is checked first, so wic is not converted to a depth
        // that has no copy format.
        known = formatOfBitCount(bits, copy) && wic->convertToBits(bits);
    }
    if (!known) {
        wic.reset();
        return false;
    }
    fformat = copy;
    fformatKnown = true;
    fbm = std::make_unique<plat::Bitmap>();
    fbm->setPixelFormat(copy);
    PixelSize = pixelSizeOf(copy);
    // 15-bit images report a depth of 16, since their pixels take 2 bytes.
    fdepth = roundEven(PixelSize * 8);
    // Tests the decoded format, not copy: grey8 and indexed8 both become 8-bit, but grey takes the
    // grey palette and indexed images their own.
    if (decodedFormat == ImagePixelFormat::grey8) {
        const Tpalette greys = os->blend->graypalette();
        fbm->setColourTable({greys.begin(), greys.end()});
    } else if (copy == PixelFormat::pf1bit || copy == PixelFormat::pf4bit || copy == PixelFormat::pf8bit) {
        fbm->setColourTable(wic->palette());
    }
    return true;
}

void TBitmapRead::reportPercent(int row, int rows) {
    setpercent(roundEven(row * 100.0 / rows));
    // Maps this object's percentage into the range the caller reserved in os. With a range of 40
    // to 60, row 50 of 200 is 25 percent here and 25 / 100 * 20 + 40 = 45 there.
    if (os->minPercent > 0 || os->maxPercent < 100)
        os->setpercent(roundEven(percent() / 100.0 * (os->maxPercent - os->minPercent) + os->minPercent));
}

bool TBitmapRead::extract(int x, int y, int width, int height) {
    // Reopens the named file if the decoded image is gone; images loaded from a stream have no
    // name and cannot be reopened.
    if (!wic && !fname.empty()) loadFromFile(fname);
    if (!wic || x >= static_cast<int>(fwid) || y >= static_cast<int>(fhei) || width < 1 || height < 1) return false;
    x = std::max(x, 0);
    y = std::max(y, 0);
    // With x and y already below the image size, at least one column and row remain. In an image
    // 100 wide, x = 80 and width = 50 leave 20.
    width = std::min(width, static_cast<int>(fwid) - x);
    height = std::min(height, static_cast<int>(fhei) - y);
    const double exactRow = width * PixelSize;
    const auto rowSize = static_cast<std::size_t>(std::ceil(exactRow));
    if (rowSize == 0) return false;
    // Checked before setSize allocates, and on the size fbm will really have. fbm grows but does
    // not shrink here: at 100 x 50, a request for 80 x 60 makes it 100 x 60. Callers must
    // therefore go by their own rectangle, not by the bitmap's size.
    if (const std::string refusal = plat::sizeRefusal(std::uint64_t(std::max(fbm->width(), width)),
                                                      std::uint64_t(std::max(fbm->height(), height)));
        !refusal.empty()) {
        setErr(refusal);
        return false;
    }
    if (reverse) buf.resize(rowSize);
    fbm->setSize(std::max(fbm->width(), width), std::max(fbm->height(), height));
    if (!wic->lock({x, y, x + width, y + height}, iLock)) {
        YoNumbers("Twic.extract", {double(x), double(y), double(fwid), double(fhei), double(width), double(height)});
        return false;  // nothing was copied
    }
    stride = iLock.stride;
    size = iLock.size;
    pt = iLock.data;
    for (int r = 0; r < height; ++r) {
        reportPercent(r, height);
        // The cast makes the product size_t; stride * r alone would be worked out in 32 bits.
        const std::uint8_t* row = pt + static_cast<std::size_t>(stride) * r;
        if (reverse || onProcessLine) {
            buf.assign(row, row + rowSize);
            // The handler may edit or resize buf, and the copy below takes at most rowSize bytes
            // of it. It must not call getLine, extract or clear, as row still points into the
            // current lock.
            if (onProcessLine) onProcessLine(this);
            std::memcpy(fbm->scanLine(r), buf.data(), std::min(rowSize, buf.size()));
        } else {
            std::memcpy(fbm->scanLine(r), row, rowSize);
        }
    }
    return true;
}

bool TBitmapRead::extract(const plat::Rect& box) { return extract(box.left, box.top, box.width(), box.height()); }

plat::Bitmap* TBitmapRead::getAsBMP(const std::string& filename) {
    switch (os->getFileType(filename)) {
        case 3: {
            // The header holds pixels per metre at byte 38, hence the 42 bytes read. 3780 per
            // metre gives 3.78 * 25.4, about 96 dpi; the vertical resolution takes the same value.
            const std::uint32_t perMetre = littleEndian(fileStart(filename, 42), 38, 4);
            dpiX = perMetre / 1000.0 * 25.4;
            dpiY = dpiX;
            auto bitmap = std::make_unique<plat::Bitmap>();
            std::string refusal;
            // Loads into a local bitmap first, so a failed load leaves the current image and fbm
            // in place; clear may run only after success.
            if (!bitmap->loadFromBmpFile(filename, &refusal)) {
                reportRefusal(refusal);
                return nullptr;
            }
            clear();
            fbm = std::move(bitmap);
            fwid = static_cast<std::uint32_t>(fbm->width());
            fhei = static_cast<std::uint32_t>(fbm->height());
            fformat = fbm->pixelFormat();
            fformatKnown = true;
            return fbm.get();
        }
        case 4:
        case 5:
        case 140:
        case 161:
            if (!loadFromFile(filename)) return nullptr;
            return extract(0, 0, static_cast<int>(fwid), static_cast<int>(fhei)) ? fbm.get() : nullptr;
        default: return nullptr;
    }
}

bool TBitmapRead::getAsBMP(plat::Bitmap& bm, const std::string& filename) {
    const plat::Bitmap* result = getAsBMP(filename);
    if (result) bm = *result;
    return result != nullptr;
}

bool TBitmapRead::getAsBMP(plat::Bitmap& bm) {
    if (!fbm) return false;
    // After getAsBMP has loaded a BMP, wic and fname are empty, so this extract does nothing and
    // fbm already holds the whole image.
    extract(0, 0, static_cast<int>(fwid), static_cast<int>(fhei));
    bm = *fbm;
    return true;
}

void TBitmapRead::Draw(plat::Canvas& canvas, const plat::Rect& target, const plat::Rect& source) {
    canvas.setStretchMode(plat::Canvas::smHalftone);
    const long long w = source.width(), h = source.height();
    // 4000 x 3000 is 12,000,000 pixels, giving 12,000,000 / 2,000,000 + 1 = 7 bands. The product
    // is 64-bit because large sources overflow an int.
    const long long bands = w * h <= kBandPixels - 1 ? 1 : w * h / kBandPixels + 1;
    for (long long i = 0; i < bands; ++i) {
        // Each band's bottom uses the same formula as the next one's top, so bands meet without
        // gaps or overlap in source and target. With 3000 rows in 7 bands, the first covers rows 0
        // to 429.
        const int top = source.top + roundEven(double(i) * h / bands);
        const int bottom = source.top + roundEven(double(i + 1) * h / bands);
        const int ttop = target.top + roundEven(double(i) * target.height() / bands);
        const int tbottom = target.top + roundEven(double(i + 1) * target.height() / bands);
        // A band is skipped on Escape, when extraction fails, or when rounding leaves it no rows.
        if (os->Escape() || !extract(source.left, top, source.width(), bottom - top)) continue;
        plat::Canvas from(*fbm);
        // Reads from (0, 0) because extract puts each band at the top-left of fbm.
        os->blend->StretchBlt(canvas, target.left, ttop, target.width(), tbottom - ttop, from, 0, 0,
                              source.width(), bottom - top, plat::Canvas::srcCopy);
    }
}

void TBitmapRead::Draw2(plat::Canvas& canvas, const plat::Rect& target, const plat::Rect& source) {
    if (!wic || source.width() == 0) return;
    // The target's height is not used: a 200 x 100 source with a target 300 wide is drawn at 300 x
    // 150.
    const double m = double(target.width()) / source.width();
    const auto scaled = [m](double v) { return roundEven(v * m); };
    if (!wic1) wic1 = std::make_unique<plat::DecodedImage>();
    if (wic->scaledRect(source, scaled(source.width()), scaled(source.height()), *wic1))
        wic1->draw(canvas, target.left, target.top);
}

// Replaces iLock but leaves pt, stride and size as the last extract set them.
const std::uint8_t* TBitmapRead::getLine(int row) {
    if (!wic || !wic->lock({0, row, static_cast<int>(fwid), row + 1}, iLock)) return nullptr;
    return iLock.data;
}

bool TBitmapRead::saveToBytes(const plat::Bitmap& bm, int format, std::vector<std::uint8_t>& out) {
    if (plat::encodeBitmap(bm, encoderOf(format), dpiX, dpiY, out)) return true;
    yo("TbitmapRead: e1");
    return false;
}

bool TBitmapRead::saveAs(const plat::Bitmap& bm, const std::string& filename) {
    std::vector<std::uint8_t> bytes;
    // Encoding finishes in memory before the file is opened, so a failed encoding leaves an
    // existing file untouched.
    bool ok = saveToBytes(bm, os->getFileType(filename), bytes);
    if (ok) {
        std::ofstream out(filename, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        ok = static_cast<bool>(out);
        if (!ok) yo("TbitmapRead: e1");  // the saving stage
    }
    // Reported on failure too: a failed write may already have truncated the file.
    fileMan->changed(filename);
    return ok;
}

bool TBitmapRead::saveAs(const plat::Bitmap& bm, int format, std::vector<std::uint8_t>& mem) {
    return saveToBytes(bm, format, mem);
}
