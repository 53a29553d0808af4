/*
 * Paints lines, hatches, solid shapes and text with Qt's QPainter and hands the result back as
 * 0xFFRRGGBB pixels. Line, hatch and plain text scenes paint straight into the picture's own
 * buffer through an image laid over it, so nothing is copied afterwards. Shapes and text over an
 * existing picture go through a separate image, which may be 24-bit, and are copied back row by
 * row once the painter has ended. The caller sets the picture's width and height first; painting
 * text over a picture also needs its pixels filled already.
 */
#include "platform/testing/painter_peer.h"

#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPolygon>
#include <QRegion>
#include <QtMath>

#include <algorithm>
#include <cstring>

namespace plat::testing {

namespace {

QPolygon polygonOf(const std::vector<Point>& points) {
    QPolygon polygon(static_cast<int>(points.size()));
    for (std::size_t i = 0; i < points.size(); ++i) polygon.setPoint(static_cast<int>(i), points[i].x, points[i].y);
    return polygon;
}

// Qt counts dashes in pen widths, not pixels, so each length is divided by the width: dashes of 6
// and 3 pixels at width 3 become 2 and 1. A dashed pen therefore needs a width other than 0.
QPen qpenOf(const PeerPen& pen) {
    QPen q{QColor::fromRgb(pen.colour)};
    q.setWidth(pen.width);
    q.setCapStyle(pen.roundEnds ? Qt::RoundCap : Qt::FlatCap);
    q.setJoinStyle(Qt::RoundJoin);
    if (!pen.dashes.empty()) {
        QList<qreal> pattern;
        for (double d : pen.dashes) pattern << d / pen.width;
        q.setDashPattern(pattern);
    }
    return q;
}

// The picture's pixels as an image sharing them, cleared to white.
QImage whiteImage(PeerPicture& picture) {
    picture.pixels.assign(std::size_t(picture.width) * picture.height, 0xFFFFFFFFu);
    // The image borrows the vector's buffer without owning it, so the vector must not be resized
    // or destroyed while the image is in use.
    return QImage(reinterpret_cast<uchar*>(picture.pixels.data()), picture.width, picture.height, picture.width * 4,
                  QImage::Format_RGB32);
}

}  // namespace

void painterLines(PeerPicture& picture, const std::vector<std::vector<Point>>& chains, const PeerPen& back,
                  const PeerPen& front) {
    QImage image = whiteImage(picture);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, false);
    const QPen backPen = qpenOf(back), frontPen = qpenOf(front);
    // Both pens finish one chain before the next begins, so where chains cross, a later chain's
    // back stroke covers an earlier one's front stroke.
    for (const std::vector<Point>& chain : chains) {
        const QPolygon line = polygonOf(chain);
        painter.setPen(backPen);
        painter.drawPolyline(line);
        painter.setPen(frontPen);
        painter.drawPolyline(line);
    }
}

void painterHatches(PeerPicture& picture, const std::vector<std::vector<Point>>& rings, int pitch,
                    std::uint32_t colour) {
    QImage image = whiteImage(picture);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, false);
    QPen pen{QColor::fromRgb(colour)};
    pen.setCosmetic(true);
    pen.setWidth(1);
    painter.setPen(pen);
    for (const std::vector<Point>& ring : rings) {
        const QPolygon polygon = polygonOf(ring);
        const QRect box = polygon.boundingRect();
        // Setting a clip replaces the previous ring's, so each ring limits only its own lines.
        painter.setClipRegion(QRegion(polygon, Qt::OddEvenFill));
        // Starts on a multiple of pitch, which must be above 0. With pitch 5, a left edge of 13
        // starts at 10, and the clip hides that line; a left edge of -13 starts at -10, the first
        // multiple inside, as division rounds towards zero.
        for (int x = box.left() / pitch * pitch; x <= box.right(); x += pitch) painter.drawLine(x, box.top(), x, box.bottom());
        for (int y = box.top() / pitch * pitch; y <= box.bottom(); y += pitch) painter.drawLine(box.left(), y, box.right(), y);
    }
}

struct PeerShapePainter::Impl {
    QImage image;
};

PeerShapePainter::PeerShapePainter() : impl_(std::make_unique<Impl>()) {}

// Defined here, where Impl is complete, because unique_ptr needs the whole type to delete it.
PeerShapePainter::~PeerShapePainter() = default;

