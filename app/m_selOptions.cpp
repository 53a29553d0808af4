/*
 * Runs the panel that shows and edits the properties of the objects selected on the map's live
 * layer. The map view and the editing ui reach it through callbacks set in the constructor; these
 * end in setcnt, which reads the selection into state, fills the fields, lays them out and shows
 * or hides the panel. Edits travel the other way: the child controls report to doClick, which
 * writes to the objects at once or after a delay through applyTimer, and then the live layer is
 * redrawn. Code that changes the selected objects fetches them through selected(), so a stale
 * selection is left alone.
 */
#include "app/m_selOptions.h"

#include <algorithm>
#include <unordered_set>

#include "app/m_mapView.h"
#include "app/m_undoBackUp.h"
#include "controls/i_Edit.h"
#include "controls/i_button.h"
#include "controls/i_combobox.h"
#include "controls/i_glyphs.h"
#include "controls/i_textedit.h"
#include "data_ui/p_gobEntry.h"
#include "editing/e_rgnUI.h"
#include "exchange/p_vecFile_picker.h"
#include "foundation/i_base_log.h"
#include "foundation/i_base_os.h"
#include "foundation/i_base_view.h"
#include "platform/canvas.h"
#include "platform/delay_timer.h"
#include "platform/event_loop.h"
#include "project/p_livelayer.h"
#include "project/p_map.h"
#include "project/p_preferences.h"
#include "raster/p_styleCtrl.h"
#include "style/i_styleset.h"
#include "style_ui/p_textEdit.h"
#include "vector/i_Dra_gob.h"

namespace {

// Colour values hold red in the low byte and blue in the high one.
constexpr int kApplyMilliseconds = 1000, kFieldLeft = 90, kSilver = 12632256, kWhite = 0xFFFFFF, kRed = 0x0000FF,
              kBlue = 0xFF0000;
constexpr int kDrawingFile = 1;
constexpr int kTextPageHeight = 100;  // the text object page's natural height, design pixels

std::string word(const char* group, const std::string& term) { return os ? os->wd(group, term) : term; }

bool preference(const char* key, bool fallback) { return preferences ? preferences->readB(key, fallback) : fallback; }

void writePreference(const char* key, bool value) {
    if (preferences) preferences->write(key, value ? "yes" : "no");
}

// Right and bottom edges are exclusive, so an empty rectangle contains no point.
bool inside(const plat::Rect& r, int x, int y) { return x >= r.left && x < r.right && y >= r.top && y < r.bottom; }

}  // namespace

