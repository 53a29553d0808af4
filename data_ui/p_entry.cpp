/*
 * Builds a column of editors for one table record, carries values between them and the owner, and
 * places everything on the form. TQVstrEntry::setCols makes a TentryField per column; setIndex
 * then asks the owner for a row through onNeedRow and hands the values left in pendingList to
 * setValue. Edits go the other way: an editor calls TentryField::changed, which stores the text in
 * pendingValue and passes the field up through onEdited. Two flags stop these paths from looping,
 * showing while a field writes to its own editors and laying while the form moves its children.
 * Set columns and row count before the index, as setIndex fills the existing fields and limits the
 * record to the count.
 */
#include "data_ui/p_entry.h"

#include <algorithm>

#include "controls/i_Edit.h"
#include "controls/i_button.h"
#include "controls/i_checkbox.h"
#include "controls/i_combobox.h"
#include "controls/i_filepicker.h"
#include "controls/i_glyphs.h"
#include "controls/i_pickdate.h"
#include "controls/i_tabs.h"
#include "controls/i_textedit.h"
#include "controls/i_vscroll.h"
#include "data_ui/p_entryRules.h"
#include "data_ui/p_gridCells.h"
#include "data_ui/p_gridPaint.h"
#include "data_ui/p_linkIcon.h"
#include "database/i_sql_core_dates.h"
#include "foundation/i_base_os.h"
#include "foundation/i_date.h"
#include "platform/bitmap.h"
#include "platform/canvas.h"
#include "platform/label.h"

using namespace gridPaint;

namespace {

// Red sits in the lowest byte and blue in the third, so it is the blue part, 220, that is shifted
// by 16.
constexpr TColor kPaleYellow = 220 << 16 | 255 << 8 | 255;  // RGB(255, 255, 220)
constexpr int kTitleHeight = 14;

int gp(int n) { return os->gp(n); }

// The right and bottom edges lie outside, so neighbouring rectangles never both claim a pixel.
bool inside(const plat::Rect& r, int x, int y) { return x >= r.left && x < r.right && y >= r.top && y < r.bottom; }

// The control's bounds with a new height.
void setHeight(plat::Control& c, int h) {
    const plat::Rect b = c.boundsRect();
    c.setBounds(b.left, b.top, b.width(), h);
}

int textHeight(const plat::Canvas& c) {
    const plat::TextMetrics m = c.textMetrics();
    return m.ascent + m.descent;
}

// The caption font: the program font at size 8 scaled by the interface magnification.
void captionFont(plat::Canvas& c, int points = 8) {
    interfaceFont(c);
    // Adding 0.5 before the cast rounds to the nearest size: 7 points at a magnification of 1.25
    // give 8.75, which becomes 9.
    c.setFontSize(static_cast<int>(points * UImagnify + 0.5));
}

}  // namespace

// --- TfileBox ---

TfileBox::TfileBox(plat::Control* aowner) : TqvControl(aowner) { setColour(kPaleYellow); }

// Does not call onChange, so an owner can show a value without it counting as an edit; MouseUp and
// choose call onChange themselves.
void TfileBox::setFilename(const std::string& value) {
    fname = value;
    setHint(value);
    invalidate();
}

void TfileBox::Paint(plat::Canvas& canvas) {
    fill(canvas, {0, 0, width(), height()}, kPaleYellow);
    if (fname.empty()) return;
    glyphIn(canvas, glyphFontName, glyphOf(TsymbolFont::Wingdings, 0xFD), {width() - 16, 4, width(), height() - 4},
            maroon);
    interfaceFont(canvas);
    // Without a separator find_last_of answers npos, and npos + 1 wraps to 0, so the whole name is
    // kept. Names too wide are then cut from the end until they clear the 16 pixels of the
    // clearing glyph.
    std::string name = fname.substr(fname.find_last_of("/\\") + 1);
    while (!name.empty() && canvas.textWidth(name) > width() - 21) name.pop_back();
    canvas.textOut(4, (height() - textHeight(canvas)) / 2, name);
}

