/*
 * Lets the user bend a vector drawing by moving the nodes of a triangulation laid over it, in
 * front of an optional faded background, and save the drawing or its control points. The sheet
 * holds the geometry; the page turns buttons, mouse and keys into calls on it and draws the
 * outcome. Drawing is layered: basebm holds the background, topbm adds the modified drawing, and
 * the mesh goes on at each repaint, while basebm2 and topbm2 serve the magnified box round the
 * current node. Drawing and mouse code share vw, a copy of the preview's view, which must be
 * refreshed before pixels are converted.
 */
#include "raster_tools/p_triDlg.h"

#include <algorithm>

#include "controls/i_button.h"
#include "controls/i_combobox.h"
#include "controls/i_forms.h"
#include "controls/i_preview.h"
#include "controls/i_slider.h"
#include "controls/i_tools.h"
#include "exchange/p_vecFile_picker.h"
#include "foundation/i_Font.h"
#include "foundation/i_base_os.h"
#include "foundation/i_base_report.h"
#include "platform/application.h"
#include "platform/bitmap.h"
#include "platform/canvas.h"
#include "platform/pen.h"
#include "platform/pointer.h"
#include "project/p_map.h"
#include "project/p_project.h"
#include "raster/i_BitMan.h"
#include "style/i_style.h"
#include "vector/i_Dra_read.h"
#include "vector/i_Dra_write.h"

namespace {

constexpr int kDrawing = 1, kCsv = 27, kTri = 189, kProject = 17, kEcw = 14, kSid = 131;
constexpr int kImageTypes[] = {3, 4, 5};
// Red is in the lowest byte and blue in the highest, so 0xFF0000 is blue and 0x0000FF red.
constexpr TColor kBlue = 0xFF0000, kRed = 0x0000FF, kWhite = 0xFFFFFF, kBlack = 0;
constexpr TColor kBackPen = 0x000080;     // red 128
constexpr TColor kBackBrush = 0xAFAFC8;   // red 200, green 175, blue 175
constexpr TColor kPaleYellow = 0xDCFFFF;  // red 255, green 255, blue 220
constexpr int kDeleteKey = 46;
// Both are screen pixels; snap() turns the first into map units, so the catch distance looks the
// same at every zoom.
constexpr int kHitPixels = 3, kRingPixels = 6;

// The style manager's current style cleared and its default symbol size set for a draw.
class TplainStyle {
public:
    // size is a reference into the style manager, so setting it changes the shared default for all
    // drawing until the destructor runs. The old value is saved before that, because members are
    // initialised in the order they are declared. Only the size is put back, not the style.
    explicit TplainStyle(double symbolSize) : size(styleman->defSymbol().size), saved(size) {
        styleman->setStyleDef(nullptr);
        size = symbolSize;
    }
    ~TplainStyle() { size = saved; }

private:
    double& size;
    double saved;
};

// The raster manager reads ECW and MrSID only where their add-ons are present.
bool readableImage(int type) {
    const TbitMan& man = sharedBitman();
    return std::find(std::begin(kImageTypes), std::end(kImageTypes), type) != std::end(kImageTypes) ||
           (type == kEcw && man.fIsECW) || (type == kSid && man.fIsSid);
}

plat::Point pixelOf(const Tview& view, const xyrec& p) {
    std::int32_t x = 0, y = 0;
    view.screenXY(p.x, p.y, x, y);
    return {x, y};
}

}  // namespace

