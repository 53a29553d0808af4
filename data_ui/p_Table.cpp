/*
 * Joins a grid, a row strip and a column header into one table view whose data is supplied by its
 * owner. The grid raises events and passes their arguments and results in its pending fields,
 * which the handlers here read, fill or hand on to the owner's callbacks. Column definitions are
 * copied from the owner's list, and each change to them rebuilds the grid's columns and empties
 * the row cache. Rows are fetched one at a time when a cell is first needed, then kept until the
 * rows or columns are refreshed. Filters, CSV export, buttons and painting work from the same
 * columns.
 */
#include "data_ui/p_Table.h"

#include <algorithm>

#include "controls/i_Edit.h"
#include "controls/i_button.h"
#include "data_ui/p_gridPaint.h"
#include "data_ui/p_tableCsv.h"
#include "exchange/p_vecFile_picker.h"
#include "foundation/i_base_os.h"
#include "foundation/i_base_report.h"
#include "foundation/i_base_unicode.h"
#include "platform/canvas.h"
#include "platform/scroll_bar.h"

using namespace gridPaint;

namespace {

// The three channels are equal, so the order of the colour bytes does not matter.
constexpr TColor kViewGrey = 220 << 16 | 220 << 8 | 220;

std::string typeCaption(int ftType) {
    if (ftType == 6) return os->wd("data", "decimal");
    if (ftType == 69) return os->wd("data", "file");
    return os->wd("data", Tos::dataTypeStr(ftType));
}

}  // namespace

// Wires the parts together: the strip and the header both work on the one grid, and every grid
// event enters through a method of this class.
TQVstrTable::TQVstrTable(plat::Control* aowner) : TqvControl(aowner) {
    g = new TQVgrid(this);
    frowList = new TrowList(this);
    colList = new TcolList(this);
    frowList->g = g;
    colList->g = g;
    colList->st = this;
    g->colList = colList;
    colList->leftMargin = leftmargin;
    colList->onDrawCell = [this](plat::Canvas& c, int col, int row, const plat::Rect& box) {
        doDrawColumns(c, col, row, box);
    };
    const TNotifyEvent rebuild = [this](TObject*) {
        // Copying a whole list fires an event per column; the flag holds these back so that one
        // rebuild follows at the end.
        if (!copying) rebuildColumns();
    };
    fcolumns.onInsert = fcolumns.onDelete = fcolumns.onSwap = rebuild;
    g->onNeedValue = [this](TObject* s) { doGetValue(s); };
    g->onNewRow = [this](TObject* s) { doNewRow(s); };
    g->onEdited = [this](TObject* s) { doSetValue(s); };
    g->onRedraw = [this](TObject* s) { gridRedrawn(s); };
    g->onMenu = [this](TObject* s) { doMenu(s); };
    frowList->onmenu = [this](int code) { doCommand(code); };
}

// The handlers capture this table, so they are cleared first, or tearing down the parts could call
// into a table already half destroyed.
TQVstrTable::~TQVstrTable() {
    g->onRedraw = nullptr;
    g->onEdited = nullptr;
    fcolumns.onInsert = fcolumns.onDelete = fcolumns.onSwap = nullptr;
}

// --- columns ---

void TQVstrTable::setCols(const Tcolumns* list) {
    // Only the pointer is kept: the list must outlive its use here, since a later refresh reads it
    // again. Null gives a table without columns.
    ffcolumns = list;
    doRefreshColumns(this);
}

void TQVstrTable::doRefreshColumns(TObject*) {
    {
        // The flag is restored at the end of this block, before the single rebuild below.
        TscopedValue<bool> quiet(copying, true);
        if (ffcolumns) fcolumns.assign(*ffcolumns);
        else fcolumns.setcount(0);
    }
    rebuildColumns();
}

