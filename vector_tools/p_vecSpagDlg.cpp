/*
 * Turns line work or ready polygons into a coverage held by spag, and lets the user edit it over
 * the preview before saving. The controls and the frame's events meet in doClick2, which changes
 * spag and rebuilds it, or asks it for a result to write to a file or hand to the frame. Mouse
 * events go from the preview to spag, whose answers decide between panning, redrawing and the
 * cursor shape. doDraw2 paints the coverage itself and doPostPaint the marks that follow the
 * cursor. After a change of spag's state showEnabled2 brings the buttons into line.
 */
#include "vector_tools/p_vecSpagDlg.h"

#include "controls/i_button.h"
#include "controls/i_checkbox.h"
#include "controls/i_preview.h"
#include "controls/i_textedit.h"
#include "exchange/p_vecFile_picker.h"
#include "foundation/i_base_os.h"
#include "foundation/i_base_report.h"
#include "foundation/i_base_view.h"
#include "platform/application.h"
#include "platform/canvas.h"
#include "platform/pen.h"
#include "platform/timer.h"
#include "vector/i_Dra_layers.h"
#include "vector/i_Dra_read.h"
#include "vector/i_Dra_write.h"
#include "vector_tools/p_vecAct.h"
#include "vector_tools/p_vecActCodes.h"
#include "vector_tools/p_vecSave.h"
#include "vector_tools/p_vecShapes.h"

namespace {

// Red is the lowest byte and blue the third, as kRed and kBlue show, so kOrange 0x0080FF is red
// 255, green 128 and blue 0.
constexpr TColor kPaleYellow = 14483455, kRed = 255, kOrange = 0x0080FF, kGrey = 0x808080, kMaroon = 0x000080,
                 kBlue = 0xFF0000;
constexpr int kSliverDelayMs = 250;

const char* const kHelp[] = {"Click and drag to pan,", "click on a boundary to disable it or re-enable it,",
                             "shift+click and hold down to start a temporary line - drag the cursor then release to "
                             "finish the line,",
                             "click on a temporary line to delete it."};

bSet drawings() {
    bSet types;
    types.set(1);
    return types;
}

// Sets all three properties on a fresh pen, so no width or style carries over from the previous
// drawing step.
void pen(plat::Canvas& canvas, TColor colour, int width, plat::PenStyle style = plat::PenStyle::Solid) {
    plat::Pen p;
    p.colour = colour;
    p.width = width;
    p.style = style;
    canvas.setPen(p);
}

}  // namespace

TvecSpag2::TvecSpag2() {
    frame.caption = os->wd("actions", "Spaghetti");
    saveBut->setCaption(os->wd("actions", "Save as polygons"));
    const auto button = [this](const char* caption) {
        auto* b = new TQVbutton(this);
        b->setCaption(os->wd("actions", caption));
        b->onClick = [this](TObject* sender) { doClick2(sender); };
        b->setEnabled(false);
        return b;
    };
    const auto saveFile = [this](const char* caption) {
        auto* b = new TvecSaveFileButton(this, "spag", 1, drawings());
        b->setCaption(os->wd("actions", caption));
        // The save handler hangs on onResult and not on onClick; doClick2 then reads the file name
        // from the button.
        b->onResult = [this](TObject* sender) { doClick2(sender); };
        b->setEnabled(false);
        return b;
    };
    polyBut = new TvecOpenFileButton(this, "spag", 1, drawings());
    polyBut->setCaption(os->wd("actions", "or, Choose file of well-formed polygons"));
    polyBut->onResult = [this](TObject* sender) { doClick2(sender); };
    dangleBox = new TcheckBox(this);
    dangleBox->setCaption(os->wd("action", "with dangles"));
    dangleBox->setchecked(true);
    dangleBox->onClick = [this](TObject* sender) { doClick2(sender); };
    clearBut = button("Clear all temporary lines");
    clearLastBut = button("Clear last temporary line");
    sliverBut = button("Absorb slivers");
    sliverEdit = new Tedit(this);
    sliverEdit->settext("0");
    sliverEdit->onChange = [this](TObject* sender) { doClick2(sender); };
    boundsBut = saveFile("Save all boundaries");
    innerBut = saveFile("Save internal boundaries");
    outerBut = saveFile("Save external boundaries");
    timer = std::make_unique<plat::Timer>();
    timer->setEnabled(false);
    timer->setInterval(kSliverDelayMs);
    timer->onTimer = [this](TObject*) {
        // Switching itself off first makes the timer fire once for each time it is started.
        timer->setEnabled(false);
        preview->redraw();
    };
    preview->coordWidth = 250;
    preview->onRedraw = [this](plat::Canvas& canvas) { doDraw2(canvas); };
    if (saveLiveBut) saveLiveBut->onClick = [this](TObject* sender) { doClick2(sender); };
    frame.onOpenFiles = [this](TObject*) { doOpenFiles(); };
    frame.onResize2 = [this](TObject*) { doResize2(); };
    frame.onSave = [this](TObject* sender) { doClick2(sender); };
    frame.onClick2 = [this](TObject* sender) { doClick2(sender); };
    refreshBut->onClick = [this](TObject* sender) { doClick2(sender); };
    // Has to come last, as it reads spag and uses buttons created above.
    showEnabled2();
}

