/*
 * Lets the user save, pick and create named locations through three controls, each run inside a
 * modal host that lives only as long as its execute call. The host calls back before it shows,
 * which fills the controls from the store; after that the events of the child controls keep
 * gazname and, for locations, locName up to date and switch the host's buttons. Only when the
 * modal result is 1 does execute act on those names. Sorting and deleting entries work on the
 * store's own lists at once, and creating a gazetteer from within the save dialog is likewise not
 * undone by cancelling that dialog.
 */
#include "settings_ui/p_gazDlgs.h"

#include <algorithm>

#include "controls/i_Edit.h"
#include "controls/i_button.h"
#include "controls/i_checkbox.h"
#include "controls/i_combobox.h"
#include "controls/i_dlg.h"
#include "controls/i_listbox.h"
#include "controls/i_textedit.h"
#include "foundation/i_base_os.h"
#include "platform/canvas.h"
#include "project/p_gaz.h"
#include "settings_ui/p_gazState.h"

namespace {

// Red sits in the low byte of a TColor, so red is 0x0000FF; white and grey read the same in either
// byte order.
constexpr TColor kWhite = 0xFFFFFF, kRed = 0x0000FF, kGrey = 0x808080;

// Has to come first in a Paint: it covers the whole client area, and it sets the font and the
// black text colour that above() draws with.
void fillPage(plat::Control& page, plat::Canvas& canvas) {
    canvas.setBrushStyle(plat::BrushStyle::Solid);
    canvas.setBrushColour(dlgColour);
    canvas.fillRect(page.clientRect());
    useInterfaceFont(canvas);
    canvas.setFontColour(0);
}

// A caption in group "navigate" drawn above the control.
void above(plat::Canvas& canvas, const plat::Control& control, const std::string& caption) {
    // The text starts 15 scaled units above the control, which is why the Resize methods put the
    // first control at 16 and leave a gap of about 20 between one control and the next.
    canvas.textOut(control.boundsRect().left, control.boundsRect().top - os->gp(15), os->wd("navigate", caption));
}

// The host's third button made "Delete entry": it runs the handler and leaves the dialog open.
void deleteButton(TQVdlg& host, const std::string& group, std::function<void()> handler) {
    host.noBut->setCaption(os->wd(group, "Delete entry"));
    host.noBut->modalResult = 0;
    host.noBut->onClick = [handler = std::move(handler)](TObject*) { handler(); };
    // Off until a row is chosen; updateButtons and enableChoice turn it on. Calling deleteButton
    // again, as a second doPreShow does, just replaces the handler.
    host.noBut->setEnabled(false);
}

// A location row: the name, then the grey suffix (on unselected rows only, with greyAlways
// false).
void drawLocation(plat::Canvas& c, const plat::Rect& r, bool selected, const std::string& name,
                  const std::string& suffix, bool greyAlways) {
    c.setBrushStyle(plat::BrushStyle::Solid);
    c.setBrushColour(selected ? os->selColour : kWhite);
    c.fillRect(r);
    const int y = centredTop(c, r.top, r.bottom);
    c.setFontColour(selected ? kWhite : 0);
    c.textOut(r.left + 4, y, name);
    // TgazSave passes greyAlways true and keeps the suffix grey on the selected row too; TgazGoto
    // passes false, so there it turns white with the name.
    if (!greyAlways && selected) c.setFontColour(kWhite);
    else c.setFontColour(kGrey);
    c.textOut(r.left + 4 + c.textWidth(name), y, suffix);
}

// Fills the combo box with the groups and chooses the one last used; its name.
std::string chooseLastGroup(Tgaz& gaz, TcomboBox& box) {
    // The items go in before the index is set, because the index counts rows of this list. The
    // same number is used for getname, so box rows and store positions have to run in the same
    // order.
    box.setItems(gazGroupNames(gaz));
    const int chosen = gazChosenGroup(gaz);
    box.setItemIndex(chosen);
    return gaz.getname(chosen);
}

}  // namespace

// ------ TgazSave ------

TgazSave::TgazSave(plat::Control* aowner) : TqvControl(aowner) {
    setColour(dlgColour);
    // One handler serves all the child controls, and doClick tells them apart by the sender.
    const auto click = [this](TObject* s) { doClick(s); };
    nameEdit = new Tedit(this);
    nameEdit->onChange = click;
    gazBox = new TcomboBox(this);
    gazBox->onClick = click;
    newBut = new Tbutton(this);
    newBut->setCaption(os->wd("navigate", "Open new gazetteer"));
    newBut->onClick = click;
    list = new TlistBox(this);
    list->onClick = click;
    list->onDrawItem = [this](TlistBox&, plat::Canvas& c, int index, const plat::Rect& r, bool selected) {
        // The group is looked up at each draw, and a row beyond its entries is left undrawn, so a
        // list that is briefly longer than the store does no harm.
        TStringList* entries = group();
        if (!entries || index < 0 || index >= entries->count()) return;
        drawLocation(c, r, selected, gazEntry((*entries)[index]).name, gazScaleSuffix((*entries)[index]), true);
    };
    setBounds(0, 0, os->gp(320), os->gp(300));
}