TselOptions::TselOptions(TMapPanel2& view)
    : TqvControl(&view), ui(*view.ui), timer(std::make_unique<plat::DelayTimer>(kApplyMilliseconds)), view_(view) {
    setVisible(false);
    h0 = sp(TselState::titleHeight);
    setBounds(0, 0, sp(TselState::createWidth), sp(TselState::createHeight));
    caption = word("general", "Selection");
    showMore = preference("Show more", true);
    multiLine = preference("Multiline captions", false);
    // One handler serves most of the fields; doClick tells them apart by comparing the sender's
    // pointer with the members.
    const auto changed = [this](plat::Object* sender) { doClick(dynamic_cast<TObject*>(sender)); };
    capedit = new Tedit(this);
    capedit->onChange = changed;
    capMultiEdit = new Tmemo(this);
    capMultiEdit->setVert(true);
    capMultiEdit->onChange = changed;
    JustifyBox = new TcomboBox(this);
    JustifyBox->onClick = changed;
    styleBox = new TcomboStyle(this);
    styleBox->onClick = changed;
    rotEdit = new Tedit(this);
    rotEdit->onChange = changed;
    zEdit = new Tedit(this);
    zEdit->onChange = changed;
    idEdit = new Tedit(this);
    idEdit->onChange = changed;
    delBut = new TQVbutton(this);
    delBut->onClick = [this](plat::Object*) { deleteSelection(); };
    styleBut = new TQVbutton(this);
    styleBut->setCaption(word("general", "EDIT STYLE"));
    styleBut->onClick = changed;
    te = new TtextEdit(this);
    te->setVisible(false);
    te->onChange = [this](TObject*) { redrawLive(); };
    // The text height is stored together with the metres per pixel of the layer's view at that
    // moment, since the height in metres is tied to that scale.
    te->state.onHeight = [this](double metres) {
        if (!view_.map()) return;
        Tlivelayer& live = *view_.map()->liveLayer;
        live.lastTextHt = metres;
        if (live.fview) live.lasttextmp = live.fview->mp();
    };
    ge = new TQVgobEntry(this);
    ge->setVisible(false);
    ge->onChanged = [this](TObject*) { redrawLive(); };
    // The null sender matches no control, so doClick falls through to applyTimer.
    timer->onTimer = [this] { doClick(nullptr); };
    onMouseMove = [this](plat::Object*, plat::ShiftState, int x, int y) {
        const Box box = boxAt(x, y);
        // Indexed by the Box value, so these texts must stay in the order of that enumeration,
        // with noBox at 0. The two toggles get another text below while they are switched on.
        static const char* const hints[] = {"", "Show more", "Delete", "Close", "Save selection as", "Show multi-line caption"};
        std::string hint;
        if (box == moreBox && showMore) hint = "Show less";
        else if (box == multiBox && multiLine) hint = "Show single-line caption";
        else if (box != noBox) hint = hints[box];
        setCursor(box == noBox ? plat::Cursor::Default : plat::Cursor::HandPoint);
        setHint(hint.empty() ? "" : word("general", hint));
    };
    onMouseDown = [this](plat::Object*, plat::MouseButton, plat::ShiftState, int x, int y) { pressBox(boxAt(x, y)); };
    TmapViewPanels& p = view.panels;
    p.setSelectionNew = [this](bool value) { isNew = value; };
    p.showSelection = [this](int count) {
        setcnt(count);
        if (count <= 0) return;
        // Each showing asked for by the map starts at the parent's top left corner; setcnt on its
        // own keeps the position the panel has.
        setBounds(0, 0, width(), height());
        bringToFront();
    };
    p.hideSelection = [this] { setcnt(0); };
    p.selectionVisible = [this] { return visible(); };
    ui.editDlgVisible = [this] { return visible(); };
    ui.hideEditDlg = [this] { setcnt(0); };
    ui.onUpdateRotation = [this](Tgob& first) { doUpdate(first); };
}

TselOptions::~TselOptions() = default;

// Turns design pixels into screen pixels. Layout numbers go through here once, when bounds are
// set; h0 is already converted. Without os the value is cut to a whole number unscaled.
int TselOptions::sp(double pixels) const { return os ? os->gp(pixels) : static_cast<int>(pixels); }

// Gives the whole selection or nothing: one object missing from the live layer empties the result,
// so callers must cope with an empty list.
std::vector<Tgob*> TselOptions::selected() const {
    // Objects a load or an undo took away may still be listed: none of them is touched then.
    Tmap* map = view_.map();
    if (!map || ui.selection.a.empty()) return {};
    const Tlivelayer& live = *map->liveLayer;
    // Only pointer values are compared, so a deleted object is not read. The set keeps the check
    // at one pass over the layer plus one over the selection, instead of a search of the layer for
    // every selected object.
    std::unordered_set<const Tgob*> present;
    present.reserve(static_cast<std::size_t>(live.getcount()));
    for (int i = 0; i < live.getcount(); ++i) present.insert(live.getItem(i));
    for (const Tgob* g : ui.selection.a)
        if (!present.count(g)) {
            log("TselOptions: the selection names objects the live layer no longer holds");
            return {};
        }
    return ui.selection.a;
}