// Defined here because the header only declares plat::Timer, and unique_ptr needs the complete
// type to delete it.
TvecSpag2::~TvecSpag2() = default;

void TvecSpag2::doOpenFiles() {
    plat::Application::setBusyCursor(true);
    if (frame.openedOnLive) makeLiveButtons();
    TgobArray merged;
    // All the frame's layers are merged into one, since spag builds its coverage from a single
    // layer.
    frame.g.saveTo(merged);
    frame.startOp();
    // Set before the build, so that spag starts from the present state of the check box.
    spag.withDangles = dangleBox->checked();
    spag.open(merged);
    frame.endOp();
    plat::Application::setBusyCursor(false);
    showEnabled2();
    // The page itself is repainted too, because Paint shows the help text only once spag is
    // opened.
    invalidate();
}

void TvecSpag2::openWellFormed() {
    // With no file name the coverage and the frame's layers stay as they were.
    if (polyBut->filename().empty()) return;
    TgobArray polygons;
    TreadDra().read(polygons, polyBut->filename());
    polygons.updateBounds();
    // The frame's layers give way to a single one holding a copy of the polygons, so the frame and
    // spag describe the same drawing.
    frame.g.clear();
    frame.g.getitem(frame.g.add())->copy(polygons);
    frame.fname = polyBut->filename();
    frame.startOp();
    spag.withDangles = dangleBox->checked();
    spag.openWellFormed(polygons);
    frame.endOp();
    // Follows the build, since doDraw2 takes what it paints from spag.gb.
    frame.initPreview();
    showEnabled2();
    invalidate();
}

void TvecSpag2::makeLiveButtons() {
    // outerLiveBut doubles as the mark that the live buttons exist, so opening again does not
    // create a second set.
    if (outerLiveBut) return;
    polyBut->setVisible(false);
    const bool selection = frame.openedOnSelection;
    saveLiveBut->setCaption(os->wd("actions", selection ? "Save polygons to selection" : "Save polygons to live layer"));
    // Puts a live button in the place of a file button. The file button is only hidden and keeps
    // its bounds, which doResize2 goes on using to place the live one.
    const auto live = [this](TvecSaveFileButton* file, const char* caption) {
        auto* b = new TQVbutton(this);
        b->setCaption(os->wd("actions", caption));
        b->onClick = [this](TObject* sender) { doClick2(sender); };
        const plat::Rect r = file->boundsRect();
        b->setBounds(r.left, r.top, b->width(), os->gp(20));
        file->setVisible(false);
        return b;
    };
    // Its caption has no selection variant, because doClick2 stores outer boundaries with
    // wholeLayer set, even when the dialogue was opened on a selection.
    outerLiveBut = live(outerBut, "Save outer boundaries to live layer");
    innerLiveBut = live(innerBut, selection ? "Save inner boundaries to selection" : "Save inner boundaries to live layer");
    boundsLiveBut = live(boundsBut, selection ? "Save boundaries to selection" : "Save boundaries to live layer");
}

void TvecSpag2::rebuild() {
    frame.startOp();
    spag.rebuild();
    frame.endOp();
    preview->redraw();
    // Comes after the rebuild, since the refresh button's caption and state depend on what is
    // still pending.
    showEnabled2();
}

