/*
 * Decodes image data, hands out its pixels as locked rows, converts and scales it, and encodes
 * bitmaps. A file is first offered to the windowed reader; if that neither takes nor refuses it,
 * all its bytes are read and the leading ones choose giflib, libtiff or Qt. An object therefore
 * holds either a windowed file or a whole image, and operations that need the whole image switch
 * it over for good by reading the file again. Locks point into buffers that the object owns and
 * reuses, so a lock should be used up before the next lock or load.
 */
#include "platform/decoded_image.h"

#include <QBuffer>
#include <QImageReader>
#include <QImageWriter>

#include <gif_lib.h>
#include <tiffio.h>

#include <algorithm>
#include <climits>
#include <cstdarg>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <span>
#include <string_view>

#include "platform/qt_private.h"
#include "platform/windowed_image.h"

namespace plat {

struct DecodedImage::Impl {
    // A file read a rectangle at a time; `image` is then null until a whole form is needed.
    std::unique_ptr<WindowedImage> windowed;
    // Kept after loading because wholeOfFile reads the file again from disk, so it must still be
    // there at that time.
    std::string fileName;
    QImage image;
    // 4-bit images hold one index a byte in `image` and are locked as packed rows.
    bool fourBit = false;
    std::string refusal;  // why the last load refused the data
    // Owns the pixels of a lock whose rows are copied as they are; lockedRows owns those of
    // windowed, 4-bit and 48-bit locks. Replacing either one ends the locks that point into it.
    QImage locked;
    std::vector<std::uint8_t> lockedRows;