// Draws the mesh and a ring round the current node over whatever the canvas holds, in the pixels
// of the given view, so that the preview and the close-up box can share it. The clip and the
// canvas settings are undone at the end.
void drawTriangulation(plat::Canvas& canvas, const Tview& view, const TtriFix& fix) {
    const int state = canvas.saveState();
    canvas.intersectClipRect(view.box);
    const Txyvalues& nodes = fix.tri.fxy;
    if (fix.tri.getcount() > 0) {
        canvas.setPen(plat::alternatePen(static_cast<int>(kBlue)));
        // An edge naming a node beyond the list is skipped rather than read out of range.
        for (const edgeRec& e : fix.tri.edge)
            if (e.a < nodes.size() && e.b < nodes.size())
                canvas.polyline({pixelOf(view, nodes[e.a]), pixelOf(view, nodes[e.b])});
    }
    if (fix.current >= 0 && fix.current < static_cast<int>(nodes.size())) {
        const plat::Point c = pixelOf(view, nodes[static_cast<std::size_t>(fix.current)]);
        canvas.setPen(plat::Pen{true, 1, static_cast<int>(kRed), plat::PenStyle::Solid, {}});
        // A clear brush keeps the drawing visible inside the ring, which is 12 pixels across with
        // the node at its centre.
        canvas.setBrushStyle(plat::BrushStyle::Clear);
        canvas.ellipse({c.x - kRingPixels, c.y - kRingPixels, c.x + kRingPixels, c.y + kRingPixels});
        canvas.setBrushStyle(plat::BrushStyle::Solid);
    }
    canvas.restoreState(state);
}

TtriDlg::TtriDlg()
    : TbitmapPage("actions"),
      chooseBut(new TvecOpenFileButton(this, "rubber", kDrawing, fileTypes({kDrawing}))),
      BackBut(new TvecOpenFileButton(this, "rubber", kDrawing, backgroundTypes())),
      loadCtrlBut(new TvecOpenFileButton(this, "rubber", kTri, fileTypes({kCsv, kTri}))),
      saveBut(new TvecSaveFileButton(this, "rubber", kDrawing, fileTypes({kDrawing}))),
      saveCtrlBut(new TvecSaveFileButton(this, "rubber", kTri, fileTypes({kCsv, kTri}))),
      clearCtrlBut(new TQVbutton(this)),
      gridBox(new TcomboBox(this)),
      opacityBox(new Tslider(this)),
      tools(new TQVtools(this)),
      basebm(std::make_unique<plat::Bitmap>()),
      topbm(std::make_unique<plat::Bitmap>()),
      dragbm(std::make_unique<plat::Bitmap>()),
      basebm2(std::make_unique<plat::Bitmap>()),
      topbm2(std::make_unique<plat::Bitmap>()) {
    xdivide = os->gp(300);
    df.withCaptions = false;
    chooseBut->setCaption(wd("Choose file to modify"));
    chooseBut->onResult = [this](TObject*) { load(chooseBut->filename()); };
    BackBut->setCaption(wd("Choose background"));
    BackBut->onResult = [this](TObject*) { loadcontext(BackBut->filename()); };
    loadCtrlBut->setCaption(wd("Load control points"));
    loadCtrlBut->onResult = [this](TObject*) { loadControlPoints(loadCtrlBut->filename()); };
    saveCtrlBut->setCaption(wd("Save control points"));
    saveCtrlBut->onResult = [this](TObject*) { saveControlPoints(saveCtrlBut->filename()); };
    saveBut->setCaption(wd("Save modified drawing"));
    saveBut->onResult = [this](TObject*) { saveModified(saveBut->filename()); };
    clearCtrlBut->setCaption(wd("Clear changes"));
    clearCtrlBut->onClick = [this](TObject*) { clearChanges(); };
    std::vector<std::string> sizes;
    for (int i = 2; i <= 20; ++i) sizes.push_back(std::to_string(i));
    gridBox->setItems(sizes);
    gridBox->settext("8");
    gridBox->onClick = [this](TObject*) { chooseGrid(std::stoi(gridBox->gettext())); };
    opacityBox->min = 0;
    opacityBox->max = 100;
    opacityBox->setposi(opacity);
    // Positions passed while the slider is still being dragged are ignored, since each new opacity
    // means drawing the whole background again.
    opacityBox->onChange = [this](TObject*) {
        if (!opacityBox->dragging()) setOpacity(opacityBox->getposi());
    };
    tools->add(toolPan, wd("Pan"));
    tools->add(toolZoom, wd("Zoom"));
    tools->add(toolEdit, wd("Edit"));
    tools->onTool = [this](TObject*) { setTool(tools->tool()); };
    tools->setVisible(false);
    livetimer.onTimer = [this] { liveStart(); };

    preview->setwithCoord(true);
    preview->setwithPan(true);
    preview->setwithPercent(false);
    preview->setOne(false);
    preview->privateBitmap = true;
    // onRedraw rebuilds the cached bitmaps from the objects; onPrePaint only copies topbm and
    // draws the mesh and the zoom box over it, which is cheap enough for every mouse move.
    preview->onRedraw = [this](plat::Canvas& c) { redrawPreview(c); };
    preview->onPrePaint = [this](plat::Canvas& c) { repaint(c); };
    preview->onDown = [this](TObject*, plat::MouseButton, plat::ShiftState, int x, int y) { down(x, y); };
    preview->onMove = [this](TObject*, plat::ShiftState, int x, int y) { moved(x, y); };
    preview->onUp = [this](TObject*, plat::MouseButton, plat::ShiftState, int x, int y) { up(x, y); };
    preview->onKeyUp = [this](plat::Object*, int& key, plat::ShiftState) { keyUp(key); };
    showEnabled();
}