// Sets the buttons from spag's state. The live buttons are not handled here; until a coverage is
// open, doClick2 ignores their clicks.
void TvecSpag2::showEnabled2() {
    const bool open = spag.opened();
    refreshBut->setCaption(spag.refreshCaption());
    refreshBut->setEnabled(open && spag.pending());
    for (TvecSaveFileButton* b : {boundsBut, innerBut, outerBut}) b->setEnabled(open);
    clearBut->setEnabled(spag.clearEnabled());
    clearLastBut->setEnabled(spag.clearEnabled());
    sliverBut->setEnabled(open && spag.sliverCount() > 0);
    frame.saveEnabled = open;
    saveBut->setEnabled(open);
}

void TvecSpag2::doClick2(TObject* sender) {
    // The open button, the sliver area and the dangle box are dealt with before the opened test,
    // as they also work without a coverage.
    if (sender == polyBut) return openWellFormed();
    if (sender == sliverEdit) {
        // Stopping the timer first restarts the wait at each change. Typing 1 and then 12 after
        // 100 ms gives one redraw, 350 ms after the first key. A text that setSliverText turns
        // down also drops a redraw still waiting.
        timer->setEnabled(false);
        if (spag.setSliverText(sliverEdit->gettext())) timer->setEnabled(true);
        return;
    }
    if (sender == dangleBox) {
        spag.setDangles(dangleBox->checked());
        showEnabled2();
        return;
    }
    if (!spag.opened()) return;
    if (sender == refreshBut) return rebuild();
    if (sender == clearBut) {
        spag.clearTemporary();
        return rebuild();
    }
    if (sender == clearLastBut) {
        spag.clearLastTemporary();
        return rebuild();
    }
    if (sender == sliverBut) {
        spag.absorbSlivers();
        return rebuild();
    }
    // The editing controls have all returned above, so the branches below can take their results
    // from an up-to-date coverage.
    if (spag.pending()) rebuild();
    TgobArray result;
    if (sender == frame.saveButton) {
        spag.polygons(result);
        frame.SaveResultAs(result, saveBut->filename(), 0);
    } else if (sender == boundsBut) {
        saveLines(*boundsBut, &Tspaghetti::allBoundaries);
    } else if (sender == innerBut) {
        saveLines(*innerBut, &Tspaghetti::innerBoundaries);
    } else if (sender == outerBut) {
        spag.outerPolygons(result);
        if (TwriteDra().write(result, outerBut->filename())) frame.showDone();
        else reportError("writing file failed");
    } else if (sender == saveLiveBut) {
        spag.polygons(result);
        toLive(result, false);
    } else if (sender == outerLiveBut) {
        spag.outerBoundaries(result);
        toLive(result, true);
    } else if (sender == innerLiveBut) {
        spag.innerBoundaries(result);
        toLive(result, false);
    } else if (sender == boundsLiveBut) {
        spag.allBoundaries(result);
        toLive(result, false);
    }
}

// The member pointer chooses which boundaries spag collects, so the file buttons for all and for
// inner boundaries share the writing and the error report.
void TvecSpag2::saveLines(TvecSaveFileButton& button, void (Tspaghetti::*lines)(TgobArray&)) {
    TgobArray result;
    (spag.*lines)(result);
    result.updateBounds();
    if (TwriteDra().write(result, button.filename())) frame.showDone();
    else reportError("writing file failed");
}

// When the store succeeds the page may be gone on return, so a caller must not touch its members
// afterwards.
void TvecSpag2::toLive(TgobArray& result, bool wholeLayer) {
    result.updateBounds();
    // The test reads as (openedOnSelection and not wholeLayer). A page opened on a selection gives
    // "select" for polygons but "live" for outer boundaries.
    const std::string word = frame.openedOnSelection && !wholeLayer ? "select" : "live";
    // A failed store leaves the dialogue open, with the coverage still there.
    if (!frame.SaveResultAs(result, word, 0)) return;
    if (frame.closeDialogue) frame.closeDialogue();  // frees the page
}

