/*
 * Keeps a picture as a Qt image and, for 4-bit bitmaps, also as packed rows of two pixels a byte.
 * The image holds 4-bit pixels one index a byte, and the packed rows are made from it when a row
 * is asked for. A shared state tells which copy is newer: stale means the image, written means the
 * rows, same means neither. Code that reads pixels goes through pixels(), code that changes them
 * through changedPixels(), and both first bring written rows back into the image. A second mark,
 * blank, records that the bitmap is still white, so that a change of format can paint instead of
 * convert.
 */
#include "platform/bitmap.h"

#include <QFile>
#include <QImageReader>

#include <algorithm>
#include <cstdint>
#include <new>
#include <optional>

#include "platform/large_block.h"
#include "platform/qt_private.h"

namespace plat {

namespace {

QImage::Format qtFormatOf(PixelFormat format) {
    switch (format) {
        case PixelFormat::pf1bit: return QImage::Format_Mono;
        // A 4-bit bitmap shares the storage of an 8-bit one; only the fourBit flag beside the
        // image tells them apart.
        case PixelFormat::pf4bit:
        case PixelFormat::pf8bit: return QImage::Format_Indexed8;
        case PixelFormat::pf15bit: return QImage::Format_RGB555;
        case PixelFormat::pf16bit: return QImage::Format_RGB16;
        case PixelFormat::pf24bit: return QImage::Format_BGR888;
        case PixelFormat::pf32bit: break;
    }
    return QImage::Format_RGB32;
}

QList<QRgb> defaultTable(QImage::Format format, bool fourBit = false) {
    if (format == QImage::Format_Mono) return {qRgb(0, 0, 0), qRgb(255, 255, 255)};
    if (fourBit) return standardFourBitColours();
    QList<QRgb> table;
    for (int n = 0; n < 256; ++n) table.append(qRgb(n, n, n));
    return table;
}

constexpr qsizetype kFourBitColours = 16;

// Compares squared distances in red, green and blue and ignores alpha. The largest possible
// distance is 3 * 255 * 255 = 195075, well under the starting 1 << 30, so the first entry is taken
// at once. On a tie the lower index wins, and an empty table gives 0.
int nearestIndex(const QImage& image, QRgb colour) {
    int best = 0, bestDistance = 1 << 30;
    for (int i = 0; i < image.colorCount(); ++i) {
        const QRgb c = image.color(i);
        const int dr = qRed(c) - qRed(colour), dg = qGreen(c) - qGreen(colour), db = qBlue(c) - qBlue(colour);
        const int distance = dr * dr + dg * dg + db * db;
        if (distance < bestDistance) best = i, bestDistance = distance;
    }
    return best;
}

// The same indexes and table in another indexed format that holds them all.
QImage withIndexesOf(const QImage& image, QImage::Format format) {
    QImage result(image.size(), format);
    // The table must be in place before the pixels: setPixel refuses an index beyond the end of an
    // 8-bit image's table.
    result.setColorTable(image.colorTable());
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) result.setPixel(x, y, image.pixelIndex(x, y));
    return result;
}

void unpackFourBit(const std::vector<std::uint8_t>& rows, QImage& indexes) {
    const int stride = fourBitStride(indexes.width());
    for (int y = 0; y < indexes.height(); ++y)
        unpackFourBitRow(rows.data() + static_cast<std::size_t>(stride) * y, indexes.scanLine(y), indexes.width());
}

// The pixels of an image of a huge page or more, in a large block of their own.
struct TlargePixels {
    void* block;
    std::size_t bytes;
};

// Qt calls this when the last image sharing the pixels goes. The size travels with the address
// because the block cannot be freed without it.
void freeLargePixels(void* info) {
    const auto* pixels = static_cast<TlargePixels*>(info);
    freeLargeBlock(pixels->block, pixels->bytes);
    delete pixels;
}

// A new image, its pixels not set: a large one in fresh memory of huge pages, which the
// system makes at a fraction of the faults of the heap's small pages.
QImage freshImage(int width, int height, QImage::Format format) {
    const std::uint64_t bitsPerLine = std::uint64_t(width) * QImage::toPixelFormat(format).bitsPerPixel();
    // Rows are rounded up to whole 32-bit words, as Qt lays them out: 5 pixels of 24 bits are 120
    // bits, (120 + 31) / 32 = 4 words, 16 bytes. The sums are in 64 bits so that large sizes do
    // not wrap before the limits below are tested.
    const std::uint64_t bytesPerLine = (bitsPerLine + 31) / 32 * 4, bytes = bytesPerLine * std::uint64_t(height);
    if (bytes < kHugePage || bytesPerLine > INT32_MAX || bytes > INT32_MAX) return QImage(width, height, format);
    auto* pixels = new TlargePixels{nullptr, static_cast<std::size_t>(bytes)};
    try {
        pixels->block = mapLargeBlock(pixels->bytes);
    } catch (const std::bad_alloc&) {
        delete pixels;
        return QImage(width, height, format);  // the heap's, or Qt's own null image
    }
    QImage image(static_cast<uchar*>(pixels->block), width, height, static_cast<qsizetype>(bytesPerLine), format,
                 freeLargePixels, pixels);
    // An image Qt declines to make never calls its cleanup function, so the block is freed here.
    if (image.isNull()) freeLargePixels(pixels);
    return image;
}

// A white image of another format over the pixels of `old` (held alone and large enough),
// which it keeps until it goes, the pages past its own bytes given back; none when the
// pixels cannot be taken over.
QImage whiteOver(QImage& old, QImage::Format format) {
    const std::uint64_t bytesPerLine = (std::uint64_t(old.width()) * QImage::toPixelFormat(format).bitsPerPixel() + 31) / 32 * 4;
    const std::uint64_t bytes = bytesPerLine * std::uint64_t(old.height()), held = std::uint64_t(old.sizeInBytes());
    // Another image sharing these pixels would be painted white too, hence the test for sole use.
    // The new rows must also fit: 100 by 100 pixels go from 40000 bytes at 32 bits to 30000 at 24,
    // but not back again, since only 30000 are then held.
    if (!old.isDetached() || bytes > held) return {};
    uchar* bits = old.bits();
    const int width = old.width(), height = old.height();
    // The old image moves to the heap and stays the owner of the memory; the new one only borrows
    // it and deletes the owner through its cleanup function. The address taken above stays valid
    // because moving an image does not move its pixels.
    auto* owner = new QImage(std::move(old));
    QImage image(bits, width, height, static_cast<qsizetype>(bytesPerLine), format,
                 [](void* info) { delete static_cast<QImage*>(info); }, owner);
    if (image.isNull()) {
        // The caller gets its image back untouched, and can still read its size and pixels.
        old = std::move(*owner);
        delete owner;
        return {};
    }
    image.fill(Qt::white);
    releasePages(bits + bytes, static_cast<std::size_t>(held - bytes));
    return image;
}

}  // namespace

