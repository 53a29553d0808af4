// The map view's input: presses, moves and releases sorted out by tool (pan, zoom, the
// shape tools, markers), keys, and the wheel zoom with its preview.
#include <algorithm>
#include <cmath>

#include <utility>

#include "app/m_mapView.h"
#include "app/m_palette.h"
#include "app/m_undoBackUp.h"
#include "editing/e_rgnUI.h"
#include "foundation/i_base_os.h"
#include "foundation/i_base_units.h"
#include "foundation/i_base_view.h"
#include "platform/application.h"
#include "platform/canvas.h"
#include "platform/timer.h"
#include "geometry/i_LL.h"
#include "project/p_backup.h"
#include "project/p_captions.h"
#include "project/p_livelayer.h"
#include "project/p_map.h"
#include "project/p_markers.h"
#include "project/p_project.h"
#include "controls/i_messages.h"
#include "foundation/i_Font.h"
#include "style/i_style.h"
#include "vector/i_Dra_gob.h"

namespace {

// Virtual-key codes the view answers.
constexpr int vkBack = 8, vkEscape = 27, vkSpace = 32, vkLeft = 37, vkUp = 38, vkRight = 39, vkDown = 40,
              vkDelete = 46;
constexpr int kSnapSound = 1;

bool down(plat::ShiftState shift, unsigned bit) { return (shift & bit) != 0; }

void snapSound() {
    if (os) os->sound(kSnapSound);
}

}  // namespace

// Connects the platform's events to the handlers below. A sender that is not a TObject arrives as
// null. A key the view has answered goes back as 0 through the reference. The wheel event's own
// position is dropped, because the gesture anchors at the cursor the view already holds.
void TMapPanel2::bindEvents() {
    onMouseDown = [this](plat::Object* s, plat::MouseButton b, plat::ShiftState shift, int x, int y) {
        doMouseDown(dynamic_cast<TObject*>(s), b, shift, x, y);
    };
    onMouseUp = [this](plat::Object* s, plat::MouseButton b, plat::ShiftState shift, int x, int y) {
        doMouseUp(dynamic_cast<TObject*>(s), b, shift, x, y);
    };
    onMouseMove = [this](plat::Object* s, plat::ShiftState shift, int x, int y) {
        doMouseMove(dynamic_cast<TObject*>(s), shift, x, y);
    };
    onMouseEnter = [this](plat::Object* s) { doMouseEnter(dynamic_cast<TObject*>(s)); };
    onMouseLeave = [this](plat::Object* s) { doMouseLeave(dynamic_cast<TObject*>(s)); };
    onKeyDown = [this](plat::Object*, int& key, plat::ShiftState shift) {
        if (doKeyDown(key, shift)) key = 0;
    };
    onKeyUp = [this](plat::Object*, int& key, plat::ShiftState shift) {
        if (doKeyUp(key, shift)) key = 0;
    };
    onMouseWheel = [this](plat::Object*, plat::ShiftState, int delta, int, int, bool& handled) {
        handled = doWheel(delta);
    };
}

// Lets the editing controller call back into the panel for redraws, backups, menus and new
// objects. The callbacks hold a bare this, so the controller must not call them once the panel is
// gone.
void TMapPanel2::bindController() {
    ui->onNeedRedraw = [this](TObject* s) { doRedraw(s); };
    ui->onNeedRedrawLiveLayer = [this](TObject* s) { doRedrawLivelayer(s); };
    ui->onNeedPaint = [this](TObject* s) { doCursorPaint(s); };
    ui->onDrawNewObject = [this](TObject* s) { doDrawNewObject(s); };
    ui->onNeedLiveMove = [this](Tview& v) { doMove(v); };
    ui->onWantBackup = [this](TgobArray& g) { backUp->doMakeBackup(&g); };
    ui->onWantGrayObject = [this](Tgob& g) { doGrayObject(g); };
    ui->onNewObject = [this](TObject*) { doNewObject(this); };
    // Only whether a layer was given counts here: doSelect receives the controller or null, not
    // the layer itself.
    ui->onSelect = [this](TgobArray* layer) { doSelect(layer ? ui.get() : nullptr); };
    ui->onEditAttributes = [this](TgobArray& layer) { doEditAttributes(layer); };
    ui->onGetSnap = [this](Tview& v) { doGetSnap(v); };
    ui->onMacro = [this](TObject* s) { doMacro(s); };
    ui->onShowActions = [this](TObject* s) { doShowActions(s); };
    ui->onNeedRightMenu = [this](TeditMenu& m) { doRightMenu(m); };
    ui->onOtherTag = [this](int tag) {
        if (panels.liveMenuClick) panels.liveMenuClick(tag);
    };
}

