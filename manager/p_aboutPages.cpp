/*
 * Fills and runs the two pages about a project: a grid of facts and metadata entries, and a list
 * of the files it uses. The tabs' setProj hands the project to both pages, and since they hold
 * copies of what they show, it has to be called again to show later changes. In the grid an edit
 * goes from the cell to rows and from there, through keep, into the project's metadata; the flag
 * changing is up while code fills cells, so that its own writes are not taken for the user's. The
 * file list holds the paths as the project gives them, and their split into token and rest is
 * worked out at each drawing.
 */
#include "manager/p_aboutPages.h"

#include "controls/i_Edit.h"
#include "controls/i_button.h"
#include "controls/i_checkbox.h"
#include "controls/i_filebutton.h"
#include "controls/i_listbox.h"
#include "controls/i_tabs.h"
#include "exchange/p_vecFile_picker.h"
#include "foundation/i_base_os.h"
#include "foundation/i_base_units.h"
#include "foundation/i_base_view.h"
#include "foundation/i_date.h"
#include "geometry/i_LL.h"
#include "manager/p_managerRules.h"
#include "platform/canvas.h"
#include "platform/string_grid.h"
#include "project/p_map.h"
#include "project/p_project.h"

namespace {

// Colours hold blue in the high byte and red in the low one, so 0xFF0000 is blue; 14474460 is
// 0xDCDCDC, a grey.
constexpr TColor kBlack = 0, kBlue = 0xFF0000, kWhite = 0xFFFFFF, kTitle = 15386796, kFixedKey = 14474460,
                 kFixedValue = 15790320;

bSet typesOf(int code) {
    bSet s;
    s.set(static_cast<std::size_t>(code));
    return s;
}

// Gathers the fixed facts from the project, its map and the clock. A source that is absent is
// skipped and its facts keep the defaults of TaboutFacts, so a project with no map still gives its
// file name.
TaboutFacts factsOf(const Tproject& p) {
    TaboutFacts f;
    f.projectFile = p.fname;
    if (dateman) {
        const TlongTime* now = dateman->localNow();
        f.longDate = dateman->LongDateStr(now->year, now->month, now->day);
        f.shortDate = dateman->shortDateStr(now->year, now->month, now->day);
    }
    if (p.fmap) {
        if (p.fmap->LL) {
            f.projection = p.fmap->LL->getName();
            f.isUK = p.fmap->LL->getIsUK();
        }
        if (p.fmap->view) {
            f.centreX = p.fmap->view->centrex;
            f.centreY = p.fmap->view->centrey;
        }
    }
    // Has to come after the map block, which sets both isUK and the centre these references are
    // made from.
    if (f.isUK) {
        f.os4 = Tunits::OrdnanceSurveyStr(f.centreX, f.centreY, 80);
        f.os6 = Tunits::OrdnanceSurveyStr(f.centreX, f.centreY, 81);
        f.os8 = Tunits::OrdnanceSurveyStr(f.centreX, f.centreY, 82);
    }
    return f;
}

}  // namespace

// --- Metadata ---

TmetaPage::TmetaPage(plat::Control* aowner) : TqvControl(aowner) {
    vle = new plat::StringGrid(this);
    vle->setColCount(2);
    vle->setRowCount(1);
    vle->setDefaultRowHeight(os->gp(20));
    vle->onCellEdited = [this](int col, int row) { cellEdited(col, row); };
    vle->onRowChanged = [this](int row) { rowChanged(row); };
    addBut = new TQVbutton(this);
    addBut->setCaption(os->wd("general", "Add"));
    addBut->onClick = [this](TObject*) { addRow(); };
    delBut = new TQVbutton(this);
    delBut->setCaption(os->wd("general", "Delete"));
    delBut->onClick = [this](TObject*) { deleteRow(); };
    importBut = new TvecOpenFileButton(this, "metadata", 20, typesOf(20));
    importBut->setCaption(os->wd("general", "Import metadata"));
    importBut->onResult = [this](TObject*) { importMetadata(importBut->filename()); };
    exportBut = new TsaveFileButton(this, "metadata", 20, typesOf(20));
    exportBut->setCaption(os->wd("general", "Export metadata"));
    exportBut->onResult = [this](TObject*) { exportMetadata(exportBut->filename()); };
}

// Builds the rows afresh from the project and draws them. A null project is stored but leaves the
// grid as it was, and keep then writes nowhere.
void TmetaPage::setProj(Tproject* project) {
    fproject = project;
    if (!fproject) return;
    rows.build(factsOf(*fproject), fproject->metadata);
    showLines();
    // Row 0 holds the headings, so the last line's row number equals the count: 9 lines fill rows
    // 1 to 9, and row 9 is selected. The flag changing is down here, so this call can reach
    // rowChanged; Delete is therefore switched off after it, not before.
    vle->setRow(rows.lines.count());
    delBut->setEnabled(false);
}