// The place in this list is the value stored in a 4-bit pixel, so the order matters as much as the
// colours: 0 is black, 9 red and 15 white.
QList<QRgb> standardFourBitColours() {
    return {qRgb(0, 0, 0),       qRgb(128, 0, 0),   qRgb(0, 128, 0),   qRgb(128, 128, 0),
            qRgb(0, 0, 128),     qRgb(128, 0, 128), qRgb(0, 128, 128), qRgb(192, 192, 192),
            qRgb(128, 128, 128), qRgb(255, 0, 0),   qRgb(0, 255, 0),   qRgb(255, 255, 0),
            qRgb(0, 0, 255),     qRgb(255, 0, 255), qRgb(0, 255, 255), qRgb(255, 255, 255)};
}

void unpackFourBitRow(const std::uint8_t* packed, std::uint8_t* indexes, int width) {
    // The left pixel of a pair is in the high half of the byte: 0x3A gives 3, then 10. With an odd
    // width the low half of the last byte is not used.
    for (int x = 0; x < width; ++x) indexes[x] = x % 2 ? packed[x / 2] & 0x0F : packed[x / 2] >> 4;
}

// Bytes in a packed row, rounded up to four: 8 pixels take 4 bytes, 9 pixels are 36 bits and take
// 8.
int fourBitStride(int width) { return (width * 4 + 31) / 32 * 4; }

// Expects one index a byte and an area inside the image; the rows are as wide as the area, not the
// image.
void packFourBit(const QImage& indexes, const QRect& area, std::vector<std::uint8_t>& rows) {
    const int stride = fourBitStride(area.width());
    // Clearing the rows first is what lets the loop below join two halves with |=, and it leaves
    // the padding zero. Indexes 3 and 10 become 0x30, then 0x3A.
    rows.assign(static_cast<std::size_t>(stride) * area.height(), 0);
    for (int y = 0; y < area.height(); ++y) {
        const std::uint8_t* from = indexes.constScanLine(area.top() + y) + area.left();
        std::uint8_t* to = rows.data() + static_cast<std::size_t>(stride) * y;
        for (int x = 0; x < area.width(); ++x) to[x / 2] |= (from[x] & 0x0F) << (x % 2 ? 0 : 4);
    }
}

