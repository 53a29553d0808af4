/*
 * Draws the page, a tree of items under root, both in the preview and on a printed sheet; printing
 * selects the branch. A draw takes fppmm from the view, turns each item's millimetres into pixel
 * boxes and draws parents before their children. On screen most pictures are built in the item's
 * own bitmap and then put on the page, so that doRepaint can copy them again without a new draw. A
 * map box borrows the map's own view, which has to be saved before and restored after each use.
 * The mouse tools' outlines are painted over the finished picture.
 */
#include "app/m_pagePanel.h"

#include <algorithm>

#include "app/m_startFile.h"
#include "foundation/i_base_log.h"
#include "foundation/i_base_os.h"
#include "foundation/i_base_report.h"
#include "foundation/i_base_round.h"
#include "furniture/i_Collar_draw.h"
#include "furniture/i_legdata.h"
#include "furniture/i_scalebar.h"
#include "platform/canvas.h"
#include "platform/timer.h"
#include "project/p_backup.h"
#include "project/p_livelayer.h"
#include "project/p_map.h"
#include "project/p_pageItem.h"
#include "project/p_preferences.h"
#include "project/p_project.h"
#include "raster/i_Render.h"

namespace {

// The low byte is red and the high byte blue, so 0x0000FF is red and 0x00FFFF yellow.
constexpr TColor kWhite = 0xFFFFFF, kRed = 0x0000FF, kBlue = 0xFF0000, kYellow = 0x00FFFF, kBlack = 0;
constexpr TColor kHatch = 0xF7F7F7;  // RGB 247, 247, 247
constexpr double kBorderMM = 10;

// The part of a box within another, all zero where they do not meet.
plat::Rect visiblePart(const plat::Rect& a, const plat::Rect& b) {
    const plat::Rect r = intersect(a, b);
    return isEmpty(r) ? plat::Rect{} : r;
}

// Sized anew only when the size changes: every draw covers the whole bitmap.
void sizeTo(plat::Bitmap& bm, int width, int height) {
    if (bm.width() != width || bm.height() != height) bm.setSize(width, height);
}

bool inViewOption(const TpageItem& item) {
    return item.fType == TpageItem::legend && item.legData &&
           (item.legData->option == "in view" || item.legData->option == "in view and selected");
}

// The view back as saved, the saved scale kept exactly.
void restore(Tview& view, const ViewRec& saved, bool neatScale) {
    // neatScale is off while the view is restored, then takes the caller's value. Callers must
    // read that value before they switch the flag off themselves.
    view.neatScale = false;
    view.restoreView(saved);
    view.neatScale = neatScale;
}

// A dotted red outline, clear brush.
void outline(plat::Canvas& canvas, const plat::Rect& box) {
    canvas.setBrushStyle(plat::BrushStyle::Clear);
    canvas.setPen(Tos::dottedpen(kRed));
    canvas.rectangle(box);
}

// Text with a yellow halo round it.
void haloText(plat::Canvas& canvas, int x, int y, const std::string& text) {
    canvas.setOpaqueText(false);
    canvas.setFontColour(kYellow);
    // Eight yellow copies, each one pixel off, make the halo; the black text goes on top last.
    for (int dx = -1; dx <= 1; ++dx)
        for (int dy = -1; dy <= 1; ++dy)
            if (dx || dy) canvas.textOut(x + dx, y + dy, text);
    canvas.setFontColour(kBlack);
    canvas.textOut(x, y, text);
}

}  // namespace

// The page size has to be known before setppmm, which derives the pixel size from it. The root
// item gets the same millimetres.
TpagePanel::TpagePanel(plat::Control* owner) : TpreviewBox(owner), mapItemVw(std::make_unique<Tview>()) {
    const TStringList* options = os->options();
    fwid = pageSizeMM(options ? os->ReadDUK(options, "page width", 297) : 297, 297);
    fhei = pageSizeMM(options ? os->ReadDUK(options, "page height", 210) : 210, 210);
    setppmm();
    privateBitmap = true;
    withBackground = true;
    setwithPan(false);
    setwithCoord(true);
    zoomToPlus = true;
    mapbm.setPixelFormat(plat::PixelFormat::pf24bit);
    topbm.setPixelFormat(plat::PixelFormat::pf24bit);
    root = std::make_unique<TpageItem>(project);
    root->widthmm = fwid;
    root->heightmm = fhei;
    onCoord = [this](TObject* s) { doCoord(s); };
    onRedraw = [this](plat::Canvas& c) { doRedraw(c); };
    onDown = [this](plat::Object* s, plat::MouseButton b, plat::ShiftState sh, int x, int y) { doDown(s, b, sh, x, y); };
    onUp = [this](plat::Object* s, plat::MouseButton b, plat::ShiftState sh, int x, int y) { doUp(s, b, sh, x, y); };
    onMove = [this](plat::Object* s, plat::ShiftState sh, int x, int y) { doMove(s, sh, x, y); };
    onRepaint = [this](TObject* s) { doRepaint(s); };
    onKeyUp = [this](plat::Object*, int& key, plat::ShiftState) { doKeyUp(key); };
}

