/*
 * Connects the controls of the table editing dialogs to the state objects that hold their rules. A
 * constructor builds the page, and showPage runs it in a modal host whose OK button stays disabled
 * until a change handler enables it through dlg. That pointer is set only during the show, so code
 * that also runs at other times has to test it for null. An accepted pick list is copied into its
 * column, while the other dialogs leave their result in the page for the caller to read.
 */
#include "data_ui/p_tableDialogForms.h"

#include "controls/i_button.h"
#include "controls/i_combobox.h"
#include "controls/i_dlg.h"
#include "controls/i_glyphs.h"
#include "controls/i_hitlabel.h"
#include "controls/i_pickdate.h"
#include "controls/i_textedit.h"
#include "data_ui/p_gridCells.h"
#include "data_ui/p_gridPaint.h"
#include "database/i_sql_core.h"
#include "foundation/i_base_os.h"
#include "platform/canvas.h"
#include "vector/i_Data_columns.h"

using namespace gridPaint;

namespace {

int gp(int n) { return os->gp(n); }

const TColor kPaleRed = fadedToWhite(red, 0.95), kPaleGreen = fadedToWhite(green, 0.98);

// A modal show of the page at the box, titled; OK starts disabled.
bool showPage(plat::Control& page, TQVdlg*& dlg, const std::string& title, const plat::Rect& box,
              const TNotifyEvent& preShow = {}) {
    // The host is a local object, so dlg must be null again before the return, or a later handler
    // would reach a destroyed dialog. The pre-show handler can capture by reference because it
    // belongs to the host and ends with it.
    TQVdlg host(&page);
    dlg = &host;
    host.setCaption(title);
    host.onPreShow = [&](TObject*) {
        if (host.okbut) host.okbut->setEnabled(false);
        if (preShow) preShow(&host);
    };
    const bool ok = host.showModal(box, &page) == 1;
    dlg = nullptr;
    return ok;
}

// Does nothing outside a show, so the handlers can call it without knowing whether the page is on
// screen.
void enableOk(TQVdlg* dlg, bool on) {
    if (dlg && dlg->okbut) dlg->okbut->setEnabled(on);
}

void captionLeft(plat::Canvas& c, const char* group, const char* term, int y) {
    interfaceFont(c);
    c.textOut(gp(4), y + gp(3), os->wd(group, term));
}

TcomboBox* typeList(plat::Control* owner, int y) {
    auto* box = new TcomboBox(owner);
    box->setBounds(gp(80), y, gp(160), gp(20));
    return box;
}

}  // namespace

// --- pick list ---

TpickListDlg::TpickListDlg(plat::Control* aowner, Tcolumn& column)
    : TqvControl(aowner), fcol(column), state(column.datatype()) {
    setBounds(0, 0, gp(400), gp(300));
    setColour(dlgColour);
    memo = new Tmemo(this);
    memo->setFontSize(static_cast<int>(12 * UImagnify + 0.5));
    memo->onChange = [this](TObject*) { rebuild(); };
    clearBut = new Tbutton(this);
    clearBut->setCaption(os->wd("general", "Clear"));
    clearBut->onClick = [this](TObject*) {
        memo->setText("");
        rebuild();
    };
    autoBut = new Tbutton(this);
    autoBut->setCaption(os->wd("data", "Load current column values"));
    autoBut->onClick = [this](TObject*) {
        // The caller sets sc after construction, so it is tested at the click and not when the
        // button is made. The loaded text then takes the same way through rebuild as typed text.
        if (!sc || sc->rows() == 0) return;
        memo->setText(state.loadColumnValues(*sc, fcol.name));
        rebuild();
    };
    Resize();
}

TpickListDlg::~TpickListDlg() = default;

void TpickListDlg::Resize() {
    // The buttons take a strip of gp(28) at the bottom, and the memo keeps a height of at least 10
    // when the page is too low for both. With a gp that returns its argument, a page 300 high
    // gives a memo of 272 and buttons at 276.
    memo->setBounds(0, 0, width(), std::max(10, height() - gp(28)));
    clearBut->setBounds(gp(4), height() - gp(24), clearBut->width(), gp(20));
    autoBut->setBounds(gp(8) + clearBut->width(), height() - gp(24), autoBut->width(), gp(20));
}

