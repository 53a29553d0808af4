/*
 * Joins the objects of a layer to the rows of an external table and holds at most one unwritten
 * cell edit between them. The link value from getID goes to positionOn, which tries the row index
 * first and the back end second; getRow then records the outcome in lastG, fcurrentID and
 * lastwhere. The edit held by setValue belongs to the row these describe, so commitChange has to
 * run before they change or the table moves. Index entries are row numbers of the table as its
 * filter selects it, so positionOn restores those rows before it uses one.
 */
#include "project/p_dataLink.h"

#include <array>
#include <cmath>
#include <exception>
#include <functional>
#include <utility>

#include "database/i_sql_core.h"
#include "database/i_sql_core_dates.h"
#include "foundation/i_base_os.h"
#include "foundation/i_base_report.h"
#include "platform/text.h"
#include "project/p_project.h"
#include "style/i_style_keywords.h"
#include "vector/i_Dra_layer.h"

namespace {

// The link values an object has of its own, by intLinkField.
struct TlinkValueRow {
    const char* name;
    std::function<std::string(const Tgob&)> value;
};
// Built on the first call and kept for the whole run, so the row pointers handed out by
// linkValueRow stay good.
const std::array<TlinkValueRow, 5>& linkValueTable() {
    static const std::array<TlinkValueRow, 5> table = {{
        {"caption", [](const Tgob& g) { return g.caption(); }},
        {"style number", [](const Tgob& g) { return std::to_string(g.styleNumber); }},
        {"object type", [](const Tgob& g) { return styleKeywords::ObjectName(g.obType()); }},
        {"qv_id", [](const Tgob& g) { return g.id(); }},
        {"z", [](const Tgob& g) { return os->DoubleToString(g.z(), 6); }},
    }};
    return table;
}

// The comparison is exact, case included; nullptr sends the callers on to the layer's attribute
// columns.
const TlinkValueRow* linkValueRow(const std::string& name) {
    for (const TlinkValueRow& row : linkValueTable())
        if (name == row.name) return &row;
    return nullptr;
}

// The folder that stored paths are relative to; empty without a named project.
std::string projectFolder() { return project && !project->fname.empty() ? Tos::ExtractFilePath(project->fname) : ""; }

bool isWorkbook(int fileType) { return fileType == 24 || fileType == 162; }
bool isDateType(int type) { return type == 9 || type == 11; }

// A definition value, in double quotes when it holds an item separator.
std::string definitionValue(const std::string& value) {
    // The value Plot, old is written as "Plot, old", while Plot alone stays as it is.
    return value.find_first_of(",;") == std::string::npos ? value : "\"" + value + "\"";
}

}  // namespace

// --- the row index ---

void TlinkIndex::clear() {
    values.clear();
    firstRows.clear();
}

void TlinkIndex::assign(TStringList&& rows) {
    clear();
    values = std::move(rows);
    firstRows.reserve(static_cast<std::size_t>(values.count()));
    // emplace leaves an existing key alone, so the first row wins: for the values A, b, a the
    // index holds rows 0 and 1, and rowOf("a") gives 0.
    for (int row = 0; row < values.count(); ++row) firstRows.emplace(plat::foldCase(values[row]), row);
}

// The value is folded in the same way as the keys in assign; otherwise values differing only in
// case would be missed.
int TlinkIndex::rowOf(const std::string& value) const {
    const auto found = firstRows.find(plat::foldCase(value));
    return found == firstRows.end() ? -1 : found->second;
}

// --- creation ---

TdataLink::TdataLink(const std::string& filename, TgobArray* g) : TdataLink(g) { open(filename); }

// The timer callback keeps this pointer, which is one reason the link must stay uncopyable.
TdataLink::TdataLink(TgobArray* g) : sc(std::make_unique<TsqlCore>()), intLinkField(defaultIntField()) {
    setG(g);
    timer.onTimer = [this] { commitChange(); };
}

// The pending edit is committed before the drawing is written back, so that the written file
// includes it. Exceptions stop here because one leaving a destructor ends the program; step names
// the stage that failed.
TdataLink::~TdataLink() {
    const char* step = "commit";
    try {
        commitChange();
        step = "write back";
        // A drawing the front read by name keeps its changes only when written back.
        if (sc->kind() == TsourceKind::drawing && !sc->updateoriginal())
            reportError("TdataLink destroy: " + std::string(step) + "\r" + sc->database());
        step = "free";
        sc.reset();
    } catch (const std::exception&) {
        reportError("TdataLink destroy: " + std::string(step) + "\r" + pendingValue + "\r" + lastwhere + "\r" +
                    std::to_string(pendingCol));
    }
}

std::string TdataLink::defaultIntField() { return showQV3id ? "qv_id" : "link id"; }

