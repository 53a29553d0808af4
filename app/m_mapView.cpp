// The map view's bitmaps, its five redraws and its paint.
#include "app/m_mapView.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <exception>
#include <numbers>

#include "app/m_palette.h"
#include "app/m_undoBackUp.h"
#include "editing/e_overlayPainter.h"
#include "editing/e_rgnJoin.h"
#include "editing/e_rgnUI.h"
#include "foundation/i_base_log.h"
#include "foundation/i_base_os.h"
#include "foundation/i_base_units.h"
#include "foundation/i_base_view.h"
#include "platform/application.h"
#include "platform/canvas.h"
#include "platform/drag_drop.h"
#include "platform/pen.h"
#include "platform/timer.h"
#include "project/p_captions.h"
#include "project/p_livelayer.h"
#include "project/p_buttonPanel.h"
#include "project/p_map.h"
#include "project/p_markers.h"
#include "project/p_markers_draw.h"
#include "project/p_preferences.h"
#include "project/p_project.h"
#include "vector/i_Dra_gob.h"

namespace {

// These colours keep red in the lowest byte and blue in the third, while the bitmaps' 32-bit pixel
// words have blue lowest, so the constants cannot be written straight into a row.
constexpr int kWhite = 0xFFFFFF, kBlack = 0, kRed = 0x0000FF, kBlue = 0xFF0000, kNavy = 0x800000, kAqua = 0xFFFF00,
              kYellow = 0x00FFFF;
constexpr int kRedrawMilliseconds = 400;
constexpr int kCrossArm = 50;
constexpr int kLabelGap = 12;  // pixels between a rubber band and its length

// The geometric solid pen, two pixels wide, of cut lines and grown seeds.
plat::Pen thickRedPen() { return plat::Pen{false, 2, kRed, plat::PenStyle::Solid, {}}; }

// The cast holds for 32-bit bitmaps alone; fit sets that format on the view's own three. The row
// number is not checked here, so callers clip first.
std::uint32_t* row32(plat::Bitmap& bm, int y) { return reinterpret_cast<std::uint32_t*>(bm.scanLine(y)); }
const std::uint32_t* row32(const plat::Bitmap& bm, int y) {
    return reinterpret_cast<const std::uint32_t*>(bm.scanLine(y));
}

// The source rectangle of one 32-bit bitmap copied to (at) of another, both clipped.
void copyPixels(const plat::Bitmap& from, plat::Rect source, plat::Bitmap& to, plat::Point at) {
    const int dx = at.x - source.left, dy = at.y - source.top;
    source = intersect(source, {0, 0, from.width(), from.height()});
    // The second clip is the destination's bounds moved back into source coordinates. Copying
    // columns 0 to 99 to x = -30 gives dx = -30, so the source starts at column 30 and columns 30
    // to 99 land on 0 to 69.
    source = intersect(source, {-dx, -dy, to.width() - dx, to.height() - dy});
    if (isEmpty(source)) return;
    // Rows are copied with memcpy, so the two bitmaps must be different ones.
    const std::size_t bytes = static_cast<std::size_t>(source.width()) * 4;
    for (int y = source.top; y < source.bottom; ++y)
        std::memcpy(row32(to, y + dy) + source.left + dx, row32(from, y) + source.left, bytes);
}

// Each channel c becomes c + (255 - c) x percent / 100, rounded: white laid over at percent.
void paleTint(plat::Bitmap& bm, plat::Rect rect, int percent) {
    rect = intersect(rect, {0, 0, bm.width(), bm.height()});
    if (isEmpty(rect)) return;
    std::array<std::uint32_t, 256> channel{};
    // The table saves rounding at every pixel; at 40 percent a channel of 100 becomes 162. The
    // percentage must stay within 0 to 100, or an entry would leave its byte and spill into the
    // neighbouring channel when the pixel is packed.
    for (int c = 0; c < 256; ++c) channel[c] = static_cast<std::uint32_t>(std::lround(c + (255 - c) * percent / 100.0));
    for (int y = rect.top; y < rect.bottom; ++y) {
        std::uint32_t* p = row32(bm, y);
        for (int x = rect.left; x < rect.right; ++x) {
            const std::uint32_t v = p[x];
            p[x] = 0xFF000000u | channel[v >> 16 & 0xFF] << 16 | channel[v >> 8 & 0xFF] << 8 | channel[v & 0xFF];
        }
    }
}

}  // namespace