    bool loadWhole(const std::vector<std::uint8_t>& bytes);
    // Makes `image` the whole image when the file is read windowed; false when it cannot.
    bool wholeOfFile();
};

namespace {

constexpr double kInchesPerMetre = 0.0254;

// Brings two of Qt's layouts to the ones pixelFormat can name: 1-bit rows with the leftmost pixel
// in the high bit, and 24-bit pixels with blue first. A failed read gives a null image, which
// passes through unchanged.
QImage decoded(QImageReader& reader) {
    QImage image = reader.read();
    switch (image.format()) {
        case QImage::Format_MonoLSB: return image.convertToFormat(QImage::Format_Mono);
        case QImage::Format_RGB888: return image.convertToFormat(QImage::Format_BGR888);
        default: return image;
    }
}

// Read position over bytes that it only refers to, so the vector must outlive the giflib handle.
struct GifSource {
    const std::vector<std::uint8_t>& bytes;
    std::size_t at = 0;
};

// The giflib read callback. It returns fewer bytes than asked at the end of the data, which giflib
// reports as a read error and endedEarly recognises. A negative count is taken as 0 before it
// becomes unsigned.
int readFromVector(GifFileType* gif, GifByteType* out, int count) {
    auto* source = static_cast<GifSource*>(gif->UserData);
    const std::size_t n = std::min(static_cast<std::size_t>(std::max(count, 0)), source->bytes.size() - source->at);
    std::copy_n(source->bytes.begin() + static_cast<std::ptrdiff_t>(source->at), n, out);
    source->at += n;
    return static_cast<int>(n);
}

// Skips an extension record and its blocks.
bool skipGifExtension(GifFileType* gif) {
    int code = 0;
    GifByteType* block = nullptr;
    if (DGifGetExtension(gif, &code, &block) != GIF_OK) return false;
    // giflib sets the block to null after the last one, which ends the loop.
    while (block)
        if (DGifGetExtensionNext(gif, &block) != GIF_OK) return false;
    return true;
}

// Reads up to the first frame's descriptor (into gif->Image); false when there is none.
bool readFirstGifDescriptor(GifFileType* gif) {
    // The record type starts as undefined only so that the loop is entered. Reaching the
    // terminator before any image descriptor ends it with false; later frames are not looked at.
    for (GifRecordType record = UNDEFINED_RECORD_TYPE; record != TERMINATE_RECORD_TYPE;) {
        if (DGifGetRecordType(gif, &record) != GIF_OK) return false;
        if (record == IMAGE_DESC_RECORD_TYPE) return DGifGetImageDesc(gif) == GIF_OK;
        if (record == EXTENSION_RECORD_TYPE && !skipGifExtension(gif)) return false;
    }
    return false;
}

// The indexes of the frame whose descriptor was read, rows top to bottom; an interlaced
// frame stores its rows in four passes.
bool readGifRaster(GifFileType* gif, std::vector<GifPixelType>& raster) {
    struct Pass {
        int first, step;
    };
    // For 10 rows the interlaced passes fill rows 0 and 8, then 4, then 2 and 6, then 1, 3, 5, 7
    // and 9. The data come in that order, so each line is written straight to its final place.
    static constexpr Pass kInterlaced[] = {{0, 8}, {4, 8}, {2, 4}, {1, 2}}, kSequential[] = {{0, 1}};
    const GifImageDesc& desc = gif->Image;
    // The size comes from the file; firstGifFrame checks that it is positive and within the limit
    // before this allocation.
    raster.resize(static_cast<std::size_t>(desc.Width) * static_cast<std::size_t>(desc.Height));
    for (const Pass& pass : desc.Interlace ? std::span<const Pass>(kInterlaced) : std::span<const Pass>(kSequential))
        for (int y = pass.first; y < desc.Height; y += pass.step)
            if (DGifGetLine(gif, raster.data() + static_cast<std::size_t>(y) * desc.Width, desc.Width) != GIF_OK)
                return false;
    return true;
}

// The frame just read on the GIF's logical screen, as the 8-bit indexes of its colour map.
QImage frameOnScreen(const GifFileType& gif, const std::vector<GifPixelType>& raster) {
    const GifImageDesc& desc = gif.Image;
    // A frame's own colour map takes precedence over the screen's. With neither, the indexes have
    // no colours and the result is null.
    const ColorMapObject* map = desc.ColorMap ? desc.ColorMap : gif.SColorMap;
    if (!map) return {};
    // A screen size of 0 falls back to the frame's size.
    const int width = gif.SWidth > 0 ? gif.SWidth : desc.Width, height = gif.SHeight > 0 ? gif.SHeight : desc.Height;
    QImage image(width, height, QImage::Format_Indexed8);
    if (image.isNull()) return {};
    QList<QRgb> table;
    for (int i = 0; i < map->ColorCount; ++i)
        table.append(qRgb(map->Colors[i].Red, map->Colors[i].Green, map->Colors[i].Blue));
    image.setColorTable(table);
    // What the frame does not cover shows the background index, or index 0 when the map has no
    // such entry.
    image.fill(gif.SBackGroundColor < map->ColorCount ? gif.SBackGroundColor : 0);
    // Copies only the part of the frame that lies on the screen: 10 rows at top 95 of a 100-row
    // screen give rows 0 to 4. The columns are clipped in the same way.
    for (int y = std::max(0, -desc.Top); y < desc.Height && desc.Top + y < height; ++y) {
        std::uint8_t* line = image.scanLine(desc.Top + y);
        const GifPixelType* source = raster.data() + static_cast<std::size_t>(y) * desc.Width;
        // An index beyond the map becomes 0, so that no pixel points outside the colour table.
        for (int x = std::max(0, -desc.Left); x < desc.Width && desc.Left + x < width; ++x)
            line[desc.Left + x] = source[x] < map->ColorCount ? source[x] : 0;
    }
    return image;
}

// The first frame of a GIF, decoded once its screen and frame sizes are known to be within
// the limit.
QImage firstGifFrame(GifFileType* gif, std::string& refusal) {
    // The frame may be larger than the screen, so both sizes are checked, each before memory is
    // taken for it. A null image with an empty refusal means that the data could not be read.
    refusal = sizeRefusal(static_cast<std::uint64_t>(gif->SWidth), static_cast<std::uint64_t>(gif->SHeight));
    if (!refusal.empty() || !readFirstGifDescriptor(gif)) return {};
    const GifImageDesc& desc = gif->Image;
    if (desc.Width <= 0 || desc.Height <= 0) return {};
    refusal = sizeRefusal(static_cast<std::uint64_t>(desc.Width), static_cast<std::uint64_t>(desc.Height));
    std::vector<GifPixelType> raster;
    if (!refusal.empty() || !readGifRaster(gif, raster)) return {};
    return frameOnScreen(*gif, raster);
}

// Whether giflib stopped at the end of the data. Opening reads nothing but the screen
// descriptor and its colour table, so a failure there is one too.
bool endedEarly(int gifError) {
    return gifError == D_GIF_ERR_READ_FAILED || gifError == D_GIF_ERR_EOF_TOO_SOON || gifError == D_GIF_ERR_NO_SCRN_DSCR;
}

// GIF through giflib, which keeps the palette that Qt's reader expands to full colour.
QImage decodedGif(const std::vector<std::uint8_t>& bytes, std::string& refusal) {
    GifSource source{bytes};
    int error = 0;
    GifFileType* gif = DGifOpen(&source, readFromVector, &error);
    if (!gif) {
        if (endedEarly(error)) refusal = kShortDataRefusal;
        return {};
    }
    const QImage image = firstGifFrame(gif, refusal);
    // The error is read from the handle before DGifCloseFile frees it. A frame cut short is thus
    // refused as short data instead of being shown in part.
    if (endedEarly(gif->Error)) refusal = kShortDataRefusal;
    DGifCloseFile(gif, &error);
    return image;
}

// Read position for libtiff's callbacks. The bytes are referred to, not owned, and must stay until
// TIFFClose.
struct TiffSource {
    const std::vector<std::uint8_t>& bytes;
    toff_t at = 0;
};

tsize_t readTiff(thandle_t handle, tdata_t out, tsize_t count) {
    auto* source = static_cast<TiffSource*>(handle);
    // A seek may have left the position beyond the end; nothing is left to read then, and the
    // subtraction must not wrap.
    const toff_t left = source->at < source->bytes.size() ? source->bytes.size() - source->at : 0;
    const auto n = std::min<toff_t>(static_cast<toff_t>(std::max<tsize_t>(count, 0)), left);
    std::memcpy(out, source->bytes.data() + source->at, n);
    source->at += n;
    return static_cast<tsize_t>(n);
}

tsize_t writeTiff(thandle_t, tdata_t, tsize_t) { return 0; }

// Moves the position without holding it to the data's size; readTiff deals with a position past
// the end.
toff_t seekTiff(thandle_t handle, toff_t offset, int whence) {
    auto* source = static_cast<TiffSource*>(handle);
    const toff_t base = whence == SEEK_CUR ? source->at : whence == SEEK_END ? source->bytes.size() : 0;
    source->at = base + offset;
    return source->at;
}

// Nothing to release, since the caller owns the bytes.
int closeTiff(thandle_t) { return 0; }
toff_t tiffSize(thandle_t handle) { return static_cast<TiffSource*>(handle)->bytes.size(); }
// Returning 0 says that the data cannot be mapped, so libtiff reads them through readTiff.
int mapTiff(thandle_t, tdata_t*, toff_t*) { return 0; }
void unmapTiff(thandle_t, tdata_t, toff_t) {}

// Sets both densities or neither. A file without a unit counts as inches, where 300 dots come to
// about 11811 a metre; a file whose unit is none keeps the image's default density.
void setTiffResolution(TIFF* tif, QImage& image) {
    float x = 0, y = 0;
    std::uint16_t unit = RESUNIT_INCH;
    TIFFGetFieldDefaulted(tif, TIFFTAG_RESOLUTIONUNIT, &unit);
    if (unit == RESUNIT_NONE || !TIFFGetField(tif, TIFFTAG_XRESOLUTION, &x) || !TIFFGetField(tif, TIFFTAG_YRESOLUTION, &y))
        return;
    const double perMetre = unit == RESUNIT_CENTIMETER ? 100 : 1 / kInchesPerMetre;
    int dotsX = 0, dotsY = 0;
    if (!wholeDotsPerMetre(x * perMetre, dotsX) || !wholeDotsPerMetre(y * perMetre, dotsY)) return;
    image.setDotsPerMeterX(dotsX);
    image.setDotsPerMeterY(dotsY);
}

// The pixels of a 1- or 4-bit palette TIFF with its colour map: 1-bit rows as they are
// stored, 4-bit ones as 8-bit indexes; null for others.
QImage paletteTiffPixels(TIFF* tif) {
    std::uint32_t width = 0, height = 0;
    std::uint16_t bits = 0, samples = 0, photometric = 0;
    std::uint16_t *red = nullptr, *green = nullptr, *blue = nullptr;
    TIFFGetFieldDefaulted(tif, TIFFTAG_BITSPERSAMPLE, &bits);
    TIFFGetFieldDefaulted(tif, TIFFTAG_SAMPLESPERPIXEL, &samples);
    // The colour map is asked for last, once the depth is known to be 1 or 4. Its three arrays
    // belong to libtiff and are valid while the file is open. The widths are compared with INT_MAX
    // because QImage takes int sizes.
    if (!TIFFGetField(tif, TIFFTAG_IMAGEWIDTH, &width) || !TIFFGetField(tif, TIFFTAG_IMAGELENGTH, &height) ||
        !TIFFGetField(tif, TIFFTAG_PHOTOMETRIC, &photometric) || (bits != 1 && bits != 4) || samples != 1 ||
        photometric != PHOTOMETRIC_PALETTE || TIFFIsTiled(tif) || !TIFFGetField(tif, TIFFTAG_COLORMAP, &red, &green, &blue) ||
        width > INT_MAX || height > INT_MAX)
        return {};
    QImage image(static_cast<int>(width), static_cast<int>(height), bits == 1 ? QImage::Format_Mono : QImage::Format_Indexed8);
    if (image.isNull()) return {};
    QList<QRgb> table;
    // The map has 2 or 16 entries of 16 bits a channel; the high byte is kept, so 65535 becomes
    // 255.
    for (int i = 0; i < 1 << bits; ++i) table.append(qRgb(red[i] >> 8, green[i] >> 8, blue[i] >> 8));
    image.setColorTable(table);
    std::vector<std::uint8_t> row(static_cast<std::size_t>(TIFFScanlineSize(tif)));
    // The bytes that hold a row's pixels, rounded up: 5 pixels of 4 bits need (20 + 7) / 8 = 3. A
    // scan line shorter than this is turned down, as the copying below would read past it.
    const std::size_t rowBytes = (static_cast<std::size_t>(width) * bits + 7) / 8;
    if (row.size() < rowBytes) return {};
    for (int y = 0; y < image.height(); ++y) {
        // Rows are read in ascending order, as compressed strips require. One unreadable row
        // discards the whole image.
        if (TIFFReadScanline(tif, row.data(), static_cast<std::uint32_t>(y)) < 0) return {};
        if (bits == 1) std::memcpy(image.scanLine(y), row.data(), rowBytes);
        else unpackFourBitRow(row.data(), image.scanLine(y), image.width());
    }
    setTiffResolution(tif, image);
    return image;
}

// A TIFF through libtiff: refused when beyond the limit or when its data are not all there;
// the pixels of a 1- or 4-bit palette TIFF, which Qt's reader expands to full colour; null
// for the other TIFFs, which Qt's reader decodes.
QImage decodedTiff(const std::vector<std::uint8_t>& bytes, std::string& refusal) {
    // The caller tells two null results apart by the refusal: with a text the load fails, without
    // one Qt's reader tries the same bytes. A file that libtiff cannot open is of the second kind.
    TiffSource source{bytes};
    TIFFOpenOptions* options = TIFFOpenOptionsAlloc();
    TIFFOpenOptionsSetErrorHandlerExtR(options, ignoreTiffMessage, nullptr);
    TIFFOpenOptionsSetWarningHandlerExtR(options, ignoreTiffMessage, nullptr);
    TIFF* tif = TIFFClientOpenExt("memory", "rm", &source, readTiff, writeTiff, seekTiff, closeTiff, tiffSize,
                                  mapTiff, unmapTiff, options);
    // The options are needed only for the call that opens the file, so they are freed whether or
    // not it succeeded.
    TIFFOpenOptionsFree(options);
    if (!tif) return {};
    // TIFFGetField leaves its argument alone when the tag is missing, so the sizes start at 0.
    std::uint32_t width = 0, height = 0;
    TIFFGetField(tif, TIFFTAG_IMAGEWIDTH, &width);
    TIFFGetField(tif, TIFFTAG_IMAGELENGTH, &height);
    refusal = sizeRefusal(width, height);
    if (refusal.empty() && !tiffDataPresent(tif, bytes.size(), height)) refusal = kShortDataRefusal;
    QImage image = refusal.empty() ? paletteTiffPixels(tif) : QImage();
    TIFFClose(tif);
    return image;
}

bool startsWith(const std::vector<std::uint8_t>& bytes, std::string_view magic) {
    return bytes.size() >= magic.size() && std::memcmp(bytes.data(), magic.data(), magic.size()) == 0;
}

constexpr int kPngGrey = 0, kPngPalette = 3;

// Whether a PNG's header gives this bit depth (byte 24) and colour type (byte 25).
bool pngHas(const std::vector<std::uint8_t>& bytes, int bitDepth, int colourType) {
    // The offsets follow from the fixed start of a PNG: 8 bytes of signature, 8 of chunk length
    // and type, and 4 each for width and height make 24.
    return bytes.size() > 25 && bytes[24] == bitDepth && bytes[25] == colourType;
}

// Qt's reader inverts 1-bit grey PNGs to white first; the stored bits have 0 for black.
void keepBlackAsZero(QImage& image) {
    // Acts only on the exact table white, black. Inverting the bits and swapping the table
    // together leaves the picture looking the same, and pixelFormat then reports it as blackWhite
    // rather than indexed1.
    if (image.format() != QImage::Format_Mono || image.colorTable() != QList<QRgb>{qRgb(255, 255, 255), qRgb(0, 0, 0)})
        return;
    image.invertPixels();
    image.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255)});
}