// Offers the press to one taker after another: a palette drag, a marker, the picker, the colour
// measurer, a caption, and last the controller. The order matters, because a taker that returns
// early keeps the press from ui->MouseDown.
void TMapPanel2::doMouseDown(TObject*, plat::MouseButton button, plat::ShiftState shift, int x, int y) {
    Tview* view = getView();
    if (!view) return;
    pressButton_ = button;
    view->box = st.clientRect();
    // A press where the last move ended keeps the cursor that move left, snapped to a vertex, an
    // edge or a guide; a press anywhere else takes its own point.
    if (x != lastMoveX_ || y != lastMoveY_) {
        view->cursorx = x;
        view->cursory = y;
        view->worldXY(view->worldx, view->worldy, x, y);
    }
    // The palette's drags: an object dragged to the palette or onto another object.
    if (button == plat::MouseButton::Right && tool_ == mapTool::edit && palette->visible() && dragObject(x, y)) {
        pressDragged_ = true;
        return;
    }
    if (button == plat::MouseButton::Left && markerHit >= 0) {
        if (tool_ == mapTool::edit) {
            // This press never reaches the controller, so the drag state and the down point are
            // set here. doMouseMove moves the marker only while ui->dragging is true, and
            // doMouseUp measures from the down point whether it was a click.
            ui->dragging = true;
            view->downx = x;
            view->downy = y;
            map_->liveLayer->hits().clear();
            return;
        }
        const Tmarkers& markers = *map_->liveLayer->markers;
        // With other tools a press on a marker is moved onto the marker's own position. screenXY
        // overwrites x and y, so the controller below receives the marker's pixel and not the
        // mouse's. markerHit dates from an earlier hover, hence the check against the count.
        if (markerHit < markers.getcount()) {
            const xyrec at = markers.getItem(markerHit)->xy[0][0];
            view->worldx = at.x;
            view->worldy = at.y;
            view->screenXY(at.x, at.y, x, y);
            view->cursorx = x;
            view->cursory = y;
        }
    }
    if (tool_ == mapTool::picker && dragObject(x, y)) return;
    if (tool_ == mapTool::colourMeasurer) {
        // The capture lets the release arrive even when the mouse has left the panel by then;
        // doMouseUp gives it back and picks the colour.
        setMouseCapture(true);
        return;
    }
    if (captionHit >= 0 && tool_ == mapTool::edit) {
        // Captions are measured in pixels of the base bitmap, which starts one margin outside the
        // client. With a margin of 50, screen pixel 10 is 60 there.
        view->downx = x + st.margin;
        view->downy = y + st.margin;
        map_->liveLayer->captions->startx = view->downx;
        map_->liveLayer->captions->starty = view->downy;
        return;
    }
    if (tool_ == mapTool::data) ui->allowMultipleHits = true;
    // The view is stored before the gesture changes it, so that Shift with Backspace can bring it
    // back.
    if (tool_ == mapTool::pan || tool_ == mapTool::zoom) backUp->addView(*view);
    // Forgets the box of the last zoom; otherwise a plain click could take that old scale in
    // endZoom instead of halving or doubling.
    if (tool_ == mapTool::zoom) st.zoomscale = 0;
    ui->MouseDown(this, button, shift, x, y);
}

