/*
 * Shows what a click on the map hit, in a floating box with a row per hit, the record of the
 * current one and buttons that work on the live layer, or carries out the click option instead. A
 * click runs dataClick, which gathers the hits and then shows or hides the box. The hits point
 * into the arrays of a layer that can change meanwhile, so later work such as drawing or choosing
 * a row first runs dropStale. A null layer means the hits come from the live layer's selection.
 * The current row is kept in step between the list, the record view and the map.
 */
#include "app/m_dataHit2.h"

#include <algorithm>
#include <utility>

#include "app/m_mapView.h"
#include "controls/i_Edit.h"
#include "controls/i_button.h"
#include "data_ui/p_dataPanels.h"
#include "editing/e_rgnUI.h"
#include "foundation/i_base_log.h"
#include "foundation/i_base_os.h"
#include "foundation/i_base_report.h"
#include "foundation/i_base_view.h"
#include "platform/canvas.h"
#include "platform/delay_timer.h"
#include "platform/file_manager.h"
#include "platform/process.h"
#include "platform/shell.h"
#include "project/p_dataLink.h"
#include "project/p_layer.h"
#include "project/p_livelayer.h"
#include "project/p_map.h"
#include "project/p_preferences.h"
#include "project/p_project.h"
#include "project/p_styleLink.h"
#include "vector/i_Dra_gob.h"
#include "vector/i_Dra_layer.h"

namespace {

// Colours have blue in the high byte and red in the low one: 0x0000FF is red, 0xFFFF00 aqua.
constexpr int kRed = 0x0000FF, kAqua = 0xFFFF00, kBlack = 0, kWhite = 0xFFFFFF;
constexpr int kRedrawMilliseconds = 200, kRowPixels = 18, kButtonPixels = 24;

std::string word(const char* group, const char* term) { return os ? os->wd(group, term) : std::string(term); }

int scaled(double pixels) { return os ? os->gp(pixels) : static_cast<int>(pixels); }

plat::Pen widePen(int width, int colour) {
    plat::Pen pen;
    pen.cosmetic = false;
    pen.width = width;
    pen.colour = colour;
    return pen;
}

std::vector<plat::Point> toPoints(const Tpoints& points) {
    std::vector<plat::Point> out;
    out.reserve(points.size());
    for (const TPoint& p : points) out.push_back({p.x, p.y});
    return out;
}

// The hit object onto the canvas with a pen of the colour.
void drawHit(Tview& view, plat::Canvas& c, Tgob& g, int colour) {
    c.setBrushStyle(plat::BrushStyle::Clear);
    // A point is drawn from its first coordinate alone, as a circle 12 pixels across that does not
    // grow with the map.
    if (g.obType() == 1) {
        if (g.xy.empty() || g.xy[0].empty()) return;
        int x = 0, y = 0;
        view.screenXY(g.xy[0][0].x, g.xy[0][0].y, x, y);
        c.setPen(widePen(3, colour));
        c.ellipse({x - 6, y - 6, x + 6, y + 6});
        c.setPen(plat::solidPen(kBlack));
        return;
    }
    for (const Txyvalues& ring : g.xy) {
        Tpoints points;
        if (!view.screenXY(ring, points) || points.size() < 2) continue;
        const std::vector<plat::Point> line = toPoints(points);
        if (g.obType() == 6) {
            // The clip to the polygon hides the outer half of the 6 pixel pen, so the colour forms
            // a band 3 pixels wide inside the edge. The clip is lifted before the thin black
            // outline, which would otherwise lose its outer part too.
            const int state = c.saveState();
            c.beginPath();
            c.polygon(line);
            c.endPath();
            c.clipToPath();
            c.setPen(widePen(6, colour));
            c.polygon(line);
            c.restoreState(state);
            c.setPen(plat::solidPen(kBlack));
            c.polygon(line);
        } else {
            c.setPen(widePen(3, colour));
            c.polyline(line);
            c.setPen(plat::solidPen(kBlack));
            c.polyline(line);
        }
    }
}

// The live layer's click value of the object (options 5 to 7).
std::string liveClickValue(Tlivelayer& live, Tgob& g) {
    std::string value;
    const auto lookUp = [&](const std::string& field) -> const TStringList* {
        const int at = live.dataLinks.indexOf(field);
        return at < 0 ? nullptr : reinterpret_cast<const TStringList*>(live.dataLinks.object(at));
    };
    if (live.dataLinks.count() > 0) {
        // A link list named after the click field is searched by the object's value in that field;
        // failing such a list, "qv_id" is searched by the object's id. The second list is not
        // tried when the first exists but has no entry.
        if (const TStringList* list = lookUp(live.clickField))
            value = Tos::ReadS(list, g.getdata(live.clickField), "");
        else if (const TStringList* ids = lookUp("qv_id"))
            value = Tos::ReadS(ids, g.id(), "");
    }
    // With nothing found in the links, the value comes from the external data, when the field
    // starts with "external:", or from the object's own data. An external column that is unknown
    // or has no row for the object leaves it empty.
    if (value.empty()) {
        const std::string external = "external:";
        if (live.clickField.starts_with(external)) {
            const int col = live.styleLink ? live.styleLink->externalField(live.clickField.substr(external.size())) : -1;
            if (live.externalData && col >= 0 && live.externalData->getRow(&g)) value = live.externalData->getValue(col);
        } else {
            value = g.getdata(live.clickField);
        }
    }
    // Programs and addresses get the prefix, even before an empty value; a linked file does not.
    if (live.clickOption == Tlayer::clickExe || live.clickOption == Tlayer::clickUrl) value = live.urlPrefix + value;
    return value;
}

// The map points of the controller's last gesture: the corners of its box or circle, else
// the press point (the controller has emptied its line by now).
Txyvalues gestureArea(const TrgnUI& ui, Tview& view) {
    const plat::Rect& r = ui.lastHitRect;
    // A box or circle without width or height counts as a plain click and falls through to the
    // press point.
    if ((ui.lastHit == 1 || ui.lastHit == 2) && r.right > r.left && r.bottom > r.top) {
        Txyvalues corners(2);
        // Screen y grows downwards, so left and bottom give the first corner and right and top the
        // second.
        view.worldXY(corners[0].x, corners[0].y, r.left, r.bottom);
        view.worldXY(corners[1].x, corners[1].y, r.right, r.top);
        return corners;
    }
    return {{ui.downWorldx, ui.downWorldy}};
}

}  // namespace