TMapPanel2::TMapPanel2(plat::Control* owner)
    : TqvControl(owner),
      redrawtimer(std::make_unique<plat::Timer>()),
      ui(std::make_unique<TrgnUI>()),
      backUp(std::make_unique<TundoBackUp>()) {
    redrawtimer->setInterval(kRedrawMilliseconds);
    redrawtimer->setEnabled(false);
    redrawtimer->onTimer = [this](plat::Object*) { doRedraw(redrawtimer.get()); };
    backUp->onRedrawLiveLayer = [this](TObject* s) { doRedrawLivelayer(s); };
    ui->uiMode = 1;
    // Without preferences the controller keeps the settings it was made with.
    if (preferences) {
        ui->withSounds = preferences->readB("Make sounds on cut, snap, and delete", true);
        ui->withAngleLabel = preferences->readB("show angles", false);
        ui->withStarTape = preferences->readB("star tape", false);
        ui->withLengthLabel = preferences->readB("show length", false);
        ui->withRtAngleGuidesPoly = preferences->readB("right angle guides for polygons", false);
        ui->withRtAngleGuidesLine = preferences->readB("right angle guides for lines", false);
        ui->withRtAngleGuidesTape = preferences->readB("right angle guides for tape", false);
    }
    if (!ui->painter) {
        painter = std::make_unique<ToverlayPainter>();
        ui->setPainter(painter.get());
    }
    brushEngine = std::make_unique<TRgnJoin>(ui->brush);
    // The controller gets a plain pointer to an engine the view owns, as with the painter above,
    // so both must outlive the controller.
    ui->j = brushEngine.get();
    bindEvents();
    bindController();
    // The style palette and the drops onto the map.
    palette = new TstylePalette(this);
    palette->onSelect = [this](TObject* s) { doSelectStyle(s); };
    palette->onHide = [this](TObject*) {
        if (panels.paletteClosed) panels.paletteClosed();
    };
    palette->polygonMode = [this] { return ui->addMode; };
    palette->onLiveChanged = [this] { doRedrawLivelayer(this); };
    drops_ = std::make_unique<plat::DropTarget>(*this);
    drops_->onDragOver = [this](plat::Control* source, int x, int y, bool& accept) { doDragOver(source, x, y, accept); };
    drops_->onDrop = [this](plat::Control* source, int x, int y) { doDragDrop(source, x, y); };
}

TMapPanel2::~TMapPanel2() {
    freeWheelTimer();
    redrawtimer.reset();
    // The controller goes while the painter and brush engine it points at still exist; being
    // members, they are destroyed after this body.
    ui.reset();
    backUp.reset();
    // The live layer belongs to the map and holds a plain pointer to this view's base bitmap. It
    // is cleared only while it still points here, so a bitmap given by another view is left alone.
    if (map_ && map_->liveLayer && map_->liveLayer->basebm == &basebm) map_->liveLayer->basebm = nullptr;
}

void TMapPanel2::setMap(Tmap* value) {
    freeWheelTimer();
    wheel.drop();
    if (map_ && map_ != value && map_->liveLayer && map_->liveLayer->basebm == &basebm)
        map_->liveLayer->basebm = nullptr;
    map_ = value;
    // This pointer leads into the former map's live layer, so it is dropped before anything can
    // draw from it; doResize or rebuildLive takes the new one.
    livebm = nullptr;
    dragLay = nullptr;
    palette->setMap(value);
    // With no map the margin has to become 0 here, because doResize reads it from a map alone.
    st.margin = map_ ? map_->dragMargin : 0;
    doResize(this);
}

Tview* TMapPanel2::getView() const { return map_ ? map_->view.get() : nullptr; }

void TMapPanel2::setTool(int code) {
    tool_ = code;
    palette->setTool(code);
    ui->setTool(code);
}

void TMapPanel2::Resize() {
    TqvControl::Resize();
    doResize(this);
}

void TMapPanel2::fit(plat::Bitmap& bm, std::unique_ptr<plat::Canvas>& canvas, int width, int height) {
    // The canvas is bound to the bitmap, so it must go before the size changes. Plain pointers to
    // the old canvas end with it, which is one reason the redraws set view->canvas again before
    // they draw.
    canvas.reset();
    bm.setPixelFormat(plat::PixelFormat::pf32bit);
    bm.setSize(width, height);
    canvas = std::make_unique<plat::Canvas>(bm);
}

