#include "platform/scratch_stroke.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace plat {

namespace {

// Bands smaller than this are left to the painter: its batches of spans are then too few to
// go to worker threads, and starting the scratch's painter costs more than they do.
constexpr std::size_t kLeastBand = 16384;
// Boxes larger than this keep no scratch.
constexpr std::size_t kMostBox = std::size_t(1) << 25;

// The dashes skip the segments that lie beyond the device, and take up the pattern after them
// otherwise than along them: a dashed line goes to the scratch only when each of its segments
// has an end on it, so that none is skipped there or on the image.
bool everySegmentReaches(const QRect& box, const QPolygon& line) {
    for (qsizetype i = 0; i + 1 < line.size(); ++i)
        if (!box.contains(line[i]) && !box.contains(line[i + 1])) return false;
    return true;
}

}  // namespace

std::size_t ScratchStroke::band(const QRect& box, const QPolygon& line, int reach) {
    rows_.assign(std::size_t(box.height()), Span{box.width(), 0});
    for (qsizetype i = 0; i + 1 < line.size(); ++i) {
        const QPoint a = line[i], b = line[i + 1];
        const int top = std::max(box.top(), std::min(a.y(), b.y()) - reach);
        const int bottom = std::min(box.bottom(), std::max(a.y(), b.y()) + reach);
        for (int y = top; y <= bottom; ++y) {
            // The segment's columns over the rows within reach of this one.
            double x1 = a.x(), x2 = b.x();
            if (a.y() != b.y()) {
                const double dy = b.y() - a.y();
                const double t1 = std::clamp((y - reach - a.y()) / dy, 0.0, 1.0);
                const double t2 = std::clamp((y + reach - a.y()) / dy, 0.0, 1.0);
                x1 = a.x() + t1 * (b.x() - a.x()), x2 = a.x() + t2 * (b.x() - a.x());
            }
            Span& row = rows_[std::size_t(y - box.top())];
            row.first = std::min(row.first, std::max(0, int(std::floor(std::min(x1, x2))) - reach - box.left()));
            row.end = std::max(row.end, std::min(box.width(), int(std::ceil(std::max(x1, x2))) + reach + 1 - box.left()));
        }
    }
    std::size_t pixels = 0;
    for (const Span& row : rows_) pixels += std::size_t(std::max(0, row.end - row.first));
    return pixels;
}

bool ScratchStroke::stroke(QImage& image, const QRect& clip, const QPen& pen, const QPolygon& line,
                           QPainter::RenderHints hints) {
    const int reach = 2 * std::max(1, pen.width()) + 1;
    const QRect box = line.boundingRect().adjusted(-reach, -reach, reach, reach) & clip;
    const std::size_t area = std::size_t(std::max(0, box.width())) * std::size_t(std::max(0, box.height()));
    if (box.isEmpty() || area > kMostBox || (pen.style() != Qt::SolidLine && !everySegmentReaches(box, line)) ||
        band(box, line, reach) < kLeastBand)
        return false;
    if (area > capacity_) {
        pixels_.reset(new std::uint32_t[area]);
        capacity_ = area;
    }
    QImage scratch(reinterpret_cast<uchar*>(pixels_.get()), box.width(), box.height(), box.width() * 4,
                   QImage::Format_RGB32);
    // The band cleared to a colour the pen does not draw in.
    const QRgb colour = pen.color().rgb(), blank = colour ^ 0x00FFFFFFu;
    for (std::size_t y = 0; y < rows_.size(); ++y) {
        std::uint32_t* row = pixels_.get() + y * std::size_t(box.width());
        if (rows_[y].first < rows_[y].end) std::fill(row + rows_[y].first, row + rows_[y].end, blank);
    }
    {
        QPainter painter(&scratch);
        painter.setRenderHints(hints);
        painter.translate(-box.left(), -box.top());
        painter.setPen(pen);
        painter.drawPolyline(line);
    }
    const std::uint8_t bgr[3] = {std::uint8_t(qBlue(colour)), std::uint8_t(qGreen(colour)), std::uint8_t(qRed(colour))};
    std::uint8_t* const bits = image.bits();
    const qsizetype stride = image.bytesPerLine();
    for (std::size_t y = 0; y < rows_.size(); ++y) {
        const std::uint32_t* from = pixels_.get() + y * std::size_t(box.width());
        std::uint8_t* to = bits + (box.top() + qsizetype(y)) * stride + 3 * qsizetype(box.left());
        for (int x = rows_[y].first; x < rows_[y].end; ++x)
            if (from[x] == colour) to[3 * x] = bgr[0], to[3 * x + 1] = bgr[1], to[3 * x + 2] = bgr[2];
    }
    return true;
}

}  // namespace plat
