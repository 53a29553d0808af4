/*
 * Edits a navigation buttons panel in place through a modal page: the handlers set in the
 * constructor call methods that write to the panel. execute() shows the page in a dialog whose
 * onPreShow runs preShow() to load the panel into the controls; finish() then applies the page
 * size and shows the panel again. The index current, -1 for none, is shared by the list, the edits
 * and the arrows. After a change to it or to the buttons, fillList() renews the rows and enable()
 * the enabled states, the caption edit and the painted texts.
 */
#include "manager/p_buttonEdit.h"

#include <vector>

#include "controls/i_Edit.h"
#include "controls/i_button.h"
#include "controls/i_checkbox.h"
#include "controls/i_colourbutton.h"
#include "controls/i_combobox.h"
#include "controls/i_dlg.h"
#include "controls/i_filebutton.h"
#include "controls/i_listbox.h"
#include "controls/i_textedit.h"
#include "foundation/i_Font.h"
#include "foundation/i_base_ini.h"
#include "foundation/i_base_os.h"
#include "manager/p_buttonEditRules.h"
#include "platform/canvas.h"
#include "project/p_WebLink.h"
#include "project/p_buttonPanel.h"

namespace {

// Colours hold blue in the high byte and red in the low one, so 0xFF0000 is blue.
constexpr TColor kSilver = 12632256, kGrey = 8421504, kBlue = 0xFF0000;
constexpr int kPageWidth = 400, kPageHeight = 450;

std::string actions(const std::string& text) { return os->wd("actions", text); }

// The file buttons' types as extensions, the first the default.
TopenFileButton* fileButton(plat::Control* owner, const std::string& group, const std::string& types, bool anyFile) {
    auto* b = new TopenFileButton(owner, group, 0, bSet());
    b->setFilter(types);
    if (anyFile) {
        // The set made from types is extended by 255 and set again. The default type is read
        // before setF and written back after it, so it stays the one setFilter chose.
        bSet filter = b->files.filter();
        filter.set(255);
        const int defaultType = b->files.defaultext;
        b->setF(filter);
        b->files.defaultext = defaultType;
    }
    return b;
}

}  // namespace

TbuttonEdit::TbuttonEdit(plat::Control* owner, TbuttonPanel& apanel) : TqvControl(owner), panel(apanel) {
    setColour(dlgColour);
    htmlBox = new TcheckBox(this);
    htmlBox->setCaption(actions("Use HTML page"));
    butBox = new TcheckBox(this);
    butBox->setCaption(actions("Use buttons"));
    for (TcheckBox* b : {htmlBox, butBox}) b->asRadio = true;
    // Both boxes feed one flag: htmlBox found checked gives setMode(false), butBox found checked
    // gives setMode(true). setMode then sets both boxes, which keeps exactly one checked.
    htmlBox->onClick = [this](TObject*) { setMode(!htmlBox->checked()); };
    butBox->onClick = [this](TObject*) { setMode(butBox->checked()); };
    scrollBox = new TcheckBox(this);
    scrollBox->setCaption(actions("With scroll bars"));
    htmlBut = fileButton(this, "projects", "htm,html", false);
    htmlBut->files.withclear = true;
    htmlBut->setCaption(os->wd("action", "Choose page"));
    htmlBut->onResult = [this](TObject*) { choosePage(htmlBut->filename()); };
    fileBut = fileButton(this, "projects", "geo,bmp,tif,jpg,doc,pdf,docx,QVscript", true);
    fileBut->setCaption(actions("Choose file to be launched by button"));
    fileBut->onResult = [this](TObject*) { chooseFile(fileBut->filename()); };
    importBut = fileButton(this, "buttons", "txt,geo", false);
    importBut->setCaption(os->wd("general", "Import"));
    importBut->onResult = [this](TObject*) { importFrom(importBut->filename()); };
    exportBut = new TsaveFileButton(this, "buttons", 0, bSet());
    exportBut->setFilter("txt");
    exportBut->setCaption(os->wd("general", "Export"));
    exportBut->onResult = [this](TObject*) { exportTo(exportBut->filename()); };
    colourBut = new TcolourButton(this);
    colourBut->setCaption(os->wd("styles", "Choose colour"));
    colourBut->onSelect = [this](TObject*) { chooseColour(colourBut->colourI()); };
    addBut = new Tbutton(this);
    addBut->setCaption(actions("Add button"));
    addBut->onClick = [this](TObject*) { addButton(); };
    delBut = new Tbutton(this);
    delBut->setCaption(actions("Delete button"));
    delBut->onClick = [this](TObject*) { deleteButton(); };
    upBut = new Tbutton(this);
    upBut->option = 5;
    upBut->onClick = [this](TObject*) { move(-1); };
    downBut = new Tbutton(this);
    downBut->option = 6;
    downBut->onClick = [this](TObject*) { move(1); };
    for (Tbutton* b : {upBut, downBut}) b->autoSize = false;
    locBox = new TcomboBox(this);
    locBox->onClick = [this](TObject*) { chooseCorner(locBox->itemIndex()); };
    listBox = new TlistBox(this);
    listBox->onDrawItem = [this](TlistBox&, plat::Canvas& canvas, int index, const plat::Rect& rect, bool selected) {
        drawItem(canvas, index, rect, selected);
    };
    listBox->onClick = [this](TObject*) { select(listBox->itemIndex()); };
    titleEdit = new Tedit(this);
    titleEdit->onChange = [this](TObject*) { retitle(titleEdit->gettext()); };
    nameedit = new Tedit(this);
    nameedit->onChange = [this](TObject*) { rename(nameedit->gettext()); };
    widedit = new Tedit(this);
    heiedit = new Tedit(this);
    // Only the page's size is set here; the controls get their places in preShow().
    setBounds(0, 0, os->gp(kPageWidth), os->gp(kPageHeight));
}