TpagePanel::~TpagePanel() {
    // The project holds plain pointers into the tree that root owns, so they are cleared before it
    // goes. A project that already shows another page is left alone.
    if (project && project->page == root.get()) {
        project->page = nullptr;
        project->mapBox = nullptr;
    }
}

// setWid and setHei take pixels, while setwid and sethei below take millimetres: 297 mm at 4
// pixels per mm becomes 1188.
void TpagePanel::setppmm() {
    fppmm = os->screenPPMM();
    setWid(roundEven(fwid * fppmm));
    setHei(roundEven(fhei * fppmm));
    margin = roundEven(kBorderMM * fppmm);
}

// Changes the panel's width only; root->widthmm is the caller's to keep in step.
void TpagePanel::setwid(double mm) {
    fwid = mm;
    setWid(roundEven(mm * fppmm));
}

void TpagePanel::sethei(double mm) {
    fhei = mm;
    setHei(roundEven(mm * fppmm));
}

// --- page millimetres to pixels ---

plat::Point TpagePanel::output(double x, double y) const {
    // x and y are page millimetres already multiplied by fppmm, as getScreenBox passes them. On a
    // sheet the page offsets come in as well.
    if (printing) return sheetPixel(x, y, pageOffsetX, pageOffsetY, fppmm);
    plat::Point p;
    CanvasXY(x, y, p.x, p.y);
    return p;
}

// Fills the item's pixel boxes, onScreen and its fppmm. The member fppmm must be set from the view
// first, because each box is derived from it.
void TpagePanel::getScreenBox(TpageItem& item) {
    // The height of such a legend follows from its contents, so it is measured and stored before
    // the boxes are computed from heightmm.
    if (item.fType == TpageItem::legend && item.legData && item.legData->autoHeight &&
        item.legData->predefined.empty()) {
        plat::Bitmap scratch;
        std::unique_ptr<plat::Canvas> own;
        plat::Canvas* measure = canvas();
        // Without a canvas of the control, one on a bitmap of a single pixel serves for measuring;
        // nothing is drawn on it.
        if (!measure) {
            scratch.setSize(1, 1);
            own = std::make_unique<plat::Canvas>(scratch);
            measure = own.get();
        }
        const double natural = item.legData->NaturalHeightMM(*measure, item.widthmm - item.leftM - item.rightM);
        item.heightmm = legendHeightMM(natural, item.topM, item.bottomM, item.legData->maxHeightMM);
    }
    const double x0 = item.actualLeft() * fppmm, y0 = item.actualTop() * fppmm;
    const plat::Point a = output(x0, y0), b = output(x0 + item.widthmm * fppmm, y0 + item.heightmm * fppmm);
    item.screenBox = {a.x, a.y, b.x, b.y};
    const double ix = x0 + item.leftM * fppmm, iy = y0 + item.topM * fppmm;
    const plat::Point c = output(ix, iy);
    const plat::Point d = output(ix + (item.widthmm - item.leftM - item.rightM) * fppmm,
                                 iy + (item.heightmm - item.topM - item.bottomM) * fppmm);
    item.innerBox = {c.x, c.y, d.x, d.y};
    // Visible means within the sheet when printing and within the control's canvas on screen. An
    // item that misses it gets an all-zero visibleBox and onScreen false.
    if (printing) {
        pageBox = {0, 0, roundEven(pagewidth * fppmm), roundEven(pageheight * fppmm)};
        item.visibleBox = visiblePart(item.screenBox, pageBox);
        item.fppmm = fppmm;
    } else {
        item.visibleBox = visiblePart(item.screenBox, canvasRect);
        // The zoom is included on screen, unlike in the panel's own fppmm: 4 pixels per mm at zoom
        // 2 gives the item 8. This replaces the plain value the callers put in beforehand.
        item.fppmm = fppmm * zoom();
    }
    item.onScreen = !isEmpty(item.visibleBox);
}