bool blackAndWhite(const QImage& image) {
    return image.colorTable() == QList<QRgb>{qRgb(0, 0, 0), qRgb(255, 255, 255)};
}

// The red, green and blue words of each pixel of the area, rows without padding.
void packRgb48(const QImage& image, const QRect& area, std::vector<std::uint8_t>& rows) {
    // Each pixel takes 6 bytes, low byte of each word first: 0x1234 is written as 0x34, 0x12. The
    // fourth word is dropped. The image must be in a 64-bit format and contain the area, because
    // the lines are read as QRgba64 without a check.
    const auto rowBytes = static_cast<std::size_t>(area.width()) * 6;
    rows.resize(rowBytes * static_cast<std::size_t>(area.height()));
    for (int y = 0; y < area.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgba64*>(image.constScanLine(area.top() + y)) + area.left();
        std::uint8_t* out = rows.data() + rowBytes * static_cast<std::size_t>(y);
        for (int x = 0; x < area.width(); ++x)
            for (const std::uint16_t word : {line[x].red(), line[x].green(), line[x].blue()}) {
                *out++ = static_cast<std::uint8_t>(word);
                *out++ = static_cast<std::uint8_t>(word >> 8);
            }
    }
}

}  // namespace

DecodedImage::DecodedImage() : impl_(std::make_unique<Impl>()) {}
// Defined here because the unique_ptr needs the complete Impl to destroy it.
DecodedImage::~DecodedImage() = default;

