#include "platform/tiff_writer.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <tiffio.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <vector>

#include "platform/windowed_image.h"
#include "platform/write_back.h"

namespace plat {

namespace {

// The file libtiff writes through: positioned reads and writes on one descriptor, writes that
// follow one another gathered into calls of a mebibyte (the filesystem's work for each call
// costs about as much as a mebibyte copied, and a strip may be a single row), and the disk's
// write-back started as the file grows, so that the caller's flush at the end finds most of
// the file written. A gathered write that fails fails every later call and the file's end.
struct TiffSink {
    static constexpr std::size_t kGathered = std::size_t{1} << 20;

    int fd = -1;
    std::uint64_t at = 0, end = 0, written = 0;  // written: the end of what reached the file
    std::vector<std::uint8_t> gathered;
    std::uint64_t gatheredAt = 0;
    bool failed = false;
    WriteBack writeBack;

    static TiffSink& of(thandle_t handle) { return *static_cast<TiffSink*>(handle); }

    bool put(const std::uint8_t* from, std::size_t size, std::uint64_t offset) {
        for (std::size_t left = size; left > 0 && !failed;) {
            const ssize_t done = ::pwrite(fd, from, left, off_t(offset));
            if (done < 0 && errno == EINTR) continue;
            failed = done <= 0;
            if (failed) break;
            from += done, left -= std::size_t(done), offset += std::uint64_t(done);
        }
        written = std::max(written, offset);
        writeBack.wrote(written);
        return !failed;
    }

    // Writes what is gathered; false once any write has failed.
    bool drain() {
        const bool ok = gathered.empty() ? !failed : put(gathered.data(), gathered.size(), gatheredAt);
        gathered.clear();
        return ok;
    }

    static tmsize_t read(thandle_t handle, void* buffer, tmsize_t size) {
        TiffSink& sink = of(handle);
        if (!sink.drain()) return -1;
        const ssize_t got = ::pread(sink.fd, buffer, std::size_t(size), off_t(sink.at));
        if (got > 0) sink.at += std::uint64_t(got);
        return got;
    }

    static tmsize_t write(thandle_t handle, void* buffer, tmsize_t size) {
        TiffSink& sink = of(handle);
        const auto* from = static_cast<const std::uint8_t*>(buffer);
        const auto bytes = std::size_t(size);
        const bool follows = sink.at == sink.gatheredAt + sink.gathered.size();
        bool ok = (follows && sink.gathered.size() + bytes <= kGathered) ? !sink.failed : sink.drain();
        if (ok && bytes >= kGathered) {
            ok = sink.put(from, bytes, sink.at);
        } else if (ok) {
            if (sink.gathered.empty()) sink.gatheredAt = sink.at;
            sink.gathered.insert(sink.gathered.end(), from, from + bytes);
        }
        if (!ok) return -1;
        sink.at += bytes;
        sink.end = std::max(sink.end, sink.at);
        return size;
    }

    static toff_t seek(thandle_t handle, toff_t offset, int whence) {
        TiffSink& sink = of(handle);
        const std::uint64_t base = whence == SEEK_CUR ? sink.at : whence == SEEK_END ? sink.end : 0;
        sink.at = base + offset;
        return sink.at;
    }

    // Takes the room of the file's first `bytes` on the disk at once, past its end, so that
    // the filesystem need not find it block by block as the rows come and lays it out whole.
    // Only a hint: where the filesystem takes none, or the disk is full, the writes decide.
    void reserve(std::uint64_t bytes) const { ::fallocate(fd, FALLOC_FL_KEEP_SIZE, 0, off_t(bytes)); }

    static int close(thandle_t handle) {
        TiffSink& sink = of(handle);
        const bool drained = sink.drain();
        return ::close(sink.fd) == 0 && drained ? 0 : -1;
    }
    static toff_t size(thandle_t handle) { return of(handle).end; }
    static int map(thandle_t, void**, toff_t*) { return 0; }
    static void unmap(thandle_t, void*, toff_t) {}
};

}  // namespace

struct TiffStripWriter::Impl {
    TiffSink sink;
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
    // Writes the next whole strips straight from rows `stride` bytes apart, stored as they
    // are, while no strip is being built and a strip's rows lie one after another; the rows
    // used.
    int writeWholeStrips(const std::uint8_t* rows, std::size_t stride, int count);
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

int TiffStripWriter::Impl::writeWholeStrips(const std::uint8_t* rows, std::size_t stride, int count) {
    if (filled != 0 || (rowsPerStrip > 1 && stride != rowBytes)) return 0;
    int used = 0;
    while (!failed) {
        const int strip = std::min(rowsPerStrip, height - written);
        if (strip == 0 || count - used < strip) break;
        const auto bytes = static_cast<tmsize_t>(rowBytes * std::size_t(strip));
        const auto index = std::uint32_t(written / rowsPerStrip);
        failed = TIFFWriteRawStrip(tif, index, const_cast<std::uint8_t*>(rows + stride * std::size_t(used)), bytes) != bytes;
        used += strip, written += strip;
    }
    return used;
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
    TiffSink& sink = impl_->sink;
    sink.fd = ::open(fileName.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (sink.fd < 0) {
        TIFFOpenOptionsFree(options);
        return false;
    }
    sink.writeBack = WriteBack(sink.fd);
    sink.gathered.reserve(TiffSink::kGathered);
    sink.reserve(bytes + 8);
    TIFF* tif = TIFFClientOpenExt(fileName.c_str(), bytes > (std::uint64_t{4000} << 20) ? "w8" : "w", &sink,
                                  TiffSink::read, TiffSink::write, TiffSink::seek, TiffSink::close, TiffSink::size,
                                  TiffSink::map, TiffSink::unmap, options);
    TIFFOpenOptionsFree(options);
    if (!tif) {
        ::close(sink.fd);
        return false;
    }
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
    // Rows stored as they come need no copy unless they end inside a strip.
    const bool asStored = impl.format != PixelFormat::pf24bit || redFirst;
    for (int y = asStored ? impl.writeWholeStrips(rows, stride, count) : 0; y < count; ++y)
        if (!impl.addRow(rows + std::size_t(stride) * std::size_t(y), redFirst)) return false;
    return !impl.failed;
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
    const bool complete =
        !impl.failed && impl.written == impl.height && TIFFFlush(impl.tif) == 1 && impl.sink.drain();
    TIFFClose(impl.tif);
    impl.tif = nullptr;
    return complete;
}

}  // namespace plat