// Computes the boxes of the whole tree without drawing anything.
void TpagePanel::getScreenBoxes(Tview& view) {
    fppmm = view.ppmm();
    walkBoxes(*root);
}

void TpagePanel::walkBoxes(TpageItem& item) {
    item.fppmm = fppmm;
    getScreenBox(item);
    for (const auto& child : item.a) walkBoxes(*child);
}

void TpagePanel::newScreenBoxes(TpageItem& item) {
    // With no view, the fppmm of the last draw is used.
    if (Tview* v = View()) fppmm = v->ppmm();
    walkBoxes(item);
}

// --- drawing ---

void TpagePanel::DrawPage(Tview& view) { DrawPage(view, root.get(), showmap); }

void TpagePanel::DrawPage(Tview& view, TpageItem* rootItem, bool withMap) {
    if (!view.canvas || !rootItem) return;
    // Both are reset on each draw, as the legend or its layer may have changed since. When
    // printing they stay so, and drawMapBox then skips its pass for the legend.
    inViewLegend_ = false;
    inViewLayer_ = nullptr;
    if (!printing) {
        fppmm = view.ppmm();
        findInViewLegend(*rootItem);
    }
    drawTree(view, *rootItem, withMap);
}

// Runs over the tree ahead of the drawing, because the map box can be drawn before the legend and
// must know by then that one lists what is in view. The first such legend found, parents before
// children, decides the layer.
void TpagePanel::findInViewLegend(TpageItem& item) {
    item.fppmm = fppmm;
    getScreenBox(item);
    if (inViewOption(item)) {
        inViewLegend_ = true;
        inViewLayer_ = item.layer;
        return;
    }
    for (const auto& child : item.a) {
        findInViewLegend(*child);
        if (inViewLegend_) return;
    }
}

void TpagePanel::drawTree(Tview& view, TpageItem& item, bool withMap) {
    fppmm = view.ppmm();
    item.fppmm = fppmm;
    getScreenBox(item);
    // An item outside the visible area takes its children with it: they are neither drawn nor
    // given new boxes in this pass.
    if (!item.onScreen) return;
    drawItem(view, item, withMap);
    for (std::size_t i = 0; i < item.a.size(); ++i) drawTree(view, *item.a[i], withMap);
}

void TpagePanel::drawItem(Tview& view, TpageItem& item, bool withMap) {
    // Draft mode shows bare outlines, with no map and no item contents.
    if (draft) {
        view.canvas->setBrushStyle(plat::BrushStyle::Clear);
        view.canvas->rectangle(item.screenBox);
        return;
    }
    if (item.fType == TpageItem::mapBox)
        drawMapBox(view, item, withMap);
    else
        drawFurniture(view, item, true);
}

// Draws an item other than a map box. The view is saved and put back around it, so an item's
// drawing cannot shift the view for the next one.
void TpagePanel::drawFurniture(Tview& view, TpageItem& item, bool applyTint) {
    plat::Canvas& canvas = *view.canvas;
    ViewRec saved;
    view.saveView(saved);
    const bool neat = view.neatScale;
    const Tmap* projectMap = project ? project->fmap : nullptr;
    // The scale bar is given the map's present scale just before it is drawn, so it follows a
    // change of the map.
    if (item.scaleBar && projectMap && projectMap->view) item.scaleBar->scale = projectMap->view->scale();
    if (applyTint && item.tint > 0) {
        TColor colour = kWhite;
        int tint = 0;
        // The tint blends with what the canvas already shows, so it has to come before the item's
        // own picture. Its strength is item.tint; the local tint only receives the value
        // colourFromName hands back.
        if (os->colourFromName(item.colour, colour, tint)) blend.Tint(canvas, item.visibleBox, colour, item.tint);
    }
    if (printing) {
        const int state = canvas.saveState();
        canvas.intersectClipRect(item.screenBox);
        item.Draw(canvas);
        canvas.restoreState(state);
    } else {
        // The bitmap holds the visible part only, which is why it is put at the corner of
        // visibleBox and not of screenBox.
        sizeTo(item.bm, item.visibleBox.width(), item.visibleBox.height());
        if (item.fType == TpageItem::text) {
            item.Draw(canvas);
        } else {
            item.ScreenRedraw(canvas);
            if (item.bmTransparent)
                canvas.drawTransparent(item.visibleBox.left, item.visibleBox.top, item.bm, TpageItem::seeThrough);
            else
                item.bm.draw(canvas, item.visibleBox.left, item.visibleBox.top);
        }
    }
    restore(view, saved, neat);
}