// Defined here, where the types held by the unique_ptr members are complete and can be deleted.
TtriDlg::~TtriDlg() = default;

bSet TtriDlg::backgroundTypes() {
    bSet types = fileTypes({kDrawing, 3, 4, 5, kProject});
    for (const int type : {kEcw, kSid})
        if (readableImage(type)) types.set(static_cast<std::size_t>(type));
    return types;
}

TqvDialogue* TtriDlg::show() {
    const plat::Rect area = os->workarea();
    TqvDialogue* d = display(area.width() - 100, area.height() - 150, wd("Rubber sheet"),
                             area.width() - os->gp(200), area.height() - os->gp(200));
    // With a live layer the drawing is loaded from the timer's event, after the dialogue has been
    // made, because liveStart may have to close that dialogue.
    if (livelayer) livetimer.start();
    return d;
}

// Stacks the controls down the left column, with the file buttons counted up from the bottom edge.
// It also sets minibox, which the close-up drawing and the mouse code rely on, so it must run
// before they are of use.
void TtriDlg::doLayout() {
    const int x = os->gp(4), row = os->gp(24), h = os->gp(20);
    int y = x;
    chooseBut->setBounds(x, y, chooseBut->width(), h);
    y += row;
    BackBut->setBounds(x, y, BackBut->width(), h);
    // The larger step leaves room for the background's file name, which Paint writes under the
    // button.
    y += os->gp(44);
    opacityBox->setBounds(os->gp(150), y, os->gp(100), os->gp(16));
    y += row;
    // The close-up box is square, with 8 pixels to spare on each side of the column: an xdivide of
    // 300 gives a side of 284, from 8 to 292. The minimum of 1 keeps the box from turning inside
    // out in a very narrow column.
    const int side = std::max(1, xdivide - 16);
    minibox = {8, y, 8 + side, y + side};
    y = minibox.bottom + os->gp(8);
    gridBox->setBounds(x, y, os->gp(50), h);
    y += row;
    clearCtrlBut->setBounds(x, y, clearCtrlBut->width(), h);
    const int bottom = height() - row;
    saveBut->setBounds(x, bottom, saveBut->width(), h);
    if (saveLiveBut) saveLiveBut->setBounds(x, bottom, saveLiveBut->width(), h);
    saveCtrlBut->setBounds(x, bottom - row, saveCtrlBut->width(), h);
    loadCtrlBut->setBounds(x, bottom - 2 * row, loadCtrlBut->width(), h);
    placePreview();
    tools->setBounds(xdivide + 8, os->gp(32), tools->width(), tools->Naturalheight());
}

// Brings the buttons in line with the sheet's state, so it is called after each load and whenever
// sheet.changed flips. The grid can be chosen only while nothing has been changed; the opacity
// counts only when there is a background to fade.
void TtriDlg::showEnabled() {
    const bool loaded = sheet.loaded();
    BackBut->setEnabled(loaded);
    opacityBox->setEnabled(loaded && (crd.getcount() > 0 || tile || backProject));
    gridBox->setEnabled(loaded && !sheet.changed);
    clearCtrlBut->setEnabled(loaded && sheet.changed);
    loadCtrlBut->setEnabled(loaded);
    saveCtrlBut->setEnabled(loaded);
    saveBut->setEnabled(loaded);
    if (saveLiveBut) saveLiveBut->setEnabled(loaded);
    invalidate();
}

