// The map's draw loop: the background, then every visible layer that meets the box drawn,
// bottom first, each with its opacity and mask; vector objects through their style link,
// raster tiles through the raster manager, building shadows for GML layers, then each
// layer's labels or smart boundaries. The live layer is drawn by the map view, not here.
//
// Rules:
// - Objects outside the box are neither read from their file nor converted; a file outside
//   it is skipped whole, a layer before any of its files is touched.
// - Opaque layers without a mask draw straight into the view; opacity below 100 and masks
//   cost a copy of the box into the renderer's base bitmap and a blend back.
// - A file that fails to draw is left and named in the one report of the draw.
// - Escape is polled before each layer and file and every 256 objects.
#include <algorithm>
#include <cmath>
#include <exception>
#include <numbers>

#include "foundation/i_base_blend.h"
#include "foundation/i_base_filerecords.h"
#include "foundation/i_base_log.h"
#include "foundation/i_base_os.h"
#include "foundation/i_base_report.h"
#include "foundation/i_base_trig.h"
#include "foundation/i_base_view.h"
#include "geometry/i_LL.h"
#include "platform/canvas.h"
#include "platform/region.h"
#include "project/p_boundaries.h"
#include "project/p_captions.h"
#include "project/p_drawingTwin.h"
#include "project/p_layer.h"
#include "project/p_layerFile.h"
#include "project/p_livelayer.h"
#include "project/p_map.h"
#include "project/p_mask.h"
#include "project/p_project.h"
#include "project/p_styleLink.h"
#include "raster/i_BitMan.h"
#include "raster/i_BitTile.h"
#include "raster/i_Render.h"
#include "style/i_style.h"
#include "style/i_styledef.h"
#include "vector/i_Dra_layer.h"
#include "vector/i_Dra_read.h"

namespace {

// kGml is the file type that may cast shadows and kBuildingStyle the style number that does;
// kShadowPercent is the strength of the final tint.
constexpr int kWhite = 16777215, kBlack = 0, kGml = 73, kBuildingStyle = 21, kShadowPercent = 25;
constexpr double kRadian = std::numbers::pi / 180;
// Shorter shadows are not drawn. A building 5 high under a sun at 45 degrees reaches 4 pixels at
// 1.25 world units a pixel, so it loses its shadow when zoomed out beyond that.
constexpr double kMinShadow = 4;  // pixels

// The types drawn by drawVectorFile. drawLayerInto offers the others to isLayerRaster, and a type
// that neither accepts draws nothing.
bool isVectorType(int t) {
    return t == 1 || t == 2 || t == 27 || t == 73 || t == 125 || t == 146 || t == 182 || isTwinType(t);
}

void sizeTo(plat::Bitmap& bm, int width, int height, plat::PixelFormat format) {
    // A bitmap that fits already is kept with its old pixels, so callers must fill it or copy over
    // it before they draw.
    if (bm.width() == width && bm.height() == height && bm.pixelFormat() == format) return;
    bm = plat::Bitmap(std::max(width, 1), std::max(height, 1));
    bm.setPixelFormat(format);
}

std::vector<plat::Point> pointsOf(const Tpoints& a, std::size_t from, std::size_t count) {
    std::vector<plat::Point> points;
    points.reserve(count);
    // Stops at the end of a even when count promises more points.
    for (std::size_t i = from; i < from + count && i < a.size(); ++i) points.push_back({a[i].x, a[i].y});
    return points;
}

// Without an os object a draw cannot be stopped.
bool escaped() { return os && os->Escape(); }

}  // namespace

double shadowPixels(double z, double sunelevation, double mp) {
    // A height of 10 under a sun at 45 degrees has a shadow 10 world units long, which at 0.5
    // units a pixel is 20 pixels.
    double t = std::tan(sunelevation * kRadian);
    if (t == 0) t = 0.001;
    const double h = z == 0 ? 5 : z;
    // A view without a valid size of pixel gives 0, which castShadow then drops as too short.
    return mp > 0 ? h / t / mp : 0;
}