TbuttonEdit::~TbuttonEdit() = default;

// The dialog lives on the stack, so dlg is valid only while showModal runs and is cleared before
// finish(). finish() runs for every result, because the panel has to be laid out again even when
// the page was not closed with OK.
bool TbuttonEdit::execute(const plat::Rect& box) {
    TQVdlg host(this);
    dlg = &host;
    host.setCaption(os->wd("navigate", "Edit navigation buttons panel"));
    host.cancelBut->setVisible(false);
    host.onPreShow = [this](TObject*) { preShow(); };
    const int result = host.showModal(box, this);
    dlg = nullptr;
    finish(result);
    return result == 1;
}

void TbuttonEdit::preShow() {
    place();
    // The corner captions go in before loadPanel(), which selects one of them by index.
    std::vector<std::string> corners;
    for (const char* caption : TbuttonEditRules::cornerCaptions) corners.push_back(os->wd("action", caption));
    locBox->setItems(corners);
    loadPanel();
    // The starting mode comes from the panel: an empty address means buttons, any other means an
    // HTML page. enable() reads butBox and current, so it comes after both are set.
    htmlBox->setchecked(!panel.url().empty());
    butBox->setchecked(panel.url().empty());
    current = -1;
    enable();
}

// Also run after an import, so it reads everything from the panel. An align text that is none of
// the four corners gives index -1.
void TbuttonEdit::loadPanel() {
    locBox->setItemIndex(TbuttonEditRules::cornerIndex(panel.align()));
    fillList();
    titleEdit->settext(panel.title());
    colourBut->setColourI(panel.panelColour());
    scrollBox->setchecked(panel.hasScroll());
    // With a page present its own size is shown, otherwise the panel's.
    const TlinkPage* page = panel.page();
    widedit->settext(std::to_string(page ? panel.page()->width() : panel.width()));
    heiedit->settext(std::to_string(page ? panel.page()->height() : panel.height()));
    exportBut->setEnabled(panel.count() > 0);
}

void TbuttonEdit::finish(int result) {
    int w = 0, h = 0;
    // pageSize() is tested last and fills w and h only when it succeeds. Typed sizes of 640 and 80
    // fail, since 80 is below 100, and the size and scroll bars then stay as they were.
    if (result == 1 && !panel.url().empty() && TbuttonEditRules::pageSize(widedit->gettext(), heiedit->gettext(), w, h))
        panel.update(w, h, scrollBox->checked());
    // The panel is hidden while it is laid out again, and comes back only if it has buttons or a
    // page; an empty panel stays hidden.
    panel.setVisible(false);
    panel.update();
    panel.setVisible(panel.count() > 0 || panel.page());
}

void TbuttonEdit::place() {
    // The widths of these four buttons are inputs to the layout, so their captions must be set
    // first; the controls beside them are placed from those widths.
    const TbuttonEditLayout l = TbuttonEditRules::layout(width(), height(), addBut->width(), delBut->width(),
                                                         importBut->width(), exportBut->width(),
                                                         [](int pixels) { return os->gp(pixels); });
    const auto set = [](plat::Control* c, const plat::Rect& r) { c->setBounds(r.left, r.top, r.width(), r.height()); };
    set(htmlBox, l.htmlBox);
    set(htmlBut, l.htmlBut);
    set(widedit, l.widedit);
    set(heiedit, l.heiedit);
    set(scrollBox, l.scrollBox);
    set(butBox, l.butBox);
    set(titleEdit, l.titleEdit);
    set(colourBut, l.colourBut);
    set(locBox, l.locBox);
    set(listBox, l.listBox);
    set(addBut, l.addBut);
    set(upBut, l.upBut);
    set(downBut, l.downBut);
    set(delBut, l.delBut);
    set(nameedit, l.nameedit);
    set(fileBut, l.fileBut);
    set(importBut, l.importBut);
    set(exportBut, l.exportBut);
}