// Besides placing the controls it sets the preview's handlers, which each further resize replaces
// with equal ones.
void TvecSpag2::doResize2() {
    preview->setwithPan(true);
    preview->onDown = [this](TObject*, plat::MouseButton button, plat::ShiftState shift, int px, int py) {
        holdPointerInPreview();
        Tview* view = preview->View();
        // The answer of mouseDown decides whether this drag pans the preview or belongs to spag;
        // onUp allows panning again.
        if (view) preview->setwithPan(spag.mouseDown(*view, button, shift, px, py));
    };
    preview->onMove = [this](TObject*, plat::ShiftState, int px, int py) {
        Tview* view = preview->View();
        if (!view) return;
        // mouseMove stands first so that it runs at every move and keeps the hits current. While a
        // temporary line is being drawn each move repaints, so that its loose end follows the
        // cursor.
        if (spag.mouseMove(*view, px, py) || spag.drawingTemporary()) preview->RepaintImage();
        const bool overSomething = spag.hit >= 0 || spag.temphit >= 0 || spag.nodeHit >= 0;
        preview->setCursor(overSomething ? plat::Cursor::HandPoint : plat::Cursor::Default);
    };
    preview->onUp = [this](TObject*, plat::MouseButton button, plat::ShiftState, int px, int py) {
        releasePointer();
        Tview* view = preview->View();
        // Worked out before mouseUp, which needs it as an argument. A drag that draws a temporary
        // line does not count as a pan.
        const bool panned = preview->panned() && !spag.drawingTemporary();
        if (view && spag.mouseUp(*view, button, px, py, panned)) preview->redraw();
        preview->setwithPan(true);
        // A release can switch a boundary or finish or delete a line, which changes what is
        // pending and what can be cleared.
        showEnabled2();
    };
    preview->onRepaint = [this](TObject*) { doPostPaint(); };
    preview->onCoord = [this](TObject*) {
        if (Tview* view = preview->View()) view->coordstr2 = spag.areaStr;
    };
    // top runs down the page. Unscaled and with y = 100, the open button is at 100, the dangle box
    // at 124, the three buttons at 148, 172 and 196, the sliver area at 220 and the help text at
    // 264.
    int top = y;
    polyBut->setBounds(x, top, polyBut->width(), 20);
    top += os->gp(24);
    dangleBox->setBounds(x, top, xdivide - x, 16);
    for (TQVbutton* b : {clearBut, clearLastBut, sliverBut}) {
        top += 24;
        b->setBounds(x, top, b->width(), 20);
    }
    top += 24;
    sliverEdit->setBounds(100, top, 80, 20);
    helpTop = top + 44;
    // The save buttons are stacked upwards from saveBut. With its top at 600 they lie at 576, 552
    // and 528, and the refresh button at 504.
    const int save = saveBut->boundsRect().top;
    outerBut->setBounds(x, save - 24, outerBut->width(), 20);
    innerBut->setBounds(x, save - 48, innerBut->width(), 20);
    boundsBut->setBounds(x, save - 72, boundsBut->width(), 20);
    refreshBut->setBounds(x, save - 96, refreshBut->width(), 20);
    // Runs after the file buttons are placed, as it copies their corners. The live buttons are
    // null until makeLiveButtons has run.
    for (auto [live, file] : {std::pair{outerLiveBut, outerBut}, {innerLiveBut, innerBut}, {boundsLiveBut, boundsBut}})
        if (live) live->setBounds(file->boundsRect().left, file->boundsRect().top, live->width(), os->gp(20));
}

void TvecSpag2::Paint(plat::Canvas& canvas) {
    TvecDlg::Paint(canvas);
    const plat::Rect edit = sliverEdit->boundsRect();
    canvas.setFontColour(0);
    canvas.textOut(x, edit.top + 3, os->wd("actions", "Sliver area"));
    canvas.textOut(edit.right + 4, edit.top + 3, "m²");
    if (!spag.opened()) return;
    canvas.setFontColour(kBlue);
    int top = helpTop;
    // Each text starts below the one before, however many rows that took, because the drawing
    // call's result is added to top.
    for (const char* line : kHelp) top += canvas.drawToolkitWrappedText(8, top, xdivide - 16, line);
    canvas.setFontColour(0);
}

