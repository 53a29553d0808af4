/*
 * Reads rectangles of pixels from TIFF files and uncompressed BMP files without holding the whole
 * decoded image. WindowedImage::open picks the reader by the first four bytes, and that reader's
 * describe settles size, pixel format, palette, layout and resolution before a read may be made. A
 * null result with an empty refusal means the file is not read this way, one with a text means its
 * pixel data is short. read then fills rows padded to four bytes; readStored and readReduced are
 * built on it and steer it through the flag keepStoredOrder_. Pieces, buffers and that flag live
 * in the object between calls, so two reads of one object must not overlap.
 */
#include "platform/windowed_image.h"

#include <fcntl.h>
#include <immintrin.h>
#include <tiffio.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <climits>
#include <cerrno>
#include <cmath>
#include <cstdarg>
#include <cstring>
#include <filesystem>
#include <map>

#include "platform/image_limits.h"

namespace plat {

// The range is tested before the cast because converting a double beyond int's range is undefined.
// Written as a negated "within", the test also turns away NaN, for which both comparisons are
// false. On false, dots is left as it was. For 300 dots an inch, 11811.02 becomes 11811.
bool wholeDotsPerMetre(double perMetre, int& dots) {
    const double whole = std::round(perMetre);
    if (!(whole >= INT_MIN && whole <= INT_MAX)) return false;
    dots = static_cast<int>(whole);
    return true;
}

// The result sizes rows and steers copyPixels: values below 8 mean packed pixels, whose rows must
// be cleared first. Formats with no fixed stored form give 0.
int storedBits(ImagePixelFormat format) {
    switch (format) {
        case ImagePixelFormat::blackWhite:
        case ImagePixelFormat::indexed1: return 1;
        case ImagePixelFormat::indexed4: return 4;
        case ImagePixelFormat::indexed8:
        case ImagePixelFormat::grey8: return 8;
        case ImagePixelFormat::bgr555:
        case ImagePixelFormat::bgr565:
        case ImagePixelFormat::grey16: return 16;
        case ImagePixelFormat::bgr24: return 24;
        case ImagePixelFormat::rgb48: return 48;
        case ImagePixelFormat::other: break;
    }
    return 0;
}

// Finds out before any decoding whether the file is long enough. First the place of every strip or
// tile is held against the file's size; then, for uncompressed data, the bytes they hold together
// are held against what the image's rows need.
bool tiffDataPresent(tiff* tif, std::uint64_t size, std::uint32_t height) {
    std::uint16_t compression = COMPRESSION_NONE, planar = PLANARCONFIG_CONTIG, samples = 1;
    TIFFGetFieldDefaulted(tif, TIFFTAG_COMPRESSION, &compression);
    TIFFGetFieldDefaulted(tif, TIFFTAG_PLANARCONFIG, &planar);
    TIFFGetFieldDefaulted(tif, TIFFTAG_SAMPLESPERPIXEL, &samples);
    const std::uint32_t pieces = TIFFIsTiled(tif) ? TIFFNumberOfTiles(tif) : TIFFNumberOfStrips(tif);
    std::uint64_t stored = 0;
    for (std::uint32_t i = 0; i < pieces; ++i) {
        const std::uint64_t offset = TIFFGetStrileOffset(tif, i), count = TIFFGetStrileByteCount(tif, i);
        // Compared by subtraction, since offset + count could wrap round in 64 bits and look
        // small. In a file of 1000 bytes, a piece at 900 may hold at most 100. The first test
        // keeps size - offset from wrapping.
        if (offset > size || count > size - offset) return false;
        stored += count;
    }
    // The length of compressed data says nothing of the rows it decodes to, so for it the pieces'
    // places are the whole test.
    if (compression != COMPRESSION_NONE) return true;
    // With separate planes a scanline holds one sample of each pixel, so the need is multiplied by
    // the samples. An 8-bit RGB image of 100 by 50 needs 300 * 50 bytes interleaved or 100 * 50 *
    // 3 in planes, 15000 both ways.
    const std::uint64_t planes = planar == PLANARCONFIG_SEPARATE ? samples : 1;
    return stored >= static_cast<std::uint64_t>(TIFFScanlineSize64(tif)) * height * planes;
}

// A result other than 0 tells libtiff the message is dealt with, so it does not go on to the
// global handler, which would print it.
int ignoreTiffMessage(tiff*, void*, const char*, const char*, va_list) { return 1; }

namespace {

// Five pixels a step by one byte shuffle of 16 bytes; the 16th byte written is the next
// pixel's first, which the next step or the caller's rest writes again. Returns the pixels
// left.
__attribute__((target("ssse3"))) int swapFivesAtATime(const std::uint8_t*& s, std::uint8_t*& t, int count) {
    // Byte k of the result is taken from the byte named at place k, so each group of three is
    // reversed. The last place names itself, 15, and so carries the sixth pixel's first byte over
    // unswapped.
    const __m128i order = _mm_setr_epi8(2, 1, 0, 5, 4, 3, 8, 7, 6, 11, 10, 9, 14, 13, 12, 15);
    // Six pixels must be left although five are done, because each load and store touches 16
    // bytes, one more than five pixels hold; with exactly five left it would run past the end of
    // the row. A count of 13 goes to 8, then 3, and 3 is returned.
    for (; count >= 6; count -= 5, s += 15, t += 15)
        _mm_storeu_si128(reinterpret_cast<__m128i*>(t),
                         _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(s)), order));
    return count;
}

}  // namespace