void TpagePanel::drawMapBox(Tview& view, TpageItem& item, bool withMap) {
    // Set before all else, since doMap and DoCollar take their map from mapItem and not from an
    // argument.
    mapItem = &item;
    Tmap* m = item.map;
    if (!m || !m->view) return;
    Tview& mv = *m->view;
    // Written as a negation so that a scale that is not a number is caught too. The warning comes
    // once and can come again only after a draw with a valid scale.
    if (!(mv.scale() > 0)) {
        if (!blankReported_)
            reportWarning(os->wd("layout", "The map box is left blank: its scale is not above 0"));
        blankReported_ = true;
        return;
    }
    blankReported_ = false;
    // From here to the restore below, effectiveView and the print branch change the map's own
    // view. An early return in between would leave the map with the page's centre, box and
    // resolution.
    ViewRec saved;
    mv.saveView(saved);
    const bool neat = mv.neatScale;
    const plat::Rect screenClip = item.clipBox;  // a sheet's draw keeps the screen's
    effectiveView(item, mv);
    if (m->collar) m->collar->ppmm = item.fppmm;
    plat::Canvas& canvas = *view.canvas;
    if (!printing) {
        mapItemVw->assign(mv);
        mapItemVw->setppmm(item.fppmm);
        mapItemVw->setscale(mv.scale());
        // Keeps the view as drawn, with the centre and box of the visible part, which differ from
        // the map's own when the box is cut off.
        item.vr.centrex = mv.centrex;
        item.vr.centrey = mv.centrey;
        item.vr.scale = mv.scale();
        item.vr.ppmm = item.fppmm;
        item.vr.box = mv.box;
        const int w = mv.box.width(), h = mv.box.height();
        sizeTo(item.bm, w, h);
        sizeTo(topbm, w, h);
        // The drag margin is added on both sides: a width of 800 with a margin of 50 makes 900.
        sizeTo(mapbm, w + 2 * m->dragMargin, h + 2 * m->dragMargin);
        {
            plat::Canvas bc(item.bm);
            mapItemVw->canvas = &bc;
            mapItemVw->bm = &item.bm;
            // Given back after the draw: the item's bitmap goes with the item.
            const TscopedValue<plat::Bitmap*> liveBase(m->liveLayer->basebm, &item.bm);
            if (withMap) {
                doMap(*mapItemVw, true);
            } else {
                bc.setBrushStyle(plat::BrushStyle::Cross);
                bc.setBrushColour(kHatch);
                bc.setHatchBackground(kWhite);
                bc.fillRect({0, 0, w, h});
                bc.setBrushStyle(plat::BrushStyle::Solid);
            }
            // The canvas bc ends with this block, so the view must not keep its address.
            mapItemVw->canvas = nullptr;
            mapItemVw->bm = nullptr;
        }
        item.bm.draw(canvas, item.visibleBox.left, item.visibleBox.top);
    } else {
        // On a sheet the map goes straight to the page's canvas, so the box returns from the
        // origin, where effectiveView left it, to the item's place on the sheet.
        mv.setppmm(item.fppmm);
        mv.box = item.visibleBox;
        mv.setscale(saved.scale);
        mv.canvas = view.canvas;
        mv.bm = view.bm;
        {
            const TscopedValue<plat::Canvas*> liveCanvas(m->liveLayer->printCv, view.canvas);
            doMap(mv, false);
        }
        // Whites out what the map drew beyond its box. Anything else drawn earlier outside the
        // box, within view.box, is covered too, so furniture has to be drawn after the map box.
        const int state = canvas.saveState();
        canvas.setBrushStyle(plat::BrushStyle::Solid);
        canvas.setBrushColour(kWhite);
        canvas.excludeClipRect(item.screenBox);
        canvas.fillRect(view.box);
        canvas.restoreState(state);
    }
    collarInner(item);
    restore(mv, saved, neat);
    // The collar belongs to the whole box, so it gets screenBox and the saved centre, not the
    // shifted centre of the visible part.
    DoCollar(canvas, item.screenBox, saved.centrex, saved.centrey);
    // On screen, doRepaint later clips the map's bitmap to clipBox.
    if (printing)
        item.clipBox = screenClip;
    else if (m->collar)
        item.clipBox = visiblePart(item.clipBox, m->collar->innerrect);  // within the collar's neatline
    // Needed only when the box is cut off, because the map was then drawn for its visible part
    // alone.
    if (inViewLegend_ && item.visibleBox != item.screenBox) {
        // The styles the whole box shows, for the legend that lists them.
        ViewRec before;
        mv.saveView(before);
        mv.neatScale = false;
        mv.box = {0, 0, item.screenBox.width(), item.screenBox.height()};
        mv.setppmm(item.fppmm);
        mv.setscale(saved.scale);
        m->getInView(mv, inViewLayer_);
        restore(mv, before, neat);
    }
}

