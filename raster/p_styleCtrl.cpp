/*
 * Lets the user choose, renumber, reorder and remove styles in lists, a combo box and a menu. The
 * controls pass input to model objects or helper functions, which filter and order the entries,
 * and then copy the result back into the widgets. The list and combo controls keep the style set's
 * address in Tag, which has to be set before their lines are loaded, because measuring reads it.
 * Combo entries carry record addresses, while menu entries carry an index into the set or kNone.
 * Style sets and records are not deleted here, so they must live as long as a control points to
 * them.
 */
#include "raster/p_styleCtrl.h"

#include <algorithm>
#include <cstdint>

#include "controls/i_Edit.h"
#include "controls/i_button.h"
#include "controls/i_checkbox.h"
#include "controls/i_dlg.h"
#include "controls/i_textedit.h"
#include "foundation/i_Font.h"
#include "foundation/i_base_blend.h"
#include "foundation/i_base_ini.h"
#include "foundation/i_base_os.h"
#include "platform/bitmap.h"
#include "platform/canvas.h"
#include "platform/input.h"
#include "platform/pen.h"
#include "raster/i_Render.h"
#include "style/i_style.h"
#include "style/i_style_preview.h"
#include "style/i_styledef.h"
#include "style/i_styleset.h"

namespace {

// With red in the lowest byte of a TColor, 0x800000 is a dark blue.
constexpr TColor kWhite = 0xFFFFFF, kBlack = 0, kGrey = 0x808080, kSilver = 0xC0C0C0, kNavy = 0x800000;
constexpr TColor kItemLine = 0xDCDCDC;
constexpr const char* kPreferences = "preferences";
constexpr const char* kSearchPreference = "palette with style search";
constexpr int kNumberStrip = 24;  // pixels left of the items of a combo with numbers

// Also handed to state.layout and state.naturalHeight, so that their results use the same scale as
// the drawing here.
int scaled(double pixels) { return os->gp(pixels); }

// The colour half way from white to the dialog colour.
TColor listColour() {
    // Averages one colour byte with 255, rounding down: 0xC0 gives (255 + 192) / 2 = 223, or 0xDF.
    // Each byte is taken out first, so nothing carries into its neighbour.
    const auto mid = [](TColor c, int shift) { return ((0xFF + ((c >> shift) & 0xFF)) / 2) << shift; };
    return mid(dlgColour, 0) | mid(dlgColour, 8) | mid(dlgColour, 16);
}

void interfaceFont(plat::Canvas& canvas, TColor colour) {
    canvas.setFontName(os->fontname());
    canvas.setFontSize(os->fontsize());
    canvas.setFontColour(colour);
    canvas.setOpaqueText(false);
}

// Undoes the cast with which a record's address was stored as an entry's object. A row without a
// style holds 0 and gives null.
Tstylerec* recordOf(std::intptr_t object) { return reinterpret_cast<Tstylerec*>(object); }

}  // namespace

// --- TstyleNum ---

TstyleNum::TstyleNum(plat::Control* owner) : TqvControl(owner), edit(new Tedit(this)) {
    setBounds(0, 0, 300, 80);
    edit->setBounds(180, 40, 60, 20);
}

TstyleNum::~TstyleNum() = default;

// Runs on each edit of the text and keeps the dialog from being accepted with a number that the
// state refuses. dlg is null except while change() has its dialog open.
void TstyleNum::checkEdit() {
    edit->setvalid(state.check(edit->gettext()));
    if (dlg) dlg->okbut->setEnabled(edit->valid());
}

// Returns true only when the state accepted the record, the dialog ended with 1 and the new number
// was applied. Cancelling returns before apply().
bool TstyleNum::change(Tstylerec& sr) {
    if (!state.start(sr)) return false;
    // The handler is taken off while the old number is filled in, so that checkEdit does not judge
    // it as if it had been typed.
    edit->onChange = nullptr;
    edit->settext(std::to_string(state.oldNumber));
    edit->setvalid(true);
    edit->onChange = [this](TObject*) { checkEdit(); };
    TQVdlg host(this);
    host.setCaption(os->wd("actions", "Change style number"));
    // host is a local object, so the pointer is set just for the modal run and cleared before host
    // goes away.
    dlg = &host;
    const bool ok = host.showModal(this) == 1;
    dlg = nullptr;
    return ok && state.apply();
}