// Also renews what depends on current: the caption edit gets the button's caption or is emptied.
// Emptying it cannot rename a button, because rename() returns when current is out of range. The
// repaint is needed for the address and command that Paint() draws.
void TbuttonEdit::enable() {
    const TbuttonEditEnabled e = TbuttonEditRules::enabling(butBox->checked(), current, panel.count(), !panel.url().empty());
    listBox->setEnabled(e.list);
    titleEdit->setenabled(e.title);
    locBox->setEnabled(e.location);
    addBut->setEnabled(e.add);
    colourBut->setEnabled(e.colour);
    delBut->setEnabled(e.remove);
    fileBut->setEnabled(e.file);
    nameedit->setenabled(e.caption);
    upBut->setEnabled(e.up);
    downBut->setEnabled(e.down);
    htmlBut->setEnabled(e.choosePage);
    widedit->setenabled(e.size);
    heiedit->setenabled(e.size);
    scrollBox->setEnabled(e.size);
    nameedit->settext(current >= 0 && current < panel.count() ? panel.getitem(current)->caption() : std::string());
    invalidate();
}

// Rows follow the panel's order, so a row number is also a button number. The selection is set
// after the items, with current already holding its new value.
void TbuttonEdit::fillList() {
    std::vector<std::string> captions;
    for (int i = 0; i < panel.count(); ++i) captions.push_back(panel.getitem(i)->caption());
    listBox->setItems(captions);
    listBox->setItemIndex(current);
}

// Both boxes are set before enable(), which takes the mode from butBox. The panel's address is
// left alone.
void TbuttonEdit::setMode(bool buttons) {
    butBox->setchecked(buttons);
    htmlBox->setchecked(!buttons);
    enable();
}

// An empty name clears the address and returns to buttons mode. enable() follows the new address,
// since the size controls depend on it.
void TbuttonEdit::choosePage(const std::string& file) {
    panel.setUrl(file);
    if (file.empty()) setMode(true);
    enable();
}

// The list's row is the index into corners: row 2 sets "bottom left". A row outside the four is
// ignored.
void TbuttonEdit::chooseCorner(int index) {
    if (index < 0 || index >= static_cast<int>(TbuttonEditRules::corners.size())) return;
    panel.setAlign(TbuttonEditRules::corners[static_cast<std::size_t>(index)]);
}

void TbuttonEdit::addButton() {
    // The new button becomes the current one, so enable() puts its caption into the edit, ready to
    // be changed. The export button is not covered by enable() and is set separately.
    current = panel.add(os->wd("general", "New"), "");
    fillList();
    exportBut->setEnabled(true);
    enable();
}

void TbuttonEdit::deleteButton() {
    if (current < 0 || current >= panel.count()) return;
    panel.deleteButton(current);
    // Cleared before fillList(), otherwise the button that moved into the deleted one's place
    // would appear selected.
    current = -1;
    fillList();
    exportBut->setEnabled(panel.count() > 0);
    enable();
}

// Runs on each change of the caption edit. It renews the list but does not call enable(), which
// would write the caption back into the edit being typed in.
void TbuttonEdit::rename(const std::string& caption) {
    if (current < 0 || current >= panel.count()) return;
    panel.setButtonCaption(current, caption);
    fillList();
}

void TbuttonEdit::retitle(const std::string& title) { panel.setTitle(title); }

// A row without a button counts as no selection, so current stays -1 or a valid index.
void TbuttonEdit::select(int index) {
    current = index >= 0 && index < panel.count() ? index : -1;
    enable();
}

void TbuttonEdit::chooseFile(const std::string& file) {
    if (current < 0 || current >= panel.count() || file.empty()) return;
    panel.setButtonCommand(current, file);
    // The command is shown twice: in the list row and under the file button, so both are redrawn.
    listBox->invalidate();
    invalidate();
}