// Updates the view's cursor, then either carries on a running drag or, when nothing is dragged,
// looks for what lies under the cursor. Hits found by hovering are what the next press acts on.
void TMapPanel2::doMouseMove(TObject*, plat::ShiftState shift, int x, int y) {
    Tview* view = getView();
    if (!view || printing) return;
    lastMoveX_ = x;
    lastMoveY_ = y;
    view->box = st.clientRect();
    view->cursorx = x;
    view->cursory = y;
    view->worldXY(view->worldx, view->worldy, x, y);
    if (panels.statusView) panels.statusView(view);
    if (tool_ == mapTool::edit && down(shift, plat::ssLeft) && captionHit >= 0) {
        // The cursor is shifted into base-bitmap pixels only for the captions' drag and set back
        // before the repaint, which expects client pixels.
        view->cursorx += st.margin;
        view->cursory += st.margin;
        map_->liveLayer->captions->drag(*view);
        view->cursorx = x;
        view->cursory = y;
        doRePaint(this);
        return;
    }
    ui->setView(view);
    ui->MouseMove(this, shift, x, y);
    if (ui->dragging) {
        if (markerHit >= 0 && tool_ == mapTool::edit) {
            if (markerHit < map_->liveLayer->markers->getcount())
                map_->liveLayer->markers->getItem(markerHit)->xy[0][0] = {view->worldx, view->worldy};
            doRePaint(this);
            return;
        }
        switch (tool_) {
            case mapTool::pan:
                // The offset is counted from the press, not from the last move, so it does not add
                // up: a press at 100 and a cursor at 130 give 30 however many moves lay between.
                st.drag(x - view->downx, y - view->downy);
                ui->updateCutter(st.dragx, st.dragy);
                doRePaint(this);
                return;
            case mapTool::zoom:
            case mapTool::rectangle:
            case mapTool::circle:
            case mapTool::makeExtract: doRePaint(this); return;
            case mapTool::data:
            case mapTool::select:
                ui->repaintbox = st.clientRect();
                doCursorPaint(this);
                return;
            case mapTool::edit:
                if (down(shift, plat::ssShift)) ui->repaintbox = st.clientRect();
                if (ui->polyHit >= 0)
                    doRePaint(this);
                else
                    doCursorPaint(this);
                return;
            default: return;
        }
    }
    // Reached only when the controller has no drag going, so a dragged marker keeps its index. The
    // reach is 3 pixels in world units, or 6 units when a pixel covers 2. A marker found here also
    // keeps the tool's own hover work below from running.
    markerHit = map_->liveLayer->markers->hitOne(view->worldx, view->worldy, 3 * view->mp());
    if (markerHit >= 0) return setCursor(plat::Cursor::HandPoint);
    setCursorIndex(tool_);
    if (tool_ == mapTool::colourMeasurer) return measureColour(x, y);
    if (tool_ == mapTool::line && down(shift, plat::ssCtrl) && !ui->cutter.empty()) {
        addStraightVertices();
        ui->repaintbox = view->box;
        doCursorPaint(this);
    } else if (tool_ == mapTool::edit) {
        hoverEdit();
    }
}

