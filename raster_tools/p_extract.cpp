/*
 * Joins adjoining drawings or terrain grids into one extract over a rectangle, and hands raster
 * sources to makeImage. init reads the settings, RefreshTiles takes each source's ground box, and
 * makeExtract then clamps the rectangle, loads the tiles that meet it and builds the result.
 * Vector objects gather in g while the tiles are visited; terrain tiles are first all loaded, then
 * sampled into merged, which is saved or traced into contour lines in g. The kind, the source list
 * and the rectangle must be set before makeExtract, which changes the rectangle as it works.
 */
#include "raster_tools/p_extract.h"

#include <algorithm>
#include <cmath>

#include "foundation/i_base_os.h"
#include "foundation/i_base_report.h"
#include "foundation/i_base_text.h"
#include "foundation/i_base_units.h"
#include "geometry/i_Geom.h"
#include "geometry/i_Geom_clip.h"
#include "raster/i_BitBase.h"
#include "raster/i_BitCalibrate.h"
#include "raster/i_BitCalibrate_tilename.h"
#include "raster/p_3d_files.h"
#include "vector/i_Dra_read.h"
#include "vector/i_Dra_write.h"

// Defined here and not in the header, because the unique_ptr members need the complete grid and
// drawing types, which the header only forward declares.
TTileRec::TTileRec() = default;
TTileRec::~TTileRec() = default;

void TTileRec::clear() {
    grid.reset();
    ter.reset();
    g.reset();
}

// loadTile fills either grid or ter according to the format, so the order of the test does not
// matter. Null means no terrain is loaded, and mergeTerrain skips such a tile.
Tgrid* TTileRec::loadedGrid() const {
    if (grid) return grid.get();
    return ter.get();
}

Tmerge::Tmerge() = default;

Tmerge::~Tmerge() { clear(); }

// Drops sources and tiles together so that their indexes stay matched. The result drawing, the
// union box and the rectangle are left as they are.
void Tmerge::clear() {
    tiles.clear();
    filelist.clear();
}

namespace {

std::string lowerExt(const std::string& file) {
    std::string e = Tos::ExtractFileExt(file);
    if (!e.empty() && e[0] == '.') e.erase(0, 1);
    return lowerAscii(e);
}

std::string defaultExt(int fileclass) {
    switch (fileclass) {
        case mergeClass::raster: return "tif";
        case mergeClass::terrain: return "asc";
        default: return "dra";
    }
}

// A number of the settings; a value that is no finite number reads as the default.
double numberOf(const TStringList& settings, const std::string& key, double fallback) {
    double value = 0;
    return Tos::StrToDoubleUK(Tos::ReadS(&settings, key, ""), value) && std::isfinite(value) ? value : fallback;
}

// The grid's height at (x, y): its stored value on one of its points, else its surface.
bool heightAt(Tgrid& grid, double x, double y, double& z) {
    const double c = grid.cellsize();
    if (c > 0) {
        const double col = (x - grid.minx()) / c, row = (y - grid.miny()) / c;
        const double rc = std::nearbyint(col), rr = std::nearbyint(row);
        // The range is tested on the doubles before they are cast to indexes. A point holding
        // nullvalue falls through to GetZ, which has the last word.
        if (std::abs(col - rc) < 1e-9 && std::abs(row - rr) < 1e-9 && rc >= 0 && rr >= 0 && rc < grid.cols() &&
            rr < grid.rows()) {
            z = grid.getItem(static_cast<std::int64_t>(rc), static_cast<std::int64_t>(rr));
            if (z != grid.nullvalue) return true;
        }
    }
    return grid.GetZ(x, y, z);
}

bool boxesMeet(double ax1, double ay1, double ax2, double ay2, double bx1, double by1, double bx2, double by2) {
    return ax1 <= bx2 && bx1 <= ax2 && ay1 <= by2 && by1 <= ay2;
}

// A TIFF named by a grid tile: its box, widened by the scale its description names.
bool tiffTile(const std::string& file, TTileRec& t) {
    if (!tileNameBox(Tos::ExtractFilePrefix(Tos::ExtractFileName(file)), t.x1, t.y1, t.x2, t.y2)) return false;
    double gx1 = 0, gy1 = 0, gx2 = 0, gy2 = 0, gmp = 0;
    std::string description;
    GetGeoTiff(file, gx1, gy1, gx2, gy2, gmp, description);
    if (description.find("1:25000 ") != std::string::npos) {
        t.x2 = t.x1 + 10000;
        t.y2 = t.y1 + 10000;
    }
    if (description.find("1:50000") != std::string::npos) {
        t.x2 = t.x1 + 20000;
        t.y2 = t.y1 + 20000;
    }
    std::int32_t width = 0, height = 0;
    // Must follow the widening above, as it divides the final width: a box 20000 wide over 4000
    // pixels gives 5 metres a pixel.
    if (GetTifSize(file, width, height) && width > 0) t.mp = (t.x2 - t.x1) / width;
    return true;
}

}  // namespace