// Draws line i in grid row i + 1. The flag is cleared at the end whatever it was before, so a
// caller with more to set in the grid must raise it again.
void TmetaPage::showLines() {
    changing = true;
    const int n = rows.lines.count();
    vle->setRowCount(n + 1);
    // Editing starts after the headings and the fixed lines: with 8 fixed lines, that is row 9.
    vle->setEditable(true, 0, rows.fixed + 1);
    vle->setCell(0, 0, os->wd("general", "Key"));
    vle->setCell(1, 0, os->wd("general", "Value"));
    vle->setCellColours(0, 0, kTitle, kBlack);
    vle->setCellColours(1, 0, kTitle, kBlack);
    for (int i = 0; i < n; ++i) {
        const std::string key = TmetaRows::keyOf(rows.lines[i]);
        std::string value = TmetaRows::valueOf(rows.lines[i]);
        const bool fixed = i < rows.fixed;
        // The third line shows the view's scale as it is at this moment. Only the cell gets it;
        // the line in rows keeps its own value.
        if (fixed && i == 2 && fproject && fproject->fmap && fproject->fmap->view)
            value = "1: " + units->scalestr(fproject->fmap->view->scale());
        vle->setCell(0, i + 1, key);
        vle->setCell(1, i + 1, value);
        vle->setCellColours(0, i + 1, fixed ? kFixedKey : TmanagerRules::faded(kTitle, kWhite, 80), kBlack);
        vle->setCellColours(1, i + 1, fixed ? kFixedValue : kWhite, kBlack);
    }
    changing = false;
}

void TmetaPage::keep() {
    if (fproject) rows.keep(fproject->metadata);
}

// Takes key and value together from the row, so it does not matter which of the two cells was
// edited. The heading row gives line -1, and a line that rows does not call selectable is not
// stored.
void TmetaPage::cellEdited(int, int row) {
    if (changing) return;
    const int line = row - 1;
    if (!rows.selectable(line)) return;
    rows.setLine(line, vle->cell(0, row), vle->cell(1, row));
    keep();
    delBut->setEnabled(true);
}

void TmetaPage::rowChanged(int row) {
    if (changing) return;
    delBut->setEnabled(rows.selectable(row - 1));
}

void TmetaPage::addRow() {
    changing = true;
    rows.add();
    showLines();
    keep();
    // showLines has just cleared the flag, so it is raised again to keep setRow from reaching
    // rowChanged; Delete is then set by hand below.
    changing = true;
    vle->setRow(rows.lines.count());
    changing = false;
    delBut->setEnabled(rows.lines.count() > rows.fixed);
}

// Removes the line behind the selected grid row and moves the selection to the last row. If rows
// refuses, the grid and the metadata stay as they are.
void TmetaPage::deleteRow() {
    if (!rows.remove(vle->row() - 1)) return;
    showLines();
    keep();
    changing = true;
    vle->setRow(rows.lines.count());
    changing = false;
    // Off once only fixed lines remain: with 8 fixed lines and one entry, deleting the entry
    // leaves 8 > 8, which is false.
    delBut->setEnabled(rows.lines.count() > rows.fixed);
}

// The file goes straight into the project's metadata, past the grid, so setProj must rebuild the
// rows; otherwise the next keep would write the old lines over the imported ones.
bool TmetaPage::importMetadata(const std::string& filename) {
    if (!fproject || !TmetaRows::importFile(filename, fproject->metadata)) return false;
    setProj(fproject);
    return true;
}

// Writes the project's metadata and not the grid, so the fixed facts stay out of the file. Edits
// need no storing first, as keep stored each one when it was made.
bool TmetaPage::exportMetadata(const std::string& filename) {
    return fproject && TmetaRows::exportFile(filename, fproject->metadata);
}

void TmetaPage::Resize() {
    const int x = os->gp(20);
    addBut->setBounds(x, os->gp(8), os->gp(60), os->gp(20));
    delBut->setBounds(x + os->gp(64), os->gp(8), os->gp(60), os->gp(20));
    const int w = std::max(os->gp(40), width() - 2 * x);
    vle->setBounds(x, os->gp(32), w, std::max(os->gp(40), height() - os->gp(32) - os->gp(28)));
    vle->setColWidth(0, w / 3);
    // The key column has a third and the value column the rest less 4: a grid 600 wide gets 200
    // and 396.
    vle->setColWidth(1, w - w / 3 - 4);
    importBut->setBounds(x, height() - os->gp(24), os->gp(120), os->gp(20));
    exportBut->setBounds(x + os->gp(124), height() - os->gp(24), os->gp(120), os->gp(20));
}

// --- Files used ---

