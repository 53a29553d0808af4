#include "raster_tools/p_calibImage.h"

#include <filesystem>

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

bool TcalibImage::warp(plat::Bitmap& source, const TwarpPlan& plan, plat::Bitmap& out, double from,
                       int trianglesPerStep) {
    TwaitMan& wait = *waitMan();
    out = plat::Bitmap();
    TrasterFilters::copyPalette(source, out);
    if (out.pixelFormat() != source.pixelFormat()) out.setPixelFormat(source.pixelFormat());
    out.setSize(plan.width, plan.height);
    out.fill(0xFFFFFF);
    plat::Canvas from_(source), to(out);
    Tstretch& stretch = sharedBitman().stretch;
    const std::size_t steps = plan.triangles.size() / static_cast<std::size_t>(trianglesPerStep);
    for (std::size_t i = 0; i < plan.triangles.size(); ++i) {
        if (i % static_cast<std::size_t>(trianglesPerStep) == 0) {
            wait.setpercent(from + (100 - from) * static_cast<double>(i / trianglesPerStep) / static_cast<double>(steps));
            if (wait.aborted()) return !(aborted = true);
        }
        const TwarpTriangle& t = plan.triangles[i];
        stretch.triD(from_, to, t.source[0].x, t.source[0].y, t.source[1].x, t.source[1].y, t.source[2].x,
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