const QImage& Bitmap::Impl::pixels() {
    if (packed == Packed::written) {
        unpackFourBit(packedRows, image);
        packed = Packed::same;
    }
    return image;
}

// Written rows are unpacked first because the caller may change only part of the picture. The
// marks are set before the caller writes, so the reference should be used at once and not kept
// across a later request for a packed row.
QImage& Bitmap::Impl::changedPixels() {
    pixels();
    blank = false;
    packed = Packed::stale;
    return image;
}

std::uint8_t* Bitmap::Impl::packedRow(int y, bool forWriting) {
    if (y < 0 || y >= image.height()) return nullptr;
    if (packed == Packed::stale) {
        packFourBit(image, image.rect(), packedRows);
        packed = Packed::same;
    }
    // Writes through the pointer cannot be seen, so the rows count as written from the moment one
    // is handed out. Once pixels() has unpacked them, a row must be fetched again before more
    // writing, or the new writes go unnoticed.
    if (forWriting) packed = Packed::written, blank = false;
    return packedRows.data() + static_cast<std::size_t>(fourBitStride(image.width())) * y;
}

std::vector<int> coloursOf(const QList<QRgb>& table) {
    std::vector<int> colours;
    for (QRgb c : table) colours.push_back(fromQColor(QColor(c)));
    return colours;
}

// The pixels in `format`; indexed formats take the nearest colours of `table`.
QImage convertedImage(const QImage& image, QImage::Format format, QList<QRgb> table) {
    if (!isIndexedFormat(format)) return image.convertToFormat(format);
    if (table.isEmpty()) table = defaultTable(format);
    if (image.format() == format && image.colorTable() == table) return image;
    // Indexes are carried over as they are only when the table is unchanged and fits both depths:
    // two colours pass from 8 bits to 1, sixteen do not.
    if (isIndexedFormat(image.format()) && image.colorTable() == table && table.size() <= (1 << image.depth()) &&
        table.size() <= (1 << QImage::toPixelFormat(format).bitsPerPixel()))
        return withIndexesOf(image, format);
    // Going through RGB32 makes the match one of colours rather than of old indexes, and the flags
    // ask for the nearest colour without a dither pattern.
    return image.convertToFormat(QImage::Format_RGB32)
        .convertToFormat(format, table, Qt::ThresholdDither | Qt::AvoidDither);
}

Bitmap::Bitmap(int width, int height) : impl_(std::make_unique<Impl>()) { setSize(width, height); }

Bitmap::~Bitmap() = default;

// Copies the whole state, packed rows and marks included. The pixels themselves stay shared by Qt
// until one of the two bitmaps is written.
Bitmap::Bitmap(const Bitmap& other) : impl_(std::make_unique<Impl>(*other.impl_)) {}

Bitmap& Bitmap::operator=(const Bitmap& other) {
    if (this != &other) *impl_ = *other.impl_;
    return *this;
}

Bitmap::Impl& Bitmap::impl() const {
    // The caller may draw on what it gets, so the bitmap counts as changed beforehand, even when
    // the caller only reads.
    impl_->changedPixels();
    return *impl_;
}

int Bitmap::width() const { return impl_->image.width(); }
int Bitmap::height() const { return impl_->image.height(); }

void Bitmap::draw(Canvas& canvas, int x, int y) const {
    canvas.stretchDraw({x, y, x + width(), y + height()}, *this, {0, 0, width(), height()}, stretchColorOnColor);
}

void Bitmap::setSize(int width, int height) {
    QImage& image = impl_->changedPixels();
    if (!image.isNull()) {
        // Format and table are kept apart from the image, so a bitmap set to no size and then to a
        // real one comes back in the format it had.
        impl_->emptyFormat = image.format();
        impl_->emptyTable = image.colorTable();
    }
    if (width <= 0 || height <= 0) {
        image = QImage();
        return;
    }
    // Pixels of the same size and format are kept and painted white: no fresh memory.
    const bool same = image.width() == width && image.height() == height && !isIndexedFormat(image.format());
    if (!same) image = freshImage(width, height, impl_->emptyFormat);
    if (isIndexedFormat(image.format())) {
        // The table has to be set before the fill, which searches it for white: index 1 in the
        // default 1-bit table, 15 in the 4-bit one, 255 in the grey one.
        image.setColorTable(impl_->emptyTable.isEmpty() ? defaultTable(image.format(), impl_->fourBit)
                                                        : impl_->emptyTable);
        image.fill(nearestIndex(image, qRgb(255, 255, 255)));
    } else {
        image.fill(Qt::white);
    }
    // Set last, since changedPixels() cleared it above.
    impl_->blank = true;
}