// What one draw keeps while it runs.
struct Tmap::Tdraw {
    explicit Tdraw(Tview& into) : view(into) {}

    Tview& view;
    // Set when the caller gave a world box; clip is then set too.
    bool partial = false;
    double tx1 = 0, ty1 = 0, tx2 = 0, ty2 = 0;  // the world box objects are tested against
    plat::Rect rect;                            // the screen rectangle redrawn
    // The view's own canvas and box (baseBox), remembered because drawLayerInto points the view
    // elsewhere; drawLayer puts them back after each layer.
    plat::Canvas* baseCanvas = nullptr;
    // renderBox is baseBox moved to the origin, for drawing into the working bitmap. layerBox is
    // the one of the two in use for the present pass.
    plat::Rect baseBox, renderBox, layerBox;
    std::unique_ptr<plat::Region> clip;
    // Once set, the labels and the closing boundary pass of the layer are skipped as well.
    bool stopped = false;
    // The layer's drawn objects other than texts, kept only when its labels need them.
    bool keepDrawn = false, anyDrawn = false;
    // Pairs of file index and object index, in the order drawn.
    std::vector<ThitPair> drawn;
    // Working space for the object at hand: a holds the points of all its parts in a row and polys
    // the number in each. A polygon of 5 points with a hole of 4 gives 9 points and the counts 5,
    // 4.
    Tpoints a;
    TiList polys;
    std::vector<std::string> failures;
    int lastPercent = -1;
    // Building shadows of the file being drawn.
    bool shadows = false;
    double sunSin = 0, sunCos = 0;
    // Outer rings, in pixels, of the buildings that cast a shadow; endShadows takes them out of
    // the shadow again.
    std::vector<std::vector<plat::Point>> casters;
    std::unique_ptr<plat::Canvas> shadowCanvas;

    bool meets(double x1, double y1, double x2, double y2) const {
        return trig->ExtentsIntersect(x1, y1, x2, y2, tx1, ty1, tx2, ty2);
    }
    void percent(int value) {
        // Called for every object, so repeated values are dropped: a layer of 100000 objects
        // reports about a hundred times.
        if (value == lastPercent) return;
        lastPercent = value;
        if (os) os->setpercent(value);
    }
};

plat::Rect Tmap::Draw() { return Draw(*view, 0, 0, 0, 0); }

plat::Rect Tmap::Draw(Tview& into) {
    // Both flags are set for the length of this call. printing also keeps the drag margin and the
    // click layer out of the draw.
    TscopedValue<bool> printFlag(printing, true);
    TscopedValue<bool> renderFlag(isPrinting, true);
    return Draw(into, 0, 0, 0, 0);
}

