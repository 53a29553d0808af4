/*
 * Puts one front object, sc, over a data file, a database table or a drawing layer and turns its
 * columns into the definitions in fcols. Each new source starts with clear() and reaches init(),
 * which reads the front's columns, so a database has no definitions before setTable. Rows go out
 * through getrow, which fills the shared list a; edits come in through edit and go to sc or to the
 * joined external table. Commands that add, remove, move or rename columns change the source and
 * then call rebuild, which keeps fcols in step with sc; row and filter commands only notify. ftype
 * 1 marks a drawing and selects its special branches.
 */
#include "data_ui/p_dataStr.h"

#include <exception>

#include "data_ui/p_gridCells.h"
#include "data_ui/p_tableDialogs.h"
#include "database/i_sql_core.h"
#include "database/i_sql_core_dates.h"
#include "foundation/i_base_os.h"
#include "foundation/i_base_report.h"
#include "foundation/i_base_savefile.h"
#include "foundation/i_base_units.h"
#include "project/p_dataLink.h"
#include "vector/i_Dra_gob.h"
#include "vector/i_Dra_layer.h"
#include "vector/i_Dra_write.h"

namespace {

// File types whose one table is chosen with the file: drawing, dBase, CSV.
bool singleTable(int type) { return type == 1 || type == 15 || type == 27; }

struct TpseudoColumn {
    int width;
    bool readOnly, multiline;
};
// "object type", "style number", "caption", then "z" or "qv_id", then "qv_id".
TpseudoColumn pseudoColumn(int n) {
    switch (n) {
        case 0: return {80, true, false};
        case 1: return {40, false, false};
        case 2: return {140, false, true};
        case 3: return {showZ ? 60 : 80, false, false};
        default: return {80, false, false};
    }
}

// Changes only a to z and keeps the length, so a position found in the upper-case copy is also
// valid in the original text; replaceToken depends on that.
std::string upper(std::string s) {
    for (char& ch : s)
        if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 'a' + 'A');
    return s;
}

// Every occurrence of token (any letter case) replaced by value.
void replaceToken(std::string& text, const std::string& token, const std::string& value) {
    const std::string key = upper(token);
    // The search goes on behind the inserted value. A caption that itself reads "[#caption]" is
    // therefore put in once and not found again, which would keep the loop running for ever.
    for (std::size_t at = upper(text).find(key); at != std::string::npos; at = upper(text).find(key, at + value.size()))
        text.replace(at, token.size(), value);
}

constexpr int kPolygon = 6, kLine = 2;

bool isWorkbook(const TsqlCore& sc) { return sc.xlMode || sc.format() == 24 || sc.format() == 162; }
bool isDateType(int type) { return type == 9 || type == 11; }

// The link's permission to add rows, off while it lives.
class TnoNewRows {
public:
    // The former permission is kept and put back by the destructor, so an early return restores it
    // too, and a link that was already barred from adding rows stays barred.
    explicit TnoNewRows(TdataLink& link) : flink(link), was(link.allownew) { link.allownew = false; }
    ~TnoNewRows() { flink.allownew = was; }
    // Not copyable, since a second guard with the same saved value would restore the permission at
    // the wrong time.
    TnoNewRows(const TnoNewRows&) = delete;
    TnoNewRows& operator=(const TnoNewRows&) = delete;

private:
    TdataLink& flink;
    bool was;
};

}  // namespace

TdataStr::TdataStr() = default;
TdataStr::~TdataStr() = default;

// --- binding ---

void TdataStr::clear() {
    // fname, ftable and ftype keep their values here; the binding methods overwrite them as they
    // need.
    sc.reset();
    fg = nullptr;
    fcols.setcount(0);
    a.clear();
    ffiltered = false;
    protectedColumns = 0;
}

void TdataStr::setname(const std::string& file) {
    clear();
    fname = file;
    ftype = os->getFileType(file);
    sc = std::make_unique<TsqlCore>();
    sc->selectionOnly = selectionOnly;
    sc->setname(file);
    if (singleTable(ftype)) setTable(sc->table());
}

void TdataStr::setConnection(const std::string& text) {
    clear();
    fname = text;
    sc = std::make_unique<TsqlCore>();
    sc->setAdoStr(text);
    ftype = sc->format();
}

