/*
 * Runs the map view's floating style panel: a title bar, a layer chooser, tabs, and below them
 * either a style list or a page of data rows. A change of tool, tab or chosen layer ends in
 * refreshList, which fills the content and has doResize stack the parts. Data values live both in
 * the row controls and in the model's rows, so the page pulls before it uses them and pushes after
 * it changes them. Dragged objects and the chosen layer are raw pointers, looked up in the map
 * before they are given out.
 */
#include "app/m_palette.h"

#include <algorithm>
#include <cstdlib>

#include "controls/i_Edit.h"
#include "controls/i_checkbox.h"
#include "controls/i_combobox.h"
#include "controls/i_glyphs.h"
#include "controls/i_listbox.h"
#include "controls/i_tabs.h"
#include "controls/i_textedit.h"
#include "foundation/i_base_log.h"
#include "foundation/i_base_os.h"
#include "platform/canvas.h"
#include "platform/drag_drop.h"
#include "platform/scroll_bar.h"
#include "project/p_layer.h"
#include "project/p_livelayer.h"
#include "project/p_map.h"
#include "project/p_preferences.h"
#include "project/p_project.h"
#include "raster/p_styleCtrl.h"
#include "style/i_styleset.h"
#include "vector/i_Dra_gob.h"
#include "vector/i_Dra_layer.h"

namespace {

constexpr int kVectorClass = 1;
constexpr int kCrossGlyph = 0x72, kUpGlyph = 0x35, kDownGlyph = 0x36;  // Webdings
// Colours keep red in the lowest byte: this is red 172, green 200, blue 234, and 0x000080 below is
// a dark red.
constexpr TColor kTitleBlue = 172 | (200 << 8) | (234 << 16);
constexpr TColor kGreen = 0x008000, kMaroon = 0x000080, kWhite = 0xFFFFFF, kBlack = 0;
constexpr int kRowMemoWidthCut = 120, kRowNarrow = 114;

// The right and bottom edges lie outside, so rectangles that share an edge never both contain a
// point.
bool inside(const plat::Rect& r, int x, int y) { return x >= r.left && x < r.right && y >= r.top && y < r.bottom; }

// Without an os object the size is used unscaled, cut to a whole number.
int gp(double n) { return os ? os->gp(n) : static_cast<int>(n); }

// Without an os object the term itself serves as the text.
std::string wd(const char* group, const char* term) { return os ? os->wd(group, term) : term; }

bool preference(const std::string& key, bool fallback) {
    return preferences ? preferences->readB(key, fallback) : fallback;
}

}  // namespace

// --- TpalRec ---

TpalRec::TpalRec(plat::Control* owner, const TpalRow& row, bool memoOpen)
    : TqvControl(owner),
      check(new TcheckBox(this)),
      e(new Tedit(this)),
      findex(row.findex),
      name(row.findex < 0 ? wd("general", row.name.c_str()) : row.name) {
    // The children exist before the first sizing further down, because Resize runs layoutChildren,
    // which uses check and e.
    setCursor(plat::Cursor::HandPoint);
    check->setColour(dlgColour);
    // fsel is the copy of the tick that painting, dragging and pull read, so a click has to update
    // it.
    check->onClick = [this](TObject*) {
        fsel = check->checked();
        invalidate();
    };
    // The caption row has two editors for one text, and each change in one is written to the
    // other. syncing_ keeps such a write from bouncing back if the receiving editor reports it as
    // a change.
    if (findex == TpalRows::captionRow) {
        memo = new Tmemo(this);
        memo->setVisible(false);
        e->onChange = [this](TObject*) {
            if (syncing_) return;
            syncing_ = true;
            memo->setBar(e->gettext());
            syncing_ = false;
        };
        memo->onChange = [this](plat::Object*) {
            if (syncing_) return;
            syncing_ = true;
            e->settext(memo->getBar());
            syncing_ = false;
        };
    }
    setBounds(0, 0, 100, gp(28));
    // A drop on the text must count as a drop on the row, so the row and its editors each get a
    // target. Rows without a memo have a null entry, which is skipped.
    for (plat::Control* c : std::vector<plat::Control*>{this, e, memo}) {
        if (!c) continue;
        auto& drop = *drops_.emplace_back(std::make_unique<plat::DropTarget>(*c));
        // The hooks are looked up at the time of the drag, since the page sets them only after
        // this constructor has returned. An unset hook refuses the object.
        drop.onDragOver = [this](plat::Control*, int, int, bool& accept) { accept = acceptsObject && acceptsObject(); };
        drop.onDrop = [this](plat::Control*, int, int) {
            if (onObjectDropped) onObjectDropped();
        };
    }
    // Both editors are filled first, so whichever one setMemoOpen shows already has the text.
    push(row);
    setMemoOpen(memoOpen);
}