namespace {

// Reports through opened whether the file could be opened, so that an empty file and a missing
// one, which both give no bytes, can be told apart.
std::vector<std::uint8_t> fileBytes(const std::string& fileName, bool& opened) {
    std::vector<std::uint8_t> bytes;
    std::ifstream in(fileName, std::ios::binary);
    opened = static_cast<bool>(in);
    if (!in) return bytes;
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(fileName, ec);
    if (ec) {  // not a regular file: as far as it reads
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    } else {  // in one read, not a character at a time
        bytes.resize(static_cast<std::size_t>(size));
        in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(size));
        // Keeps only what was really read, in case the file became shorter after its size was
        // taken.
        bytes.resize(static_cast<std::size_t>(in.gcount()));
    }
    return bytes;
}

}  // namespace

// The whole image decoded from its bytes.
bool DecodedImage::Impl::loadWhole(const std::vector<std::uint8_t>& bytes) {
    // Everything from an earlier load is dropped first, so a failure leaves the object empty and
    // the locks handed out before it invalid. On false, the refusal says why data were turned down
    // and is empty when they simply did not decode.
    windowed.reset();
    locked = QImage();
    lockedRows.clear();
    fourBit = false;
    refusal.clear();
    image = QImage();
    // A GIF ends here either way; Qt's reader is not tried after giflib fails.
    if (startsWith(bytes, "GIF8")) {
        image = decodedGif(bytes, refusal);
        return !image.isNull();
    }
    // The length is given because these marks contain a zero byte, at which a plain string would
    // end.
    if (startsWith(bytes, {"II*\0", 4}) || startsWith(bytes, {"MM\0*", 4})) {
        image = decodedTiff(bytes, refusal);
        if (!refusal.empty()) return false;
        if (!image.isNull()) {
            // decodedTiff returns 8-bit indexes only for 4-bit files, so the format alone settles
            // the flag.
            fourBit = image.format() == QImage::Format_Indexed8;
            return true;
        }
    }
    // Reached by the remaining formats and by TIFFs that decodedTiff left to Qt.
    QByteArray data(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size()));
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    // Both checks come before reader.read() so that refused data are never decoded.
    refusal = readerRefusal(reader);
    if (refusal.empty()) refusal = dataRefusal(data);
    if (!refusal.empty()) return false;
    image = decoded(reader);
    if (image.isNull()) return false;
    if (startsWith(bytes, "BM")) {
        // Qt widens 4- and 16-bit pixels; the indexes and 5-bit channels come back unchanged.
        image = storedBmpPixels(image, data.left(kBmpHeaderBytes), fourBit);
    } else if (startsWith(bytes, "\x89PNG")) {
        // Qt hands back 4-bit palette pixels one to a byte. The flag makes pixelFormat report them
        // as indexed4 and lock pack them two to a byte again.
        fourBit = image.format() == QImage::Format_Indexed8 && pngHas(bytes, 4, kPngPalette);
        if (pngHas(bytes, 1, kPngGrey)) keepBlackAsZero(image);
    }
    return true;
}