void TstyleNum::Paint(plat::Canvas& canvas) {
    canvas.setBrushColour(dlgColour);
    canvas.fillRect(clientRect());
    interfaceFont(canvas, kBlack);
    // Text is placed relative to the edit. With its first bounds, 180, 40, 60, 20, the captions
    // end at 176, the old number starts at 182, and the lower caption is centred on y = 50.
    const plat::Rect e = edit->boundsRect();
    canvas.setTextAlign(plat::taRight | plat::taTop);
    canvas.textOut(e.left - 4, 8, os->wd("actions", "Old style number"));
    canvas.setTextAlign(plat::taLeft | plat::taTop);
    canvas.textOut(e.left + 2, 8, std::to_string(state.oldNumber));
    fontman->VCentredText(canvas, e.left - 4 - canvas.textWidth(os->wd("actions", "New style number")),
                          (e.top + e.bottom) / 2, os->wd("actions", "New style number"));
}

// --- TpickStyle ---

TpickStyle::TpickStyle(plat::Control* owner)
    : TqvControl(owner),
      numList(new TlistBox(this)),
      list(new TlistBox(this)),
      edit(new Tedit(this)),
      nameEdit(new Tedit(this)),
      optbox(new TcheckBox(this)) {
    optbox->setCaption(os->wd("styles", "Show search options"));
    optbox->onClick = [this](TObject*) { optionsSwitched(); };
    // Shared by both filter fields. syncing_ is set while setSsr and setObType clear the name
    // field, which would otherwise refill the lists halfway through and report a change.
    const auto filterChanged = [this](TObject*) {
        if (syncing_) return;
        refill();
        if (onChange) onChange(this);
    };
    edit->onChange = filterChanged;
    nameEdit->onChange = filterChanged;
    numList->onDrawItem = [this](TlistBox&, plat::Canvas& c, int i, const plat::Rect& r, bool s) {
        drawNumber(c, i, r, s);
    };
    numList->onClick = [this](TObject*) { rowClicked(*numList, *list, false); };
    list->onClick = [this](TObject*) { rowClicked(*list, *numList, true); };
    // A right click on a number opens the renumbering dialog, while on a style it goes to
    // onRightClick.
    numList->onMouseUp = [this](TObject*, plat::MouseButton b, plat::ShiftState, int x, int y) {
        if (b == plat::MouseButton::Right) numberRightClicked(x, y);
    };
    list->onMouseUp = [this](TObject*, plat::MouseButton b, plat::ShiftState, int x, int y) {
        if (b != plat::MouseButton::Right || list->itemAtPos(x, y) < 0) return;
        // The row is selected before onRightClick, so a listener asking for the name or number
        // gets the style under the pointer.
        list->setItemIndex(list->itemAtPos(x, y));
        rowClicked(*list, *numList, true);
        if (onRightClick) onRightClick(this);
    };
    // Keeps the rows of the two lists side by side. Setting the top row of one list can fire its
    // own onScroll, and syncing_ stops the two from calling each other without end.
    const auto follow = [this](TlistBox& from, TlistBox& other) {
        if (syncing_) return;
        syncing_ = true;
        other.setTopIndex(from.topIndex());
        syncing_ = false;
    };
    list->onScroll = [this, follow](TObject*) { follow(*list, *numList); };
    numList->onScroll = [this, follow](TObject*) { follow(*numList, *list); };
    list->onMouseMove = [this](TObject*, plat::ShiftState shift, int, int) {
        list->setCursor(shift & plat::ssLeft ? plat::Cursor::ClosedHand : plat::Cursor::Default);
    };
}

TpickStyle::~TpickStyle() = default;

// Starts a new set with no name filter and no remembered number or name. setSsr and setObType may
// come in either order: the first only stores its value and the second fills the lists.
void TpickStyle::setSsr(Tstylesetrec* value) {
    state.ssr = value;
    syncing_ = true;
    nameEdit->settext("");
    syncing_ = false;
    fnum = -1;
    fname.clear();
    // Any stored text but "yes" leaves the search options off, as does a missing entry.
    state.withOptions = settings()->readString(kPreferences, kSearchPreference, "no") == "yes";
    if (state.obType > 0) refill();
}

void TpickStyle::setObType(int value) {
    state.obType = value;
    syncing_ = true;
    nameEdit->settext("");
    syncing_ = false;
    fnum = -1;
    fname.clear();
    if (state.ssr) refill();
}

