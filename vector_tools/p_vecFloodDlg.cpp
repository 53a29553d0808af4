/*
 * Connects the flood fill state to the page: button clicks, the preview's mouse events and its
 * paint hooks are passed to it, and the page shows the result. A press, moves and a release go to
 * the state in that order, and the release's result decides whether the picture is drawn again.
 * The picture has two levels: doDraw2 draws the line work and polygons, while prePaint and
 * postPaint add what follows the cursor. Handlers that can change what may be undone or saved end
 * in showEnabled2, which copies the state's flags to the controls.
 */
#include "vector_tools/p_vecFloodDlg.h"

#include "controls/i_button.h"
#include "controls/i_checkbox.h"
#include "controls/i_preview.h"
#include "exchange/p_vecFile_picker.h"
#include "foundation/i_base_os.h"
#include "foundation/i_base_view.h"
#include "platform/application.h"
#include "platform/canvas.h"
#include "platform/pen.h"
#include "vector/i_Dra_layers.h"
#include "vector_tools/p_vecAct.h"
#include "vector_tools/p_vecActCodes.h"
#include "vector_tools/p_vecShapes.h"

namespace {

// Colours hold red in the lowest byte, so 255 is red and 0xFF0000 is blue.
constexpr TColor kRed = 255, kWhite = 0xFFFFFF, kLightGrey = 0xDCDCDC, kBlue = 0xFF0000;

const char* const kHelp[] = {
    "Click and drag to pan,", "click on an enclosed area to create a polygon,", "click on a polygon to delete it,",
    "click on a line to delete the line,",
    "shift+click and hold down to start a temporary line - drag the cursor then release to finish the line"};

bSet drawings() {
    bSet types;
    types.set(1);
    return types;
}

void pen(plat::Canvas& canvas, TColor colour) {
    plat::Pen p;
    p.colour = colour;
    canvas.setPen(p);
}

}  // namespace

TvecFlood::TvecFlood() {
    frame.caption = os->wd("actions", "Flood fill polygons");
    cutBox = new TcheckBox(this);
    cutBox->setCaption(os->wd("actions", "Check for cuts"));
    // Ticked before the handler is attached, so doClick2 cannot run from here while the other
    // control pointers are still unset.
    cutBox->setchecked(true);
    cutBox->onClick = [this](TObject* sender) { doClick2(sender); };
    undoBut = new TQVbutton(this);
    undoBut->setCaption(os->wd("action", "Undo last deleted line"));
    undoBut->onClick = [this](TObject* sender) { doClick2(sender); };
    saveBut2 = new TvecSaveFileButton(this, "layers", 1, drawings());
    saveBut2->setCaption(os->wd("actions", "Save lines"));
    saveBut2->onResult = [this](TObject* sender) { doClick2(sender); };
    includeBox = new TcheckBox(this);
    includeBox->setCaption(os->wd("actions", "Include temporary lines"));
    includeBox->onClick = [this](TObject* sender) { doClick2(sender); };
    refreshBut->setVisible(false);
    preview->onRedraw = [this](plat::Canvas& canvas) { doDraw2(canvas); };
    // The frame runs this hook after filling g and before fitting the preview, so the state knows
    // the new layers by the time they are drawn.
    frame.onOpenFiles = [this](TObject*) {
        state.sourceLoaded(&frame.g);
        showEnabled2();
    };
    frame.onResize2 = [this](TObject*) { doResize2(); };
    // With onSave set, the frame skips its own object pass and merge; what is stored is
    // state.polys, not the source layers in g.
    frame.onSave = [this](TObject*) { frame.SaveResultAs(state.polys, saveBut->filename(), 0); };
    frame.saveEnabled = false;
    showEnabled2();
}

TvecFlood::~TvecFlood() = default;

void TvecFlood::showEnabled2() {
    undoBut->setEnabled(state.stretch.canUndo());
    saveBut2->setEnabled(state.saveLinesEnabled);
    includeBox->setEnabled(state.includeEnabled);
    // The frame turns saveEnabled on at the start of each load. This line, reached through
    // onOpenFiles, puts it back to what the state allows.
    frame.saveEnabled = state.saveEnabled();
    saveBut->setEnabled(frame.saveEnabled);
}

void TvecFlood::doClick2(TObject* sender) {
    if (sender == cutBox) {
        state.setCutChecks(cutBox->checked());
    } else if (sender == undoBut) {
        if (state.undo()) preview->redraw();
    } else if (sender == includeBox) {
        state.includeTemporary = includeBox->checked();
    } else if (sender == saveBut2) {
        // An empty name stops the test before saveLines is called, so nothing is written and no
        // "DONE" appears.
        if (!saveBut2->filename().empty() && state.saveLines(saveBut2->filename())) frame.showDone();
    }
    showEnabled2();
}