// A windowed file is read again and decoded, which ends windowed reading. If the file cannot be
// opened the windowed image stays; if it opens but does not decode, the object is left empty. The
// const methods scaledRect and draw call this too, so they may change what the object holds.
bool DecodedImage::Impl::wholeOfFile() {
    if (!windowed) return !image.isNull();
    bool opened = false;
    const std::vector<std::uint8_t> bytes = fileBytes(fileName, opened);
    return opened && loadWhole(bytes);
}

bool DecodedImage::loadFromFile(const std::string& fileName) {
    Impl& impl = *impl_;
    impl.fileName = fileName;
    impl.windowed = WindowedImage::open(fileName, impl.refusal);
    // Either the file is now read windowed, or it was refused and must not be decoded whole. In
    // both cases the previous whole image and its lock buffers go.
    if (impl.windowed || !impl.refusal.empty()) {
        impl.image = impl.locked = QImage();
        impl.lockedRows.clear();
        impl.fourBit = false;
        return impl.windowed != nullptr;
    }
    bool opened = false;
    const std::vector<std::uint8_t> bytes = fileBytes(fileName, opened);
    // The windowed image is already null here, so clearing the whole one makes the object empty.
    if (!opened) {
        impl.image = QImage();
        return false;
    }
    return impl.loadWhole(bytes);
}