void TpickListDlg::rebuild() {
    state.setText(memo->text());
    clearBut->setEnabled(state.clearEnabled());
    enableOk(dlg, true);
}

bool TpickListDlg::showModal(const plat::Rect& box) {
    // Memo and state are loaded from the column at each show, so text from a cancelled show
    // doesn't come back. The column itself is written only after OK, with the list as setText
    // parsed it and not with the memo's raw text.
    memo->setText(fcol.pickList.text());
    state.setText(memo->text());
    clearBut->setEnabled(state.clearEnabled());
    if (!showPage(*this, dlg, os->wd("data", "Edit pick list"), box)) return false;
    fcol.pickList = state.list();
    return true;
}

// --- filter ---

TfilterItemPanel::TfilterItemPanel(plat::Control* aowner, int type, TfilterCondition& condition)
    : TownedControl(aowner), c(condition), ftype(type) {
    setColour(dlgColour);
    clearBut = new Tbutton(this);
    clearBut->setCaption(os->wd("data", "Clear filter"));
    clearBut->onClick = [this](TObject*) {
        if (onChange) onChange(this);
        if (onClear) onClear(this);
    };
    const TfilterKind kind = filterKind(type);
    // A yes/no condition has no operator box: a click on the panel changes its value, and lineOf
    // derives the operator from that value.
    if (kind != TfilterKind::yesNo) {
        opBox = new TcomboBox(this);
        std::vector<std::string> items;
        int chosen = 0;
        const std::vector<TfilterOperator> ops = filterOperators(type);
        for (std::size_t i = 0; i < ops.size(); ++i) {
            items.push_back(os->wd("data", ops[i].caption));
            if (ops[i].code == c.opcode) chosen = static_cast<int>(i);
        }
        opBox->setItems(items);
        opBox->setItemIndex(chosen);
        // The operator list is captured by value because the local vector is gone when a click
        // arrives. Box items and list entries have the same order, so the item index finds the
        // code.
        opBox->onClick = [this, ops](TObject*) {
            const int i = opBox->itemIndex();
            if (i >= 0) c.opcode = ops[static_cast<std::size_t>(i)].code;
            changed();
        };
    }
    if (kind == TfilterKind::text || kind == TfilterKind::number) {
        edit = new Tedit(this);
        // The text is set before onChange is assigned, so filling the field can't reach changed()
        // and enable OK. The same order is kept in the new-column dialog.
        edit->settext(c.value);
        edit->onChange = [this](TObject*) {
            c.value = edit->gettext();
            changed();
        };
    } else if (kind == TfilterKind::date) {
        dateLabel = new ThitLabel(this);
        dateLabel->pen = pen(blue, plat::PenStyle::Alternate);
        dateLabel->setcap(c.value.empty() ? os->wd("date", "Always") : c.value);
        dateLabel->onClick = [this](TObject*) {
            TpickDate picker;
            picker.withAlways = true;
            if (!c.value.empty()) picker.setDateStamp(c.value);
            const plat::Point p = dateLabel->clientToScreen({0, 0});
            // A cancelled picker returns here, before the condition or the label is touched.
            if (!picker.execute(plat::Rect{p.x, p.y, p.x + dateLabel->width(), p.y + dateLabel->height()})) return;
            c.value = picker.dateStamp();
            dateLabel->setcap(c.value);
            changed();
        };
    }
}

void TfilterItemPanel::changed() {
    if (onChange) onChange(this);
}

void TfilterItemPanel::Click() {
    if (filterKind(ftype) != TfilterKind::yesNo) return;
    // The condition is changed in place in the dialog's list, so a repaint is enough and the
    // panels need no rebuild.
    TfilterState::toggle(c);
    changed();
    invalidate();
}