TdataHit2::TdataHit2(TMapPanel2& view)
    : TqvControl(&view), view_(view), redrawTimer_(std::make_unique<plat::DelayTimer>(kRedrawMilliseconds)) {
    setVisible(false);
    h0 = scaled(dataBox::titleHeight);
    minwidth = scaled(dataBox::minWidth);
    minheight = scaled(dataBox::minHeight);
    const auto read = [](const char* key) { return preferences ? preferences->read(key, "") : std::string(); };
    const dataBox::Tsize size = dataBox::storedSize(read("data box width"), read("data box height"), scaled);
    setBounds(0, 0, size.width, size.height);
    // Serves later as the upper limit of the height in doResize, not as a height to be filled.
    preferredHeight_ = size.height;
    livebut = new Tbutton(this);
    livebut->setCaption(word("data", "Copy to live layer"));
    livebut->onClick = [this](plat::Object*) { copyToLive(); };
    cutBut = new Tbutton(this);
    cutBut->setCaption(word("data", "Cut live layer polygons with line"));
    cutBut->onClick = [this](plat::Object*) { cutWithLine(); };
    livebut->setVisible(false);
    cutBut->setVisible(false);
    entry = new TdataEntry(this);
    entry->setVisible(false);
    entry->onSelectionChanged = [this](TObject*) { liveSelectionChanged(); };
    entry->onBeforeAction = [this](TObject*) { forgetLiveSelection(); };
    entry->onActionDone = [this](TObject*) {
        hide();
        view_.doRedrawLivelayer(this);
    };
    entry->onAction = [](int) { reportNotice(word("general", "not available")); };
    // The table tab wants more room than the record: the box takes the natural height again.
    entry->onTabChosen = [this](TObject*) { doResize(); };
    onMouseDown = [this](plat::Object*, plat::MouseButton, plat::ShiftState, int x, int y) { mouseDown(x, y); };
    onMouseMove = [this](plat::Object*, plat::ShiftState, int x, int y) { mouseMove(x, y); };
    onMouseUp = [this](plat::Object*, plat::MouseButton, plat::ShiftState, int x, int y) { mouseUp(x, y); };
    // Nothing edits the hits here: the live layer's redraw takes their highlights away.
    redrawTimer_->onTimer = [this] { view_.doRedrawLivelayer(this); };
    // The view's panels reach the box through these callbacks: one for a click, one to put the box
    // away and one to paint the highlights over the map.
    view_.panels.dataHitClick = [this] { dataClick(); };
    view_.panels.hideDataHit = [this] { hide(); };
    view_.panels.drawDataHits = [this](Tview& v, plat::Canvas& c) { DrawCurrent(v, c); };
}