// Shows the colour under the cursor as text and a filled circle. The colour is read from topbm
// while the label is drawn through cursorCanvas_, so the label does not disturb the next reading.
void TMapPanel2::measureColour(int x, int y) {
    if (!cursorCanvas_ || x < 0 || y < 0 || x >= topbm.width() || y >= topbm.height()) return;
    const int colour = topbm.pixel(x, y);
    const plat::Rect label{x, y - 4, x + 200, y + 40};
    // The box spans the old label and the new one: copying the top bitmap over it wipes the old
    // text, and sending the same box to the screen shows both changes. Afterwards cursorBox_ holds
    // just the new label, ready for the next wipe.
    const plat::Rect box = intersect(unite(cursorBox_, label), st.clientRect());
    copyTopToCursor(box);
    const auto word = [](const char* term) { return os ? os->wd("general", term) : std::string(term); };
    // Red sits in the lowest byte, then green, then blue, so 0x0000FF reads as red=255, green=0,
    // blue=0.
    const std::string text = word("red") + "=" + std::to_string(colour & 0xFF) + ", " + word("green") + "=" +
                             std::to_string(colour >> 8 & 0xFF) + ", " + word("blue") + "=" +
                             std::to_string(colour >> 16 & 0xFF);
    plat::Canvas& c = *cursorCanvas_;
    c.setFontColour(0);
    c.setOpaqueText(false);
    if (fontman) fontman->TopTextOut(c, x + 8, y, text, TmapViewState::haloColour);
    c.setBrushStyle(plat::BrushStyle::Solid);
    c.setBrushColour(colour);
    c.setPen(plat::solidPen(0));
    c.ellipse({x + 8, y + 12, x + 28, y + 32});
    cursorBox_ = intersect(label, st.clientRect());
    toScreen(box);
}

// Fills the straight line from the last vertex towards the cursor with evenly spaced vertices. The
// caller must make sure that the cutter is not empty, since back() needs a vertex.
void TMapPanel2::addStraightVertices() {
    Tview& view = *getView();
    // A copy, not a reference, because push_back in the loop may move the stored points.
    const xyrec from = ui->cutter.back();
    const double step = TmapViewState::straightStepPixels * view.mp();
    const double distance = std::hypot(view.worldx - from.x, view.worldy - from.y);
    // A step of 0 would keep f at 0 and the loop would never end.
    if (!(step > 0) || distance <= step) return;
    // At 30 pixels' distance f takes 0.4 and 0.8, adding vertices at 12 and 24 pixels. The
    // cursor's own point is never added, so the remaining 6 pixels wait for the next move, which
    // starts from the vertex at 24.
    for (double f = step / distance; f < 1; f += step / distance) {
        const xyrec p{from.x + (view.worldx - from.x) * f, from.y + (view.worldy - from.y) * f};
        ui->cutter.push_back(p);
        TPoint pixel;
        view.screenXY(p.x, p.y, pixel.x, pixel.y);
        // The pixel list grows together with the world list, so each vertex added here has its
        // screen point.
        ui->cutterPts.push_back(pixel);
    }
}

// Finds what the edit tool would take hold of, in order of precedence: a caption, then objects of
// the live layer, then a polygon around the cursor. Captions are not looked for while fseedIndex
// is set, and the polygon is tried only when doMove has left no hits.
void TMapPanel2::hoverEdit() {
    Tview& view = *getView();
    Tlivelayer& live = *map_->liveLayer;
    ui->polyHit = -1;
    captionHit = ui->fseedIndex < 0 ? live.captions->hit(view.cursorx + st.margin, view.cursory + st.margin) : -1;
    if (captionHit >= 0 || ui->fseedIndex >= 0) {
        setCursor(plat::Cursor::HandPoint);
        ui->nearBy.clear();
        if (captionHit >= 0 && captionHit < static_cast<int>(live.captions->captions.size())) {
            // maxBox is in base-bitmap pixels, so it is converted first. Uniting it with the
            // present repaintbox keeps areas already due for repainting.
            const plat::Rect box = st.onScreen(live.captions->captions[static_cast<std::size_t>(captionHit)].maxBox);
            ui->repaintbox = unite(ui->repaintbox, box);
        }
        return doCursorPaint(this);
    }
    live.doMove(view.worldx, view.worldy, view.cursorx, view.cursory);
    if (live.hits().count() == 0) {
        const int poly = live.hitPoly(view.worldx, view.worldy);
        if (poly >= 0) {
            ui->polyHit = poly;
            setCursor(plat::Cursor::HandPoint);
        }
    } else {
        const int type = live.hits().getitem(0)->obType;
        if (type == 1 || type == 20)
            setCursor(plat::Cursor::HandPoint);
        else
            setCursorIndex(mapTool::editHit);
    }
    doCursorPaint(this);
}

