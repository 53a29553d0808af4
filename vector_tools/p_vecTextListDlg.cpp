/*
 * Builds three dialog pages that join buttons, lists and edit fields to the widget-free rule
 * objects. The controls made here report through the page's doClick, and each doClick2 hung on the
 * frame finds out which control spoke by comparing the sender's pointer. The first layer in
 * frame.g is the one worked on, and the second file button and the field list stay disabled until
 * it is loaded. The first two pages pass a changed field or file to their rules and refresh at
 * once, while the style-name page touches the layer only on saving.
 */
#include "vector_tools/p_vecTextListDlg.h"

#include "controls/i_button.h"
#include "controls/i_combobox.h"
#include "controls/i_preview.h"
#include "controls/i_textedit.h"
#include "exchange/p_vecFile_picker.h"
#include "foundation/i_base_os.h"
#include "platform/canvas.h"
#include "vector/i_Dra_layer.h"
#include "vector_tools/p_vecActCodes.h"

namespace {

constexpr TColor kKeptPen = 65280, kKeptFill = 13172680;
constexpr TColor kOtherPen = 14474460, kOtherFill = 15790320;
// Blue sits in the high byte of these colours, so 0xFF0000 is blue and 65280, which is 0x00FF00,
// is green.
constexpr TColor kBlue = 0xFF0000;
constexpr int kTextType = 20, kDrawing = 1, kProject = 17, kStyleSet = 181;

// Each number becomes a bit index, so it must not be negative and must lie within the size of
// bSet.
bSet typesOf(std::initializer_list<int> types) {
    bSet set;
    for (const int t : types) set.set(static_cast<std::size_t>(t));
    return set;
}

// The button starts disabled, and doClick2 enables it once a layer is there. The handler holds the
// page by reference, so the button must not be used after the page is gone.
TvecOpenFileButton* fileButton(TvecDlg& page, const std::string& caption, int defaultType, const bSet& types) {
    auto* b = new TvecOpenFileButton(&page, "styles", defaultType, types);
    b->setCaption(caption);
    b->setEnabled(false);
    b->onResult = [&page](TObject* sender) { page.doClick(sender); };
    return b;
}

TcomboBox* fieldList(TvecDlg& page) {
    auto* b = new TcomboBox(&page);
    b->setEnabled(false);
    b->onClick = [&page](TObject* sender) { page.doClick(sender); };
    // Closing the list reports the box as sender just as a click does, so one choice may arrive
    // twice. The handlers bear that because they read itemIndex afresh each time.
    b->onCloseUp = [&page, b](TObject*) { page.doClick(b); };
    return b;
}

void fill(TcomboBox& box, const TStringList& items, int chosen) {
    std::vector<std::string> list;
    for (int i = 0; i < items.count(); ++i) list.push_back(items[i]);
    box.setItems(list);
    // The index refers to the new items, so it is set after them.
    box.setItemIndex(chosen);
    box.setEnabled(true);
}

Tmemo* listMemo(TvecDlg& page, bool readOnly) {
    auto* m = new Tmemo(&page);
    m->setVert(true);
    m->setReadOnly(readOnly);
    m->onChange = [&page](TObject* sender) { page.doClick(sender); };
    return m;
}

// The text of a file's lines, read as UTF-8 or else Windows-1252.
std::string fileText(const std::string& file) {
    TStringList lines;
    lines.loadFromFile(file);
    return lines.text();
}

// The text starts gp(16) above the control, so the doResize2 layouts keep at least 20 free above
// each captioned control.
void captionAbove(plat::Canvas& canvas, const plat::Control* below, const std::string& text) {
    canvas.textOut(below->boundsRect().left, below->boundsRect().top - os->gp(16), text);
}

}  // namespace

// ---------------------------------------------------------------- text list

TvecText::TvecText() {
    frame.caption = os->wd("actions", "Extract objects based on a text list");
    openBut->setCaption(os->wd("actions", "Choose DRA file"));
    openBut->multiselect = false;
    openBut2 = fileButton(*this, os->wd("actions", "Choose text file"), kTextType, typesOf({kTextType}));
    memo = listMemo(*this, false);
    fieldBox = fieldList(*this);
    // The handlers are hung after the controls are made, because doResize2 and doClick2 use
    // pointers that have no value before that.
    frame.onResize2 = [this](TObject*) { doResize2(); };
    frame.onClick2 = [this](TObject* sender) { doClick2(sender); };
    frame.onObject = [this](TObject* sender) { doObject(sender); };
    // Marks the whole layer with the current list and field; doObject marks each object once more
    // when its colours are chosen.
    frame.onPreRefresh = [this](TObject*) {
        if (frame.g.getcount() > 0) rules.markAll(*frame.g.getitem(0));
    };
    frame.onSave = [this](TObject*) {
        if (frame.g.getcount() > 0) frame.SaveResultAs(*frame.g.getitem(0), saveBut->filename(), 3);
    };
}