// Detaches the record view from shown_ while both still exist.
TdataHit2::~TdataHit2() { clearRecords(); }

void TdataHit2::showRecords() {
    clearRecords();
    // shown_ lists the hit objects in the order of hits, so a row of the record view and
    // hits.current are the same number. Keep the two loops over hits in step with that.
    shown_ = std::make_unique<TgobArray>();
    bool oneArray = true;
    for (int i = 0; i < hits.count(); ++i) oneArray = oneArray && hits.at(i).array == hits.at(0).array;
    // Columns can be shared when the hits come from one array. With several arrays the columns may
    // differ, and the record view is limited to the basics.
    if (oneArray && hits.count() > 0) shown_->shareColumns(*hits.at(0).array);
    for (int i = 0; i < hits.count(); ++i) shown_->place(hits.at(i).ob);
    entry->ds.justBasics = !oneArray;
    Tmap* map = view_.map();
    Tlivelayer* live = map && !layer ? map->liveLayer.get() : nullptr;
    entry->fdata = layer ? layer->externalData : live ? live->externalData : nullptr;
    entry->ssr = layer ? layer->getSSR() : live ? live->getSSR() : nullptr;
    entry->tagOb = layer;
    // The handler is off while the view is filled, so that setg and setIndex cannot call
    // setCurrent halfway through.
    entry->onIndex = nullptr;
    entry->setg(shown_.get());
    entry->setIndex(hits.current);
    entry->onIndex = [this](TObject*) {
        // The test for a changed index, together with the one in setCurrent, stops the two from
        // calling each other without end.
        if (entry->index() >= 0 && entry->index() != hits.current) setCurrent(entry->index());
    };
    entry->onChanged = [this](TObject*) {
        // The handler is not told which object was edited, so the arrays of all the hits are
        // marked as changed.
        for (int i = 0; i < hits.count(); ++i) hits.at(i).array->setChanged(true);
    };
    entry->setSelectTarget(live, layer);
    entry->setVisible(true);
}

void TdataHit2::liveSelectionChanged() {
    Tmap* map = view_.map();
    if (!map) return;
    // The live layer's selection is the source here; the editing selection is rebuilt from it
    // before the redraw.
    view_.ui->selection.importSel(*map->liveLayer);
    view_.doRedrawLivelayer(this);
}

void TdataHit2::forgetLiveSelection() {
    // Runs before an action that may delete the objects, so each holder of pointers to them is
    // emptied first: the hits, the record view, the editing selection and the live layer's own hit
    // list.
    hits.clear();
    layer = nullptr;
    clearRecords();
    // The objects may go: the editing selection forgets them without touching them.
    view_.ui->selection.forget();
    view_.ui->hitChoice = -1;
    if (Tmap* map = view_.map()) map->liveLayer->hits().clear();
    if (view_.panels.hideSelection) view_.panels.hideSelection();
}

void TdataHit2::clearRecords() {
    if (!entry) return;
    // The order matters: handlers go first, so that emptying the view calls nothing, and shown_
    // goes last, after the view has let go of it.
    entry->onIndex = nullptr;
    entry->onChanged = nullptr;
    entry->setVisible(false);
    entry->setg(nullptr);
    shown_.reset();
}

TdataHits::Tarrays TdataHit2::arraysNow() const {
    Tmap* map = view_.map();
    if (!map) return {};
    // The live layer is a single array, so its hits carry file number 0.
    if (!layer) return {map->liveLayer.get()};
    // The layer is sought by address among the map's layers and used only once found, so a pointer
    // to a layer since removed is not followed. It then yields an empty list. Positions in the
    // list are the file numbers of the hits.
    for (int l = 0; l < map->getcount(); ++l)
        if (map->getitem(l) == layer) {
            TdataHits::Tarrays arrays;
            for (int f = 0; f < layer->getcount(); ++f) arrays.push_back(layer->drawingOf(f));
            return arrays;
        }
    return {};
}

