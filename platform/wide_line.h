#pragma once
// Solid lines filled straight into a 32-bit image: the toolkit's stroker flattens a curve
// for every round join of a wide line, and walks every hairline through its general stroker
// and clip, which costs far more than the few pixels of a map line.
#include <QImage>
#include <QRegion>

#include <cstddef>
#include <vector>

#include "platform/rect.h"

namespace plat {

// Wide lines set the pixels whose centres lie within half the width of a polyline: each
// segment a band with flat ends, a disc at every inner vertex (round joins) and, with
// roundEnds, at both ends. Hairlines along an axis set every pixel from end to end. Only
// pixels inside the clip are set.
class LineFill {
public:
    // Sets up the fill for a pen on the image inside the clip (none: the whole image); what
    // stays the same since the last call, the clip's rectangles and the rows of a join, is kept.
    void prepare(QImage& image, const QRegion* clip, int width, bool roundEnds, QRgb colour);

    void draw(const Point* points, std::size_t count);
    // A hairline from a to b when it runs along an axis; false, nothing drawn, for others.
    bool axisHairline(const Point& a, const Point& b);

private:
    // The pixels of one row of a disc, as columns from its centre's.
    struct Span {
        int first = 0, last = -1;
    };

    void cutClip(const QImage& image, const QRegion* clip);
    void joinRows(int width);
    void band(const Point& a, const Point& b);
    void disc(const Point& c);
    // Sets the pixels of the row whose centres lie in (lo, hi].
    inline void fillInterval(int y, double lo, double hi);
    // The columns of the pixels whose centres lie in (lo, hi]: none when first > last.
    static inline void columnsOf(double lo, double hi, int& first, int& last);
    inline void fill(int y, int first, int last);
    // The first of the clip's rectangles that reaches row y.
    std::vector<QRect>::const_iterator firstRectOf(int y) const;
    // The rows from first to last that can take pixels.
    inline int top(double first) const;
    inline int bottom(double last) const;

    uchar* bits_ = nullptr;
    qsizetype stride_ = 0;
    QRgb colour_ = 0;
    bool roundEnds_ = false;
    // The clip cut to the image: rectangles in bands from top to bottom, and the rows they span.
    QRegion clip_;
    bool whole_ = false;
    QRect image_;
    std::vector<QRect> clipRects_;
    int top_ = 0, bottom_ = -1;
    // A clip of one rectangle (the usual case), from column left_ to right_.
    bool oneRect_ = false;
    int left_ = 0, right_ = -1;
    // The disc of a join for the width.
    int width_ = 0;
    double half_ = 0;
    int discTop_ = 0;  // the first row of a disc, from its centre's
    int discLeft_ = 0, discRight_ = 0;  // columns from its centre's that hold all its pixels
    std::vector<Span> discRows_;
};

}  // namespace plat
