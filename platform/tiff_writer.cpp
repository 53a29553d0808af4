#include "platform/tiff_writer.h"

#include <tiffio.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/windowed_image.h"

namespace plat {

struct TiffStripWriter::Impl {
    TIFF* tif = nullptr;
    int width = 0, height = 0, written = 0;
    PixelFormat format = PixelFormat::pf24bit;
    bool failed = false;
    std::size_t rowBytes = 0;
    int rowsPerStrip = 1, filled = 0;  // rows of the strip being built
    std::vector<std::uint8_t> strip;

    // Whether `rows` more rows of a band are wanted; else the writer has failed.
    bool wants(int rows);
    // Adds a row to the strip being built, writing the strip when it is whole.
    bool addRow(const std::uint8_t* line, bool redFirst);
    // Writes the strip built so far as it is stored, the pixels being uncompressed.
    bool writeStrip();
};

bool TiffStripWriter::Impl::wants(int rows) {
    failed = failed || !tif || rows < 0 || written + rows > height;
    return !failed;
}

bool TiffStripWriter::Impl::addRow(const std::uint8_t* line, bool redFirst) {
    std::uint8_t* to = strip.data() + rowBytes * std::size_t(filled);
    if (format == PixelFormat::pf24bit && !redFirst) copySwappingRedBlue(line, 0, to, 0, width);
    else std::memcpy(to, line, rowBytes);
    ++filled, ++written;
    failed = (filled == rowsPerStrip || written == height) && !writeStrip();
    return !failed;
}

bool TiffStripWriter::Impl::writeStrip() {
    const auto bytes = static_cast<tmsize_t>(rowBytes * std::size_t(filled));
    const auto index = std::uint32_t((written - 1) / rowsPerStrip);
    filled = 0;
    return TIFFWriteRawStrip(tif, index, strip.data(), bytes) == bytes;
}

namespace {

int bitsOf(PixelFormat format) {
    switch (format) {
        case PixelFormat::pf1bit: return 1;
        case PixelFormat::pf4bit: return 4;
        case PixelFormat::pf8bit: return 8;
        default: return 24;
    }
}

void setColourMap(TIFF* tif, int bits, const std::vector<int>& colours) {
    const std::size_t count = std::size_t{1} << bits;
    std::vector<std::uint16_t> red(count, 0), green(count, 0), blue(count, 0);
    for (std::size_t i = 0; i < std::min(count, colours.size()); ++i) {
        red[i] = static_cast<std::uint16_t>((colours[i] & 0xFF) * 257);
        green[i] = static_cast<std::uint16_t>((colours[i] >> 8 & 0xFF) * 257);
        blue[i] = static_cast<std::uint16_t>((colours[i] >> 16 & 0xFF) * 257);
    }
    TIFFSetField(tif, TIFFTAG_COLORMAP, red.data(), green.data(), blue.data());
}

}  // namespace

TiffStripWriter::TiffStripWriter() : impl_(std::make_unique<Impl>()) {}

TiffStripWriter::~TiffStripWriter() {
    if (impl_->tif) TIFFClose(impl_->tif);
}

bool TiffStripWriter::writes(PixelFormat format) {
    return format == PixelFormat::pf1bit || format == PixelFormat::pf4bit || format == PixelFormat::pf8bit ||
           format == PixelFormat::pf24bit;
}

bool TiffStripWriter::open(const std::string& fileName, int width, int height, PixelFormat format,
                           const std::vector<int>& colours) {
    if (impl_->tif) TIFFClose(impl_->tif);
    *impl_ = Impl{};
    if (!writes(format) || width <= 0 || height <= 0) return false;
    TIFFOpenOptions* options = TIFFOpenOptionsAlloc();
    TIFFOpenOptionsSetErrorHandlerExtR(options, ignoreTiffMessage, nullptr);
    TIFFOpenOptionsSetWarningHandlerExtR(options, ignoreTiffMessage, nullptr);
    // BigTIFF only when the pixels alone pass what classic offsets reach.
    const int bits = bitsOf(format);
    const std::uint64_t bytes = (std::uint64_t(width) * bits + 7) / 8 * std::uint64_t(height);
    TIFF* tif = TIFFOpenExt(fileName.c_str(), bytes > (std::uint64_t{4000} << 20) ? "w8" : "w", options);
    TIFFOpenOptionsFree(options);
    if (!tif) return false;
    impl_->tif = tif;
    impl_->width = width;
    impl_->height = height;
    impl_->format = format;
    const bool bilevel = format == PixelFormat::pf1bit && colours == std::vector<int>{0, 0xFFFFFF};
    TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, std::uint32_t(width));
    TIFFSetField(tif, TIFFTAG_IMAGELENGTH, std::uint32_t(height));
    TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, std::uint16_t(bits == 24 ? 8 : bits));
    TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, std::uint16_t(bits == 24 ? 3 : 1));
    TIFFSetField(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(tif, TIFFTAG_COMPRESSION, COMPRESSION_NONE);
    TIFFSetField(tif, TIFFTAG_PHOTOMETRIC,
                 bits == 24 ? PHOTOMETRIC_RGB : bilevel ? PHOTOMETRIC_MINISBLACK : PHOTOMETRIC_PALETTE);
    if (bits != 24 && !bilevel) setColourMap(tif, bits, colours);
    const std::uint32_t rowsPerStrip = TIFFDefaultStripSize(tif, 0);
    TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, rowsPerStrip);
    impl_->rowsPerStrip = int(std::min(rowsPerStrip, std::uint32_t(height)));
    impl_->rowBytes = static_cast<std::size_t>(TIFFScanlineSize64(tif));
    impl_->strip.resize(impl_->rowBytes * std::size_t(impl_->rowsPerStrip));
    return true;
}