// The live layer's copy as the drawing to modify, saved back by a button in the save
// button's place.
void TtriDlg::liveStart() {
    if (!livelayer) return;
    if (livelayer->getcount() == 0) {
        // nothing to bend, and no other file to choose on the live layer's page
        reportWarning(os->wd("general", "The live layer is empty"));
        if (TqvDialogue* d = dialogue()) d->close();
        return;
    }
    chooseBut->setVisible(false);
    saveBut->setVisible(false);
    saveLiveBut = new TQVbutton(this);
    saveLiveBut->setCaption(os->wd("general", "Save to live layer"));
    saveLiveBut->onClick = [this](TObject*) { saveToLive(); };
    // The new button has no place until the layout runs again; it takes the bounds of the hidden
    // save button.
    doLayout();
    load("live");
}

// Reads a drawing file, or the live layer under the reserved name "live", into the sheet and shows
// it whole with the pan tool. If reading fails, sheet.load is not called at all; the live layer
// fails without a message.
bool TtriDlg::load(const std::string& filename) {
    // Keeps redrawPreview from drawing the sheet while its contents are being replaced.
    loading = true;
    fname = filename;
    TgobArray drawing;
    bool read = false;
    if (filename == "live")
        read = livelayer != nullptr;
    else if (os->getFileType(filename) == kDrawing)
        read = readDra(drawing, filename);
    // The test of read comes first, so livelayer is never dereferenced when it is null.
    const bool ok = read && sheet.load(filename == "live" ? *livelayer : drawing);
    loading = false;
    if (!ok) {
        if (filename != "live") reportError(os->wd("general", "Invalid values") + ": " + filename);
        showEnabled();
        return false;
    }
    // The grid and the preview box are taken from the sheet only now, after its load has set them.
    gridBox->settext(std::to_string(sheet.startGrid));
    const TtriBox& b = sheet.previewBox;
    preview->initView(b.x1, b.y1, b.x2, b.y2);
    tools->setVisible(true);
    setTool(toolPan);
    showEnabled();
    preview->ZoomToExtent();
    return true;
}

void TtriDlg::loadcontext(const std::string& filename) {
    // Every kind of background is dropped before the new one is read, so at most one is held and
    // an unreadable file leaves none. The map goes before the project it was made with.
    crd.clear();
    tile.reset();
    backMap.reset();
    backProject.reset();
    fcontext = filename;
    const int type = os->getFileType(filename);
    if (type == kDrawing) {
        if (!readDra(crd, filename)) crd.clear();
    } else if (type == kProject) {
        loadProject(filename);
    } else if (readableImage(type)) {
        int w = 0, h = 0;
        double x1 = 0, y1 = 0, x2 = 0, y2 = 0, mp = 0;
        TbitMan& man = sharedBitman();
        auto bm = std::make_unique<plat::Bitmap>();
        // An image is of use only with a calibration, since one corner and the map units per pixel
        // are all that place it behind the drawing.
        if (man.calibrated(filename, w, h, x1, y1, x2, y2, mp) && mp > 0 && man.GetAsBmp(*bm, filename)) {
            tile = std::move(bm);
            tileX1 = x1;
            tileY2 = y2;
            tileMp = mp;
        }
    }
    showEnabled();
    preview->redraw();
}

// The map of the project file alone, read while it is the current project.
void TtriDlg::loadProject(const std::string& filename) {
    auto own = std::make_unique<Tproject>();
    // Declared after the project it points to, so that on an early return the map is destroyed
    // first.
    auto map = std::make_unique<Tmap>(own.get());
    bool read = false;
    {
        // The inner block ends this scope, putting the former current project back before the
        // result is looked at.
        const TscopedValue<Tproject*> current(project, own.get());
        read = own->loadFromFile(nullptr, filename);
    }
    if (!read) return;  // as an unreadable drawing: no background
    backProject = std::move(own);
    backMap = std::move(map);
}

void TtriDlg::clearChanges() {
    sheet.clearChanges();
    showEnabled();
    preview->redraw();
}

void TtriDlg::chooseGrid(int rowsAndColumns) {
    sheet.chooseGrid(rowsAndColumns);
    // Shows the number the sheet holds, which need not be the one asked for; the view is then set
    // up afresh from the sheet's preview box.
    gridBox->settext(std::to_string(sheet.startGrid));
    const TtriBox& b = sheet.previewBox;
    preview->initView(b.x1, b.y1, b.x2, b.y2);
    showEnabled();
    preview->ZoomToExtent();
}