// Without a parent nothing is filled. The filters are read from the fields on each call, so a
// filter or a withNone changed earlier takes effect here.
void TpickStyle::refill() {
    if (!parent()) return;
    state.withNone = withNone;
    state.numberFilter = edit->gettext();
    state.nameFilter = nameEdit->gettext();
    state.refill();
    // Set before setLines, so that drawing finds the right style set as soon as the lines are
    // there.
    list->Tag = reinterpret_cast<std::intptr_t>(state.ssr);
    list->setItemHeight(scaled(40));
    list->onDrawItem = [](TlistBox& l, plat::Canvas& c, int i, const plat::Rect& r, bool s) {
        if (renderMan) renderMan->doDrawItem(l, c, i, r, s);
    };
    list->setLines(state.entries);
    // Both lists need the same row height; otherwise equal top rows would not line up while
    // scrolling.
    numList->setItemHeight(list->itemHeight());
    numList->setItems(state.numbers);
    // Selects the remembered number again, as its row may have moved with the filter. -1 means
    // that none is remembered.
    if (fnum >= 0) setNum(fnum);
    // The tick is set by the program here; without syncing_, optionsSwitched would take it for a
    // user's click and write the preference.
    syncing_ = true;
    optbox->setchecked(state.withOptions);
    syncing_ = false;
    doLayout();
}

// The state works out the rectangles, and this applies them. Number list and filters appear
// together, and their bounds are set just when they are shown. When the lists are hidden, Paint
// writes a message in their place.
void TpickStyle::doLayout() {
    const TstyleChoice::Layout l = state.layout(width(), height(), scaled);
    const bool shown = state.listsShown();
    optbox->setBounds(l.options.left, l.options.top, l.options.width(), l.options.height());
    list->setBounds(l.styles.left, l.styles.top, l.styles.width(), l.styles.height());
    list->setVisible(shown);
    numList->setVisible(shown && l.filtersShown);
    edit->setVisible(l.filtersShown);
    nameEdit->setVisible(l.filtersShown);
    if (l.filtersShown) {
        numList->setBounds(l.numbers.left, l.numbers.top, l.numbers.width(), l.numbers.height());
        edit->setBounds(l.numberFilter.left, l.numberFilter.top, l.numberFilter.width(), l.numberFilter.height());
        nameEdit->setBounds(l.nameFilter.left, l.nameFilter.top, l.nameFilter.width(), l.nameFilter.height());
    }
    invalidate();
}

void TpickStyle::Resize() {
    TqvControl::Resize();
    doLayout();
}

// Saves the choice for later sessions and lays out again. The natural height may differ with the
// options, so the owner is told through onChangeheight.
void TpickStyle::optionsSwitched() {
    if (syncing_) return;
    state.withOptions = optbox->checked();
    settings()->writestring(kPreferences, kSearchPreference, state.withOptions ? "yes" : "no");
    doLayout();
    if (onChangeheight) onChangeheight(this);
}

// The common path of clicks in either list. The other list follows first, so getNum, which reads
// the numbers, and getName, which reads the styles, agree when the events fire. An open dialog is
// accepted at once, and onSelect is kept for the style list.
void TpickStyle::rowClicked(TlistBox& from, TlistBox& other, bool styleItem) {
    other.setItemIndex(from.itemIndex());
    if (dlg) dlg->ok();
    if (styleItem && onSelect) onSelect(this);
    if (onChange) onChange(this);
}

void TpickStyle::numberRightClicked(int x, int y) {
    const int row = numList->itemAtPos(x, y);
    if (row < 0) return;
    numList->setItemIndex(row);
    rowClicked(*numList, *list, false);
    Tstylerec* rec = state.recordOf(row);
    // A row without a record, or a record that belongs to no set, cannot be renumbered.
    if (!rec || !rec->fssr) return;
    TstyleNum number(this);
    if (!number.change(*rec)) return;
    const std::string key = std::to_string(number.state.newNumber);
    // The new number replaces the old one in the same row of both lists; they are not sorted or
    // filtered again. Loading the lines anew is followed by selecting the row again.
    state.entries.set(row, key);
    state.numbers[row] = key;
    list->setLines(state.entries);
    numList->setItems(state.numbers);
    numList->setItemIndex(row);
    list->setItemIndex(row);
}