plat::Rect Tmap::Draw(Tview& into, double vx1, double vy1, double vx2, double vy2) {
    if (!into.canvas) return {};
    // A count and not a flag: when a draw started from another's event loop ends, the count
    // returns to 1 and drawing() stays true for the outer one.
    const TscopedValue<int> depth(drawDepth_, drawDepth_ + 1);
    makeRenderMan();
    styleman->beginDraw();  // the drawers' own failures: one box a draw
    Tdraw d(into);
    if (os) {
        os->percentCaption = os->wd("general", "Drawing");
        os->setpercent(1);
    }
    ViewRec saved;
    // The box and canvas of the view are changed during the draw; restoreView brings them back at
    // the end.
    into.saveView(saved);
    if (!printing) {
        // With dragMargin 50 a box of 800 by 600 becomes 900 by 700. This has to come before the
        // background fill and the extent, which both read the box.
        into.box.right += 2 * dragMargin;
        into.box.bottom += 2 * dragMargin;
    }
    plat::Canvas& canvas = *into.canvas;
    canvas.setBrushStyle(plat::BrushStyle::Solid);
    canvas.setBrushColour(backgroundColour < 0 ? kWhite : backgroundColour);
    // Equal x values mean that no box was given, which is how the other two forms ask for the
    // whole map.
    if (vx1 != vx2) {
        d.partial = true;
        if (into.rotation == 0) {
            std::int32_t l = 0, t = 0, r = 0, b = 0;
            // World y grows upwards and screen y downwards, so the top left corner comes from vx1
            // and vy2. The min and max below keep the rectangle upright when the corners were
            // given the other way round.
            into.screenXY(vx1, vy2, l, t);
            into.screenXY(vx2, vy1, r, b);
            d.rect = {std::min(l, r), std::min(t, b), std::max(l, r), std::max(t, b)};
        } else {
            double cx = 0, cy = 0;
            into.screenXYd((vx1 + vx2) / 2, (vy1 + vy2) / 2, cx, cy);
            // In a turned view a square with half the box's diagonal as its half side covers the
            // box at every angle. A box of 300 by 400 at 2 units a pixel has a diagonal of 500, so
            // half is 125 pixels, plus 1 for rounding.
            const int half = static_cast<int>(std::lround(std::hypot(vx2 - vx1, vy2 - vy1) / 2 / into.mp())) + 1;
            const int x = static_cast<int>(std::lround(cx)), y = static_cast<int>(std::lround(cy));
            d.rect = {x - half, y - half, x + half, y + half};
        }
        d.rect = intersect(d.rect, into.box);
        canvas.fillRect(d.rect);
        d.tx1 = std::min(vx1, vx2);
        d.ty1 = std::min(vy1, vy2);
        d.tx2 = std::max(vx1, vx2);
        d.ty2 = std::max(vy1, vy2);
        d.clip = std::make_unique<plat::Region>(d.rect);
        // The style manager gets only a pointer; d owns the region.
        styleman->clipR = d.clip.get();
    } else {
        canvas.fillRect(into.box);
        d.rect = into.box;
        into.RotatedExtent(d.tx1, d.ty1, d.tx2, d.ty2);
    }
    d.baseCanvas = &canvas;
    // Taken after the margin was added, so the working bitmap covers the margin too.
    d.baseBox = into.box;
    d.renderBox = {0, 0, into.box.width(), into.box.height()};
    styleman->ppmm = into.ppmm();
    styleman->currentMp = into.mp();
    if (project && project->onNeedFurniture) project->onNeedFurniture(this);
    // These pointers lead into the layers' objects, which the file updates below may replace, so
    // they go first.
    visiblepolys.clear();
    // Changed files are read again before any layer is tested against the box, so that the test
    // uses their new extents.
    if (fileMan && fileMan->count() > 0) {
        if (!liveLayer->fstylefile.empty() && fileMan->isChanged(liveLayer->fstylefile))
            liveLayer->setstylefile(liveLayer->fstylefile);
        for (auto& lay : layer) {
            if (!lay->getvis()) continue;
            for (int f = 0; f < lay->getcount(); ++f)
                if (fileMan->isChanged(lay->fileNames[static_cast<std::size_t>(f)])) {
                    lay->getitem(f)->update(lay->fileNames[static_cast<std::size_t>(f)]);
                    lay->refreshBounds();
                }
            if (lay->mask() && lay->mask()->inForce() && fileMan->isChanged(lay->mask()->fname)) lay->mask()->update();
            if (!lay->fstyleFile.empty() && fileMan->isChanged(lay->fstyleFile)) lay->setstylefile(lay->fstyleFile);
        }
        // Forgotten only after the whole loop, since one file can serve several layers.
        fileMan->clear();
    }
    bool clickSeen = false;
    const int count = getcount();
    for (int i = 0; i < count; ++i) {
        if (escaped()) {
            d.stopped = true;
            break;
        }
        Tlayer& lay = *getitem(i);
        if (!lay.getvis()) continue;
        if (os) {
            // Each layer has an equal share of the progress bar: with 4 layers, layer 1 runs from
            // 25 to 50.
            os->startPc = static_cast<int>(std::lround(i * 100.0 / count));
            os->finishPC = static_cast<int>(std::lround((i + 1) * 100.0 / count));
        }
        // Noted before the box test, so a visible click layer that merely lies outside the box is
        // kept.
        if (&lay == fclickLayer) clickSeen = true;
        lay.PrepareToDraw();
        // Renewed at every draw, because the layer's extent or the map's system may have changed
        // since the last.
        layerBounds(i);
        if (d.meets(lay.x1a, lay.y1a, lay.x2a, lay.y2a)) drawLayer(d, lay, i);
    }
    log("Tmap.draw c");
    if (!printing) {
        into.box.right -= 2 * dragMargin;
        into.box.bottom -= 2 * dragMargin;
        if (fclickLayer && !clickSeen) {
            setClickLayer(nullptr);
            if (onClickLayerChanged) onClickLayerChanged(this);
        }
    }
    if (d.partial) {
        canvas.removeClip();
        // The region dies with d on return, so the style manager must let go of it first.
        styleman->clipR = nullptr;
    }
    styleman->setStyleDef(nullptr);
    into.restoreView(saved);
    if (os) {
        os->startPc = 0;
        os->finishPC = 100;
        os->setpercent(0);
        os->percentCaption.clear();
    }
    lastDrawFailures = d.failures;
    if (!d.failures.empty()) {
        std::string names;
        for (const std::string& name : d.failures) names += (names.empty() ? "" : ", ") + name;
        // Reported last, when the view, the clip and the progress are back in order, because a
        // message box can run the event loop.
        reportError("DrawLayer failed: " + names);
    }
    return d.rect;
}

