#pragma once
// Wide solid lines filled straight into a 32-bit image: the toolkit's stroker flattens a
// curve for every round join, which costs far more than the few pixels of a map line.
#include <QImage>
#include <QRegion>

#include <cstddef>
#include <vector>

#include "platform/rect.h"

namespace plat {

// Sets the pixels whose centres lie within half the width of a polyline: each segment a
// band with flat ends, a disc at every inner vertex (round joins) and, with roundEnds, at
// both ends. Only pixels inside the clip are set. One fill serves every polyline of a pen.
class WideLineFill {
public:
    WideLineFill(QImage& image, const QRegion& clip, int width, bool roundEnds, QRgb colour);

    void draw(const Point* points, std::size_t count);

private:
    // The pixels of one row of a disc, as columns from its centre's.
    struct Span {
        int first = 0, last = -1;
    };

    void band(const Point& a, const Point& b);
    void disc(const Point& c);
    // Sets the pixels of the row whose centres lie in (lo, hi].
    void fillInterval(int y, double lo, double hi);
    void fill(int y, int first, int last);
    // The rows from first to last that can take pixels.
    int top(double first) const;
    int bottom(double last) const;

    uchar* bits_;
    qsizetype stride_;
    std::vector<QRect> clip_;
    int top_ = 0, bottom_ = -1;
    QRgb colour_;
    double half_;
    bool roundEnds_;
    int discTop_ = 0;  // the first row of a disc, from its centre's
    std::vector<Span> discRows_;
};

}  // namespace plat
