/*
 * Fetches the advance of glyph 0 through a copy of the face, one pixel larger.
 */
#include "platform/outline_shift.h"

#include <QPointF>

namespace plat {

void clearOutlineShift(const QRawFont& face) {
    if (!face.isValid()) return;
    QRawFont fresh = face;
    fresh.setPixelSize(face.pixelSize() + 1);
    const quint32 glyph = 0;
    QPointF advance;
    fresh.advancesForGlyphIndexes(&glyph, &advance, 1);
}

}  // namespace plat