// A value above 0 only asks for the panel; the number in the caption comes from state.count. With
// 0, or a selection that selected() rejects, the panel hides and fcnt returns to 0. It may be
// called again with fcnt to rebuild everything from the objects, as the multi-line box does.
void TselOptions::setcnt(int value) {
    fcnt = value;
    // A delay still running would otherwise fire after the fields were refilled, perhaps for other
    // objects.
    timer->stop();
    const std::vector<Tgob*> selection = value > 0 ? selected() : std::vector<Tgob*>{};
    if (selection.empty()) {
        fcnt = 0;
        setVisible(false);
        return;
    }
    // While this is set doClick returns at once, so a change event raised by filling a field is
    // not taken for typing and written back to the objects.
    supress = true;
    state.fill(selection, multiLine);
    obType = state.obType;
    caption = TselState::caption(state.count, obType);
    fillFields();
    fillTextPage(selection);
    ge->setgob(selection.front());
    ge->setga(selection.front()->g);
    const int textPage = selection.front()->obType() == 20 ? kTextPageHeight : 0;
    // naturalHeight is in screen pixels and the layout works in design pixels. Where sp(100) is
    // 150, a height of 300 becomes 300 × 100 / 150 = 200. The lower limit of 1 prevents a division
    // by zero.
    const int attributes = ge->naturalHeight() * 100 / std::max(1, sp(100));  // in design pixels
    layout_ = state.layout(preference("Show Z attribute", false), preference("Show QV3 object ID as attribute", false),
                           textPage, attributes);
    place();
    setBounds(boundsRect().left, boundsRect().top, sp(TselState::width),
              sp(showMore ? layout_.fullHeight : layout_.shortHeight()));
    // Field widths are measured from width(), which setBounds has just changed; the placing before
    // it still used the old width.
    place();
    setVisible(true);
    invalidate();
    supress = false;
}

// Either the memo with its justification box or the single-line edit is shown and filled, as
// state.useMemo says. Where the objects differ in a value, the field is left empty and marked as
// various instead of showing the value of one of them.
void TselOptions::fillFields() {
    capedit->setVisible(!state.useMemo);
    capMultiEdit->setVisible(state.useMemo);
    JustifyBox->setVisible(state.useMemo);
    if (state.useMemo) {
        capMultiEdit->setBar(state.captionVarious ? "" : state.captionText);
        capMultiEdit->setVarious(state.captionVarious);
    } else {
        capedit->settext(state.captionVarious ? "" : state.captionText);
        capedit->setVarious(state.captionVarious);
    }
    try {
        std::vector<std::string> items;
        // Text-only entries are left out for other object types, so a row of the box is not an
        // index into justifyItems. applyTimer must skip the same entries when it turns the row
        // back into an id.
        for (const TjustifyItem& item : justifyItems())
            if (!item.textOnly || obType == 20) items.push_back(word("style", item.text));
        JustifyBox->setItems(items);
        JustifyBox->setItemIndex(justifyRow(state.justifyId, obType == 20));
    } catch (const std::exception&) {
        log("TselOptions.setcnt failed justify");
    }
    try {
        styleBox->ssr = view_.map() ? view_.map()->ssr.get() : nullptr;
        styleBox->obType = obType;
        styleBox->setVisible(true);
        if (styleBox->ssr) styleBox->setUid(std::to_string(state.styleNumber));
        styleBox->setVarious(state.styleVarious);
        // With various styles there is no single style that the button could open.
        styleBut->setEnabled(!state.styleVarious);
        delBut->setCaption(word("actions", TselState::deleteCaption(state.count, obType)));
        rotEdit->setVisible(obType == 1);
        rotEdit->settext(state.rotation);
        zEdit->settext(state.zVarious ? "" : state.zText);
        zEdit->setVarious(state.zVarious);
        idEdit->settext(state.idVarious ? "" : state.idText);
        idEdit->setVarious(state.idVarious);
    } catch (const std::exception&) {
        log("TselOptions.setcnt except");
    }
}

// The first object alone decides whether the text page is used. For any other type the page is
// given no object, so it does not keep one from an earlier selection.
void TselOptions::fillTextPage(const std::vector<Tgob*>& selection) {
    Tgob* first = selection.front();
    if (first->obType() != 20) {
        te->setG(nullptr);
        return;
    }
    te->setG(first);
    te->state.fga = selection.size() > 1 ? first->g : nullptr;
}