// Narrows the map's view to the visible part of the box at an unchanged scale. If only the left
// 400 of 1000 pixels show, the world point at pixel 200 becomes the centre and the box 400 wide.
// It changes mapView for good, so the caller saves and restores it.
void TpagePanel::effectiveView(TpageItem& item, Tview& mapView) {
    if (item.visibleBox == item.screenBox) {
        mapView.box = item.screenBox;
    } else {
        const plat::Rect t = visiblePart(item.screenBox, printing ? pageBox : canvasRect);
        if (!isEmpty(t)) {
            mapView.box = item.screenBox;
            // Box, resolution and scale are set before worldXY, which needs them to turn the pixel
            // in the middle of t into a map position.
            mapView.setppmm(item.fppmm);
            mapView.setscale(mapView.scale());
            double x = 0, y = 0;
            mapView.worldXY(x, y, (t.left + t.right) / 2.0, (t.top + t.bottom) / 2.0);
            mapView.centrex = x;
            mapView.centrey = y;
            mapView.box = t;
        }
    }
    mapView.setppmm(item.fppmm);
    // Taken while the box is still in page pixels; the next line moves it to the origin to suit a
    // bitmap of its own.
    item.clipBox = visiblePart(mapView.box, item.innerBox);
    mapView.box = {0, 0, mapView.box.width(), mapView.box.height()};
    mapView.neatScale = false;
    mapView.setscale(mapView.scale());
}

// Lends the map's own view the settings of the given one, draws, and puts them back. drawMapBox
// passes printMode true for the screen and false for a sheet; it selects which Draw is called.
void TpagePanel::doMap(Tview& view, bool printMode) {
    Tmap* m = mapItem ? mapItem->map : nullptr;
    if (!m || !m->view) return;
    Tview& mv = *m->view;
    ViewRec saved;
    mv.saveView(saved);
    const bool neat = mv.neatScale;
    plat::Bitmap* const savedBm = mv.bm;
    mv.neatScale = false;
    mv.box = view.box;
    mv.centrex = view.centrex;
    mv.centrey = view.centrey;
    mv.rotation = view.rotation;
    mv.setppmm(view.ppmm());
    mv.setscale(view.scale());
    mv.bm = view.bm;
    mv.canvas = view.canvas;
    {
        // The map is drawn without its drag margin here; the old value returns at the end of the
        // block.
        const TscopedValue<int> noMargin(m->dragMargin, 0);
        if (printMode)
            m->Draw(mv);
        else
            m->Draw(mv, 0, 0, 0, 0);
        m->fchanged = false;
        if (!printing && !printMode) m->liveLayer->Draw(view);
    }
    // The bitmap pointer is put back by hand, from its own copy, before the saved view is
    // restored.
    mv.bm = savedBm;
    restore(mv, saved, neat);
}

void TpagePanel::collarInner(TpageItem& item) {
    Tmap* m = item.map;
    if (!m || !m->collar) return;
    // The collar takes its width from both sides: a box of 200 mm with a collar of 5 mm leaves 190
    // mm.
    const double w = m->collar->collarmmwidth();
    m->collar->innerWidthmm = item.widthmm - 2 * w;
    m->collar->innerHeightmm = item.heightmm - 2 * w;
}