TgazSave::~TgazSave() = default;

bool TgazSave::execute(int ax, int ay) {
    // doPreShow dereferences gaz without a test, so this guard has to stay ahead of showModal.
    if (!gaz) return false;
    TQVdlg host(this);
    dlg = &host;
    host.setCaption(os->wd("navigate", "Save location to gazetteer"));
    host.onPreShow = [this](TObject* s) { doPreShow(s); };
    const bool ok = host.showModal(plat::Rect{ax, ay, ax, ay}, this) == 1;
    // The host is a local variable; dlg is cleared so that later events find null instead of a
    // dialog that is gone.
    dlg = nullptr;
    if (!ok) return false;
    gazSave(*gaz, gazname, locName, x, y, scale);
    return true;
}

// Finds the entries by gazname on every call, so no pointer is kept while gazetteers are added.
// Null without a store or when no gazetteer has that name, and callers test for it.
TStringList* TgazSave::group() const {
    const int index = gaz ? gazGroupIndex(*gaz, gazname) : -1;
    return index >= 0 ? gaz->getgaz(index) : nullptr;
}

// Runs before the dialog shows and again after a new gazetteer was made. gazname must be set
// before fillList, which finds the entries through it.
void TgazSave::doPreShow(TObject*) {
    list->setItems({});
    gazname = chooseLastGroup(*gaz, *gazBox);
    fillList();
    if (dlg) {
        dlg->okbut->setEnabled(false);
        deleteButton(*dlg, "general", [this] { deleteEntry(); });
    }
    Resize();
}

void TgazSave::fillList() {
    std::vector<std::string> names;
    if (TStringList* entries = group()) {
        // Sorts the store's own list, so that row i of the list box is entry i. The drawing and
        // deleteEntry index the entries by row and depend on this.
        entries->sort();
        for (int i = 0; i < entries->count(); ++i) names.push_back(gazEntry((*entries)[i]).name);
    }
    list->setItems(names);
}

// OK needs a name, Delete needs a selected row. Both follow from the current state, so doClick can
// end with this call whichever control was used.
void TgazSave::updateButtons() {
    if (!dlg) return;
    dlg->okbut->setEnabled(!locName.empty());
    dlg->noBut->setEnabled(list->itemIndex() >= 0);
}

void TgazSave::doClick(TObject* sender) {
    if (sender == nameEdit) {
        locName = nameEdit->gettext();
        TStringList* entries = group();
        // Typing the name of an existing entry selects its row, which also makes Delete available;
        // any other text clears the selection with -1.
        list->setItemIndex(entries ? gazEntryIndex(*entries, locName) : -1);
    } else if (sender == gazBox) {
        gazname = gazBox->gettext();
        fillList();
        locName = nameEdit->gettext();
        TStringList* entries = group();
        list->setItemIndex(entries ? gazEntryIndex(*entries, locName) : -1);
    } else if (sender == newBut) {
        Tgaznew page(nullptr);
        page.gaz = gaz;
        // Tgaznew leaves the new gazetteer as the store's last used, so running doPreShow again
        // selects it. After a cancel nothing here changes.
        if (page.execute(*newBut)) doPreShow(this);
        return;
    } else if (sender == list && list->itemIndex() >= 0) {
        locName = list->item(list->itemIndex());
        nameEdit->settext(locName);
    }
    updateButtons();
}

// locName is emptied and OK switched off, so the deleted name is not saved again unless a later
// edit or click sets it. The row serves directly as the entry position because fillList sorted the
// entries.
void TgazSave::deleteEntry() {
    locName.clear();
    TStringList* entries = group();
    const int row = list->itemIndex();
    if (entries && row >= 0 && row < entries->count()) entries->remove(row);
    fillList();
    if (!dlg) return;
    dlg->okbut->setEnabled(false);
    dlg->noBut->setEnabled(false);
}

void TgazSave::Resize() {
    TqvControl::Resize();
    const int m = os->gp(4), w = width() - 2 * m;
    nameEdit->setBounds(m, os->gp(16), w, os->gp(20));
    const int boxTop = os->gp(56);
    newBut->setBounds(width() - m - newBut->width(), boxTop, newBut->width(), os->gp(20));
    // The box takes what the button leaves, at least 40. Unscaled, with a width of 320 and a
    // button 100 wide, the button starts at 216 and the box is 208 wide from 4 to 212, a gap of 4.
    gazBox->setBounds(m, boxTop, std::max(newBut->boundsRect().left - 2 * m, 40), os->gp(20));
    const int listTop = boxTop + os->gp(40);
    list->setBounds(m, listTop, w, std::max(height() - m - listTop, 20));
}