// Five pixels at a time where the processor shuffles bytes; else four at a time as three
// little-endian words, (r0 g0 b0 r1)(g1 b1 r2 g2)(b2 r3 g3 b3) to (b0 g0 r0 b1)(g1 r1 b2 g2)
// (r2 b3 g3 r3); the rest one by one.
void copySwappingRedBlue(const std::uint8_t* source, int from, std::uint8_t* target, int to, int count) {
    // The masks and shifts below take the first byte in memory to be the lowest of a word.
    static_assert(std::endian::native == std::endian::little);
    static const bool shuffles = __builtin_cpu_supports("ssse3");
    // Widened before the pointer moves, so that three times a large pixel index does not overflow
    // an int.
    const std::uint8_t* s = source + 3 * std::size_t(from);
    std::uint8_t* t = target + 3 * std::size_t(to);
    if (shuffles) count = swapFivesAtATime(s, t, count);
    // After the shuffle at most five pixels are left, so this loop then runs once at most; without
    // the shuffle it does the bulk of the row.
    for (; count >= 4; count -= 4, s += 12, t += 12) {
        std::uint32_t w[3];
        // Copied through memcpy because neither row need start at a multiple of four.
        std::memcpy(w, s, 12);
        // Greens that already lie in their place, g0, g2 and g3, are just masked; the other bytes
        // are shifted, some of them from a neighbouring word, as b1 is from w[1] into the top of
        // o[0].
        const std::uint32_t o[3] = {
            (w[0] >> 16 & 0xFF) | (w[0] & 0xFF00) | (w[0] & 0xFF) << 16 | (w[1] >> 8 & 0xFF) << 24,
            (w[1] & 0xFF) | (w[0] >> 24) << 8 | (w[2] & 0xFF) << 16 | (w[1] & 0xFF000000u),
            (w[1] >> 16 & 0xFF) | (w[2] >> 24) << 8 | (w[2] & 0xFF0000) | (w[2] >> 8 & 0xFF) << 24};
        std::memcpy(t, o, 12);
    }
    for (int i = 0; i < count; ++i, s += 3, t += 3) {
        t[0] = s[2];
        t[1] = s[1];
        t[2] = s[0];
    }
}

namespace {

std::uint32_t paddedStride(int width, int bits) {
    // Rounds the bits up to whole 32-bit words, in 64 bits so that width * bits cannot overflow an
    // int. Five pixels of 24 bits are 120 bits, (120 + 31) / 32 = 4 words, 16 bytes; 33 pixels of
    // one bit take 8 bytes.
    return static_cast<std::uint32_t>((static_cast<std::uint64_t>(width) * bits + 31) / 32 * 4);
}

// `count` pixels of `bits` bits from pixel `from` of a row to pixel `to` of another (pixels
// of fewer than 8 bits packed from the high bits).
void copyPixels(const std::uint8_t* source, int from, std::uint8_t* target, int to, int count, int bits) {
    if (bits % 8 == 0) {
        const std::size_t bytes = static_cast<std::size_t>(bits / 8);
        std::memcpy(target + to * bytes, source + from * bytes, count * bytes);
        return;
    }
    // Stays 0 when either row starts inside a byte, so that every pixel then goes through the loop
    // below.
    int first = 0;
    if ((from * bits) % 8 == 0 && (to * bits) % 8 == 0) {
        // Both start on a byte: the whole bytes at once, the pixels of a last part byte below.
        const int bytes = count * bits / 8;
        std::memcpy(target + to * bits / 8, source + from * bits / 8, static_cast<std::size_t>(bytes));
        // The pixels already copied with the whole bytes. For 13 pixels of one bit, one byte is
        // copied, first becomes 8 and the loop places the last five.
        first = bytes * 8 / bits;
    }
    const int mask = (1 << bits) - 1;
    for (int i = first; i < count; ++i) {
        const int s = (from + i) * bits, t = (to + i) * bits;
        // Pixels count from the high bits, so the shift falls as the place in the byte rises. With
        // 4 bits, pixel 1 starts at bit 4 of byte 0 and is shifted by 8 - 4 - 4 = 0: the low half.
        const int value = source[s >> 3] >> (8 - bits - (s & 7)) & mask;
        const int shift = 8 - bits - (t & 7);
        // The pixel's own bits are cleared before the value goes in, and its neighbours in the
        // byte are kept. The target byte is read for this, so it must hold a defined value
        // beforehand.
        target[t >> 3] = static_cast<std::uint8_t>((target[t >> 3] & ~(mask << shift)) | value << shift);
    }
}

// Rows of `bytes` for a read: pixels of whole bytes overwrite every byte they use, packed
// ones are or-ed into cleared bytes.
void sizeRows(std::vector<std::uint8_t>& rows, std::size_t bytes, int bits) {
    // A vector used again keeps its old bytes through resize. For pixels of whole bytes the
    // padding at a row's end may therefore hold leftovers and must not be taken for pixels.
    rows.resize(bytes);
    if (bits < 8) std::fill(rows.begin(), rows.end(), std::uint8_t{0});
}

// Holds a rectangle to the image limit; false beyond it.
bool withinLimit(const Rect& rect) { return sizeRefusal(rect.width(), rect.height()).empty(); }

// ---------------------------------------------------------------- TIFF

class TiffWindow final : public WindowedImage {
public:
    // The window owns the handle from here on, so dropping a window whose describe failed closes
    // the file too.
    explicit TiffWindow(TIFF* tif) : tif_(tif) {}
    ~TiffWindow() override { TIFFClose(tif_); }