// Ends whatever the press began, testing the special cases in much the same order as doMouseDown.
// Only a release that no special case claims goes to the controller, and only one that ends a drag
// leads to the tool's own ending.
void TMapPanel2::doMouseUp(TObject*, plat::MouseButton button, plat::ShiftState shift, int x, int y) {
    Tview* view = getView();
    if (!view) return;
    if (panels.closingMenu && panels.closingMenu()) return;  // the click that closed a menu
    // Reading the flag also clears it, so just this one release is skipped.
    if (std::exchange(pressDragged_, false)) return;
    // Read before ui->MouseUp runs, because the test after that call asks about the state before
    // the release.
    const bool wasDragging = ui->dragging;
    if (button == plat::MouseButton::Left && markerHit >= 0 && tool_ == mapTool::edit) {
        // A click on a marker opens its editor; a drag has moved it.
        ui->dragging = false;
        Tmarkers& markers = *map_->liveLayer->markers;
        // The index is kept aside and markerHit cleared before the editor or the redraw runs, so
        // neither finds the marker still held. A shift of 3 pixels on both axes still opens the
        // editor, while 4 on either counts as a move.
        const int index = markerHit;
        markerHit = -1;
        if (index < markers.getcount() && TmapViewState::isMarkerClick(x - view->downx, y - view->downy)) {
            editMarker(index, x, y);
            return;
        }
        // The drag wrote only the marker's point, so its bounds are brought up to date once, here.
        if (index < markers.getcount()) markers.getItem(index)->updateBounds();
        doRedrawLivelayer(this);
        return;
    }
    if (tool_ == mapTool::colourMeasurer) {
        setMouseCapture(false);
        const bool inside = x >= 0 && y >= 0 && x < topbm.width() && y < topbm.height();
        // A release outside the bitmap gives -1, and then lastcolour stays as it was and done is
        // not called.
        const int colour = inside ? topbm.pixel(x, y) : -1;
        if (colour >= 0) {
            styleman->lastcolour = colour;
            done(colour);
        }
        return;
    }
    if (captionHit >= 0 && tool_ == mapTool::edit) {
        map_->liveLayer->captions->enddrag();
        captionHit = -1;
        doRedrawLivelayer(this);
        return;
    }
    view->box = st.clientRect();
    view->cursorx = x;
    view->cursory = y;
    view->worldXY(view->worldx, view->worldy, x, y);
    const bool handled = ui->MouseUp(this, button, shift, x, y);
    // The pan offset must be 0 before endPan redraws: the new centre already contains the shift,
    // and a leftover offset would apply it twice.
    st.endDrag();
    if (!handled || !wasDragging) return;
    switch (tool_) {
        case mapTool::pan: endPan(shift, x, y); break;
        case mapTool::zoom: endZoom(button, shift, x, y); break;
        case mapTool::rectangle:
        case mapTool::circle: endShape(x, y); break;
        case mapTool::makeExtract: extractMenu(); break;
        default: break;
    }
}

void TMapPanel2::endPan(plat::ShiftState shift, int x, int y) {
    Tview& view = *getView();
    const bool click = TmapViewState::isPanClick(x - view.downx, y - view.downy);
    TmapViewState::endPan(view, x, y, down(shift, plat::ssShift));
    // After a click the chosen map point lies in the middle of the client, so the mouse pointer is
    // moved there to stay on it.
    if (click) plat::Application::setCursorPos(clientToScreen({st.clientWidth / 2, st.clientHeight / 2}));
    doRedraw(this);
}