void TgazSave::Paint(plat::Canvas& canvas) {
    fillPage(*this, canvas);
    above(canvas, *nameEdit, "Name new location");
    above(canvas, *gazBox, "Choose gazetteer");
    above(canvas, *list, "Locations in this gazetteer");
}

// ------ TgazGoto ------

TgazGoto::TgazGoto(plat::Control* aowner) : TqvControl(aowner) {
    setColour(dlgColour);
    const auto click = [this](TObject* s) { doClick(s); };
    gazBox = new TcomboBox(this);
    gazBox->onClick = click;
    list = new TlistBox(this);
    list->onClick = click;
    list->onDrawItem = [this](TlistBox&, plat::Canvas& c, int index, const plat::Rect& r, bool selected) {
        // Rows are filtered here, so a row is turned into an entry position through rows_ before b
        // is read.
        if (!b || index < 0 || index >= static_cast<int>(rows_.size())) return;
        const std::string& line = (*b)[rows_[static_cast<std::size_t>(index)]];
        drawLocation(c, r, selected, gazEntry(line).name, gazPlaceSuffix(line), false);
    };
    // A double click sets locName itself and then closes the dialog as OK does, so execute goes on
    // to look the name up.
    list->onDblClick = [this](TObject*) {
        if (list->itemIndex() < 0 || !dlg) return;
        locName = list->item(list->itemIndex());
        dlg->ok();
    };
    filterEdit = new Tedit(this);
    filterEdit->delay = 400;
    filterEdit->onChange = click;
    markbox = new TcheckBox(this);
    markbox->setCaption(os->wd("navigate", "Place marker on go to"));
    zoomBox = new TcheckBox(this);
    zoomBox->setCaption(os->wd("navigate", "Zoom to scale"));
    setBounds(0, 0, os->gp(420), os->gp(300));
}

TgazGoto::~TgazGoto() = default;

bool TgazGoto::execute(int ax, int ay) {
    if (!gaz) return false;
    TQVdlg host(this);
    dlg = &host;
    host.setCaption(os->wd("navigate", "Go to gazetteer location"));
    host.onPreShow = [this](TObject* s) { doPreShow(s); };
    const bool ok = host.showModal(plat::Rect{ax, ay, ax, ay}, this) == 1;
    dlg = nullptr;
    if (!ok) return false;
    // find fills x, y and scale from the chosen names. The check boxes, location and lastGaz are
    // taken over even when it fails, so a caller has to test the result before using the point.
    const bool found = gaz->find(gazname, locName, x, y, scale);
    showmarker = markbox->checked();
    zoomTo = zoomBox->checked();
    location = locName;
    gaz->lastGaz = gazname;
    return found;
}

// b points into the store and is kept until the next choice. It is sorted before refreshList,
// since rows_ holds positions in b and a later sort would make them point at other entries.
void TgazGoto::chooseGroup() {
    const int index = gazGroupIndex(*gaz, gazname);
    b = index >= 0 ? gaz->getgaz(index) : nullptr;
    if (b) b->sort();
    refreshList();
}

void TgazGoto::doPreShow(TObject*) {
    gazname = chooseLastGroup(*gaz, *gazBox);
    chooseGroup();
    if (dlg) {
        dlg->okbut->setEnabled(false);
        deleteButton(*dlg, "generaal", [this] { deleteEntry(); });
    }
    zoomBox->setchecked(zoomTo);
    zoomBox->setEnabled(true);
    Resize();
}

// Rebuilds rows_ and the list box together so that they stay parallel: with rows_ {1, 4} the
// second row shows entry 4 of b. Without a gazetteer both become empty.
void TgazGoto::refreshList() {
    rows_ = b ? gazFiltered(*b, filterEdit->gettext()) : std::vector<int>{};
    std::vector<std::string> names;
    for (const int row : rows_) names.push_back(gazEntry((*b)[row]).name);
    list->setItems(names);
}

// OK, Delete and the zoom box depend on a chosen location and are switched together.
void TgazGoto::enableChoice(bool on) {
    if (dlg) {
        dlg->okbut->setEnabled(on);
        dlg->noBut->setEnabled(on);
    }
    zoomBox->setEnabled(on);
}