void Tmap::drawLayer(Tdraw& d, Tlayer& lay, int index) {
    Tmask* mask = lay.mask();
    plat::Bitmap& base = renderMan->baseBM();
    // The working bitmap, of the map's size, only for the layers drawn apart and laid on.
    const bool apart = (mask && mask->inForce()) || lay.opacity <= 99;
    if (apart) sizeTo(base, d.renderBox.right, d.renderBox.bottom, plat::PixelFormat::pf24bit);
    if (mask && mask->inForce()) {
        // The mask gets the size of the working bitmap before makeMaskRaster renders it, so that
        // their pixels correspond.
        mask->width = d.renderBox.right;
        mask->height = d.renderBox.bottom;
        if (mask->f && mask->f->dra) mask->makeMaskRaster(d.view, *mask->f->dra);
        mask->isVector = lay.fileclass == 1;
        if (mask->isVector) {
            // A masked vector layer is drawn twice: first on plain white, as the picture for
            // makeVecMask, then over a copy of the map, as the picture that apply lays on the
            // view.
            base.fill(kWhite);
            {
                plat::Canvas on(base);
                drawLayerInto(d, lay, on, d.renderBox);
            }
            mask->makeVecMask(base);
        }
        d.baseCanvas->copyTo(d.baseBox, base);
        {
            // The inner block ends this canvas before the bitmap is used again.
            plat::Canvas on(base);
            drawLayerInto(d, lay, on, d.renderBox);
        }
        mask->apply(&base, d.view.bm, d.baseBox.left, d.baseBox.top, lay.opacity);
    } else if (lay.opacity > 99) {
        drawLayerInto(d, lay, *d.baseCanvas, d.baseBox);
    } else {
        // The working bitmap starts as a copy of the map so far. Where the layer draws nothing the
        // two pictures are equal, and blending equal pixels leaves them as they were.
        d.baseCanvas->copyTo(d.baseBox, base);
        {
            plat::Canvas on(base);
            drawLayerInto(d, lay, on, d.renderBox);
        }
        Tblend& blend = os && os->blend ? *os->blend : renderMan->blend();
        blend.PercentBlend(*d.baseCanvas, base, d.baseBox.left, d.baseBox.top, lay.opacity);
    }
    // After an apart layer the view still points at a canvas that no longer exists, so this must
    // come before anything else uses the view.
    d.view.canvas = d.baseCanvas;
    d.view.box = d.baseBox;
    log("layer " + std::to_string(index) + " finished");
}

