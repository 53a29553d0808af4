#include "platform/region_polygon.h"

#include <QPolygon>

#include "platform/qt_private.h"

namespace plat {

Region polygonRegion(const std::vector<Point>& points, const std::vector<int>& counts) {
    Region result;
    QRegion& region = result.impl().region;
    std::size_t at = 0;
    for (int count : counts) {
        if (count < 0 || at + static_cast<std::size_t>(count) > points.size()) break;
        if (count >= 3) {
            QPolygon ring(count);
            for (int i = 0; i < count; ++i) ring.setPoint(i, points[at + i].x, points[at + i].y);
            region = region.xored(QRegion(ring, Qt::OddEvenFill));
        }
        at += static_cast<std::size_t>(count);
    }
    return result;
}

}  // namespace plat
