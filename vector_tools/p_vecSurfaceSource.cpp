/*
 * Collects the height points for a surface from the objects of a layer, together with suitable
 * cell sizes and intervals. load has to come first, since points relies on the box, the field
 * choice and the cell size it sets. points then takes one vertex per point object or hands each
 * line to addLine, and height supplies the z for both.
 */
#include "vector_tools/p_vecSurfaceSource.h"

#include <algorithm>
#include <cmath>

#include "foundation/i_base_os.h"
#include "foundation/i_base_units.h"
#include "geometry/i_Geom.h"
#include "vector/i_Dra_layer.h"

namespace {

constexpr int kPoint = 1, kLine = 2;
constexpr int kNeatSeries = 2;  // 1, 1.25, 2.5, 5 x 10^n, not below the number

// The next jitter of under a ten-thousandth of a map unit, k / 10^7 with k in 0..999 from a
// linear congruential step of the build's own seed.
double jitter(std::uint32_t& seed) {
    // Unsigned arithmetic wraps, which the generator relies on. The shift drops the low bits,
    // which vary least in such a generator.
    seed = seed * 1664525u + 1013904223u;
    return static_cast<double>((seed >> 8) % 1000) / 1e7;
}

double number(const std::string& text) {
    double d = 0;
    return os->StrToDouble(text, d) && std::isfinite(d) ? d : 0.0;
}

}  // namespace

void TsurfaceSource::load(const TgobArray& layer) {
    x1 = layer.x1, y1 = layer.y1, x2 = layer.x2, y2 = layer.y2;
    fields.clear();
    fields.add(os->wd("actions", "use default caption"));
    if (const Tcolumns* columns = layer.columns())
        for (int i = 0; i < columns->count(); ++i) fields.add(columns->getName(i));
    field = 0;
    fromZ = true;
    cellsize = option == fromContours ? Tunits::NeatScale(largerSide() / 40) : 0;
}

double TsurfaceSource::largerSide() const { return std::max(x2 - x1, y2 - y1); }

double TsurfaceSource::height(const Tgob& gob) const {
    if (fromZ) return std::isfinite(gob.z()) ? gob.z() : 0.0;
    // Field 0 is the caption, so field 3 reads column 2.
    return number(field == 0 ? gob.caption() : gob.getcol(field - 1));
}

Txyzvalues TsurfaceSource::points(const TgobArray& layer) const {
    Txyzvalues xyz;
    std::uint32_t seed = 0;
    for (int i = 0; i < layer.getcount(); ++i) {
        const Tgob& gob = *layer.getItem(i);
        if (gob.xy.empty() || gob.xy[0].empty()) continue;
        if (option == fromPoints && gob.obType() == kPoint)
            xyz.push_back({gob.xy[0][0].x, gob.xy[0][0].y, height(gob)});
        else if (option == fromContours && gob.obType() == kLine)
            addLine(gob.xy[0], height(gob), seed, xyz);
    }
    return xyz;
}

void TsurfaceSource::addLine(const Txyvalues& line, double z, std::uint32_t& seed, Txyzvalues& into) const {
    Txyvalues xy = line;
    // Works on a copy, so the layer's own line is unchanged. A cell of 10 leaves vertices at most
    // 5 apart.
    if (cellsize > 0) TlineMan().resample(xy, cellsize / 2);
    for (const xyrec& p : xy) {
        double x = p.x + jitter(seed);
        // Moves are never negative, so only the upper edges need this test.
        if (x > x2) x = p.x - jitter(seed);
        double y = p.y + jitter(seed);
        if (y > y2) y = p.y - jitter(seed);
        into.push_back({x, y, z});
    }
}

bool TsurfaceSource::typeCell(const std::string& text) {
    double d = 0;
    // For an extent of 5000, a typed 5 is refused and 5.1 is taken.
    if (!os->StrToDouble(text, d) || !std::isfinite(d) || d <= largerSide() / 1000) return false;
    cellsize = d;
    return true;
}

// A side of 1000 gives 20, raised to 25.
double TsurfaceSource::defaultCell(double side) { return Tunits::NeatNumber(side / 50, kNeatSeries); }

double TsurfaceSource::defaultInterval(double minz, double maxz) {
    return Tunits::NeatNumber((maxz - minz) / 25, kNeatSeries);
}