// Draws the collar round the current mapItem, with the map's view set to the whole box for the
// time being. The border text follows after the restore, as it needs only the canvas and the box.
void TpagePanel::DoCollar(plat::Canvas& canvas, const plat::Rect& box, double centrex, double centrey) {
    Tmap* m = mapItem ? mapItem->map : nullptr;
    if (!m || !m->view || !m->collar) return;
    Tview& mv = *m->view;
    ViewRec saved;
    mv.saveView(saved);
    const bool neat = mv.neatScale;
    mv.neatScale = false;
    mv.setppmm(mapItem->fppmm);
    mv.box = box;
    mv.canvas = &canvas;
    collarInner(*mapItem);
    mv.centrex = centrex;
    mv.centrey = centrey;
    // Only a plain pointer is lent; the map goes on owning LL.
    m->collar->LL = m->LL.get();
    m->collar->DrawCollar(mv);
    restore(mv, saved, neat);
    m->collar->DrawBorderText(canvas, box);
}

// Draws one item and its children again into the existing page picture and then shows it, without
// drawing the rest of the page.
void TpagePanel::redrawItem(TpageItem& item) {
    plat::Bitmap* picture = imagebm();
    Tview* v = View();
    if (!picture || !v) return;
    plat::Canvas c(*picture);
    v->canvas = &c;
    fppmm = v->ppmm();
    // Direct children of the project's map box are drawn without their tint here, unlike in
    // drawTree. If there is no such box, tints apply throughout.
    const TpageItem* box = project ? project->mapBox : nullptr;
    auto walk = [&](auto& self, TpageItem& it) -> void {
        it.fppmm = fppmm;
        getScreenBox(it);
        if (!it.onScreen) return;
        if (it.fType == TpageItem::mapBox)
            drawMapBox(*v, it, showmap);
        else
            drawFurniture(*v, it, !box || it.parent != box);
        for (std::size_t i = 0; i < it.a.size(); ++i) self(self, *it.a[i]);
    };
    walk(walk, item);
    v->canvas = nullptr;
    RepaintImage();
}

// --- redraw and repaint ---

void TpagePanel::doRedraw(plat::Canvas& canvas) {
    // Nothing is drawn while closing, when hidden or, below, during scrolling. The hooks are
    // optional, so each is tested before its call.
    if ((hooks.closing && hooks.closing()) || !visible()) return;
    Tview* v = View(0, 0, fwid, fhei);
    if (!v || scrolling()) return;
    v->canvas = &canvas;
    if (draft) {
        canvas.setBrushStyle(plat::BrushStyle::Clear);
        canvas.setPen(Tos::dottedpen(kBlack));
    }
    DrawPage(*v);
    if (hooks.refreshLayerColumn) hooks.refreshLayerColumn();
    // The preview copies the picture to the screen next and repaints through doRepaint.
}

bool TpagePanel::leftDown() const { return buttonDown_ && downButton_ == plat::MouseButton::Left; }

// With no sender, or away from the page tab, the items' stored bitmaps are copied to the screen;
// otherwise only the overlay of the tools is painted.
void TpagePanel::doRepaint(TObject* sender) {
    plat::Canvas* c = canvas();
    if (!c || !visible() || draft) return;
    // Comes before paintOverlay, which follows the pointer fitem.
    forgetGoneItems();
    const int state = c->saveState();
    c->intersectClipRect(canvasRect);
    if (!sender || !pageTab()) {
        auto copy = [&](auto& self, TpageItem& item) -> void {
            if (item.onScreen && &item != root.get()) {
                // A map box's bitmap holds the map without its collar: it shows within the
                // collar's neatline; no bitmap reaches beyond its box.
                const bool mapBox = item.fType == TpageItem::mapBox;
                // Clipping can only narrow, so each item's clip is undone before the next;
                // otherwise items would be cut to the overlap of their boxes.
                const int copying = c->saveState();
                c->intersectClipRect(mapBox ? item.clipBox : item.visibleBox);
                if (item.bmTransparent)
                    c->drawTransparent(item.visibleBox.left, item.visibleBox.top, item.bm, TpageItem::seeThrough);
                else
                    item.bm.draw(*c, item.visibleBox.left, item.visibleBox.top);
                c->restoreState(copying);
                // Drawn after the clip is undone, since the text lies outside the neatline to
                // which the map's bitmap is clipped.
                if (mapBox && item.map && item.map->collar) item.map->collar->DrawBorderText(*c, item.screenBox);
            }
            for (const auto& child : item.a) self(self, *child);
        };
        copy(copy, *root);
    } else {
        paintOverlay(*c);
    }
    c->restoreState(state);
}