void TgazGoto::doClick(TObject* sender) {
    if (sender == gazBox) {
        gazname = gazBox->gettext();
        chooseGroup();
    } else if (sender == filterEdit) {
        refreshList();
    } else if (sender == list) {
        // A click that leaves no row selected empties locName, which switches the buttons off
        // again.
        locName = list->itemIndex() >= 0 ? list->item(list->itemIndex()) : std::string();
        enableChoice(!locName.empty());
    }
}

void TgazGoto::deleteEntry() {
    locName.clear();
    const int row = list->itemIndex();
    // Removing an entry moves the later ones down: with rows_ {1, 4}, deleting the first row makes
    // entry 4 entry 3. So refreshList must run afterwards to rebuild rows_.
    if (b && row >= 0 && row < static_cast<int>(rows_.size())) b->remove(rows_[static_cast<std::size_t>(row)]);
    enableChoice(false);
    refreshList();
}

// The filter and the two check boxes hang from the bottom edge and the list takes the rest.
// Unscaled at a height of 300 the list runs from 56 to 228, the filter starts at 232 and the boxes
// at 264 and 282.
void TgazGoto::Resize() {
    TqvControl::Resize();
    const int m = os->gp(4), w = width() - 2 * m, h = height();
    gazBox->setBounds(m, os->gp(16), w, os->gp(20));
    list->setBounds(m, os->gp(56), w, std::max(h - os->gp(72) - os->gp(56), 20));
    filterEdit->setBounds(width() - os->gp(104), h - os->gp(68), os->gp(100), os->gp(20));
    markbox->setBounds(m, h - os->gp(36), w, os->gp(16));
    zoomBox->setBounds(m, h - os->gp(18), w, os->gp(16));
}

void TgazGoto::Paint(plat::Canvas& canvas) {
    fillPage(*this, canvas);
    above(canvas, *gazBox, "Choose gazetteer");
    above(canvas, *list, "Choose location from this gazetteer");
    // This caption stands to the left of its edit, so the translated text is measured to end 4
    // units before it.
    const std::string filter = os->wd("navigate", "Show only those containing");
    canvas.textOut(filterEdit->boundsRect().left - canvas.textWidth(filter) - os->gp(4),
                   filterEdit->boundsRect().top + 2, filter);
}

// ------ Tgaznew ------

Tgaznew::Tgaznew(plat::Control* aowner) : TqvControl(aowner) {
    setColour(dlgColour);
    nameEdit = new Tedit(this);
    nameEdit->onChange = [this](TObject*) { nameChanged(); };
    list = new TlistBox(this);
    list->onClick = [this](TObject*) {
        if (list->itemIndex() < 0) return;
        gazname = list->item(list->itemIndex());
        nameEdit->settext(gazname);
        nameEdit->setColour(Tos::FadeColour(kRed, kWhite, 90));
        // A name picked from the list already exists, so it cannot be confirmed as a new one; the
        // click serves to show it or as a start for editing.
        if (dlg) dlg->okbut->setEnabled(false);
    };
    setBounds(0, 0, os->gp(240), os->gp(200));
}

Tgaznew::~Tgaznew() = default;

bool Tgaznew::execute(plat::Control& but) {
    if (!gaz) return false;
    TQVdlg host(this);
    dlg = &host;
    host.setCaption(os->wd("navigate", "Name new gazetteer"));
    host.onPreShow = [this](TObject*) {
        list->setItems(gazGroupNames(*gaz));
        // Sets the button and the colour for the text already in the edit, so they are right
        // before anything is typed.
        nameChanged();
        Resize();
    };
    const bool ok = host.showModal(but, this) == 1;
    dlg = nullptr;
    if (!ok) return false;
    // lastGaz is read back from the store by the new index, so it holds the name as the store has
    // it.
    gaz->lastGaz = gaz->getname(gaz->addGazetteer(gazname));
    return true;
}

// Judges the text on each change: a name that exists already gets its row selected, and one that
// is not allowed switches OK off and tints the edit.
void Tgaznew::nameChanged() {
    gazname = nameEdit->gettext();
    list->setItemIndex(gazGroupIndex(*gaz, gazname));
    const bool allowed = gazNewNameAllowed(*gaz, gazname);
    if (dlg) dlg->okbut->setEnabled(allowed);
    nameEdit->setColour(allowed ? kWhite : Tos::FadeColour(kRed, kWhite, 90));
}

void Tgaznew::Resize() {
    TqvControl::Resize();
    const int m = os->gp(4);
    nameEdit->setBounds(m, os->gp(16), width() - 2 * m, os->gp(20));
    list->setBounds(m, os->gp(56), width() - 2 * m, std::max(height() - m - os->gp(56), 20));
}

void Tgaznew::Paint(plat::Canvas& canvas) {
    fillPage(*this, canvas);
    above(canvas, *nameEdit, "Name new gazetteer");
    above(canvas, *list, "Existing gazetteers");
}