void TdataStr::setTable(const std::string& name) {
    if (!sc) return;
    ftable = name;
    // A single-table file has its table already, so the front is asked to choose one only for the
    // other types. init() follows in both cases.
    if (!singleTable(ftype)) sc->settable(name);
    init();
}

void TdataStr::setGob(TgobArray* array) {
    clear();
    fname.clear();
    ftable.clear();
    // Set before the null test: without an array the type is still that of a drawing, but sc stays
    // empty and the other methods then do nothing.
    ftype = 1;
    fg = array;
    if (!array) return;
    sc = std::make_unique<TsqlCore>(array, selectionOnly);
    init();
}

TgobArray* TdataStr::layer() const { return sc ? sc->layer() : nullptr; }

void TdataStr::init() {
    protectedColumns = sc ? sc->protectedColumns() : 0;
    // Only a drawing has leading columns of its own. With 0 here the column arithmetic elsewhere
    // also holds for files and databases.
    if (ftype != 1) protectedColumns = 0;
    fcols.setcount(0);
    if (!sc) return;
    // With 5 protected columns and 8 in the front, justBasics gives min(5, 8) = 5 definitions, the
    // objects' own columns without the attributes.
    const int count = justBasics ? std::min(protectedColumns, sc->cols()) : sc->cols();
    const TgobArray* array = layer();
    const Tcolumns* attributes = array ? array->columns() : nullptr;
    for (int n = 0; n < count; ++n) {
        Tcolumn& c = *fcols.Add(1);
        c.name = sc->fields()[n];
        c.settype(sc->getFieldType(n));
        c.width = 80;
        c.Default.clear();
        c.readOnly = readonly;
        if (ftype != 1) continue;
        // Columns below protectedColumns take fixed widths and flags. The later ones take theirs
        // from the layer: with 5 protected columns, table column 7 reads attribute column 2. A
        // column beyond the layer's attributes keeps the plain values set above.
        if (n < protectedColumns) {
            const TpseudoColumn p = pseudoColumn(n);
            c.width = p.width;
            c.readOnly = readonly || p.readOnly;
            c.multiline = p.multiline;
        } else if (attributes && n - protectedColumns < attributes->count()) {
            const Tcolumn& source = *attributes->getitem(n - protectedColumns);
            c.width = source.width;
            c.Default = source.Default;
            c.pickList = source.pickList;
        }
    }
    // The external columns have to come last: internalColumns() is used everywhere as the offset
    // of the first one.
    if (linked()) addExternalColumns();
}

// --- the linked external table ---

bool TdataStr::linked() const {
    // The front's type, justBasics and the link's state are all tested on each call, so a link
    // that turns invalid stops the external branches at once, without a rebuild.
    return sc && ftype == 1 && !justBasics && dataLink && dataLink->valid && dataLink->sc;
}

int TdataStr::internalColumns() const { return sc ? sc->cols() : 0; }

void TdataStr::addExternalColumns() {
    TsqlCore& ext = *dataLink->sc;
    for (int n = 0; n < ext.fields().count(); ++n) {
        Tcolumn& c = *fcols.Add(1);
        c.isExternal = true;
        c.name = ext.fields()[n];
        c.settype(ext.getFieldType(n));
        c.Default.clear();
        c.width = 80;
        c.tag = 3;
        // Indexed fields of the external table are shown but not editable.
        c.readOnly = ext.IsIndexed(n);
    }
    // The two field names are passed by reference, so dataLink ends up with the exact names of the
    // columns chosen. The tags 1 and 2 set there replace the 3 given above.
    findLinkColumns(fcols, dataLink->intLinkField, dataLink->extLinkField, intlinkCol, extLinkCol);
    for (int col : {intlinkCol, extLinkCol})
        if (col >= 0) fcols.getitem(col)->isLink = true;
}

std::string TdataStr::linkValue(int row) {
    Tgob* object = linked() && row >= 0 && row < sc->rows() ? sc->rowObject(row) : nullptr;
    return object ? dataLink->getID(*object) : std::string();
}