bool DecodedImage::loadFromMemory(const std::vector<std::uint8_t>& bytes) { return impl_->loadWhole(bytes); }

const std::string& DecodedImage::refusal() const { return impl_->refusal; }

bool DecodedImage::isEmpty() const { return !impl_->windowed && impl_->image.isNull(); }
bool DecodedImage::isWindowed() const { return impl_->windowed != nullptr; }
int DecodedImage::width() const { return impl_->windowed ? impl_->windowed->width : impl_->image.width(); }
int DecodedImage::height() const { return impl_->windowed ? impl_->windowed->height : impl_->image.height(); }

double DecodedImage::dpiX() const {
    // Whole dots per metre do not give back the exact figure: 300 dpi is stored as 11811 and
    // returns as 299.9994.
    return impl_->windowed ? impl_->windowed->dpiX : impl_->image.dotsPerMeterX() * kInchesPerMetre;
}

double DecodedImage::dpiY() const {
    return impl_->windowed ? impl_->windowed->dpiY : impl_->image.dotsPerMeterY() * kInchesPerMetre;
}

bool DecodedImage::hasAlpha() const { return !impl_->windowed && impl_->image.hasAlphaChannel(); }

// Names the layout that a lock hands out. Two formats need more than QImage's own type: 1-bit
// images are split by their colour table, and 8-bit indexes by the fourBit flag. Formats with
// alpha, such as the 32-bit result of convertToBits, come out as other.
ImagePixelFormat DecodedImage::pixelFormat() const {
    if (impl_->windowed) return impl_->windowed->format;
    switch (impl_->image.format()) {
        case QImage::Format_Mono:
            return blackAndWhite(impl_->image) ? ImagePixelFormat::blackWhite : ImagePixelFormat::indexed1;
        case QImage::Format_Indexed8: return impl_->fourBit ? ImagePixelFormat::indexed4 : ImagePixelFormat::indexed8;
        case QImage::Format_Grayscale8: return ImagePixelFormat::grey8;
        case QImage::Format_RGB555: return ImagePixelFormat::bgr555;
        case QImage::Format_RGB16: return ImagePixelFormat::bgr565;
        case QImage::Format_Grayscale16: return ImagePixelFormat::grey16;
        case QImage::Format_BGR888: return ImagePixelFormat::bgr24;
        case QImage::Format_RGBX64: return ImagePixelFormat::rgb48;
        default: return ImagePixelFormat::other;
    }
}

std::vector<int> DecodedImage::palette() const {
    return impl_->windowed ? impl_->windowed->palette : coloursOf(impl_->image.colorTable());
}

// Needs the whole image, so a file read windowed is loaded in full here and stays so.
bool DecodedImage::convertToBits(int bits) {
    if (!impl_->wholeOfFile()) return false;
    QImage& image = impl_->image;
    // The 4- and 8-bit results are both one index a byte in the image, and only this flag tells
    // them apart.
    impl_->fourBit = bits == 4;
    switch (bits) {
        case 1: image = convertedImage(image, QImage::Format_Mono, {}); return true;
        case 4: image = convertedImage(image, QImage::Format_Indexed8, standardFourBitColours()); return true;
        case 8: image = convertedImage(image, QImage::Format_Indexed8, {}); return true;
        case 16: image = image.convertToFormat(QImage::Format_RGB16); return true;
        case 24: image = image.convertToFormat(QImage::Format_BGR888); return true;
        case 32: image = image.convertToFormat(QImage::Format_ARGB32); return true;
        default: return false;
    }
}