// The order of the tests matters. A left click on the glyph clears the name, a right click or any
// click on an empty box opens the picker, and a left click on the name views the file if it
// exists. In a box 100 wide, x from 84 clears and x below 83 views; 83 itself does nothing.
void TfileBox::MouseUp(plat::MouseButton button, plat::ShiftState, int x, int) {
    if (button == plat::MouseButton::Left && !fname.empty() && x >= width() - 16) {
        setFilename("");
        if (onChange) onChange(this);
    } else if (button == plat::MouseButton::Right || fname.empty()) {
        choose();
    } else if (button == plat::MouseButton::Left && x < width() - 17 && os->FileExists(fname)) {
        os->ViewFile(fname);
    }
}

void TfileBox::choose() {
    TfilePicker picker(this);
    bSet types;
    for (const int type : {3, 4, 5, 32, 33, 255}) types.set(static_cast<std::size_t>(type));
    picker.setF(types);
    picker.setname(fname);
    // Cancelling leaves the name as it was and reports nothing.
    if (!picker.open()) return;
    setFilename(picker.filename());
    if (onChange) onChange(this);
}

// --- TtitleField ---

TtitleField::TtitleField(plat::Control* aowner) : TqvControl(aowner), colour(os->selColour) {}

// Defined here because the unique_ptr member needs the complete plat::Bitmap to delete it, and the
// header only declares that class.
TtitleField::~TtitleField() = default;

void TtitleField::Paint(plat::Canvas& canvas) {
    fill(canvas, {0, 0, width(), height()}, colour);
    captionFont(canvas, 6);
    canvas.setFontColour(white);
    std::string text = os->wd("data", caption);
    // The unsigned char parameter matters: toupper is undefined for negative values, which bytes
    // above 127 would give where char is signed.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char ch) { return std::toupper(ch); });
    const int y = (height() - textHeight(canvas)) / 2;
    canvas.textOut(4, y, text);
    if (filename.empty()) return;
    // The width must be measured before the font changes to size 7 below. Without an icon h is 0,
    // so the file name starts 12 pixels after the caption; with one, the square icon fits in
    // between, with 8 pixels before it and 4 after.
    const int w = canvas.textWidth(text), h = ic ? height() - 2 : 0;
    if (ic) drawLinkIcon(canvas, icbm_, *ic, colour, {w + 8, 1, w + h + 8, height() - 1});
    const int x = w + h + 12;
    captionFont(canvas, 7);
    canvas.setFontColour(white);
    canvas.textOut(x, (height() - textHeight(canvas)) / 2, filename);
}

// --- TentryField ---

TentryField::TentryField(plat::Control* aowner)
    : TQVdataDisplay(aowner), xdivide(gp(140)), colour(dlgColour) {
    setBounds(0, 0, 300, gp(kFieldEmptyHeight));
}

// The pointers are cleared as well as deleted because the rest of the class tells which editor a
// field has by testing them for null.
void TentryField::freeEditors() {
    for (plat::Control* c : std::initializer_list<plat::Control*>{edit, memo, list, check, date, file}) delete c;
    edit = nullptr;
    memo = nullptr;
    list = nullptr;
    check = nullptr;
    date = nullptr;
    file = nullptr;
}

// Replaces the editors and closes the field, but sets no value; that comes with setValue. The
// readonly and valid flags outlast the change, which is why applyValid runs again on the new
// editors before Resize places them.
void TentryField::setColumn(Tcolumn* col) {
    freeEditors();
    fcol = col;
    fopen = false;
    const TentryEditor kind = editorFor(col);
    setHeight(*this, gp(kind == TentryEditor::none ? kFieldEmptyHeight : kFieldHeight));
    auto onChange = [this](TObject* s) { changed(s); };
    switch (kind) {
        case TentryEditor::none: break;
        case TentryEditor::pickList:
            list = new TcomboBox(this);
            list->setLines(col->pickList);
            list->onClick = onChange;
            break;
        case TentryEditor::memo:
            memo = new Tmemo(this);
            memo->onChange = onChange;
            // A memo field starts closed, so the memo stays hidden behind the single-line edit
            // made by the fall-through; setOpen swaps the two.
            memo->setVisible(false);
            [[fallthrough]];
        case TentryEditor::edit:
            edit = new Tedit(this);
            edit->onChange = onChange;
            break;
        case TentryEditor::check:
            check = new TcheckBox(this);
            check->onClick = onChange;
            break;
        case TentryEditor::date:
            date = new TdateBox(this);
            date->onChange = onChange;
            break;
        case TentryEditor::file:
            file = new TfileBox(this);
            file->onChange = onChange;
            break;
    }
    applyValid();
    Resize();
}