void TvecText::doResize2() {
    const int l = openBut->boundsRect().left, b = openBut->boundsRect().bottom, w = xdivide - 2 * l;
    fieldBox->setBounds(l, b + 20, w, 20);
    openBut2->setBounds(l, b + 64, openBut2->width(), 20);
    // The memo ends 60 above the bottom edge but never gets lower than 20. With height 600 and b
    // 40 it starts at 148, is 392 high and ends at 540.
    memo->setBounds(l, b + 108, w, std::max(20, height() - b - 168));
}

void TvecText::Paint(plat::Canvas& canvas) {
    TvecDlg::Paint(canvas);
    canvas.setFontColour(0);
    // With a clear brush the captions are drawn without a filled background; Solid is put back for
    // later drawing on the same canvas.
    canvas.setBrushStyle(plat::BrushStyle::Clear);
    captionAbove(canvas, fieldBox, os->wd("actions", "Field containing text value"));
    captionAbove(canvas, memo, os->wd("actions", "Type or paste list or choose text file"));
    canvas.setBrushStyle(plat::BrushStyle::Solid);
}

// The memo is the source of the list, so edits made to a loaded file's text count. Saving is
// enabled without a check here, so callers must first make sure that a layer is loaded.
void TvecText::refreshList() {
    rules.setList(memo->text());
    frame.refresh();
    frame.saveEnabled = true;
}

void TvecText::doClick2(TObject* sender) {
    if (sender == frame.sourceButton) {
        if (frame.g.getcount() == 0) return;
        fill(*fieldBox, TvecTextRules::fields(*frame.g.getitem(0)), 0);
        rules.field = 0;
        openBut2->setEnabled(true);
        // With a list file chosen earlier, a newly loaded layer is marked without another click.
        if (!openBut2->filename().empty()) refreshList();
    } else if (sender == openBut2) {
        memo->setText(fileText(openBut2->filename()));
        if (frame.g.getcount() > 0) refreshList();
    } else if (sender == memo) {
        // Typing only stores the list and enables the refresh button; the layer is not marked
        // again on each keystroke.
        rules.setList(memo->text());
        frame.refreshEnabled = frame.g.getcount() > 0;
    } else if (sender == fieldBox) {
        // A negative index, meaning nothing is selected, falls back to field 0, the caption.
        rules.field = std::max(0, fieldBox->itemIndex());
        if (frame.g.getcount() > 0) refreshList();
    } else if (sender == frame.refreshButton) {
        frame.saveEnabled = frame.g.getcount() > 0;
    }
}

void TvecText::doObject(TObject* sender) {
    auto* gob = dynamic_cast<Tgob*>(sender);
    if (!gob) return;
    // Marking comes first because the colours are chosen from the state it sets.
    rules.mark(*gob);
    const bool kept = gob->state == 3;
    df.pencolour = kept ? kKeptPen : kOtherPen;
    df.brushcolour = kept ? kKeptFill : kOtherFill;
}

// ---------------------------------------------------------------- name=number list

TvecStyleNum::TvecStyleNum() {
    frame.caption = os->wd("actions", "Set style numbers from text list of format name=style number");
    openBut->setCaption(os->wd("actions", "Choose DRA file"));
    openBut->multiselect = false;
    refreshBut->setVisible(false);
    openBut2 = fileButton(*this, os->wd("actions", "Choose text file"), kTextType, typesOf({kTextType}));
    // Read-only, since the list comes from the file alone; doClick2 therefore has no branch for
    // the memo.
    memo = listMemo(*this, true);
    fieldBox = fieldList(*this);
    frame.onResize2 = [this](TObject*) { doResize2(); };
    frame.onClick2 = [this](TObject* sender) { doClick2(sender); };
}

void TvecStyleNum::doResize2() {
    const int l = openBut->boundsRect().left, b = openBut->boundsRect().bottom, w = xdivide - 2 * l;
    openBut2->setBounds(l, b + 20, openBut2->width(), 20);
    fieldBox->setBounds(l, b + 64, w, 20);
    // Ends 30 above the bottom edge, with the same minimum height of 20.
    memo->setBounds(l, b + 108, w, std::max(20, height() - b - 138));
}

void TvecStyleNum::Paint(plat::Canvas& canvas) {
    TvecDlg::Paint(canvas);
    canvas.setFontColour(0);
    canvas.setBrushStyle(plat::BrushStyle::Clear);
    captionAbove(canvas, fieldBox, os->wd("actions", "Field containing style name"));
    canvas.setBrushStyle(plat::BrushStyle::Solid);
}

// Writes the numbers into the loaded layer itself, at once and not on saving. Without a layer it
// does nothing, so the file and field branches may call it unchecked.
void TvecStyleNum::renumber() {
    if (frame.g.getcount() == 0) return;
    rules.apply(*frame.g.getitem(0));
    frame.refresh();
    frame.saveEnabled = true;
}

