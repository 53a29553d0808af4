#include "raster_tools/p_calibImage.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <functional>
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
#include "raster_tools/p_triangleWarp.h"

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

// The source of a stretch: a bitmap held whole, or the boxes its bands need read from its
// file (an 8- or 24-bit TIFF or BMP of w x h pixels).
struct TstretchSource {
    const plat::Bitmap* whole = nullptr;
    std::string file;
    int w = 0, h = 0;
    plat::PixelFormat format = plat::PixelFormat::pf8bit;
    std::vector<int> colours;
};

namespace {

constexpr int kCachedBandPixels = 1 << 20;

// The index a white fill of an 8-bit image of these colours takes.
std::uint8_t whiteIndex(const std::vector<int>& colours) {
    plat::Bitmap probe;
    probe.setPixelFormat(plat::PixelFormat::pf8bit);
    probe.setColourTable(colours);
    probe.setSize(1, 1);
    probe.fill(0xFFFFFF);
    return probe.scanLine(0)[0];
}

// Whether the file is a TIFF or BMP whose pixels the banded stretch reads box by box, with
// its format and colours.
bool readsInBoxes(const std::string& image, TstretchSource& source) {
    const int type = os->getFileType(image);
    Twic probe;
    if ((type != rasterType::tiff && type != rasterType::bmp) || !probe.loadFromFile(image) || !probe.fbm) return false;
    source.format = probe.format();
    if (source.format == plat::PixelFormat::pf8bit) source.colours = probe.fbm->colourTable();
    return source.format == plat::PixelFormat::pf8bit || source.format == plat::PixelFormat::pf24bit;
}

// The source pixels of the box, read from the file (opened at the first box): the decoder's
// rows as they stand where the bitmap would hold them unchanged, else extracted into it.
bool readBox(Twic& file, const TstretchSource& source, const plat::Rect& box, std::optional<TsourceRows>& pixels) {
    if (!file.wic && !file.loadFromFile(source.file)) return false;
    if (!file.fbm || file.format() != source.format) return false;
    plat::ImageLock lock;
    if (file.fbits == 0 && file.wic->lock(box, lock)) return pixels.emplace(lock, box), true;
    if (file.fbits == 0 || !file.extract(box)) return false;
    return pixels.emplace(*file.fbm, box), true;
}

}  // namespace

void warpIndexed(const plat::Bitmap& source, plat::Bitmap& target, const TwarpTriangle& t) {
    TbandRows rows = TbandRows::of(target, 0, target.height());
    warpTriangle(TsourceRows(source, {0, 0, source.width(), source.height()}), rows, t, TpixelCopy{});
}

bool TcalibImage::warp(plat::Bitmap& source, const TwarpPlan& plan, plat::PixelFormat format, plat::Bitmap& out,
                       double from, int trianglesPerStep) {
    TwaitMan& wait = *waitMan();
    out = plat::Bitmap();
    if (format == source.pixelFormat()) TrasterFilters::copyPalette(source, out);
    if (out.pixelFormat() != format) out.setPixelFormat(format);
    out.setSize(plan.width, plan.height);
    out.fill(0xFFFFFF);
    // 8- and 24-bit pixels are copied as they are; other forms through the triangle warper's canvases
    TpixelCopy copy;
    const bool direct = TpixelCopy::of(source.pixelFormat(), format, source.colourTable(), false, copy);
    std::optional<plat::Canvas> from_, to;
    std::optional<TsourceRows> rows;
    std::optional<TbandRows> target;
    if (direct) rows.emplace(source, plat::Rect{0, 0, source.width(), source.height()}), target = TbandRows::of(out, 0, out.height());
    else from_.emplace(source), to.emplace(out);
    Tstretch& stretch = sharedBitman().stretch;
    const std::size_t steps = plan.triangles.size() / static_cast<std::size_t>(trianglesPerStep);
    for (std::size_t i = 0; i < plan.triangles.size(); ++i) {
        if (i % static_cast<std::size_t>(trianglesPerStep) == 0) {
            wait.setpercent(from + (100 - from) * static_cast<double>(i / trianglesPerStep) / static_cast<double>(steps));
            if (wait.aborted()) return !(aborted = true);
        }
        const TwarpTriangle& t = plan.triangles[i];
        if (direct) {
            warpTriangle(*rows, *target, t, copy);
            continue;
        }
        stretch.triD(*from_, *to, t.source[0].x, t.source[0].y, t.source[1].x, t.source[1].y, t.source[2].x,
                     t.source[2].y, t.target[0].x, t.target[0].y, t.target[1].x, t.target[1].y, t.target[2].x,
                     t.target[2].y);
    }
    return true;
}