bool TiffStripWriter::writeRows(const Bitmap& band, int rows) {
    Impl& impl = *impl_;
    if (band.pixelFormat() != impl.format || band.width() < impl.width || rows > band.height()) impl.failed = true;
    if (!impl.wants(rows)) return false;
    for (int y = 0; y < rows; ++y)
        if (!impl.addRow(band.scanLine(y), false)) return false;
    return true;
}

bool TiffStripWriter::writeRows(const std::uint8_t* rows, std::uint32_t stride, int count, bool redFirst) {
    Impl& impl = *impl_;
    if (stride < impl.rowBytes) impl.failed = true;
    if (!impl.wants(count)) return false;
    for (int y = 0; y < count; ++y)
        if (!impl.addRow(rows + std::size_t(stride) * std::size_t(y), redFirst)) return false;
    return true;
}

void TiffStripWriter::setResolution(double dpi) {
    int dots = 0;  // a metre, as the encoder keeps them
    if (!impl_->tif || !(dpi > 0) || !wholeDotsPerMetre(dpi / 0.0254, dots) || dots <= 0) return;
    // and writes them: dots a centimetre when whole, else whole dots an inch
    const bool metric = dots % 100 == 0;
    const double value = metric ? dots / 100.0 : std::round(dots * 0.0254);
    TIFFSetField(impl_->tif, TIFFTAG_RESOLUTIONUNIT, metric ? RESUNIT_CENTIMETER : RESUNIT_INCH);
    TIFFSetField(impl_->tif, TIFFTAG_XRESOLUTION, value);
    TIFFSetField(impl_->tif, TIFFTAG_YRESOLUTION, value);
}

bool TiffStripWriter::close() {
    Impl& impl = *impl_;
    if (!impl.tif) return false;
    const bool complete = !impl.failed && impl.written == impl.height && TIFFFlush(impl.tif) == 1;
    TIFFClose(impl.tif);
    impl.tif = nullptr;
    return complete;
}

}  // namespace plat