// Gives 0 when no row is selected. std::stoi throws on text that does not begin with a number, so
// the selected entry of state.numbers has to be numeric.
int TpickStyle::getNum() const {
    const int row = numList->itemIndex();
    return row >= 0 && row < static_cast<int>(state.numbers.size()) ? std::stoi(state.numbers[row]) : 0;
}

void TpickStyle::setNum(int n) {
    // Remembered before the test: a number given while there is no parent or no list is selected
    // by a later refill.
    fnum = n;
    if (!parent() || !state.listsShown()) return;
    const int row = state.rowOfNumber(n);
    numList->setItemIndex(row);
    list->setItemIndex(row);
}

std::string TpickStyle::getName() const { return state.nameOf(list->itemIndex()); }

// Acts as a click on the style, so onSelect and onChange fire, unlike in setNum. A name that is
// not listed falls back to the first row while the list is visible and not empty.
void TpickStyle::setName(const std::string& name) {
    fname = name;
    if (!parent()) return;
    int row = state.rowOfName(name);
    if (row < 0 && list->visible() && list->count() > 0) row = 0;
    if (row < 0) return;
    list->setItemIndex(row);
    rowClicked(*list, *numList, true);
}

int TpickStyle::naturalHeight() const { return state.naturalHeight(list->itemHeight(), 2, scaled); }

// Runs the control as a modal dialog and returns true when it ends with 1. A remembered name takes
// precedence over a remembered number for the first selection.
bool TpickStyle::execute(const plat::Rect& box) {
    setBounds(0, 0, scaled(340), scaled(300));
    TQVdlg host(this);
    host.setCaption(os->wd("styles", "Choose style"));
    refill();
    const int row = !fname.empty() ? state.rowOfName(fname) : state.rowOfNumber(fnum);
    list->setItemIndex(row);
    numList->setItemIndex(row);
    // Set after the first selection and cleared before host goes away. While it is set, rowClicked
    // accepts the dialog, so one click on a row is enough.
    dlg = &host;
    const bool ok = host.showModal(box, this) == 1;
    dlg = nullptr;
    return ok;
}

void TpickStyle::drawNumber(plat::Canvas& canvas, int index, const plat::Rect& rect, bool selected) {
    canvas.setBrushColour(selected ? os->selColour : listColour());
    canvas.fillRect(rect);
    interfaceFont(canvas, selected ? kWhite : kBlack);
    fontman->VCentredText(canvas, rect.left + 4, (rect.top + rect.bottom) / 2, numList->item(index));
}

void TpickStyle::Paint(plat::Canvas& canvas) {
    interfaceFont(canvas, kBlack);
    // With the lists shown there is just the background and the "Find" caption beside the name
    // field to paint. Otherwise a dotted frame with a message takes their place.
    if (state.listsShown()) {
        canvas.setBrushColour(dlgColour);
        canvas.rectangle(clientRect());
        if (state.withOptions) {
            const plat::Rect n = nameEdit->boundsRect();
            const std::string find = os->wd("styles", "Find");
            fontman->VCentredText(canvas, n.left - 4 - canvas.textWidth(find), (n.top + n.bottom) / 2, find);
        }
        return;
    }
    canvas.setBrushColour(dlgColour);
    canvas.fillRect(clientRect());
    canvas.setPen(plat::alternatePen(kGrey));
    canvas.setBrushStyle(plat::BrushStyle::Clear);
    canvas.rectangle(clientRect());
    canvas.setTextAlign(plat::taLeft | plat::taTop);
    // When the filters are in view the message is moved down by their row, from 4 to 28 before
    // scaling, so that it does not run under them.
    if (state.filtersOutOfSight())
        canvas.textOut(scaled(4), scaled(4), os->wd("styles", "No styles found"));
    else
        canvas.textOut(scaled(4), scaled(4 + 24), os->wd("styles", "No styles with this filter"));
}

// --- TlistStyle ---

TlistStyle::TlistStyle(plat::Control* owner) : TlistBox(owner) {
    // Makes sure that renderMan exists, since the measuring and drawing below use it without a
    // test.
    makeRenderMan();
    setItemHeight(scaled(40));
    setMultiSelect(true);
    onDrawItem = [this](TlistBox&, plat::Canvas& c, int i, const plat::Rect& r, bool s) { drawItem(c, i, r, s); };
    onMeasureItem = [](TlistBox& l, int index) {
        return renderMan->doMeasureItem(l.Tag, l.item(index), l.itemObject(index), l.width());
    };
}