void TentryField::setReadonly(bool v) {
    freadonly = v;
    // Takes effect only if isLink is set before this call and the column has a single-line editor.
    if (isLink && edit) edit->disabledColour = kPaleYellow;
    applyValid();
}

void TentryField::setValid(bool v) {
    fvalid = v;
    applyValid();
}

// An editor takes input only while the value is valid and the field is not readonly. Keeping the
// two flags apart lets setIndex change one for each record without losing the other.
void TentryField::applyValid() {
    const bool on = fvalid && !freadonly;
    if (edit) {
        edit->setenabled(on);
        edit->setReadOnly(!on);
    }
    if (memo) {
        memo->setenabled(on);
        memo->setReadOnly(!on);
    }
    if (list) list->setEnabled(on);
    if (check) check->setEnabled(on);
    if (date) date->setEnabled(on);
    if (file) file->setEnabled(on);
}

void TentryField::setVarious(bool v) {
    if (edit) edit->setVarious(v);
    if (memo) memo->setVarious(v);
    if (list) list->setVarious(v);
    if (check) check->setVarious(v);
}

// Keeps the raw text in pendingValue while the edit may show a formatted form of it, so an
// untouched field still answers with exactly what it was given. The field turns valid here, so a
// caller marking it invalid must call setValid afterwards, as setIndex does.
void TentryField::setValue(const std::string& v) {
    pendingValue = v;
    fvalid = true;
    // Filling the editors can fire their change events; with showing set, changed ignores them and
    // no edit is reported.
    showing = true;
    if (list) {
        const std::vector<std::string> items = list->items();
        const auto at = std::find(items.begin(), items.end(), v);
        // A value missing from the pick list leaves nothing selected, but pendingValue still holds
        // it.
        if (at == items.end()) list->setItemIndex(-1);
        else list->settext(v);
    }
    if (memo) memo->setBar(v);
    if (edit) edit->settext(fcol ? entryText(*fcol, v) : v);
    if (check) check->setchecked(Tos::StrAsBool(v));
    if (date) {
        double days = 0;
        date->setDate(readDateText(v, days) ? days : 0);
    }
    if (file) file->setFilename(v);
    showing = false;
    applyValid();
}

// Turns the sender's state into text: a check box gives "yes" or "no", a date box a timestamp, the
// others their own text. onEdited comes last so that the owner already reads the new value from
// the field.
void TentryField::changed(TObject* sender) {
    if (showing) return;
    if (sender == check) pendingValue = check->checked() ? "yes" : "no";
    else if (sender == date) pendingValue = TdateMan::SQLtimestampDT(date->date());
    else if (sender == memo) {
        pendingValue = memo->getBar();
        // Edit and memo show the same text, so each is copied to the other. The flag keeps the
        // copy from coming back as a second edit.
        showing = true;
        if (edit) edit->settext(pendingValue);
        showing = false;
    } else if (sender == edit) {
        pendingValue = edit->gettext();
        showing = true;
        if (memo) memo->setBar(pendingValue);
        showing = false;
    } else if (sender == list) pendingValue = list->gettext();
    else if (sender == file) pendingValue = file->filename();
    if (onEdited) onEdited(this);
}

// Only fields with a memo open. The field takes its new height first and then asks for a resize,
// upon which the form moves the fields below it.
void TentryField::setOpen(bool v) {
    if (!memo || fopen == v) return;
    fopen = v;
    setHeight(*this, gp(v ? kFieldOpenHeight : kFieldHeight));
    Resize();
    if (onNeedResize) onNeedResize(this);
}

