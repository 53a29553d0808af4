#include "raster_tools/p_calibImage.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <limits>
#include <optional>

#include "controls/i_waitstate.h"
#include "foundation/i_base_log.h"
#include "foundation/i_base_os.h"
#include "foundation/i_base_savefile.h"
#include "platform/bitmap.h"
#include "platform/canvas.h"
#include "platform/image_limits.h"
#include "platform/tiff_writer.h"
#include "project/p_map.h"
#include "project/p_project.h"
#include "raster/i_BitBase.h"
#include "raster/i_BitMan.h"
#include "raster/i_wic.h"

void refreshShownFile(const std::string& filename) {
    if (project && project->fmap && project->fmap->refreshLayerFile(filename) && project->onRedraw)
        project->onRedraw(nullptr);
}

bool writeOwnRecord(const std::string& image, int w, int h, double x1, double y2, double mp, std::string& err) {
    TsaveTemporary temporary(image);
    std::error_code e;
    if (!temporary.claimed() ||
        !std::filesystem::copy_file(image, temporary.path(), std::filesystem::copy_options::overwrite_existing, e)) {
        err = "cannot write " + image;
        return false;
    }
    TbitMan& man = sharedBitman();
    if (!man.QVcalibrate(temporary.path(), w, h, x1, y2, mp)) {
        err = man.err();
        return false;
    }
    if (temporary.commit()) return true;
    err = "cannot write " + image;
    return false;
}

bool TcalibImage::refuse(const std::string& why) {
    reason = why;
    setErr(why);
    return false;
}

bool TcalibImage::saveCalibration(const std::string& image, int w, int h, const TcalibResult& r, bool ownRecord) {
    if (ownRecord) {
        std::string why;
        return writeOwnRecord(image, w, h, r.x1, r.y1 + r.mp * h, r.mp, why) || refuse(why);
    }
    TbitMan& man = sharedBitman();
    return man.MakeWorldFile(image, w, h, r.x1, r.y1, r.mp) || refuse(man.err());
}

bool TcalibImage::saveNew(const plat::Bitmap& bm, const std::string& target, double x1, double y1, double mp,
                          bool ownRecord) {
    TbitMan& man = sharedBitman();
    if (!man.savetofile(bm, target, x1, y1, mp, ownRecord)) return refuse(man.err());
    refreshShownFile(target);
    return true;
}

bool TcalibImage::saveTurned(const std::string& image, const TcalibPts& pts, const TcalibResult& r, double rotation,
                             const std::string& target, bool ownRecord) {
    TbitMan& man = sharedBitman();
    plat::Bitmap bm;
    if (pts.empty() || !man.GetAsBmp(bm, image)) return refuse(pts.empty() ? kInvalidValues : man.err());
    bm.setPixelFormat(plat::PixelFormat::pf24bit);
    double x1 = r.x1, y1 = r.y1;
    if (!man.RotateBitmap(bm, rotationDegrees(rotation), pts[0].wx, pts[0].wy, x1, y1, r.mp)) return refuse(man.err());
    return saveNew(bm, target, x1, y1, r.mp, ownRecord);
}