namespace {

// A lock of a file read windowed into `rows`, its 24-bit pixels as stored when asked.
bool lockWindowed(WindowedImage& windowed, const Rect& rect, bool stored, std::vector<std::uint8_t>& rows,
                  ImageLock& lock) {
    // Right and bottom are exclusive, so they may equal the width and height. An area that is
    // empty or reaches outside is refused, not clipped, and this is settled before the file is
    // read.
    if (rect.left < 0 || rect.top < 0 || rect.right > windowed.width || rect.bottom > windowed.height ||
        rect.left >= rect.right || rect.top >= rect.bottom ||
        !(stored ? windowed.readStored(rect, rows, lock.stride) : windowed.read(rect, rows, lock.stride)))
        return false;
    // Taken after the read, since filling rows may move its memory.
    lock.data = rows.data();
    lock.size = static_cast<std::uint32_t>(rows.size());
    lock.redFirst = stored && windowed.redFirst();
    return true;
}

}  // namespace

// Only a windowed file can give its pixels in stored order; a whole image goes through lock, which
// reports blue first.
bool DecodedImage::lockStored(const Rect& rect, ImageLock& lock) {
    if (WindowedImage* windowed = impl_->windowed.get())
        return lockWindowed(*windowed, rect, true, impl_->lockedRows, lock);
    return this->lock(rect, lock);
}

bool DecodedImage::lock(const Rect& rect, ImageLock& lock) {
    lock.redFirst = false;
    if (WindowedImage* windowed = impl_->windowed.get())
        return lockWindowed(*windowed, rect, false, impl_->lockedRows, lock);
    const QRect area = toQRect(rect);
    // As with windowed files, an area partly outside the image fails instead of being cut down.
    if (area.isEmpty() || !impl_->image.rect().contains(area)) return false;
    if (impl_->fourBit) {
        packFourBit(impl_->image, area, impl_->lockedRows);
        lock.data = impl_->lockedRows.data();
        lock.stride = static_cast<std::uint32_t>(fourBitStride(area.width()));
        lock.size = static_cast<std::uint32_t>(impl_->lockedRows.size());
        return true;
    }
    if (impl_->image.format() == QImage::Format_RGBX64) {
        packRgb48(impl_->image, area, impl_->lockedRows);
        lock.data = impl_->lockedRows.data();
        // The rows are packed without padding, so 3 pixels give a stride of 18, not a multiple of
        // 4.
        lock.stride = static_cast<std::uint32_t>(area.width() * 6);
        lock.size = static_cast<std::uint32_t>(impl_->lockedRows.size());
        return true;
    }
    // A copy of its own keeps the locked pixels unchanged if the image is converted later. QImage
    // pads rows to 4 bytes, so 5 pixels of 24 bits have a stride of 16, and callers must step by
    // the stride.
    impl_->locked = impl_->image.copy(area);
    lock.data = impl_->locked.constBits();
    lock.stride = static_cast<std::uint32_t>(impl_->locked.bytesPerLine());
    lock.size = static_cast<std::uint32_t>(impl_->locked.sizeInBytes());
    return true;
}

// Works on windowed files only and returns false for a whole image, for which a caller has
// scaledRect. The area follows the same rules as in lock.
bool DecodedImage::lockReduced(const Rect& rect, int factor, ImageLock& lock) {
    WindowedImage* windowed = impl_->windowed.get();
    if (!windowed || rect.left < 0 || rect.top < 0 || rect.right > windowed->width || rect.bottom > windowed->height ||
        rect.left >= rect.right || rect.top >= rect.bottom ||
        !windowed->readReduced(rect, factor, impl_->lockedRows, lock.stride))
        return false;
    lock.data = impl_->lockedRows.data();
    lock.size = static_cast<std::uint32_t>(impl_->lockedRows.size());
    return true;
}