void TMapPanel2::endZoom(plat::MouseButton button, plat::ShiftState shift, int x, int y) {
    Tview& view = *getView();
    // Without a box the gesture was a click or too small a drag, and the pointer follows the new
    // centre as in endPan. Shift or the right button matters only in that case, since a box brings
    // its own scale.
    const bool boxed = st.zoomscale > 0;
    st.endZoom(view, x, y, down(shift, plat::ssShift) || button == plat::MouseButton::Right);
    if (!boxed) plat::Application::setCursorPos(clientToScreen({st.clientWidth / 2, st.clientHeight / 2}));
    plat::Application::setBusyCursor(true);
    doRedraw(this);
    plat::Application::setBusyCursor(false);
    setCursorIndex(tool_);
}

// Turns the dragged rectangle or circle into a closed ring and hands it on as a new object through
// the controller's cutter. A shape that is too small only makes a sound and leaves the cutter
// alone.
void TMapPanel2::endShape(int x, int y) {
    Tview& view = *getView();
    double downWx = 0, downWy = 0;
    view.worldXY(downWx, downWy, view.downx, view.downy);
    Txyvalues ring;
    if (tool_ == mapTool::rectangle) {
        // Both sides must pass, so a drag of 4 by 50 pixels is refused and one of 5 by 5 is
        // accepted.
        if (!TmapViewState::rectangleLargeEnough(x - view.downx, y - view.downy)) return snapSound();
        ring = TmapViewState::rectangleRing(downWx, downWy, view.worldx, view.worldy);
    } else {
        // The press is the centre and the release lies on the circle: 3 pixels across and 4 down
        // give a radius of 5 pixels, just above the limit.
        const double radius = std::hypot(x - view.downx, y - view.downy) * view.mp();
        if (!TmapViewState::circleLargeEnough(radius, view.mp())) return snapSound();
        ring = TmapViewState::circleRing(downWx, downWy, radius);
    }
    ui->backUp();
    ui->cutter = ring;
    doNewObject(this);
}

// Returns true when the key was used. While a text editor has the focus each key is left to it, so
// Backspace and Delete edit the text and not the map. A marker under the cursor takes Delete
// before the controller sees it.
bool TMapPanel2::doKeyDown(int key, plat::ShiftState shift) {
    if (plat::Application::focusInTextEditor()) return false;
    Tview* view = getView();
    if (!view) return false;
    if (key == vkDelete && markerHit >= 0) {
        map_->liveLayer->markers->Delete(markerHit);
        if (os) os->sound(2);
        doRedrawLivelayer(this);
        markerHit = -1;
        return true;
    }
    if (ui->KeyDown(key, shift)) return true;
    if (key != vkBack) return false;
    if (down(shift, plat::ssShift)) {
        // With Shift the key counts as used even when there is no stored view to return to; only
        // the redraw is left out.
        if (backUp->restoreView(*view)) doRedraw(this);
        return true;
    }
    // The selection names objects the restore replaces: it is emptied while they still exist.
    if (ui->selection.getcount() > 0) ui->selection.clear();
    backUp->g = map_->liveLayer.get();
    backUp->retreive();
    return true;
}

