#pragma once
// Wide solid lines filled straight into a 32-bit image: the toolkit's stroker flattens a
// curve for every round join, which costs far more than the few pixels of a map line.
#include <QImage>
#include <QPolygon>
#include <QRegion>

namespace plat {

// Sets the pixels whose centres lie within half the width of the polyline: each segment a
// band with flat ends, a disc at every inner vertex (round joins) and, with roundEnds, at
// both ends. Only pixels inside the clip are set.
void fillWideLine(QImage& image, const QRegion& clip, const QPolygon& line, int width, bool roundEnds, QRgb colour);

}  // namespace plat