namespace {

// The affine map of a triangle from target pixels to source pixels: a target point p goes to
// s0 + (p - t0) in the steps below.
struct TtriangleMap {
    bool valid = false;
    // source x and y change by these for one target pixel right or down
    double sxdx = 0, sydx = 0, sxdy = 0, sydy = 0;
};

TtriangleMap triangleMap(const TwarpTriangle& t) {
    const xyrec &t0 = t.target[0], &t1 = t.target[1], &t2 = t.target[2];
    const xyrec &s0 = t.source[0], &s1 = t.source[1], &s2 = t.source[2];
    // p - t0 = (t1 - t0) l1 + (t2 - t0) l2; the source point is s0 + (s1 - s0) l1 + (s2 - s0) l2
    const double ax = t1.x - t0.x, ay = t1.y - t0.y, bx = t2.x - t0.x, by = t2.y - t0.y;
    const double det = ax * by - bx * ay;
    TtriangleMap m;
    if (!(std::fabs(det) > 0) || !std::isfinite(det)) return m;
    const double l1x = by / det, l1y = -bx / det, l2x = -ay / det, l2y = ax / det;
    const double ux = s1.x - s0.x, uy = s1.y - s0.y, vx = s2.x - s0.x, vy = s2.y - s0.y;
    m.valid = true;
    m.sxdx = ux * l1x + vx * l2x, m.sydx = uy * l1x + vy * l2x;
    m.sxdy = ux * l1y + vx * l2y, m.sydy = uy * l1y + vy * l2y;
    return m;
}

// The source pixels that the part of the triangle between target rows top and top + rows
// reads, a pixel wider all round, within the image of w x h pixels; empty when none.
plat::Rect sourceBoxOfBand(const TwarpTriangle& t, int top, int rows, int w, int h) {
    const TtriangleMap m = triangleMap(t);
    const double y0 = top, y1 = top + rows;
    std::vector<xyrec> corners;  // the triangle cut to the band
    for (int k = 0; k < 3; ++k) {
        const xyrec &p = t.target[k], &q = t.target[(k + 1) % 3];
        if (p.y >= y0 && p.y <= y1) corners.push_back(p);
        for (const double y : {y0, y1})
            if ((p.y - y) * (q.y - y) < 0) corners.push_back({p.x + (y - p.y) * (q.x - p.x) / (q.y - p.y), y});
    }
    if (!m.valid || corners.empty()) return {};
    double left = std::numeric_limits<double>::infinity(), right = -left, up = left, down = -left;
    for (const xyrec& c : corners) {
        const double dx = c.x - t.target[0].x, dy = c.y - t.target[0].y;
        const double sx = t.source[0].x + dx * m.sxdx + dy * m.sxdy, sy = t.source[0].y + dx * m.sydx + dy * m.sydy;
        left = std::min(left, sx), right = std::max(right, sx), up = std::min(up, sy), down = std::max(down, sy);
    }
    const auto clamp = [](double v, int most) { return static_cast<int>(std::clamp(v, 0.0, double(most))); };
    const plat::Rect box{clamp(std::floor(left) - 1, w), clamp(std::floor(up) - 1, h), clamp(std::floor(right) + 2, w),
                         clamp(std::floor(down) + 2, h)};
    return plat::isEmpty(box) ? plat::Rect{} : box;
}

// The rows of a source holding the pixels of `box` of its image from its top-left, taken once
// for all the triangles warped from it.
struct TsourceRows {
    TsourceRows(const plat::Bitmap& source, const plat::Rect& box) : box(box) {
        const int height = std::min(box.height(), source.height());
        right = std::min(box.right, box.left + source.width()), lower = box.top + height;
        lines.reserve(static_cast<std::size_t>(std::max(0, height)));
        for (int y = 0; y < height; ++y) lines.push_back(source.scanLine(y));
    }
    plat::Rect box;
    int right = 0, lower = 0;  // the ends of the pixels held
    std::vector<const std::uint8_t*> lines;
};

// warpIndexed into a target holding the rows top to top + rows - 1 of the target image.
void warpRows(const TsourceRows& source, plat::Bitmap& target, int top, int rows, const TwarpTriangle& t) {
    const TtriangleMap m = triangleMap(t);
    if (!m.valid) return;
    const xyrec &t0 = t.target[0], &t1 = t.target[1], &t2 = t.target[2];
    const xyrec& s0 = t.source[0];
    constexpr double kEdge = 1e-9;  // centres on an edge belong to the triangle
    const int from = std::max(top, static_cast<int>(std::floor(std::min({t0.y, t1.y, t2.y}) - 0.5)));
    const int bottom = std::min(top + rows - 1, static_cast<int>(std::ceil(std::max({t0.y, t1.y, t2.y}) - 0.5)));
    const plat::Rect& box = source.box;
    const int right = source.right, lower = source.lower;
    const std::array<std::pair<const xyrec*, const xyrec*>, 3> edges{{{&t0, &t1}, {&t1, &t2}, {&t2, &t0}}};
    for (int y = from; y <= bottom; ++y) {
        const double yc = y + 0.5;
        double xl = std::numeric_limits<double>::infinity(), xr = -xl;
        for (const auto& [p, q] : edges) {
            if (yc < std::min(p->y, q->y) - kEdge || yc > std::max(p->y, q->y) + kEdge) continue;
            const double x = p->y == q->y ? std::min(p->x, q->x) : p->x + (yc - p->y) * (q->x - p->x) / (q->y - p->y);
            const double x2 = p->y == q->y ? std::max(p->x, q->x) : x;
            xl = std::min(xl, x), xr = std::max(xr, x2);
        }
        const int first = std::max(0, static_cast<int>(std::ceil(xl - 0.5 - kEdge)));
        const int last = std::min(target.width() - 1, static_cast<int>(std::floor(xr - 0.5 + kEdge)));
        if (first > last) continue;
        const double dx = first + 0.5 - t0.x, dy = yc - t0.y;
        double sx = s0.x + dx * m.sxdx + dy * m.sxdy, sy = s0.y + dx * m.sydx + dy * m.sydy;
        std::uint8_t* row = target.scanLine(y - top);
        const auto index = [&](double px, double py) {
            return source.lines[static_cast<int>(py) - box.top][static_cast<int>(px) - box.left];
        };
        // A span whose ends lie inside the held pixels by more than the rounding its steps can
        // add up to lies inside whole, and is copied unchecked.
        const double n = last - first, ex = sx + n * m.sxdx, ey = sy + n * m.sydx;
        const double largest = std::max({std::fabs(sx), std::fabs(ex), std::fabs(sy), std::fabs(ey)});
        const double margin = 1e-9 + (n + 2) * 4 * std::numeric_limits<double>::epsilon() * (largest + 1);
        if (std::min(sx, ex) >= box.left + margin && std::min(sy, ey) >= box.top + margin &&
            std::max(sx, ex) < right - margin && std::max(sy, ey) < lower - margin) {
            for (int x = first; x <= last; ++x, sx += m.sxdx, sy += m.sydx) row[x] = index(sx, sy);
            continue;
        }
        for (int x = first; x <= last; ++x, sx += m.sxdx, sy += m.sydx) {
            // compared before the cast: the box starts at 0 or later, where truncating floors
            if (sx >= box.left && sy >= box.top && sx < right && sy < lower) row[x] = index(sx, sy);
        }
    }
}

}  // namespace