// Sets bounds and visibility from layout_, showMore and the present width, and changes no object,
// so it can run as often as needed. A top below 0 means the layout has no such row: the control
// keeps its old bounds, and the optional rows below the style are hidden.
void TselOptions::place() {
    const int w = width(), field = sp(kFieldLeft);
    const TselLayout& l = layout_;
    // The caption fields end before the multi-line box.
    capedit->setBounds(field, sp(l.captionTop), w - field - h0, sp(20));
    capMultiEdit->setBounds(field, sp(l.captionTop), w - field - h0, sp(60));
    if (l.justifyTop >= 0) JustifyBox->setBounds(field, sp(l.justifyTop), w - field - sp(8), sp(20));
    styleBox->setBounds(sp(4), sp(l.styleTop), w - sp(8), sp(40));
    const bool more = showMore;
    delBut->setVisible(more);
    styleBut->setVisible(more);
    delBut->setBounds(w - sp(124), sp(l.deleteTop), sp(120), sp(20));
    styleBut->setBounds(sp(4), sp(l.buttonsTop), sp(80), sp(20));
    rotEdit->setVisible(more && l.rotationTop >= 0);
    if (l.rotationTop >= 0) rotEdit->setBounds(field, sp(l.rotationTop), sp(40), sp(20));
    zEdit->setVisible(more && l.zTop >= 0);
    if (l.zTop >= 0) zEdit->setBounds(field, sp(l.zTop), sp(80), sp(20));
    te->setVisible(more && l.textPageTop >= 0);
    if (l.textPageTop >= 0) te->setBounds(0, sp(l.textPageTop), w, te->fnatural);
    idEdit->setVisible(more && l.idTop >= 0);
    if (l.idTop >= 0) idEdit->setBounds(field, sp(l.idTop), sp(120), sp(20));
    ge->setVisible(more && ge->naturalHeight() > 0);
    // The attribute page takes what is left of the full height below dataY, but at least one
    // pixel.
    ge->setBounds(0, sp(l.dataY), w, std::max(1, sp(l.fullHeight) - sp(l.dataY)));
}

void TselOptions::Resize() { place(); }

// Routes a change by its sender. Caption and rotation wait for the timer, so the objects are not
// rewritten at every key; altitude and ID are written at once; style and justification act
// immediately. The touched flags record which fields the user really changed, for applyPending.
void TselOptions::doClick(TObject* sender) {
    if (supress) return;
    plat::Object* s = sender;
    if (s == capedit || s == capMultiEdit) {
        state.captionTouched = true;
        return timer->start();
    }
    if (s == rotEdit) {
        state.rotationTouched = true;
        return timer->start();
    }
    if (s == zEdit) {
        TselState::applyZ(selected(), zEdit->gettext());
        return redrawLive();
    }
    if (s == idEdit) {
        log("idedit a");
        log("idedit " + idEdit->gettext());
        TselState::applyId(selected(), idEdit->gettext());
        log("idedit changed");
        // The ID is already written, so this tag lets the timer run end without a redraw if
        // nothing else is pending.
        timerTag = tagId;
        return timer->start();
    }
    if (s == styleBox) return chooseStyle();
    if (s == styleBut) return editStyle();
    if (s == JustifyBox) state.justifyTouched = true;
    applyTimer();  // the timer fired, or a justification was chosen
}

// Runs when the delay ends, or directly when a justification is chosen. In the second case
// stopping the timer ends the running delay, and a caption typed just before goes in with the same
// call. The tag is used once and then falls back to tagCaption.
void TselOptions::applyTimer() {
    timer->stop();
    const int tag = timerTag;
    timerTag = tagCaption;
    // Fields touched since the last apply go in whatever the tag: an id edit that set the tag
    // must not swallow a caption typed after it.
    const bool pending = state.captionTouched || state.justifyTouched || state.rotationTouched;
    if (tag == tagId && !pending) return;
    if (pending) {
        const int row = JustifyBox->itemIndex();
        int id = justifyItems().back().id;
        // Counts only the entries that the box shows. With entries A, B (text only) and C and a
        // symbol selected, row 1 is C: A is shown as 0, B is skipped and C is shown as 1. If no
        // row matches, as with row -1, the last entry's id stays.
        for (int i = 0, shown = 0; i < static_cast<int>(justifyItems().size()); ++i) {
            const TjustifyItem& item = justifyItems()[static_cast<std::size_t>(i)];
            if (item.textOnly && obType != 20) continue;
            if (shown++ == row) id = item.id;
        }
        state.applyPending(selected(), capedit->gettext(), capMultiEdit->getBar(), id, rotEdit->gettext());
        state.captionTouched = state.justifyTouched = state.rotationTouched = false;
    }
    redrawLive();
}

