#include "platform/bitmap.h"

#include <QFile>
#include <QImageReader>

#include <algorithm>

#include "platform/qt_private.h"

namespace plat {

namespace {

QImage::Format qtFormatOf(PixelFormat format) {
    switch (format) {
        case PixelFormat::pf1bit: return QImage::Format_Mono;
        case PixelFormat::pf8bit: return QImage::Format_Indexed8;
        case PixelFormat::pf15bit: return QImage::Format_RGB555;
        case PixelFormat::pf16bit: return QImage::Format_RGB16;
        case PixelFormat::pf24bit: return QImage::Format_BGR888;
        case PixelFormat::pf32bit: break;
    }
    return QImage::Format_RGB32;
}

QList<QRgb> defaultTable(QImage::Format format) {
    QList<QRgb> table;
    if (format == QImage::Format_Mono) return {qRgb(0, 0, 0), qRgb(255, 255, 255)};
    for (int n = 0; n < 256; ++n) table.append(qRgb(n, n, n));
    return table;
}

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

}  // namespace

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
    return image.convertToFormat(QImage::Format_RGB32)
        .convertToFormat(format, table, Qt::ThresholdDither | Qt::AvoidDither);
}

Bitmap::Bitmap(int width, int height) : impl_(std::make_unique<Impl>()) { setSize(width, height); }

Bitmap::~Bitmap() = default;

Bitmap::Bitmap(const Bitmap& other) : impl_(std::make_unique<Impl>(*other.impl_)) {}

Bitmap& Bitmap::operator=(const Bitmap& other) {
    if (this != &other) *impl_ = *other.impl_;
    return *this;
}

int Bitmap::width() const { return impl_->image.width(); }
int Bitmap::height() const { return impl_->image.height(); }

void Bitmap::draw(Canvas& canvas, int x, int y) const {
    canvas.stretchDraw({x, y, x + width(), y + height()}, *this, {0, 0, width(), height()}, stretchColorOnColor);
}

void Bitmap::setSize(int width, int height) {
    QImage& image = impl_->image;
    if (!image.isNull()) {
        impl_->emptyFormat = image.format();
        impl_->emptyTable = image.colorTable();
    }
    if (width <= 0 || height <= 0) {
        image = QImage();
        return;
    }
    image = QImage(width, height, impl_->emptyFormat);
    if (isIndexedFormat(image.format())) {
        image.setColorTable(impl_->emptyTable.isEmpty() ? defaultTable(image.format()) : impl_->emptyTable);
        image.fill(nearestIndex(image, qRgb(255, 255, 255)));
    } else {
        image.fill(Qt::white);
    }
}

PixelFormat Bitmap::pixelFormat() const {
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
    if (impl_->image.isNull()) {
        if (impl_->emptyFormat != target) impl_->emptyTable.clear();
        impl_->emptyFormat = target;
    } else if (impl_->image.format() != target) {
        impl_->image = convertedImage(impl_->image, target, {});
    }
}

std::vector<int> Bitmap::colourTable() const {
    const QImage& image = impl_->image;
    const QImage::Format format = impl_->format();
    if (!isIndexedFormat(format)) return {};
    if (!image.isNull()) return coloursOf(image.colorTable());
    return coloursOf(impl_->emptyTable.isEmpty() ? defaultTable(format) : impl_->emptyTable);
}

void Bitmap::setColourTable(const std::vector<int>& colours) {
    QImage& image = impl_->image;
    const QImage::Format format = impl_->format();
    if (!isIndexedFormat(format)) return;
    const std::size_t most = format == QImage::Format_Mono ? 2 : 256;
    QList<QRgb> table;
    for (std::size_t i = 0; i < std::min(colours.size(), most); ++i) table.append(toQColor(colours[i]).rgb());
    if (image.isNull())
        impl_->emptyTable = table;
    else
        image.setColorTable(table);
}

int Bitmap::pixel(int x, int y) const { return fromQColor(QColor(impl_->image.pixel(x, y))); }

void Bitmap::setPixel(int x, int y, int colour) {
    QImage& image = impl_->image;
    const QRgb rgb = toQColor(colour).rgb();
    image.setPixel(x, y, isIndexedFormat(image.format()) ? nearestIndex(image, rgb) : rgb);
}

void Bitmap::fill(int colour) {
    QImage& image = impl_->image;
    if (isIndexedFormat(image.format()))
        image.fill(nearestIndex(image, toQColor(colour).rgb()));
    else
        image.fill(toQColor(colour));
}

int Bitmap::bytesPerLine() const { return static_cast<int>(impl_->image.bytesPerLine()); }
std::uint8_t* Bitmap::scanLine(int y) { return impl_->image.scanLine(y); }
const std::uint8_t* Bitmap::scanLine(int y) const { return impl_->image.constScanLine(y); }

// The format that keeps a BMP file's pixels as they are stored.
QImage::Format bmpFormat(const QByteArray& header) {
    if (header.size() < 54) return QImage::Format_RGB32;
    const auto at16 = [&header](int i) { return std::uint8_t(header[i]) | std::uint8_t(header[i + 1]) << 8; };
    switch (at16(28)) {
        case 1: return QImage::Format_Mono;
        case 4:
        case 8: return QImage::Format_Indexed8;
        case 16: {
            const bool bitFields = at16(30) == 3;
            return bitFields && header.size() >= 60 && at16(58) == 0x07E0 ? QImage::Format_RGB16 : QImage::Format_RGB555;
        }
        case 24: return QImage::Format_BGR888;
        default: return QImage::Format_RGB32;
    }
}

bool Bitmap::loadFromBmpFile(const std::string& fileName) {
    QFile file(QString::fromStdString(fileName));
    if (!file.open(QIODevice::ReadOnly)) return false;
    const QByteArray header = file.peek(62);
    QImageReader reader(&file, "bmp");
    const QImage image = reader.read();
    if (image.isNull()) return false;
    impl_->image = convertedImage(image, bmpFormat(header), image.colorTable());
    return true;
}

}  // namespace plat