void TdataStr::appendExternalValues(Tgob* object) {
    // Looking up a row for display must not create one in the external table, so the permission is
    // off until this method returns.
    const TnoNewRows fetching(*dataLink);
    const int count = fcols.count() - internalColumns();
    // Position of the link column among the external ones: with 8 internal columns and extLinkCol
    // 10 it is 2. Without a link column it is negative and matches no n below.
    const int linkAt = extLinkCol - internalColumns();
    if (object && dataLink->getRow(object)) {
        for (int n = 0; n < count; ++n) a.add(dataLink->getValue(n), valueOfRecord);
        // getrow has already put the internal values into the list, so the external ones start at
        // index internalColumns(). currentLink is filled only when a record was found.
        if (linkAt >= 0 && linkAt < count) currentLink = a[internalColumns() + linkAt];
        return;
    }
    const std::string id = object ? dataLink->getID(*object) : std::string();
    for (int n = 0; n < count; ++n) {
        // Without a record the link column still shows the object's link value, in its own state,
        // while the other cells are empty. The row thus keeps as many cells as there are columns.
        if (n == linkAt && !id.empty()) a.add(id, linkValueOnly);
        else a.add("", noRecord);
    }
}

bool TdataStr::editExternal(int col, int row, const std::string& value) {
    const int n = col - internalColumns();
    Tgob* object = row >= 0 && row < sc->rows() ? sc->rowObject(row) : nullptr;
    if (!object) return false;
    {
        // The guard lives only for the lookup. The inner block ends it, so the link has its former
        // permission back before setValue runs.
        const TnoNewRows editing(*dataLink);
        if (!dataLink->getRow(object)) return false;
    }
    TsqlCore& ext = *dataLink->sc;
    double days = 0;
    // Only workbook sources have their dates checked here. An empty value passes, which lets a
    // date be emptied; days serves the test alone, and the text goes on to the link as it was
    // typed.
    if (isWorkbook(ext) && isDateType(ext.getFieldType(n)) && !value.empty() && !readDateText(value, days)) {
        reportError(os->wd("data", "Not a date (yyyy-mm-dd)") + ": \"" + value + "\" (" + ext.fields()[n] + ")");
        return false;
    }
    return dataLink->setValue(n, value);
}

bool TdataStr::newExternalRecord(const std::string& value) {
    if (!linked() || value.empty()) {
        reportSound();
        return false;
    }
    const bool added = dataLink->sc->NewRow(dataLink->extLinkField, value);
    // The link is refreshed whether or not the row was added, and before onRowsChanged, because
    // displays that fetch rows in answer to that event go through the link again.
    dataLink->ClearLast();
    dataLink->refreshIndex();
    if (onRowsChanged) onRowsChanged(this);
    return added;
}

void TdataStr::rebuild() {
    if (!sc) return;
    // The front is refreshed before init(), which reads the column count, names and types from it.
    // The event comes last, so listeners find the new definitions.
    sc->refresh();
    init();
    if (onColumnsChanged) onColumnsChanged(this);
}

void TdataStr::rowsChanged() {
    if (onRowsChanged) onRowsChanged(this);
    if (onPostRowsChanged) onPostRowsChanged(this);
}

int TdataStr::attributeIndex(int col) const {
    const TgobArray* array = layer();
    // The result is -1 for protected columns, for external ones and for sources without a layer,
    // so callers use it as the test for an attribute column. With 5 protected columns and 3
    // attributes, column 7 gives 2 and column 8 gives -1.
    if (!array || !array->columns() || col < protectedColumns) return -1;
    const int index = col - protectedColumns;
    return index < array->columns()->count() ? index : -1;
}

// --- rows ---

int TdataStr::getrows() const { return sc ? sc->rows() : 0; }

const TStringList& TdataStr::getrow(int index) {
    // The returned reference is to this one list, refilled by each call; a caller that needs two
    // rows at a time has to copy the first.
    a.clear();
    if (!sc || index < 0 || index >= sc->rows()) return a;
    sc->GoToRow(index);
    for (int col = 0; col < sc->cols(); ++col) a.add(sc->getitem(col, index), valueOfRecord);
    // Emptied before the external part, so a row without an external record does not keep the link
    // value of the row fetched before it.
    currentLink.clear();
    if (linked()) appendExternalValues(sc->rowObject(index));
    return a;
}

