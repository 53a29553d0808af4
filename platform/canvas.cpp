#include "platform/canvas.h"

#include "platform/qt_private.h"

namespace plat {

Canvas::Canvas(Bitmap& bitmap) : impl_(std::make_unique<Impl>()) {
    QImage& image = bitmap.impl().image;
    impl_->ownPainter.emplace(&image);
    impl_->painter = &*impl_->ownPainter;
    impl_->clip = QRegion(image.rect());
}

Canvas::Canvas(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

Canvas::~Canvas() = default;

std::string Canvas::fontName() const { return impl_->fontName.toStdString(); }

void Canvas::setFontName(const std::string& name) {
    impl_->fontName = QString::fromStdString(name);
    QFont font = impl_->painter->font();
    font.setFamily(impl_->fontName);
    impl_->painter->setFont(font);
}

int Canvas::fontSize() const { return impl_->fontSize; }

void Canvas::setFontSize(int points) {
    impl_->fontSize = points;
    QFont font = impl_->painter->font();
    if (points > 0) font.setPointSize(points);
    impl_->painter->setFont(font);
}

int Canvas::brushColour() const { return impl_->brushColour; }

void Canvas::setBrushColour(int colour) { impl_->brushColour = colour; }

int Canvas::textWidth(const std::string& text) const {
    return impl_->painter->fontMetrics().horizontalAdvance(QString::fromStdString(text));
}

void Canvas::fillRect(const Rect& rect) {
    impl_->painter->fillRect(toQRect(rect), toQColor(impl_->brushColour));
}

void Canvas::excludeClipRect(const Rect& rect) {
    impl_->clip -= QRegion(toQRect(rect));
    impl_->painter->setClipRegion(impl_->clip);
}

}  // namespace plat