// fileclass must be set before this call, since it picks the default extension. The steps depend
// on each other: dir gets its separator before names are appended to it, and ext is settled before
// format is derived from it.
void Tmerge::init(const TStringList& settings) {
    centrex = numberOf(settings, "centre x", 0);
    centrey = numberOf(settings, "centre y", 0);
    extentx = numberOf(settings, "extent x", 1000);
    extenty = numberOf(settings, "extent y", 1000);
    spacing = numberOf(settings, "contour spacing", 10);
    dir = Tos::ReadS(&settings, "source directory", os ? os->basedir() : std::string());
    Tos::appendBackslash(dir);
    ext = lowerAscii(Tos::ReadS(&settings, "extract format", defaultExt(fileclass)));
    const std::string files = Tos::ReadS(&settings, "files", "all");
    allFiles = files == "all";
    target = Tos::ReadS(&settings, "target", "");
    double count = 0;
    if (!allFiles && Tos::StrToDoubleUK(files, count) && count > 0) {
        // The first listed file that exists decides the extension, overriding "extract format".
        // The settings line count also bounds the loop, so an oversized "files" number cannot make
        // it run on.
        for (int n = 1; n <= count && n <= settings.count(); ++n) {
            const std::string name = Tos::ReadS(&settings, "file " + std::to_string(n), "");
            if (!name.empty() && os && os->FileExists(dir + name)) {
                ext = lowerExt(name);
                break;
            }
        }
    }
    format = os ? os->getFileType("x." + ext) : 0;
}

// Fills the box from the header with the reader that suits the format. loadTile splits the terrain
// formats the same way (11 for TTer, others for TArcGrid), so a new grid format has to be added in
// both.
void Tmerge::refreshTile(TTileRec& t, const std::string& file) {
    switch (format) {
        case 1: DraBounds(file, t.x1, t.y1, t.x2, t.y2); break;
        case 4:
            if (tiffTile(file, t)) {
                mp = t.mp;
                break;
            }
            [[fallthrough]];
        case 3:
        case 5:
        case 140: {
            TrasterCalibration calibration;
            int width = 0, height = 0;
            calibration.calibrated(file, width, height, t.x1, t.y1, t.x2, t.y2, t.mp);
            // For format 4 each tile overwrites the shared mp, so the last one counts; for the
            // other image formats the first tile sets it, as tiles already holds the tile being
            // refreshed.
            if (format == 4 || tiles.size() == 1) mp = t.mp;
            break;
        }
        case 11: TTer().getBounds(file, t.x1, t.y1, t.x2, t.y2, t.cellsize); break;
        case 44:
        case 154: TArcGrid().getBounds(file, t.x1, t.y1, t.x2, t.y2, t.cellsize); break;
        default: break;
    }
}

void Tmerge::RefreshTiles() {
    tiles.clear();
    for (int i = 0; i < filelist.count(); ++i) {
        tiles.push_back(std::make_unique<TTileRec>());
        refreshTile(*tiles.back(), filelist[i]);
    }
    for (std::size_t i = 0; i < tiles.size(); ++i) {
        const TTileRec& t = *tiles[i];
        if (i == 0) {
            minx = t.x1, miny = t.y1, maxx = t.x2, maxy = t.y2;
            continue;
        }
        minx = std::min(minx, t.x1), miny = std::min(miny, t.y1);
        maxx = std::max(maxx, t.x2), maxy = std::max(maxy, t.y2);
    }
    // Narrowing also recentres: with a union from 0 to 600 and an extent of 1000, the extent
    // becomes 600 and the centre 300. A smaller extent keeps its centre, even if that lies off the
    // tiles.
    if (maxx > minx && maxx - minx < extentx) {
        extentx = maxx - minx;
        centrex = (minx + maxx) / 2;
    }
    if (maxy > miny && maxy - miny < extenty) {
        extenty = maxy - miny;
        centrey = (miny + maxy) / 2;
    }
}

bool Tmerge::meets(const TTileRec& t) const {
    return boxesMeet(t.x1, t.y1, t.x2, t.y2, left(), bottom(), right(), top());
}