void Tmap::drawLayerInto(Tdraw& d, Tlayer& lay, plat::Canvas& canvas, const plat::Rect& box) {
    log("Draw map");
    Tview& view = d.view;
    // Emptied at each pass, so the second pass of a masked vector layer does not label its objects
    // twice.
    d.drawn.clear();
    const TstyleLink& link = *lay.styleLink;
    // Smart boundaries take the place of labels, so such a layer remembers no objects.
    d.keepDrawn = !lay.boundaries && (link.labelStyleOption == TstyleLink::labelCircles || link.labelsShown());
    d.anyDrawn = false;
    view.box = box;
    view.canvas = &canvas;
    d.layerBox = box;
    if (d.clip) canvas.selectClipRegion(*d.clip, plat::rgnCopy);
    // The boundaries have two passes, this one beneath the layer's files and another on top of
    // them at the end.
    drawSmartBoundaries(lay.boundaries, view, false);
    lay.styleLink->lastStyle = -1;
    for (int f = 0; f < lay.getcount(); ++f) {
        if (escaped()) {
            d.stopped = true;
            break;
        }
        Tfile& file = *lay.getitem(f);
        // The boxes of lat/long files are in degrees while the draw's box is in map units, so the
        // layer's converted box stands in for each file's.
        const bool inView = lay.isLL ? d.meets(lay.x1a, lay.y1a, lay.x2a, lay.y2a)
                                     : d.meets(file.getx1(), file.gety1(), file.getx2(), file.gety2());
        if (!inView) continue;
        const int type = lay.trueFileType();
        try {
            if (lay.isLL && file.dra) projectFile(file);
            log("file " + std::to_string(f) + " b " + Tos::getEXT(file.ftype));
            if (isVectorType(type)) drawVectorFile(d, lay, f);
            else if (isLayerRaster(type)) drawRasterFile(d, lay, f);
        } catch (const std::exception&) {
            d.failures.push_back(lay.fileNames[static_cast<std::size_t>(f)]);
        }
    }
    if (lay.boundaries) {
        if (!d.stopped) drawSmartBoundaries(lay.boundaries, view, true);
    } else if (d.anyDrawn && !d.stopped) {
        // Labels wait until all files are drawn, so that a later file does not paint over the text
        // of an earlier one.
        drawLabels(d, lay);
    }
    if (d.clip) canvas.removeClip();
}

void Tmap::projectFile(Tfile& file) {
    TreadDra& dra = *file.dra;
    if (!file.gXY) file.gXY = std::make_unique<TgobArray>();
    file.gXY->clear();
    file.gXY->shareColumns(dra);
    // Every object is copied in order, so an index means the same object in dra and in gXY.
    for (int i = 0; i < dra.getcount(); ++i) {
        Tgob& source = *dra.getItem(i);
        // An object with a file record still has to be read from its file; this comes first so
        // that the copy gets its points.
        if (source.filerec()) dra.doread(&source);
        Tgob& copy = *file.gXY->getItem(file.gXY->add());
        copy.assign(source);
        for (Txyvalues& ring : copy.xy)
            for (xyrec& p : ring) {
                double x = 0, y = 0;
                LL->getXY(p.x, p.y, x, y);
                p = {x, y};
            }
        // The assigned box is still in degrees. drawVectorFile tests the copy's box against map
        // units, so it is computed again from the converted points, and the array's box after
        // that.
        copy.updateBounds();
    }
    file.gXY->updateBounds();
}

