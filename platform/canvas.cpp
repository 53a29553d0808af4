#include "platform/canvas.h"

#include <QFontMetricsF>
#include <QPen>

#include <algorithm>
#include <cmath>

#include "platform/qt_private.h"

namespace plat {

namespace {

// a * b / c rounded, halves away from zero.
int mulDiv(int a, int b, int c) { return static_cast<int>(std::lround(static_cast<double>(a) * b / c)); }

QTransform toQTransform(const Transform& t) { return QTransform(t.m11, t.m12, t.m21, t.m22, t.dx, t.dy); }

// The Qt font of the canvas font with the canvas's extra character space.
QFont textFont(const Canvas::Impl& impl) {
    QFont font = toQFont(impl.font);
    if (impl.characterExtra != 0) font.setLetterSpacing(QFont::AbsoluteSpacing, impl.characterExtra);
    return font;
}

QPolygon toQPolygon(const std::vector<Point>& points, std::size_t first, std::size_t count) {
    QPolygon polygon;
    for (std::size_t i = first; i < first + count && i < points.size(); ++i) polygon << QPoint(points[i].x, points[i].y);
    return polygon;
}

// The counts of the parts, cut to the points there are.
std::vector<std::size_t> partCounts(const std::vector<Point>& points, const std::vector<int>& counts) {
    std::vector<std::size_t> parts;
    std::size_t used = 0;
    for (int c : counts) {
        const std::size_t n = std::min<std::size_t>(std::max(c, 0), points.size() - used);
        parts.push_back(n);
        used += n;
    }
    return parts;
}

// Prepares the painter for one drawing call: pen, brush and raster mode of the canvas.
class DrawScope {
public:
    DrawScope(Canvas::Impl& impl, bool fill) : painter_(*impl.painter) {
        painter_.save();
        painter_.setPen(toQPen(impl.pen));
        if (!fill || impl.brushStyle == BrushStyle::Clear) {
            painter_.setBrush(Qt::NoBrush);
        } else if (impl.brushStyle == BrushStyle::Cross) {
            painter_.setBackgroundMode(Qt::OpaqueMode);
            painter_.setBackground(toQColor(impl.hatchBackground));
            painter_.setBrush(QBrush(toQColor(impl.brushColour), Qt::CrossPattern));
        } else {
            painter_.setBrush(toQColor(impl.brushColour));
        }
        if (impl.invert) painter_.setCompositionMode(QPainter::RasterOp_NotDestination);
    }
    ~DrawScope() { painter_.restore(); }
    DrawScope(const DrawScope&) = delete;
    DrawScope& operator=(const DrawScope&) = delete;

private:
    QPainter& painter_;
};

QImage* imageOf(const Canvas::Impl& impl) { return dynamic_cast<QImage*>(impl.painter->device()); }

// Where the text starts and its baseline lies, seen from the reference point.
QPointF alignedOrigin(int flags, const QFontMetricsF& metrics, double width) {
    const int horizontal = flags & taHorizontal;
    const double x = horizontal == taCenter ? -width / 2 : (horizontal == taRight ? -width : 0);
    const int vertical = flags & taVertical;
    const double y = vertical == taBaseline ? 0 : (vertical == taBottom ? -metrics.descent() : metrics.ascent());
    return {x, y};
}

}  // namespace

Canvas::Canvas(Bitmap& bitmap) : impl_(std::make_unique<Impl>()) {
    QImage& image = bitmap.impl().image;
    impl_->ownPainter.emplace(&image);
    impl_->painter = &*impl_->ownPainter;
    impl_->clip = QRegion(image.rect());
    setFontSize(8);
}

Canvas::Canvas(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {
    if (impl_->font.height == 0) setFontSize(8);
}

Canvas::~Canvas() = default;

int Canvas::pixelsPerInch() const { return impl_->painter->device()->logicalDpiY(); }

const Font& Canvas::font() const { return impl_->font; }
void Canvas::setFont(const Font& font) { impl_->font = font; }

std::string Canvas::fontName() const { return impl_->font.name; }
void Canvas::setFontName(const std::string& name) { impl_->font.name = name; }

int Canvas::fontSize() const { return -mulDiv(impl_->font.height, 72, pixelsPerInch()); }
void Canvas::setFontSize(int points) { impl_->font.height = -mulDiv(points, pixelsPerInch(), 72); }

int Canvas::fontHeight() const { return impl_->font.height; }
void Canvas::setFontHeight(int height) { impl_->font.height = height; }

int Canvas::fontColour() const { return impl_->fontColour; }
void Canvas::setFontColour(int colour) { impl_->fontColour = colour; }

int Canvas::brushColour() const { return impl_->brushColour; }
void Canvas::setBrushColour(int colour) { impl_->brushColour = colour; }

int Canvas::penColour() const { return impl_->pen.colour; }
void Canvas::setPenColour(int colour) { impl_->pen.colour = colour; }

int Canvas::penWidth() const { return impl_->pen.width; }
void Canvas::setPenWidth(int width) {
    impl_->pen.width = width;
    impl_->pen.cosmetic = width <= 1 && impl_->pen.cosmetic;
}

const Pen& Canvas::pen() const { return impl_->pen; }
void Canvas::setPen(const Pen& pen) { impl_->pen = pen; }

BrushStyle Canvas::brushStyle() const { return impl_->brushStyle; }
void Canvas::setBrushStyle(BrushStyle style) { impl_->brushStyle = style; }
int Canvas::hatchBackground() const { return impl_->hatchBackground; }
void Canvas::setHatchBackground(int colour) { impl_->hatchBackground = colour; }

bool Canvas::invertMode() const { return impl_->invert; }
void Canvas::setInvertMode(bool invert) { impl_->invert = invert; }

int Canvas::textAlign() const { return impl_->textAlign; }
void Canvas::setTextAlign(int flags) { impl_->textAlign = flags & (taHorizontal | taVertical); }

bool Canvas::opaqueText() const { return impl_->opaqueText; }
void Canvas::setOpaqueText(bool opaque) { impl_->opaqueText = opaque; }

int Canvas::characterExtra() const { return impl_->characterExtra; }
void Canvas::setCharacterExtra(int pixels) { impl_->characterExtra = pixels; }

int Canvas::textWidth(const std::string& text) const {
    return qRound(QFontMetricsF(textFont(*impl_)).horizontalAdvance(QString::fromStdString(text)));
}

TextMetrics Canvas::textMetrics() const {
    const QFont font = textFont(*impl_);
    const QFontMetricsF metrics(font);
    const int ascent = qRound(metrics.ascent()), descent = qRound(metrics.descent());
    return {ascent, descent, std::max(0, ascent + descent - font.pixelSize())};
}

void Canvas::textOut(int x, int y, const std::string& text) {
    const QString s = QString::fromStdString(text);
    const QFont font = textFont(*impl_);
    const QFontMetricsF metrics(font);
    const double width = metrics.horizontalAdvance(s);
    const QPointF origin = alignedOrigin(impl_->textAlign, metrics, width);
    QTransform place;
    place.translate(x, y);
    place.rotate(-impl_->font.escapement / 10.0);
    QPainter& painter = *impl_->painter;
    if (impl_->recordingPath) {
        QPainterPath outline;
        outline.addText(origin, font, s);
        impl_->path.addPath((place * painter.worldTransform()).map(outline));
        return;
    }
    painter.save();
    painter.setWorldTransform(place * painter.worldTransform());
    if (impl_->opaqueText)
        painter.fillRect(QRectF(origin.x(), origin.y() - metrics.ascent(), width, metrics.ascent() + metrics.descent()),
                         toQColor(impl_->brushColour));
    painter.setFont(font);
    painter.setPen(toQColor(impl_->fontColour));
    painter.drawText(origin, s);
    painter.restore();
}

void Canvas::beginPath() {
    impl_->path = QPainterPath();
    impl_->recordingPath = true;
    impl_->hasPath = false;
}

void Canvas::endPath() {
    impl_->hasPath = impl_->recordingPath;
    impl_->recordingPath = false;
}

void Canvas::strokePath() {
    if (!impl_->hasPath) return;
    QPainter& painter = *impl_->painter;
    painter.save();
    painter.resetTransform();
    painter.setPen(QPen(toQColor(impl_->pen.colour), impl_->pen.width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(impl_->path);
    painter.restore();
    impl_->path = QPainterPath();
    impl_->hasPath = false;
}

std::optional<Rect> Canvas::pathToRegionBox() {
    if (!impl_->hasPath) return std::nullopt;
    const QRectF bounds = impl_->path.boundingRect();
    impl_->path = QPainterPath();
    impl_->hasPath = false;
    const Rect box{qRound(bounds.left()), qRound(bounds.top()), qRound(bounds.right()), qRound(bounds.bottom())};
    if (box.width() <= 0 || box.height() <= 0) return std::nullopt;
    return box;
}

Transform Canvas::worldTransform() const {
    const QTransform t = impl_->painter->worldTransform();
    return {t.m11(), t.m12(), t.m21(), t.m22(), t.dx(), t.dy()};
}

void Canvas::setWorldTransform(const Transform& transform) {
    impl_->painter->setWorldTransform(toQTransform(transform));
}

void Canvas::modifyWorldTransform(const Transform& transform) {
    impl_->painter->setWorldTransform(toQTransform(transform) * impl_->painter->worldTransform());
}

void Canvas::fillRect(const Rect& rect) {
    if (rect.width() <= 0 || rect.height() <= 0) return;
    QPainter& painter = *impl_->painter;
    switch (impl_->brushStyle) {
        case BrushStyle::Clear: break;
        case BrushStyle::Cross:
            painter.fillRect(toQRect(rect), toQColor(impl_->hatchBackground));
            painter.fillRect(toQRect(rect), QBrush(toQColor(impl_->brushColour), Qt::CrossPattern));
            break;
        case BrushStyle::Solid: painter.fillRect(toQRect(rect), toQColor(impl_->brushColour)); break;
    }
}

void Canvas::polyline(const std::vector<Point>& points) { polyPolyline(points, {static_cast<int>(points.size())}); }

void Canvas::polyPolyline(const std::vector<Point>& points, const std::vector<int>& counts) {
    DrawScope scope(*impl_, false);
    std::size_t first = 0;
    for (std::size_t n : partCounts(points, counts)) {
        if (n >= 2) impl_->painter->drawPolyline(toQPolygon(points, first, n));
        first += n;
    }
}

void Canvas::polygon(const std::vector<Point>& points) { polyPolygon(points, {static_cast<int>(points.size())}); }

void Canvas::polyPolygon(const std::vector<Point>& points, const std::vector<int>& counts) {
    QPainterPath path;
    path.setFillRule(Qt::OddEvenFill);
    std::size_t first = 0;
    for (std::size_t n : partCounts(points, counts)) {
        if (n >= 2) path.addPolygon(QPolygonF(toQPolygon(points, first, n)));
        path.closeSubpath();
        first += n;
    }
    DrawScope scope(*impl_, true);
    impl_->painter->drawPath(path);
}

void Canvas::ellipse(const Rect& rect) {
    DrawScope scope(*impl_, true);
    impl_->painter->drawEllipse(QRect(rect.left, rect.top, rect.width() - 1, rect.height() - 1));
}

int Canvas::pixel(int x, int y) const {
    const QImage* image = imageOf(*impl_);
    if (!image || !image->valid(x, y)) return -1;
    return fromQColor(image->pixelColor(x, y));
}

void Canvas::setPixel(int x, int y, int colour) {
    impl_->painter->fillRect(QRect(x, y, 1, 1), toQColor(colour));
}

void Canvas::stretchDraw(const Rect& target, const Bitmap& bitmap, const Rect& source, int stretchMode) {
    QPainter& painter = *impl_->painter;
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform, stretchMode == stretchHalftone);
    painter.drawImage(toQRect(target), bitmap.impl().image, toQRect(source));
    painter.restore();
}

void Canvas::drawTransparent(int x, int y, const Bitmap& bitmap, int seeThrough) {
    QImage image = bitmap.impl().image.convertToFormat(QImage::Format_ARGB32);
    const QRgb clear = toQColor(seeThrough).rgb() & 0xFFFFFF;
    for (int row = 0; row < image.height(); ++row) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(row));
        for (int col = 0; col < image.width(); ++col)
            if ((line[col] & 0xFFFFFF) == clear) line[col] = 0;
    }
    impl_->painter->drawImage(QPoint(x, y), image);
}

void Canvas::copyTo(const Rect& source, Bitmap& bitmap) const {
    QImage& target = bitmap.impl().image;
    const QImage* image = imageOf(*impl_);
    if (!image) {
        target.fill(Qt::white);
        return;
    }
    QImage part(source.width(), source.height(), target.format());
    part.fill(Qt::white);
    QPainter copier(&part);
    copier.drawImage(QPoint(0, 0), *image, toQRect(source));
    copier.end();
    target = part.scaled(target.size());
}

void Canvas::excludeClipRect(const Rect& rect) {
    impl_->clip -= QRegion(toQRect(rect));
    impl_->painter->setClipRegion(impl_->clip);
}

QPen toQPen(const Pen& pen) {
    QPen qpen(toQColor(pen.colour));
    qpen.setCosmetic(pen.cosmetic);
    qpen.setWidth(pen.cosmetic ? 1 : std::max(1, pen.width));
    const double width = qpen.widthF();
    switch (pen.style) {
        case PenStyle::Alternate: qpen.setDashPattern({1, 1}); break;
        case PenStyle::UserDash: {
            QList<qreal> pattern;
            for (int d : pen.dashes) pattern << std::max(1, d) / width;
            if (pattern.size() % 2) pattern << pattern.back();
            if (!pattern.isEmpty()) qpen.setDashPattern(pattern);
            break;
        }
        case PenStyle::Solid: break;
    }
    qpen.setCapStyle(pen.cosmetic ? Qt::SquareCap : Qt::FlatCap);
    qpen.setJoinStyle(Qt::MiterJoin);
    return qpen;
}

}  // namespace plat
