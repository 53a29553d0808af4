// The checks every image reader makes before it decodes: the size the header states
// within kImageByteLimit, and data as long as the header promises.
#include <QImageReader>

#include <algorithm>
#include <string_view>

#include "platform/qt_private.h"

namespace plat {

namespace {

constexpr std::uint64_t kMaxImagePixels = kImageByteLimit / 4;

std::uint32_t littleEndian(const QByteArray& bytes, qsizetype at, int count) {
    std::uint32_t value = 0;
    for (int i = count - 1; i >= 0; --i) value = value << 8 | static_cast<std::uint8_t>(bytes[at + i]);
    return value;
}

std::uint32_t bigEndian32(const QByteArray& bytes, qsizetype at) {
    std::uint32_t value = 0;
    for (int i = 0; i < 4; ++i) value = value << 8 | static_cast<std::uint8_t>(bytes[at + i]);
    return value;
}

}  // namespace

const char* const kShortDataRefusal = "image data shorter than its header states";

std::string sizeRefusal(std::uint64_t width, std::uint64_t height) {
    if (width == 0 || height <= kMaxImagePixels / width) return {};
    return "image too large: " + std::to_string(width) + " x " + std::to_string(height) + " pixels, more than " +
           std::to_string(kImageByteLimit >> 20) + " MB";
}

std::string readerRefusal(QImageReader& reader) {
    reader.setAllocationLimit(static_cast<int>(kImageByteLimit >> 20));
    const QSize size = reader.size();
    return size.isValid() ? sizeRefusal(size.width(), size.height()) : std::string();
}

namespace {

// What a BMP header states: the old 12-byte form holds 16-bit sizes, the later forms 32-bit
// ones (a negative height for rows stored top first).
struct BmpHeader {
    std::uint64_t pixelsAt = 0, width = 0, height = 0, bits = 0, compression = 0, pixelBytes = 0;
};

BmpHeader bmpHeaderOf(const QByteArray& header) {
    BmpHeader b;
    b.pixelsAt = littleEndian(header, 10, 4);
    if (littleEndian(header, 14, 4) == 12) {
        b.width = littleEndian(header, 18, 2);
        b.height = littleEndian(header, 20, 2);
        b.bits = littleEndian(header, 24, 2);
        return b;
    }
    b.width = static_cast<std::uint64_t>(std::max<std::int32_t>(static_cast<std::int32_t>(littleEndian(header, 18, 4)), 0));
    const auto height = static_cast<std::int32_t>(littleEndian(header, 22, 4));
    b.height = height < 0 ? -static_cast<std::int64_t>(height) : height;
    b.bits = littleEndian(header, 28, 2);
    b.compression = littleEndian(header, 30, 4);
    b.pixelBytes = littleEndian(header, 34, 4);
    return b;
}

}  // namespace

// Uncompressed rows (BI_RGB, BI_BITFIELDS) take the rows x the padded row; compressed ones
// the stated size of the pixel data.
std::string bmpRefusal(const QByteArray& header, qint64 fileSize) {
    constexpr qsizetype kInfoEnd = 38;
    if (header.size() < kInfoEnd) return kShortDataRefusal;
    const BmpHeader b = bmpHeaderOf(header);
    if (std::string tooLarge = sizeRefusal(b.width, b.height); !tooLarge.empty()) return tooLarge;
    const bool uncompressed = b.compression == 0 || b.compression == 3;
    const std::uint64_t pixelBytes = uncompressed ? b.height * ((b.width * b.bits + 31) / 32 * 4) : b.pixelBytes;
    return b.pixelsAt + pixelBytes > static_cast<std::uint64_t>(fileSize) ? kShortDataRefusal : std::string();
}

namespace {

// The chunks run from the signature to IEND, each length, type, data and check value.
std::string pngRefusal(const QByteArray& data) {
    constexpr qsizetype kSignature = 8, kChunkFrame = 12;
    for (qsizetype at = kSignature; at + kChunkFrame <= data.size();) {
        const std::uint64_t next = static_cast<std::uint64_t>(at) + kChunkFrame + bigEndian32(data, at);
        if (next > static_cast<std::uint64_t>(data.size())) break;
        if (std::string_view(data.constData() + at + 4, 4) == "IEND") return {};
        at = static_cast<qsizetype>(next);
    }
    return kShortDataRefusal;
}

// Entropy-coded data holds no marker but restarts, so the end-of-image marker must follow
// the last start of scan.
std::string jpegRefusal(const QByteArray& data) {
    const qsizetype scan = data.lastIndexOf("\xFF\xDA");
    return scan >= 0 && data.indexOf("\xFF\xD9", scan) > scan ? std::string() : kShortDataRefusal;
}

}  // namespace

std::string dataRefusal(const QByteArray& data) {
    if (data.startsWith("BM")) return bmpRefusal(data, data.size());
    if (data.startsWith("\x89PNG")) return pngRefusal(data);
    if (data.startsWith("\xFF\xD8")) return jpegRefusal(data);
    return {};
}

}  // namespace plat
