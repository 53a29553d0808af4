/*
 * Connects the widgets to the inheritance rules. Opening sources hands the frame's layers to the
 * rules, choosing targets fills them, and later events reach doClick2 through the frame's click
 * hook. Most changes end in restart, which reruns the rules and refits the preview; drawing and
 * saving then only read the rules' current targets. Widgets are unlocked in that order, sources
 * before targets and targets before options, and the updating flag keeps text set by the code from
 * being taken for typing.
 */
#include "vector_tools/p_vecInheritDlg.h"

#include <algorithm>
#include <tuple>

#include "controls/i_button.h"
#include "controls/i_checkbox.h"
#include "controls/i_preview.h"
#include "controls/i_textedit.h"
#include "exchange/p_vecFile_picker.h"
#include "foundation/i_base_os.h"
#include "foundation/i_base_units.h"
#include "foundation/i_base_view.h"
#include "platform/canvas.h"
#include "platform/timer.h"
#include "raster/i_Draw.h"
#include "vector/i_Dra_layer.h"
#include "vector_tools/p_vecAct.h"
#include "vector_tools/p_vecActCodes.h"
#include "vector_tools/p_vecSave.h"

namespace {

constexpr int kSnapDelayMs = 500;
constexpr TColor kFoundPen = 65280, kFoundFill = 13172680;
constexpr TColor kMissedPen = 14474460, kMissedFill = 15790320;
constexpr TColor kRed = 255;
// The arms run from 4 pixels before the seed to 4 after it, so 4 + 1 + 4 = 9.
constexpr int kCross = 4;  // half of the 9-pixel seed cross

bSet drawingsOnly() {
    bSet types;
    types.set(1);
    return types;
}

}  // namespace

TvecInherit::TvecInherit() {
    openBut2 = new TvecOpenFileButton(this, "vector", 1, drawingsOnly());
    openBut2->setCaption(os->wd("clip", "Choose target file or files"));
    openBut2->multiselect = true;
    openBut2->setEnabled(false);
    openBut2->onResult = [this](TObject* sender) { doClick(sender); };
    auto box = [this](const char* term) {
        auto* b = new TcheckBox(this);
        b->setCaption(os->wd("actions", term));
        b->setchecked(true);
        b->setEnabled(false);
        b->onClick = [this](TObject* sender) { doClick(sender); };
        return b;
    };
    polyBox = box("Inherit from polygons");
    lineBox = box("Inherit from lines");
    pointBox = box("Inherit from points");
    snapEdit = new Tedit(this);
    snapEdit->setEnabled(false);
    snapEdit->onChange = [this](TObject* sender) { doClick(sender); };
    // Used as a one-shot timer: it switches itself off before the run, so one pause in typing
    // gives one run.
    snapTimer = std::make_unique<plat::Timer>();
    snapTimer->setEnabled(false);
    snapTimer->setInterval(kSnapDelayMs);
    snapTimer->onTimer = [this](TObject*) {
        snapTimer->setEnabled(false);
        restart();
    };
    if (saveLiveBut) {  // the targets go to a file, not the sources back to the live layer
        saveLiveBut->setVisible(false);
        saveBut->setVisible(true);
        saveBut->files.withlive = saveBut->files.withLiveAppend = saveBut->files.withSelect = false;
    }
    // Only an open reported by the frame itself counts as new sources.
    frame.onOpenFiles = [this](TObject* sender) {
        if (sender == &frame) sourcesOpened();
    };
    frame.onResize2 = [this](TObject*) { doResize2(); };
    frame.onClick2 = [this](TObject* sender) { doClick2(sender); };
    frame.onDraw2 = [this](plat::Canvas& canvas) { drawTargets(canvas); };
    frame.onSave = [this](TObject*) { saveTargets(); };
}

TvecInherit::~TvecInherit() = default;

// The rules keep references to the frame's layers, so they must be set again after each opening.
// Saving stays off until targets are chosen, because the earlier targets are dropped here.
void TvecInherit::sourcesOpened() {
    rules.setSources(frame.g);
    frame.saveEnabled = false;
    openBut2->setEnabled(true);
    for (TcheckBox* b : {polyBox, lineBox, pointBox}) b->setEnabled(false);
}

void TvecInherit::targetsChosen() {
    std::string dir;
    TStringList names, files;
    // An empty choice leaves the present targets as they are.
    if (openBut2->asList(dir, names) == 0) return;
    for (int i = 0; i < names.count(); ++i) files.add(dir + names[i]);
    // Several targets have no single file name to stand for them, so the name is left empty.
    frame.fname = files.count() == 1 ? openBut2->filename() : std::string();
    startOp();
    rules.chooseTargets(files);
    endOp();
    // Setting the text may fire onChange; without the flag doClick2 would take the proposed
    // distance for typed text and start the timer.
    updating = true;
    snapEdit->settext(rules.snapText);
    updating = false;
    frame.saveEnabled = rules.hasTargets();
    for (TcheckBox* b : {polyBox, lineBox, pointBox}) b->setEnabled(rules.hasTargets());
    restart();
}