void TselOptions::editStyle() {
    const Tstylerec* rec = styleBox->selected();
    if (rec && onEditStyle) onEditStyle(rec->uid);
}

void TselOptions::chooseStyle() {
    const Tstylerec* rec = styleBox->selected();
    if (!rec) return;
    const int number = static_cast<int>(styleNumberOf(rec->uid));
    Tstylesetrec* set = view_.map() ? view_.map()->ssr.get() : nullptr;
    // When applyStyle returns true the current tool is set again, so that setTool runs although
    // the tool stays the same.
    if (TselState::applyStyle(selected(), number, isNew, set)) view_.setTool(view_.gettool());
    redrawLive();
}

void TselOptions::redrawLive() {
    if (view_.map()) view_.doRedrawLivelayer(this);
}

// Follows a rotation made on the map, for a single object of type 1 only. Without supress the new
// text would count as typing and the timer would write it back to the object. The flag is cleared
// before waiting events are handled, because doClick would drop real input arriving among them.
void TselOptions::doUpdate(Tgob& first) {
    if (ui.selection.getcount() != 1 || first.obType() != 1) return;
    supress = true;
    rotEdit->settext(TselState::rotationText(ui.selection.rotation(), first.textrotation()));
    supress = false;
    plat::handleWaitingEvents(2);
}

// The backup must come before Delete, as it has to record the layer with the objects still in it.
// From there the selection vector holds pointers that must not be used, so the layer is taken from
// it first. A stale selection deletes nothing and only hides the panel.
void TselOptions::deleteSelection() {
    const std::vector<Tgob*> selection = selected();
    if (selection.empty()) return setcnt(0);
    TgobArray* layer = selection[0]->g;
    if (layer) view_.backUp->doMakeBackup(layer);
    ui.selection.Delete();
    ui.repaintbox = view_.clientRect();
    ui.clearSelection();
    if (view_.panels.refreshLayerColumn) view_.panels.refreshLayerColumn();
    setcnt(0);
    redrawLive();
}

void TselOptions::saveSelection() {
    if (!view_.map()) return;
    TFilePickerPlus& picker = sharedFileLinks();
    bSet types;
    types.set(kDrawingFile);
    picker.setCaption(word("general", "Save selection as"));
    picker.setF(types);
    picker.setDef(kDrawingFile);
    const bool chosen = picker.save("vector");
    // The picker is shared, so its caption is reset whether or not a file was chosen; otherwise
    // the next user would show this one.
    picker.setCaption("");
    if (chosen && !picker.filename().empty()) view_.map()->liveLayer->saveToFile(picker.filename(), true);
}

// Screen pixels within the panel, used for both painting and hit testing, so the two agree. The
// title boxes step left from the right edge by h0. With w 300 and h0 24, close spans 276 to 294
// and the bin 252 to 270. Save spans 226 to 248 beside the bin, or 250 to 272 when the panel is
// expanded and the bin gives up its place.
plat::Rect TselOptions::boxRect(Box box) const {
    const int w = width();
    const plat::Rect close{w - h0, 8, w - 6, h0 - 4};
    const plat::Rect bin{close.left - h0, close.top, close.right - h0, close.bottom};
    const plat::Rect last = showMore ? close : bin;
    switch (box) {
        case moreBox: return {6, 8, h0 - 8, h0 - 6};
        case closeBox: return close;
        // The empty rectangle makes the hidden bin impossible to hit in boxAt.
        case binBox: return showMore ? plat::Rect{} : bin;
        case saveBox: return {last.left - h0 - 2, last.top - 3, last.right - h0 + 2, last.bottom + 1};
        case multiBox: return {w - h0 + 8 - 2, h0 + 4 - 2, w - h0 + 16 + 2, h0 + 12 + 2};
        default: return {};
    }
}