// Defined here because the header only declares plat::DropTarget, and destroying drops_ needs the
// full type.
TpalRec::~TpalRec() = default;

// The check box is left out: it is neither a drop target nor a drag source.
bool TpalRec::holds(const plat::Control* c) const { return c && (c == this || c == e || (memo && c == memo)); }

// Reading e is enough even while the memo is open, because the two are kept equal on every change.
void TpalRec::pull(TpalRow& row) const {
    row.sel = fsel;
    row.text = e->gettext();
}

// Both editors are set directly from the row, so syncing_ is held to keep their handlers from
// copying between them meanwhile.
void TpalRec::push(const TpalRow& row) {
    fsel = row.sel;
    check->setchecked(row.sel);
    syncing_ = true;
    e->settext(row.text);
    if (memo) memo->setBar(row.text);
    syncing_ = false;
    invalidate();
}

// Does nothing on rows without a memo, which keep their height. The new height moves the rows
// below only when the page lays itself out again, so a caller other than the constructor must
// report the change, as MouseUp does.
void TpalRec::setMemoOpen(bool open) {
    if (!memo) return;
    fmemoOpen = open;
    e->setVisible(!open);
    memo->setVisible(open);
    setBounds(boundsRect().left, boundsRect().top, width(), gp(open ? 88 : 28));
}

void TpalRec::layoutChildren() {
    check->setBounds(1, 1, 12, 12);
    // Set on every row, even where no arrow is drawn, and before the early return below, so hit
    // tests match the current width.
    plusBox = {width() - 15, 4, width() - 2, 15};
    if (width() <= kRowNarrow) return;  // the edits keep their bounds
    // The caption row's editor stops short of the arrow box: at width 300 it spans 100 to 280 and
    // the box starts at 285. Other rows run on to 296.
    e->setBounds(100, 4, width() - (memo ? kRowMemoWidthCut : 104), 20);
    if (memo) memo->setBounds(100, 4, width() - kRowMemoWidthCut, gp(80));
}

void TpalRec::Resize() {
    TqvControl::Resize();
    layoutChildren();
}

void TpalRec::Paint(plat::Canvas& canvas) {
    canvas.setBrushColour(fsel ? dlgColour : Tos::FadeColour(dlgColour, kWhite, 50));
    canvas.fillRect(clientRect());
    useInterfaceFont(canvas);
    canvas.setBrushStyle(plat::BrushStyle::Clear);
    canvas.setFontColour(fsel ? kGreen : kMaroon);
    // Centred in the height of a closed row, so the name stays beside the first line when the memo
    // is open.
    canvas.textOut(16, centredTop(canvas, 0, gp(28)), name);
    if (!memo) return;
    canvas.setFontColour(kBlack);
    const plat::Rect box{plusBox.left + 2, plusBox.top + 2, plusBox.right - 2, plusBox.bottom - 2};
    // The glyph font replaces the interface font on the canvas, so the name has to be drawn before
    // this.
    canvas.setFontName(glyphFontName);
    canvas.textOut(box.left, box.top - 2, glyphOf(TsymbolFont::Webdings, fmemoOpen ? kUpGlyph : kDownGlyph));
}