plat::Rect TentryField::plusBox() const { return {width() - 15, 4, width() - 2, 15}; }

// Editors start 16 scaled pixels right of xdivide, which the form makes equal for all its fields
// so that they line up. Nothing is placed while the field is narrower than that or has no column.
void TentryField::Resize() {
    const int a = xdivide + gp(16), top = gp(4), h = gp(20);
    if (width() < a || !fcol) return;
    const int type = fcol->datatype();
    // Datatype 1 takes the remaining width. Unscaled, a field 300 wide with xdivide 140 gives a =
    // 156 and wide = 140; with a memo the edit loses 14 and ends at 282, just left of the arrow
    // box that starts at 285.
    const int wide = type == 1 ? width() - a - gp(4) : type == 6 ? gp(80) : gp(60);
    if (list && wide > 40) list->setBounds(a, top, wide, h);
    if (edit) {
        edit->setBounds(a, top, memo ? wide - 14 : wide, h);
        edit->setVisible(!fopen);
    }
    if (memo) {
        memo->setBounds(a, top, std::max(10, width() - 14 - a), std::max(10, height() - gp(8) - top));
        memo->setVisible(fopen);
    }
    if (check) {
        check->setBounds(a, top, h, h);
        check->setColour(colour);
    }
    if (date) date->setBounds(a, top, gp(140), h);
    if (file) {
        file->setBounds(a, top, std::max(10, width() - gp(4) - a), h);
        // The comparison stops the height from being set again once it is right, so a Resize
        // caused by setHeight ends there.
        if (height() != h + gp(8)) setHeight(*this, h + gp(8));
    }
}

void TentryField::Paint(plat::Canvas& canvas) {
    if (!list) fill(canvas, {0, 0, width(), height()}, colour);
    line(canvas, 0, height() - 1, width(), height() - 1, silver);
    if (!fcol) return;
    // The link mark wins over either tag mark. layoutFields allows 20 extra pixels beside the
    // caption of a tagged column for this glyph.
    const int mark = isLink ? 0xF3 : fcol->tag == 1 ? 0xC6 : fcol->tag == 2 ? 0xC4 : 0;
    if (mark) glyphIn(canvas, glyphFontName, glyphOf(TsymbolFont::Wingdings, mark), {4, 4, 20, 20}, blue);
    captionFont(canvas);
    canvas.setFontColour(freadonly ? grey : fontcolour);
    const std::string caption = fcol->displayname();
    // Captions are right-aligned, ending 8 scaled pixels before the editor. The height 14 is the
    // middle of an editor that starts at 4 and is 20 high.
    canvas.textOut(xdivide + gp(8) - canvas.textWidth(caption), gp(14) - textHeight(canvas) / 2, caption);
    const int right = edit ? edit->boundsRect().right : xdivide + gp(16);
    if (!suffix.empty() || !fcol->unitname.empty()) {
        interfaceFont(canvas);
        canvas.setFontColour(grey);
        // A suffix replaces the column's unit name; the two are never shown together.
        canvas.textOut(right + 6, gp(14) - textHeight(canvas) / 2, suffix.empty() ? fcol->unitname : suffix);
    }
    if (isIndexed || isLink) {
        captionFont(canvas, 5);
        canvas.setFontColour(isLink ? blue : grey);
        canvas.textOut(4, gp(22), os->wd("data", isLink ? "LINK" : "INDEXED"));
    }
    if (memo) glyphIn(canvas, "Arial", fopen ? "\u25B2" : "\u25BC", plusBox(), black);
}

void TentryField::MouseMove(plat::ShiftState, int x, int y) {
    const bool over = memo && inside(plusBox(), x, y);
    setCursor(over ? plat::Cursor::HandPoint : plat::Cursor::Default);
    setHint(over ? os->wd("general", fopen ? "Show single line text" : "Show multi-line text") : "");
}

void TentryField::MouseUp(plat::MouseButton button, plat::ShiftState, int x, int y) {
    if (button == plat::MouseButton::Left && memo && inside(plusBox(), x, y)) setOpen(!fopen);
}

// --- TQVstrEntry ---