void TfilterItemPanel::Resize() {
    clearBut->setBounds(gp(4), gp(4), clearBut->width(), gp(20));
    const int x = gp(8) + clearBut->width();
    if (opBox) opBox->setBounds(x, gp(4), std::max(20, width() - x - gp(4)), gp(20));
    if (edit) edit->setBounds(gp(4), gp(40), std::max(20, width() - gp(8)), gp(20));
    if (dateLabel) dateLabel->setBounds(gp(4), gp(40), std::max(20, width() - gp(8)), gp(20));
}

void TfilterItemPanel::Paint(plat::Canvas& canvas) {
    fill(canvas, {0, 0, width(), height()}, dlgColour);
    canvas.setPen(pen(blue, plat::PenStyle::Alternate));
    canvas.polyline({{0, 0}, {width(), 0}});
    interfaceFont(canvas);
    if (filterKind(ftype) == TfilterKind::yesNo) {
        const std::string equals = os->wd("data", "equals");
        canvas.textOut(width() / 2 - canvas.textWidth(equals), gp(30), equals);
        // Whatever is not "no" counts as yes. lineOf makes the same test, so the glyph agrees with
        // the line that will be written.
        const bool yes = c.value != "no";
        glyphIn(canvas, glyphFontName, glyphOf(TsymbolFont::Wingdings, yes ? 0xFE : 0xFD),
                {width() / 2 + gp(4), gp(29), width() / 2 + gp(24), gp(49)}, yes ? green : maroon);
    } else if (edit || dateLabel) {
        // A blob condition has neither an edit nor a date label, so no caption is drawn for it.
        canvas.textOut(gp(4), gp(26), os->wd("data", "Value"));
    }
}

TfilterDlg::TfilterDlg(plat::Control* aowner, int type) : TqvControl(aowner), state(type), fttype(type) {
    setColour(dlgColour);
    setBounds(0, 0, gp(300), gp(28));
    addBut = new Tbutton(this);
    addBut->setCaption(os->wd("data", "Add filter"));
    addBut->setBounds(gp(4), gp(8), addBut->width(), gp(20));
    addBut->onClick = [this](TObject*) {
        state.add();
        rebuildPanels();
        enableOk(dlg, true);
    };
}

TfilterDlg::~TfilterDlg() {
    for (TfilterItemPanel* p : a) delete p;
}

// Each panel refers to a condition inside the state's vector and knows its index. Adding can move
// the elements and removing shifts them, so the whole set of panels is made again after either
// change.
void TfilterDlg::rebuildPanels() {
    for (TfilterItemPanel* p : a) delete p;
    a.clear();
    std::vector<TfilterCondition>& items = state.conditions();
    for (std::size_t i = 0; i < items.size(); ++i) {
        auto* p = new TfilterItemPanel(this, fttype, items[i]);
        // With a gp that returns its argument, two conditions put their panels at 28 and 92, and
        // the page becomes 156 high.
        p->setBounds(0, gp(28) + static_cast<int>(i) * gp(64), width(), gp(64));
        p->onChange = [this](TObject*) { enableOk(dlg, true); };
        p->onClear = [this, i](TObject*) {
            state.remove(static_cast<int>(i));
            rebuildPanels();
            enableOk(dlg, true);
        };
        a.push_back(p);
    }
    addBut->setEnabled(state.canAdd());
    setBounds(0, 0, width(), gp(28) + static_cast<int>(items.size()) * gp(64));
    // The build in execute happens before the show, when dlg is still null; the host is resized
    // only for a change made while it is open.
    if (dlg && dlg->state) dlg->reSize();
}

bool TfilterDlg::execute(const plat::Rect& box) {
    // The panels are made from the conditions held at this moment, so setFilter has to be called
    // before execute.
    rebuildPanels();
    return showPage(*this, dlg, "\"" + colname + "\": " + os->wd("data", "Filter data"), box);
}

// --- new column ---