bool TdataHit2::dropStale() {
    // Callers must stop when this returns true, since the hits are gone by then.
    if (!hits.stale(arraysNow())) return false;
    log("data hit: hits dropped, their layer changed");
    hits.clear();
    // Cleared before hide, so that clearHits does not reach into the layer through an old pointer.
    layer = nullptr;
    hide();
    return true;
}

int TdataHit2::getHits(Tview& view, int hitchoice, const Txyvalues& xy) {
    // Must be read before takeHits, which empties the hits and resets the layer.
    const bool had = !hits.empty() && layer;
    const int found = takeHits(view, hitchoice, xy);
    // the live bitmap still holds the earlier hits' highlights
    if (had && found == 0) redrawTimer_->start();
    return found;
}

int TdataHit2::takeHits(Tview& view, int hitchoice, const Txyvalues& xy) {
    livebut->setVisible(false);
    cutBut->setVisible(false);
    hits.clear();
    clickvalue.clear();
    layer = nullptr;
    Tmap* map = view_.map();
    if (!map) return 0;
    Tlivelayer& live = *map->liveLayer;
    if (Tlayer* clicked = map->clickLayer()) {
        // Without a hit, layer stays null and hits stays empty, which getHits uses to see that old
        // highlights must go.
        if (clicked->getHits(view, hitchoice, xy) == 0) return 0;
        // Has to be set before arraysNow, which answers for the layer held in this member.
        layer = clicked;
        const TdataHits::Tarrays arrays = arraysNow();
        for (const ThitPair& pair : clicked->hitRecord) hits.add(arrays, pair.first, pair.second);
        clickOption = clicked->clickOption;
        // With links present, the first hit decides: for the id 12 the key is "link-12", and the
        // layer's own click value is the fallback.
        caption = clicked->name;
        if (clickOption == Tlayer::clickFile && clicked->qv3Links && !hits.empty())
            clickvalue = Tos::ReadS(clicked->qv3Links.get(), "link-" + hits.at(0).ob->id(), clicked->clickValue);
        else if (clickOption >= Tlayer::clickExe)
            clickvalue = clicked->clickValue;
    } else {
        const TdataHits::Tarrays arrays{&live};
        const Tselection& selection = view_.ui->selection;
        // The selection may hold objects of other arrays; those are passed over, as their index
        // would mean nothing in the live layer.
        for (int i = 0; i < selection.getcount(); ++i)
            if (const Tgob* g = selection.getItem(i); g->g == &live) hits.add(arrays, 0, static_cast<int>(g->index));
        clickOption = live.clickOption;
        caption = word("general", "Live layer hits");
        if (clickOption >= Tlayer::clickExe && !hits.empty()) clickvalue = liveClickValue(live, *hits.at(0).ob);
    }
    if (hits.empty()) return 0;
    // The options up to clickBoth show the box, so buttons, current row and size matter just for
    // them. The later options act in show.
    if (clickOption <= Tlayer::clickBoth) {
        livebut->setVisible(layer != nullptr);
        cutBut->setVisible(dataBox::cutButtonShown(hits.count(), hits.at(0).ob->obType(), layer != nullptr, live.getcount()));
        hits.current = 0;
        doResize();
    }
    return hits.count();
}

void TdataHit2::dataClick() {
    Tview* view = view_.getView();
    Tmap* map = view_.map();
    if (!view || !map) return;
    TrgnUI& ui = *view_.ui;
    // With no click layer the hits can come from the selection alone, so an empty one ends the
    // matter early.
    if (!map->clickLayer() && ui.selection.getcount() == 0) return hide();
    if (getHits(*view, ui.lastHit, gestureArea(ui, *view)) == 0) return hide();
    show();
    bringToFront();
}

void TdataHit2::show() {
    if (hits.empty() || dropStale()) return;
    // The options that return from the switch act on clickvalue and skip the record view; the
    // others go on to fill the box.
    switch (clickOption) {
        case Tlayer::clickAccess: reportNotice(word("general", "not available")); return;
        case Tlayer::clickExe: return launch();
        case Tlayer::clickUrl: return openAddress();
        case Tlayer::clickFile: return openLinkedFile();
        default: break;
    }
    // The records come before doResize, because naturalHeight counts the record view just when it
    // is visible. The box must be visible before the repaint, because DrawCurrent draws nothing
    // for a hidden one.
    showRecords();
    setVisible(true);
    doResize();
    view_.doRePaint(this);
}