void warpIndexed(const plat::Bitmap& source, plat::Bitmap& target, const TwarpTriangle& t) {
    warpRows(TsourceRows(source, {0, 0, source.width(), source.height()}), target, 0, target.height(), t);
}

bool TcalibImage::warp(plat::Bitmap& source, const TwarpPlan& plan, plat::Bitmap& out, double from,
                       int trianglesPerStep) {
    TwaitMan& wait = *waitMan();
    out = plat::Bitmap();
    TrasterFilters::copyPalette(source, out);
    if (out.pixelFormat() != source.pixelFormat()) out.setPixelFormat(source.pixelFormat());
    out.setSize(plan.width, plan.height);
    out.fill(0xFFFFFF);
    // 8-bit pixels are copied as they are; other forms through the triangle warper's canvases
    const bool indexed = source.pixelFormat() == plat::PixelFormat::pf8bit;
    std::optional<plat::Canvas> from_, to;
    std::optional<TsourceRows> rows;
    if (indexed) rows.emplace(source, plat::Rect{0, 0, source.width(), source.height()});
    else from_.emplace(source), to.emplace(out);
    Tstretch& stretch = sharedBitman().stretch;
    const std::size_t steps = plan.triangles.size() / static_cast<std::size_t>(trianglesPerStep);
    for (std::size_t i = 0; i < plan.triangles.size(); ++i) {
        if (i % static_cast<std::size_t>(trianglesPerStep) == 0) {
            wait.setpercent(from + (100 - from) * static_cast<double>(i / trianglesPerStep) / static_cast<double>(steps));
            if (wait.aborted()) return !(aborted = true);
        }
        const TwarpTriangle& t = plan.triangles[i];
        if (indexed) {
            warpRows(*rows, out, 0, out.height(), t);
            continue;
        }
        stretch.triD(*from_, *to, t.source[0].x, t.source[0].y, t.source[1].x, t.source[1].y, t.source[2].x,
                     t.source[2].y, t.target[0].x, t.target[0].y, t.target[1].x, t.target[1].y, t.target[2].x,
                     t.target[2].y);
    }
    return true;
}

bool TcalibImage::warpInBands(const std::string& image, const TwarpPlan& plan, int w, int h,
                              const std::string& target) {
    TwaitMan& wait = *waitMan();
    Twic first;  // the source's palette
    if (!first.loadFromFile(image) || !first.fbm) return refuse(first.err().empty() ? "cannot open " + image : first.err());
    plat::Bitmap band;
    TrasterFilters::copyPalette(*first.fbm, band);
    if (band.pixelFormat() != plat::PixelFormat::pf8bit) band.setPixelFormat(plat::PixelFormat::pf8bit);
    first.clear();
    // a band and the source box it reads are held to a third of the image limit together
    const int budget = static_cast<int>(plat::kImageByteLimit / 4 / 3);
    const int most = bandRows > 0 ? bandRows : std::max(1, budget / plan.width);
    band.setSize(plan.width, std::min(most, plan.height));
    const auto sourceBox = [&](int top, int rows) {
        plat::Rect box;
        for (const TwarpTriangle& t : plan.triangles) box = plat::unite(box, sourceBoxOfBand(t, top, rows, w, h));
        return box;
    };
    TbitMan& man = sharedBitman();
    bool failedHere = false;  // else the save's reason stands
    const bool written = man.saveTiffInBands(
        target, plan.width, plan.height, plat::PixelFormat::pf8bit, band.colourTable(), plan.x1, plan.y1, plan.mp,
        [&](plat::TiffStripWriter& writer) {
            failedHere = true;
            for (int top = 0; top < plan.height;) {
                wait.setpercent(100.0 * top / plan.height);
                if (wait.aborted()) return !(aborted = true);
                int rows = std::min(most, plan.height - top);
                plat::Rect box = sourceBox(top, rows);
                while (rows > 1 && !plat::fitsImageLimit(box.width(), box.height()))
                    box = sourceBox(top, rows /= 2);
                band.fill(0xFFFFFF);
                if (!plat::isEmpty(box)) {
                    Twic part;
                    if (!part.loadFromFile(image) || !part.extract(box) || !part.fbm)
                        return refuse(part.err().empty() ? "cannot read " + image : part.err());
                    const TsourceRows lines(*part.fbm, box);
                    for (const TwarpTriangle& t : plan.triangles) warpRows(lines, band, top, rows, t);
                }
                if (!writer.writeRows(band, rows)) return refuse("cannot write " + target);
                top += rows;
            }
            failedHere = false;
            return true;
        });
    if (!written && !failedHere && !aborted) return refuse(man.err());
    return written;
}

