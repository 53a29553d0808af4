/*
 * Builds a world map by converting longitude and latitude into one of nine projections. build sets
 * up LL first, then adds the ticked layers; land and grid lines go vertex by vertex through
 * convert, which also thins them and tells whether anything is visible. The round background of
 * the centred projections is made directly in map units instead. The shared state is LL, whose
 * flags for the last converted point are what hidden reads.
 */
#include "vector_tools/p_worldMap.h"

#include <cmath>
#include <memory>
#include <filesystem>

#include "foundation/i_base_os.h"
#include "foundation/i_base_report.h"
#include "foundation/i_base_savefile.h"
#include "geometry/i_LL_ortho.h"
#include "geometry/i_LL_projman.h"
#include "geometry/i_LL_world.h"
#include "platform/text_encoding.h"
#include "vector/i_Dra_layer.h"
#include "vector/i_Dra_layers.h"
#include "vector/i_Dra_read.h"

// The two counts are points along a parallel and along a meridian. 361 and 181 give one point a
// degree, so a curved line stays smooth; 2 gives just the ends of a straight one. The dialog's
// list has the same order, so its row is the index here.
const TworldProjection kWorldProjections[9] = {
    {101, 2, 181},  {64, 2, 2},     {3001, 2, 181}, {3002, 2, 2},  {3003, 2, 2},
    {3004, 361, 2}, {3005, 2, 181}, {3007, 361, 181}, {65, 361, 181},
};

namespace {

constexpr int kPolygon = 6, kLine = 2, kLatLong = 101, kMercator = 64, kOrtho = 65, kAzimuthal = 3007;
// Mercator's y grows without limit towards the poles, so the map has to stop short of them.
constexpr double kMercatorSouth = -60, kMercatorNorth = 85;

const TworldProjection& row(std::int32_t code) {
    for (const TworldProjection& p : kWorldProjections)
        if (p.code == code) return p;
    return kWorldProjections[0];
}

std::string degrees(double d) { return os->DoubleToString(d, 1); }

// Points from (x1, y1) to (x2, y2) evenly, n of them (at least 2).
Txyvalues chain(double x1, double y1, double x2, double y2, int n) {
    Txyvalues xy;
    for (int i = 0; i < n; ++i) {
        // For -180 to 180 with n = 361 the step is 1 degree; n = 1 takes t = 0 instead of dividing
        // by zero.
        const double t = n > 1 ? double(i) / (n - 1) : 0;
        xy.push_back({x1 + (x2 - x1) * t, y1 + (y2 - y1) * t});
    }
    return xy;
}

}  // namespace

std::string TworldMap::outlineFile() {
    namespace fs = std::filesystem;
    const std::string own = os->appDataDir() + kOutlineFile, shipped = os->basedir() + kOutlineFile;
    std::error_code ec;
    // The per-user file wins over the shipped one, so an outline changed there stays in use.
    if (fs::exists(own, ec)) return own;
    if (fs::exists(shipped, ec)) {
        std::string bytes;
        // The new copy is used only if reading and saving both worked and the file was not empty;
        // otherwise the shipped file is read in place.
        if (plat::readFileBytes(shipped, bytes) && !bytes.empty() && saveFileAtomically(own, bytes)) return own;
        return shipped;
    }
    reportError(os->wd("actions", "The world outline file was not found") + ": " + kOutlineFile);
    return {};
}

bool TworldMap::loadOutline() {
    const std::string file = outlineFile();
    if (file.empty()) return false;
    outline_ = std::make_unique<TgobArray>();
    if (!readDra(*outline_, file)) {
        reportError(os->wd("actions", "The world outline file could not be read") + ": " + file);
        outline_.reset();
        return false;
    }
    outline = outline_.get();
    return true;
}

// Valid just after LL.getXY, as the flags belong to the last point converted. Without the
// projection object the point counts as visible.
bool TworldMap::hidden() const {
    if (code == kOrtho) return LL.ortho && LL.ortho->hidden;
    if (code == kAzimuthal) return LL.globe && LL.globe->vertexhidden;
    return false;
}

// Converts in place, so an object must come in degrees and pass through once. The far side is cut
// from lines alone; a polygon keeps its hidden vertices so that its ring stays whole.
bool TworldMap::convert(Tgob& gob) {
    const bool cull = centred() && gob.obType() == kLine;
    bool anyVisible = false;
    for (Txyvalues& part : gob.xy)
        for (int i = static_cast<int>(part.size()) - 1; i >= 0; --i) {
            xyrec& p = part[static_cast<std::size_t>(i)];
            double x = p.x, y = p.y;
            LL.getXY(p.x, p.y, x, y);
            p = {x, y};
            const bool far = hidden();
            anyVisible = anyVisible || !far;
            const bool last = i + 1 == static_cast<int>(part.size());
            // With the next vertex at (100, 50), one at (100.4, 50.9) goes and one at (101, 50)
            // stays. Latitude and longitude is exempt because its unit is a degree, and detail
            // finer than that would vanish.
            const bool same = !last && code != kLatLong && std::fabs(p.x - part[std::size_t(i) + 1].x) < 1 &&
                              std::fabs(p.y - part[std::size_t(i) + 1].y) < 1;
            if ((cull && far) || same) part.erase(part.begin() + i);
        }
    gob.updateBounds();
    return !centred() || anyVisible;
}