// The drag starts on the press itself, without waiting for movement. The arrow box is excluded
// because a release there opens or closes the memo.
void TpalRec::MouseDown(plat::MouseButton button, plat::ShiftState shift, int x, int y) {
    TqvControl::MouseDown(button, shift, x, y);
    if (button == plat::MouseButton::Left && fsel && onStartDrag && !inside(plusBox, x, y)) onStartDrag(*this);
}

// Only the place of the release counts, and any button will do.
void TpalRec::MouseUp(plat::MouseButton button, plat::ShiftState shift, int x, int y) {
    TqvControl::MouseUp(button, shift, x, y);
    if (!memo || !inside(plusBox, x, y)) return;
    setMemoOpen(!fmemoOpen);
    if (onChangeSize) onChangeSize(this);
}

// --- TPalData ---

TPalData::TPalData(plat::Control* owner) : TVscrollControl(owner) { setColour(dlgColour); }

// Rows and model are emptied together, because pull and push pair them by index.
void TPalData::clear() {
    for (TpalRec* r : fields) delete r;
    fields.clear();
    model.clear();
}

void TPalData::setLay(Tlayer* layer, TgobArray* live) {
    clear();
    flay = layer;
    // Columns come from a layer only when it has exactly one file. With none or several the model
    // gets null and offers just its two fixed rows; without a layer the live layer's columns are
    // used.
    model.setLay(layer ? (layer->getcount() == 1 ? layer->drawingOf(0) : nullptr) : live);
    for (const TpalRow& row : model.rows) {
        auto* rec = new TpalRec(this, row, memoOpen);
        // The open state is remembered on the page, so rows rebuilt for another layer come up with
        // the memo as the user left it.
        rec->onChangeSize = [this](TObject* sender) {
            memoOpen = static_cast<TpalRec*>(sender)->fmemoOpen;
            rowSized();
        };
        // Forwarded through a lambda rather than copied, so a handler given to the page later
        // still reaches rows that exist already.
        rec->onStartDrag = [this](TpalRec& r) {
            if (onStartDrag) onStartDrag(r);
        };
        rec->acceptsObject = [this] { return acceptsObject && acceptsObject(); };
        rec->onObjectDropped = [this] {
            if (onObjectDropped) onObjectDropped();
        };
        fields.push_back(rec);
    }
    relayout();
}

void TPalData::rowSized() {
    relayout();
    if (onChangesize) onChangesize(this);
}

// The total height is summed first, because it decides whether a scroll bar takes part of the
// width. Rows keep their own heights: two of 28 give an fheight of 2 + 56 = 58, and a page 50 high
// then narrows them.
void TPalData::relayout() {
    fheight = 2;
    for (const TpalRec* r : fields) fheight += r->height();
    const bool scrolls = fheight > height();
    const int rowWidth = std::max(0, scrolls ? width() - plat::ScrollBar::systemWidth() : width());
    int top = 0;
    for (TpalRec* r : fields) {
        r->setBounds(0, top, rowWidth, r->height());
        top += r->height();
    }
    UpdateSize();
}

// Row i of the controls belongs to row i of the model; the double bound keeps the loop inside both
// vectors.
void TPalData::pull() {
    for (std::size_t i = 0; i < fields.size() && i < model.rows.size(); ++i) fields[i]->pull(model.rows[i]);
}

void TPalData::push() {
    for (std::size_t i = 0; i < fields.size() && i < model.rows.size(); ++i) fields[i]->push(model.rows[i]);
}

// The pull brings in the user's ticks, which decide the rows that are filled. If none is ticked
// the model selects all of them, and the push shows those ticks.
void TPalData::load(const Tgob& g) {
    pull();
    model.load(g);
    push();
}

// Writes the typed texts of the ticked rows. flay is dereferenced here, so the palette calls
// layer() beforehand to forget a removed layer.
void TPalData::apply(Tgob& g) {
    pull();
    model.apply(g);
    if (flay) flay->changed = true;
}

// The values come straight from the source object, not from the row texts. The load afterwards
// only makes the page show what was copied, and it uses the same ticks.
void TPalData::apply(const Tgob* source, Tgob& target) {
    if (!source) return;
    pull();
    model.copy(*source, target);
    if (flay) flay->changed = true;
    model.load(*source);
    push();
}