void TMapPanel2::doResize(TObject*) {
    if (map_) st.margin = map_->dragMargin;
    if (!st.resize(width(), height())) return;
    fit(basebm, baseCanvas_, st.baseWidth(), st.baseHeight());
    fit(topbm, topCanvas_, st.clientWidth, st.clientHeight);
    fit(cursorbm, cursorCanvas_, st.clientWidth, st.clientHeight);
    cursorBox_ = {};
    const plat::Point corner = clientToScreen({0, 0});
    clipBox = {corner.x, corner.y, corner.x + st.clientWidth, corner.y + st.clientHeight};
    Tview* view = getView();
    if (view) {
        view->box = st.clientRect();
        if (map_->liveLayer) {
            // The order matters and is the same in rebuildLive: the base bitmap, already resized,
            // is handed over, the surface is fitted, and then the live bitmap's address is taken.
            map_->liveLayer->basebm = &basebm;
            map_->liveLayer->fitSurface();
            livebm = &map_->liveLayer->livebm;
        }
    }
    if (view && !st.supressRedraw) {
        doRedraw(this);
        view->box = st.clientRect();
    }
    if (map_) palette->setSsr(map_->ssr.get());
    if (buttonPanel) buttonPanel->update();
    ui->setView(view);
    // The controller takes up tool_ again after a resize, including a tool set through
    // setColumnTool, which had left the controller alone.
    ui->setTool(tool_);
}

void TMapPanel2::doRedraw(TObject*) {
    // Stopping the timer first makes a delayed redraw fire once, and lets a direct redraw cancel a
    // pending one. It happens even when the checks below end the call.
    redrawtimer->setEnabled(false);
    if (map_ && map_->project) st.readPreferences(map_->project->prefer);
    Tview* view = getView();
    if (!st.allows(TredrawLevel::full, view != nullptr) || !baseCanvas_) return;
    TredrawScope scope(reports_);
    TredrawSteps steps;
    if (panels.statusEscape) panels.statusEscape(true);
    try {
        // Each reach records the step about to run, so that failureText in the handler can say
        // where an exception came from. A new step needs its own call before its work.
        steps.reach("1");
        basebm.fill(kWhite);
        steps.reach("2");
        view->box = {0, 0, topbm.width(), topbm.height()};
        // Other paints point the view's canvas at the top or cursor bitmap for a while, so the
        // base bitmap is set as the target before the layers are drawn.
        view->canvas = baseCanvas_.get();
        view->bm = &basebm;
        steps.reach("3");
        steps.reach(TredrawSteps::layers);
        map_->Draw();
        steps.reach("4");
        backUp->g = map_->liveLayer.get();
        ui->updateCutter(0, 0);
        steps.reach("5");
        // The sender is the view and not the controller, so the whole live bitmap is rebuilt,
        // margins included, and the top bitmap is then composed through doRePaint.
        doRedrawLivelayer(this);
        steps.reach("6");
        if (palette->visible()) palette->setLay(palette->layer());
        steps.reach("7");
        if (panels.statusRedrawn) panels.statusRedrawn(view);
        if (panels.redrawn) panels.redrawn();
        steps.reach("8");
        setMouseCapture(false);
    } catch (const std::exception& e) {
        // An exception can arrive while the box is set for drawing, so the client box is put back
        // here; mouse moves and later paints work in client pixels.
        view->box = st.clientRect();
        log(steps.failureText() + " (" + e.what() + ")");
        reports_.fail(TreportKind::error, steps.failureText());
    }
}

void TMapPanel2::doRedrawLivelayer(TObject* sender) {
    Tview* view = getView();
    if (!st.allows(TredrawLevel::liveLayer, view != nullptr) || !map_->liveLayer || !topCanvas_) return;
    TredrawScope scope(reports_);
    if (panels.statusPercent) panels.statusPercent(false);
    // A rebuild asked for by the controller covers the visible part alone, which keeps editing
    // quick; other senders get the whole bitmap. rebuildLive catches standard exceptions itself,
    // so the repaint below still follows a failed one.
    rebuildLive(sender == ui.get());
    if (panels.statusPercent) panels.statusPercent(true);
    ui->g = map_->liveLayer.get();
    ui->onNeedRedrawLiveLayer = [this](TObject* s) { doRedrawLivelayer(s); };
    ui->repaintbox = st.clientRect();
    doRePaint(sender);
}