bool TtriDlg::saveControlPoints(const std::string& filename) {
    if (!sheet.loaded()) return false;
    if (!sheet.tf.savetofile(filename)) {
        reportError(os->wd("general", "Could not save") + ": " + filename);
        return false;
    }
    return true;
}

bool TtriDlg::loadControlPoints(const std::string& filename) {
    if (!sheet.loaded() || !sheet.loadControlPoints(filename)) return false;
    showEnabled();
    preview->redraw();
    return true;
}

bool TtriDlg::saveModified(const std::string& filename) {
    if (!sheet.loaded()) return false;
    TwriteDra writer;
    if (!writer.write(sheet.ag, filename)) {
        reportError(os->wd("general", "Could not save") + ": " + filename);
        return false;
    }
    return true;
}

void TtriDlg::saveToLive() {
    if (!livelayer || !sheet.loaded()) return;
    livelayer->copy(sheet.ag);
    livelayer->updateBounds();
    if (onNeedRedrawlivelayer) onNeedRedrawlivelayer(this);
    // Closing comes last, after the layer has its new bounds and its owner has been told to
    // redraw, so nothing here touches the page once the dialogue is closed.
    if (TqvDialogue* d = dialogue()) d->close();
}

void TtriDlg::setTool(int tool) {
    tools->setTool(tool);
    // Panning by the preview itself is on for the pan tool alone, leaving drags with the other
    // tools to down, moved and up.
    preview->setwithPan(tool == toolPan);
    if (sheet.loaded()) drawCloseUp(true);
    // Repainted whatever the tool, since Paint shows the close-up only for the edit tool and the
    // old picture must go when another is chosen.
    invalidate(minibox);
}

void TtriDlg::setOpacity(int percent) {
    opacity = std::clamp(percent, 0, 100);
    // The fading is part of basebm, so a full redraw is needed, not just a repaint.
    preview->redraw();
}

// --- drawing ---

void TtriDlg::redrawPreview(plat::Canvas& canvas) {
    // Rebuilds everything that depends on the view: the background, the modified drawing over it
    // and the close-up.
    Tview* view = preview->View();
    if (loading || !sheet.loaded() || !view) return;
    // The drag cache was drawn for the former view and would show the still objects in the wrong
    // place.
    endDrag();
    plat::Application::setBusyCursor(true);
    vw.assign(*view);
    // The bitmaps start at 0,0, so the copied view's box is set to the canvas size at the origin.
    vw.box = {0, 0, preview->canvasWidth(), preview->canvasHeight()};
    basebm->setSize(vw.box.width(), vw.box.height());
    {
        plat::Canvas c(*basebm);
        drawBase(c, vw);
    }
    composeTop();
    canvas.copyRect(vw.box, *topbm, vw.box, plat::Canvas::srcCopy);
    drawCloseUp(true);
    plat::Application::setBusyCursor(false);
}

// Draws the background through the given view, which may be the preview's or the close-up's. The
// canvas pointer is cleared at the end because the canvas belongs to the caller and is gone soon
// after.
void TtriDlg::drawBase(plat::Canvas& canvas, Tview& view) {
    const TplainStyle plain(1);
    canvas.setBrushColour(kWhite);
    canvas.fillRect(view.box);
    view.canvas = &canvas;
    if (crd.getcount() > 0) {
        df.directColour = true;
        df.dottedpen = true;
        df.pencolour = kBackPen;
        df.brushcolour = kBackBrush;
        df.QuickDraw(view, crd);
        df.dottedpen = false;
    }
    if (tile) {
        df.startDraw(view);
        df.Draw(*tile, tileX1, tileY2, tileMp);
        df.EndDraw();
    }
    if (backProject) backProject->Draw(view);
    view.canvas = nullptr;
    // Fades towards white by what the opacity lacks: 30 gives a tint of 70, and 100 leaves the
    // background as drawn. The modified drawing is added later and so keeps its full colours.
    sharedBitman().blend.Tint(canvas, view.box, kWhite, 100 - opacity);
}

