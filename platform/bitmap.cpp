#include "platform/bitmap.h"

#include "platform/qt_private.h"

namespace plat {

Bitmap::Bitmap(int width, int height) : impl_(std::make_unique<Impl>()) {
    setSize(width, height);
}

Bitmap::~Bitmap() = default;

Bitmap::Bitmap(const Bitmap& other) : impl_(std::make_unique<Impl>(*other.impl_)) {}

Bitmap& Bitmap::operator=(const Bitmap& other) {
    if (this != &other) *impl_ = *other.impl_;
    return *this;
}

int Bitmap::width() const { return impl_->image.width(); }
int Bitmap::height() const { return impl_->image.height(); }

void Bitmap::setSize(int width, int height) {
    if (width <= 0 || height <= 0) {
        impl_->image = QImage();
        return;
    }
    impl_->image = QImage(width, height, QImage::Format_RGB32);
    impl_->image.fill(Qt::white);
}

int Bitmap::pixel(int x, int y) const { return fromQColor(QColor(impl_->image.pixel(x, y))); }

void Bitmap::setPixel(int x, int y, int colour) { impl_->image.setPixel(x, y, toQColor(colour).rgb()); }

void Bitmap::fill(int colour) { impl_->image.fill(toQColor(colour)); }

}  // namespace plat