// Copies the model's entries into the box. Callers that want a row selected set it after this
// call, when the rows are final.
void TlistStyle::show() { setLines(model.entries); }

void TlistStyle::populate() {
    // Measuring gets the style set through Tag, so it has to be in place before show() loads the
    // rows.
    Tag = reinterpret_cast<std::intptr_t>(model.ssr);
    setItemHeight(scaled(40));
    model.populate();
    show();
    markSelected();
}

// Adds to the selection and clears nothing. Keys of selList that are no longer among the entries
// are skipped.
void TlistStyle::markSelected() {
    for (const std::string& key : selList)
        if (const int row = model.entries.indexOf(key); row >= 0) setSelected(row, true);
}

void TlistStyle::setUid(const std::string& key) {
    fuid = key;
    populate();
    if (count() == 0) return;
    setItemIndex(model.rowOfKey(key));
    // Repeated after setItemIndex, so that the rows of selList are marked whatever that call did
    // to the selection.
    markSelected();
}

// The model decides whether the move is possible; a refusal changes nothing and fires no event.
// Otherwise the selection follows the entry, from row 3 to row 2 for example.
void TlistStyle::moveup(int index) {
    if (!model.moveUp(index)) return;
    show();
    setItemIndex(index - 1);
    if (onChange) onChange(this);
}

void TlistStyle::moveDown(int index) {
    if (!model.moveDown(index)) return;
    show();
    setItemIndex(index + 1);
    if (onChange) onChange(this);
}

void TlistStyle::deleteItem(int index) {
    if (!model.remove(index)) return;
    show();
    if (onChange) onChange(this);
}

// The rows are collected before anything is removed, because removal shifts those below: with rows
// 1 and 3 selected, taking out row 1 first would turn row 3 into row 2. The model therefore gets
// them all in one call. onChange fires even when nothing was selected.
void TlistStyle::deleteSelection() {
    std::vector<int> rows;
    for (int i = 0; i < count(); ++i)
        if (selected(i)) rows.push_back(i);
    setItemIndex(-1);
    model.removeRows(rows);
    show();
    if (onChange) onChange(this);
}

void TlistStyle::drawItem(plat::Canvas& canvas, int index, const plat::Rect& rect, bool isSelected) {
    // A read-only list is painted black on white, and the selection is not passed on, so it does
    // not show.
    if (readonly) {
        canvas.setBrushColour(kWhite);
        canvas.setFontColour(kBlack);
    }
    // renderMan is shared with the other style controls, so its category setting is changed for
    // this one item and then put back.
    const bool category = renderMan->withCategory;
    renderMan->withCategory = true;
    renderMan->doDrawItem(*this, canvas, index, rect, isSelected && !readonly);
    renderMan->withCategory = category;
    canvas.setPen(plat::alternatePen(kItemLine));
    canvas.polyline({{rect.left, rect.top}, {rect.right, rect.top}});
}

// --- TcomboStyle ---

TcomboStyle::TcomboStyle(plat::Control* owner) : TcomboBox(owner) {
    setItemHeight(scaled(40));
    onDrawItem = [this](TcomboBox&, plat::Canvas& c, int i, const plat::Rect& r, bool s) { drawItem(c, i, r, s); };
    onMeasureItem = [](TcomboBox& c, int index) {
        return renderMan ? renderMan->doMeasureItem(c.Tag, c.item(index), c.itemObject(index), c.width()) : 0;
    };
    // This class has an onClick of its own beside the base one. The base handler updates fselected
    // first and then calls the outer one, so a listener sees the newly chosen record.
    TcomboBox::onClick = [this](TObject*) {
        fselected = recordOf(itemObject(itemIndex()));
        if (onClick) onClick(this);
    };
    onPopulate = [this](TObject*) {
        // The choice is kept as a record and not as a row, since refilling can move it to another
        // row.
        Tstylerec* chosen = fselected;
        if (!chosen) return refill();
        refill();
        selectRecord(chosen);
    };
}

// Without a style set the box still gets its "none" row, preceded by noneStr when that is not
// empty.
void TcomboStyle::refill() {
    Tag = reinterpret_cast<std::intptr_t>(ssr);
    tag2 = colour;
    if (ssr) {
        setLines(comboStyleEntries(*ssr, obType, asrange, noneStr));
    } else {
        TStringList none;
        if (!noneStr.empty()) none.add(noneStr);
        none.add(os->wd("general", "none"));
        setLines(none);
    }
}