bool TcalibImage::warpInBands(const TstretchSource& source, const TwarpPlan& plan, plat::PixelFormat format,
                              double from, const std::string& target, bool ownRecord) {
    TwaitMan& wait = *waitMan();
    TpixelCopy copy;
    if (!TpixelCopy::of(source.format, format, source.colours, true, copy)) return refuse(kInvalidValues);
    const bool indexed = format == plat::PixelFormat::pf8bit;
    const std::uint8_t white = indexed ? whiteIndex(source.colours) : 255;
    const std::size_t stride = static_cast<std::size_t>(plan.width) * static_cast<std::size_t>(copy.targetBytes());
    // a band and the source box it reads are held to a third of the image limit together
    const int budget = static_cast<int>(plat::kImageByteLimit / 4 / 3);
    const int most = forcedBandRows > 0 ? forcedBandRows
                     : source.whole ? TrasterSaving::bandRows(plan.width)
                                    : std::max(1, budget / plan.width);
    // From its file a band starts at some 1 MB of pixels, which the caches keep from its reading
    // to its writing; it is made taller, up to most, where its source box is much taller than
    // itself (a skewed or turned image), so that the rows the boxes share are read fewer times.
    const int first = forcedBandRows > 0 || source.whole ? most : std::clamp(kCachedBandPixels / plan.width, 1, most);
    std::vector<TtriangleRows> spans;
    spans.reserve(plan.triangles.size());
    for (const TwarpTriangle& t : plan.triangles) spans.push_back(rowsOf(t));
    std::vector<const TwarpTriangle*> touching;
    const auto touch = [&](int top, int rows) {
        touching.clear();
        for (std::size_t i = 0; i < spans.size(); ++i)
            if (spans[i].first < top + rows && spans[i].last >= top) touching.push_back(&plan.triangles[i]);
    };
    const auto sourceBox = [&](const plat::Rect& area) {
        plat::Rect box;
        for (const TwarpTriangle* t : touching) box = plat::unite(box, sourceBoxOf(*t, area, source.w, source.h));
        return box;
    };
    const auto fits = [](const plat::Rect& box) { return plat::fitsImageLimit(box.width(), box.height()); };
    // The parts of a band read each through one source box within the limit: its columns are
    // halved while a box is beyond it (a much turned image), down to parts as wide as the band
    // is high; false when that does not do.
    std::vector<std::pair<plat::Rect, plat::Rect>> pieces;  // target area, source box
    const std::function<bool(const plat::Rect&)> split = [&](const plat::Rect& area) {
        const plat::Rect box = sourceBox(area);
        if (fits(box)) return pieces.push_back({area, box}), true;
        if (area.width() <= area.height()) return false;
        const int middle = area.left + area.width() / 2;
        return split({area.left, area.top, middle, area.bottom}) && split({middle, area.top, area.right, area.bottom});
    };
    std::optional<TsourceRows> held;
    if (source.whole) held.emplace(*source.whole, plat::Rect{0, 0, source.w, source.h});
    std::vector<std::uint8_t> band;
    Twic file;  // opened at the first box, kept for the strips that boxes share
    TbitMan& man = sharedBitman();
    bool failedHere = false;  // else the save's reason stands
    const bool written = man.saveTiffInBands(
        target, plan.width, plan.height, format, indexed ? source.colours : std::vector<int>{}, plan.x1, plan.y1,
        plan.mp, [&](plat::TiffStripWriter& writer) {
            failedHere = true;
            for (int top = 0; top < plan.height;) {
                wait.setpercent(from + (100 - from) * top / plan.height);
                if (wait.aborted()) return !(aborted = true);
                int rows = std::min(first, plan.height - top);
                touch(top, rows);
                if (const int over = sourceBox({0, top, plan.width, top + rows}).height() - rows;
                    first < most && over > rows / 2)
                    rows = std::min({most, 2 * over, plan.height - top}), touch(top, rows);
                pieces.clear();
                // from its file, the band is made lower until its parts' boxes keep within the limit
                for (bool parted = held.has_value(); !parted;) {
                    parted = split({0, top, plan.width, top + rows});
                    if (!parted && rows == 1) return refuse(kTooLarge);
                    if (!parted) pieces.clear(), touch(top, rows /= 2);
                }
                band.assign(stride * static_cast<std::size_t>(rows), white);
                TbandRows out = TbandRows::of(band.data(), stride, plan.width, top, rows);
                if (held)
                    for (const TwarpTriangle* t : touching) warpTriangle(*held, out, *t, copy);
                for (const auto& [area, box] : pieces) {
                    if (plat::isEmpty(box)) continue;
                    std::optional<TsourceRows> pixels;
                    if (!readBox(file, source, box, pixels))
                        return refuse(file.err().empty() ? "cannot read " + source.file : file.err());
                    out.left = area.left, out.right = area.right;
                    for (const TwarpTriangle* t : touching) warpTriangle(*pixels, out, *t, copy);
                }
                if (!writer.writeRows(band.data(), static_cast<std::uint32_t>(stride), rows, true))
                    return refuse("cannot write " + target);
                top += rows;
            }
            failedHere = false;
            return true;
        });
    if (!written) return !failedHere && !aborted ? refuse(man.err()) : false;
    std::string why;
    if (ownRecord &&
        !writeOwnRecord(target, plan.width, plan.height, plan.x1, plan.y1 + plan.mp * plan.height, plan.mp, why))
        return refuse(why);
    refreshShownFile(target);
    return true;
}
bool TcalibImage::saveFourCorners(const std::string& image, const TcalibPts& pts, const std::string& target,
                                  bool ownRecord) {
    aborted = false;
    log("four corners A");
    TbitMan& man = sharedBitman();
    TstretchSource source;
    if (!getWidthHeight(image, source.w, source.h)) return refuse(kInvalidValues);
    // 8- and 24-bit TIFFs and BMPs into a TIFF may be stretched band by band
    source.file = image;
    const bool bandable = os->getFileType(target) == rasterType::tiff && readsInBoxes(image, source);
    TwarpPlan plan;
    std::string why;
    const int bytes = source.format == plat::PixelFormat::pf24bit ? 3 : 1;
    if (!fourCornerPlan(pts, source.w, source.h, plan, why, bandable ? bytes : 0)) return refuse(why);
    if (bandable &&
        (forcedBandRows > 0 || !plat::fitsImageLimit(source.w, source.h) || !plat::fitsImageLimit(plan.width, plan.height))) {
        const bool warped = warpInBands(source, plan, source.format, 0, target, ownRecord);
        waitMan()->quit();
        return warped;
    }
    plat::Bitmap bm;
    if (!man.GetAsBmp(bm, image)) return refuse(man.err());
    log("four corners B");
    log("four corners C");
    log("four corners D");
    plat::Bitmap out;
    const bool warped = warp(bm, plan, bm.pixelFormat(), out, 0, 2);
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
    wait.setpercent(2);
    TstretchSource source;
    if (!getWidthHeight(image, source.w, source.h)) return refuse(kInvalidValues);
    const int w = source.w, h = source.h;
    TmultiStart start;
    std::string why;
    if (!multiPointStart(pts, h, start, why)) return refuse(why);
    // The turn is not drawn: each triangle's source corners are taken back through it to the
    // image's own pixels, so that every pixel is read once.
    TturnFrame frame;
    frame.width = w, frame.height = h;
    if (start.rotation != 0 &&
        !turnFrame(w, h, rotationDegrees(start.rotation), pts[0].wx, pts[0].wy, start.x1, start.y1, start.mp, frame))
        return refuse(kInvalidValues);
    if (start.rotation != 0) start.x1 = frame.x1, start.y1 = frame.y1;
    // a TIFF is written in bands, from the image held whole or, beyond the limit, read box by box
    source.file = image;
    const bool banded = os->getFileType(target) == rasterType::tiff;
    const bool held = plat::fitsImageLimit(w, h);
    if (!held && !(banded && readsInBoxes(image, source))) return refuse(kTooLarge);
    plat::Bitmap bm;
    TbitMan& man = sharedBitman();
    if (held) {
        if (!man.GetAsBmp(bm, image)) return refuse(man.err());
        if (bm.pixelFormat() != plat::PixelFormat::pf8bit) bm.setPixelFormat(plat::PixelFormat::pf24bit);
        source.whole = &bm, source.format = bm.pixelFormat(), source.colours = bm.colourTable();
    }
    wait.setpercent(5);
    wait.setpercent(7);
    wait.setpercent(8);
    TwarpPlan plan;
    const bool planned = multiPointPlan(pts, w, h, start, frame.width, frame.height, plan, [&](double percent) {
        wait.setpercent(percent);
        return !wait.aborted();
    }, why, banded ? 3 : 0);
    if (!planned) {
        aborted = why.empty();
        return aborted ? false : refuse(why);
    }
    if (start.rotation != 0)
        for (TwarpTriangle& t : plan.triangles)
            for (xyrec& p : t.source) frame.toSource(p.x, p.y, p.x, p.y);
    if (banded) {
        if (!warpInBands(source, plan, plat::PixelFormat::pf24bit, 30, target, ownRecord)) return false;
    } else {
        plat::Bitmap out;
        if (!warp(bm, plan, plat::PixelFormat::pf24bit, out, 30, 2)) return false;
        if (!saveNew(out, target, plan.x1, plan.y1, plan.mp, ownRecord)) return false;
    }
    os->ViewFile(target);
    return true;
}
