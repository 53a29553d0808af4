/*
 * Shows the gazetteers of a bound Tgaz beside the locations of the chosen one, and turns clicks
 * into changes of that store. The choice is kept as a name, gazName, which chosen() looks up
 * afresh whenever a position is needed, so positions may shift between calls. After a change to
 * the groups setGaz refills both lists; after a change to the locations alone fillLocations is
 * enough, and either way updateButtons follows. Imports branch on the file type, and a drawing, or
 * a table without the standard heading, first goes through the modal column chooser, whose row
 * numbers are positions in the caller's list.
 */
#include "settings_ui/p_gazPage.h"

#include <algorithm>

#include "controls/i_Edit.h"
#include "controls/i_button.h"
#include "controls/i_dlg.h"
#include "controls/i_filebutton.h"
#include "controls/i_listbox.h"
#include "database/i_sql_core.h"
#include "foundation/i_base_ini.h"
#include "foundation/i_base_os.h"
#include "platform/canvas.h"
#include "project/p_gaz.h"
#include "settings_ui/p_gazDlgs.h"
#include "settings_ui/p_gazFiles.h"
#include "settings_ui/p_gazState.h"
#include "vector/i_Dra_read.h"

namespace {

constexpr TColor kWhite = 0xFFFFFF, kGrey = 0x808080;
// The same codes fill the file buttons' type sets and select the branch in ImportGaz, so a type
// added to the import button needs a case there too.
constexpr int kDrawing = 1, kProject = 17, kCsv = 27;

bSet typesOf(std::initializer_list<int> codes) {
    bSet types;
    for (const int c : codes) types.set(static_cast<std::size_t>(c));
    return types;
}

// Besides clearing the page this leaves the interface font and black text set on the canvas. The
// captions drawn by above() rely on both, so Paint calls this first.
void fillPage(plat::Control& page, plat::Canvas& canvas) {
    canvas.setBrushStyle(plat::BrushStyle::Solid);
    canvas.setBrushColour(dlgColour);
    canvas.fillRect(page.clientRect());
    useInterfaceFont(canvas);
    canvas.setFontColour(0);
}

// The caption is also the key for the translated word. It starts 15 units over the control, so a
// layout must leave that much room: the chooser's lists start at 16 and the page's at 20.
void above(plat::Canvas& canvas, const plat::Control& control, const std::string& caption) {
    canvas.textOut(control.boundsRect().left, control.boundsRect().top - os->gp(15), os->wd("navigate", caption));
}

// Rows come out in ascending order, which the deletion in doClick depends on; the result is empty
// when nothing is selected.
std::vector<int> selectedRows(const TlistBox& list) {
    std::vector<int> rows;
    for (int i = 0; i < list.count(); ++i)
        if (list.selected(i)) rows.push_back(i);
    return rows;
}

Tbutton* button(plat::Control* page, const char* caption, TNotifyEvent click) {
    auto* b = new Tbutton(page);
    b->setCaption(os->wd("navigate", caption));
    b->onClick = std::move(click);
    return b;
}

}  // namespace

// ------ Tgazcols ------

Tgazcols::Tgazcols(plat::Control* aowner) : TqvControl(aowner) {
    setColour(dlgColour);
    xlist = new TlistBox(this);
    ylist = new TlistBox(this);
    nameList = new TlistBox(this);
    nameList->setMultiSelect(true);
    // Each click copies the selection into a plain field, so execute() can judge the result
    // without asking the lists. A list that was not clicked leaves its field at -1 or empty.
    xlist->onClick = [this](TObject*) { xcol = xlist->itemIndex(); };
    ylist->onClick = [this](TObject*) { ycol = ylist->itemIndex(); };
    nameList->onClick = [this](TObject*) { namecol = selectedRows(*nameList); };
    setBounds(0, 0, os->gp(240), os->gp(200));
}

Tgazcols::~Tgazcols() = default;

bool Tgazcols::execute(plat::Control& but) {
    if (!colnames) return false;
    std::vector<std::string> names;
    for (int i = 0; i < colnames->count(); ++i) names.push_back((*colnames)[i]);
    // Rows are filled in the order of colnames, so a row number is also the column number handed
    // back to the caller.
    for (TlistBox* l : {xlist, ylist, nameList}) l->setItems(names);
    xlist->setVisible(!nameOnly);
    ylist->setVisible(!nameOnly);
    // nameOnly is set by the caller after construction, so the layout has to be worked out again
    // before the dialog shows.
    Resize();
    TQVdlg host(this);
    dlg = &host;
    host.setCaption(os->wd("navigate", "Choose columns"));
    const bool ok = host.showModal(but, this) == 1;
    // The dialog is a local of this call, so the pointer is cleared before it would dangle.
    dlg = nullptr;
    return ok && !namecol.empty() && (nameOnly || (xcol >= 0 && ycol >= 0));
}

