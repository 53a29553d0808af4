// The checks of the image readers that need Qt: the size a reader states, and PNG and JPEG
// data as long as their headers promise (image_limits.cpp checks the rest).
#include <QImageReader>

#include <string_view>

#include "platform/qt_private.h"

namespace plat {

namespace {

std::uint32_t bigEndian32(const QByteArray& bytes, qsizetype at) {
    std::uint32_t value = 0;
    for (int i = 0; i < 4; ++i) value = value << 8 | static_cast<std::uint8_t>(bytes[at + i]);
    return value;
}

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

std::string readerRefusal(QImageReader& reader) {
    reader.setAllocationLimit(static_cast<int>(kImageByteLimit >> 20));
    const QSize size = reader.size();
    return size.isValid() ? sizeRefusal(size.width(), size.height()) : std::string();
}

std::string dataRefusal(const QByteArray& data) {
    if (data.startsWith("BM")) return bmpRefusal(std::string_view(data.constData(), data.size()), data.size());
    if (data.startsWith("\x89PNG")) return pngRefusal(data);
    if (data.startsWith("\xFF\xD8")) return jpegRefusal(data);
    return {};
}

}  // namespace plat