int TdataStr::findGobRow(int row) const { return sc ? sc->objectIndex(row) : -1; }

Tgob* TdataStr::navigateObject(int row) const {
    const TgobArray* array = layer();
    const int index = findGobRow(row);
    if (!array || index < 0 || index >= array->getcount()) return nullptr;
    Tgob* object = sc->rowObject(row);
    // The position alone does not prove that the row is current. If the layer has been changed
    // meanwhile, another object may stand there, so the pointers are compared as well.
    return array->getItem(index) == object ? object : nullptr;
}

void TdataStr::edit(int col, int row, const std::string& value) {
    // Reset first, so that in onEdited the flag tells whether this edit went to a drawing object.
    // External edits leave it false.
    isGobChange = false;
    if (!sc) return;
    if (isExternalColumn(col)) {
        if (editExternal(col, row, value) && onEdited) onEdited(this);
        return;
    }
    sc->setitem(col, row, value);
    if (ftype == 1) isGobChange = true;
    // Raised after the cell is written and before onEdited, so a handler can already read the new
    // link value from the row.
    if (ftype == 1 && linked() && col == intlinkCol && onChangeLink) onChangeLink(this);
    if (onEdited) onEdited(this);
}

void TdataStr::newRow() {
    if (!sc) return;
    // The cell is addressed one row past the end: with 3 rows, numbered 0 to 2, the write goes to
    // row 3.
    sc->setitem(0, sc->rows(), "");
    rowsChanged();
}

// --- structural commands ---

bool TdataStr::deleteColumn(int col) {
    // The last remaining column is kept. In a drawing only attribute columns may go, so the
    // protected and the external ones are refused by the next test.
    if (!sc || sc->cols() < 2) return false;
    if (ftype == 1 && attributeIndex(col) < 0) return false;
    // The front's answers differ by kind: the column count tells.
    const int before = sc->cols();
    sc->deleteColumn(col);
    rebuild();
    return sc->cols() < before;
}

bool TdataStr::insertColumn(int col, const std::string& name, int ftType, const std::string& Default) {
    if (!sc) return false;
    // A drawing's new column cannot come before its protected ones: asked for position 2 with 5
    // protected columns, it goes to 5.
    const int at = ftype == 1 ? std::max(col, protectedColumns) : std::max(col, 0);
    const bool formula = isFormula(Default);
    // The column is created empty when the default is a formula. The values follow after
    // rebuild(), because setValues checks the column number against the front's count, which must
    // include the new column by then.
    sc->insertColumn(at, name, formula ? "" : Default, ftType);
    rebuild();
    if (formula) {
        setValues(at, Default);
        rowsChanged();
    }
    return sc->fields().indexOf(name) >= 0;
}

bool TdataStr::addColumn(const std::string& name, int ftType, const std::string& Default) {
    if (!sc) return false;
    const bool formula = isFormula(Default);
    sc->addColumn(name, formula ? "" : Default, ftType);
    rebuild();
    // The front decides where the column goes, so it is looked up by name after the rebuild.
    const int col = sc->fields().indexOf(name);
    if (formula && col >= 0) {
        setValues(col, Default);
        rowsChanged();
    }
    return col >= 0;
}

bool TdataStr::moveColumn(int col, bool left) {
    if (!sc) return false;
    const int other = left ? col - 1 : col + 1;
    const int first = ftype == 1 ? protectedColumns : 0;
    // Both places must be movable: with 5 protected columns, column 5 cannot go left, since 4 is
    // protected. External columns lie at or beyond sc->cols() and are refused too.
    if (col < first || other < first || col >= sc->cols() || other >= sc->cols()) return false;
    const std::string name = sc->fields()[col];
    sc->swapColumns(col, other);
    rebuild();
    // Success is judged by where the name stands after the re-read, not by an answer of the front.
    return sc->fields().indexOf(name) == other;
}

bool TdataStr::storeColumnWidth(int col, int width) {
    if (!sc || ftype != 1 || col < protectedColumns) return false;
    try {
        const int index = attributeIndex(col);
        // Caught a few lines below, so a column without a layer attribute is reported in the same
        // way as an exception from the layer.
        if (index < 0) throw std::out_of_range("no attribute column " + std::to_string(col - protectedColumns));
        layer()->getColumns().getitem(index)->width = width;
        layer()->setChanged(true);
        return true;
    } catch (const std::exception& e) {
        reportError(*this, std::string("The column width could not be stored: ") + e.what());
        return false;
    }
}