// The result is above the minimum even when that lies on a level: with spacing 10, a minimum of 12
// gives 20 and a minimum of 20 gives 30.
double Tmerge::firstLevel(double minz, double spacing) { return (std::trunc(minz / spacing) + 1) * spacing; }

void Tmerge::pCent(double value) {
    setpercent(static_cast<int>(std::nearbyint(value)));
    if (value == 0 && os) {
        os->setpercent(0);
        os->percentCaption.clear();
    }
}

// Centre 500 with extent 1000 spans 0 to 1000; against a union from 200 to 2000 it becomes 200 to
// 1000, stored as extent 800 and centre 600. A rectangle apart from the union gives a negative
// extent and so false.
bool Tmerge::clampRectangle() {
    const double x1 = std::max(left(), minx), x2 = std::min(right(), maxx);
    const double y1 = std::max(bottom(), miny), y2 = std::min(top(), maxy);
    extentx = x2 - x1, extenty = y2 - y1;
    centrex = (x1 + x2) / 2, centrey = (y1 + y2) / 2;
    return extentx > 0 && extenty > 0 && filelist.count() > 0;
}

bool Tmerge::makeExtract() {
    if (fileclass == mergeClass::raster) return makeImage();
    if (fileclass == mergeClass::terrain && asContours && !contourSpacingTaken()) return false;
    // Only the counts are compared. After replacing sources by the same number of others, the
    // caller has to run RefreshTiles itself.
    if (static_cast<int>(tiles.size()) != filelist.count()) RefreshTiles();
    if (fileclass == mergeClass::vector) {
        if (!g) g = std::make_unique<TgobArray>();
        g->clear();
        sharedToolbox();
        if (!tiles.empty()) {
            // The result takes its columns from the first source, which is therefore read even
            // when it lies outside the rectangle; the tile loop then frees it.
            TTileRec& first = *tiles[0];
            if (!first.g) {
                first.g = std::make_unique<TgobArray>();
                TreadDra().read(*first.g, filelist[0]);
            }
            if (first.g->columns()) g->getColumns().assign(*first.g->columns());
        }
    }
    pCent(1);
    if (!clampRectangle()) return false;
    previewStart();
    pCent(2);
    double smallestCell = 2147483647.0;
    bool anyTerrain = false;
    const double n = static_cast<double>(tiles.size());
    for (std::size_t i = 0; i < tiles.size(); ++i) {
        TTileRec& t = *tiles[i];
        pCent(i * 50 / n);
        if (!meets(t)) {
            t.clear();
            continue;
        }
        // Both kinds spend the first half of the progress here. loadTile stands before the || so
        // that it runs for every meeting tile; the other way round, loading would stop after the
        // first success.
        if (fileclass == mergeClass::vector)
            extractVector(t, filelist[static_cast<int>(i)], i * 50 / n, (i + 1) * 50 / n);
        else
            anyTerrain = loadTile(t, filelist[static_cast<int>(i)], smallestCell) || anyTerrain;
    }
    bool done = true;
    if (fileclass == mergeClass::vector) {
        done = g->getcount() > 0;
        if (done) {
            g->updateBounds();
            previewResult();
            if (!target.empty()) {
                TwriteDra writer;
                done = writer.write(*g, target);
                if (!done) setErr(writer.err());
            }
        }
    } else {
        // no terrain tile met: the smallest cell would stay at its start and make one cell
        done = anyTerrain && mergeTerrain(smallestCell);
        // The preview has to run while merged still exists, since the grid is freed right after
        // it.
        if (done) previewResult();
        merged.reset();
    }
    pCent(0);
    return done;
}

// ---------------------------------------------------------------- vector

bool Tmerge::holdsAnchor(const Tgob& source) const {
    // The first vertex of the first part stands for the whole object; one without vertices is
    // never taken.
    if (source.xy.empty() || source.xy[0].empty()) return false;
    const xyrec& p = source.xy[0][0];
    return p.x >= left() && p.x <= right() && p.y >= bottom() && p.y <= top();
}

void Tmerge::copyWhole(const Tgob& source) {
    const int at = g->add();
    if (at >= 0) g->getItem(at)->assign(source);
}