void TMapPanel2::baseToLive(const plat::Rect& rect) {
    // Both bitmaps share one coordinate system, so the rectangle keeps its place. The copy wipes
    // the old live objects and comes before the tint, so rebuilding the same area again does not
    // make it paler each time.
    copyPixels(basebm, rect, *livebm, {rect.left, rect.top});
    if (st.paleBackground) paleTint(*livebm, rect, TmapViewState::paleTintPercent);
}

void TMapPanel2::drawHitsOnLive(Tview& view) {
    plat::Canvas* canvas = map_->liveLayer->surfaceCanvas();
    if (!panels.drawDataHits || !canvas) return;
    // The canvas belongs to the live layer and is kept between draws, so the clip set here has to
    // be removed afterwards or it would cut off later drawing.
    canvas->selectClipRegion(plat::Region(view.box), plat::rgnCopy);
    panels.drawDataHits(view, *canvas);
    canvas->removeClip();
}

void TMapPanel2::rebuildLive(bool visibleOnly) {
    Tview& view = *getView();
    Tlivelayer& live = *map_->liveLayer;
    live.basebm = &basebm;
    live.fitSurface();
    livebm = &live.livebm;
    try {
        if (visibleOnly) {
            const plat::Rect dest = st.visibleInBase();
            // The world point at the client's middle is read with the client box in force, before
            // dest replaces the box below. Taking it after that change would measure it in the
            // wrong frame.
            view.box = st.clientRect();
            double cx = 0, cy = 0;
            view.worldXY(cx, cy, st.clientWidth / 2.0, st.clientHeight / 2.0);
            baseToLive(dest);
            // The view is shared by mouse handling and painting, so the temporary box and centre
            // are undone by restoreView once the visible part is drawn.
            ViewRec saved;
            view.saveView(saved);
            view.box = dest;
            view.centrex = cx;
            view.centrey = cy;
            drawHitsOnLive(view);
            live.Draw(view, false);
            view.restoreView(saved);
            takeMouse();
        } else {
            const plat::Rect whole{0, 0, livebm->width(), livebm->height()};
            baseToLive(whole);
            // This branch leaves the box at the whole live bitmap; doRePaint, which
            // doRedrawLivelayer calls next, sets it back to the client.
            view.box = whole;
            drawHitsOnLive(view);
            live.selectedShowVertices = ui->showVertices;
            live.Draw(view);
        }
    } catch (const std::exception& e) {
        log(std::string("Tmap doRedrawlivelayer (") + e.what() + ")");
        // The failure stays a warning and goes no further, so a full redraw carries on with its
        // remaining steps and the drawn layers still show.
        reports_.fail(TreportKind::warning, "Tmap doRedrawlivelayer");
    }
}

void TMapPanel2::Redraw(double x1, double y1, double x2, double y2) {
    Tview* view = getView();
    if (!st.allows(TredrawLevel::partial, view != nullptr) || !baseCanvas_ || !livebm) return;
    TredrawScope scope(reports_);
    TmapViewState::growPartialBox(view->mp(), x1, y1, x2, y2);
    view->box = st.clientRect();
    view->canvas = baseCanvas_.get();
    view->bm = &basebm;
    // The pixel rectangle of the redrawn part is in base bitmap coordinates; it is clipped because
    // the row copies and the tint below work on it.
    const plat::Rect rect = intersect(map_->Draw(*view, x1, y1, x2, y2), {0, 0, basebm.width(), basebm.height()});
    if (isEmpty(rect)) return;
    baseToLive(rect);
    Tlivelayer& live = *map_->liveLayer;
    if (live.getcount() > 0) {
        ViewRec saved;
        view->saveView(saved);
        view->box = rect;
        view->centrex = (x1 + x2) / 2;
        view->centrey = (y1 + y2) / 2;
        drawHitsOnLive(*view);
        live.Draw(*view, false);
        view->restoreView(saved);
    }
    const plat::Rect screen = intersect(st.onScreen(rect), st.clientRect());
    // Screen x goes back to bitmap x as screen + margin - dragx: with a margin of 100 and a drag
    // of 30, screen column 180 comes from column 250 of the live bitmap.
    copyPixels(*livebm, {screen.left + st.margin - st.dragx, screen.top + st.margin - st.dragy,
                         screen.right + st.margin - st.dragx, screen.bottom + st.margin - st.dragy},
               topbm, {screen.left, screen.top});
    toScreen(screen);
}