void TdataStr::setPickList(int col, const TStringList& list) {
    if (!sc || col < 0 || col >= fcols.count()) return;
    // The shown definition takes the list for any column, external ones included; the layer's copy
    // is changed only when the column is an attribute.
    fcols.getitem(col)->pickList = list;
    sc->setchanged(true);
    const int index = attributeIndex(col);
    if (index >= 0) layer()->getColumns().getitem(index)->pickList = list;
}

void TdataStr::setDefault(int col, const std::string& value) {
    const int index = attributeIndex(col);
    if (index < 0) return;
    layer()->getColumns().getitem(index)->Default = value;
    fcols.getitem(col)->Default = value;
    layer()->setChanged(true);
}

bool TdataStr::renameColumn(int col, const std::string& name) {
    const int index = attributeIndex(col);
    // A name already in use is refused because columns are found by name elsewhere, as in
    // addColumn and moveColumn. Giving a column its present name is refused by the same test.
    if (index < 0 || name.empty() || sc->fields().indexOf(name) >= 0) return false;
    layer()->getColumns().getitem(index)->name = name;
    layer()->setChanged(true);
    rebuild();
    return true;
}

// --- row commands ---

bool TdataStr::deleteRow(int row) {
    if (!sc) return false;
    const bool done = sc->deleterow(row);
    // The events are raised even when the front refused, so the displays always show what the
    // front now holds.
    rowsChanged();
    return done;
}

bool TdataStr::moveRow(int row, bool up) {
    if (!sc) return false;
    const int other = up ? row - 1 : row + 1;
    if (row < 0 || other < 0 || row >= sc->rows() || other >= sc->rows()) return false;
    const bool done = sc->swapRows(row, other);
    rowsChanged();
    return done;
}

bool TdataStr::insertRow(int row, bool asCopy) {
    if (!sc) return false;
    const bool done = sc->insertNewRow(row, asCopy);
    rowsChanged();
    return done;
}

void TdataStr::deleteAllRows() {
    if (!sc) return;
    // Going downwards keeps the remaining indexes valid, since a deletion moves only the rows
    // after it. The filter call that follows raises the row events.
    for (int row = sc->rows() - 1; row >= 0; --row) sc->deleterow(row);
    applyFilters({});
}

// --- filter and order ---

bool TdataStr::applyFilters(const std::vector<TcolumnConditions>& conditions) {
    if (!sc) return false;
    std::vector<TsqlCondition> list;
    // The conditions are worked out into a local list before the source is touched, so a broken
    // one leaves the present filter in force.
    if (!filterConditions(conditions, list)) {
        reportError(*this, "The filter holds a condition that is none");
        return false;
    }
    if (ftype == 1) {
        // The object filter reads a text value between single quotes as it stands.
        TStringList lines;
        for (const TsqlCondition& c : list) {
            std::string value = c.value;
            if (c.op == "LIKE") value = containsValue(value);
            // Column AGE with the operator > and the value 5 becomes the line AGE=> '5'.
            lines.add(c.column + "=" + c.op + " '" + value + "'");
        }
        sc->setObjectFilter(lines);
        ffiltered = !list.empty();
    } else {
        // A refused filter returns before ffiltered changes and before any event is raised.
        if (!sc->setFilter(list)) return false;
        ffiltered = !sc->getFilter().empty();
    }
    rowsChanged();
    return true;
}

void TdataStr::sort(int col, bool ascending) {
    if (!sc || ftype != 1) return;
    sc->sortObjects(col, ascending);
    rowsChanged();
}

// --- values ---

bool TdataStr::isFormula(const std::string& value) const {
    // Only the first "[" and the first "]" count. "[#area]" is a formula because of its "#",
    // "[width]" only if the source has a field of that name; a text such as "see [note]" otherwise
    // stays plain.
    const std::size_t open = value.find('['), close = value.find(']');
    if (open == std::string::npos || close == std::string::npos || open > close) return false;
    const std::string inner = value.substr(open + 1, close - open - 1);
    return (!inner.empty() && inner[0] == '#') || (sc && sc->fields().indexOf(inner) >= 0);
}