PixelFormat Bitmap::pixelFormat() const {
    // Asked before the image's format, which would answer 8 bits.
    if (impl_->fourBit) return PixelFormat::pf4bit;
    switch (impl_->format()) {
        case QImage::Format_Mono: return PixelFormat::pf1bit;
        case QImage::Format_Indexed8: return PixelFormat::pf8bit;
        case QImage::Format_RGB555: return PixelFormat::pf15bit;
        case QImage::Format_RGB16: return PixelFormat::pf16bit;
        case QImage::Format_BGR888: return PixelFormat::pf24bit;
        default: return PixelFormat::pf32bit;
    }
}

void Bitmap::setPixelFormat(PixelFormat format) {
    const QImage::Format target = qtFormatOf(format);
    const bool fourBit = format == PixelFormat::pf4bit;
    // Read before changedPixels() clears it.
    const bool blank = impl_->blank;
    QImage& image = impl_->changedPixels();
    if (image.isNull()) {
        // A remembered table is dropped when it belongs to another format or has more colours than
        // 4 bits can number.
        if (impl_->emptyFormat != target || (fourBit && impl_->emptyTable.size() > kFourBitColours))
            impl_->emptyTable.clear();
        impl_->emptyFormat = target;
    } else if (blank && image.format() != target && !isIndexedFormat(image.format()) && !isIndexedFormat(target)) {
        // a white bitmap converts to a white bitmap: made in the format over its own pixels
        // when they suffice, else anew, and never converted
        QImage white = whiteOver(image, target);
        if (white.isNull()) {
            white = freshImage(image.width(), image.height(), target);
            white.fill(Qt::white);
        }
        image = std::move(white);
        impl_->blank = true;
    } else if (image.format() != target || (fourBit && image.colorCount() > kFourBitColours)) {
        // Between 8 and 4 bits the image format is the same, so pixels are converted only when the
        // table has more than 16 colours; otherwise just the flag below changes.
        image = convertedImage(image, target, defaultTable(target, fourBit));
    }
    impl_->fourBit = fourBit;
}

std::vector<int> Bitmap::colourTable() const {
    const QImage& image = impl_->image;
    const QImage::Format format = impl_->format();
    if (!isIndexedFormat(format)) return {};
    if (!image.isNull()) return coloursOf(image.colorTable());
    return coloursOf(impl_->emptyTable.isEmpty() ? defaultTable(format, impl_->fourBit) : impl_->emptyTable);
}

void Bitmap::setColourTable(const std::vector<int>& colours) {
    QImage& image = impl_->image;
    const QImage::Format format = impl_->format();
    if (!isIndexedFormat(format)) return;
    // Colours beyond what the depth can number are dropped: of 300 given to an 8-bit bitmap, 256
    // are taken. Pixels keep their indexes and so change colour with the table, which is why
    // packed rows stay valid.
    const qsizetype most = format == QImage::Format_Mono ? 2 : impl_->fourBit ? kFourBitColours : 256;
    QList<QRgb> table;
    for (qsizetype i = 0; i < std::min(static_cast<qsizetype>(colours.size()), most); ++i) table.append(toQColor(colours[i]).rgb());
    if (image.isNull())
        impl_->emptyTable = table;
    else
        image.setColorTable(table);
}

int Bitmap::pixel(int x, int y) const { return fromQColor(QColor(impl_->pixels().pixel(x, y))); }

void Bitmap::setPixel(int x, int y, int colour) {
    QImage& image = impl_->changedPixels();
    const QRgb rgb = toQColor(colour).rgb();
    image.setPixel(x, y, isIndexedFormat(image.format()) ? nearestIndex(image, rgb) : rgb);
}

void Bitmap::fill(int colour) {
    QImage& image = impl_->changedPixels();
    if (isIndexedFormat(image.format()))
        image.fill(nearestIndex(image, toQColor(colour).rgb()));
    else
        image.fill(toQColor(colour));
}

