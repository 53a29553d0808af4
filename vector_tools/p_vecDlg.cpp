/*
 * Connects the widgets of a vector utility page to its TvecFrame. The constructor creates the
 * buttons and the preview and gives the frame callbacks for busy state, fitting, redrawing and
 * closing; display then puts the page in a dialogue and lays it out. Button clicks, the live timer
 * and the preview's repaint event meet in doClick, which passes them to the frame and then
 * refreshes the button states. Drawing runs the frame's layers through df, whose object callback
 * reaches the frame's hook by way of objectSeen. A subclass has to set onResize2 before display,
 * since layout runs there and calls it once.
 */
#include "vector_tools/p_vecDlg.h"

#include "controls/i_Edit.h"
#include "controls/i_button.h"
#include "controls/i_forms.h"
#include "controls/i_preview.h"
#include "exchange/p_vecFile_picker.h"
#include "foundation/i_base_os.h"
#include "foundation/i_base_view.h"
#include "platform/application.h"
#include "platform/canvas.h"
#include "platform/desktop.h"
#include "platform/pointer.h"
#include "platform/timer.h"
#include "project/p_livelayer.h"
#include "style/i_style.h"
#include "vector/i_Dra_layer.h"
#include "vector_tools/p_vecAct.h"
#include "vector_tools/p_vecSave.h"

namespace {

// Colours hold red in the lowest byte, then green, then blue: 220 * 65536 + 255 * 256 + 255 =
// 14483455.
constexpr TColor kPaleYellow = 14483455;  // red 255, green 255, blue 220
constexpr TColor kRedText = 255;
constexpr int kSaveBackGlyph = 8;
constexpr int kLiveDelayMs = 100;

bSet drawingsOnly() {
    bSet types;
    types.set(1);
    return types;
}

// The live layer holds objects being edited or selected.
bool liveHasSelection() {
    // Either the live layer's owner or the layer itself may be absent; both cases count as no
    // selection.
    TgobArray* live = vecActor().live ? vecActor().live->liveLayer() : nullptr;
    if (!live) return false;
    for (int i = 0; i < live->getcount(); ++i)
        if (live->getItem(i)->state == 1 || live->getItem(i)->state == 3) return true;
    return false;
}

}  // namespace

// useLive and useSelect are read here, so they must be set before the page is constructed; later
// changes do not alter which buttons this page has.
TvecDlg::TvecDlg() : TqvControl(nullptr), xdivide(os->gp(300)) {
    TvecAct& act = vecActor();
    TgobArray* live = act.live ? act.live->liveLayer() : nullptr;
    livelayerpresent = live && live->getcount() > 0;
    frame.openedOnLive = useLive;
    frame.openedOnSelection = useLive && useSelect;
    onPercent = act.onPercent;

    openBut = new TvecOpenFileButton(this, "vector", 1, drawingsOnly());
    openBut->setCaption(os->wd("general", "Choose source file or files"));
    openBut->multiselect = true;
    openBut->files.withlive = true;
    // Asked again before each click, because the selection in the live layer can change while this
    // modeless page stays open.
    openBut->onPreClick = [this](TObject*) { openBut->files.withSelect = liveHasSelection(); };
    openBut->onResult = [this](TObject* sender) { doClick(sender); };
    saveBut = new TvecSaveFileButton(this, "vector", 1, drawingsOnly());
    saveBut->setCaption(os->wd("general", "Save result as"));
    saveBut->files.withlive = saveBut->files.withLiveAppend = saveBut->files.withSelect = true;
    saveBut->onResult = [this](TObject* sender) { doClick(sender); };
    refreshBut = new TQVbutton(this);
    refreshBut->setCaption(os->wd("general", "Refresh preview"));
    refreshBut->fontcolour = kRedText;
    refreshBut->onClick = [this](TObject* sender) { doClick(sender); };
    if (frame.openedOnLive) {
        saveLiveBut = new TQVbutton(this);
        saveLiveBut->setCaption(
            os->wd("general ", frame.openedOnSelection ? "Save back to selection" : "Save back to live layer"));
        saveLiveBut->option = kSaveBackGlyph;
        saveLiveBut->onClick = [this](TObject* sender) { doClick(sender); };
        // Hidden rather than left out: layout, showEnabled and doClick use both buttons without a
        // null check.
        openBut->setVisible(false);
        saveBut->setVisible(false);
    }
    frame.sourceButton = openBut;
    frame.saveButton = saveBut;
    frame.saveBackButton = saveLiveBut;
    frame.refreshButton = refreshBut;

    preview = new TpreviewBox(this);
    preview->setwithPan(true);
    preview->setwithPercent(false);
    preview->setOne(false);
    df.directColour = true;
    df.withCaptions = false;
    df.onObject = [this](TObject* sender) { objectSeen(sender); };

    // The frame reaches the page only through these callbacks. They capture this, so they are
    // valid only as long as the page lives.
    frame.showBusy = [this](bool on) { busy(on); };
    frame.fitPreview = [this] { fitPreview(); };
    frame.redrawPreview = [this] { preview->redraw(); };
    frame.showDone = [] {
        if (vecActor().showDone) vecActor().showDone();
    };
    // dlg is null before display and again once the dialogue is being freed, so a close request at
    // those times does nothing.
    frame.closeDialogue = [this] {
        if (dlg) dlg->close();
    };
    showEnabled();
}