// The front binds files that exist and server databases (".myd", ".mdf") by name.
void TdataLink::open(const std::string& filename) {
    // Set before setname, so that the mode already applies when the file is bound; writesCells
    // reads it later as well.
    sc->xlMode = isWorkbook(os->getFileType(filename));
    sc->setname(filename);
    valid = sc->valid();
}

void TdataLink::setG(TgobArray* g) {
    fg = g;
    // A layer that already has columns is left unchanged, so assigning it again does not renumber
    // its objects.
    if (!g || showQV3id || (g->columns() && g->columns()->count() > 0)) return;
    const int col = g->addColumn("link id", "0", 1);
    for (int i = 0; i < g->getcount(); ++i) g->getItem(i)->setcol(col, std::to_string(i + 1));
}

// --- the definition ---

std::string TdataLink::getdef() const {
    std::string def = "file=" + definitionValue(os->enToken(projectFolder(), sc->database()));
    if (sc->tables().count() > 0) def += ",table=" + definitionValue(sc->table());
    def += ",ext field=" + definitionValue(extLinkField) + ",int field=" + definitionValue(intLinkField);
    if (!accessForm.empty()) def += ",access form=" + definitionValue(accessForm);
    return def;
}

// Items are handled in the order they stand: "table" and "ext field" are checked against the table
// that "file" opened, so "file" has to come first, as getdef writes it.
void TdataLink::setdef(const std::string& value) {
    valid = false;
    intLinkField = defaultIntField();
    std::string rest = value;
    while (!rest.empty()) {
        const std::string item = Tos::GetnextEx(rest, ',');
        const std::size_t eq = item.find('=');
        const std::string key = Tos::Trim(item.substr(0, eq));
        // An item without an equals sign becomes a key with an empty value, since substr then
        // takes the whole item as the key.
        const std::string v = eq == std::string::npos ? std::string() : Tos::Trim(item.substr(eq + 1));
        if (key == "file") {
            sc->clear();
            open(os->detoken(projectFolder(), v));
        } else if (key == "table") {
            // This can only turn valid off: a table name the file does not hold leaves the link
            // invalid and selects nothing.
            valid = valid && sc->tables().indexOf(v) >= 0;
            if (valid) sc->settable(v);
        } else if (key == "ext field") {
            const int col = sc->fields().indexOf(v);
            extLinkField = v;
            // An empty name, or one an open table lacks, becomes the first field. Without a valid
            // table an unknown name is kept as written, so that getdef can still return it.
            if (v.empty() || (valid && col < 0)) extLinkField = sc->fields().count() > 0 ? sc->fields()[0] : "";
            else if (col >= 0) extLinkField = sc->fields()[col];
        } else if (key == "int field") {
            const bool column = fg && fg->columns() && fg->columns()->indexOf(v) >= 0;
            // The condition groups as (built-in name or layer column) ? v : "caption", so any
            // other name ends as the caption.
            intLinkField = linkValueRow(v) || column ? v : "caption";
        } else if (key == "access form") {
            accessForm = v;
        }
    }
}

// --- link values and the row index ---

std::string TdataLink::getID(const Tgob& g) {
    // Built-in names are tried first, so a layer column called "z" or "caption" is not reached
    // through the link.
    if (const TlinkValueRow* row = linkValueRow(intLinkField)) return row->value(g);
    const Tcolumns* columns = fg ? fg->columns() : nullptr;
    if (!columns || columns->count() == 0) return {};
    int col = columns->indexOf(intLinkField);
    if (col < 0) {
        intLinkField = columns->getName(0);
        col = 0;
    }
    return g.getcol(col);
}

void TdataLink::refreshIndex() {
    indexList.clear();
    if (extLinkField.empty()) return;
    // Recorded before the column is looked up, so a link column missing from the table does not
    // make positionOn rebuild the index each time.
    lastExtLinkField = extLinkField;
    const int col = sc->fields().indexOf(extLinkField);
    if (col < 0) return;
    TStringList values;
    sc->getColumnValues(col, values);
    indexList.assign(std::move(values));
}

void TdataLink::validateLinkField() {
    if (!extLinkField.empty() && sc->fields().indexOf(extLinkField) >= 0) return;
    extLinkField = sc->fields().count() > 0 ? sc->fields()[0] : "";
}

// --- positioning ---

void TdataLink::restoreRows() {
    if (!narrowed) return;
    sc->setFilter(sc->getFilter());
    narrowed = false;
}

bool TdataLink::positionOn(const std::string& value) {
    // Reset first, so that a row found by the back end, which has no index number, leaves -1 and
    // not the number of an earlier row.
    currentRow = -1;
    restoreRows();
    // Catches a link column changed since the index was built, whose row numbers would belong to
    // other values.
    if (lastExtLinkField != extLinkField) refreshIndex();
    const int row = indexList.rowOf(value);
    if (row >= 0 && sc->GoToRow(row)) {
        currentRow = row;
        return true;
    }
    // Set before the lookup and whatever its result, because a failed lookup may also leave the
    // table without its usual rows.
    narrowed = true;
    return sc->getRow(extLinkField, value);
}