void TvecStyleNum::doClick2(TObject* sender) {
    if (sender == frame.sourceButton) {
        if (frame.g.getcount() == 0) return;
        fill(*fieldBox, TvecStyleNumRules::fields(*frame.g.getitem(0)), 0);
        rules.field = 0;
        openBut2->setEnabled(true);
        // The rules still hold the list read before, so a new layer is numbered from it straight
        // away.
        if (!openBut2->filename().empty()) renumber();
    } else if (sender == openBut2) {
        const std::string text = fileText(openBut2->filename());
        memo->setText(text);
        rules.setList(text);
        renumber();
    } else if (sender == fieldBox) {
        rules.field = std::max(0, fieldBox->itemIndex());
        renumber();
    }
}

// ---------------------------------------------------------------- style names

TvecStyleNames::TvecStyleNames() {
    frame.caption = os->wd("actions", "Set a DRA attribute field to the style name");
    openBut->setCaption(os->wd("actions", "Choose DRA file"));
    openBut->multiselect = false;
    refreshBut->setVisible(false);
    openBut2 = fileButton(*this, os->wd("actions", "Choose style set"), kStyleSet,
                          typesOf({kDrawing, kProject, kStyleSet}));
    fieldBox = fieldList(*this);
    newEdit = new Tedit(this);
    newEdit->onChange = [this](TObject* sender) { doClick(sender); };
    frame.onResize2 = [this](TObject*) { doResize2(); };
    frame.onClick2 = [this](TObject* sender) { doClick2(sender); };
    frame.onSave = [this](TObject*) { saveNames(); };
}

void TvecStyleNames::doResize2() {
    const int l = openBut->boundsRect().left, b = openBut->boundsRect().bottom, w = xdivide - 2 * l;
    openBut2->setBounds(l, b + 20, openBut2->width(), 20);
    // The larger gap leaves room for the style-set name, which Paint draws 4 below the button, and
    // for the caption of the box.
    fieldBox->setBounds(l, b + 84, w, 20);
    newEdit->setBounds(l, b + 128, w, 20);
}

void TvecStyleNames::Paint(plat::Canvas& canvas) {
    TvecDlg::Paint(canvas);
    canvas.setBrushStyle(plat::BrushStyle::Clear);
    if (rules.hasSet()) {
        canvas.setFontColour(kBlue);
        canvas.textOut(openBut2->boundsRect().left, openBut2->boundsRect().bottom + 4, Tos::ExtractFileName(rules.setFile));
    }
    canvas.setFontColour(0);
    captionAbove(canvas, fieldBox, os->wd("actions", "Field to contain style name"));
    captionAbove(canvas, newEdit, os->wd("actions", "or name new field"));
    canvas.setBrushStyle(plat::BrushStyle::Solid);
}

void TvecStyleNames::showSaveEnabled() { frame.saveEnabled = frame.g.getcount() > 0 && rules.hasSet(); }

void TvecStyleNames::doClick2(TObject* sender) {
    // Setting a control's text or index from code can raise its change event and lead back here.
    // Without this guard, choosing "new attribute" would put "style name" into the edit field, and
    // that text would be taken as typed and could select an existing column of that name.
    if (updating) return;
    if (sender == frame.sourceButton) {
        if (frame.g.getcount() == 0) return;
        fields = TvecStyleNamesRules::fields(*frame.g.getitem(0));
        // Index 1 is the caption in both the box and the rules, so the two start in step.
        fill(*fieldBox, fields, 1);
        rules.chooseField(1, fields);
        updating = true;
        newEdit->settext(rules.newName);
        updating = false;
        openBut2->setEnabled(true);
    } else if (sender == openBut2) {
        // The result is not needed: showSaveEnabled asks hasSet, and a set held from before still
        // allows saving.
        rules.chooseSet(openBut2->filename());
    } else if (sender == fieldBox) {
        rules.chooseField(std::max(0, fieldBox->itemIndex()), fields);
        updating = true;
        newEdit->settext(rules.newName);
        updating = false;
    } else if (sender == newEdit) {
        rules.typeName(newEdit->gettext(), fields);
        updating = true;
        // The field number is also the index in the box, so it can be shown directly.
        fieldBox->setItemIndex(rules.field);
        updating = false;
    }
    showSaveEnabled();
}

// The names go into the loaded layer itself, not a copy, just before it is stored.
void TvecStyleNames::saveNames() {
    if (frame.g.getcount() == 0 || !rules.hasSet()) return;
    TgobArray& layer = *frame.g.getitem(0);
    rules.apply(layer);
    frame.SaveResultAs(layer, saveBut->filename(), 0);
}

// The makers ignore both arguments and keep no pointer to the page they create and display.
void registerVecTextListDialogs() {
    registerVecDialog("TvecText", [](int, const std::string&) { (new TvecText())->display(); });
    registerVecDialog("TvecStyleNum", [](int, const std::string&) { (new TvecStyleNum())->display(); });
    registerVecDialog("TvecStyleNames", [](int, const std::string&) { (new TvecStyleNames())->display(); });
}
