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
#include "project/p_map.h"
#include "project/p_project.h"
#include "raster/i_BitBase.h"
#include "raster/i_BitMan.h"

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

void warpIndexed(const plat::Bitmap& source, plat::Bitmap& target, const TwarpTriangle& t) {
    const xyrec &t0 = t.target[0], &t1 = t.target[1], &t2 = t.target[2];
    const xyrec &s0 = t.source[0], &s1 = t.source[1], &s2 = t.source[2];
    // p - t0 = (t1 - t0) l1 + (t2 - t0) l2; the source point is s0 + (s1 - s0) l1 + (s2 - s0) l2
    const double ax = t1.x - t0.x, ay = t1.y - t0.y, bx = t2.x - t0.x, by = t2.y - t0.y;
    const double det = ax * by - bx * ay;
    if (!(std::fabs(det) > 0) || !std::isfinite(det)) return;
    const double l1x = by / det, l1y = -bx / det, l2x = -ay / det, l2y = ax / det;
    const double ux = s1.x - s0.x, uy = s1.y - s0.y, vx = s2.x - s0.x, vy = s2.y - s0.y;
    // source x and y change by these for one target pixel right or down
    const double sxdx = ux * l1x + vx * l2x, sydx = uy * l1x + vy * l2x;
    const double sxdy = ux * l1y + vx * l2y, sydy = uy * l1y + vy * l2y;
    constexpr double kEdge = 1e-9;  // centres on an edge belong to the triangle
    const int top = std::max(0, static_cast<int>(std::floor(std::min({t0.y, t1.y, t2.y}) - 0.5)));
    const int bottom = std::min(target.height() - 1, static_cast<int>(std::ceil(std::max({t0.y, t1.y, t2.y}) - 0.5)));
    const std::array<std::pair<const xyrec*, const xyrec*>, 3> edges{{{&t0, &t1}, {&t1, &t2}, {&t2, &t0}}};
    for (int y = top; y <= bottom; ++y) {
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
        double sx = s0.x + dx * sxdx + dy * sxdy, sy = s0.y + dx * sydx + dy * sydy;
        std::uint8_t* row = target.scanLine(y);
        for (int x = first; x <= last; ++x, sx += sxdx, sy += sydx) {
            const int px = static_cast<int>(std::floor(sx)), py = static_cast<int>(std::floor(sy));
            if (px >= 0 && py >= 0 && px < source.width() && py < source.height()) row[x] = source.scanLine(py)[px];
        }
    }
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
    if (!indexed) from_.emplace(source), to.emplace(out);
    Tstretch& stretch = sharedBitman().stretch;
    const std::size_t steps = plan.triangles.size() / static_cast<std::size_t>(trianglesPerStep);
    for (std::size_t i = 0; i < plan.triangles.size(); ++i) {
        if (i % static_cast<std::size_t>(trianglesPerStep) == 0) {
            wait.setpercent(from + (100 - from) * static_cast<double>(i / trianglesPerStep) / static_cast<double>(steps));
            if (wait.aborted()) return !(aborted = true);
        }
        const TwarpTriangle& t = plan.triangles[i];
        if (indexed) {
            warpIndexed(source, out, t);
            continue;
        }
        stretch.triD(*from_, *to, t.source[0].x, t.source[0].y, t.source[1].x, t.source[1].y, t.source[2].x,
                     t.source[2].y, t.target[0].x, t.target[0].y, t.target[1].x, t.target[1].y, t.target[2].x,
                     t.target[2].y);
    }
    return true;
}

bool TcalibImage::saveFourCorners(const std::string& image, const TcalibPts& pts, const std::string& target,
                                  bool ownRecord) {
    aborted = false;
    log("four corners A");
    TbitMan& man = sharedBitman();
    plat::Bitmap bm;
    int w = 0, h = 0;
    if (!getWidthHeight(image, w, h)) return refuse(kInvalidValues);
    TwarpPlan plan;
    std::string why;
    if (!fourCornerPlan(pts, w, h, plan, why)) return refuse(why);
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