void Tgazcols::Resize() {
    TqvControl::Resize();
    // nameList is the last of the three lists to be created, so once it is set the other two exist
    // as well.
    if (!nameList) return;
    const int m = os->gp(4), top = os->gp(16), h = std::max(height() - top - m, 20);
    if (nameOnly) {
        nameList->setBounds(m, top, width() - 2 * m, h);
        return;
    }
    // Three equal columns with four margins. With a width of 240 and a margin of 4, w is 74 and
    // the lists start at 4, 82 and 160.
    const int w = (width() - 4 * m) / 3;
    xlist->setBounds(m, top, w, h);
    ylist->setBounds(2 * m + w, top, w, h);
    nameList->setBounds(3 * m + 2 * w, top, w, h);
}

void Tgazcols::Paint(plat::Canvas& canvas) {
    fillPage(*this, canvas);
    if (!nameOnly) {
        above(canvas, *xlist, "X field");
        above(canvas, *ylist, "Y field");
    }
    above(canvas, *nameList, "Name field");
}

// ------ TgazPage ------

TgazPage::TgazPage(plat::Control* aowner) : TqvControl(aowner) {
    setColour(dlgColour);
    const auto click = [this](TObject* s) { doClick(s); };
    gazBox = new TlistBox(this);
    gazBox->onClick = click;
    locBox = new TlistBox(this);
    locBox->setMultiSelect(true);
    locBox->onClick = click;
    locBox->onDrawItem = [this](TlistBox&, plat::Canvas& c, int index, const plat::Rect& r, bool selected) {
        const int group = chosen();
        // Rows are drawn straight from the store, not from the list's own text, so an index the
        // store does not have is left undrawn.
        if (group < 0 || index < 0 || index >= fgaz->getgaz(group)->count()) return;
        const std::string& line = (*fgaz->getgaz(group))[index];
        c.setBrushStyle(plat::BrushStyle::Solid);
        c.setBrushColour(selected ? os->selColour : kWhite);
        c.fillRect(r);
        const int y = centredTop(c, r.top, r.bottom);
        const std::string name = gazEntry(line).name;
        c.setFontColour(selected ? kWhite : 0);
        c.textOut(r.left + 4, y, name);
        c.setFontColour(kGrey);
        // The grey suffix starts where the measured name ends, so the width must be taken with the
        // same font that drew the name.
        c.textOut(r.left + 4 + c.textWidth(name), y, gazPlaceSuffix(line));
    };
    importBut = new TopenFileButton(this, "gazetteers", kCsv, typesOf({kDrawing, kProject, kCsv}));
    importBut->setCaption(os->wd("navigate", "Import gazetteer"));
    importBut->onResult = [this](TObject*) {
        // An import can add a group, so the list of gazetteers is rebuilt too, not just the
        // locations.
        if (ImportGaz(importBut->filename())) setGaz(fgaz);
    };
    exportBut = new TsaveFileButton(this, "gazetteers", kCsv, typesOf({kCsv}));
    exportBut->setCaption(os->wd("navigate", "Export gazetteer"));
    exportBut->onResult = [this](TObject*) { exportGaz(exportBut->filename()); };
    delBut = button(this, "Delete gazetteer", click);
    newBut = button(this, "Add new gazetteer", click);
    delLocBut = button(this, "Delete selected locations", click);
    setBounds(0, 0, os->gp(500), os->gp(300));
}

TgazPage::~TgazPage() = default;

// Gives -1 when no store is bound or no group bears the name any more; callers test for that
// before indexing.
int TgazPage::chosen() const { return fgaz ? gazGroupIndex(*fgaz, gazName) : -1; }

// Also called with the store already bound, as a full refresh after groups were added or deleted.
// With null, chosen() gives -1 and doClick ignores clicks.
void TgazPage::setGaz(Tgaz* value) {
    fgaz = value;
    if (!fgaz) return;
    gazBox->setItems(gazGroupNames(*fgaz));
    const int group = gazChosenGroup(*fgaz);
    gazBox->setItemIndex(group);
    // The name is taken from the store at the position just selected, so the list and gazName
    // agree before fillLocations looks the group up.
    gazName = fgaz->getname(group);
    fillLocations();
}

void TgazPage::fillLocations() {
    std::vector<std::string> names;
    const int group = chosen();
    if (group >= 0)
        for (int i = 0; i < fgaz->getgaz(group)->count(); ++i) names.push_back(gazEntry((*fgaz->getgaz(group))[i]).name);
    locBox->setItems(names);
    // Comes last because the delete button depends on the selection in the refilled list.
    updateButtons();
}

void TgazPage::updateButtons() {
    const bool any = chosen() >= 0;
    exportBut->setEnabled(any);
    // Deleting needs a second group to remain, so the last gazetteer cannot be removed from here.
    // Testing the choice first also keeps a null fgaz from being used.
    delBut->setEnabled(any && fgaz->getCount() > 1);
    delLocBut->setEnabled(!selectedRows(*locBox).empty());
}