void Tmap::drawVectorFile(Tdraw& d, Tlayer& lay, int f) {
    Tfile& file = *lay.getitem(f);
    TgobArray* g = lay.drawingOf(f);
    if (!g) return;
    Tview& view = d.view;
    TstyleLink& link = *lay.styleLink;
    d.shadows = lay.fileType == kGml && withGMLshadows;
    if (d.shadows) startShadows(d);
    const bool boundaryFills = lay.boundaries && !lay.boundaries->useDefaultFills;
    const int n = g->getcount(), files = lay.getcount();
    // Room for every object at once, not grown by copies: pages not written stay unused.
    const std::size_t wanted = d.drawn.size() + static_cast<std::size_t>(n);
    // Capacity at least doubles, so many small files do not each cause a reallocation: with room
    // for 1000, asking for 1001 reserves 2000.
    if (d.keepDrawn && wanted > d.drawn.capacity()) d.drawn.reserve(std::max(wanted, 2 * d.drawn.capacity()));
    for (int i = 0; i < n; ++i) {
        // True at 255, 511, 767 and so on, where the low eight bits are all set. Index 0 needs no
        // poll, since drawLayerInto has just made one.
        if ((i & 255) == 255 && escaped()) {
            d.stopped = true;
            break;
        }
        Tgob& ob = *g->getItem(i);
        // the box first: an object out of view is neither marked nor read further
        if (!d.meets(ob.x1, ob.y1, ob.x2, ob.y2)) continue;
        // Boundaries with their own fills replace the polygons of the layer; its points, lines and
        // texts are still drawn.
        if (ob.obType() == 6 && boundaryFills) continue;
        ob.g = g;
        // Only the file's own array is read on demand. Converted copies were filled by projectFile
        // and are skipped here.
        if (ob.filerec() && file.dra && g == file.dra.get()) file.dra->doread(&ob);
        // The share done within the file plus the files before it: object 50 of 100 in file 1 of 4
        // gives (0.5 + 1) / 4, reported as 38.
        d.percent(static_cast<int>(std::lround((double(i) / n + f) / files * 100)));
        // Set again for each object, so a change of the box made while drawing one does not reach
        // the next.
        view.box = d.layerBox;
        const int type = ob.obType();
        std::int32_t xi = 0, yi = 0;
        if (type == 1) {
            if (!view.screenXY(ob.xy, xi, yi) || !isPlacedPixel(xi, yi)) continue;
        } else if (type == 2 || type == 6) {
            if (!view.screenXY(ob.xy, d.a, d.polys)) continue;
            // A closed ring needs four points, a triangle with its first point repeated; a line
            // needs two.
            if (type == 6 && d.a.size() < 4) continue;
            if (type == 2 && d.a.size() < 2) continue;
        }
        // An object refused here is neither drawn nor remembered, so it has no label either.
        if (!link.applyStyle(ob, false, true)) continue;
        if (type != 20) {
            d.anyDrawn = true;
            if (d.keepDrawn) d.drawn.push_back({f, i});
        }
        // Tested after the object was remembered: a layer with hidden objects still shows their
        // labels.
        if (lay.hiddenObs) continue;
        switch (type) {
            case 1: styleman->Point(view, xi, yi); break;
            case 2: styleman->Polyline(view, d.a, d.polys); break;
            case 6:
                styleman->Polygon(view, d.a, d.polys);
                visiblepolys.push_back(&ob);
                // Called while a and polys still hold this polygon's pixels, which castShadow
                // reads.
                if (d.shadows) castShadow(d, ob);
                break;
            case 20: drawText(view, ob); break;
            default: break;
        }
    }
    // Also reached when Escape broke the loop, so the shadows gathered so far are laid on and the
    // canvas is closed.
    if (d.shadows) endShadows(d);
}