TQVstrEntry::TQVstrEntry(plat::Control* aowner) : TQVdataDisplay(aowner) {
    // The scroll box comes first, being the parent of the "Create record" button, the label and
    // later all fields and titles.
    box = new TVscrollControl(this);
    box->setColour(fadedToWhite(dlgColour, 0.4));
    // The target is a function, not a number, so that it is worked out at the click from the
    // record and row count of that moment.
    auto nav = [this](int option, auto target) {
        auto* b = new Tbutton(this);
        b->option = option;
        b->onClick = [this, target](TObject*) { setIndex(target()); };
        return b;
    };
    firstBut = nav(9, [] { return 0; });
    prevBut = nav(3, [this] { return findex - 1; });
    nextBut = nav(4, [this] { return findex + 1; });
    lastBut = nav(10, [this] { return frows - 1; });
    deleteBut = new Tbutton(this);
    deleteBut->option = 0xFD;
    deleteBut->setVisible(false);
    deleteBut->onClick = [this](TObject* s) {
        if (onDelete) onDelete(s);
    };
    newBut = new Tbutton(box);
    newBut->setCaption(os->wd("general", "Create record"));
    newBut->colour = createBlue;
    newBut->setVisible(false);
    notFound = new plat::Label(box);
    notFound->setCaption(os->wd("data", "No record found"));
    notFound->setVisible(false);
    table = new TQVstrTable(this);
    table->setWithEdit(true);
    table->setVisible(false);
    tabs = new Ttabs(this);
    recordTab = tabs->add(os->wd("data", "Data record"));
    tableTab = tabs->add(os->wd("data", "Data table"));
    // Assigned only after both tabs and the table exist, since clickTab compares against the tabs
    // and uses the table.
    tabs->onTab = [this](TObject* s) { clickTab(static_cast<Ttab*>(s)); };
}

TQVstrEntry::~TQVstrEntry() {
    // Detached first, so that no tab change can reach clickTab while the form is being taken down.
    tabs->onTab = nullptr;
    clear();
}

// Deletes the controls themselves, so pointers got earlier from addTitle or field() are dead
// afterwards.
void TQVstrEntry::clear() {
    for (TtitleField* t : titles) delete t;
    for (TentryField* f : fields) delete f;
    titles.clear();
    fields.clear();
}

// Titles pair with fields by order: the first goes above the first field with isFirst set, the
// second above the next such field. A title without a matching field is not placed.
TtitleField* TQVstrEntry::addTitle(const std::string& caption, const std::string& filename) {
    auto* t = new TtitleField(box);
    t->caption = caption;
    t->filename = filename;
    titles.push_back(t);
    layout();
    return t;
}

Ttab* TQVstrEntry::addTab(const std::string& caption, plat::Control* page) {
    Ttab* tab = tabs->add(caption);
    if (page) tab->setPage(page);
    layout();
    return tab;
}

// The list is kept by pointer and must outlive its use here, as refresh and showRecordTab read it
// again. A null list leaves the form without fields. The new fields hold no values until setIndex
// runs.
void TQVstrEntry::setCols(const Tcolumns* list) {
    clear();
    fcolumns = list;
    for (int i = 0; list && i < list->count(); ++i) {
        auto* f = new TentryField(box);
        f->pendingcol = i;
        f->setColumn(list->getitem(i));
        // A field is locked by the form, by its own column, or by being the first column when
        // filetype is 1. The form's readonly is read only here, so a later change needs setCols or
        // refresh.
        f->setReadonly(readonly || list->getitem(i)->readOnly || (i == 0 && filetype == 1));
        // Looks up the form's handler when the edit happens, so an owner may assign onEdited after
        // the columns.
        f->onEdited = [this](TObject* s) {
            if (onEdited) onEdited(s);
        };
        f->onNeedResize = [this](TObject*) { layout(); };
        fields.push_back(f);
    }
    layout();
}

// Leaves findex alone; call setIndex afterwards to bring it into the new range and load the
// record.
void TQVstrEntry::setRows(int n) {
    frows = n;
    layout();
}