// Addresses are compared and rec is not followed. If several rows match, the last one wins; if
// none does, row 0 is taken. fselected is read back from the row, so it always agrees with what is
// shown.
void TcomboStyle::selectRecord(const Tstylerec* rec) {
    int row = 0;
    for (int i = 0; i < count(); ++i)
        if (recordOf(itemObject(i)) == rec) row = i;
    setItemIndex(count() > 0 ? row : -1);
    fselected = recordOf(itemObject(itemIndex()));
}

void TcomboStyle::setUid(const std::string& key) {
    fuid = key;
    // Range entries need more room, so the row height is raised to at least scaled(50).
    if (asrange && itemHeight() < scaled(50)) setItemHeight(scaled(50));
    refill();
    const std::vector<std::string> all = items();
    const auto at = std::find(all.begin(), all.end(), key);
    // An empty box gets -1, and an empty or unknown key gets the first row. With the items none,
    // 12 and 15, key 15 gives row 2 and key 99 gives row 0.
    setItemIndex(all.empty() ? -1 : at == all.end() || key.empty() ? 0 : static_cast<int>(at - all.begin()));
    fselected = recordOf(itemObject(itemIndex()));
}

void TcomboStyle::load() { setUid(""); }

// Searches the rows already loaded, so the box has to be filled first. The first record with the
// name is selected; when none has it, the selection stays as it was.
void TcomboStyle::setStyleName(const std::string& name) {
    for (int i = 0; i < count(); ++i) {
        Tstylerec* rec = recordOf(itemObject(i));
        if (rec && Tos::ReadS(&rec->a, "name", "") == name) {
            setItemIndex(i);
            fselected = rec;
            return;
        }
    }
}

void TcomboStyle::placeAt(int left, int top, int width, int height) {
    setItemHeight(height);
    setBounds(left, top, width, height);
}

void TcomboStyle::drawItem(plat::Canvas& canvas, int index, const plat::Rect& rect, bool isSelected) {
    if (!renderMan || index < 0) return;
    if (!withNumbers) return renderMan->doDrawItem(*this, canvas, index, rect, isSelected);
    // The brush colour is saved before renderMan draws, because the number strip is filled with it
    // afterwards.
    const TColor brush = canvas.brushColour();
    // The style is drawn to the right of the strip: in a row from 0 to 200 it takes 24 to 200.
    renderMan->doDrawItem(*this, canvas, index, {rect.left + kNumberStrip, rect.top, rect.right, rect.bottom},
                          isSelected);
    canvas.setBrushStyle(plat::BrushStyle::Solid);
    canvas.setBrushColour(brush);
    canvas.fillRect({rect.left, rect.top, rect.left + kNumberStrip, rect.bottom});
    // Rows without a record, such as "none", keep an empty strip.
    if (!itemObject(index)) return;
    interfaceFont(canvas, kSilver);
    fontman->VCentredText(canvas, rect.left + 4, (rect.top + rect.bottom) / 2, numberInBand(item(index)));
}

// --- TmenuStyle ---

TmenuStyle::TmenuStyle(plat::Control* owner) : TQVmenu(owner), previewbm_(std::make_unique<plat::Bitmap>(140, 50)) {
    itemheight = scaled(40);
    maxcount = 8;
    // The size comes from the entry's preview plus margins. A preview of 140 by 50 with a text 40
    // wide needs 140 + 40 + 16 = 196 by 55.
    onMeasureItem = [this](TObject*, plat::Canvas& c, int& w, int& h) {
        const plat::Bitmap* preview = previewOf(itemindex());
        const int pw = preview ? preview->width() : 0, ph = preview ? preview->height() : 0;
        w = pw + c.textWidth(items[itemindex()]) + 16;
        h = ph + 5;
    };
    onDrawItem = [this](TObject*, plat::Canvas& c, const plat::Rect& r, bool highlit) {
        drawEntry(c, itemindex(), r, highlit);
    };
}

TmenuStyle::~TmenuStyle() = default;