// The controller gets first say here too. Some keys return true without doing anything, which
// marks them as used just the same.
bool TMapPanel2::doKeyUp(int key, plat::ShiftState shift) {
    if (plat::Application::focusInTextEditor()) return false;
    Tview* view = getView();
    if (!view) return false;
    if (ui->KeyUp(key, shift)) return true;
    const bool ctrl = down(shift, plat::ssCtrl);
    switch (key) {
        case vkEscape:
            if (tool_ == mapTool::data && panels.hideDataHit) panels.hideDataHit();
            if (tool_ == mapTool::edit && ui->selection.getcount() > 0) {
                ui->selection.clear();
                doRedrawLivelayer(this);
            }
            return true;
        case vkSpace: return true;
        case vkLeft:
        case vkRight:
            TmapViewState::arrowMove(*view, key == vkLeft ? -1 : 1, 0);
            doRedraw(this);
            return true;
        case vkUp:
        case vkDown:
            // World y grows upwards while pixel y grows downwards, so the up key adds to centrey.
            TmapViewState::arrowMove(*view, 0, key == vkUp ? 1 : -1);
            doRedraw(this);
            return true;
        case 'B': map_->liveLayer->backUp->backUp(*map_->liveLayer); return true;
        case 'M': {
            Tmarkers& markers = *map_->liveLayer->markers;
            const int index = markers.add(view->worldx, view->worldy, view->scale());
            const bool drawing = !ui->cutter.empty();
            if (tool_ == mapTool::tape && drawing) markers.getItem(index)->setCaption(ui->ftapestr);
            // repaintbox is saved around the live-layer redraw so that the replayed move still
            // repaints the area the unfinished shape had marked.
            const plat::Rect kept = ui->repaintbox;
            doRedrawLivelayer(this);
            ui->repaintbox = kept;
            // Replaying a move at the present cursor brings the unfinished shape back without
            // waiting for the mouse. The shift state of 0 keeps a held Ctrl from adding straight
            // vertices.
            if (drawing) doMouseMove(this, 0, view->cursorx, view->cursory);
            return true;
        }
        case 'R':
            if (ctrl) doRedraw(this);
            return true;
        case 'F':
        case 'P':
        case 'S': return true;
        default: return false;
    }
}

bool TMapPanel2::doWheel(int delta) {
    Tview* view = getView();
    if (!view) return true;
    // Read before notch changes the state. notch also returns false while the gesture is being
    // applied, and this tells that case from the first notch, the only one that starts a timer.
    const bool idle = !wheel.active();
    if (wheel.notch(delta, *view)) {
        // Stopping and restarting the timer around the preview makes the wait count from the
        // latest notch. From scale 10000 the second and third notches forward aim at about 7692
        // and 5917.
        wheeltimer->setEnabled(false);
        ZoomPreview(wheel.wheelscale);
        wheeltimer->setEnabled(true);
    } else if (idle) {
        startWheelTimer();
    }
    return true;
}

void TMapPanel2::startWheelTimer() {
    wheeltimer = std::make_unique<plat::Timer>();
    wheeltimer->setInterval(TwheelZoom::timerMilliseconds);
    wheeltimer->onTimer = [this](plat::Object* timer) { doWheelTimer(dynamic_cast<TObject*>(timer)); };
    wheeltimer->setEnabled(true);
}

// Stops the timer and passes its ownership to a task that releases it later. The move leaves
// wheeltimer null, so a second call returns at once. A shared_ptr is used because a closure
// holding a unique_ptr could not be copied.
void TMapPanel2::freeWheelTimer() {
    if (!wheeltimer) return;
    wheeltimer->setEnabled(false);
    wheeltimer->onTimer = nullptr;
    // The timer may be the sender of the event running now: it goes when the loop is next idle.
    plat::Timer::singleShot(0, [old = std::shared_ptr<plat::Timer>(std::move(wheeltimer))] {});
}

// Ends the wheel gesture with a last preview, the new view and a full redraw. If the gesture was
// dropped meanwhile, only the timer is cleared away. A null sender asks just for a preview and
// leaves the gesture running.
void TMapPanel2::doWheelTimer(TObject* sender) {
    Tview* view = getView();
    if (!view || !wheel.active()) return freeWheelTimer();
    if (!sender) return ZoomPreview(wheel.wheelscale);
    wheeltimer->setEnabled(false);
    // From here until apply sets the state back to idle, further notches are ignored, so the
    // target cannot change between the last preview and the redraw.
    wheel.fire();
    ZoomPreview(wheel.wheelscale);
    view->box = st.clientRect();
    wheel.apply(*view);
    doRedraw(this);
    freeWheelTimer();
}