void TMapPanel2::composeTop() {
    // A live bitmap that is missing, or whose width does not match the base bitmap's, is passed
    // over; the layers then show without the live objects.
    const plat::Bitmap& source = livebm && livebm->width() == basebm.width() ? *livebm : basebm;
    const plat::Point at = st.liveOrigin();
    copyPixels(source, {0, 0, source.width(), source.height()}, topbm, at);
    for (const plat::Rect& strip : st.bareStrips()) Tos::NullFill(*topCanvas_, strip);
}

void TMapPanel2::doRePaint(TObject*) {
    if (!topCanvas_) return;
    TredrawScope scope(reports_);
    // The top bitmap is about to be renewed, and Paint would otherwise lay the old cursor pixels
    // over it.
    cursorBox_ = {};
    composeTop();
    Tview* view = getView();
    if (view) {
        view->box = st.clientRect();
        if (ui->withPanFrame) {
            ViewRec saved;
            view->saveView(saved);
            view->canvas = topCanvas_.get();
            // The frame follows the pan by moving the centre the other way. At 2 world units a
            // pixel, a drag of 30 pixels right takes 60 from centrex; y has the opposite sign
            // because screen y runs down and world y up.
            view->centrex -= st.dragx * view->mp();
            view->centrey += st.dragy * view->mp();
            ui->DrawPanFrame(*view);
            view->restoreView(saved);
        }
    }
    if (st.withCentreCross) drawCentreCross();
    // A dragged marker takes the place of the tool overlay. The index is checked against the
    // present count, since markerHit is kept between events while the markers can change.
    if (view && ui->dragging && markerHit >= 0 && markerHit < map_->liveLayer->markers->getcount()) {
        plat::Canvas* canvas = view->canvas;
        view->canvas = topCanvas_.get();
        drawMarker(*map_->liveLayer->markers, *view, markerHit);
        view->canvas = canvas;
    } else {
        drawToolOverlay();
    }
    toScreen();
}

void TMapPanel2::drawTemporaryLine() {
    const Tpoints& pts = ui->cutterPts;
    if (pts.empty()) return;
    plat::Canvas& c = *topCanvas_;
    std::vector<plat::Point> line;
    for (const TPoint& p : pts) line.push_back({p.x, p.y});
    if (line.size() > 1) {
        c.setPen(thickRedPen());
        c.polyline(line);
    }
    c.setBrushStyle(plat::BrushStyle::Solid);
    c.setBrushColour(kAqua);
    for (const plat::Point& p : line) {
        const plat::Rect dot{p.x - 3, p.y - 3, p.x + 3, p.y + 3};
        // The dot is drawn twice: the second ellipse lays a thin black outline over the thick red
        // one. A single point gives a dot without a line.
        c.setPen(thickRedPen());
        c.ellipse(dot);
        c.setPen(plat::solidPen(kBlack));
        c.ellipse(dot);
    }
}

void TMapPanel2::highlightLabel(plat::Canvas& c) {
    if (captionHit < 0) return;
    try {
        // Captions are placed in base bitmap coordinates, so the shift by minus the margin brings
        // the mark into client pixels.
        c.setWorldTransform({1, 0, 0, 1, double(-st.margin), double(-st.margin)});
        map_->liveLayer->captions->Highlight(c, captionHit);
    } catch (const std::exception& e) {
        log(std::string("doRePaint: label highlight (") + e.what() + ")");  // the label shows unmarked
    }
    // The transform is reset outside the try block, so a failed highlight does not leave later
    // drawing on this canvas shifted.
    c.setWorldTransform({});
}

void TMapPanel2::drawSeed(plat::Canvas& c, int grow) {
    Tlivelayer& live = *map_->liveLayer;
    if (ui->fseedIndex < 0 || ui->fseedIndex >= live.getcount()) return;
    const Tgob& g = *live.getItem(ui->fseedIndex);
    int x = 0, y = 0;
    getView()->screenXY(g.seedx(), g.seedy(), x, y);
    // screenXY works from the view's centre, which stays put during a pan, so the pan offset is
    // added to keep the square on its object.
    x += st.dragx;
    y += st.dragy;
    // The square is 7 pixels wide, from x - 3 up to but not including x + 4; a cursor paint's grow
    // of 2 makes it 11.
    const plat::Rect square = grown(plat::Rect{x - 3, y - 3, x + 4, y + 4}, grow);
    c.setBrushStyle(plat::BrushStyle::Solid);
    c.setBrushColour(grow ? kAqua : kYellow);
    c.setPen(grow ? thickRedPen() : plat::solidPen(kBlue));
    c.rectangle(square);
}