// Defined here, where plat::Timer is a complete type; the header only forward-declares it, and the
// unique_ptr needs the full type to delete it.
TvecDlg::~TvecDlg() = default;

// The host dialogue starts 100 scaled units inside the work area and is 200 smaller each way,
// which leaves an equal margin on all four sides. Layout has to follow setWin and precede show, so
// that the controls are placed before the page is first seen.
void TvecDlg::display() {
    const plat::Rect area = plat::workArea();
    setBounds(0, 0, area.width() - 100, area.height() - 150);
    dlg = new TqvDialogue(nullptr, true);
    dlg->setBounds(area.left + os->gp(100), area.top + os->gp(100), area.width() - os->gp(200),
                   area.height() - os->gp(200));
    dlg->setWin(this);
    layout();
    // Loading waits for a timer tick, so show returns first and the user sees the dialogue before
    // the live layer is read.
    if (frame.openedOnLive) {
        livetimer = std::make_unique<plat::Timer>();
        livetimer->setInterval(kLiveDelayMs);
        livetimer->onTimer = [this](TObject* sender) { doClick(sender); };
        livetimer->setEnabled(true);
    }
    dlg->setCaption(frame.caption);
    // dlg is cleared first, so that busy and closeDialogue no longer touch the host while both
    // objects wait to be freed. Freeing is deferred because this handler still runs inside the
    // host's own call.
    dlg->onFree = [this](TObject*) {
        TqvDialogue* host = dlg;
        dlg = nullptr;
        Tos::freeLater(this, 0);
        Tos::freeLater(host, 0);
    };
    dlg->show();
}

// Switching off puts the frame's caption back, so a caption changed during the run appears at its
// end.
void TvecDlg::busy(bool on) {
    if (dlg) dlg->setCaption(on ? os->wd("actions", "Press the Escape key to abort") + "..." : frame.caption);
    plat::Application::setBusyCursor(on);
    if (!on) bringToFront();
}

void TvecDlg::showEnabled() {
    saveBut->setEnabled(frame.saveEnabled);
    refreshBut->setEnabled(frame.refreshEnabled);
}

// Works out the action from the sender's identity; a sender that is none of the page's own
// controls goes to onClick2, which is how subclass controls and the preview's repaint event
// arrive.
void TvecDlg::doClick(TObject* sender) {
    if (livetimer && sender == livetimer.get()) {
        livetimer->setEnabled(false);
        // release empties livetimer, so the load happens once and this branch cannot match again.
        // Deleting the timer directly would destroy it inside its own callback.
        Tos::freeLater(livetimer.release(), 0);  // freed once its own tick is over
        frame.openLive();
    } else if (sender == openBut) {
        std::string dir;
        TStringList names, chosen;
        // "live" and "select" are source words rather than paths, so they go to the frame with an
        // empty file list. A file choice is expanded to full paths, and an empty choice opens
        // nothing.
        if (openBut->filename() == "live" || openBut->filename() == "select") {
            frame.openSource(openBut->filename(), chosen);
        } else if (openBut->asList(dir, names) > 0) {
            for (int i = 0; i < names.count(); ++i) chosen.add(dir + names[i]);
            frame.openSource(openBut->filename(), chosen);
        }
    } else if (sender == saveBut) {
        frame.saveResult(saveBut->filename());
    } else if (sender == saveLiveBut) {
        frame.saveBack();
        // Returning here skips showEnabled and invalidate, which would use members of a freed
        // page.
        return;  // the page may be gone
    } else if (sender == refreshBut) {
        frame.refresh();
    } else if (frame.onClick2) {
        frame.onClick2(sender);
    }
    showEnabled();
    invalidate();
}