void PeerShapePainter::paint(PeerPicture& picture, bool bits24, const std::vector<PeerShape>& shapes) {
    const QImage::Format format = bits24 ? QImage::Format_BGR888 : QImage::Format_RGB32;
    QImage& image = impl_->image;
    if (image.width() != picture.width || image.height() != picture.height || image.format() != format)
        image = QImage(picture.width, picture.height, format);
    image.fill(Qt::white);
    {
        // This painter ends with the block, so that drawing is finished before the rows are read
        // below.
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing, false);
        for (const PeerShape& shape : shapes) {
            const QColor colour = QColor::fromRgb(shape.colour);
            if (shape.line) {
                const bool wide = shape.width > 1;
                QPen pen(colour);
                // squareEnds matters only up to width 1: width 1 with it gives a cosmetic pen with
                // square caps, width 1 without it a geometric pen with flat caps, and width 3 a
                // geometric pen with flat caps either way.
                pen.setCosmetic(shape.squareEnds && !wide);
                pen.setWidth(shape.width);
                pen.setCapStyle(shape.squareEnds && !wide ? Qt::SquareCap : Qt::FlatCap);
                pen.setJoinStyle(wide ? Qt::MiterJoin : Qt::RoundJoin);
                painter.setPen(pen);
                painter.setBrush(Qt::NoBrush);
                painter.setWorldTransform(QTransform::fromTranslate(shape.shift.x, shape.shift.y));
                for (const std::vector<Point>& chain : shape.rings) painter.drawPolyline(polygonOf(chain));
                // Undoes the shift, which would otherwise move the filled shapes that follow;
                // those ignore their own shift.
                painter.resetTransform();
                continue;
            }
            // All rings share one path, so under the odd-even rule a ring inside another cuts a
            // hole. Closing each ring gives the outline its last edge, and a ring of fewer than
            // two points adds nothing.
            QPainterPath path;
            path.setFillRule(Qt::OddEvenFill);
            for (const std::vector<Point>& ring : shape.rings) {
                if (ring.size() >= 2) path.addPolygon(QPolygonF(polygonOf(ring)));
                path.closeSubpath();
            }
            if (shape.outlined) {
                QPen pen(QColor::fromRgb(shape.outlineColour));
                pen.setCosmetic(true);
                pen.setWidth(1);
                painter.setPen(pen);
            } else {
                painter.setPen(Qt::NoPen);
            }
            painter.setBrush(colour);
            painter.drawPath(path);
        }
    }
    picture.pixels.resize(std::size_t(picture.width) * picture.height);
    for (int y = 0; y < picture.height; ++y) {
        std::uint32_t* row = picture.pixels.data() + std::size_t(y) * picture.width;
        const uchar* p = image.constScanLine(y);
        if (!bits24) {
            std::memcpy(row, p, std::size_t(picture.width) * 4);
            continue;
        }
        // Bytes 0x56, 0x34, 0x12 become 0xFF123456. Qt pads rows to 4 bytes (3 pixels take 12
        // bytes, not 9), so each row's start comes from constScanLine.
        for (int x = 0; x < picture.width; ++x, p += 3)  // blue, green, red
            row[x] = 0xFF000000u | std::uint32_t(p[2]) << 16 | std::uint32_t(p[1]) << 8 | p[0];
    }
}

void painterShapes(PeerPicture& picture, bool bits24, const std::vector<PeerShape>& shapes) {
    PeerShapePainter().paint(picture, bits24, shapes);
}

namespace {

// Sized in pixels rather than points, so the screen's resolution does not change the glyphs. Qt
// needs its GUI application object to exist before fonts are used.
QFont fontOf(const PeerFace& face) {
    QFont font(QString::fromStdString(face.family));
    font.setKerning(false);
    font.setPixelSize(face.emPixels);
    font.setBold(face.bold);
    font.setItalic(face.italic);
    return font;
}

void drawText(PeerPicture& picture, const PeerFace& face, bool centred, int x, int y, const std::string& text) {
    QImage image = whiteImage(picture);
    const QFont font = fontOf(face);
    const QString s = QString::fromStdString(text);
    QPainter painter(&image);
    painter.setWorldTransform(QTransform::fromTranslate(x, y));
    painter.setFont(font);
    painter.setPen(Qt::black);
    // Centred text starts half its advance left of the origin: an advance of 51 starts at -25.5,
    // and the fraction is kept.
    painter.drawText(QPointF(centred ? -QFontMetricsF(font).horizontalAdvance(s) / 2 : 0, 0), s);
}

}  // namespace