// Null matches no row, since holds refuses it.
TpalRec* TPalData::recordOf(const plat::Control* c) const {
    for (TpalRec* r : fields)
        if (r->holds(c)) return r;
    return nullptr;
}

// --- TstylePalette ---

TstylePalette::TstylePalette(plat::Control* owner)
    : TqvControl(owner),
      h0(gp(18)),
      maxheight(gp(500)),
      tabs(new Ttabs(this)),
      layBox(new TcomboBox(this)),
      dataPage(new TPalData(this)),
      list(new TpickStyle(this)) {
    setCaption(wd("edit", "Palette"));
    setColour(dlgColour);
    // Sizing can run doResize, which uses the tabs, chooser, list and page; that is why the
    // initialiser list creates them all.
    setBounds(0, 0, gp(300), maxheight);
    tabs->setColour(Tos::FadeColour(dlgColour, kBlack, 10));
    for (int t = 0; t < paletteTab::count; ++t) tabs->add(wd("general", paletteTabCaption(t)), paletteTabIds[t]);
    tabs->onTab = [this](TObject*) { refreshList(selectedTab()); };
    layBox->setDropDownCount(24);
    layBox->onClick = [this](TObject*) { chooserClicked(); };
    list->withNone = true;
    list->onSelect = [this](TObject*) {
        if (onSelect) onSelect(this);
    };
    list->onChangeheight = [this](TObject*) { fitHeight(); };
    list->onRightClick = [this](TObject*) { rightClickList(); };
    // Only a left press on an item can become a drag; the position is kept to measure the movement
    // from.
    list->list->onMouseDown = [this](TObject*, plat::MouseButton b, plat::ShiftState, int x, int y) {
        listPressed_ = b == plat::MouseButton::Left && list->list->itemAtPos(x, y) >= 0;
        pressX_ = x;
        pressY_ = y;
    };
    // The handler that was already there is captured before being replaced and is called
    // afterwards, so the list's own handling of a release still happens.
    list->list->onMouseUp = [this, up = list->list->onMouseUp](TObject* s, plat::MouseButton b, plat::ShiftState sh,
                                                                int x, int y) {
        listPressed_ = false;
        if (up) up(s, b, sh, x, y);
    };
    list->list->onMouseMove = [this, move = list->list->onMouseMove](TObject* s, plat::ShiftState sh, int x, int y) {
        if (move) move(s, sh, x, y);
        // The pointer must move more than 4 pixels on one axis: 5 across starts the drag, 4 across
        // and 4 down does not. The flag is cleared first, so one press starts at most one drag.
        if (listPressed_ && ftool != 0 && (std::abs(x - pressX_) > 4 || std::abs(y - pressY_) > 4)) {
            listPressed_ = false;
            startListDrag();
        }
    };
    list->list->onMouseEnter = [this](TObject*) { cursorInList = true; };
    list->list->onMouseLeave = [this](TObject*) { cursorInList = false; };
    listDrops_ = std::make_unique<plat::DropTarget>(*list->list);
    // The list takes only objects dragged from the parent view whose type is the one it lists now,
    // so a line is refused while point styles are shown.
    listDrops_->onDragOver = [this](plat::Control* source, int, int, bool& accept) {
        Tgob* g = source == parent() ? dragGob() : nullptr;
        accept = g && g->obType() == listObType();
    };
    listDrops_->onDrop = [this](plat::Control*, int, int) { listDropped(); };
    dataPage->onChangesize = [this](TObject*) { fitHeight(); };
    // Unlike the list, the rows take an object of any type.
    dataPage->acceptsObject = [this] { return plat::dragSource() == parent() && dragGob(); };
    dataPage->onObjectDropped = [this] {
        // Remembering the loaded object lets a later drop of an object onto itself copy from this
        // one; see applyDragged.
        if (Tgob* g = dragGob()) {
            dataPage->load(*g);
            last_ = drag_;
        }
    };
    dataPage->onStartDrag = [this](TpalRec& row) { plat::startDrag(row); };
    // Stays hidden until setTool decides that the tool shows it.
    setVisible(false);
}

