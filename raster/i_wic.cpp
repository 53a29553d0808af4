/*
 * Turns a decoded image into rows that a bitmap can take, one rectangle at a time. A load drops
 * the former image, and open then has analyse fix the output format, the bytes per stored pixel
 * and the fbits and isGray flags; extract uses these to choose between copying a row and sending
 * it through convertRow. Samples of 16 bits need maxword, so it is measured before a load returns.
 * getLine and extract share iLock, so a call of one replaces the row pointer got from the other.
 * Saving is separate and uses none of the loaded image's state.
 */
#include "raster/i_wic.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "foundation/i_base_os.h"
#include "foundation/i_base_round.h"
#include "foundation/i_base_savefile.h"
#include "platform/image_limits.h"

namespace {

using plat::ImagePixelFormat;
using plat::PixelFormat;

// The encoder of a file-type code; BMP for any type that is no image format.
const char* wicEncoderOf(int fileType) {
    switch (fileType) {
        case 4: return "tiff";
        case 5: return "jpeg";
        case 140: return "png";
        case 161: return "gif";
        default: return "bmp";
    }
}

// Low byte first, put together byte by byte, so p needs no alignment: the bytes 34 12 (hex) give
// 0x1234.
std::uint16_t wordAt(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | p[1] << 8); }

std::vector<int> greyColours() {
    std::vector<int> greys(256);
    // All three channels hold n, so the order of red and blue in an entry makes no difference; n =
    // 128 gives 0x808080.
    for (int n = 0; n < 256; ++n) greys[n] = n | n << 8 | n << 16;
    return greys;
}

// A 5-bit or 6-bit channel widened to 8 bits.
std::uint8_t widened(unsigned value, int bits) {
    // The top bits are repeated in the freed low bits, so that full intensity reaches 255 and zero
    // stays 0: 31 in 5 bits becomes 248 | 7 = 255, whereas a plain shift would stop at 248.
    return static_cast<std::uint8_t>(bits == 5 ? (value << 3 | value >> 2) : (value << 2 | value >> 4));
}

}  // namespace

Twic::~Twic() { clear(); }

// pt and iLock refer to pixels locked through wic, so they are reset together with it.
void Twic::clear() {
    buf.clear();
    fbm.reset();
    wic.reset();
    iLock = {};
    pt = nullptr;
    stride = 0;
    size = 0;
    fwid = fhei = 0;
    reverse = isGray = false;
    fbits = 0;
    maxword = 0;
    PixelSize = 0;
    fformat = PixelFormat::pf32bit;
}

bool Twic::loadFromFile(const std::string& filename) {
    // This test comes before clear, so a missing file leaves the present image open, while a file
    // that cannot be decoded leaves none.
    if (!os->FileExists(filename)) return false;
    clear();
    wic = std::make_unique<plat::DecodedImage>();
    return loaded(wic->loadFromFile(filename));
}

bool Twic::loadFromStream(const std::vector<std::uint8_t>* mem) {
    if (!mem) return false;
    clear();
    wic = std::make_unique<plat::DecodedImage>();
    return loaded(wic->loadFromMemory(*mem));
}

bool Twic::loaded(bool decoded) {
    if (decoded) return open();
    // The reason is read before clear, which destroys the wic that holds it.
    setErr(wic->refusal().empty() ? "no image it can decode" : wic->refusal());
    clear();
    return false;
}

// After a load wic and fbm are either both set or both null, because each failure goes through
// clear. extract relies on this when it tests wic alone and then uses fbm.
bool Twic::open() {
    fwid = static_cast<std::uint32_t>(wic->width());
    fhei = static_cast<std::uint32_t>(wic->height());
    if (!analyse()) {
        setErr("unsupported pixel format");
        clear();
        return false;
    }
    fbm = std::make_unique<plat::Bitmap>();
    fbm->setPixelFormat(fformat);
    // Only 8-bit grey gets the made-up ramp. Grey of 16 bits comes out as 24-bit and so needs no
    // colour table.
    if (isGray && fformat == PixelFormat::pf8bit) fbm->setColourTable(greyColours());
    else if (fformat == PixelFormat::pf1bit || fformat == PixelFormat::pf4bit || fformat == PixelFormat::pf8bit)
        fbm->setColourTable(wic->palette());
    // Has to follow analyse, since getMaxWord works from fbits, isGray and PixelSize. It reads the
    // whole image once, which makes loading these two forms slower.
    if (fbits == 48 || (fbits == 16 && isGray)) maxword = getMaxWord();
    return true;
}