void TpagePanel::outlineTree(plat::Canvas& canvas, TpageItem& item) {
    // An item out of sight gets no outline, but its children are still looked at.
    if (item.onScreen && &item != root.get()) outline(canvas, item.screenBox);
    for (const auto& child : item.a) outlineTree(canvas, *child);
}

void TpagePanel::paintOverlay(plat::Canvas& canvas) {
    if (showallboxes)
        for (const auto& child : root->a) outlineTree(canvas, *child);
    const int t = tool();
    Tview* v = View();
    if ((t == pageTool::zoom || t == pageTool::rectangle) && leftDown() && v) {
        canvas.setBrushStyle(plat::BrushStyle::Clear);
        canvas.setPen(Tos::dottedpen(t == pageTool::zoom ? kBlue : kRed));
        // A drag may run in any direction, so the corners are sorted: from x 300 back to 100 gives
        // left 100 and right 300.
        canvas.rectangle({std::min(v->downx, v->cursorx), std::min(v->downy, v->cursory),
                          std::max(v->downx, v->cursorx), std::max(v->downy, v->cursory)});
    }
    if (t != pageTool::edit || !fitem) return;
    canvas.setPen(Tos::solidpen(kRed));
    canvas.setFontSize(os->fontsize());
    if (fitem != root.get() && fitem->parent) Tos::anchor(canvas, fitem->parent->screenBox.left, fitem->parent->screenBox.top);
    // While an item is held with the left button, its whole subtree is outlined and the type name
    // is left out. Otherwise only the item itself gets an outline, and its type shows beside the
    // cursor.
    if (leftDown() && itemHit > 0) {
        auto all = [&](auto& self, TpageItem& item) -> void {
            outline(canvas, item.screenBox);
            for (const auto& child : item.a) self(self, *child);
        };
        all(all, *fitem);
        return;
    }
    if (fitem != root.get()) outline(canvas, fitem->screenBox);
    if (itemHit != 0 && v) haloText(canvas, v->cursorx + 8, v->cursory - 20, Tproject::itemTypeName(fitem->fType));
}

// --- the new project ---

void TpagePanel::newProject() {
    // Empties the map, the live layer's backup and the page, then loads the defaults and, where
    // one is set, the page template. Without a project or map nothing is touched.
    Tmap* m = project ? project->fmap : nullptr;
    if (!m) return;
    // The setting concerns clearing the live layer, so it is read before the map is cleared.
    if (preferences) preserveData = preferences->readB("Preserve data field definitions when clearing live layer", true);
    log("newProject doit 1");
    m->clear();
    if (m->liveLayer->backUp) m->liveLayer->backUp->clear();
    root->clear();
    // These may point to items that root->clear() has just removed, so they are dropped before
    // anything can use them.
    fitem = downItem = mapItem = nullptr;
    log("newProject doit 2");
    std::string pageTemplate = preferences ? preferences->read("layout", "") : "";
    // A template whose file is gone counts as none, so the new project still opens, with the
    // default page.
    if (!pageTemplate.empty() && !os->FileExists(pageTemplate)) pageTemplate.clear();
    log("newProject doit 3");
    project->UseRelativePaths = !preferences || preferences->readB("Use relative paths when saving projects", true);
    log("newProject doit 4");
    project->loadFromFile(root.get(), "");
    takeNewProjectStyles(*m->ssr);
    if (hooks.newProjectOptions) hooks.newProjectOptions(*m);
    // With no template, no hook or a failed load it ends here, and the steps below, which depend
    // on the template's boxes, are skipped.
    if (pageTemplate.empty() || !hooks.loadBoxes || !hooks.loadBoxes(*root, pageTemplate)) return;
    // The first item of the template is taken as the map box, so a template has to list it first;
    // an empty page has none.
    project->mapBox = root->getcount() > 0 ? root->getItem(0) : nullptr;
    redraw();
    m->setChanged(true);
    // The template may have another page size, so the panel takes over the root's millimetres.
    setwid(root->widthmm);
    sethei(root->heightmm);
    log("newProject doit 5: " + Tos::DoubleToStrUK(root->widthmm, 2) + " " + Tos::DoubleToStrUK(root->heightmm, 2));
}