TstylePalette::~TstylePalette() = default;

// --- what the map view asks ---

std::vector<const TgobArray*> TstylePalette::aliveArrays() const {
    // Gathers the live layer's array and the drawing of each file in each layer. Without a map the
    // result is empty, so every held object counts as gone.
    std::vector<const TgobArray*> alive;
    if (!fmap) return alive;
    alive.push_back(fmap->liveLayer.get());
    for (int l = 0; l < fmap->getcount(); ++l)
        for (int f = 0; f < fmap->getitem(l)->getcount(); ++f) alive.push_back(fmap->getitem(l)->drawingOf(f));
    return alive;
}

// The chosen layer may have been deleted, so its address is only compared with the map's layers
// and not followed. The page's copy is cleared too, or its apply would write to the deleted layer.
Tlayer* TstylePalette::layer() {
    if (flay_ && !(fmap && std::any_of(fmap->layer.begin(), fmap->layer.end(), [&](const auto& l) { return l.get() == flay_; }))) {
        flay_ = nullptr;
        dataPage->flay = nullptr;
    }
    return flay_;
}

// The vector is built anew for each call and lives until get returns, as long as the span over it
// is needed.
Tgob* TstylePalette::dragGob() { return drag_.get(aliveArrays()); }

Tgob* TstylePalette::lastGob() { return last_.get(aliveArrays()); }

void TstylePalette::setDragGob(Tgob* g, TgobArray* array) { drag_.hold(g, array); }

// With no tab selected the first one is assumed.
int TstylePalette::selectedTab() const { return tabs->selected() ? tabs->selected()->index : 0; }

// An unknown or disabled tab leaves the selection alone, but the content is still rebuilt.
void TstylePalette::selectTab(int tab) {
    Ttab* t = tabs->gettab(tab);
    showTab(t && t->enabled ? t : tabs->selected());
}

// A null tab keeps the selection. The handler must be back in place before refreshList, so that
// later clicks on the tabs work again.
void TstylePalette::showTab(Ttab* t) {
    auto shown = std::move(tabs->onTab);  // the list is rebuilt once, below
    if (t && t != tabs->selected()) tabs->setSel(t);
    tabs->onTab = std::move(shown);
    refreshList(selectedTab());
}

int TstylePalette::listObType() const { return list->obType(); }

int TstylePalette::chosenStyle() const { return list->getNum(); }

bool TstylePalette::isListSource(const plat::Control* c) const { return c && (c == list || c == list->list); }

bool TstylePalette::isRecordSource(const plat::Control* c) const { return dataPage->recordOf(c) != nullptr; }

bool TstylePalette::startListDrag() { return plat::startDrag(*list->list); }

void TstylePalette::applyRows(Tgob& target) {
    layer();  // the page marks its layer changed: only while the map holds it
    dataPage->apply(target);
}

void TstylePalette::applyDragged(Tgob& target) {
    layer();
    // dragGob comes before the copy of drag_, because it clears a stale hold. The same order
    // applies to lastGob and last_ below.
    Tgob* source = dragGob();
    TheldGob from = drag_;
    // An object dropped on itself has nothing of its own to copy, so it takes the values of the
    // last source. Drag A onto B, then B onto B, and B is filled from A again.
    if (source == &target) {
        source = lastGob();
        from = last_;
    }
    if (!source) return;
    dataPage->apply(source, target);
    last_ = from;  // the page shows the source now
}

bool TstylePalette::rightClickList() {
    // Works on the live layer only; a chosen layer or an empty live layer ends it.
    if (layer() || !fmap || fmap->liveLayer->getcount() == 0) return false;
    Tgob& g = *fmap->liveLayer->getItem(fmap->liveLayer->getcount() - 1);
    // The last object must be of the type the tool draws: tool 7 wants type 2, for example. Other
    // tools give -1 and so change nothing.
    const int wanted = ftool == 8 ? 1 : ftool == 7 ? 2 : ftool == 6 ? 6 : ftool == 11 ? 20 : -1;
    if (g.obType() != wanted) return false;
    g.styleNumber = chosenStyle();
    if (onLiveChanged) onLiveChanged();
    return true;
}

