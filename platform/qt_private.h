#pragma once
// Qt forms behind the platform's own types; included by platform sources only.
#include <QColor>
#include <QImage>
#include <QPainter>
#include <QRegion>

#include <optional>

#include "platform/bitmap.h"
#include "platform/canvas.h"

namespace plat {

inline QColor toQColor(int colour) {
    return QColor(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF);
}

inline int fromQColor(QColor colour) {
    return colour.red() | (colour.green() << 8) | (colour.blue() << 16);
}

inline QRect toQRect(const Rect& r) { return QRect(r.left, r.top, r.width(), r.height()); }

struct Bitmap::Impl {
    QImage image;
};

struct Canvas::Impl {
    // A canvas paints through a painter it owns (on a bitmap) or one lent by a paint event.
    std::optional<QPainter> ownPainter;
    QPainter* painter = nullptr;
    QRegion clip;
    QString fontName;
    int fontSize = 8;
    int brushColour = 0xFFFFFF;
};

}  // namespace plat