void TtriDlg::quickDraw(plat::Canvas& canvas, TgobArray& layer) {
    const TplainStyle plain(2);
    vw.canvas = &canvas;
    df.directColour = true;
    df.pencolour = kBlack;
    df.brushcolour = kPaleYellow;
    df.QuickDraw(vw, layer);
    vw.canvas = nullptr;
}

// The modified drawing over the cached background; while a node is dragged, the objects it
// can bend over the background with the others.
void TtriDlg::composeTop() {
    topbm->setSize(basebm->width(), basebm->height());
    plat::Canvas c(*topbm);
    // The cache counts only if it still has the size of the background.
    const bool cached = dragCached && dragbm->width() == basebm->width() && dragbm->height() == basebm->height();
    c.copyRect(vw.box, cached ? *dragbm : *basebm, vw.box, plat::Canvas::srcCopy);
    if (!cached) {
        quickDraw(c, sheet.ag);
        return;
    }
    TgobArray moving;  // a view of the modified drawing's objects
    for (const int i : movingObjects)
        if (i < sheet.ag.getcount()) moving.place(sheet.ag.getItem(i));
    quickDraw(c, moving);
}

// Draws the objects that the dragged node cannot bend into dragbm once, so that each move has only
// the others to draw. It needs the hit node set by the sheet's press and a background already
// drawn.
void TtriDlg::startDrag() {
    endDrag();
    if (sheet.hit < 0 || basebm->width() == 0) return;
    movingObjects = sheet.movable();
    TgobArray still;
    std::size_t next = 0;
    for (int i = 0; i < sheet.ag.getcount(); ++i) {
        // One pass splits the objects, which relies on movable() giving rising indices without
        // repeats. Of five objects with 1 and 3 movable, 0, 2 and 4 go to the cache; given as 3,
        // 1, object 1 would be cached too and drawn in both places.
        if (next < movingObjects.size() && movingObjects[next] == i)
            ++next;
        else
            still.place(sheet.ag.getItem(i));
    }
    dragbm->setSize(basebm->width(), basebm->height());
    plat::Canvas c(*dragbm);
    c.copyRect(vw.box, *basebm, vw.box, plat::Canvas::srcCopy);
    quickDraw(c, still);
    // Set only when the bitmap is complete, as composeTop goes by this flag.
    dragCached = true;
}

void TtriDlg::endDrag() {
    dragCached = false;
    movingObjects.clear();
}

void TtriDlg::repaint(plat::Canvas& canvas) {
    if (!sheet.loaded() || topbm->width() == 0) return;
    canvas.copyRect(vw.box, *topbm, vw.box, plat::Canvas::srcCopy);
    // The mesh is not kept in topbm, so a node's new place shows without a trace of the old one.
    drawTriangulation(canvas, vw, sheet.tf);
    if (tools->tool() == toolZoom && dragging) {
        canvas.setPen(plat::alternatePen(static_cast<int>(kRed)));
        canvas.polyline({{downx, downy}, {mousex, downy}, {mousex, mousey}, {downx, mousey}, {downx, downy}});
    }
}

// After a change under the mouse: the modified drawing and the close-up box drawn again.
void TtriDlg::redrawTop() {
    composeTop();
    drawCloseUp(true);
    preview->RepaintImage();
}