void TQVstrTable::rebuildColumns() {
    g->clearColumns();
    for (int n = 0; n < fcolumns.count(); ++n) {
        const Tcolumn& def = *fcolumns.getitem(n);
        const int i = g->addCol(std::max(def.width, minColumnWidth), columnColour(def.datatype()),
                                [this](TObject* s) { g->doStringClick(s); }, nullptr);
        TgridCol& column = g->col(i);
        column.ftType = def.datatype();
        column.multiline = def.multiline;
        column.isexternal = def.isExternal;
        column.isLink = def.isLink;
        // Points into the definition instead of copying, so it holds only as long as that
        // definition does.
        column.pickList = &def.pickList;
        column.tag = def.tag;
        column.readonly = def.readOnly || def.tag == 2;
        // A column without a click handler also counts as not clickable for its menu and gets a
        // grey name in the header. This has to be settled before buildMenu() reads it.
        if (column.readonly || def.name == "qv_rowid") column.onClick = nullptr;
        buildMenu(column, def, n);
    }
    // Clearing before resizing matters: resize alone would keep rows fetched for the old columns.
    frows.clear();
    frows.resize(static_cast<std::size_t>(frowcnt));
    colList->rebuildCornerMenu();
    g->setUpScrollBars();
    g->redraw();
    doEdited(this);
}

void TQVstrTable::buildMenu(TgridCol& column, const Tcolumn& def, int n) {
    TcolumnMenuFacts f;
    f.drawingLayer = fileType == 1;
    f.n = n;
    f.count = fcolumns.count();
    f.protectedColumns = g->protectedColumns;
    f.readonlyByDefinition = def.readOnly;
    f.readonly = column.readonly;
    f.external = def.isExternal;
    f.clickable = bool(column.onClick);
    f.ftType = def.datatype();
    f.withEditing = fwithEditing;
    f.withColumnEdit = withColumnEdit;
    f.withFilter = fwithFilter;
    // Entries with code 0 carry a caption that is shown as it is, without a lookup in the word
    // list.
    for (const TtableMenuEntry& e : columnMenu(f)) column.addMenu(e.code ? os->wd("data", e.caption) : e.caption, e.code);
    // The extract buttons depend on the table and not on a column, so the first column alone
    // updates them. They are null until layoutButtons() has made them.
    if (f.drawingLayer && n == 0) {
        if (saveBut2) saveBut2->setEnabled(fwithFilter);
        if (selBut) selBut->setEnabled(fwithFilter);
    }
}

// --- rows and values ---

void TQVstrTable::setRows(int n) {
    // A negative count empties the table but skips the scroll bars and redraw, for use while it is
    // being destroyed.
    const bool destroying = n < 0;
    n = std::max(0, n);
    // Rows below the new count stay cached and added ones start null: going from 5 to 3 keeps rows
    // 0 to 2.
    frows.resize(static_cast<std::size_t>(n));
    frowcnt = n;
    g->setRows(n);
    if (!destroying) {
        g->setUpScrollBars();
        g->redraw();
    }
    // The corner shows the record count, which lies outside the grid and so needs its own repaint.
    invalidate({0, 0, leftmargin, topmargin});
}

void TQVstrTable::doRefreshRows(TObject*) {
    // Here pendingrow carries the new number of rows, not an index. The cache is emptied first so
    // that every row is asked for again.
    frows.clear();
    setRows(g->pendingrow);
    if (onDataChanged) onDataChanged(this);
}

void TQVstrTable::doEdited(TObject*) {
    if (onDataChanged) onDataChanged(this);
    for (Tbutton* b : {abandonBut, updateBut})
        if (b) b->setEnabled(true);
}

// Null means either an index out of range or a row not fetched yet. The list stays owned by the
// cache.
const TStringList* TQVstrTable::getRow(int index) const {
    if (index < 0 || index >= frowcnt) return nullptr;
    return frows[static_cast<std::size_t>(index)].get();
}