// Making the fields again also frees the titles, so the owner has to add them again.
void TQVstrEntry::refresh() {
    setCols(fcolumns);
    setIndex(findex);
}

void TQVstrEntry::setIndex(int n) {
    findex = entryIndex(n, frows);
    for (TentryField* f : fields) f->setVisible(findex >= 0);
    if (findex >= 0) {
        notFound->setVisible(false);
        pendingrow = findex;
        for (TentryField* f : fields) f->pendingrow = findex;
        newBut->setVisible(false);
        // Cleared before asking, so that an owner who supplies nothing is not mistaken for one who
        // answered, and the previous record's list is not shown again.
        pendingList = nullptr;
        if (onNeedRow) onNeedRow(this);
        if (pendingList) {
            bool missing = false;
            for (int k = 0; k < pendingList->count() && k < fieldCount(); ++k) {
                TentryField& f = field(k);
                f.setValue((*pendingList)[k]);
                // State 0 means the value is present; any other state hides the field and brings
                // up "Create record". This must follow setValue, which marks the field valid.
                f.setValid(pendingList->object(k) == 0);
                f.setVisible(f.valid());
                missing = missing || !f.valid();
            }
            newBut->setVisible(missing);
        }
        if (onChoose) onChoose(this);
    }
    layout();
    invalidate();
    if (onIndex) onIndex(this);
}

bool TQVstrEntry::tableSelected() const { return tabs->selected() == tableTab; }

void TQVstrEntry::clickTab(Ttab* tab) {
    if (tab == tableTab) showTableTab();
    else if (tab == recordTab) showRecordTab(tableWasSelected);
    else table->setVisible(false);
    // Updated last, because showRecordTab above needs to know which tab was showing before this
    // click.
    tableWasSelected = tab == tableTab;
    layout();
    if (onClickTab) onClickTab(tab);
}

void TQVstrEntry::showTableTab() {
    table->rowList().index = findex;
    table->setRows(frows);
    table->setVisible(true);
    // A null sender sets this call apart from the one in setIndex, which passes the form.
    if (onChoose) onChoose(nullptr);
}

// The fields are made anew, by the owner if it set onSingleEntry, so setIndex must follow to fill
// them. Coming from the table, the form goes to the row picked there: leaving record 2 and picking
// row 7 shows record 7. Coming from another page tab, it stays on record 2.
void TQVstrEntry::showRecordTab(bool fromTable) {
    if (onSingleEntry) onSingleEntry(this);
    else setCols(fcolumns);
    table->setVisible(false);
    setIndex(frows > 1 && fromTable && table->rowList().index >= 0 ? table->rowList().index : findex);
}

void TQVstrEntry::Resize() { layout(); }