void TbuttonEdit::move(int by) {
    const int to = current + by;
    // current is tested as well as the target, because from -1 a step of 1 gives 0, which is in
    // range. With three buttons, moving number 2 down gives 3 and is refused.
    if (current < 0 || to < 0 || to >= panel.count()) return;
    panel.swap(current, to);
    // The selection follows the moved button, so repeated clicks carry it further.
    current = to;
    fillList();
    enable();
}

void TbuttonEdit::chooseColour(TColor colour) {
    panel.setPanelColour(colour);
    // Each button holds its own colour, so setting the panel's alone would leave the existing
    // buttons in the old one.
    for (int i = 0; i < panel.count(); ++i) {
        panel.getitem(i)->colour = colour;
        panel.getitem(i)->redraw();
    }
    panel.invalidate();
}

bool TbuttonEdit::exportTo(const std::string& file) {
    if (file.empty() || panel.count() == 0) return false;
    // The section written anew in memory, then the file saved once: a kill leaves the old
    // file or the new one.
    TQVini ini(file, false, "button panel");
    ini.autoUpdate = false;
    panel.save(ini);
    // The result is kept before the changed flag is cleared; a failed save is reported only by the
    // false returned.
    const bool saved = ini.save();
    ini.changed = false;
    return saved;
}

void TbuttonEdit::importFrom(const std::string& file) {
    if (file.empty()) return;
    TQVini ini(file, true);
    panel.load(ini);
    // The old index belongs to the replaced buttons, so it is cleared before loadPanel() selects a
    // row through fillList().
    current = -1;
    loadPanel();
    enable();
}

void TbuttonEdit::drawItem(plat::Canvas& canvas, int index, const plat::Rect& rect, bool selected) {
    canvas.setBrushStyle(plat::BrushStyle::Solid);
    // The background is filled before the index is checked, so a row without a button is left
    // blank.
    canvas.setBrushColour(selected ? os->selColour : 0xFFFFFF);
    canvas.fillRect(rect);
    if (index < 0 || index >= panel.count()) return;
    useInterfaceFont(canvas);
    canvas.setOpaqueText(false);
    const Tbutton& b = *panel.getitem(index);
    // Centres the text: a row 20 high with a font 14 high starts it 3 below the top.
    const int y = rect.top + (rect.height() - canvas.fontHeight()) / 2;
    canvas.setFontColour(0);
    canvas.textOut(rect.left + os->gp(6), y, b.caption());
    if (b.value.empty()) return;
    canvas.setFontColour(kGrey);
    // The command's file name starts 20 scaled pixels after the caption's end, so it shifts with
    // the caption's length.
    canvas.textOut(rect.left + os->gp(6) + canvas.textWidth(b.caption()) + os->gp(20), y,
                   TbuttonEditRules::commandText(b.value));
}

void TbuttonEdit::Paint(plat::Canvas& canvas) {
    canvas.setBrushStyle(plat::BrushStyle::Solid);
    canvas.setBrushColour(dlgColour);
    canvas.fillRect(clientRect());
    useInterfaceFont(canvas);
    canvas.setOpaqueText(false);
    // Labels are placed from the controls' bounds, so they follow place(). left() sets black and
    // under() blue, and the colour stays set: the plain textOut calls below rely on black and must
    // come before the first under().
    const auto left = [&](const plat::Control& c, const std::string& text) {
        canvas.setFontColour(0);
        canvas.textOut(os->gp(20), c.boundsRect().top + os->gp(2), text);
    };
    const auto under = [&](const plat::Control& c, const std::string& text) {
        canvas.setFontColour(kBlue);
        canvas.textOut(c.boundsRect().left, c.boundsRect().bottom + os->gp(2), text);
    };
    left(*widedit, os->wd("general", "Width"));
    left(*heiedit, os->wd("general", "Height"));
    for (const Tedit* e : {widedit, heiedit})
        canvas.textOut(e->boundsRect().right + os->gp(4), e->boundsRect().top + os->gp(2), os->wd("general", "pixels"));
    left(*titleEdit, os->wd("action", "Title"));
    left(*locBox, os->wd("action", "Panel location"));
    canvas.textOut(os->gp(8), nameedit->boundsRect().top + os->gp(2), os->wd("action", "Button caption"));
    canvas.textOut(os->gp(8), listBox->boundsRect().top - os->gp(16), actions("Buttons"));
    under(*htmlBut, panel.url());
    if (current >= 0 && current < panel.count()) under(*fileBut, panel.getitem(current)->value);
    canvas.setPenColour(kSilver);
    // The line lies just above butBox and parts the page controls from the button controls.
    const int y = butBox->boundsRect().top - os->gp(4);
    canvas.polyline({{os->gp(4), y}, {width() - os->gp(4), y}});
}