// Cuts one line (type 2) or polygon (type 6) to the rectangle and adds what is left to g. The
// cheap box tests come first, so that the clipper sees only objects that may cross an edge.
void Tmerge::clipObject(const Tgob& source, int obType) {
    const double x1 = left(), y1 = bottom(), x2 = right(), y2 = top();
    // an object whose vertices all lie inside is whole, one whose vertices' box lies apart
    // gives nothing, as the clipper would find
    double bx1 = 0, by1 = 0, bx2 = -1, by2 = -1;
    for (const Txyvalues& part : source.xy)
        for (const xyrec& p : part) {
            // The box starts inverted (0 to -1) to mark that no vertex has been seen; the first
            // vertex sets it. If it is still inverted after the loops, the object is empty and
            // gives nothing.
            if (bx2 < bx1) {
                bx1 = bx2 = p.x, by1 = by2 = p.y;
                continue;
            }
            bx1 = std::min(bx1, p.x), bx2 = std::max(bx2, p.x), by1 = std::min(by1, p.y), by2 = std::max(by2, p.y);
        }
    if (bx2 < bx1) return;
    // The rectangle is convex, so vertices that all lie inside keep every segment inside too.
    if (bx1 >= x1 && bx2 <= x2 && by1 >= y1 && by2 <= y2) {
        copyWhole(source);
        return;
    }
    if (bx2 < x1 || bx1 > x2 || by2 < y1 || by1 > y2) return;
    if (obType == 2) {
        for (const Txyvalues& part : source.xy) {
            if (part.size() < 2) continue;
            const int code = clipper->clipToBox(x1, y1, x2, y2, TpolyXyValues{part}, 2);
            if (code == 4) {
                copyWhole(source);
                continue;
            }
            if (code != 3) continue;
            // Each piece becomes an object of its own, so a line that leaves the rectangle and
            // comes back gives two objects with the same attributes.
            for (const TpolyXyValues& piece : clipper->results) {
                if (piece.empty() || piece[0].size() < 2) continue;
                const int at = g->add();
                if (at < 0) continue;
                Tgob& gob = *g->getItem(at);
                // assign copies the geometry too, so it must come before xy is replaced; the
                // bounds are worked out last, from the cut vertices.
                gob.assign(source);
                gob.xy = TpolyXyValues{piece[0]};
                gob.updateBounds();
            }
        }
        return;
    }
    // All parts go to the clipper in one call, unlike those of a line, and each resulting polygon
    // keeps its parts together in one object.
    const int code = clipper->clipToBox(x1, y1, x2, y2, source.xy, 6);
    if (code == 4) {
        copyWhole(source);
        return;
    }
    if (code != 1 && code != 3) return;
    for (const TpolyXyValues& polygon : clipper->results) {
        const int at = g->add();
        if (at < 0) continue;
        Tgob& gob = *g->getItem(at);
        gob.assign(source);
        gob.xy = polygon;
        gob.updateBounds(true);
    }
}

void Tmerge::extractVector(TTileRec& t, const std::string& file, double fromPc, double toPc) {
    // A drawing already read, as the first one is for its columns or any kept from an earlier
    // extract, is not read again.
    if (!t.g) {
        t.g = std::make_unique<TgobArray>();
        TreadDra().read(*t.g, file);
    }
    const int count = t.g->getcount();
    for (int i = 0; i < count; ++i) {
        // For the second of four tiles the range is 12.5 to 25, so object 5 of 10 reports 18.75,
        // told as 19.
        if (count > 0) pCent(fromPc + (toPc - fromPc) * i / count);
        const Tgob* source = t.g->getItem(i);
        if (!source) continue;
        switch (source->obType()) {
            case 1:
            case 20:
                if (holdsAnchor(*source)) copyWhole(*source);
                break;
            case 2:
            case 6: clipObject(*source, source->obType()); break;
            default: break;  // arrows and notes are not extracted
        }
    }
}

// ---------------------------------------------------------------- terrain

bool Tmerge::loadTile(TTileRec& t, const std::string& file, double& smallestCell) {
    bool read = false;
    if (format == 11) {
        if (!t.ter) t.ter = std::make_unique<TTer>();
        read = t.ter->setFilename(file);
    } else {
        if (!t.grid) t.grid = std::make_unique<TArcGrid>();
        read = t.grid->setFilename(file);
    }
    if (!read) {
        // The error is fetched before clear, which destroys the grid holding it. A tile that fails
        // is left without a grid and the extract goes on with the others.
        setErr(t.loadedGrid()->err());
        t.clear();
        return false;
    }
    // The finest cell among the loaded tiles becomes the cell of the merged grid, so coarser tiles
    // are resampled to it.
    smallestCell = std::min(smallestCell, t.cellsize);
    return true;
}

