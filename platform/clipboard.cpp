/*
 * Passes images between Bitmap and the desktop's clipboard through Qt; without a clipboard,
 * setting does nothing and reading gives an empty bitmap.
 */
#include "platform/clipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>

#include "platform/qt_private.h"

namespace plat {

void setClipboardImage(const Bitmap& bitmap) {
    if (QClipboard* board = QGuiApplication::clipboard()) board->setImage(bitmap.impl().pixels());
}

Bitmap clipboardImage() {
    Bitmap result;
    const QClipboard* board = QGuiApplication::clipboard();
    if (!board) return result;
    const QImage image = board->image();
    if (image.isNull()) return result;
    result.setPixelFormat(PixelFormat::pf32bit);
    result.setSize(image.width(), image.height());
    // Converted because the clipboard's image may have another pixel format.
    result.impl().changedPixels() = image.convertToFormat(QImage::Format_RGB32);
    return result;
}

}  // namespace plat