// Vertical justifications other than 0, 100 and 500 are drawn, and kept, as 0.
void Tmap::drawText(Tview& view, Tgob& g) {
    if (g.vjustify() != 0 && g.vjustify() != 100 && g.vjustify() != 500) g.setVjustify(0);
    drawTextObject(view, g);
}

void Tmap::drawRasterFile(Tdraw& d, Tlayer& lay, int f) {
    Tfile& file = *lay.getitem(f);
    d.percent(static_cast<int>(std::lround(double(f) / lay.getcount() * 100)));
    log("starting bitmap file: " + lay.fileNames[static_cast<std::size_t>(f)]);
    TbitMan& raster = sharedBitman();
    // The raster manager is shared and keeps its settings, so all four are set for each file;
    // otherwise those of the layer drawn before would apply.
    raster.grayscale = lay.grayscale;
    raster.whiteIsTransparent = lay.whiteTransparent;
    raster.blackTakesPrecedence = lay.blackTakesPrecedence;
    raster.TransparentMerge = lay.TransparentMerge;
    if (d.clip) d.view.canvas->selectClipRegion(*d.clip, plat::rgnCopy);
    Ttile* tile = file.getTile();
    // A file without a tile draws nothing and is not reported as a failure.
    if (tile) {
        if (lay.isMono) tile->blackcolour = lay.colour;
        tile->pixelMultiply = lay.pixelMultiply;
        raster.RenderBitmap(d.view, *tile);
    }
    if (d.clip) d.view.canvas->removeClip();
}

// --- building shadows ---

void Tmap::startShadows(Tdraw& d) {
    d.casters.clear();
    const plat::Rect& box = d.view.box;
    // Sized to the right and bottom edges, not to width and height, so view pixels can be used
    // unshifted: a box from 10 to 810 needs 810 columns.
    sizeTo(shadowbm, box.right, box.bottom, plat::PixelFormat::pf1bit);
    d.sunSin = std::sin(sunbearing * kRadian);
    d.sunCos = std::cos(sunbearing * kRadian);
    // White is lit and black is shadow in this one-bit picture.
    shadowbm.fill(kWhite);
    d.shadowCanvas = std::make_unique<plat::Canvas>(shadowbm);
    d.shadowCanvas->removeClip();
    d.shadowCanvas->setBrushStyle(plat::BrushStyle::Solid);
    d.shadowCanvas->setBrushColour(kBlack);
    d.shadowCanvas->setPenColour(kBlack);
}

void Tmap::castShadow(Tdraw& d, Tgob& ob) {
    if (ob.styleNumber != kBuildingStyle) return;
    const double length = shadowPixels(ob.z(), sunelevation, d.view.mp());
    if (length < kMinShadow) return;
    // A sun at bearing 225 with a length of 20 gives dx = 14 and dy = -14, right and up on the
    // screen, away from a sun in the south-west.
    const int dx = static_cast<int>(std::lround(-(length * d.sunSin)));
    const int dy = static_cast<int>(std::lround(length * d.sunCos));
    std::size_t from = 0;
    for (int part : d.polys) {
        std::vector<plat::Point> ring = pointsOf(d.a, from, static_cast<std::size_t>(part));
        // Each edge moved along the shadow's direction sweeps a four-cornered piece, and the
        // pieces together form the shadow. Writing k + 1 < size keeps an empty ring from wrapping
        // below zero.
        for (std::size_t k = 0; k + 1 < ring.size(); ++k) {
            const plat::Point p = ring[k], q = ring[k + 1];
            d.shadowCanvas->polygon({p, {p.x + dx, p.y + dy}, {q.x + dx, q.y + dy}, q});
        }
        // The ring is moved away, so this has to follow its last use. Holes cast shadows as well
        // but are not kept, so a courtyard can stay dark.
        if (from == 0) d.casters.push_back(std::move(ring));  // the footprint: the outer ring
        // The next part's points start where this one's end: counts of 5 and 4 give starts 0 and
        // 5.
        from += static_cast<std::size_t>(part);
    }
}