// Stretches the bitmap already drawn to the size it would have at the new scale, which spares a
// real redraw at each notch. It draws on the top bitmap, whose true content returns with the
// redraw that ends the gesture.
void TMapPanel2::ZoomPreview(double scale) {
    Tview* view = getView();
    if (!view || !topCanvas_) return;
    const double s = wheel.previewScale(scale);
    // 0 means that this neat scale is already on the screen.
    if (s == 0) return;
    const plat::Rect rect = TwheelZoom::previewRect(view->downx, view->downy, st.margin, basebm.width(),
                                                    basebm.height(), view->scale(), s);
    // The live bitmap is used when the live layer holds objects; with none, or with no live
    // bitmap, the base bitmap serves.
    const bool liveEmpty = !livebm || map_->liveLayer->getcount() == 0;
    plat::Canvas& c = *topCanvas_;
    if (s > view->scale()) {  // zooming out: white round the picture
        const plat::Rect client = st.clientRect();
        c.setBrushStyle(plat::BrushStyle::Solid);
        c.setBrushColour(0xFFFFFF);
        // The top and bottom bands take the full width and the side bands only the height between
        // them, so the four surround the picture without overlapping it.
        c.fillRect({client.left, client.top, client.right, rect.top});
        c.fillRect({client.left, rect.bottom, client.right, client.bottom});
        c.fillRect({client.left, rect.top, rect.left, rect.bottom});
        c.fillRect({rect.right, rect.top, client.right, rect.bottom});
    }
    // Frames follow the wheel: picked pixels, not smoothed ones.
    const plat::Bitmap& source = liveEmpty ? basebm : *livebm;
    plat::Rect used;
    Tos::BitmapToBox(c, source, rect, used, source.width(), source.height(), plat::stretchColorOnColor);
    if (!(map_->LL && map_->LL->isLatLong())) drawScaleBox(s);
    cursorBox_ = {};
    toScreen();
}

void TMapPanel2::drawScaleBox(double s) {
    Tview& view = *getView();
    plat::Canvas& c = *topCanvas_;
    const std::string text = view.units ? view.units->scalestr(s) : "1: " + std::to_string(std::lround(s));
    // The font size is set before measuring, because the box is built from the measured text. In a
    // client 800 wide, text of 100 starts at 350, and padding of 8 puts the box from 342 to 458.
    c.setFontSize(12);
    const int w = c.textWidth(text), h = c.textMetrics().ascent + c.textMetrics().descent;
    const int pad = os ? os->gp(8) : 8;
    const int x = (st.clientWidth - w) / 2, y = (st.clientHeight - h) / 2;
    c.setBrushStyle(plat::BrushStyle::Solid);
    c.setBrushColour(0xFFFFFF);
    c.setPen(plat::solidPen(0));
    c.rectangle({x - pad, y - pad, x + w + pad, y + h + pad});
    c.setFontColour(0);
    c.setOpaqueText(false);
    c.setTextAlign(plat::taLeft | plat::taTop);
    c.textOut(x, y, text);
}

// Gives the controller the current tool again on each entry and sets the view's projection: "UK"
// for a UK map, otherwise empty, also when the map has no LL.
void TMapPanel2::doMouseEnter(TObject*) {
    setCursorIndex(tool_);
    ui->setTool(tool_);
    cursorInMap = true;
    if (Tview* view = getView()) view->projection = map_->LL && map_->LL->isUK() ? "UK" : "";
}

void TMapPanel2::doMouseLeave(TObject* sender) {
    cursorInMap = false;
    ui->MouseLeave(sender);
    if (tool_ == mapTool::colourMeasurer) {
        // Emptying the box and showing the whole panel takes the colour label off the screen once
        // the mouse is outside.
        cursorBox_ = {};
        toScreen();
    }
}