bool Twic::analyse() {
    struct Form {
        ImagePixelFormat stored;
        PixelFormat output;
        double pixelSize;
        std::int32_t bits;
        bool grey, reverse;
    };
    // A new stored form needs a row here, and also a branch in convertRow if its pixels cannot be
    // copied as they are. Depth 15 is recorded in bits but copied unchanged; only 16 and 48 are
    // converted.
    static constexpr Form kForms[] = {
        {ImagePixelFormat::blackWhite, PixelFormat::pf1bit, 0.125, 0, false, false},
        {ImagePixelFormat::indexed1, PixelFormat::pf1bit, 0.125, 0, false, false},
        {ImagePixelFormat::indexed4, PixelFormat::pf4bit, 0.5, 0, false, false},
        {ImagePixelFormat::indexed8, PixelFormat::pf8bit, 1, 0, false, false},
        {ImagePixelFormat::grey8, PixelFormat::pf8bit, 1, 0, true, false},
        {ImagePixelFormat::bgr555, PixelFormat::pf15bit, 2, 15, false, false},
        {ImagePixelFormat::bgr565, PixelFormat::pf24bit, 2, 16, false, false},
        {ImagePixelFormat::grey16, PixelFormat::pf24bit, 2, 16, true, false},
        {ImagePixelFormat::bgr24, PixelFormat::pf24bit, 3, 0, false, false},
        {ImagePixelFormat::rgb48, PixelFormat::pf24bit, 6, 48, false, true},
    };
    // Colour without alpha that the decoder holds in a wider form is 24-bit as stored.
    if (wic->pixelFormat() == ImagePixelFormat::other && !wic->hasAlpha()) wic->convertToBits(24);
    // Read only now, because the conversion above can change the form.
    const ImagePixelFormat stored = wic->pixelFormat();
    for (const Form& form : kForms) {
        if (form.stored != stored) continue;
        fformat = form.output;
        PixelSize = form.pixelSize;
        fbits = form.bits;
        isGray = form.grey;
        reverse = form.reverse;
        return true;
    }
    return false;
}

const std::uint8_t* Twic::getLine(int row) {
    if (!wic || row < 0 || row >= static_cast<int>(fhei) ||
        !wic->lock({0, row, static_cast<int>(fwid), row + 1}, iLock))
        return nullptr;
    return iLock.data;
}

std::uint16_t Twic::getMaxWord() {
    if (!wic || (fbits != 48 && !(fbits == 16 && isGray))) return 0;
    // PixelSize is 2 or 6 here, so the rounding loses nothing: 10 pixels of 48 bits are 60 bytes,
    // or 30 samples.
    const auto rowBytes = static_cast<std::size_t>(fwid) * static_cast<std::size_t>(roundEven(PixelSize));
    std::uint16_t largest = 0;
    for (int y = 0; y < static_cast<int>(fhei); ++y) {
        const std::uint8_t* row = getLine(y);
        // A row that cannot be locked is passed over and adds nothing to the maximum.
        for (std::size_t at = 0; row && at + 1 < rowBytes; at += 2) largest = std::max(largest, wordAt(row + at));
    }
    return largest;
}

std::uint8_t Twic::scaled(std::uint16_t sample) const {
    // Zero means that no sample above 0 was found, and it must not become the divisor below.
    if (maxword == 0) return static_cast<std::uint8_t>(sample);
    // With maxword 4095 a sample of 2048 gives 127.53, so 128. The limit of 255 holds for a sample
    // above maxword, which could come from a row passed over while measuring.
    return static_cast<std::uint8_t>(std::min(255, roundEven(sample * 255.0 / maxword)));
}

void Twic::convertRow(const std::uint8_t* row, int width, std::uint8_t* out) {
    for (int x = 0; x < width; ++x, out += 3) {
        if (fbits == 48) {
            const std::uint8_t* p = row + 6 * static_cast<std::size_t>(x);
            const std::uint8_t first = scaled(wordAt(p)), second = scaled(wordAt(p + 2)), third = scaled(wordAt(p + 4));
            out[0] = reverse ? third : first;
            out[1] = second;
            out[2] = reverse ? first : third;
        } else if (fbits == 16 && isGray) {
            out[0] = out[1] = out[2] = scaled(wordAt(row + 2 * static_cast<std::size_t>(x)));
        } else {  // 5-6-5
            // Blue is in the lowest five bits and red in the highest: 0xF800 comes out as 0, 0,
            // 255.
            const unsigned w = wordAt(row + 2 * static_cast<std::size_t>(x));
            out[0] = widened(w & 31, 5);
            out[1] = widened(w >> 5 & 63, 6);
            out[2] = widened(w >> 11 & 31, 5);
        }
    }
}