bool TdataLink::addRow(const std::string& value) {
    if (!sc->NewRow(extLinkField, value)) return false;
    // restoreRows does nothing unless this is set; it is needed here so that the index is rebuilt
    // from all the rows and not from the new one alone.
    narrowed = true;
    restoreRows();
    refreshIndex();
    return true;
}

bool TdataLink::getRow(Tgob* g) {
    if (indexList.empty()) refreshIndex();
    // The same object returns at once without a new lookup; ClearLast is the way to force one.
    if (g && g == lastG) return true;
    validRecord = false;
    // Has to come before fcurrentID, lastG and lastwhere change, or the edit would go to the new
    // object's row.
    commitChange();
    fcurrentID = g ? getID(*g) : std::string();
    bool reached = false;
    if (!fcurrentID.empty()) {
        validateLinkField();
        // Without a current object the table is read again; an index of 10 values against 11 rows
        // is then rebuilt.
        if (!lastG) {
            sc->refresh();
            if (indexList.count() != sc->rows()) refreshIndex();
        }
        reached = positionOn(fcurrentID);
        // The added row is looked up like any other, so currentRow is set from the rebuilt index
        // and validRecord is true only if the row is really found.
        if (!reached && allownew && addRow(fcurrentID)) validRecord = reached = positionOn(fcurrentID);
    }
    // A failure, a null object or an empty link value clears the current object, after which
    // setValue refuses edits.
    lastG = reached ? g : nullptr;
    lastwhere = reached ? sc->matchCondition(extLinkField, fcurrentID) : std::string();
    return reached;
}

void TdataLink::ClearLast() {
    commitChange();
    lastG = nullptr;
}

// Tries the objects in layer order and positions the table for each one with a link value, so the
// cost grows with the layer. It calls positionOn and not getRow, so no rows are added for objects
// without one.
int TdataLink::FindFromDataValue(const std::string& key, const std::string& value) {
    if (!fg || sc->fields().indexOf(key) < 0) return -1;
    // Must precede clearing lastG, without which commitChange writes nothing.
    commitChange();
    // The table leaves the current object's row.
    lastG = nullptr;
    validateLinkField();
    for (int i = 0; i < fg->getcount(); ++i) {
        const std::string id = getID(*fg->getItem(i));
        if (!id.empty() && positionOn(id) && sc->getCol(key) == value) return i;
    }
    return -1;
}

// --- values and edits ---

std::string TdataLink::getValue(int col) {
    const std::string value = sc->getcol(col);
    if (!isWorkbook(sc->format()) || !isDateType(sc->getFieldType(col))) return value;
    double days = 0;
    if (!Tos::StrToDoubleUK(value, days)) return value;
    // The fraction, the time of day, is cut off: 45000.75 is formatted as day 45000. Text that is
    // not a number was returned unchanged above.
    return dayNumberText(std::trunc(days), 9);
}

bool TdataLink::setValue(int col, const std::string& value) {
    if (!lastG || col < 0 || col >= sc->cols()) return false;
    // Each edit restarts the delay, so typing in one column gives one write of the last value.
    timer.stop();
    // Has to run before pendingCol and pendingValue are overwritten: an edit of column 3 after one
    // of column 2 writes column 2 first.
    if (col != pendingCol) commitChange();
    pendingCol = col;
    pendingValue = value;
    timer.start();
    return true;
}

bool TdataLink::writesCells() const { return sc->xlMode || sc->kind() == TsourceKind::drawing; }

bool TdataLink::writePending() {
    if (pendingCol >= sc->fields().count()) return false;
    if (writesCells()) {
        // A row found only by the back end has no number to address a cell by, so the write counts
        // as failed and is reported.
        if (currentRow < 0) return false;
        sc->setitem(pendingCol, currentRow, pendingValue);
        return true;
    }
    // An empty condition would not tie the statement to one object's row, so it is refused.
    return !lastwhere.empty() && sc->setColumnValue(sc->fields()[pendingCol], lastwhere, pendingValue);
}

void TdataLink::commitChange() {
    if (pendingCol < 0 || !lastG || sc->IsIndexed(pendingCol)) return;
    // Stops the delay when the commit comes from elsewhere, so that the timer does not fire for an
    // edit already handled.
    timer.stop();
    if (!writePending()) {
        // The column may lie outside the fields, which is one of the reasons writePending fails,
        // so the name is looked up only within range.
        const std::string field = pendingCol < sc->fields().count() ? sc->fields()[pendingCol] : std::string();
        reportError(numbersText("Tdatalink commitChange:", {static_cast<double>(pendingCol),
                                                            static_cast<double>(sc->fields().count())}) +
                    "\r" + field + "\r" + lastwhere + "\r" + pendingValue);
    }
    pendingCol = -1;
    pendingValue.clear();
}