void TMapPanel2::drawCentreCross() {
    plat::Canvas& c = *topCanvas_;
    const int x = st.clientWidth / 2, y = st.clientHeight / 2;
    c.setPen(Tos::dottedpen(kRed));
    c.polyline({{x - kCrossArm, y}, {x + kCrossArm, y}});
    c.polyline({{x, y - kCrossArm}, {x, y + kCrossArm}});
}

void TMapPanel2::drawToolOverlay() {
    Tview* view = getView();
    if (!view) return;
    plat::Canvas& c = *topCanvas_;
    if (tool_ == mapTool::pan || tool_ == mapTool::zoom) drawTemporaryLine();
    if (tool_ == mapTool::edit) {
        drawSeed(c, 0);
        highlightLabel(c);
    }
    if (tool_ == mapTool::data && panels.drawDataHits) panels.drawDataHits(*view, c);
    if (!ui->dragging) return;
    // The corners are sorted, because the pointer may be above or left of the press point and an
    // inverted rectangle would give negative sizes.
    const plat::Rect band{std::min(view->downx, view->cursorx), std::min(view->downy, view->cursory),
                          std::max(view->downx, view->cursorx), std::max(view->downy, view->cursory)};
    switch (tool_) {
        case mapTool::zoom: drawZoomBox(); break;
        case mapTool::rectangle:
        case mapTool::makeExtract:
            c.setBrushStyle(plat::BrushStyle::Clear);
            c.setPen(Tos::dottedpen(kBlue));
            c.rectangle(band);
            if (tool_ == mapTool::makeExtract) {
                // The extract tool keeps the box's moving corner for its release and leaves before
                // the length labels.
                boxx = view->cursorx;
                boxy = view->cursory;
                break;
            }
            if (band.width() > TmapViewState::shapePixels)
                lengthLabel(band.width() * view->mp(), (band.left + band.right) / 2, band.top - kLabelGap, 0);
            if (band.height() > TmapViewState::shapePixels) {
                // The height label goes on the side the pointer is on, and its 900 tenths of a
                // degree turn it to read upwards.
                const int side = view->cursorx >= view->downx ? band.right + kLabelGap : band.left - kLabelGap;
                lengthLabel(band.height() * view->mp(), side, (band.top + band.bottom) / 2, 900);
            }
            break;
        case mapTool::circle: {
            const int r = static_cast<int>(std::lround(std::hypot(view->cursorx - view->downx, view->cursory - view->downy)));
            // Besides hiding tiny circles, this keeps length well above 0 for the divisions below.
            // The break still passes through the brush reset after the switch.
            if (r < 5) break;
            c.setBrushStyle(plat::BrushStyle::Clear);
            c.setPen(Tos::dottedpen(kBlue));
            c.ellipse({view->downx - r, view->downy - r, view->downx + r, view->downy + r});
            c.polyline({{view->downx, view->downy}, {view->cursorx, view->cursory}});
            const double dx = view->cursorx - view->downx, dy = view->cursory - view->downy;
            const double length = std::hypot(dx, dy);
            // 12 pixels off the middle of the radius, on its upper side, turned along it
            const double nx = dy / length, ny = -dx / length;
            // A radius going 30 right and 40 down has length 50 and normal (0.8, -0.6), so the
            // label sits 9.6 pixels right and 7.2 up from its middle. The opposite drag gives
            // (-0.8, 0.6), which side turns back to the same place.
            const double side = ny <= 0 ? 1 : -1;
            // dy is negated because screen y runs down. A radius going 30 left and 40 up gives
            // 1269, and the 1800 added for leftward radii makes 3069, the same direction as -531,
            // so the text is not upside down.
            const int tenths = static_cast<int>(std::lround(std::atan2(-dy, dx) * 1800 / std::numbers::pi));
            lengthLabel(length * view->mp(), static_cast<int>(std::lround((view->downx + view->cursorx) / 2.0 + side * nx * kLabelGap)),
                        static_cast<int>(std::lround((view->downy + view->cursory) / 2.0 + side * ny * kLabelGap)),
                        dx < 0 ? tenths + 1800 : tenths);
            break;
        }
        default: break;
    }
    // The shapes above leave the brush clear; filled drawing that comes later on this canvas needs
    // it solid.
    c.setBrushStyle(plat::BrushStyle::Solid);
}