std::string TdataStr::objectTokens(const std::string& value, Tgob* object) const {
    std::string text = value;
    const bool polygon = object && object->obType() == kPolygon;
    const bool line = object && (object->obType() == kLine || polygon);
    // Only polygons have an area here; lines and polygons have a length. Any other object, or
    // none, gives "0", so a calculation around the token still finds a number. An area of 25000
    // gives 2.5 hectares before formatting. Bracketed field names are left in the text.
    const double area = polygon ? object->area() : 0;
    replaceToken(text, "[#caption]", object ? object->caption() : "");
    replaceToken(text, "[#qv_id]", object ? object->id() : "");
    replaceToken(text, "[#area]", polygon ? Tos::DoubleToStringUK(area, units->areaDecPlaces) : "0");
    replaceToken(text, "[#hectares]", polygon ? Tos::DoubleToStringUK(area / 10000, units->areaDecPlaces) : "0");
    replaceToken(text, "[#length]",
                 line ? Tos::DoubleToStringUK(object->lineLength(), units->LinearDecPlaces) : "0");
    return text;
}

void TdataStr::setValues(int col, const std::string& value) {
    if (!sc || col < 0 || col >= sc->cols()) return;
    if (!isFormula(value)) {
        sc->setValuesTo(col, value);
        return;
    }
    // The front reports a failure.
    sc->setCalculated(col, [&](int row) { return ftype == 1 ? objectTokens(value, sc->rowObject(row)) : value; });
}

bool TdataStr::exportUnique(int col, const std::string& filename) {
    if (!sc || col < 0 || col >= sc->cols() || sc->rows() == 0) return false;
    TStringList values;
    uniqueColumnValues(*sc, sc->fields()[col], values);
    std::string text;
    for (int i = 0; i < values.count(); ++i) text += values[i] + "\n";
    if (saveFileAtomically(filename, text)) return true;
    reportError(*this, "The file \"" + filename + "\" could not be written");
    return false;
}

bool TdataStr::saveExtract(const std::string& filename) {
    const TgobArray* array = layer();
    if (!array || filename.empty()) return false;
    TiList positions;
    // Positions are gathered in row order and rows without a layer position are skipped, so the
    // current filter decides what is copied.
    for (int row = 0; row < sc->rows(); ++row)
        if (const int index = findGobRow(row); index >= 0) positions.push_back(index);
    TgobArray extract;
    extract.copy(*array, positions);
    TwriteDra writer;
    writer.anystate = true;
    if (writer.write(extract, filename)) return true;
    reportError(*this, "The file \"" + filename + "\" could not be written");
    return false;
}

// --- link columns ---

void findLinkColumns(Tcolumns& columns, std::string& internalField, std::string& externalField, int& intlinkCol,
                     int& extLinkCol) {
    intlinkCol = extLinkCol = -1;
    int firstInternal = -1, firstExternal = -1;
    for (int i = 0; i < columns.count(); ++i) {
        Tcolumn& c = *columns.getitem(i);
        // The references pick the internal or the external set of variables, so one loop serves
        // both sides. The first column is remembered for the fallback, and of several matching
        // names the first wins.
        const std::string& field = c.isExternal ? externalField : internalField;
        int& found = c.isExternal ? extLinkCol : intlinkCol;
        int& first = c.isExternal ? firstExternal : firstInternal;
        if (first < 0) first = i;
        if (found < 0 && upper(c.name) == upper(field)) found = i;
    }
    if (extLinkCol < 0) extLinkCol = firstExternal;
    if (intlinkCol < 0) intlinkCol = firstInternal;
    if (extLinkCol >= 0) {
        // With the field "id" and a column "ID" the field becomes "ID". After a fallback it takes
        // the name of the column used instead, so field and column agree from here on.
        externalField = columns.getitem(extLinkCol)->name;
        columns.getitem(extLinkCol)->tag = 2;
    }
    if (intlinkCol >= 0) {
        internalField = columns.getitem(intlinkCol)->name;
        columns.getitem(intlinkCol)->tag = 1;
    }
}