    // The stored form and layout; false for a form not read windowed.
    bool describe();

    bool read(const Rect& rect, std::vector<std::uint8_t>& rows, std::uint32_t& stride) override;

private:
    using Pieces = std::map<std::uint32_t, std::vector<std::uint8_t>>;
    // The decoded strip or tile, moved from the last read's into `kept`; nullptr when it
    // cannot be decoded. Buffers of pieces no longer kept are used again.
    const std::vector<std::uint8_t>* piece(std::uint32_t index, Pieces& kept);
    // Whether the strip or tile of that index has pixels in the rectangle.
    bool covers(const Rect& rect, std::uint32_t index) const;
    // Where the rows top .. bottom - 1 begin in the file when the strips holding them lie
    // one after another there, each with all of its rows' bytes; 0 when they do not.
    std::uint64_t rowsOffset(int top, int bottom) const;
    // Whole rows of a file whose strips are stored as read, padding none, in one read
    // straight from the file into `rows`; false when the rows are not read so.
    bool readStraight(const Rect& rect, std::uint32_t stride, std::vector<std::uint8_t>& rows);
    void setResolution();

    TIFF* tif_;
    bool tiled_ = false;
    bool storedAsRead_ = false;  // uncompressed strips whose bytes are the rows read
    std::uint32_t pieceWidth_ = 0, pieceHeight_ = 0;  // tile size, or width and rows per strip
    // The decoded bytes of one row of a piece and of a whole piece. describe refuses a layout
    // where pieceHeight_ rows of pieceRowBytes_ do not fit in pieceBytes_, or where a row is too
    // short for its pixels; the copying in read relies on both.
    std::uint64_t pieceRowBytes_ = 0, pieceBytes_ = 0;
    Pieces pieces_;  // those of the last read
    // Buffers free to be decoded into, each already pieceBytes_ long, so piece need not resize one
    // it takes from here.
    std::vector<std::vector<std::uint8_t>> spare_;
};

// Works from the tags in order: refuses what cannot be read as stored, finds the pixel format in a
// table, builds the palette, then works out the strips or tiles. Members may be partly set when it
// returns false, so such a window must not be read.
bool TiffWindow::describe() {
    std::uint32_t w = 0, h = 0;
    std::uint16_t bits = 1, samples = 1, photometric = 0, planar = PLANARCONFIG_CONTIG, sampleFormat = SAMPLEFORMAT_UINT,
                  orientation = ORIENTATION_TOPLEFT, compression = COMPRESSION_NONE, extra = 0,
                  fillOrder = FILLORDER_MSB2LSB;
    std::uint16_t* extraKinds = nullptr;
    // These three tags have no default to fall back on, so a file without one is refused. Width
    // and height are kept as int, hence the upper bound.
    if (!TIFFGetField(tif_, TIFFTAG_IMAGEWIDTH, &w) || !TIFFGetField(tif_, TIFFTAG_IMAGELENGTH, &h) ||
        !TIFFGetField(tif_, TIFFTAG_PHOTOMETRIC, &photometric) || w == 0 || h == 0 || w > INT_MAX || h > INT_MAX)
        return false;
    TIFFGetFieldDefaulted(tif_, TIFFTAG_BITSPERSAMPLE, &bits);
    TIFFGetFieldDefaulted(tif_, TIFFTAG_SAMPLESPERPIXEL, &samples);
    TIFFGetFieldDefaulted(tif_, TIFFTAG_PLANARCONFIG, &planar);
    TIFFGetFieldDefaulted(tif_, TIFFTAG_SAMPLEFORMAT, &sampleFormat);
    TIFFGetFieldDefaulted(tif_, TIFFTAG_ORIENTATION, &orientation);
    TIFFGetFieldDefaulted(tif_, TIFFTAG_COMPRESSION, &compression);
    TIFFGetFieldDefaulted(tif_, TIFFTAG_FILLORDER, &fillOrder);
    TIFFGetFieldDefaulted(tif_, TIFFTAG_EXTRASAMPLES, &extra, &extraKinds);
    // Passes on just unsigned samples, rows from the top left, no extra channel such as alpha, and
    // a compression this libtiff can decode. Planes matter only with more than one sample, so a
    // one-sample file may state either layout.
    if (sampleFormat != SAMPLEFORMAT_UINT || orientation != ORIENTATION_TOPLEFT || extra != 0 ||
        compression == COMPRESSION_OJPEG || !TIFFIsCODECConfigured(compression) ||
        (samples > 1 && planar != PLANARCONFIG_CONTIG))
        return false;
    struct Form {
        std::uint16_t photometric, samples, bits;
        ImagePixelFormat stored;
    };
    // The combinations read windowed; one not listed is refused. One-bit images with white as 0
    // become indexed pixels with a two-colour palette, so their bits need not be inverted.
    static constexpr Form kForms[] = {
        {PHOTOMETRIC_PALETTE, 1, 1, ImagePixelFormat::indexed1},   {PHOTOMETRIC_PALETTE, 1, 4, ImagePixelFormat::indexed4},
        {PHOTOMETRIC_PALETTE, 1, 8, ImagePixelFormat::indexed8},   {PHOTOMETRIC_MINISBLACK, 1, 1, ImagePixelFormat::blackWhite},
        {PHOTOMETRIC_MINISWHITE, 1, 1, ImagePixelFormat::indexed1}, {PHOTOMETRIC_MINISBLACK, 1, 8, ImagePixelFormat::grey8},
        {PHOTOMETRIC_MINISBLACK, 1, 16, ImagePixelFormat::grey16}, {PHOTOMETRIC_RGB, 3, 8, ImagePixelFormat::bgr24},
        {PHOTOMETRIC_RGB, 3, 16, ImagePixelFormat::rgb48},
    };
    const auto form = std::find_if(std::begin(kForms), std::end(kForms), [&](const Form& f) {
        return f.photometric == photometric && f.samples == samples && f.bits == bits;
    });
    if (form == std::end(kForms)) return false;
    format = form->stored;
    // TIFF stores red first while bgr24 rows hold blue first, so 8-bit RGB is swapped on the way
    // out. rgb48 keeps the file's order and needs no swap.
    redFirst_ = format == ImagePixelFormat::bgr24;
    if (photometric == PHOTOMETRIC_MINISWHITE) palette = {0xFFFFFF, 0};
    if (photometric == PHOTOMETRIC_PALETTE) {
        std::uint16_t *red = nullptr, *green = nullptr, *blue = nullptr;
        if (!TIFFGetField(tif_, TIFFTAG_COLORMAP, &red, &green, &blue)) return false;
        // The colour map's entries have 16 bits, of which the high 8 are kept, red in the lowest
        // byte. Red 0xFFFF, green 0x8000 and blue 0 give 0x0080FF. The table allows at most 8 bits
        // with a palette, so this adds 256 colours at most.
        for (int i = 0; i < 1 << bits; ++i) palette.push_back(red[i] >> 8 | (green[i] >> 8) << 8 | (blue[i] >> 8) << 16);
    }
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    tiled_ = TIFFIsTiled(tif_);
    if (tiled_) {
        TIFFGetField(tif_, TIFFTAG_TILEWIDTH, &pieceWidth_);
        TIFFGetField(tif_, TIFFTAG_TILELENGTH, &pieceHeight_);
        pieceRowBytes_ = static_cast<std::uint64_t>(TIFFTileRowSize64(tif_));
        pieceBytes_ = static_cast<std::uint64_t>(TIFFTileSize64(tif_));
    } else {
        // A strip is as wide as the image, so there is one piece across and the code for tiles
        // serves strips too.
        pieceWidth_ = w;
        TIFFGetFieldDefaulted(tif_, TIFFTAG_ROWSPERSTRIP, &pieceHeight_);
        // The default for a missing tag is the largest 32-bit number, meaning one strip for the
        // whole image; cut to the height, it gives that strip's true number of rows.
        pieceHeight_ = std::min(pieceHeight_, h);
        pieceRowBytes_ = static_cast<std::uint64_t>(TIFFScanlineSize64(tif_));
        pieceBytes_ = static_cast<std::uint64_t>(TIFFStripSize64(tif_));
        // libtiff would reverse the bits of other fill orders and swap the bytes of wider
        // samples stored the other way round.
        storedAsRead_ = compression == COMPRESSION_NONE && fillOrder == FILLORDER_MSB2LSB &&
                        (bits <= 8 || !TIFFIsByteSwapped(tif_)) && pieceBytes_ == pieceRowBytes_ * pieceHeight_;
    }
    // One strip or tile is decoded whole: it is held to the limit like a rectangle.
    if (pieceWidth_ == 0 || pieceHeight_ == 0 || pieceBytes_ == 0 || pieceBytes_ > kImageByteLimit ||
        pieceRowBytes_ * pieceHeight_ > pieceBytes_ ||
        pieceRowBytes_ < (static_cast<std::uint64_t>(pieceWidth_) * bits * samples + 7) / 8)
        return false;
    setResolution();
    return true;
}

// Leaves dpiX and dpiY as they were when the file gives no unit, lacks either resolution or gives
// one that does not fit. 0.0254 is the metres in an inch: dividing by it makes dots a metre,
// multiplying goes back to dots an inch. 300 becomes 11811 dots a metre and comes back as
// 299.9994.
void TiffWindow::setResolution() {
    constexpr double kInchesPerMetre = 0.0254;
    float x = 0, y = 0;
    std::uint16_t unit = RESUNIT_INCH;
    TIFFGetFieldDefaulted(tif_, TIFFTAG_RESOLUTIONUNIT, &unit);
    if (unit == RESUNIT_NONE || !TIFFGetField(tif_, TIFFTAG_XRESOLUTION, &x) || !TIFFGetField(tif_, TIFFTAG_YRESOLUTION, &y))
        return;
    // As whole decoding keeps it: whole dots a metre.
    const double perMetre = unit == RESUNIT_CENTIMETER ? 100 : 1 / kInchesPerMetre;
    int dotsX = 0, dotsY = 0;
    if (!wholeDotsPerMetre(x * perMetre, dotsX) || !wholeDotsPerMetre(y * perMetre, dotsY)) return;
    dpiX = dotsX * kInchesPerMetre;
    dpiY = dotsY * kInchesPerMetre;
}

// Looks first among the last read's pieces, then decodes into a spare buffer or a new one. The
// pointer returned stays good while read adds further pieces, because a std::map does not move its
// elements.
const std::vector<std::uint8_t>* TiffWindow::piece(std::uint32_t index, Pieces& kept) {
    if (const auto found = pieces_.find(index); found != pieces_.end()) {
        std::vector<std::uint8_t>& moved = kept[index] = std::move(found->second);
        pieces_.erase(found);
        return &moved;
    }
    std::vector<std::uint8_t> decoded;
    if (spare_.empty()) {
        decoded.resize(pieceBytes_);
    } else {
        decoded = std::move(spare_.back());
        spare_.pop_back();
    }
    const auto size = static_cast<tmsize_t>(pieceBytes_);
    const tmsize_t got = tiled_ ? TIFFReadEncodedTile(tif_, index, decoded.data(), size)
                                : TIFFReadEncodedStrip(tif_, index, decoded.data(), size);
    // The last strip may decode to fewer bytes than a full one. The rest of the buffer then holds
    // older bytes, which belong to no row of the image.
    if (got < 0) {
        // The buffer goes back to the spares, so a failed decode does not lose it.
        spare_.push_back(std::move(decoded));
        return nullptr;
    }
    return &(kept[index] = std::move(decoded));
}

bool TiffWindow::covers(const Rect& rect, std::uint32_t index) const {
    // Pieces are numbered row by row, the last of a row reaching past the image's edge. A width of
    // 1000 in tiles of 256 makes 4 across, so index 6 is column 2 of row 1 and starts at (512,
    // 256). For strips this is 1.
    const std::uint32_t across = (std::uint32_t(width) + pieceWidth_ - 1) / pieceWidth_;
    // In 64 bits, since a piece's far edge can lie beyond the largest int.
    const std::int64_t x0 = std::int64_t(index % across) * pieceWidth_, y0 = std::int64_t(index / across) * pieceHeight_;
    return x0 < rect.right && x0 + pieceWidth_ > rect.left && y0 < rect.bottom && y0 + pieceHeight_ > rect.top;
}

// Walks the strips from the one holding top to the one holding bottom - 1, checking that each
// begins where the rows of the one before end. 0 can stand for "not so" because a TIFF file begins
// with its header, so no strip lies there.
std::uint64_t TiffWindow::rowsOffset(int top, int bottom) const {
    const std::uint32_t first = std::uint32_t(top) / pieceHeight_;
    // With 16 rows a strip and top at 20, the first strip is 1 and the start lies 4 rows into it.
    const std::uint64_t start = TIFFGetStrileOffset(tif_, first) + (top - std::uint64_t(first) * pieceHeight_) * pieceRowBytes_;
    std::uint64_t expected = TIFFGetStrileOffset(tif_, first);
    for (std::uint32_t strip = first; std::uint64_t(strip) * pieceHeight_ < std::uint64_t(bottom); ++strip) {
        // The last strip holds just the rows that remain: with a height of 100 and 16 rows a
        // strip, strip 6 has 100 - 96 = 4.
        const std::uint64_t rows = std::min<std::uint64_t>(pieceHeight_, std::uint64_t(height) - std::uint64_t(strip) * pieceHeight_);
        // A strip may hold more bytes than its rows need, but the next must then still begin right
        // after the rows, so surplus bytes between two strips end the straight read.
        if (TIFFGetStrileOffset(tif_, strip) != expected || TIFFGetStrileByteCount(tif_, strip) < rows * pieceRowBytes_)
            return 0;
        expected += rows * pieceRowBytes_;
    }
    return start;
}

bool TiffWindow::readStraight(const Rect& rect, std::uint32_t stride, std::vector<std::uint8_t>& rows) {
    // Taken only where the file's bytes are the bytes wanted: full width, no red and blue to swap,
    // and file rows that already end on a multiple of four. At 24 bits a width of 100 gives 300
    // bytes both ways; a width of 101 gives 303 against a stride of 304 and goes through the
    // pieces.
    if (!storedAsRead_ || rect.left != 0 || rect.right != width || stride != pieceRowBytes_ ||
        (redFirst_ && !keepStoredOrder_))
        return false;
    const std::uint64_t at = rowsOffset(rect.top, rect.bottom);
    if (at == 0) return false;
    rows.resize(static_cast<std::size_t>(stride) * rect.height());
    for (std::size_t done = 0; done < rows.size();) {
        // pread takes its own offset and leaves the file position alone, on which libtiff's reads
        // of the same descriptor depend. It may return less than asked, hence the loop.
        const ssize_t got = ::pread(TIFFFileno(tif_), rows.data() + done, rows.size() - done, off_t(at + done));
        if (got < 0 && errno == EINTR) continue;
        // 0 is the end of the file, met if it was cut short after opening. read then goes on to
        // decode by pieces, overwriting what was read here.
        if (got <= 0) return false;
        done += std::size_t(got);
    }
    return true;
}

// Tries the straight read first, otherwise copies the overlap of the rectangle with each strip or
// tile it touches. Only the rectangle's size is checked, so the caller must keep it inside the
// image. Pieces decoded here are held for the next read, which makes neighbouring rectangles
// cheap.
bool TiffWindow::read(const Rect& rect, std::vector<std::uint8_t>& rows, std::uint32_t& stride) {
    if (!withinLimit(rect)) return false;
    const int bits = storedBits(format);
    stride = paddedStride(rect.width(), bits);
    if (readStraight(rect, stride, rows)) return true;
    sizeRows(rows, static_cast<std::size_t>(stride) * rect.height(), bits);
    // Pieces the rectangle does not cover lend their buffers to those it needs decoded.
    for (auto at = pieces_.begin(); at != pieces_.end();) {
        if (covers(rect, at->first)) {
            ++at;
        } else {
            spare_.push_back(std::move(at->second));
            at = pieces_.erase(at);
        }
    }
    Pieces kept;
    // Dividing and multiplying rounds down to the start of the piece holding the first row: with
    // pieces 256 high, a top of 300 starts at 256. The columns start likewise.
    for (std::uint32_t y0 = rect.top / pieceHeight_ * pieceHeight_; y0 < std::uint32_t(rect.bottom); y0 += pieceHeight_)
        for (std::uint32_t x0 = rect.left / pieceWidth_ * pieceWidth_; x0 < std::uint32_t(rect.right); x0 += pieceWidth_) {
            const std::uint32_t index = tiled_ ? TIFFComputeTile(tif_, x0, y0, 0, 0) : TIFFComputeStrip(tif_, y0, 0);
            const std::vector<std::uint8_t>* decoded = piece(index, kept);
            if (!decoded) {
                // The pieces already moved or decoded go back into pieces_, so a later read can
                // still use them although this one fails.
                for (auto& [unused, buffer] : kept) pieces_[unused] = std::move(buffer);
                return false;
            }
            // The part of the piece inside the rectangle. For columns 300 to 600 and tiles of 256,
            // the tile at 256 gives its pixels 44 to 255 to row pixels 0 to 211, and the tile at
            // 512 gives its first 88 to row pixels 212 to 299.
            const int xa = std::max<int>(rect.left, int(x0)), xb = std::min<std::int64_t>(rect.right, x0 + std::int64_t(pieceWidth_));
            const int ya = std::max<int>(rect.top, int(y0)), yb = std::min<std::int64_t>(rect.bottom, y0 + std::int64_t(pieceHeight_));
            for (int y = ya; y < yb; ++y) {
                const std::uint8_t* from = decoded->data() + (y - y0) * pieceRowBytes_;
                std::uint8_t* to = rows.data() + static_cast<std::size_t>(y - rect.top) * stride;
                if (redFirst_ && !keepStoredOrder_) copySwappingRedBlue(from, xa - int(x0), to, xa - rect.left, xb - xa);
                else copyPixels(from, xa - int(x0), to, xa - rect.left, xb - xa, bits);
            }
        }
    for (auto& [unused, buffer] : pieces_) spare_.push_back(std::move(buffer));
    pieces_ = std::move(kept);
    // Keeps no more spares than pieces held, so one large read does not leave its buffers behind
    // for good. The min makes this resize only shrink the list.
    spare_.resize(std::min(spare_.size(), pieces_.size()));
    return true;
}

std::unique_ptr<WindowedImage> openTiff(const std::string& fileName, std::uint64_t fileSize, std::string& refusal) {
    TIFFOpenOptions* options = TIFFOpenOptionsAlloc();
    TIFFOpenOptionsSetErrorHandlerExtR(options, ignoreTiffMessage, nullptr);
    TIFFOpenOptionsSetWarningHandlerExtR(options, ignoreTiffMessage, nullptr);
    // Read, not mapped: a file cut short by another program while it is open fails a read.
    TIFF* tif = TIFFOpenExt(fileName.c_str(), "rm", options);
    TIFFOpenOptionsFree(options);
    if (!tif) return nullptr;
    // From here the window closes the file on every return, so tif must not be closed by hand. It
    // stays usable below for as long as the window lives.
    auto window = std::make_unique<TiffWindow>(tif);
    // Here refusal is left empty: the form is merely not read windowed, unlike the short file
    // below.
    if (!window->describe()) return nullptr;
    if (!tiffDataPresent(tif, fileSize, static_cast<std::uint32_t>(window->height))) {
        refusal = kShortDataRefusal;
        return nullptr;
    }
    return window;
}

// ---------------------------------------------------------------- BMP

std::uint32_t littleEndian(const std::vector<std::uint8_t>& bytes, std::size_t at, int count) {
    std::uint32_t value = 0;
    // Goes from the highest byte down. Bytes past the end count as 0, so describe can pick out its
    // fields before it has checked the length of the head. The bytes 36 04 00 00 in hex give
    // 0x0436, 1078.
    for (int i = count - 1; i >= 0; --i) value = value << 8 | (at + i < bytes.size() ? bytes[at + i] : 0);
    return value;
}

class BmpWindow final : public WindowedImage {
public:
    // Takes over the descriptor, which the destructor closes.
    explicit BmpWindow(int fd) : fd_(fd) {}
    ~BmpWindow() override { ::close(fd_); }