void TMapPanel2::lengthLabel(double length, int x, int y, int tenths) {
    Tview& view = *getView();
    if (!view.units) return;
    const Tunits& u = *view.units;
    const std::string text = u.LengthStrEx(length, u.appropriateDecPlaces(view.scale()), false) + " " + u.LinearUnitStr();
    plat::Canvas& c = *topCanvas_;
    plat::Font font = c.font();
    font.escapement = tenths;
    c.setFont(font);
    c.setOpaqueText(false);
    c.setTextAlign(plat::taCenter | plat::taBaseline);
    c.setFontColour(TmapViewState::haloColour);
    // The halo is the text drawn at the eight neighbouring pixels; the black text must come after
    // it to stay on top.
    for (int dx = -1; dx <= 1; ++dx)
        for (int dy = -1; dy <= 1; ++dy)
            if (dx || dy) c.textOut(x + dx, y + dy, text);
    c.setFontColour(kBlack);
    c.textOut(x, y, text);
    // The canvas is kept for later text, and drawZoomBox does not set a font angle of its own, so
    // a turn left here would tilt its scale text.
    font.escapement = 0;
    c.setFont(font);
    c.setTextAlign(plat::taLeft | plat::taTop);
}

void TMapPanel2::drawZoomBox() {
    Tview& view = *getView();
    plat::Canvas& c = *topCanvas_;
    c.setBrushStyle(plat::BrushStyle::Clear);
    c.setPen(Tos::dottedpen(kBlue));
    c.rectangle({std::min(view.downx, view.cursorx), std::min(view.downy, view.cursory),
                 std::max(view.downx, view.cursorx), std::max(view.downy, view.cursory)});
    const TzoomBox box =
        st.zoomBox(view.downx, view.downy, view.cursorx, view.cursory, topbm.width(), topbm.height(), view.scale());
    // Without a usable scale there is no result to show, and the rubber band alone remains.
    if (box.scale <= 0) return;
    // The tint writes straight into the bitmap's rows, so it has to be clipped to them; the frame
    // and the scale text go through the canvas and use the unclipped box.
    const plat::Rect inside = intersect(box.result, st.clientRect());
    if (!isEmpty(inside)) {
        for (int y = inside.top; y < inside.bottom; ++y) {
            std::uint32_t* p = row32(topbm, y);
            for (int x = inside.left; x < inside.right; ++x) {
                const std::uint32_t v = p[x];
                // blue laid over at 10 percent
                const auto mix = [](std::uint32_t ch, std::uint32_t to) { return (ch * 9 + to + 5) / 10; };
                // Adding 5 before dividing by 10 rounds to the nearest value: a channel of 100
                // becomes 90 in red and green and 116 in blue.
                p[x] = 0xFF000000u | mix(v >> 16 & 0xFF, 0) << 16 | mix(v >> 8 & 0xFF, 0) << 8 | mix(v & 0xFF, 0xFF);
            }
        }
    }
    c.setPen(Tos::dottedpensparse(kNavy, 3));
    c.rectangle(box.result);
    c.setFontColour(kBlue);
    c.setOpaqueText(false);
    c.setTextAlign(plat::taLeft | plat::taBottom);
    c.textOut(box.result.left, box.result.bottom, Tos::DoubleToStrUK(box.scale, 2));
}

void TMapPanel2::copyTopToCursor(const plat::Rect& rect) { copyPixels(topbm, rect, cursorbm, {rect.left, rect.top}); }

void TMapPanel2::doCursorPaint(TObject*) {
    Tview* view = getView();
    if (!view || !cursorCanvas_ || isEmpty(ui->repaintbox)) return;
    // The extra 8 pixels leave room for drawing that reaches past the controller's box, such as
    // wide pens and the grown seed square.
    plat::Rect box = intersect(grown(ui->repaintbox, 8), st.clientRect());
    // Fresh top pixels wipe the previous cursor drawing from the box. The drawing itself goes to
    // the cursor bitmap, so the top bitmap stays as doRePaint composed it.
    copyPixels(topbm, box, cursorbm, {box.left, box.top});
    try {
        plat::Canvas* canvas = view->canvas;
        view->canvas = cursorCanvas_.get();
        ui->doRepaint();
        if (ui->fseedIndex >= 0) {
            drawSeed(*cursorCanvas_, 2);
            box = grown(box, 1);
        }
        if (captionHit >= 0) {
            // highlightLabel draws in a frame shifted by the margin, so the cursor is moved into
            // that frame for the call. It catches standard exceptions itself, so the subtraction
            // below still runs after a failed highlight.
            view->cursorx += st.margin;
            view->cursory += st.margin;
            highlightLabel(*cursorCanvas_);
            view->cursorx -= st.margin;
            view->cursory -= st.margin;
        }
        view->canvas = canvas;
    } catch (const std::exception& e) {
        log(std::string("doCursorPaint (") + e.what() + ")");  // the next repaint puts it right
    }
    // Paint lays exactly this part of the cursor bitmap over the top bitmap, so it is set before
    // the box is marked for painting.
    cursorBox_ = intersect(box, st.clientRect());
    toScreen(cursorBox_);
}