TnewCol::TnewCol(plat::Control* aowner, const TStringList& fieldNames, int fileType)
    : TqvControl(aowner), state(fieldNames, fileType) {
    setColour(dlgColour);
    setBounds(0, 0, gp(300), gp(84));
    edit = new Tedit(this);
    edit->setBounds(gp(80), gp(8), width() - gp(88), gp(20));
    edit->settext(state.newname);
    edit->setColour(kPaleRed);
    edit->onChange = [this](TObject*) { nameChanged(); };
    typeBox = typeList(this, gp(32));
    // The click handler uses the box index to look up a code here, so the captions must be made
    // from this same list in the same order.
    types = state.types();
    std::vector<std::string> items;
    for (const TtypeChoice& t : types) items.push_back(os->wd("data", t.caption));
    typeBox->setItems(items);
    typeBox->setItemIndex(0);
    typeBox->onClick = [this](TObject*) {
        const int i = typeBox->itemIndex();
        if (i >= 0) state.fttype = types[static_cast<std::size_t>(i)].code;
    };
    defEdit = new Tedit(this);
    defEdit->setBounds(gp(80), gp(56), width() - gp(88), gp(20));
    defEdit->onChange = [this](TObject*) { state.Default = defEdit->gettext(); };
}

TnewCol::~TnewCol() = default;

// Colour and OK button follow one result of the state, so a pale red name always goes with a
// disabled OK.
void TnewCol::nameChanged() {
    state.setName(edit->gettext());
    const bool ok = state.okEnabled();
    edit->setColour(ok ? kPaleGreen : kPaleRed);
    enableOk(dlg, ok);
}

void TnewCol::Paint(plat::Canvas& canvas) {
    fill(canvas, {0, 0, width(), height()}, dlgColour);
    captionLeft(canvas, "general", "Name", gp(8));
    captionLeft(canvas, "data", "Data type", gp(32));
    captionLeft(canvas, "data", "Default value", gp(56));
}

bool TnewCol::execute(const plat::Rect& box) {
    // The constructor selects item 0 without going through the click handler, so the matching code
    // is set here. Otherwise a user who never touches the box could accept a type that isn't the
    // one displayed.
    state.fttype = types.front().code;
    return showPage(*this, dlg, os->wd("data", "New column"), box);
}

// --- set values ---

TcolValue::TcolValue(plat::Control* aowner, int type) : TqvControl(aowner), state(type) {
    setColour(dlgColour);
    setBounds(0, 0, gp(300), gp(84));
    edit = new Tedit(this);
    edit->setBounds(gp(80), gp(8), width() - gp(88), gp(20));
    edit->setColour(kPaleRed);
    edit->onChange = [this](TObject*) { valueChanged(); };
    typeBox = typeList(this, gp(32));
    std::vector<std::string> items;
    for (const char* t : TcolValueState::valueTypes()) items.push_back(os->wd("data", t));
    typeBox->setItems(items);
    typeBox->setItemIndex(0);
    typeBox->onClick = [this](TObject*) {
        // A negative index is treated as 0, "specify value", which leaves the typed text alone.
        // Another choice replaces the text by its placeholder, for example "[#area]" for type 2.
        valueType = std::max(0, typeBox->itemIndex());
        if (valueType > 0) edit->settext(TcolValueState::textOf(valueType));
        valueChanged();
    };
}

TcolValue::~TcolValue() = default;

void TcolValue::valueChanged() {
    value = edit->gettext();
    const bool ok = state.okEnabled(value);
    edit->setColour(ok ? kPaleGreen : kPaleRed);
    enableOk(dlg, ok);
}

void TcolValue::Paint(plat::Canvas& canvas) {
    fill(canvas, {0, 0, width(), height()}, dlgColour);
    captionLeft(canvas, "general", "Value", gp(8));
    captionLeft(canvas, "data", "Value type", gp(32));
}

bool TcolValue::execute(const plat::Rect& box) {
    // While the page is open, value follows the raw text of the edit, and it keeps that text after
    // a cancel. Only OK turns it into the form valueOf gives, so a caller should use value only
    // when the result is true.
    if (!showPage(*this, dlg, os->wd("data", "Set column values to"), box)) return false;
    value = state.valueOf(edit->gettext());
    return true;
}