void TworldMap::addLine(TgobArray& layer, Txyvalues xy, int style, const std::string& caption) {
    Tgob& gob = *layer.getItem(layer.add(kLine, xy));
    gob.styleNumber = style;
    gob.setCaption(caption);
    // The line is converted inside the layer, so one wholly on the far side has to be taken out
    // again.
    if (!convert(gob)) layer.Delete(layer.IndexOf(&gob));
}

void TworldMap::makeBackground(TgobArray& layer) {
    Txyvalues ring;
    if (code == kOrtho || code == kAzimuthal) {
        // The edge of the visible half: the earth's radius in the orthographic view, and the
        // square root of 2 times it, about 9020048, in the equal-area one, where a point 90
        // degrees from the centre lies at 2R sin 45.
        const double r = code == kOrtho ? (LL.ortho ? LL.ortho->ER : 6378137.0) : std::sqrt(2.0) * 6378137.0;
        // Starts at the top and runs clockwise, with 360 repeating 0 to close the ring.
        for (int g = 0; g <= 360; ++g) {
            const double a = g * M_PI / 180;
            ring.push_back({r * std::sin(a), r * std::cos(a)});
        }
        Tgob& gob = *layer.getItem(layer.add(kPolygon, ring));
        gob.styleNumber = kBackground;
        gob.updateBounds();
        return;
    }
    // Four corners are enough, as the edges are straight in Mercator.
    if (code == kMercator) {
        ring = {{-180, kMercatorNorth}, {180, kMercatorNorth}, {180, kMercatorSouth}, {-180, kMercatorSouth},
                {-180, kMercatorNorth}};
    } else {
        // One point a degree round the edge, 1081 in all, since the sides may be curved; the last
        // point repeats the first. Where a pole is a single point, convert drops the coinciding
        // vertices.
        for (int lon = -180; lon <= 180; ++lon) ring.push_back({double(lon), 90});
        for (int lat = 89; lat >= -89; --lat) ring.push_back({180, double(lat)});
        for (int lon = 180; lon >= -180; --lon) ring.push_back({double(lon), -90});
        for (int lat = -89; lat <= 90; ++lat) ring.push_back({-180, double(lat)});
    }
    Tgob& gob = *layer.getItem(layer.add(kPolygon, ring));
    gob.styleNumber = kBackground;
    convert(gob);
}

void TworldMap::makeGrid(TgobArray& layer) {
    const TworldProjection& p = row(code);
    const bool mercator = code == kMercator;
    const auto parallel = [&](double lat, int style, const std::string& caption) {
        // Of the 13 parallels 15 degrees apart, Mercator loses -90, -75 and 90; of the four
        // circles it loses -66.5.
        if (mercator && (lat < kMercatorSouth || lat > kMercatorNorth)) return;
        addLine(layer, chain(-180, lat, 180, lat, p.parallelPoints), style, caption);
    };
    for (int lat = -90; lat <= 90; lat += 15)
        parallel(lat, lat == 0 ? kEquator : kParallel, lat == 0 ? os->wd("units", "Equator") : degrees(lat));
    for (const double lat : {23.5, -23.5, 66.5, -66.5}) parallel(lat, kCircle, degrees(lat));
    const double south = mercator ? kMercatorSouth : -90, north = mercator ? kMercatorNorth : 90;
    // Both -180 and 180 are drawn, giving the map its left and right edges.
    for (int lon = -180; lon <= 180; lon += 15)
        addLine(layer, chain(lon, south, lon, north, p.meridianPoints), kMeridian, degrees(lon));
}

void TworldMap::build(TgobArrays& g) {
    g.clear();
    TProjParams pp;  // the world projections on WGS84 at true scale
    pp.projection = code;
    pp.epsgcode = -1;
    pp.scaling = 1;
    pp.datumName.clear();
    pp.refeasting = pp.refnorthing = pp.parallelNorth = pp.parallelSouth = 0;
    pp.reflatitude = centred() ? centreLat : 0;
    pp.reflongitude = centred() ? centreLong : 0;
    LL.setP(pp);
    LL.setcode(code);
    if (background) {
        TgobArray& layer = *g.getitem(g.add());
        makeBackground(layer);
        layer.updateBounds();
    }
    if (land && outline) {
        TgobArray& layer = *g.getitem(g.add());
        // A copy, because convert overwrites the coordinates and the next build needs the outline
        // in degrees again.
        layer.copy(*outline);
        for (int i = layer.getcount() - 1; i >= 0; --i) {
            Tgob& gob = *layer.getItem(i);
            gob.updateBounds();
            // The bounds are still in degrees here, so the southern test must come before convert.
            // Going down from the last index keeps Delete from skipping an object.
            if ((code == kMercator && gob.y2 < kMercatorSouth) || !convert(gob)) layer.Delete(i);
        }
        layer.updateBounds();
    }
    if (grid) {
        TgobArray& layer = *g.getitem(g.add());
        makeGrid(layer);
        layer.updateBounds();
    }
    g.updateBounds();
}