std::string TdataHit2::projectDir() const {
    Tmap* map = view_.map();
    return map && map->project ? map->project->fdir : std::string();
}

std::string TdataHit2::projectName() const {
    Tmap* map = view_.map();
    return map && map->project ? map->project->fname : std::string();
}

void TdataHit2::launch() {
    const TlaunchCommand command = parseLaunchValue(clickvalue, projectDir());
    // Consent is asked for the resolved path, so the question names the very program that is
    // started. An empty program ends without a notice.
    if (command.program.empty() || !consent.ask(projectName(), command.program)) return;
    if (!plat::startProgram(command.program, command.arguments, projectDir(), false))
        reportNotice("\"" + command.program + "\" " + word("general", "not found"));
}

void TdataHit2::openAddress() {
    if (isOpenableAddress(clickvalue))
        plat::openWithDefault(clickvalue);
    else
        reportNotice("\"" + clickvalue + "\" " + word("data", "is not a web address"));
}

void TdataHit2::openLinkedFile() {
    const TlinkedFile linked = linkedFileOf(clickvalue, projectDir());
    switch (linked.kind) {
        case TlinkedKind::none: return;
        case TlinkedKind::folder:
            // The desktop's opener is the fallback when the file manager cannot show the folder.
            if (!plat::showInFileManager(linked.path)) plat::openWithDefault(linked.path);
            return;
        case TlinkedKind::project:
            hide();  // the hits go with the project
            log("data hit load project 1 " + linked.path);
            if (onLoadProject) onLoadProject(linked.path);
            log("data hit load project 2");
            return;
        case TlinkedKind::program:
            // The program is given its own folder, where launch passes the project's.
            if (consent.ask(projectName(), linked.path)) plat::startProgram(linked.path, {}, Tos::ExtractFilePath(linked.path), false);
            return;
        case TlinkedKind::document: os->ViewFile(linked.path); return;
        case TlinkedKind::missing: reportNotice("\"" + linked.path + "\" " + word("general", "not found")); return;
    }
}

void TdataHit2::hide() {
    if (!visible()) {
        // Options that launch or open something leave hits behind without showing the box, so a
        // hidden box clears them too. It needs no repaint.
        clearHits();
        return;
    }
    clearHits();
    dragging = false;
    setVisible(false);
    view_.doRePaint(this);
}

void TdataHit2::clearHits() {
    clearRecords();
    const bool had = !hits.empty();
    Tmap* map = view_.map();
    // Has to be worked out before the hits are cleared, as it compares them with the present
    // arrays.
    const bool stale = hits.stale(arraysNow());
    hits.clear();
    livebut->setVisible(false);
    cutBut->setVisible(false);
    // A layer that changed since the click is left alone, since its recorded indices may name
    // other objects by now.
    if (map && layer && !stale) {
        for (auto& [file, index] : layer->hitRecord)
            if (TgobArray* array = file < layer->getcount() ? layer->drawingOf(file) : nullptr; array && index < array->getcount())
                array->getItem(index)->state = 0;
        layer->hitRecord.clear();
        if (layer->externalData) layer->externalData->ClearLast();
        if (had) redrawTimer_->start();
    } else if (map && !layer && view_.ui->selection.getcount() > 0) {
        if (map->liveLayer->externalData) map->liveLayer->externalData->ClearLast();
        view_.ui->clearSelection();
        view_.ui->hitChoice = -1;
        if (view_.panels.refreshLayerColumn) view_.panels.refreshLayerColumn();
        view_.doRedrawLivelayer(this);
    }
    layer = nullptr;
}

void TdataHit2::setCurrent(int row) {
    // dropStale stands first, so that the row is checked against the hits that remain.
    if (dropStale() || row < 0 || row >= hits.count()) return;
    hits.current = row;
    if (entry && entry->visible() && entry->index() != row) entry->setIndex(row);
    invalidate();
    view_.doRePaint(this);
}