// Builds the menu anew: "none" first, then the styles of obType in the order of the set. Without a
// set the menu stays empty.
void TmenuStyle::setUid(const std::string& key) {
    fuid = key;
    items.clear();
    if (!ssr) return;
    static const char* const kCaptions[][2] = {
        {"1", "Choose point style"}, {"2", "Choose line style"}, {"6", "Choose polygon style"}, {"20", "Choose text style"}};
    // Types that are not in the table keep the caption they had.
    for (const auto& c : kCaptions)
        if (std::to_string(obType) == c[0]) setCaption(os->wd("styles", c[1]));
    // A setting of the shared styleman, made before makeNonePreview draws with it; it is not reset
    // here.
    if (obType == 1) styleman->actualSizePointsInPatch = true;
    add(os->wd("general", "none"), kNone);
    makeNonePreview();
    // Stores the index in the set, not the menu row. If records 1 and 4 of the set have the type,
    // the entries are kNone, 1 and 4. The indices hold as long as the set is not reordered.
    for (int i = 0; i < ssr->getcount(); ++i)
        if (const Tstylerec* rec = ssr->getrec(i); rec && rec->obType == obType) add(Tos::ReadS(&rec->a, "name", ""), i);
}

void TmenuStyle::makeNonePreview() {
    // For type 6 the patch gets a margin of 8 on all sides: the bitmap becomes 140 by 66 and the
    // patch fills 8 to 132 across and 8 to 58 down. For other types it fills the whole 140 by 50.
    const int inset = obType == 6 ? 8 : 0;
    Tstyledef& sd = ssr->apply(obType, -1);
    styleman->setStyleDef(&sd);
    previewbm_->setSize(140, 50 + 2 * inset);
    previewbm_->fill(kWhite);
    plat::Canvas canvas(*previewbm_);
    styleman->Patch(canvas, {inset, inset, 140 - inset, previewbm_->height() - inset}, os->getppmm());
}

// Returns null for an entry out of range or without a record, and callers have to test for it. The
// bitmap is not handed over; the one for "none" belongs to this menu and is redrawn by setUid.
const plat::Bitmap* TmenuStyle::previewOf(int entry) const {
    if (entry < 0 || entry >= items.count()) return nullptr;
    const int id = Tos::ListID(&items, entry);
    if (id == kNone) return previewbm_.get();
    Tstylerec* rec = ssr ? ssr->getrec(id) : nullptr;
    return rec ? getPreview(*rec) : nullptr;
}

bool TmenuStyle::isCurrent(int entry) const {
    if (!ssr || entry < 0 || entry >= items.count()) return false;
    const int id = Tos::ListID(&items, entry);
    // The "none" entry has no place in ssr->list, so it is compared under the fixed key "none".
    const std::string key = id == kNone ? "none" : ssr->list[id];
    return key == currentStyleKey(*ssr, obType);
}

// Null stands both for "none" and for no valid entry, so a caller cannot tell the two apart from
// this result.
Tstylerec* TmenuStyle::styleRec() const {
    const int entry = itemindex();
    if (!ssr || entry < 0 || entry >= items.count()) return nullptr;
    const int id = Tos::ListID(&items, entry);
    return id == kNone ? nullptr : ssr->getrec(id);
}

void TmenuStyle::drawEntry(plat::Canvas& canvas, int entry, const plat::Rect& rect, bool highlit) {
    const bool current = isCurrent(entry);
    // A highlit entry is not filled here, so the background already on the canvas stays.
    if (!highlit) {
        canvas.setBrushStyle(plat::BrushStyle::Solid);
        canvas.setBrushColour(kWhite);
        canvas.fillRect(rect);
    }
    // Without a preview the text starts 10 pixels in. With one 140 wide the picture ends at 142
    // and the text starts at 150.
    int textX = rect.left + 2 + 8;
    if (const plat::Bitmap* preview = previewOf(entry)) {
        const plat::Rect box{rect.left + 2, rect.top + 2, rect.left + 2 + preview->width(),
                             rect.top + 2 + preview->height()};
        os->blend->WhiteMaskDraw(canvas, box, const_cast<plat::Bitmap&>(*preview));
        textX = box.right + 8;
    }
    // The current style is written in dark blue and framed below. Under the highlight neither is
    // done, and the text keeps the canvas colour.
    interfaceFont(canvas, current && !highlit ? kNavy : canvas.fontColour());
    canvas.setTextAlign(plat::taLeft | plat::taTop);
    canvas.textOut(textX, rect.top + 2, items[entry]);
    if (!current || highlit) return;
    canvas.setPen(plat::alternatePen(kBlack));
    canvas.setBrushStyle(plat::BrushStyle::Clear);
    canvas.rectangle(rect);
}