void TstylePalette::listDropped() {
    Tgob* g = dragGob();
    // The object is looked up again at the drop, since the map or the listed type may differ from
    // what the drag-over test saw.
    if (!g || g->obType() != listObType() || !list->ssr()) return;
    if (list->state.rowOfNumber(g->styleNumber) < 0) return;  // not in the set: unchanged
    list->setNum(g->styleNumber);
}

// --- tool, set, layer, project ---

void TstylePalette::setTool(int tool) {
    if (!paletteActsOnTool(tool, ftool)) return;
    // Set before the rest, because Refresh and the layout read ftool. For tool 0 this is all that
    // happens: the panel stays as it is, and list drags are off.
    ftool = tool;
    if (tool == 0) return;
    log("Tpalette set tool: " + (os ? os->toolname(tool) : std::to_string(tool)));
    const bool chooser = paletteChooserShown(tool);
    if (!chooser && layBox->count() > 0) layBox->setItemIndex(0);
    layBox->setVisible(chooser);
    // Only the picker tool enables this tab. Refresh, called next, moves the edit tool off it if
    // it was selected.
    if (Ttab* data = tabs->gettab(paletteTab::data)) data->enabled = tool == 19;
    Refresh();
    // An unset polygonMode counts as mode 1, in which the polygon tool may show the panel. The
    // content is already built by now, so the panel appears complete.
    const TpaletteShow shown = paletteShowFor(tool, polygonMode ? polygonMode() : 1, preference);
    showing = shown.showing;
    if (!shown.caption.empty()) setCaption(wd("edit", shown.caption.c_str()));
    setVisible(showing);
    if (showing) bringToFront();
}

void TstylePalette::Refresh() { showTab(tabs->gettab(paletteTabOfTool(ftool, selectedTab()))); }

void TstylePalette::setSsr(Tstylesetrec* set) {
    log("Tpalette setSsr a");
    fssr = set;
    // The default style is chosen by code, so onSelect is put aside to keep it from being reported
    // as the user's choice.
    auto select = std::move(list->onSelect);
    list->setSsr(set);
    log("Tpalette setSsr b");
    const int obType = paletteObTypeOfTool(ftool);
    // The type goes before the name, so the default is looked for among styles of its own type.
    list->setObType(obType);
    log("Tpalette setSsr c");
    if (set) list->setName(paletteDefaultStyleName(*set, obType));
    list->onSelect = std::move(select);
    log("Tpalette setSsr d");
}

// A null value means the live layer. With no map either, only the chosen layer and the held
// objects are dropped, and the list and rows stay.
void TstylePalette::setLay(Tlayer* value) {
    flay_ = value;
    drag_.clear();
    last_.clear();
    log(std::string("Tpalette setlay ") + (value ? "yes" : "no"));
    if (value) {
        const auto it = std::find(chooser_.begin(), chooser_.end(), value);
        // Entry 0 is the live layer, so chooser_[0] is entry 1.
        if (it != chooser_.end()) layBox->setItemIndex(static_cast<int>(it - chooser_.begin()) + 1);
        setSsr(value->getSSR());
        dataPage->setLay(value, nullptr);
    } else if (fmap && fmap->liveLayer) {
        setSsr(fmap->liveLayer->getSSR());
        if (layBox->count() > 0) layBox->setItemIndex(0);
        dataPage->setLay(nullptr, fmap->liveLayer.get());
    }
}

void TstylePalette::setMap(Tmap* map) {
    // The same map keeps the chosen layer and the held objects; another map makes all of them
    // meaningless.
    if (map == fmap) return;
    fmap = map;
    flay_ = nullptr;
    drag_.clear();
    last_.clear();
    chooser_.clear();
    dataPage->clear();
}