void TdataHit2::DrawCurrent(Tview& view, plat::Canvas& canvas) {
    if (dragging || hits.empty() || !visible() || dropStale()) return;
    // The other hits are marked for a layer but not for the live layer. The current one is drawn
    // last, to lie on top where objects overlap.
    if (layer)
        for (int i = 0; i < hits.count(); ++i)
            if (i != hits.current) drawHit(view, canvas, *hits.at(i).ob, kAqua);
    drawHit(view, canvas, *hits.at(hits.current).ob, kRed);
}

int TdataHit2::rowHeight() const { return scaled(kRowPixels); }

int TdataHit2::naturalHeight() const {
    const bool buttons = livebut->visible() || cutBut->visible();
    // The record view gets at least 120 scaled pixels. At scale 1, three hits with buttons and a
    // small record take 54 + 28 + 122 = 204, plus the title area and the grip.
    const int records = entry && entry->visible() ? std::max(entry->naturalHeight(), scaled(120)) + 2 : 0;
    return rowsTop() + hits.count() * rowHeight() + (buttons ? scaled(kButtonPixels) + 4 : 0) + records +
           dataBox::grip + 2;
}

void TdataHit2::doResize() {
    // A drag sets the bounds itself, and resizing here would pull the box from under the mouse.
    if (dragging) return;
    // The hits' natural height, up to the height last chosen with the mouse.
    const int most = std::max(minheight, preferredHeight_);
    const plat::Rect b = boundsRect();
    setBounds(b.left, b.top, std::max(b.width(), minwidth), std::clamp(naturalHeight(), minheight, most));
    placeButtons();
}

void TdataHit2::Resize() { placeButtons(); }

void TdataHit2::placeButtons() {
    // A width of 208 gives two buttons of 100: one from 2 to 102, the other from 104 to 204.
    const int top = rowsTop() + hits.count() * rowHeight() + 2, w = (width() - 8) / 2, h = scaled(kButtonPixels);
    livebut->setBounds(2, top, w, h);
    cutBut->setBounds(4 + w, top, w, h);
    // With both buttons hidden the record view moves up into their strip.
    const int below = top + (livebut->visible() || cutBut->visible() ? h + 4 : 0);
    if (entry) entry->setBounds(3, below, std::max(10, width() - 6), std::max(10, height() - below - dataBox::grip - 2));
}

void TdataHit2::mouseDown(int x, int y) {
    hit = dataBox::partAt(x, y, width(), height(), h0);
    if (hit == dataBox::none) {
        // Division rounds towards zero, so a y just above the rows also gives row 0: (25 - 30) /
        // 18 is 0. The test of y against rowsTop keeps such a press from choosing it.
        const int row = (y - rowsTop()) / std::max(1, rowHeight());
        if (y >= rowsTop() && row < hits.count()) setCurrent(row);
        return;
    }
    dragging = true;
    setMouseCapture(true);
    // Screen coordinates, because the box moves under the mouse and its own coordinates would move
    // along. downx and downy follow the pointer, while pressX_ and pressY_ stay at the press.
    const plat::Point at = clientToScreen({x, y});
    downx = pressX_ = at.x;
    downy = pressY_ = at.y;
    dragStart_ = {width(), height()};
}

void TdataHit2::mouseMove(int x, int y) {
    if (!dragging) {
        switch (dataBox::partAt(x, y, width(), height(), h0)) {
            case dataBox::title:
            case dataBox::closeBox: setCursor(plat::Cursor::HandPoint); break;
            case dataBox::corner: setCursor(plat::Cursor::SizeFDiag); break;
            case dataBox::rightEdge: setCursor(plat::Cursor::SizeHor); break;
            case dataBox::bottomEdge: setCursor(plat::Cursor::SizeVer); break;
            default: setCursor(plat::Cursor::Default); break;
        }
        return;
    }
    const plat::Point at = clientToScreen({x, y});
    const plat::Rect b = boundsRect();
    // Moving adds the step since the last event to the present position; a press on the close box
    // moves the box as well.
    if (hit == dataBox::title || hit == dataBox::closeBox) {
        setBounds(b.left + at.x - downx, b.top + at.y - downy, b.width(), b.height());
    } else {
        // The size is reckoned from the start of the drag, not from the last event, so a limit met
        // on the way does not shift the edge away from the mouse.
        const dataBox::Tsize size = dataBox::heldSize(dataBox::resized(hit, dragStart_, at.x - pressX_, at.y - pressY_),
                                                      hits.empty() ? 0 : naturalHeight(), scaled);
        setBounds(b.left, b.top, size.width, size.height);
    }
    downx = at.x;
    downy = at.y;
}