    // The stored form and layout from the headers and colour table; false for a form not
    // read windowed, a refusal for rows beyond the file.
    bool describe(const std::vector<std::uint8_t>& head, std::uint64_t fileSize, std::string& refusal);

    bool read(const Rect& rect, std::vector<std::uint8_t>& rows, std::uint32_t& stride) override;

private:
    int fd_;
    int bits_ = 0;
    bool topDown_ = false;
    // Where the first stored row begins in the file, and the length of a stored row with its
    // padding to four bytes.
    std::uint64_t pixelsAt_ = 0, rowBytes_ = 0;
    std::vector<std::uint8_t> block_;  // rows read at once
};

// Takes the fields from their fixed places in the file header and the info header after it, then
// checks the rows against the file's length and reads the colour table. A false with no refusal
// means a form not read here, such as a compressed one.
bool BmpWindow::describe(const std::vector<std::uint8_t>& head, std::uint64_t fileSize, std::string& refusal) {
    constexpr std::size_t kFileHeader = 14;
    const std::uint32_t infoSize = littleEndian(head, 14, 4);
    const auto w = static_cast<std::int32_t>(littleEndian(head, 18, 4));
    const auto h = static_cast<std::int32_t>(littleEndian(head, 22, 4));
    bits_ = static_cast<int>(littleEndian(head, 28, 2));
    const std::uint32_t compression = littleEndian(head, 30, 4), used = littleEndian(head, 46, 4);
    // The shortest info header taken has 40 bytes. A height of INT_MIN is turned away because it
    // cannot be negated below.
    if (head.size() < kFileHeader + 40 || infoSize < 40 || compression != 0 || w <= 0 || h == 0 || h == INT_MIN ||
        (bits_ != 1 && bits_ != 4 && bits_ != 8 && bits_ != 24))
        return false;
    width = w;
    height = h < 0 ? -h : h;
    // A negative height marks rows stored from the top down; otherwise the file's first row is the
    // image's lowest.
    topDown_ = h < 0;
    pixelsAt_ = littleEndian(head, 10, 4);
    rowBytes_ = paddedStride(width, bits_);
    // The sum cannot wrap in 64 bits: the offset and the row length are below 2^32 and the height
    // below 2^31.
    if (pixelsAt_ + rowBytes_ * static_cast<std::uint64_t>(height) > fileSize) {
        refusal = kShortDataRefusal;
        return false;
    }
    if (bits_ <= 8) {
        // 0 colours used stands for a full table, and a number above what the bits can index is
        // cut to it. With 4 bits, 0 gives 16 and 10 stays 10.
        const std::uint32_t most = 1u << bits_, count = used == 0 || used > most ? most : used;
        const std::size_t table = kFileHeader + infoSize;
        // The table follows the info header, whatever length that states, and must lie whole
        // within the bytes read from the file's start.
        if (table + 4 * std::size_t(count) > head.size()) return false;
        for (std::uint32_t i = 0; i < count; ++i) {
            const std::size_t at = table + 4 * std::size_t(i);
            // An entry is stored as blue, green, red and an unused byte; the palette has red
            // lowest, the same as for TIFF.
            palette.push_back(head[at + 2] | head[at + 1] << 8 | head[at] << 16);
        }
    }
    switch (bits_) {
        // One-bit pixels count as black and white only when 0 is black and 1 is white; other
        // pairs, the reverse included, keep their palette.
        case 1: format = palette == std::vector<int>{0, 0xFFFFFF} ? ImagePixelFormat::blackWhite : ImagePixelFormat::indexed1; break;
        case 4: format = ImagePixelFormat::indexed4; break;
        case 8: format = ImagePixelFormat::indexed8; break;
        default: format = ImagePixelFormat::bgr24; break;
    }
    constexpr double kInchesPerMetre = 0.0254;
    // The header states dots a metre: 2835 comes out as about 72 dots an inch.
    dpiX = littleEndian(head, 38, 4) * kInchesPerMetre;
    dpiY = littleEndian(head, 42, 4) * kInchesPerMetre;
    return true;
}

// Reads whole file rows block by block and copies the wanted columns out, turning bottom-up rows
// over on the way. The rectangle must lie inside the image. On false, rows may be partly filled.
bool BmpWindow::read(const Rect& rect, std::vector<std::uint8_t>& rows, std::uint32_t& stride) {
    if (!withinLimit(rect)) return false;
    stride = paddedStride(rect.width(), bits_);
    sizeRows(rows, static_cast<std::size_t>(stride) * rect.height(), bits_);
    // Blocks of whole file rows, as many as fit in a few megabytes.
    const int perBlock = static_cast<int>(std::max<std::uint64_t>(1, (std::uint64_t{4} << 20) / rowBytes_));
    for (int first = rect.top; first < rect.bottom; first += perBlock) {
        const int count = std::min(perBlock, rect.bottom - first);
        // File rows of image rows first .. first + count - 1, lowest file row first.
        const int lowest = topDown_ ? first : height - (first + count);
        block_.resize(static_cast<std::size_t>(rowBytes_) * count);
        const auto at = static_cast<off_t>(pixelsAt_ + rowBytes_ * static_cast<std::uint64_t>(lowest));
        // One call must bring the whole block; fewer bytes, as from a file cut short since
        // opening, fail the read.
        if (::pread(fd_, block_.data(), block_.size(), at) != static_cast<ssize_t>(block_.size())) return false;
        for (int i = 0; i < count; ++i) {
            // Within a bottom-up block the rows run backwards. With a height of 100, image rows 10
            // to 19 are file rows 80 to 89, so image row 10, i = 0, is the block's row 9, file row
            // 89.
            const int fileRow = topDown_ ? i : count - 1 - i;
            copyPixels(block_.data() + rowBytes_ * fileRow, rect.left,
                       rows.data() + static_cast<std::size_t>(first - rect.top + i) * stride, 0, rect.width(), bits_);
        }
    }
    return true;
}

std::unique_ptr<WindowedImage> openBmp(const std::string& fileName, std::uint64_t fileSize, std::string& refusal) {
    const int fd = ::open(fileName.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return nullptr;
    // The window owns the descriptor from here, so the returns below close it.
    auto window = std::make_unique<BmpWindow>(fd);
    // Room for the file header, the longest standard info header of 124 bytes and 256 colours of 4
    // bytes; a smaller file just gives fewer.
    constexpr std::size_t kHeadBytes = 14 + 124 + 4 * 256;
    std::vector<std::uint8_t> head(kHeadBytes);
    const ssize_t got = ::pread(fd, head.data(), head.size(), 0);
    // A failed read gives an empty head, which describe refuses for its length.
    head.resize(static_cast<std::size_t>(std::max<ssize_t>(got, 0)));
    if (!window->describe(head, fileSize, refusal)) return nullptr;
    return window;
}

}  // namespace

bool WindowedImage::readStored(const Rect& rect, std::vector<std::uint8_t>& rows, std::uint32_t& stride) {
    // Set for this one call and cleared again whether or not it succeeds. For TIFF it leaves 8-bit
    // RGB red first and so also opens the straight read to it; BMP rows come out the same either
    // way.
    keepStoredOrder_ = true;
    const bool done = read(rect, rows, stride);
    keepStoredOrder_ = false;
    return done;
}

// Each pixel made is the rounded mean of a square of factor by factor pixels, cut short at the
// right and bottom edges. A width of 10 reduced by 4 gives 3 pixels, from 4, 4 and 2 columns.
// Indexed pixels are refused, since a mean of palette indices is no colour.
bool WindowedImage::readReduced(const Rect& rect, int factor, std::vector<std::uint8_t>& rows, std::uint32_t& stride) {
    if ((format != ImagePixelFormat::grey8 && format != ImagePixelFormat::bgr24) || factor < 1) return false;
    const int channels = format == ImagePixelFormat::bgr24 ? 3 : 1;
    const int w = (rect.width() + factor - 1) / factor, h = (rect.height() + factor - 1) / factor;
    // Holds the reduced size to the limit; read holds each band to it in turn, so the rectangle
    // itself may be larger than one read allows.
    if (!withinLimit({0, 0, w, h})) return false;
    stride = paddedStride(w, 8 * channels);
    rows.resize(static_cast<std::size_t>(stride) * h);
    // The rows are summed as stored; only the means change order.
    keepStoredOrder_ = true;
    // One band of up to factor rows is read for each row made, so memory depends on the band and
    // not on the rectangle's height.
    for (int r = 0; r < h; ++r) {
        const int top = rect.top + r * factor, count = std::min(factor, rect.bottom - top);
        std::uint32_t bandStride = 0;
        if (!read({rect.left, top, rect.right, top + count}, band_, bandStride)) {
            // The flag must be cleared on this way out too, or later plain reads would give red
            // and blue unswapped.
            keepStoredOrder_ = false;
            return false;
        }
        sums_.assign(static_cast<std::size_t>(w) * channels, 0);
        for (int y = 0; y < count; ++y) {
            const std::uint8_t* p = band_.data() + static_cast<std::size_t>(y) * bandStride;
            std::uint32_t* sum = sums_.data();
            for (int x = 0; x < rect.width(); x += factor, sum += channels) {
                // p runs on from one group to the next along the row, so the group's pixel count
                // must be exact for the next to start in the right place.
                const int n = std::min(factor, rect.width() - x);
                if (channels == 3) {
                    std::uint32_t a = 0, b = 0, c = 0;
                    for (int k = 0; k < n; ++k, p += 3) a += p[0], b += p[1], c += p[2];
                    sum[0] += a, sum[1] += b, sum[2] += c;
                } else {
                    std::uint32_t a = 0;
                    for (int k = 0; k < n; ++k) a += *p++;
                    sum[0] += a;
                }
            }
        }
        std::uint8_t* out = rows.data() + static_cast<std::size_t>(r) * stride;
        for (int x = 0; x < w; ++x) {
            // The pixels that went into this mean, fewer at the edges. Adding half of them before
            // dividing rounds to nearest: a sum of 10 over 4 pixels gives (10 + 2) / 4 = 3.
            const std::uint32_t pixels = std::uint32_t(std::min(factor, rect.width() - x * factor) * count);
            for (int c = 0; c < channels; ++c)
                out[x * channels + c] = static_cast<std::uint8_t>((sums_[std::size_t(x * channels + c)] + pixels / 2) / pixels);
        }
        // describe sets redFirst_ with bgr24 alone, so there are three channels here. Swapping the
        // few means costs less than swapping the pixels summed.
        if (redFirst_)
            for (int x = 0; x < w; ++x) std::swap(out[3 * x], out[3 * x + 2]);
    }
    keepStoredOrder_ = false;
    return true;
}

std::unique_ptr<WindowedImage> WindowedImage::open(const std::string& fileName, std::string& refusal) {
    // Cleared first, so that a text found afterwards comes from this call.
    refusal.clear();
    std::error_code ec;
    // Settled before the file is opened, since opening a pipe could block.
    if (!std::filesystem::is_regular_file(fileName, ec)) return nullptr;
    const std::uint64_t size = std::filesystem::file_size(fileName, ec);
    if (ec) return nullptr;
    char magic[4] = {};
    // If the file cannot be opened, magic stays zero, matches nothing below and the result is
    // null.
    if (const int fd = ::open(fileName.c_str(), O_RDONLY | O_CLOEXEC); fd >= 0) {
        const ssize_t got = ::pread(fd, magic, sizeof magic, 0);
        ::close(fd);
        if (got != sizeof magic) return nullptr;
    }
    // Both byte orders of classic TIFF and of BigTIFF. Compared as four bytes because the marks
    // contain a zero, at which a string comparison would stop.
    const bool tiffMagic = std::memcmp(magic, "II*\0", 4) == 0 || std::memcmp(magic, "MM\0*", 4) == 0 ||
                           std::memcmp(magic, "II+\0", 4) == 0 || std::memcmp(magic, "MM\0+", 4) == 0;
    if (tiffMagic)
        return openTiff(fileName, size, refusal);
    if (std::memcmp(magic, "BM", 2) == 0) return openBmp(fileName, size, refusal);
    return nullptr;
}

}  // namespace plat