void TstylePalette::setProj(Tproject* project) {
    // A null project, or one without a map, leaves the present map in use.
    fproj = project;
    if (project && project->fmap) setMap(project->fmap);
    // Taken through layer(), so a layer that the map has lost does not count as the previous
    // choice.
    Tlayer* previous = layer();
    chooser_.clear();
    // Layers follow from the last to the first, vector ones only. With three vector layers, layer
    // 2 becomes entry 1 and layer 0 entry 3; chooser_ grows in step with the texts.
    std::vector<std::string> entries{wd("general", "Live layer")};
    if (fmap)
        for (int i = fmap->getcount() - 1; i >= 0; --i)
            if (Tlayer* l = fmap->getitem(i); l->fileclass == kVectorClass) {
                chooser_.push_back(l);
                entries.push_back(l->name);
            }
    // Filling the box must not look like a click, which would run setLay and rebuild the rows.
    auto click = std::move(layBox->onClick);
    layBox->setItems(entries);
    const auto it = std::find(chooser_.begin(), chooser_.end(), previous);
    // If the previous layer is still listed, only its entry is selected again and the held objects
    // survive; otherwise the live layer takes over.
    if (previous && it != chooser_.end()) {
        layBox->setItemIndex(static_cast<int>(it - chooser_.begin()) + 1);
    } else {
        layBox->setItemIndex(0);
        setLay(nullptr);
    }
    layBox->onClick = std::move(click);
}

void TstylePalette::chooserClicked() {
    // Entry 0, no selection and an index past the list all lead to the live layer.
    const int index = layBox->itemIndex();
    setLay(index > 0 && index <= static_cast<int>(chooser_.size()) ? chooser_[static_cast<std::size_t>(index - 1)]
                                                                  : nullptr);
    // setLay fills the list with the tool's type, which is 6 for the edit and picker tools; this
    // brings back the type of the selected tab.
    refreshList(selectedTab());
}

// --- layout ---

void TstylePalette::refreshList(int tab) {
    plat::Control* view = parent();
    // The panel changes width with its right edge on the view's: 300 wide in a view of 1000 puts
    // the left at 700. Without a parent its own right edge stays put.
    const auto placeRight = [&](int w) {
        const int right = view ? view->width() : boundsRect().right;
        setBounds(right - w, boundsRect().top, w, height());
    };
    if (tab == paletteTab::data) {
        placeRight(gp(400));
        list->setVisible(false);
        // A filled page has at least its two fixed rows, so an empty one was cleared or never set,
        // and gets the live layer's rows.
        if (dataPage->fields.empty()) setLay(nullptr);
        const int pageHeight = std::min(dataPage->fheight, maxheight);
        setBounds(boundsRect().left, boundsRect().top, width(), h0 + h1 + h2 + tabs->tabHeight + pageHeight);
    } else {
        placeRight(gp(300));
        // As in setSsr, picking the tab's default style must not be reported as a selection.
        auto select = std::move(list->onSelect);
        list->setObType(paletteTabObType(tab));
        if (fssr) list->setName(paletteDefaultStyleName(*fssr, paletteTabObType(tab)));
        list->onSelect = std::move(select);
        list->setVisible(true);
        fitHeight();
    }
    doResize(true);
}

void TstylePalette::fitHeight() {
    const bool withTabs = paletteShowsTabs(ftool);
    if (dataTabSelected() && withTabs) {
        setBounds(boundsRect().left, boundsRect().top, width(),
                  h0 + h1 + h2 + tabs->tabHeight + std::min(dataPage->fheight, maxheight));
    } else {
        // Long lists are held to maxheight. Of the 4 pixels added below, doResize keeps 2 free
        // under the list.
        const int listHeight = std::min(list->naturalHeight(), maxheight);
        setBounds(boundsRect().left, boundsRect().top, width(),
                  h0 + h1 + h2 + (withTabs ? tabs->tabHeight : 0) + listHeight + 4);
    }
    doResize(false);
}