void TdataHit2::mouseUp(int x, int y) {
    if (!dragging) return;
    dragging = false;
    setMouseCapture(false);
    const bool resizing = hit == dataBox::corner || hit == dataBox::rightEdge || hit == dataBox::bottomEdge;
    // The height chosen by hand becomes the limit that doResize applies to later hits.
    if (resizing) preferredHeight_ = height();
    if (resizing && preferences) {
        preferences->write("data box width", std::to_string(width()));
        preferences->write("data box height", std::to_string(height()));
    }
    // Closing needs both press and release on the close box.
    if (hit == dataBox::closeBox && dataBox::partAt(x, y, width(), height(), h0) == dataBox::closeBox) return hide();
    placeButtons();
    view_.doRePaint(this);
}

void TdataHit2::copyToLive() {
    if (dropStale()) return;
    Tlivelayer& live = *view_.map()->liveLayer;
    {
        // The handler is taken out for the loop, so that adding many objects does not call it for
        // each, and then put back.
        auto held = std::exchange(live.onChanged, nullptr);
        for (int i = 0; i < hits.count(); ++i) live.getItem(live.add())->assign(*hits.at(i).ob);
        live.onChanged = std::move(held);
    }
    view_.doRedrawLivelayer(this);
    if (view_.panels.refreshLayerColumn) view_.panels.refreshLayerColumn();
}

void TdataHit2::cutWithLine() {
    if (dropStale() || hits.empty() || hits.at(0).ob->xy.empty()) return;
    TrgnUI& ui = *view_.ui;
    // Just the first ring of the first hit serves as the cutting line, and it must be in place
    // before MouseDown is called.
    ui.cutter = hits.at(0).ob->xy[0];
    ui.MouseDown(this, plat::MouseButton::Left, 0, -999, 0);
}

void TdataHit2::Paint(plat::Canvas& c) {
    TqvControl::Paint(c);  // the interface font
    const int w = width(), h = height();
    c.setBrushStyle(plat::BrushStyle::Solid);
    c.setBrushColour(dlgColour);
    c.setPen(plat::solidPen(kBlack));
    c.rectangle({0, 0, w, h});
    c.setBrushColour(os ? os->selColour : 0xA46E50);
    c.fillRect({3, 3, w - 3, h0});
    c.setOpaqueText(false);
    c.setFontColour(kWhite);
    const int textHeight = c.textMetrics().ascent + c.textMetrics().descent;
    c.setTextAlign(plat::taLeft | plat::taTop);
    c.textOut(7, (h0 - textHeight) / 2, caption);
    // The close box is a square of side h0 at the right end. With a width of 300, h0 of 24 and an
    // "x" 6 wide, the letter starts at 276 + 9 = 285.
    c.textOut(w - h0 + (h0 - c.textWidth("x")) / 2, (h0 - textHeight) / 2, "x");
    c.setFontColour(kBlack);
    for (int i = 0; i < hits.count(); ++i) {
        const int top = rowsTop() + i * rowHeight();
        // The current row's background is filled before its text, which it would otherwise cover.
        if (i == hits.current) {
            c.setBrushColour(0xFFFFFF);
            c.fillRect({2, top, w - dataBox::grip - 1, top + rowHeight()});
        }
        const Tgob& g = *hits.at(i).ob;
        c.textOut(7, top + (rowHeight() - textHeight) / 2, typeWord(g.obType()) + "  " + g.caption());
    }
    // The grips: thin silver, yellow and white lines along the right and bottom edges.
    const int colours[] = {0xC0C0C0, 0x00FFFF, 0xFFFFFF};
    for (int i = 0; i < 3; ++i) {
        c.setPen(plat::solidPen(colours[i]));
        // Each line runs down the right side and back along the bottom, one pixel further in than
        // the one before. In a box of 300 by 200 the corners lie at 298, 198, then 297, 197 and
        // 296, 196.
        c.polyline({{w - 2 - i, h0}, {w - 2 - i, h - 2 - i}, {1, h - 2 - i}});
    }
}