int Bitmap::bytesPerLine() const {
    // Must agree with the rows scanLine gives: at width 10 a packed row has 8 bytes, the image's
    // own row 12.
    if (impl_->fourBit) return fourBitStride(width());
    return static_cast<int>(impl_->image.bytesPerLine());
}

std::uint8_t* Bitmap::scanLine(int y) {
    if (impl_->fourBit) return impl_->packedRow(y, true);
    // The caller may write through the pointer, after which the bitmap can no longer be taken for
    // white.
    impl_->blank = false;
    return impl_->image.scanLine(y);
}

const std::uint8_t* Bitmap::scanLine(int y) const {
    if (impl_->fourBit) return impl_->packedRow(y, false);
    return impl_->image.constScanLine(y);
}

namespace {

// The format that keeps BMP pixels as stored; whether they are 4-bit.
QImage::Format bmpFormat(const QByteArray& header, bool& fourBit) {
    fourBit = false;
    if (header.size() < 54) return QImage::Format_RGB32;
    const auto at16 = [&header](int i) { return std::uint8_t(header[i]) | std::uint8_t(header[i + 1]) << 8; };
    switch (at16(28)) {
        case 1: return QImage::Format_Mono;
        case 4: fourBit = true; return QImage::Format_Indexed8;
        case 8: return QImage::Format_Indexed8;
        case 16: {
            const bool bitFields = at16(30) == 3;
            // With bit fields the masks start at byte 54, red first, so green is at 58. 0x07E0 has
            // six bits set, which means 5-6-5 pixels; other 16-bit files are taken as 5-5-5.
            const bool green6 = bitFields && header.size() >= 60 && at16(58) == 0x07E0;
            return green6 ? QImage::Format_RGB16 : QImage::Format_RGB555;
        }
        case 24: return QImage::Format_BGR888;
        default: return QImage::Format_RGB32;
    }
}

// The first colour of the BMP's own table, as Qt's reader orders a 1-bit table darkest first.
std::optional<QRgb> firstBmpColour(const QByteArray& header) {
    if (header.size() < 18) return std::nullopt;
    const auto at = [&header](int i) { return std::uint8_t(header[i]); };
    // The table follows the 14-byte file header and the information header, whose size is at byte
    // 14: with 40 it starts at 54. Entries are stored blue, green, red.
    const int table = 14 + (at(14) | at(15) << 8);
    if (header.size() < table + 3) return std::nullopt;
    return qRgb(at(table + 2), at(table + 1), at(table));
}

}  // namespace

QImage storedBmpPixels(const QImage& decoded, const QByteArray& header, bool& fourBit) {
    const QImage::Format format = bmpFormat(header, fourBit);
    if (format == QImage::Format_RGB32) return decoded;
    QImage image = convertedImage(decoded, format, decoded.colorTable());
    const std::optional<QRgb> first = firstBmpColour(header);
    if (format == QImage::Format_Mono && image.colorCount() == 2 && first && image.color(0) != (*first | 0xFF000000u) &&
        image.color(1) == (*first | 0xFF000000u)) {
        // Flipping the bits and swapping the colours together leaves the picture as it was but
        // restores the stored indexes. For a file listing white then black, Qt gives black then
        // white; a white pixel goes from 1 back to 0, and entry 0 is white again.
        image.invertPixels();
        image.setColorTable({image.color(1), image.color(0)});
    }
    return image;
}

bool Bitmap::loadFromBmpFile(const std::string& fileName, std::string* refusal) {
    QFile file(QString::fromStdString(fileName));
    if (!file.open(QIODevice::ReadOnly)) return false;
    // Peeking leaves the file at its start for the reader.
    const QByteArray header = file.peek(kBmpHeaderBytes);
    QImageReader reader(&file, "bmp");
    if (!reader.canRead()) return false;
    // Both refusals are asked for before the pixels are decoded. The bitmap is not touched until
    // decoding has succeeded, so a false return leaves the old picture; the reason is filled in
    // only for a refusal, not for a file that cannot be opened or read.
    std::string why = readerRefusal(reader);
    if (why.empty()) why = bmpRefusal(std::string_view(header.constData(), header.size()), file.size());
    if (!why.empty()) {
        if (refusal) *refusal = why;
        return false;
    }
    const QImage image = reader.read();
    if (image.isNull()) return false;
    impl_->image = storedBmpPixels(image, header, impl_->fourBit);
    // Packed rows still belong to the previous picture; left marked as written, they would be
    // unpacked over the new one.
    impl_->packed = Impl::Packed::stale;
    impl_->blank = false;
    return true;
}

}  // namespace plat