bool TcalibImage::saveFourCorners(const std::string& image, const TcalibPts& pts, const std::string& target,
                                  bool ownRecord) {
    aborted = false;
    log("four corners A");
    TbitMan& man = sharedBitman();
    plat::Bitmap bm;
    int w = 0, h = 0;
    if (!getWidthHeight(image, w, h)) return refuse(kInvalidValues);
    // 8-bit TIFFs and BMPs into a TIFF may be stretched band by band
    Twic probe;
    const int type = os->getFileType(image);
    const bool bandable = os->getFileType(target) == rasterType::tiff &&
                          (type == rasterType::tiff || type == rasterType::bmp) && probe.loadFromFile(image) &&
                          probe.format() == plat::PixelFormat::pf8bit;
    probe.clear();
    TwarpPlan plan;
    std::string why;
    if (!fourCornerPlan(pts, w, h, plan, why, bandable)) return refuse(why);
    if (bandable && (bandRows > 0 || !plat::fitsImageLimit(w, h) || !plat::fitsImageLimit(plan.width, plan.height))) {
        const bool warped = warpInBands(image, plan, w, h, target);
        waitMan()->quit();
        std::string recordWhy;
        if (warped && ownRecord &&
            !writeOwnRecord(target, plan.width, plan.height, plan.x1, plan.y1 + plan.mp * plan.height, plan.mp, recordWhy))
            return refuse(recordWhy);
        if (warped) refreshShownFile(target);
        return warped;
    }
    if (!man.GetAsBmp(bm, image)) return refuse(man.err());
    log("four corners B");
    log("four corners C");
    log("four corners D");
    plat::Bitmap out;
    const bool warped = warp(bm, plan, out, 0, 2);
    waitMan()->quit();
    if (!warped) return false;
    log("four corners E");
    const bool saved = saveNew(out, target, plan.x1, plan.y1, plan.mp, ownRecord);
    log("four corners F");
    return saved;
}

bool TcalibImage::saveManyPoints(const std::string& image, const TcalibPts& pts, const std::string& target,
                                 bool ownRecord) {
    aborted = false;
    TwaitMan& wait = *waitMan();
    struct Tclear {
        ~Tclear() { waitMan()->quit(); }
    } clearAtEnd;
    TbitMan& man = sharedBitman();
    wait.setpercent(2);
    plat::Bitmap bm;
    int w = 0, h = 0;
    if (!getWidthHeight(image, w, h)) return refuse(kInvalidValues);
    TmultiStart start;
    std::string why;
    if (!multiPointStart(pts, h, start, why)) return refuse(why);
    if (!man.GetAsBmp(bm, image)) return refuse(man.err());
    bm.setPixelFormat(plat::PixelFormat::pf24bit);
    wait.setpercent(5);
    wait.setpercent(7);
    if (start.rotation != 0 &&
        !man.RotateBitmap(bm, rotationDegrees(start.rotation), pts[0].wx, pts[0].wy, start.x1, start.y1, start.mp))
        return refuse(man.err());
    wait.setpercent(8);
    TwarpPlan plan;
    const bool planned = multiPointPlan(pts, w, h, start, bm.width(), bm.height(), plan, [&](double percent) {
        wait.setpercent(percent);
        return !wait.aborted();
    }, why);
    if (!planned) {
        aborted = why.empty();
        return aborted ? false : refuse(why);
    }
    plat::Bitmap out;
    if (!warp(bm, plan, out, 30, 2)) return false;
    if (!saveNew(out, target, plan.x1, plan.y1, plan.mp, ownRecord)) return false;
    os->ViewFile(target);
    return true;
}