// Run from the frame's resize hook. Attaching the preview's handlers again on a later resize only
// replaces them with equal ones.
void TvecFlood::doResize2() {
    preview->setwithPan(true);
    preview->onDown = [this](TObject*, plat::MouseButton, plat::ShiftState shift, int px, int py) {
        holdPointerInPreview();
        // The state's answer decides whether this drag pans the preview; onUp turns panning on
        // again for the next press.
        if (Tview* view = preview->View()) preview->setwithPan(state.mouseDown(*view, shift, px, py));
    };
    preview->onMove = [this](TObject*, plat::ShiftState, int px, int py) {
        Tview* view = preview->View();
        if (!view || frame.g.getcount() == 0) return;
        state.mouseMove(*view, px, py);
        preview->setCursor(state.hitgob ? plat::Cursor::HandPoint : plat::Cursor::Default);
        // The hover area, cross and temporary line come from prePaint and postPaint, so a move
        // asks for a repaint and leaves the full redraw to changes in lines or polygons.
        preview->RepaintImage();
    };
    preview->onUp = [this](TObject*, plat::MouseButton, plat::ShiftState, int px, int py) {
        // Comes before the test for a view, so the pointer taken in onDown is given back on that
        // early return too.
        releasePointer();
        Tview* view = preview->View();
        // Read before mouseUp, which may end the temporary line. A drag that draws such a line
        // must not be taken for a pan.
        const bool panned = preview->panned() && !state.drawingTemporary();
        if (!view) return;
        plat::Application::setBusyCursor(true);
        const TfloodFill::Trelease done = state.mouseUp(*view, px, py, panned);
        plat::Application::setBusyCursor(false);
        preview->setwithPan(true);
        if (done != TfloodFill::Trelease::nothing && done != TfloodFill::Trelease::refused) preview->redraw();
        showEnabled2();
    };
    preview->onPrePaint = [this](plat::Canvas& canvas) { prePaint(canvas); };
    preview->onRepaint = [this](TObject*) { postPaint(); };
    cutBox->setBounds(os->gp(16), os->gp(30) + y, xdivide - os->gp(24), os->gp(16));
    const plat::Rect cut = cutBox->boundsRect();
    undoBut->setBounds(os->gp(16), cut.bottom + 20, undoBut->width(), os->gp(20));
    const plat::Rect save = saveBut->boundsRect();
    // The two controls are stacked upwards from the frame's save button: with its top at 500,
    // "Save lines" starts at 456 and the include box at 480.
    saveBut2->setBounds(save.left, save.top - 44, saveBut2->width(), os->gp(20));
    includeBox->setBounds(save.left, save.top - 20, xdivide - save.left - os->gp(8), os->gp(16));
}

void TvecFlood::Paint(plat::Canvas& canvas) {
    TvecDlg::Paint(canvas);
    canvas.setFontColour(kBlue);
    int top = undoBut->boundsRect().top + 30;
    // Each call returns the height its wrapped text took, so a line that wraps pushes the
    // following ones down.
    for (const char* line : kHelp) top += canvas.drawToolkitWrappedText(8, top, xdivide - 16, os->wd("actions", line));
    canvas.setFontColour(0);
}

void TvecFlood::doDraw2(plat::Canvas& canvas) {
    Tview* view = preview->View();
    if (!view || frame.g.getcount() == 0) return;
    plat::Application::setBusyCursor(true);
    canvas.setBrushStyle(plat::BrushStyle::Solid);
    canvas.setBrushColour(kWhite);
    canvas.fillRect({0, 0, preview->canvasWidth(), preview->canvasHeight()});
    pen(canvas, 0);
    const auto draw = [&](const TgobArray& g) {
        for (int i = 0; i < g.getcount(); ++i) {
            const Tgob& gob = *g.getItem(i);
            if (gob.obType() != 2 && gob.obType() != 6) continue;
            for (const Txyvalues& part : gob.xy) {
                TscreenParts points;
                // Parts are converted one by one, so a part that fails or has no points is skipped
                // without losing the rest of its object.
                if (!screenParts(*view, {part}, points) || points.points.empty()) continue;
                canvas.polyline(points.points);
                // Fills the single pixel of the last point, which a polyline that stops short of
                // its end would leave white. An end at (40, 25) fills the box 40, 25 to 41, 26.
                canvas.fillRect({points.points.back().x, points.points.back().y, points.points.back().x + 1,
                                 points.points.back().y + 1});
            }
        }
    };
    canvas.setBrushColour(0);
    for (int l = 0; l < frame.g.getcount(); ++l) draw(*frame.g.getitem(l));
    draw(state.temp);
    state.drawMono(*view, preview->canvasWidth(), preview->canvasHeight());
    // Polygons come after the lines and so lie over them.
    canvas.setBrushColour(Tos::FadeColour(kRed, kWhite, 60));
    for (int i = 0; i < state.polys.getcount(); ++i) {
        TscreenParts parts;
        if (screenParts(*view, state.polys.getItem(i)->xy, parts)) fillParts(canvas, parts);
    }
    plat::Application::setBusyCursor(false);
}

void TvecFlood::prePaint(plat::Canvas& canvas) {
    Tview* view = preview->View();
    if (!view || !state.valid) return;
    canvas.setBrushStyle(plat::BrushStyle::Solid);
    canvas.setBrushColour(kLightGrey);
    // The right and bottom edges are exclusive: a span from 10 to 14 on row 7 greys pixels 10 to
    // 13 of that row.
    for (const TfloodFill::Tspan& s : state.hoverSpans(state.mousex, state.mousey)) canvas.fillRect({s.x1, s.y, s.x2, s.y + 1});
}

void TvecFlood::postPaint() {
    plat::Canvas* canvas = preview->canvas();
    Tview* view = preview->View();
    if (!canvas || !view) return;
    pen(*canvas, kRed);
    const int cx = preview->canvasWidth() / 2, cy = preview->canvasHeight() / 2;
    canvas->polyline({{cx - 20, cy}, {cx + 20, cy}});
    canvas->polyline({{cx, cy - 20}, {cx, cy + 20}});
    if (!state.drawingTemporary()) return;
    std::int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    // Both ends are kept in map coordinates and converted at each paint, so the line keeps its
    // place on the map when the view changes.
    view->screenXY(state.linexy[0].x, state.linexy[0].y, x1, y1);
    view->screenXY(state.cursorx, state.cursory, x2, y2);
    canvas->polyline({{x1, y1}, {x2, y2}});
}

void registerVecFloodDialog() {
    registerVecDialog("TvecFlood", [](int, const std::string& caption) {
        auto* page = new TvecFlood();
        if (!caption.empty()) page->frame.caption = caption;
        page->display();
    });
}