void TvecDlg::layout() {
    preview->setParent(this);
    preview->setwithCoord(true);
    // A drawing handler installed before display is kept; drawPreview is only the default.
    if (!preview->onRedraw) preview->onRedraw = [this](plat::Canvas& canvas) { drawPreview(canvas); };
    preview->onUp = [](TObject*, plat::MouseButton, plat::ShiftState, int, int) {};
    preview->onDown = [](TObject*, plat::MouseButton, plat::ShiftState, int, int) {};
    preview->onMove = [](TObject*, plat::ShiftState, int, int) {};
    preview->onLeave = [](TObject*) {};
    preview->onPrePaint = [](plat::Canvas&) {};
    preview->onRepaint = [this](TObject* sender) { doClick(sender); };
    preview->setBounds(xdivide, os->gp(24), width() - xdivide, height() - os->gp(24));
    preview->redraw();
    // x and y are left just below the source button's row, at 4 + 24 = 28 scaled units down, as
    // the starting point for onResize2.
    x = os->gp(4);
    y = os->gp(4);
    openBut->setBounds(x, y, openBut->width(), os->gp(20));
    y += os->gp(24);
    refreshBut->setBounds(x, height() - os->gp(48), refreshBut->width(), refreshBut->height());
    saveBut->setBounds(x, height() - os->gp(24), saveBut->width(), saveBut->height());
    if (saveLiveBut) saveLiveBut->setBounds(x, height() - os->gp(24), saveLiveBut->width(), saveLiveBut->height());
    if (frame.onResize2) frame.onResize2(&frame);
}

void TvecDlg::Paint(plat::Canvas& canvas) {
    TqvControl::Paint(canvas);
    canvas.setBrushColour(dlgColour);
    canvas.fillRect(clientRect());
    canvas.setFontName(os->fontname());
    canvas.setPenColour(0);
    // The rule sits one pixel above the preview, so the preview does not paint over it.
    const int top = preview->boundsRect().top - 1;
    canvas.polyline({{xdivide, top}, {width(), top}});
    std::string text = os->wd("general", "Preview");
    if (!frame.fname.empty()) text += ": " + frame.fname;
    canvas.setFontColour(0);
    canvas.textOut(xdivide + os->gp(4), os->gp(4), text);
    if (frame.onPaint2) frame.onPaint2(&frame);
}

void TvecDlg::fitPreview() {
    preview->initView(frame.viewx1, frame.viewy1, frame.viewx2, frame.viewy2);
    preview->ZoomToExtent();
    // Only the top strip is repainted by this call, since it shows the file name, which may have
    // changed with the new extent.
    invalidate({0, 0, width(), os->gp(24)});
}

// The frame's hook sees and edits the pending coordinates and visibility through the frame, so
// they are passed over before the call and taken back after it. Without a hook, df keeps its own
// values.
void TvecDlg::objectSeen(TObject* sender) {
    if (!frame.onObject) return;
    frame.pendingXY = df.pendingXY;
    frame.pendingVisible = df.pendingVisible;
    frame.onObject(sender);
    df.pendingXY = std::move(frame.pendingXY);
    df.pendingVisible = frame.pendingVisible;
}

void TvecDlg::drawPreview(plat::Canvas& canvas) {
    plat::Application::setBusyCursor(true);
    os->percentCaption = os->wd("general", "Drawing");
    TgobArrays& g = frame.g;
    Tview* view = preview->View();
    if (view && g.getcount() > 0 && frame.defaultdraw) {
        styleman->setStyleDef(nullptr);
        // A reference into the shared default symbol, so the size set for the preview has to be
        // put back after drawing or other drawing would inherit it.
        double& symbolSize = styleman->defSymbol().size;
        const double savedSize = symbolSize;
        symbolSize = 2.0;
        view->canvas = &canvas;
        if (frame.onPreDraw) frame.onPreDraw(canvas);
        // One flat colour applies only without a style set; with one, the styles decide.
        df.directColour = ssr == nullptr;
        df.brushcolour = kPaleYellow;
        df.pencolour = frame.pencolour;
        df.startDraw(*view);
        for (int i = 0; i < g.getcount(); ++i) {
            // Percent of layers begun: four layers report 0, 25, 50 and 75, and the reset to 0
            // follows after the last.
            setPercent(i * 100 / g.getcount());
            df.Draw(*g.getitem(i), ssr);
        }
        df.EndDraw();
        if (frame.onDraw2) frame.onDraw2(canvas);
        symbolSize = savedSize;
        setPercent(0);
    } else if (g.getcount() > 0 && frame.onDraw2) {
        frame.onDraw2(canvas);
    }
    os->percentCaption.clear();
    plat::Application::setBusyCursor(false);
}

// clipCursor takes screen coordinates: an origin of (500, 200) and a 600 by 400 preview give the
// rectangle 500, 200 to 1100, 600. Each hold needs a matching releasePointer.
void TvecDlg::holdPointerInPreview() {
    const plat::Point origin = preview->clientToScreen({0, 0});
    plat::clipCursor({origin.x, origin.y, origin.x + preview->width(), origin.y + preview->height()});
}

void TvecDlg::releasePointer() { plat::releaseCursor(); }