TFilesPage::TFilesPage(plat::Control* aowner) : TqvControl(aowner) {
    listBox = new TlistBox(this);
    listBox->onDrawItem = [this](TlistBox& lb, plat::Canvas& c, int index, const plat::Rect& r, bool) {
        c.setBrushStyle(plat::BrushStyle::Solid);
        c.setBrushColour(kWhite);
        c.fillRect(r);
        useInterfaceFont(c);
        c.setOpaqueText(false);
        std::string token, rest;
        shownParts(lb.item(index), token, rest);
        const plat::TextMetrics m = c.textMetrics();
        // Centres the text by its ascent and descent: in a row 20 high, with 12 and 4, it starts 2
        // below the top.
        const int y = r.top + (r.height() - m.ascent - m.descent) / 2;
        int x = r.left + os->gp(4);
        if (!token.empty()) {
            c.setFontColour(kBlue);
            c.textOut(x, y, token);
            x += c.textWidth(token);
        }
        c.setFontColour(kBlack);
        c.textOut(x, y, rest);
    };
    relativeBox = new TcheckBox(this);
    relativeBox->setAutosize(false);
    relativeBox->setColour(dlgColour);
    relativeBox->setCaption(os->wd("general", "Use relative paths when saving project"));
    relativeBox->onClick = [this](TObject*) {
        if (fproject) fproject->UseRelativePaths = relativeBox->checked();
        // The tick changes no item, only how shownParts splits it while drawing, so a repaint is
        // enough.
        listBox->invalidate();
    };
    zipBut = new TsaveFileButton(this, "zip", 25, typesOf(25));
    zipBut->setCaption(os->wd("general", "Save project to zip file"));
    zipBut->onResult = [this](TObject*) {
        if (fproject) fproject->saveToZip(zipBut->filename(), true);
    };
    onReenter = [this](TObject*) { setProj(fproject); };
}

void TFilesPage::setProj(Tproject* project) {
    fproject = project;
    if (!fproject) return;
    relativeBox->setchecked(fproject->UseRelativePaths);
    // A project with no file name has no root; shownParts then gives no token and Paint shows the
    // root as undefined.
    root = fproject->fname.empty() ? std::string() : fproject->fdir;
    TStringList files;
    fproject->getFileList(files);
    std::vector<std::string> items;
    for (int i = 0; i < files.count(); ++i) items.push_back(files[i]);
    listBox->setItems(items);
    invalidate();
}

// Starts with no token and the whole path, and returns that unless enToken gives text that opens
// with a closed "<...>". For "<root>/maps/a.dxf" close is 5, so token is "<root>" and rest is
// "/maps/a.dxf".
void TFilesPage::shownParts(const std::string& path, std::string& token, std::string& rest) const {
    token.clear();
    rest = path;
    if (root.empty() || !relativeBox->checked()) return;
    const std::string t = os->enToken(root, path);
    const std::size_t close = t.find('>');
    if (t.empty() || t[0] != '<' || close == std::string::npos) return;
    token = t.substr(0, close + 1);
    rest = t.substr(close + 1);
}

void TFilesPage::Paint(plat::Canvas& canvas) {
    canvas.setBrushStyle(plat::BrushStyle::Solid);
    canvas.setBrushColour(dlgColour);
    canvas.fillRect(clientRect());
    useInterfaceFont(canvas);
    canvas.setOpaqueText(false);
    const std::string undefined = os->wd("general", "undefined");
    const std::pair<std::string, std::string> rowsShown[] = {
        {os->wd("general", "project root") + ": ", root.empty() ? undefined : root},
        {os->wd("general", "project root parent") + ": ", root.empty() ? undefined : os->detoken(root, "<root parent>")},
        {os->wd("general", "My Documents") + ": ", os->LocationOf(5)}};
    // Before scaling by gp the three rows start at 4, 20 and 36, above the list, which Resize
    // places at 50.
    int y = os->gp(4);
    for (const auto& [label, value] : rowsShown) {
        canvas.setFontColour(kBlack);
        canvas.textOut(os->gp(4), y, label);
        canvas.setFontColour(kBlue);
        canvas.textOut(os->gp(4) + canvas.textWidth(label), y, value);
        y += os->gp(16);
    }
}

void TFilesPage::Resize() {
    listBox->setBounds(os->gp(4), os->gp(50), std::max(os->gp(40), width() - os->gp(8)),
                       std::max(os->gp(20), height() - os->gp(50) - os->gp(24)));
    relativeBox->setBounds(os->gp(4), height() - os->gp(20), os->gp(280), os->gp(16));
    zipBut->setBounds(width() - os->gp(4) - os->gp(150), height() - os->gp(22), os->gp(150), os->gp(20));
}

// --- the tabs ---

TprojAboutTabs::TprojAboutTabs(plat::Control* aowner) : TqvTabPage(aowner) {
    // The tab handler is held empty while the constructor runs, so adding a tab calls no handler
    // before metaT and filesT are both set.
    const TscopedValue<TNotifyEvent> building(tabs->onTab, {});
    metaP = new TmetaPage(tabs);
    metaT = add(os->wd("project", "Metadata"));
    metaT->setPage(metaP);
    filesP = new TFilesPage(tabs);
    filesT = add(os->wd("project", "Files used"));
    filesT->setPage(filesP);
}

void TprojAboutTabs::setProj(Tproject* project) {
    fproject = project;
    metaP->setProj(project);
    filesP->setProj(project);
}

// The file list is a copy taken in setProj, so it is read again when its tab is clicked.
void TprojAboutTabs::doClick(TObject* sender) {
    if (sender == filesT) filesP->setProj(fproject);
}