// Paints from the bottom up: polygon fills, then links, dangling ends and temporary lines, so that
// a fill does not cover a line.
void TvecSpag2::doDraw2(plat::Canvas& canvas) {
    Tview* view = preview->View();
    if (!view || !spag.gb) return;
    // The fills get no outline of their own; the links drawn below supply the edges.
    pen(canvas, 0, 1, plat::PenStyle::Clear);
    canvas.setBrushStyle(plat::BrushStyle::Solid);
    for (int i = 0; i < spag.gb->getcount(); ++i) {
        Tgob& polygon = *spag.gb->getItem(i);
        TscreenParts parts;
        if (!screenParts(*view, polygon.xy, parts)) continue;
        const bool sliver = spag.isSliver(polygon);
        canvas.setBrushColour(sliver ? kRed : kPaleYellow);
        fillParts(canvas, parts, 75);
    }
    // Repeated here because the timer's redraw after a new sliver area does not pass through
    // showEnabled2.
    sliverBut->setEnabled(spag.sliverCount() > 0);
    canvas.setBrushStyle(plat::BrushStyle::Clear);
    for (const auto& link : spag.links().links) {
        TscreenParts points;
        if (!screenParts(*view, {link->xy}, points)) continue;
        // True when exactly one side has no polygon: left 4 and right -1 is outer, while 4 and 7,
        // or -1 and -1, are not.
        const bool outer = (link->rightIndex < 0) != (link->leftIndex < 0);
        // Tested first, so a disabled link shows as such even when it is an outer one.
        if (!link->enabled) pen(canvas, kOrange, 1, plat::PenStyle::Alternate);
        else if (outer) pen(canvas, kRed, 2);
        else pen(canvas, link->level != 0 ? kGrey : 0, 1);
        canvas.polyline(points.points);
    }
    if (spag.withDangles) {
        pen(canvas, 0, 1);
        for (const auto& node : spag.links().nodes) {
            // A node with a single spoke is the loose end of a line; nodes where links join are
            // passed over.
            if (node->spokes.size() != 1) continue;
            std::int32_t sx = 0, sy = 0;
            view->screenXY(node->x, node->y, sx, sy);
            // The box is 7 pixels wide with the node in its middle: for sx = 100 it runs from 97
            // to 104. The clear brush set above leaves the circle hollow.
            canvas.ellipse({sx - 3, sy - 3, sx + 4, sy + 4});
        }
    }
    pen(canvas, kMaroon, 1);
    for (int i = 0; i < spag.temp.getcount(); ++i) {
        TscreenParts points;
        if (screenParts(*view, spag.temp.getItem(i)->xy, points)) canvas.polyline(points.points);
    }
    pen(canvas, 0, 1);
}

// Draws over the finished image: a cross at the centre, the temporary line in progress and a ring
// round the node that was hit.
void TvecSpag2::doPostPaint() {
    plat::Canvas* canvas = preview->canvas();
    Tview* view = preview->View();
    if (!canvas || !view) return;
    pen(*canvas, kRed, 1);
    const int cx = preview->canvasWidth() / 2, cy = preview->canvasHeight() / 2;
    canvas->polyline({{cx - 20, cy}, {cx + 20, cy}});
    canvas->polyline({{cx, cy - 20}, {cx, cy + 20}});
    if (spag.drawingTemporary()) {
        std::int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
        // Both ends are kept in map coordinates and converted at each repaint, so they fit the
        // view as it is now.
        view->screenXY(spag.linexy[0].x, spag.linexy[0].y, x1, y1);
        view->screenXY(spag.cursorx, spag.cursory, x2, y2);
        canvas->polyline({{x1, y1}, {x2, y2}});
    }
    // The upper bound passes over an index that lies beyond the present node list.
    if (spag.nodeHit >= 0 && static_cast<std::size_t>(spag.nodeHit) < spag.links().nodes.size()) {
        const TnodeLite& node = *spag.links().nodes[static_cast<std::size_t>(spag.nodeHit)];
        std::int32_t sx = 0, sy = 0;
        view->screenXY(node.x, node.y, sx, sy);
        canvas->setBrushStyle(plat::BrushStyle::Clear);
        canvas->ellipse({sx - 20, sy - 20, sx + 21, sy + 21});
    }
}

void registerVecSpagDialog() {
    registerVecDialog("TvecSpag2", [](int, const std::string& caption) {
        auto* page = new TvecSpag2();
        // An empty caption keeps the one set by the constructor.
        if (!caption.empty()) page->frame.caption = caption;
        page->display();
    });
}