// Draws the surroundings of the current node eight times larger, with the node at the centre. With
// full false, the drawing underneath is reused if its size still fits and only the mesh is laid on
// anew. It does nothing without the edit tool, a current node or a usable scale.
void TtriDlg::drawCloseUp(bool full) {
    const Txyvalues& nodes = sheet.tf.tri.fxy;
    // One pixel on each side is left for the frame that Paint draws.
    const int node = sheet.tf.current, side = minibox.width() - 2;
    if (tools->tool() != toolEdit || node < 0 || node >= static_cast<int>(nodes.size()) || side <= 0 || vw.mp() <= 0)
        return;
    closeView.assign(vw);
    closeView.box = {0, 0, side, side};
    closeView.centrex = nodes[static_cast<std::size_t>(node)].x;
    closeView.centrey = nodes[static_cast<std::size_t>(node)].y;
    // At 2 map units per pixel in the preview, the close-up has 0.25.
    closeView.setmp(vw.mp() / 8);
    if (full || basebm2->width() != side) {
        basebm2->setSize(side, side);
        plat::Canvas c(*basebm2);
        drawBase(c, closeView);
        const TplainStyle plain(2);
        // Set after drawBase, which leaves the view's canvas null.
        closeView.canvas = &c;
        TgobArray near;  // a view of the objects by the box, half its size to spare for symbols
        double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
        closeView.bounds(x1, y1, x2, y2);
        // Half the width and height are added on each side, so a view from 0 to 100 collects
        // objects from -50 to 150.
        const double mx = (x2 - x1) / 2, my = (y2 - y1) / 2;
        const TtriBox around{x1 - mx, y1 - my, x2 + mx, y2 + my};
        for (int i = 0; i < sheet.ag.getcount(); ++i)
            if (TtriFix::meets(*sheet.ag.getItem(i), around)) near.place(sheet.ag.getItem(i));
        df.startDraw(closeView);
        df.Draw(near, nullptr);
        df.EndDraw();
        closeView.canvas = nullptr;
    }
    topbm2->setSize(side, side);
    {
        plat::Canvas c(*topbm2);
        c.copyRect(closeView.box, *basebm2, closeView.box, plat::Canvas::srcCopy);
        drawTriangulation(c, closeView, sheet.tf);
    }
    invalidate(minibox);
}

void TtriDlg::MouseDown(plat::MouseButton button, plat::ShiftState shift, int x, int y) {
    TbitmapPage::MouseDown(button, shift, x, y);
    if (!sheet.loaded() || tools->tool() != toolEdit || !Tos::PtInRect(minibox, x, y)) return;
    closeDragging = true;
    // The cursor is confined in screen coordinates, so the page's box is converted first; MouseUp
    // lets it go again.
    const plat::Point topLeft = clientToScreen({minibox.left, minibox.top});
    plat::clipCursor({topLeft.x, topLeft.y, topLeft.x + minibox.width(), topLeft.y + minibox.height()});
    mousex = x;
    mousey = y;
}

void TtriDlg::MouseMove(plat::ShiftState shift, int x, int y) {
    TbitmapPage::MouseMove(shift, x, y);
    if (!sheet.loaded() || tools->tool() != toolEdit) return;
    setCursor(Tos::PtInRect(minibox, x, y) ? plat::Cursor::HandPoint : plat::Cursor::Default);
    if (!closeDragging) return;
    const double mp = closeView.mp();
    const int dx = x - mousex, dy = y - mousey;
    mousex = x;
    mousey = y;
    if (dx == 0 && dy == 0) return;
    const bool wasChanged = sheet.changed;
    // The node stays in the centre and the picture follows the mouse, so the node moves the
    // opposite way on the map. At 0.25 units per pixel, 8 pixels to the right move it 2 units
    // left. dy keeps its sign because map y grows upwards and pixel y downwards.
    sheet.moveCurrent(vw, -dx * mp, dy * mp);
    // The buttons are refreshed only when the flag flips, not at every mouse move.
    if (sheet.changed != wasChanged) showEnabled();
    redrawTop();
}

void TtriDlg::MouseUp(plat::MouseButton button, plat::ShiftState shift, int x, int y) {
    TbitmapPage::MouseUp(button, shift, x, y);
    if (!closeDragging) return;
    closeDragging = false;
    plat::releaseCursor();
}

void TtriDlg::Paint(plat::Canvas& canvas) {
    TbitmapPage::Paint(canvas);
    canvas.setBrushStyle(plat::BrushStyle::Clear);
    canvas.setFontColour(kBlack);
    std::string title = os->wd("general", "Preview");
    if (!fname.empty()) title += ": " + fname;
    canvas.textOut(xdivide + os->gp(4), os->gp(4), title);
    if (opacityBox->visible())
        fontman->CaptionL(canvas, opacityBox, wd("Opacity of background"));
    fontman->CaptionR(canvas, gridBox, wd("Initial rows and columns"));
    if (!fcontext.empty()) {
        canvas.setFontColour(kBlue);
        fontman->TopTextOut(canvas, os->gp(4), BackBut->boundsRect().bottom + os->gp(4),
                            os->shortenedFilename(canvas, xdivide - 16, fcontext));
    }
    if (tools->tool() == toolEdit && topbm2->width() > 0)
        canvas.copyRect({minibox.left + 1, minibox.top + 1, minibox.left + 1 + topbm2->width(),
                         minibox.top + 1 + topbm2->height()},
                        *topbm2, {0, 0, topbm2->width(), topbm2->height()}, plat::Canvas::srcCopy);
    canvas.setPenColour(kBlack);
    // The frame is drawn after the picture, with a clear brush so as not to cover it.
    canvas.setBrushStyle(plat::BrushStyle::Clear);
    canvas.rectangle(minibox);
    canvas.setBrushStyle(plat::BrushStyle::Solid);
}