void TvecInherit::restart() {
    rules.run();
    // The distance matters only for lines and points; a source polygon is found by holding the
    // target's seed point.
    snapEdit->setEnabled(rules.hasTargets() && rules.snapEnabled());
    rules.tg.updateBounds();
    if (rules.tg.getcount() > 0) {
        // The margin is a twentieth of the longer side. Targets 1000 by 400 give max(50, 20) = 50,
        // so the view is 1100 by 500. The floor of 1e-9 keeps a single point from giving a view of
        // no size.
        const double d = std::max({(rules.tg.x2 - rules.tg.x1) / 20, (rules.tg.y2 - rules.tg.y1) / 20, 1e-9});
        frame.viewx1 = rules.tg.x1 - d;
        frame.viewy1 = rules.tg.y1 - d;
        frame.viewx2 = rules.tg.x2 + d;
        frame.viewy2 = rules.tg.y2 + d;
        preview->initView(frame.viewx1, frame.viewy1, frame.viewx2, frame.viewy2);
        preview->ZoomToExtent();
    }
    preview->redraw();
    invalidate();
}

void TvecInherit::startOp() { frame.startOp(); }
void TvecInherit::endOp() { frame.endOp(); }

void TvecInherit::doClick2(TObject* sender) {
    if (updating) return;
    if (sender == openBut2) {
        targetsChosen();
    } else if (sender == polyBox || sender == lineBox || sender == pointBox) {
        rules.usePolys = polyBox->checked();
        rules.useLines = lineBox->checked();
        rules.usePoints = pointBox->checked();
        if (rules.hasTargets()) restart();
    } else if (sender == snapEdit) {
        // The text is taken at once but the run waits. Switching the timer off and on starts its
        // interval again, so typing 250 without a pause runs once, half a second after the last
        // digit.
        rules.typeSnap(snapEdit->gettext());
        snapTimer->setEnabled(false);
        snapTimer->setEnabled(true);
    }
}

void TvecInherit::drawTargets(plat::Canvas& canvas) {
    Tview* view = preview->View();
    if (!view || rules.tg.getcount() == 0) return;
    // QuickDraw gets no canvas of its own, so the view has to carry it first.
    view->canvas = &canvas;
    for (int s = 0; s < rules.tg.getcount(); ++s) {
        TgobArray& layer = *rules.tg.getitem(s);
        TgobArray found, missed;  // views of the targets by their outcome
        for (int i = 0; i < layer.getcount(); ++i) (rules.found(s, i) ? found : missed).place(layer.getItem(i));
        // The missed targets are drawn first, so that found ones lie on top where they overlap.
        for (auto [part, pen, fill] : {std::tuple{&missed, kMissedPen, kMissedFill}, std::tuple{&found, kFoundPen, kFoundFill}}) {
            TdrawFile dt;
            dt.directColour = true;
            dt.quickFill = true;
            dt.pencolour = pen;
            dt.brushcolour = fill;
            part->updateBounds();
            dt.QuickDraw(*view, *part);
        }
        // The crosses follow both parts of the layer, otherwise their fills would cover them.
        canvas.setPenColour(kRed);
        canvas.setPenWidth(1);
        for (int i = 0; i < layer.getcount(); ++i) {
            const Tgob& gob = *layer.getItem(i);
            if (gob.obType() != 6 || !gob.hasSeed()) continue;
            std::int32_t px = 0, py = 0;
            view->screenXY(gob.seedx(), gob.seedy(), px, py);
            // The end point is one pixel beyond the arm, as a polyline leaves out its last pixel.
            canvas.polyline({{px - kCross, py}, {px + kCross + 1, py}});
            canvas.polyline({{px, py - kCross}, {px, py + kCross + 1}});
        }
    }
}

void TvecInherit::saveTargets() {
    if (!rules.hasTargets()) return;
    // Declared here because result may refer to it: several target layers are merged into it,
    // while a single one is returned itself. It has to live until the save is over.
    TgobArray merged;
    TgobArray& result = rules.result(merged);
    if (frame.SaveResultAs(result, saveBut->filename(), 0)) {
        // A map layer showing the saved file has to be read again. A live word names no file, so
        // it is passed over.
        TvecLiveSite* site = vecActor().live;
        if (site && !isLiveWord(saveBut->filename())) site->refreshLayerFile(saveBut->filename());
    }
}

void TvecInherit::doResize2() {
    int top = y;
    openBut2->setBounds(x, top, openBut2->width(), os->gp(20));
    top += os->gp(24);
    for (TcheckBox* b : {polyBox, pointBox, lineBox}) {
        b->setBounds(x, top, xdivide - x - os->gp(8), os->gp(16));
        top += os->gp(20);
    }
    // The fixed left edge leaves room for the label that Paint writes before the field.
    snapEdit->setBounds(os->gp(120), top + os->gp(4), os->gp(60), os->gp(20));
}

void TvecInherit::Paint(plat::Canvas& canvas) {
    TvecDlg::Paint(canvas);
    canvas.setFontColour(0);
    // The clear brush lets the labels stand on the page's background; solid is put back for
    // whatever is painted next. Both labels take their place from the field's bounds and so follow
    // doResize2.
    canvas.setBrushStyle(plat::BrushStyle::Clear);
    const plat::Rect r = snapEdit->boundsRect();
    canvas.textOut(x, r.top + 2, os->wd("general", "Snap distance"));
    canvas.textOut(r.right + 4, r.top + 2, units->LinearUnitStr());
    canvas.setBrushStyle(plat::BrushStyle::Solid);
}

void registerVecInheritDialog() {
    registerVecDialog("TvecInherit", [](int, const std::string&) {
        auto* page = new TvecInherit();
        page->frame.caption = os->wd("action", "Inherit attributes from other file");
        page->display();
    });
}