void TQVstrTable::doGetValue(TObject*) {
    const int col = g->pendingcol, row = g->pendingrow;
    if (col < 0 || col >= fcolumns.count() || row < 0 || row >= frowcnt) return;
    std::unique_ptr<TStringList>& cachedRow = frows[static_cast<std::size_t>(row)];
    if (!cachedRow && onNeedRow) {
        // Cleared so that a list left from an earlier request is not taken for this row's answer.
        // If the owner supplies none, the row stays uncached and is asked for again at the next
        // value.
        g->pendingList = nullptr;
        onNeedRow(g);
        if (g->pendingList) {
            // Copied because the owner may reuse one list for every row.
            cachedRow = std::make_unique<TStringList>();
            for (int i = 0; i < g->pendingList->count(); ++i)
                cachedRow->add((*g->pendingList)[i], g->pendingList->object(i));
        }
        // The owner's handler works on the same pending fields, so the cell being asked for is put
        // back.
        g->pendingcol = col;
        g->pendingrow = row;
    }
    if (cachedRow && col < cachedRow->count()) {
        g->pendingValue = (*cachedRow)[col];
        g->pendingValid = cachedRow->object(col) == valueOfRecord;
        g->possibleLink = cachedRow->object(col) == linkValueOnly;
    } else {
        // Covers a missing row and a short one: with two values in a row of three columns, column
        // 2 shows its default.
        g->pendingValue = fcolumns.getitem(col)->Default;
    }
}

void TQVstrTable::doSetValue(TObject*) {
    if (readonly) return;
    const int row = g->pendingrow, col = g->pendingcol;
    if (row >= 0 && row < frowcnt) {
        // The cache is updated before the owner hears of the edit, so a repaint shows the new
        // value. An uncached row needs nothing, as it will be fetched.
        TStringList* cachedRow = frows[static_cast<std::size_t>(row)].get();
        if (cachedRow && col >= 0 && col < cachedRow->count()) cachedRow->set(col, g->pendingValue);
    }
    if (onEdited) onEdited(g);
}

void TQVstrTable::doNewRow(TObject*) {
    if (onNewRow) {
        // The owner adds its record while the table still has the old count; the new row then
        // starts uncached and is fetched like the others.
        onNewRow(g);
        setRows(frowcnt + 1);
    }
    if (onDataChanged) onDataChanged(this);
}

// --- commands ---

void TQVstrTable::doMenu(TObject* sender) {
    // Only a column as sender fills in the column and command; for other senders the pending
    // fields go on as they are.
    if (auto* column = dynamic_cast<TgridCol*>(sender)) {
        g->pendingcol = column->index;
        g->pendingCommand = column->menuCode;
    }
    if (onCommand) onCommand(g);
}

void TQVstrTable::doCommand(int code) {
    g->pendingCommand = code;
    if (onCommand) onCommand(g);
}

// --- the filter ---

std::vector<TcolumnConditions> TQVstrTable::conditionColumns() const {
    // Holds pointers to the filters inside the grid's columns, so the result must be used before
    // the columns are rebuilt. Both counts bound the loop because an index has to exist in both
    // lists.
    std::vector<TcolumnConditions> out;
    for (int i = 0; i < g->colCount() && i < fcolumns.count(); ++i) out.push_back({fcolumns.getName(i), &g->col(i).filter});
    return out;
}

std::string TQVstrTable::getFilter() {
    // The text is kept because Paint() shows "filtered" while it is not empty.
    ffilter = filterText(conditionColumns());
    return ffilter;
}

const TStringList& TQVstrTable::filterList() {
    filterLines(conditionColumns(), fList);
    return fList;
}

bool TQVstrTable::filterConditions(std::vector<TsqlCondition>& out) const {
    // The :: is needed: the member of the same name hides the free function.
    return ::filterConditions(conditionColumns(), out);
}

// --- CSV ---