// Moves the panel to the view's right edge when forced, or while it is still in the corner at (0,
// 0); otherwise a place the user dragged it to is kept. The parts are then stacked from the top:
// title h0, h1, chooser h2, tabs, and the list or page in what is left.
void TstylePalette::doResize(bool force) {
    plat::Control* view = parent();
    if (view && (force || (boundsRect().left == 0 && boundsRect().top == 0)))
        setBounds(view->width() - width(), boundsRect().top, width(), height());
    // The chooser's band exists only while the box is visible: with h0 18 and h1 0 the tabs start
    // at 42 with it and at 18 without it, if a band is 24 high.
    h2 = layBox->visible() ? gp(24) : 0;
    const int w = width(), h = height();
    layBox->setBounds(80, h0 + h1 + 2, w - 84, gp(20));
    const int tabsTop = h0 + h1 + h2;
    const bool withTabs = paletteShowsTabs(ftool);
    tabs->setVisible(withTabs);
    tabs->SetBounds(2, tabsTop, w - 4, tabs->tabHeight);
    const int below = tabsTop + (withTabs ? tabs->tabHeight : 0);
    const bool data = withTabs && dataTabSelected();
    dataPage->setVisible(data);
    if (data) {
        // A panel lower than its title and tabs would give a negative height, so it is held at 0.
        dataPage->SetBounds(2, below, w - 4, std::max(0, h - below - 2));
        dataPage->relayout();
    }
    list->setBounds(2, below, w - 4, std::max(0, h - below - 2));
    list->setVisible(!data);
}

void TstylePalette::Resize() {
    TqvControl::Resize();
    doResize(false);
}

void TstylePalette::Paint(plat::Canvas& canvas) {
    canvas.setBrushColour(colour());
    canvas.fillRect(clientRect());
    canvas.setPenColour(Tos::FadeColour(colour(), kBlack, 40));
    // With a clear brush the rectangle is only an outline and leaves the background painted above.
    canvas.setBrushStyle(plat::BrushStyle::Clear);
    canvas.rectangle(clientRect());
    canvas.setBrushStyle(plat::BrushStyle::Solid);
    if (h2 > 0) {
        canvas.setBrushColour(Tos::FadeColour(dlgColour, kBlack, 10));
        canvas.fillRect({1, h0 + h1, width() - 1, h0 + h1 + h2});
        useInterfaceFont(canvas);
        canvas.setBrushStyle(plat::BrushStyle::Clear);
        canvas.setFontColour(kBlack);
        canvas.textOut(6, centredTop(canvas, h0 + h1, h0 + h1 + h2), wd("general", "Layer"));
    }
    const plat::Rect bar{3, 3, width() - 4, h0};
    canvas.setBrushStyle(plat::BrushStyle::Solid);
    canvas.setBrushColour(Tos::FadeColour(kTitleBlue, kBlack, 30));
    canvas.fillRect(bar);
    useInterfaceFont(canvas);
    canvas.setBrushStyle(plat::BrushStyle::Clear);
    canvas.setFontColour(kWhite);
    const int top = centredTop(canvas, bar.top, bar.bottom);
    canvas.textOut(7, top, caption());
    canvas.setFontName(glyphFontName);
    // The cross sits in the last h0 pixels of the title bar.
    canvas.textOut(width() - h0 + 5, top, glyphOf(TsymbolFont::Webdings, kCrossGlyph));
}

void TstylePalette::MouseDown(plat::MouseButton button, plat::ShiftState shift, int x, int y) {
    TqvControl::MouseDown(button, shift, x, y);
    // The press also starts a move of the panel where titleDrag sees one; only its close answer
    // goes on to hide the panel.
    if (button != plat::MouseButton::Left || titleDrag.press(*this, h0, x, y) != TtitleDrag::Press::close) return;
    setVisible(false);
    // showing is kept equal to the visibility, as in setTool.
    showing = false;
    if (onHide) onHide(this);
}

void TstylePalette::MouseMove(plat::ShiftState shift, int x, int y) {
    TqvControl::MouseMove(shift, x, y);
    setCursor(y < h0 ? plat::Cursor::HandPoint : plat::Cursor::Default);
    // Passed on for every move; titleDrag itself knows whether a press is being followed.
    titleDrag.move(*this, x, y);
}

void TstylePalette::MouseUp(plat::MouseButton button, plat::ShiftState shift, int x, int y) {
    TqvControl::MouseUp(button, shift, x, y);
    titleDrag.release(*this);
}