bool Twic::extract(int x, int y, int width, int height) {
    if (!wic || x >= static_cast<int>(fwid) || y >= static_cast<int>(fhei) || width < 1 || height < 1) return false;
    x = std::max(x, 0);
    y = std::max(y, 0);
    // Cut only after x is final: in an image 100 wide, x = 90 with width 20 leaves 10.
    width = std::min(width, static_cast<int>(fwid) - x);
    height = std::min(height, static_cast<int>(fhei) - y);
    // Rounded up for pixels smaller than a byte: 10 pixels of 1 bit take 1.25, so 2 bytes.
    const auto rowSize = static_cast<std::size_t>(std::ceil(width * PixelSize));
    if (rowSize == 0) return false;
    // The size tested is the one fbm would grow to, not the rectangle: an fbm of 4000 x 100 asked
    // for 100 x 4000 would become 4000 x 4000.
    if (const std::string refusal = plat::sizeRefusal(std::uint64_t(std::max(fbm->width(), width)),
                                                      std::uint64_t(std::max(fbm->height(), height)));
        !refusal.empty()) {
        setErr(refusal);
        return false;
    }
    const bool converting = fbits == 16 || fbits == 48;
    if (converting) buf.resize(static_cast<std::size_t>(width) * 3);
    fbm->setSize(std::max(fbm->width(), width), std::max(fbm->height(), height));
    if (!wic->lock({x, y, x + width, y + height}, iLock)) {
        setErr("extract: " + std::to_string(x) + ", " + std::to_string(y) + " of " + std::to_string(fwid) + " x " +
               std::to_string(fhei) + ": " + std::to_string(width) + " x " + std::to_string(height));
        return false;
    }
    stride = static_cast<std::int32_t>(iLock.stride);
    size = iLock.size;
    pt = iLock.data;
    // Only the first width x height pixels of fbm are written; a larger fbm has pixels beyond them
    // that are no part of this rectangle.
    for (int r = 0; r < height; ++r) {
        const std::uint8_t* row = pt + static_cast<std::size_t>(stride) * r;
        if (converting) {
            convertRow(row, width, buf.data());
            std::memcpy(fbm->scanLine(r), buf.data(), buf.size());
        } else {
            std::memcpy(fbm->scanLine(r), row, rowSize);
        }
    }
    return true;
}

bool Twic::extract(const plat::Rect& box) { return extract(box.left, box.top, box.width(), box.height()); }

bool Twic::lockRows(int y, int count, plat::ImageLock& rows) {
    // These forms have no stored rows in an output format, so they go through extract, and the
    // next extract overwrites them. convertRow has already put blue first, hence the false for red
    // first.
    if (fbits == 16 || fbits == 48) {
        if (!extract(0, y, static_cast<int>(fwid), count)) return false;
        rows = {fbm->scanLine(0), static_cast<std::uint32_t>(fbm->bytesPerLine()), 0, false};
        return true;
    }
    if (!wic || y < 0 || count < 1 || y + count > static_cast<int>(fhei) ||
        !wic->lockStored({0, y, static_cast<int>(fwid), y + count}, rows)) {
        setErr("lockRows: " + std::to_string(y) + " + " + std::to_string(count) + " of " + std::to_string(fhei));
        return false;
    }
    return true;
}

bool Twic::encode(const plat::Bitmap& bm, const std::string& filename, std::vector<std::uint8_t>& bytes, double dpi) {
    if (plat::encodeBitmap(bm, wicEncoderOf(os->getFileType(filename)), dpi, dpi, bytes)) return true;
    setErr("saveAs: the bitmap could not be encoded");
    return false;
}

bool Twic::saveAs(const plat::Bitmap& bm, const std::string& filename) {
    std::vector<std::uint8_t> bytes;
    if (!encode(bm, filename, bytes)) return false;
    // The bytes are complete before the file is touched, so a failed encoding leaves an existing
    // file as it was.
    if (!saveFileAtomically(filename, std::string(bytes.begin(), bytes.end()))) {
        setErr("saveAs: " + filename + " could not be written");
        return false;
    }
    return true;
}