bool TQVstrTable::SaveAsCSV(const std::string& filename) {
    // With a handler set, the owner does the whole export: the file name travels in pendingValue
    // and nothing is written here.
    if (onSaveCSV) {
        g->pendingValue = filename;
        onSaveCSV(g);
        return true;
    }
    std::vector<std::string> names;
    for (int i = 0; i < fcolumns.count(); ++i) names.push_back(fcolumns.getName(i));
    auto rowOf = [&](int row, std::vector<std::string>& cells) {
        const TStringList* values = getRow(row);
        if (!values && onNeedRow) {  // read for the export alone, not kept
            g->pendingrow = row;
            g->pendingList = nullptr;
            onNeedRow(g);
            values = g->pendingList;
        }
        // Fills every cell, taking the column's default where the row is missing or too short, so
        // each line has as many cells as there are names.
        for (std::size_t c = 0; c < cells.size(); ++c)
            cells[c] = values && static_cast<int>(c) < values->count() ? (*values)[static_cast<int>(c)]
                                                                        : fcolumns.getitem(static_cast<int>(c))->Default;
    };
    if (saveCsvTable(filename, utf8OfChar(os->listSeparator), names, frowcnt, rowOf)) return true;
    reportError(*this, os->wd("data", "The table could not be saved as") + " \"" + filename + "\"");
    return false;
}

// --- options ---

void TQVstrTable::setWithEdit(bool v) {
    fwithEditing = v;
    bottommargin = v || withSaveas ? os->gp(28) : 0;
}

void TQVstrTable::setWithRowNew(bool v) {
    fwithRowNew = v;
    g->setWithNewRow(v);
    // Only ever switched on here, since adding, moving and deleting rows share this flag and
    // turning one off must not disable the others.
    if (v) frowList->withEditing = true;
}

void TQVstrTable::setWithRowMove(bool v) {
    fwithRowMoving = v;
    g->withMoveRow = v;
    if (v) frowList->withEditing = true;
}

void TQVstrTable::setWithRowDelete(bool v) {
    fwithRowDelete = v;
    g->withDeleteRow = v;
    if (v) frowList->withEditing = true;
}

void TQVstrTable::setWithFilter(bool v) {
    fwithFilter = v;
    g->withFilter = v;
}

// --- layout and painting ---

void TQVstrTable::gridRedrawn(TObject*) {
    frowList->redraw();
    colList->redraw();
    if (onRedraw) onRedraw(g);
}

void TQVstrTable::Resize() {
    bottommargin = fwithEditing || withSaveas ? os->gp(28) : 0;
    const int bar = plat::ScrollBar::systemWidth();
    // With a height of 400, a top margin of 40 and a button strip of 28, the grid gets 400 - 40 -
    // 1 - 28 = 331.
    const int gh = height() - topmargin - 1 - bottommargin;
    g->setBounds(leftmargin, topmargin, width() - leftmargin - 1, gh);
    // The strip ends above the horizontal scroll bar to stay level with the rows; the minimum of 1
    // keeps the size positive in a tiny window.
    frowList->setBounds(1, topmargin, leftmargin, std::max(1, gh - bar));
    colList->leftMargin = leftmargin;
    colList->setBounds(0, 1, std::max(1, width() - bar - 1), topmargin);
    if (bottommargin > 0) layoutButtons();
}

int TQVstrTable::leastHeight() const {
    constexpr int kGridLeast = 100;
    // Works out the button strip itself instead of reading bottommargin, so the answer does not
    // depend on an earlier Resize().
    return topmargin + 1 + (fwithEditing || withSaveas ? os->gp(28) : 0) + kGridLeast;
}