void TgazPage::doClick(TObject* sender) {
    if (!fgaz) return;
    if (sender == gazBox) {
        // Without a selected row the earlier name stays in force and its locations are listed
        // again.
        if (gazBox->itemIndex() >= 0) gazName = gazBox->item(gazBox->itemIndex());
        fillLocations();
    } else if (sender == locBox) {
        updateButtons();
    } else if (sender == delBut) {
        fgaz->deleteGazetteer(chosen());
        setGaz(fgaz);
    } else if (sender == newBut) {
        Tgaznew page(nullptr);
        page.gaz = fgaz;
        if (page.execute(*newBut)) setGaz(fgaz);
    } else if (sender == delLocBut) {
        const int group = chosen();
        const std::vector<int> rows = selectedRows(*locBox);
        // Removes from the bottom up so the remaining row numbers stay valid. With rows 1 and 3
        // selected, 3 goes first and 1 still means the same entry; the other way round, removing 1
        // would move entry 3 to position 2.
        for (auto it = rows.rbegin(); group >= 0 && it != rows.rend(); ++it) fgaz->getgaz(group)->remove(*it);
        fillLocations();
        delLocBut->setEnabled(false);
    }
}

bool TgazPage::exportGaz(const std::string& filename) {
    const int group = chosen();
    if (group < 0) return false;
    const bool written = gazExportCsv(*fgaz, group, filename);
    // The locations are read again whether or not the file was written.
    fillLocations();
    return written;
}

bool TgazPage::ImportGaz(const std::string& filename) {
    if (!fgaz) return false;
    // The type found for the file decides the reader, not the button the name came from; a type
    // without a case changes nothing and gives false.
    switch (os->getFileType(filename)) {
        case kDrawing: return importDrawing(filename);
        case kProject: {
            TQVini ini(filename, true);
            return gazImportProject(*fgaz, ini);
        }
        case kCsv: return importCsv(filename);
        default: return false;
    }
}

bool TgazPage::importCsv(const std::string& filename) {
    TStringList lines;
    // A table needs its heading and at least one line of data.
    if (!gazReadLines(filename, lines) || lines.count() < 2) return false;
    // The standard layout has x in field 0, y in field 1 and the name in field 2. Any other
    // heading lets the user pick the fields instead.
    TgazColumns columns{0, 1, {2}};
    if (!gazStandardHeading(lines[0])) {
        TStringList names;
        for (const std::string& f : gazFields(lines[0])) names.add(f);
        Tgazcols chooser(nullptr);
        // The chooser keeps only a pointer, so names has to live until execute() has returned.
        chooser.colnames = &names;
        if (!chooser.execute(*importBut)) return false;
        columns = {chooser.xcol, chooser.ycol, chooser.namecol};
    }
    int skipped = 0;
    return gazImportCsv(*fgaz, lines, filename, columns, skipped) >= 0;
}

bool TgazPage::importDrawing(const std::string& filename) {
    TgobArray drawing;
    if (!readDra(drawing, filename)) return false;
    // showQV3id is the program-wide switch that the General page's check box sets, so that
    // preference affects which sources are offered here.
    const std::vector<TgazNameSource> sources = gazDrawingSources(drawing, showQV3id);
    TStringList names;
    // Built-in captions are translated, while the others are shown as they stand. One name is
    // added per source, in order, so the chosen rows can index sources below.
    for (const TgazNameSource& s : sources) names.add(s.builtIn ? os->wd("general", s.caption) : s.caption);
    Tgazcols chooser(nullptr);
    chooser.colnames = &names;
    chooser.nameOnly = true;
    if (!chooser.execute(*importBut)) return false;
    std::vector<int> codes;
    for (const int row : chooser.namecol) codes.push_back(sources[static_cast<std::size_t>(row)].code);
    return gazImportDrawing(*fgaz, drawing, filename, codes) >= 0;
}

void TgazPage::Resize() {
    TqvControl::Resize();
    // delLocBut is the last control the constructor creates, so its being set means the others can
    // be laid out.
    if (!delLocBut) return;
    const int m = os->gp(4), w = width(), h = height();
    const int listBottom = h - os->gp(28), top = os->gp(20);
    // With a width of 500 and a margin of 4, third is 158: the left list runs from 4 to 162 and
    // the right one from 166 to 496.
    const int third = w / 3 - 2 * m;
    gazBox->setBounds(m, top, third, std::max(listBottom - top, 20));
    locBox->setBounds(2 * m + third, top, std::max(w - 3 * m - third, 20), std::max(listBottom - top, 20));
    int x = m;
    // These four keep their own widths and flow from the left, while the button for deleting
    // locations is set against the right edge, under its list.
    for (plat::Control* b : std::initializer_list<plat::Control*>{importBut, exportBut, delBut, newBut}) {
        b->setBounds(x, h - os->gp(24), b->width(), os->gp(20));
        x += b->width() + m;
    }
    delLocBut->setBounds(w - m - delLocBut->width(), h - os->gp(24), delLocBut->width(), os->gp(20));
}

void TgazPage::Paint(plat::Canvas& canvas) {
    fillPage(*this, canvas);
    above(canvas, *gazBox, "Gazetteers in the project");
    above(canvas, *locBox, "Locations in the gazetteer");
}