// Recomputes all visibility and positions from the current state. Members such as onDelete,
// showtabs and customBut are plain fields, so a change to them shows only at the next layout.
void TQVstrEntry::layout() {
    // Moving children or the tab strip can lead back here through Resize; the flag cuts that
    // short.
    if (laying) return;
    laying = true;
    const TentryParts p = entryParts({frows, findex, showtabs, tabs->getcount(), static_cast<bool>(onDelete),
                                      customBut || customButRight});
    tableTab->enabled = p.tableTabEnabled;
    tabs->setVisible(p.stripVisible);
    const bool pageTab = tabs->selected() && tabs->selected() != recordTab && tabs->selected() != tableTab;
    // A page tab shows its page inside the tab control, which therefore takes the full height;
    // otherwise it is only the 20-pixel strip.
    if (p.stripVisible) tabs->SetBounds(0, 0, width(), pageTab ? height() : gp(20));
    table->setBounds(0, p.stripVisible ? gp(20) : 0, width(), std::max(10, height() - (p.stripVisible ? gp(20) : 0)));
    const int butTop = p.stripVisible ? gp(24) : 0;
    if (customBut) customBut->setBounds(width() - customBut->width() - 4, 2, customBut->width(), 20);
    if (customButRight) customButRight->setBounds(2, 2, customButRight->width(), 20);
    Tbutton* nav[] = {firstBut, prevBut, nextBut, lastBut};
    const bool enabled[] = {p.firstEnabled, p.previousEnabled, p.nextEnabled, p.lastEnabled};
    const bool recordShown = !tableSelected() && !pageTab;
    for (int i = 0; i < 4; ++i) {
        nav[i]->setBounds(gp(4) + i * gp(24), butTop + 2, gp(20), gp(20));
        nav[i]->setVisible(p.navigationVisible && recordShown);
        nav[i]->setEnabled(enabled[i]);
    }
    deleteBut->setVisible(static_cast<bool>(onDelete) && recordShown);
    deleteBut->setBounds(width() - gp(24), butTop + 2, gp(20), gp(20));
    const int top = p.fieldsTop ? gp(p.fieldsTop) : 0;
    box->SetBounds(0, top, width(), std::max(10, height() - top));
    box->setVisible(recordShown);
    notFound->setVisible(p.notFoundShown);
    // Must come after the box is placed, because it reads the box's top, and before the two lines
    // below, which replace the natural height it computes.
    layoutFields();
    if (p.notFoundShown) fnaturalHeight = top + gp(4) + 16 + 4;
    // The table tab wants the room its grid lays out in.
    if (tableSelected()) fnaturalHeight = gp(20) + table->leastHeight();
    // Cleared before the form shrinks, so that a Resize from setHeight lays out fully at the new
    // height. It stops after that: a form 400 high with a natural height of 250 becomes 250, which
    // is no longer greater. The form never grows here.
    laying = false;
    if (recordShown && height() > fnaturalHeight && fnaturalHeight > 0 && fieldCount() > 0 && onResized) {
        setHeight(*this, fnaturalHeight);
        onResized(this);
    }
}

void TQVstrEntry::layoutFields() {
    int widest = 0;
    {
        // No paint is under way, so a small bitmap lends a canvas for measuring captions in the
        // same font that TentryField::Paint uses.
        plat::Bitmap bm(4, 4);
        plat::Canvas c(bm);
        captionFont(c);
        for (TentryField* f : fields)
            if (f->column())
                widest = std::max(widest, c.textWidth(f->column()->displayname()) + (f->column()->tag ? 20 : 0));
    }
    int total = 0;
    for (TentryField* f : fields) total += f->height() + (f->isFirst ? kTitleHeight : 0);
    const int top = box->boundsRect().top;
    // Three fields of 30, one title of 14 and a box starting at 48 give 104 + 4 + 48 + 6 = 162.
    fnaturalHeight = total + 2 * 2 + top + 6;
    const int fieldWidth = std::max(50, width() - 4);
    notFound->setBounds(8, 4, std::max(10, fieldWidth - 16), 16);
    int y = 0;
    std::size_t title = 0;
    for (TentryField* f : fields) {
        // Set before setBounds, so that the field's Resize places its editor by the new divide.
        f->xdivide = std::max(gp(20), widest);
        if (f->isFirst && title < titles.size()) {
            titles[title]->setBounds(0, y, fieldWidth, kTitleHeight);
            if (newBut->visible()) newBut->setBounds(0, y + kTitleHeight, fieldWidth, gp(20));
            ++title;
            y += kTitleHeight;
        }
        if (f->valid()) f->setBounds(0, y, fieldWidth, f->height());
        // An invalid field is not placed, but its height still counts, so the fields below it stay
        // put from record to record.
        y += f->height();
    }
    if (newBut->visible() && titles.empty()) newBut->setBounds(gp(8), y + 4, gp(120), gp(20));
    box->UpdateSize();
}

void TQVstrEntry::Paint(plat::Canvas& canvas) {
    fill(canvas, {0, 0, width(), height()}, dlgColour);
    // The counter is of use only when there is more than one record to step through, and the table
    // covers its place.
    if (frows <= 1 || tableSelected()) return;
    captionFont(canvas);
    canvas.setFontColour(navy);
    const int top = tabs->visible() ? gp(24) : 0;
    canvas.textOut(lastBut->boundsRect().right + gp(8), top + gp(14) - textHeight(canvas) / 2,
                   recordCounter(findex, frows));
}