void TMapPanel2::pingCentre() {
    if (!pingTimer_) {
        pingTimer_ = std::make_unique<plat::Timer>();
        pingTimer_->setInterval(20);
        pingTimer_->onTimer = [this](plat::Object*) {
            // Counting down from 26, the ticks show 25 to 4, drawn at twice that as radii of 50 to
            // 8 pixels. The 23rd tick sets 0 and stops the timer, and its invalidate removes the
            // last circle.
            if (--pingRadius_ < 4) {
                pingRadius_ = 0;
                pingTimer_->setEnabled(false);
            }
            invalidate();
        };
    }
    // A second call during a ping starts it over from the largest circle, reusing the timer.
    pingRadius_ = 26;
    pingTimer_->setEnabled(true);
}

void TMapPanel2::ZoomPaint(double zoomscale) {
    Tview* view = getView();
    // The negated test turns away NaN as well as zero and negative scales, before the divisions by
    // zoomscale.
    if (!view || !topCanvas_ || !(zoomscale > 0)) return;
    Tos::NullFill(*topCanvas_, st.clientRect());
    const int w = topbm.width() + st.margin, h = topbm.height() + st.margin;
    const int hw = static_cast<int>(std::lround(view->scale() / zoomscale * w / 2));
    const int hh = static_cast<int>(std::lround(view->scale() / zoomscale * h / 2));
    const int cx = topbm.width() / 2, cy = topbm.height() / 2;
    const plat::Bitmap& source = livebm ? *livebm : basebm;
    // The kept pixels are stretched and nothing is redrawn: halving the scale figure from 10000 to
    // 5000 makes the ratio 2 and doubles the picture.
    Tos::BitmapToBox(*topCanvas_, source, {cx - hw, cy - hh, cx + hw, cy + hh});
    cursorBox_ = {};
    toScreen();
}

void TMapPanel2::doDrawNewObject(TObject* sender) {
    Tview* view = getView();
    if (sender != ui.get() || !view || !livebm || ui->newIndex < 0) return;
    view->box = st.clientRect();
    double cx = 0, cy = 0;
    view->worldXY(cx, cy, st.clientWidth / 2.0, st.clientHeight / 2.0);
    ViewRec saved;
    view->saveView(saved);
    view->box = st.visibleInBase();
    view->centrex = cx;
    view->centrey = cy;
    // Only the new object is drawn, on top of the live bitmap as it stands: no base pixels are
    // copied first, and the top bitmap is not composed here.
    const TiList only{ui->newIndex};
    map_->liveLayer->Draw(*view, false, &only);
    view->restoreView(saved);
    takeMouse();
}

void TMapPanel2::toScreen() { invalidate(); }

void TMapPanel2::toScreen(const plat::Rect& rect) { invalidate(rect); }

void TMapPanel2::Paint(plat::Canvas& canvas) {
    // Before the first resize the top bitmap has no pixels to copy.
    if (topbm.width() == 0) return;
    const plat::Rect client{0, 0, topbm.width(), topbm.height()};
    canvas.copyRect(client, topbm, client, plat::Canvas::srcCopy);
    if (!isEmpty(cursorBox_)) canvas.copyRect(cursorBox_, cursorbm, cursorBox_, plat::Canvas::srcCopy);
    if (pingRadius_ > 0) {
        const int x = st.clientWidth / 2, y = st.clientHeight / 2, r = 2 * pingRadius_;
        canvas.setBrushStyle(plat::BrushStyle::Clear);
        // The circle goes on the screen's canvas and not into the top bitmap, so the next paint
        // removes it; inverting keeps it visible on light and dark maps.
        canvas.setInvertMode(true);
        canvas.ellipse({x - r, y - r, x + r, y + r});
        canvas.setInvertMode(false);
    }
}