bool DecodedImage::scaledRect(const Rect& source, int width, int height, DecodedImage& result) const {
    const QRect area = toQRect(source);
    if (!impl_->wholeOfFile() || width <= 0 || height <= 0 || area.isEmpty() || !impl_->image.rect().contains(area))
        return false;
    // The result may have held another image, so its windowed file goes first; otherwise its size
    // and locks would still come from there. Clearing fourBit keeps lock from packing the scaled
    // pixels as 4-bit indexes.
    result.impl_->windowed.reset();
    result.impl_->image = impl_->image.copy(area).scaled(width, height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    result.impl_->fourBit = false;
    result.impl_->locked = QImage();
    return true;
}

// Draws at the image's own size, one pixel to one, with the top left corner at x, y. Without a
// whole image nothing is drawn. Converting to RGB32 leaves out the alpha channel.
void DecodedImage::draw(Canvas& canvas, int x, int y) const {
    if (!impl_->wholeOfFile()) return;
    Bitmap bm;
    bm.impl().image = impl_->image.convertToFormat(QImage::Format_RGB32);
    canvas.stretchDraw({x, y, x + bm.width(), y + bm.height()}, bm, {0, 0, bm.width(), bm.height()},
                       stretchColorOnColor);
}

namespace {

// The giflib write callback: appends to the vector passed to EGifOpen. Returning the full count
// tells giflib that the write succeeded.
int writeToVector(GifFileType* gif, const GifByteType* bytes, int count) {
    auto* out = static_cast<std::vector<std::uint8_t>*>(gif->UserData);
    out->insert(out->end(), bytes, bytes + count);
    return count;
}

// GIF through giflib: the pixels quantized to at most 256 colours.
bool encodeGif(const QImage& source, std::vector<std::uint8_t>& out) {
    // Going through RGB32 first drops alpha, so the palette is chosen from opaque colours.
    const QImage image = source.convertToFormat(QImage::Format_RGB32).convertToFormat(QImage::Format_Indexed8);
    // The table has 256 entries whatever the image uses, because giflib accepts only powers of
    // two; unused entries stay black.
    std::vector<GifColorType> colours(256, GifColorType{0, 0, 0});
    for (int i = 0; i < image.colorCount() && i < 256; ++i) {
        const QRgb c = image.color(i);
        colours[i] = {static_cast<GifByteType>(qRed(c)), static_cast<GifByteType>(qGreen(c)),
                      static_cast<GifByteType>(qBlue(c))};
    }
    int error = 0;
    GifFileType* gif = EGifOpen(&out, writeToVector, &error);
    if (!gif) return false;
    ColorMapObject* map = GifMakeMapObject(256, colours.data());
    // giflib needs the screen descriptor, then the image descriptor, then the lines, and the first
    // failure stops the chain. The frame has no map of its own and uses the screen's.
    bool ok = map && EGifPutScreenDesc(gif, image.width(), image.height(), 8, 0, map) == GIF_OK &&
              EGifPutImageDesc(gif, 0, 0, image.width(), image.height(), false, nullptr) == GIF_OK;
    std::vector<GifPixelType> row(static_cast<std::size_t>(image.width()));
    for (int y = 0; ok && y < image.height(); ++y) {
        const std::uint8_t* line = image.constScanLine(y);
        // EGifPutLine takes a writable row, so it gets a copy and not the image's line.
        row.assign(line, line + image.width());
        ok = EGifPutLine(gif, row.data(), image.width()) == GIF_OK;
    }
    GifFreeMapObject(map);
    // The close comes first in the condition so that it runs, and frees the handle, even after an
    // earlier failure. It also writes the end of the file, so its own result counts.
    return EGifCloseFile(gif, &error) == GIF_OK && ok;
}

}  // namespace

bool encodeBitmap(const Bitmap& bm, const std::string& format, double dpiX, double dpiY,
                  std::vector<std::uint8_t>& out) {
    out.clear();
    // A shared copy: setting the density below detaches it and leaves the caller's bitmap as it
    // was.
    QImage image = bm.impl().image;
    if (image.isNull()) return false;
    // A dpiX of 0 or less keeps the image's own density on both axes. 96 dpi becomes 3779.53,
    // rounded to 3780 dots per metre.
    if (dpiX > 0) {
        image.setDotsPerMeterX(qRound(dpiX / kInchesPerMetre));
        image.setDotsPerMeterY(qRound(dpiY / kInchesPerMetre));
    }
    // encodeGif writes no density, so the values set above have no effect on a GIF.
    if (format == "gif") return encodeGif(image, out);
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, QByteArray::fromStdString(format));
    // Fails for a format that Qt has no writer for. The bytes reach out only after a successful
    // write, so it stays empty here.
    if (!writer.write(image)) return false;
    out.assign(data.begin(), data.end());
    return true;
}

}  // namespace plat