TselOptions::Box TselOptions::boxAt(int x, int y) const {
    for (Box box : {moreBox, binBox, closeBox, saveBox, multiBox})
        if (inside(boxRect(box), x, y)) return box;
    return noBox;
}

void TselOptions::pressBox(Box box) {
    switch (box) {
        case moreBox:
            showMore = !showMore;
            writePreference("Show more", showMore);
            // Only the height changes; the panel keeps its corner and width. The layout already
            // holds both heights, so the fields need not be refilled and typed text survives.
            setBounds(boundsRect().left, boundsRect().top, width(), sp(showMore ? layout_.fullHeight : layout_.shortHeight()));
            place();
            invalidate();
            return;
        case binBox: return deleteSelection();
        case closeBox: ui.clearSelection(); return;
        case saveBox: return saveSelection();
        case multiBox:
            multiLine = !multiLine;
            writePreference("Multiline captions", multiLine);
            // state.fill takes multiLine into account, so the fields must be filled again and not
            // just moved.
            setcnt(fcnt);
            return;
        default: return;
    }
}

// Order matters here: the interface font is set first and measured for the title, the labels are
// drawn with it, and only then does the font change to the glyph font. Text drawn after that
// change would come out in symbols.
void TselOptions::Paint(plat::Canvas& c) {
    TqvControl::Paint(c);  // the interface font
    const int w = width(), h = height();
    c.setBrushStyle(plat::BrushStyle::Solid);
    c.setBrushColour(dlgColour);
    c.setPen(plat::solidPen(0));
    c.rectangle({0, 0, w, h});
    c.setBrushColour(os ? os->selColour : 0xA46E50);
    // Starts one pixel inside, so that the panel's frame stays visible around the title bar.
    c.fillRect({1, 1, w - 1, h0});
    c.setPen(Tos::dottedpen(kSilver));
    c.polyline({{1, h0}, {w - 1, h0}});
    c.setOpaqueText(false);
    c.setTextAlign(plat::taLeft | plat::taTop);
    const int th = c.textMetrics().ascent + c.textMetrics().descent;
    c.setFontColour(0);
    const auto label = [&](int top, const std::string& text) {
        if (top >= 0) c.textOut(4, sp(top) + 2, text);
    };
    label(layout_.captionTop, word("general", "Caption"));
    if (state.useMemo) label(layout_.justifyTop, word("styles", "Justification"));
    if (showMore) {
        if (layout_.rotationTop >= 0) label(layout_.rotationTop, word("styles", "Symbol rotation"));
        if (layout_.zTop >= 0) label(layout_.zTop, word("styles", "Altitude (z)"));
        if (layout_.idTop >= 0) label(layout_.idTop, "QV3 ID (QV_ID)");
    }
    c.setFontColour(kWhite);
    c.textOut(27, (h0 - th) / 2, word("general", "Properties") + ": " + caption);
    // The boxes' glyphs, from the controls' table.
    c.setFontName(glyphFontName);
    const auto glyph = [&](Box box, const std::string& text, int colour) {
        const plat::Rect r = boxRect(box);
        c.setFontColour(colour);
        // Measured again because the glyph font's height differs from the one in th.
        const int gh = c.textMetrics().ascent + c.textMetrics().descent;
        c.textOut(r.left + (r.width() - c.textWidth(text)) / 2, r.top + (r.height() - gh) / 2, text);
    };
    const std::string up = glyphOf(TsymbolFont::Webdings, 0x35), down = glyphOf(TsymbolFont::Webdings, 0x36);
    glyph(moreBox, showMore ? up : down, kWhite);
    glyph(closeBox, glyphOf(TsymbolFont::Wingdings, 0xFB), kWhite);
    if (!showMore) glyph(binBox, glyphOf(TsymbolFont::Wingdings, 0xFD), kRed);
    glyph(saveBox, glyphOf(TsymbolFont::Wingdings, 0xC4), kWhite);
    glyph(multiBox, multiLine ? up : down, kBlue);
}