// --- the mouse and keys ---

bool TtriDlg::worldAt(int x, int y, double& wx, double& wy) {
    // Besides converting the point, this brings vw up to date with the preview, so it must come
    // before snap() and before vw is handed to the sheet. It returns false when the preview has no
    // view.
    Tview* view = preview->View();
    if (!view) return false;
    vw.assign(*view);
    vw.box = {0, 0, preview->canvasWidth(), preview->canvasHeight()};
    vw.worldXY(wx, wy, x, y);
    return true;
}

// Three pixels in map units: at 2 units per pixel, nodes within 6 units are caught.
double TtriDlg::snap() { return kHitPixels * vw.mp(); }

void TtriDlg::down(int x, int y) {
    if (!sheet.loaded()) return;
    dragging = true;
    // Recorded for every tool, since the zoom box starts from here.
    downx = mousex = x;
    downy = mousey = y;
    double wx = 0, wy = 0;
    if (tools->tool() != toolEdit || !worldAt(x, y, wx, wy)) return;
    const bool wasChanged = sheet.changed;
    sheet.press(wx, wy, snap());
    if (sheet.changed != wasChanged) showEnabled();
    // Follows the press, which settles the hit node that the drag cache is built for.
    startDrag();
    redrawTop();
}

void TtriDlg::moved(int x, int y) {
    if (!sheet.loaded()) return;
    mousex = x;
    mousey = y;
    // The preview needs the focus for the Delete key to reach keyUp.
    preview->setFocus();
    double wx = 0, wy = 0;
    if (!worldAt(x, y, wx, wy)) return;
    switch (tools->tool()) {
        case toolZoom:
            if (dragging) preview->RepaintImage();
            return;
        case toolEdit:
            if (!dragging) {
                // Without a button down, moving only looks for a node under the pointer and shows
                // the hand over one.
                sheet.hit = sheet.tf.find(wx, wy, snap());
                preview->setCursor(sheet.hit >= 0 ? plat::Cursor::HandPoint : plat::Cursor::Default);
                return;
            }
            if (sheet.hit < 0) return;
            sheet.drag(vw, wx, wy);
            redrawTop();
            return;
        default: return;
    }
}

void TtriDlg::up(int x, int y) {
    if (!sheet.loaded() || !dragging) return;
    dragging = false;
    // With the cache dropped, the redraw after the release draws the whole modified drawing again.
    endDrag();
    if (tools->tool() == toolZoom) {
        preview->ZoomToBox(downx, downy, x, y);
        return;
    }
    if (tools->tool() != toolEdit || sheet.hit < 0) return;
    double wx = 0, wy = 0;
    if (!worldAt(x, y, wx, wy)) return;
    const bool wasChanged = sheet.changed;
    sheet.release(vw);
    if (sheet.changed != wasChanged) showEnabled();
    redrawTop();
}

void TtriDlg::keyUp(int key) {
    if (key != kDeleteKey || tools->tool() != toolEdit || !sheet.loaded()) return;
    double wx = 0, wy = 0;
    if (!worldAt(mousex, mousey, wx, wy)) return;
    // The node count before and after tells whether anything was deleted; if not, nothing is drawn
    // again.
    const std::size_t before = sheet.tf.tri.fxy.size();
    // The cached objects were chosen for the mesh as it was before the deletion.
    endDrag();
    sheet.deleteAt(wx, wy, snap());
    if (sheet.tf.tri.fxy.size() == before) return;
    showEnabled();
    redrawTop();
}