void TQVstrTable::layoutButtons() {
    const int top = height() - os->gp(25), h = os->gp(20), gap = os->gp(4);
    // Buttons are made at the first layout that needs them and only moved by later ones.
    if (!saveBut) {
        saveBut = new TvecSaveFileButton(this, "data", 27, bSet().set(27));
        saveBut->setCaption(os->wd("data", "Export as CSV"));
        saveBut->onResult = [this](TObject*) { SaveAsCSV(saveBut->filename()); };
    }
    int x = gap;
    auto place = [&](plat::Control& b) {
        const int w = std::max(b.width(), h * 4);
        b.setBounds(x, top, w, h);
        x += w + gap;
    };
    place(*saveBut);
    // The owner's handler decides whether the button exists, so one set after a layout takes
    // effect at the next Resize().
    if (fileType == 1 && onSaveExtract) {
        if (!saveBut2) {
            saveBut2 = new TvecSaveFileButton(this, "data", 1, bSet().set(1));
            saveBut2->setCaption(os->wd("data", "Save extract as DRA"));
            saveBut2->setEnabled(false);
            saveBut2->onResult = [this](TObject*) {
                g->pendingCommand = cmdSaveExtract;
                g->pendingValue = saveBut2->filename();
                if (onSaveExtract) onSaveExtract(g);
            };
        }
        place(*saveBut2);
    }
    if (fileType == 1 && onSelectExtract) {
        if (!selBut) {
            selBut = new Tbutton(this);
            selBut->setCaption(os->wd("data", "Select extract on map"));
            selBut->setEnabled(false);
            selBut->onClick = [this](TObject* s) {
                if (onSelectExtract) onSelectExtract(s);
            };
        }
        place(*selBut);
    }
    if (!updateBut) {
        updateBut = new Tbutton(this);
        updateBut->setCaption(os->wd("data", "Update the file"));
        abandonBut = new Tbutton(this);
        abandonBut->setCaption(os->wd("data", "Abandon without saving"));
        for (Tbutton* b : {updateBut, abandonBut}) {
            b->setVisible(false);
            b->setEnabled(false);
        }
    }
    // Placed from the right edge: with width 700, h 20 and gap 4, w is 120, "Update" starts at 576
    // and "Abandon" at 452.
    const int w = h * 6;
    updateBut->setBounds(width() - w - gap, top, w, h);
    abandonBut->setBounds(width() - 2 * (w + gap), top, w, h);
}


void TQVstrTable::Paint(plat::Canvas& c) {
    fill(c, {0, 0, width(), height()}, kViewGrey);
    frame(c, {0, 0, width(), height()}, grey);
    if (bottommargin > 0) fill(c, {1, height() - bottommargin - 1, width() - 1, height() - 1}, dlgColour);
    interfaceFont(c);
    c.setFontColour(navy);
    c.textOut(2, os->gp(4), std::to_string(frowcnt));
    c.textOut(2, os->gp(18), os->wd("data", "records"));
    if (!ffilter.empty()) c.textOut(2, os->gp(32), os->wd("data", "filtered"));
}

void TQVstrTable::doDrawColumns(plat::Canvas& c, int col, int, const plat::Rect& box) {
    if (col < 0 || col >= fcolumns.count() || col >= g->colCount()) return;
    const Tcolumn& def = *fcolumns.getitem(col);
    const TgridCol& column = g->col(col);
    // Keeps a long name from running into the next column.
    c.intersectClipRect({box.left, box.top, box.right - 1, box.bottom - 1});
    interfaceFont(c);
    const bool builtIn = fileType == 1 && col < g->protectedColumns;
    c.setFontColour(!column.onClick ? grey : builtIn ? blue : black);
    c.textOut(box.left + 4, box.top + 4, def.displayname());
    c.setFontColour(silver);
    c.textOut(box.left + 4, box.top + 18, typeCaption(def.datatype()));
    if (def.tag != 1 && def.tag != 2) return;
    // The red frame lies one pixel outside the box, so the clip has to go first or its edges would
    // be cut off.
    c.removeClip();
    frame(c, {box.left - 1, box.top - 1, box.right + 1, box.bottom}, red);
}
