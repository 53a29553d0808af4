// TIFFs written a band at a time: bands that end inside a strip, a last strip cut short, and
// rows handed over as a bitmap holds them or with red first, read back windowed; any bands
// and row strides making the same file; the resolution given last.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/bitmap.h"
#include "platform/decoded_image.h"
#include "platform/tiff_writer.h"

namespace {

using plat::PixelFormat;

int bitsOf(PixelFormat format) {
    return format == PixelFormat::pf1bit ? 1 : format == PixelFormat::pf4bit ? 4 : format == PixelFormat::pf8bit ? 8 : 24;
}

// Bytes of a row's pixels; the widths below fill whole bytes.
std::size_t rowBytes(const plat::Bitmap& bm) { return std::size_t(bm.width()) * bitsOf(bm.pixelFormat()) / 8; }

// An empty bitmap of the format with a colour table of its own when indexed.
plat::Bitmap blank(int width, int height, PixelFormat format) {
    plat::Bitmap bm;
    bm.setPixelFormat(format);
    if (format != PixelFormat::pf24bit) {
        std::vector<int> colours(std::size_t{1} << bitsOf(format));
        for (std::size_t i = 0; i < colours.size(); ++i) colours[i] = int(i * 0x010203 % 0x1000000);
        bm.setColourTable(colours);
    }
    bm.setSize(width, height);
    return bm;
}

// Rows of bytes that differ from row to row and across a row.
plat::Bitmap patterned(int width, int height, PixelFormat format) {
    plat::Bitmap bm = blank(width, height, format);
    for (int y = 0; y < height; ++y) {
        std::uint8_t* row = bm.scanLine(y);
        for (std::size_t x = 0; x < rowBytes(bm); ++x) row[x] = std::uint8_t(x * 7 + std::size_t(y) * 13);
    }
    return bm;
}

// Rows top .. top + count - 1 of the bitmap.
plat::Bitmap rowsOf(const plat::Bitmap& bm, int top, int count) {
    plat::Bitmap band = blank(bm.width(), count, bm.pixelFormat());
    for (int y = 0; y < count; ++y) std::memcpy(band.scanLine(y), bm.scanLine(top + y), rowBytes(bm));
    return band;
}

std::string tempFile(const std::string& name) {
    return (std::filesystem::temp_directory_path() / ("qv-tiff-writer-" + std::to_string(::getpid()) + name)).string();
}

// The file read back windowed holds the bitmap's rows.
void expectRowsOf(const std::string& file, const plat::Bitmap& bm) {
    plat::DecodedImage image;
    ASSERT_TRUE(image.loadFromFile(file));
    ASSERT_TRUE(image.isWindowed());
    ASSERT_EQ(image.width(), bm.width());
    ASSERT_EQ(image.height(), bm.height());
    plat::ImageLock lock;
    ASSERT_TRUE(image.lock({0, 0, bm.width(), bm.height()}, lock));
    for (int y = 0; y < bm.height(); ++y)
        ASSERT_EQ(std::memcmp(lock.data + std::size_t(lock.stride) * y, bm.scanLine(y), rowBytes(bm)), 0) << "row " << y;
}

TEST(TiffStripWriter, BandsAcrossStripsComeBackAsWritten) {
    // Strips of 8 KiB hold 2 rows of the first two, 8 of the 4-bit one and all of the 1-bit
    // one; bands of an odd count end inside a strip.
    const struct {
        PixelFormat format;
        int width, height, band;
    } cases[] = {
        {PixelFormat::pf24bit, 1000, 7, 3},
        {PixelFormat::pf8bit, 3000, 11, 3},
        {PixelFormat::pf4bit, 2000, 19, 5},
        {PixelFormat::pf1bit, 64, 9, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(bitsOf(c.format));
        const plat::Bitmap bm = patterned(c.width, c.height, c.format);
        const std::string fromBitmap = tempFile("bitmap.tif"), fromRows = tempFile("rows.tif");
        plat::TiffStripWriter byBitmap, byRows;
        ASSERT_TRUE(byBitmap.open(fromBitmap, c.width, c.height, c.format, bm.colourTable()));
        ASSERT_TRUE(byRows.open(fromRows, c.width, c.height, c.format, bm.colourTable()));
        for (int top = 0; top < c.height; top += c.band) {
            const int count = std::min(c.band, c.height - top);
            const plat::Bitmap band = rowsOf(bm, top, count);
            ASSERT_TRUE(byBitmap.writeRows(band, count));
            // The same rows with red first, as a TIFF stores them.
            std::vector<std::uint8_t> rows;
            const std::size_t bytes = rowBytes(band);
            for (int y = 0; y < count; ++y) rows.insert(rows.end(), band.scanLine(y), band.scanLine(y) + bytes);
            if (c.format == PixelFormat::pf24bit)
                for (std::size_t at = 0; at + 2 < rows.size(); at += 3) std::swap(rows[at], rows[at + 2]);
            ASSERT_TRUE(byRows.writeRows(rows.data(), std::uint32_t(bytes), count, c.format == PixelFormat::pf24bit));
        }
        ASSERT_TRUE(byBitmap.close());
        ASSERT_TRUE(byRows.close());
        expectRowsOf(fromBitmap, bm);
        expectRowsOf(fromRows, bm);
        std::filesystem::remove(fromBitmap);
        std::filesystem::remove(fromRows);
    }
}

std::string fileBytes(const std::string& file) {
    std::string bytes(std::size_t(std::filesystem::file_size(file)), '\0');
    std::ifstream(file, std::ios::binary).read(bytes.data(), std::streamsize(bytes.size()));
    return bytes;
}

TEST(TiffStripWriter, AnyBandsAndStridesMakeTheSameFile) {
    // Whole strips go out straight from the rows handed over, the rest through the strip
    // being built: the file must not tell them apart. 24-bit rows of 3000 pixels are one
    // to a strip, 8-bit rows of 3000 two; the 24-bit image passes the write-back step.
    const struct {
        PixelFormat format;
        int width, height;
    } images[] = {{PixelFormat::pf24bit, 3000, 1001}, {PixelFormat::pf8bit, 3000, 13}};
    const struct {
        int band, padding;
        bool redFirst;
    } ways[] = {{1, 0, true}, {2, 0, true}, {4, 0, true}, {3, 0, false}, {5, 8, true}, {4, 12, false}, {7, 0, true}};
    for (const auto& image : images) {
        const plat::Bitmap bm = patterned(image.width, image.height, image.format);
        const std::size_t bytes = rowBytes(bm);
        const std::string byBitmap = tempFile("whole.tif");
        plat::TiffStripWriter whole;
        ASSERT_TRUE(whole.open(byBitmap, image.width, image.height, image.format, bm.colourTable()));
        ASSERT_TRUE(whole.writeRows(bm, image.height));
        ASSERT_TRUE(whole.close());
        const std::string expected = fileBytes(byBitmap);
        std::filesystem::remove(byBitmap);
        for (const auto& way : ways) {
            SCOPED_TRACE(std::to_string(bitsOf(image.format)) + " bits, bands of " + std::to_string(way.band) +
                         ", padding " + std::to_string(way.padding) + (way.redFirst ? ", red first" : ""));
            const bool swapped = way.redFirst && image.format == PixelFormat::pf24bit;
            const std::size_t stride = bytes + std::size_t(way.padding);
            std::vector<std::uint8_t> rows(stride * std::size_t(image.height), 0xEE);
            for (int y = 0; y < image.height; ++y) {
                std::uint8_t* to = rows.data() + stride * std::size_t(y);
                std::memcpy(to, bm.scanLine(y), bytes);
                if (swapped)
                    for (std::size_t at = 0; at + 2 < bytes; at += 3) std::swap(to[at], to[at + 2]);
            }
            const std::string file = tempFile("way.tif");
            plat::TiffStripWriter writer;
            ASSERT_TRUE(writer.open(file, image.width, image.height, image.format, bm.colourTable()));
            for (int top = 0; top < image.height; top += way.band)
                ASSERT_TRUE(writer.writeRows(rows.data() + stride * std::size_t(top), std::uint32_t(stride),
                                             std::min(way.band, image.height - top), swapped));
            ASSERT_TRUE(writer.close());
            EXPECT_TRUE(fileBytes(file) == expected);
            std::filesystem::remove(file);
        }
    }
}

TEST(TiffStripWriter, AResolutionGivenAfterTheRowsIsKept) {
    const plat::Bitmap bm = patterned(40, 6, PixelFormat::pf24bit);
    const std::string file = tempFile("dpi.tif");
    for (const double dpi : {300.0, 0.0}) {
        plat::TiffStripWriter writer;
        ASSERT_TRUE(writer.open(file, 40, 6, PixelFormat::pf24bit, {}));
        ASSERT_TRUE(writer.writeRows(bm, 6));
        writer.setResolution(dpi);
        ASSERT_TRUE(writer.close());
        expectRowsOf(file, bm);
        plat::DecodedImage image;
        ASSERT_TRUE(image.loadFromFile(file));
        EXPECT_NEAR(image.dpiX(), dpi, 0.01);
        EXPECT_NEAR(image.dpiY(), dpi, 0.01);
    }
    std::filesystem::remove(file);
}

// Bytes the file holds on the disk, and its size.
std::pair<std::uint64_t, std::uint64_t> diskAndSize(const std::string& file) {
    struct stat st {};
    EXPECT_EQ(::stat(file.c_str(), &st), 0) << file;
    return {std::uint64_t(st.st_blocks) * 512, std::uint64_t(st.st_size)};
}

TEST(TiffStripWriter, ThePixelsRoomIsTakenOnTheDiskAsTheFileOpens) {
    const std::string probe = tempFile("probe");
    const int fd = ::open(probe.c_str(), O_RDWR | O_CREAT | O_TRUNC, 0666);
    ASSERT_GE(fd, 0);
    const bool reserves = ::fallocate(fd, FALLOC_FL_KEEP_SIZE, 0, 4096) == 0;
    ::close(fd);
    std::filesystem::remove(probe);
    if (!reserves) GTEST_SKIP() << "the temporary folder's filesystem takes no reservation";
    constexpr int kSide = 1000;
    constexpr std::uint64_t kPixelBytes = 3 * kSide * kSide;
    const plat::Bitmap bm = patterned(kSide, kSide, PixelFormat::pf24bit);
    const std::string file = tempFile("room.tif");
    plat::TiffStripWriter writer;
    ASSERT_TRUE(writer.open(file, kSide, kSide, PixelFormat::pf24bit, {}));
    const auto [disk, size] = diskAndSize(file);
    EXPECT_GE(disk, kPixelBytes);
    EXPECT_LT(size, kPixelBytes);
    ASSERT_TRUE(writer.writeRows(bm, kSide));
    ASSERT_TRUE(writer.close());
    // The file is its rows and directory alone, the room all used.
    const auto [diskAfter, sizeAfter] = diskAndSize(file);
    EXPECT_GT(sizeAfter, kPixelBytes);
    EXPECT_LT(diskAfter, sizeAfter + 64 * 1024);
    expectRowsOf(file, bm);
    std::filesystem::remove(file);
}

TEST(TiffStripWriter, RowsBeyondTheImageOrTooFewFail) {
    const plat::Bitmap bm = patterned(40, 6, PixelFormat::pf8bit);
    const std::string file = tempFile("short.tif");
    plat::TiffStripWriter writer;
    ASSERT_TRUE(writer.open(file, 40, 5, PixelFormat::pf8bit, bm.colourTable()));
    EXPECT_FALSE(writer.writeRows(bm, 6));
    EXPECT_FALSE(writer.close());
    ASSERT_TRUE(writer.open(file, 40, 6, PixelFormat::pf8bit, bm.colourTable()));
    EXPECT_TRUE(writer.writeRows(bm.scanLine(0), std::uint32_t(bm.bytesPerLine()), 5, false));
    EXPECT_FALSE(writer.close());
    std::filesystem::remove(file);
}

TEST(TiffStripWriter, AWriteThatFailsOnlyAsTheFileEndsFailsTheFile) {
    // The file size limit lets the first two mebibytes of a 3 MB image through: the rows are
    // all taken, and the failure comes with the last of them, written as the file ends.
    constexpr int kSide = 1000;
    const plat::Bitmap bm = patterned(kSide, kSide, PixelFormat::pf24bit);
    const std::string file = tempFile("limited.tif");
    const pid_t child = ::fork();
    if (child == 0) {
        const rlimit limit{2'900'000, 2'900'000};
        std::signal(SIGXFSZ, SIG_IGN);
        ::setrlimit(RLIMIT_FSIZE, &limit);
        plat::TiffStripWriter writer;
        const bool rowsTaken = writer.open(file, kSide, kSide, PixelFormat::pf24bit, {}) && writer.writeRows(bm, kSide);
        ::_exit(rowsTaken && !writer.close() ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    std::filesystem::remove(file);
}

}  // namespace