bool Tmerge::mergeTerrain(double c) {
    // Written as a negation so that NaN is refused as well.
    if (!(c > 0)) return false;
    // The edges snap to multiples of the cell: with c = 10, 103 to 257 becomes 100 to 260. That
    // makes 17 columns, one more than the 16 cells, because both end points carry a height.
    const double x1 = std::nearbyint(left() / c) * c, x2 = std::nearbyint(right() / c) * c;
    const double y1 = std::nearbyint(bottom() / c) * c, y2 = std::nearbyint(top() / c) * c;
    const double cols = std::nearbyint((x2 - x1) / c) + 1, rows = std::nearbyint((y2 - y1) / c) + 1;
    // The product is tested as a double, before the casts to 32 bits below could lose anything.
    if (cols * rows > static_cast<double>(Tgrid::maxCells)) {
        setErr("too large");
        return false;
    }
    merged = std::make_unique<Tgrid>(static_cast<std::uint32_t>(cols), static_cast<std::uint32_t>(rows), x1, y1, c);
    if (merged->cols() == 0) {
        setErr(merged->err());
        return false;
    }
    // Each cell takes the height of the first tile in the list that has one there; a row
    // asks only the tiles its y meets.
    std::vector<std::pair<const TTileRec*, Tgrid*>> across;
    for (std::uint32_t i = 0; i < merged->rows(); ++i) {
        pCent(i * 50.0 / rows + 50);
        const double y = y1 + i * c;
        across.clear();
        for (const auto& t : tiles)
            if (Tgrid* grid = t->loadedGrid(); grid && y >= t->y1 && y <= t->y2) across.emplace_back(t.get(), grid);
        for (std::uint32_t j = 0; j < merged->cols(); ++j) {
            const double x = x1 + j * c;
            double z = 0;
            for (const auto& [t, grid] : across) {
                if (x >= t->x1 && x <= t->x2 && heightAt(*grid, x, y, z)) break;
                // heightAt may leave the null value in z when it fails, so z is reset before the
                // next tile. A cell that no tile covers is therefore stored as 0.
                z = 0;
            }
            merged->setItem(j, i, z);
        }
    }
    // makeContours takes its range of levels from this minimum and maximum.
    merged->updateMinMax();
    // With contours the target receives the drawing, and the merged grid itself is not saved.
    if (asContours) return makeContours();
    if (target.empty()) return true;
    TTer writer;
    if (writer.saveAs(*merged, target)) return true;
    setErr(writer.err());
    return false;
}

// Checked before any tile is loaded, and makeContours relies on it when it divides by spacing.
bool Tmerge::contourSpacingTaken() {
    if (spacing > 0 && std::isfinite(spacing)) return true;
    setErr("contour spacing");
    reportError(os ? os->wd("3d", "The contour spacing must be greater than 0") : "");
    return false;
}

bool Tmerge::makeContours() {
    if (!g) g = std::make_unique<TgobArray>();
    g->clear();
    const double minz = merged->minz(), maxz = merged->maxz();
    // Tested before the list of levels is built: heights from 0 to 1000 at a spacing of 0.001
    // would give a million levels and are refused.
    if ((maxz - minz) / spacing > maxLevels) {
        setErr("contour spacing");
        reportError(os ? os->wd("3d", "The contour spacing gives too many levels") : "");
        return false;
    }
    const int decimals = units->appropriateDecPlaces(spacing);
    std::vector<double> levels;
    // Heights from 12 to 45 at spacing 10 give 20, 30 and 40; a level equal to the maximum is left
    // out. A flat grid gives no levels, so the division by maxz - minz below is not reached.
    for (double level = firstLevel(minz, spacing); level < maxz; level += spacing) levels.push_back(level);
    std::vector<TpolyXyValues> lines;
    merged->GetContours(levels, lines);
    for (std::size_t k = 0; k < levels.size(); ++k) {
        const double level = levels[k];
        pCent((level - minz) * 100 / (maxz - minz));
        // lines runs parallel to levels, and each chain becomes a type 2 object carrying its level
        // as height and caption.
        for (Txyvalues& chain : lines[k]) {
            const int at = g->add(2, chain);
            if (at < 0) continue;
            Tgob& gob = *g->getItem(at);
            gob.setZ(level);
            gob.setCaption(os ? os->DoubleToStr(level, decimals) : Tos::DoubleToStrUK(level, decimals));
        }
    }
    g->updateBounds();
    if (target.empty()) return true;
    TwriteDra writer;
    if (writer.write(*g, target)) return true;
    setErr(writer.err());
    return false;
}
