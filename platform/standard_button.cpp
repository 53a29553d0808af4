/*
 * Keeps a toolkit push button that is never shown and renders it into bitmaps on request.
 */
#include "platform/standard_button.h"

#include <QPushButton>
#include <QStyle>

#include "platform/application.h"
#include "platform/bitmap.h"
#include "platform/qt_private.h"

namespace plat {

struct StandardPushButton::Impl {
    QPushButton button;
};

StandardPushButton::StandardPushButton(int width, int height, const std::string& caption) {
    // The application object has to exist before any widget is constructed, hence before Impl is
    // made.
    Application::ensure();
    impl_ = std::make_unique<Impl>();
    impl_->button.setText(QString::fromStdString(caption));
    impl_->button.setIcon(impl_->button.style()->standardIcon(QStyle::SP_DirOpenIcon));
    impl_->button.resize(width, height);
    // Polishing normally happens when a widget is first shown; here it is asked for.
    impl_->button.ensurePolished();
}

StandardPushButton::~StandardPushButton() = default;

void StandardPushButton::renderTo(Bitmap& bitmap) const {
    impl_->button.render(&bitmap.impl().image, QPoint(), QRegion(), QWidget::RenderFlags());
}

}  // namespace plat