void painterTextOn(PeerPicture& picture, const PeerTextScene& scene, Point at, const std::string& text) {
    const QImage::Format format = scene.bits24 ? QImage::Format_BGR888 : QImage::Format_RGB32;
    // The const pointer makes this image read-only, so painting on it detaches to a copy and the
    // picture stays as it was until the rows are copied back.
    QImage image = QImage(reinterpret_cast<const uchar*>(picture.pixels.data()), picture.width, picture.height,
                          QImage::Format_RGB32)
                       .convertToFormat(format);
    {
        QFont font = fontOf(scene.face);
        if (!scene.antialiased) font.setStyleStrategy(QFont::NoAntialias);
        QPainter painter(&image);
        if (!scene.clip.empty()) {
            QRegion clip;
            for (const Rect& r : scene.clip) clip |= QRect(r.left, r.top, r.right - r.left, r.bottom - r.top);
            // Set while the transform is still the identity, so the clip stays in picture
            // coordinates and is neither turned nor shifted with the text.
            painter.setClipRegion(clip);
        }
        QTransform frame = QTransform::fromTranslate(at.x, at.y);
        // Text is turned first, then moved to the point, then shifted, so the shift itself is not
        // turned. Qt turns clockwise for positive angles, hence the minus. At (100, 50) with 90
        // degrees and shift (5, 0), the text's point (10, 0) lands on (105, 40).
        frame.rotate(-scene.degrees);
        painter.setWorldTransform(frame * QTransform::fromTranslate(scene.shift.x, scene.shift.y));
        painter.setFont(font);
        painter.setPen(QColor::fromRgb(scene.colour));
        painter.drawText(QPointF(0, scene.hanging ? QFontMetricsF(font).ascent() : 0), QString::fromStdString(text));
    }
    const QImage wide = image.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < picture.height; ++y)
        std::memcpy(picture.pixels.data() + std::size_t(y) * std::size_t(picture.width), wide.constScanLine(y),
                    std::size_t(picture.width) * 4);
}

void painterText(PeerPicture& picture, const std::string& family, int emPixels, bool centred, int x, int y,
                 const std::string& text) {
    drawText(picture, PeerFace{family, emPixels}, centred, x, y, text);
}

void painterFaceText(PeerPicture& picture, const PeerFace& face, int x, int y, const std::string& text) {
    drawText(picture, face, false, x, y, text);
}

PeerTextMeasure painterTextMeasure(const PeerFace& face, const std::string& text) {
    const QFontMetricsF metrics(fontOf(face));
    const QString s = QString::fromStdString(text);
    const QRectF ink = metrics.tightBoundingRect(s);
    PeerTextMeasure measure{metrics.horizontalAdvance(s), std::nullopt};
    // The box is relative to the baseline's left end, so ink above the baseline has a negative
    // top: edges 0.6, -8.3, 7.2, 0.1 become 0, -9, 8, 1. Spaces alone give an advance but no ink.
    if (!ink.isEmpty()) measure.ink = Rect{qFloor(ink.left()), qFloor(ink.top()), qCeil(ink.right()), qCeil(ink.bottom())};
    return measure;
}

std::size_t painterTextOutlines(const std::string& family, int emPixels, const std::vector<std::string>& captions,
                                bool flatten) {
    QFont font(QString::fromStdString(family));
    font.setPixelSize(emPixels);
    std::size_t made = 0;
    for (const std::string& caption : captions) {
        QPainterPath path;
        path.addText(QPointF(0, 0), font, QString::fromStdString(caption));
        if (!flatten) {
            // A cubic curve counts as three elements and a straight line as one, so this total is
            // not comparable with the flattened point count.
            made += static_cast<std::size_t>(path.elementCount());
            continue;
        }
        for (const QPolygonF& polygon : path.toSubpathPolygons()) made += static_cast<std::size_t>(polygon.size());
    }
    return made;
}

struct PeerScaler::Impl {
    QImage image;
};

PeerScaler::PeerScaler(int width, int height) : impl_(std::make_unique<Impl>()) {
    impl_->image = QImage(width, height, QImage::Format_RGB888);
    for (int y = 0; y < height; ++y) {
        uchar* row = impl_->image.scanLine(y);
        for (int x = 0; x < width; ++x) {
            // Each channel keeps the low 8 bits, so the gradient starts again every 256 steps: x =
            // 300 stores 44.
            row[3 * x] = uchar(x);
            row[3 * x + 1] = uchar(y);
            row[3 * x + 2] = uchar(x + y);
        }
    }
}

PeerScaler::~PeerScaler() = default;

// Scales from the unchanged stored image, so repeated calls do not build on each other's results.
// Both sizes must be at least 1, or there is no first pixel to read.
std::uint32_t PeerScaler::scale(int width, int height) const {
    const QImage small = impl_->image.scaled(width, height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return small.pixel(0, 0);
}

}  // namespace plat::testing
