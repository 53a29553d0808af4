#include "platform/canvas.h"

#include <QFontMetricsF>
#include <QPen>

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

int Canvas::penColour() const { return impl_->penColour; }
void Canvas::setPenColour(int colour) { impl_->penColour = colour; }

int Canvas::penWidth() const { return impl_->penWidth; }
void Canvas::setPenWidth(int width) { impl_->penWidth = width; }

int Canvas::textAlign() const { return impl_->textAlign; }
void Canvas::setTextAlign(int flags) { impl_->textAlign = flags & (taHorizontal | taVertical); }

bool Canvas::opaqueText() const { return impl_->opaqueText; }
void Canvas::setOpaqueText(bool opaque) { impl_->opaqueText = opaque; }

int Canvas::characterExtra() const { return impl_->characterExtra; }
void Canvas::setCharacterExtra(int pixels) { impl_->characterExtra = pixels; }

int Canvas::textWidth(const std::string& text) const {
    return qRound(QFontMetricsF(textFont(*impl_)).horizontalAdvance(QString::fromStdString(text)));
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
    painter.setPen(QPen(toQColor(impl_->penColour), impl_->penWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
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
    impl_->painter->fillRect(toQRect(rect), toQColor(impl_->brushColour));
}

void Canvas::excludeClipRect(const Rect& rect) {
    impl_->clip -= QRegion(toQRect(rect));
    impl_->painter->setClipRegion(impl_->clip);
}

}  // namespace plat