void Tmap::endShadows(Tdraw& d) {
    if (!d.shadowCanvas) return;
    d.shadowCanvas->setBrushColour(kWhite);
    d.shadowCanvas->setPenColour(kWhite);
    // Done after every shadow of the file is in, so that no building is darkened, not even by its
    // neighbour's shadow.
    for (const std::vector<plat::Point>& footprint : d.casters) d.shadowCanvas->polygon(footprint);
    // The canvas is closed before Tint reads the bitmap.
    d.shadowCanvas.reset();
    Tblend& blend = os && os->blend ? *os->blend : renderMan->blend();
    // One tint for the whole file through the one-bit picture: where two shadows overlap it is no
    // darker than under one.
    blend.Tint(*d.view.canvas, d.view.box, kBlack, kShadowPercent, &shadowbm, false);
    d.casters.clear();
}

// --- labels ---

void Tmap::drawLabels(Tdraw& d, Tlayer& lay) {
    Tview& view = d.view;
    TstyleLink& link = *lay.styleLink;
    Tcaptions& caps = *captions;
    // The captions object serves every layer of the map, so what the last one left is removed and
    // the layer, style set and offsets are set anew.
    caps.clear();
    caps.setlay(&lay);
    caps.ssr = lay.fssr;
    caps.xoffsetmm = link.offsetXmm;
    caps.yoffsetmm = link.offsetYmm;
    const int option = link.labelStyleOption;
    if (option == TstyleLink::labelStyle && link.labelSd) {
        // A copy, because setProperty works on the definition that holds these lines while the
        // loop reads them.
        const TStringList lines = link.labelSd->thisdef;
        for (int i = 0; i < lines.count(); ++i) {
            // Split at the first equals sign, so "a=b=c" sets a to "b=c"; a line without one is
            // passed over.
            const std::size_t eq = lines[i].find('=');
            if (eq != std::string::npos) link.labelSd->setProperty(lines[i].substr(0, eq), lines[i].substr(eq + 1));
        }
    }
    // Finds the object of a remembered pair and points caps at its array, so it has to run before
    // caps draws that object.
    const auto objectOf = [&](const ThitPair& at) -> Tgob& {
        TgobArray& g = *lay.drawingOf(at.first);
        Tgob& ob = *g.getItem(at.second);
        ob.index = static_cast<std::uint32_t>(at.second);
        ob.g = &g;
        caps.g = &g;
        return ob;
    };
    if (option == TstyleLink::labelCircles) {
        Tgob* firstPolygon = nullptr;
        for (const ThitPair& at : d.drawn) {
            Tgob& ob = objectOf(at);
            if (ob.obType() == 6) {
                if (!firstPolygon) firstPolygon = &ob;
                // Polygons are only collected here and drawn together after the loop; other
                // objects get their label at once.
                caps.addCircle(view, ob);
                continue;
            }
            link.applyStyle(ob, true, false);
            caps.sd = link.fsd;
            caps.draw(view, ob, false);
        }
        if (firstPolygon) {
            // All circles share the style of the first polygon.
            link.applyStyle(*firstPolygon, true, false);
            caps.sd = link.fsd;
            // drawn.back() is valid here, since a first polygon was found only if the list has
            // entries.
            caps.DrawCircles(view, *lay.drawingOf(d.drawn.back().first));
        }
        return;
    }
    for (const ThitPair& at : d.drawn) {
        Tgob& ob = objectOf(at);
        if (ob.obType() == 20) continue;
        // With a label style one definition serves every object. Otherwise the object's own style
        // is applied first and link.fsd read after it, since applyStyle may change it.
        if (option == TstyleLink::labelStyle && link.labelSd) {
            caps.sd = link.labelSd.get();
        } else {
            link.applyStyle(ob, true, false);
            caps.sd = link.fsd;
        }
        caps.draw(view, ob, false);
    }
}
