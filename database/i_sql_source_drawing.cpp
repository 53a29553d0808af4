// TsqlDrawingSource: the objects of a drawing layer as a table, and TdrawingColumns.
#include "database/i_sql_source_drawing.h"

#include <array>

#include "database/i_sql_core.h"
#include "foundation/i_base_os.h"
#include "foundation/i_base_units.h"
#include "style/i_style.h"
#include "vector/i_Data_filter.h"
#include "vector/i_Dra_read.h"

namespace {

// Presents the objects of a drawing layer as table rows, with object properties as the leading
// columns and the layer's attributes after them. TdrawingColumns builds that column list and maps
// a table column to the index the object filter understands. TsqlDrawingSource either reads its
// own layer from a file or works on one lent by the caller, and in both cases bind joins layer,
// filter and columns. Rows are the filter's current selection, so count, which runs the search,
// has to precede access by row. Edits go directly to the objects and mark the layer changed.
const TsourceCaps kCaps{.swapRows = true, .columnEdits = true, .columnMoves = true, .rowLists = true, .extremes = true};

// A line's length in metres: metres below a kilometre, kilometres from there.
std::string lengthText(double d) {
    // The unit is chosen on the unrounded length: 1500 is not below 1000, so it is divided to 1.5
    // and shown in km.
    const int decimals = units->LinearDecPlaces;
    return d < 1000 ? os->DoubleToStr(d, decimals) + "m" : os->DoubleToStr(d / 1000, decimals) + "km";
}

// A polygon's area in square metres: square metres below 100, hectares below a square
// kilometre, square kilometres from there.
std::string areaText(double d) {
    // An area of 25000 falls in the middle band and becomes 2.5 Ha; exactly 1000000 is already
    // shown as 1 km2.
    const int decimals = units->areaDecPlaces;
    if (d < 100) return os->DoubleToStr(d, decimals) + "m2";
    if (d < 1000000) return os->DoubleToStr(d / 10000, decimals) + " Ha";
    return os->DoubleToStr(d / 1000000, decimals) + "km2";
}

std::string objectTypeText(Tgob& object) {
    std::string text = styleman->ObjectName(object.obType());
    if (object.obType() == 2) text += "  " + lengthText(object.lineLength());
    if (object.obType() == 6) text += "  " + areaText(object.area());
    return text;
}

}  // namespace

// --- TdrawingColumns ---

TStringList& TdrawingColumns::rebuild() {
    // The order here must agree with filterIndex and recount: three fixed columns, then the
    // optional z and qv_id, then the attributes. The number stored with each name is its field
    // type, which fieldType reads back.
    list.clear();
    list.add("object type", 1);
    list.add("style number", 3);
    list.add("caption", 1);
    if (showZ) list.add("z", 6);
    if (showQV3id) list.add("qv_id", 1);
    if (const Tcolumns* attributes = layer ? layer->columns() : nullptr) {
        for (int i = 0; i < attributes->count(); ++i)
            list.add(attributes->getName(i), attributes->getitem(i)->datatype());
    }
    return list;
}

// With both optional columns shown the count is 5, with neither it is 3. It is the offset between
// table columns and attribute numbers, so it needs recounting after either flag changes.
void TdrawingColumns::recount() { protectedCols = 3 + (showZ ? 1 : 0) + (showQV3id ? 1 : 0); }

int TdrawingColumns::fieldType(int col) const {
    return col >= 0 && col < list.count() ? static_cast<int>(list.object(col)) : -1;
}

int TdrawingColumns::filterIndex(int col) const {
    // The object columns ahead of the attributes; 3 is "z" only with showZ.
    constexpr std::array<int, 5> objectColumns = {pseudoColumn::objectType, pseudoColumn::styleNumber,
                                                  pseudoColumn::caption, pseudoColumn::z, pseudoColumn::id};
    // Attributes are tested first: with neither optional column shown, column 3 is attribute 0,
    // and with both shown, column 6 is attribute 1.
    if (col >= protectedCols) return col - protectedCols;
    // Reached when the id column is shown without z: it then moves up into position 3, where the
    // array has z.
    if (col == 3 && !showZ) return pseudoColumn::id;
    if (col >= 0 && col < static_cast<int>(objectColumns.size())) return objectColumns[static_cast<std::size_t>(col)];
    return pseudoColumn::noColumn;
}

int TdrawingColumns::filterIndex(const std::string& name) const {
    const int col = list.indexOf(name);
    return col < 0 ? pseudoColumn::noColumn : filterIndex(col);
}

// --- TsqlDrawingSource ---

TsqlDrawingSource::TsqlDrawingSource(const std::string& file, bool selectionOnly, TdrawingColumns& columns)
    : ownLayer(std::make_unique<TreadDra>()), fg(ownLayer.get()), columns(columns) {
    // Reading comes before bind, because the column list is built from the attributes of the
    // loaded layer.
    ownLayer->read(*ownLayer, file);
    bind(selectionOnly);
}

TsqlDrawingSource::TsqlDrawingSource(TgobArray& layer, bool selectionOnly, TdrawingColumns& columns)
    : fg(&layer), columns(columns) {
    bind(selectionOnly);
}

// The column object belongs to the caller and outlives this source, so its pointer to the layer is
// cleared before an owned layer is freed.
TsqlDrawingSource::~TsqlDrawingSource() { columns.setLayer(nullptr); }

void TsqlDrawingSource::bind(bool selectionOnly) {
    gob = std::make_unique<TgobFilter>(fg);
    gob->selectionOnly = selectionOnly;
    columns.setLayer(fg);
    columns.rebuild();
}

const TsourceCaps& TsqlDrawingSource::caps() const { return kCaps; }

void TsqlDrawingSource::count(int& cols, int& rows) {
    // The offset is brought up to date first, since the column total adds it to the number of
    // attributes.
    columns.recount();
    cols = (fg->columns() ? fg->columns()->count() : 0) + columns.protectedCount();
    gob->search();
    rows = gob->selG.getcount();
}

// Reports the selection as it stands, without the new search that count makes.
void TsqlDrawingSource::rowsHeld(int& rows) { rows = gob->selG.getcount(); }

bool TsqlDrawingSource::changed() const { return fg->changed(); }

void TsqlDrawingSource::setChanged(bool value) { fg->setChanged(value); }

// A lent layer is not saved here and counts as success, as does an owned layer without changes;
// only an owned, changed layer is written to its file.
bool TsqlDrawingSource::writeBack() { return !ownLayer || !ownLayer->changed() || ownLayer->UpdateFile(); }

std::string TsqlDrawingSource::quotedName(const std::string& name) const { return TsqlBase::quoteName(name); }

std::string TsqlDrawingSource::textLiteral(const std::string& text) const { return TsqlBase::q(text); }

// --- cells ---

bool TsqlDrawingSource::goToRow(int row) {
    gobrow = row;
    return true;
}

std::string TsqlDrawingSource::text(int col, int row) {
    Tgob* object = gob->selG.getItem(row);
    const int index = columns.filterIndex(col);
    switch (index) {
        case pseudoColumn::objectType: return objectTypeText(*object);
        case pseudoColumn::styleNumber: return std::to_string(object->styleNumber);
        case pseudoColumn::caption: return object->caption();
        case pseudoColumn::z: return os->DoubleToStr(object->z(), units->LinearDecPlaces);
        case pseudoColumn::id: return object->id();
        // The remaining indexes are attribute numbers, already reduced by the leading columns.
        default: return object->getcol(index);
    }
}

void TsqlDrawingSource::minMax(int col, double& min, double& max) {
    gob->getMinMax(columns.filterIndex(col), min, max);
}

// --- lookups ---

// The rows become those holding the value; the current row, the first of them.
bool TsqlDrawingSource::findRow(const std::string& idcol, const std::string& value) {
    TStringList one;
    one.add(value);
    gobrow = 0;
    return gob->selectRows(columns.filterIndex(idcol), one);
}

void TsqlDrawingSource::keepRows(const std::string& idcol, const TStringList& values, const TliteralOf&, int& rows) {
    gob->selectRows(columns.filterIndex(idcol), values);
    rows = gob->selG.getcount();
}

// --- cells and rows ---

void TsqlDrawingSource::write(int col, int row, const std::string& value) {
    if (row >= gob->selG.getcount()) return;
    Tgob& g = *gob->selG.getItem(row);
    const int index = columns.filterIndex(col);
    switch (index) {
        case pseudoColumn::styleNumber: g.styleNumber = os->StrToInt(value); break;
        case pseudoColumn::caption: g.setCaption(value); break;
        case pseudoColumn::z: g.setZ(os->StrToDouble(value)); break;
        case pseudoColumn::id: g.setId(value); break;
        default:
            // An index below zero that no case above handles is not an attribute, so the method
            // leaves before the layer is marked changed.
            if (index < 0) return;
            g.setcol(index, value);
            break;
    }
    fg->setChanged(true);
}

bool TsqlDrawingSource::deleteRow(int row, int) {
    gob->Delete(row);
    fg->setChanged(true);
    return true;
}

bool TsqlDrawingSource::swapRows(int rowA, int rowB) {
    const int n = static_cast<int>(gob->selected.size());
    if (rowA < 0 || rowB < 0 || rowA >= n || rowB >= n) return false;
    // Each row keeps its layer position: the rows and the objects at those positions
    // exchange places together.
    gob->selG.Exchange(rowA, rowB);
    // With layer positions 4, 7 and 9 selected, swapping rows 0 and 2 exchanges the objects at
    // positions 4 and 9. The position list itself stays 4, 7, 9 and still fits the exchanged rows.
    fg->Exchange(gob->selected[static_cast<std::size_t>(rowA)], gob->selected[static_cast<std::size_t>(rowB)]);
    fg->setChanged(true);
    return false;
}

// The filter text and the statement builder go unused, because the object filter sets the values
// without SQL.
void TsqlDrawingSource::setAll(int col, const std::string& value, const std::string&, const TupdateOf&) {
    // The filter leaves the object type alone.
    gob->setAll(columns.filterIndex(col), value);
    fg->setChanged(true);
}

// --- columns ---

bool TsqlDrawingSource::rereadColumns() {
    columns.rebuild();
    return true;
}

bool TsqlDrawingSource::insertColumn(int index, const std::string& name, const std::string& Default, int ftType) {
    // The layer counts attributes only: with 5 leading columns, table index 6 becomes attribute
    // index 1.
    fg->insertColumn(index - columns.protectedCount(), name, Default, ftType);
    fg->setChanged(true);
    return false;
}

bool TsqlDrawingSource::addColumn(const std::string& name, const std::string& Default, int ftType) {
    const bool added = fg->addColumn(name, Default, ftType) >= 0;
    fg->setChanged(true);
    return added;
}

bool TsqlDrawingSource::deleteColumn(int col) {
    // The leading columns are properties of the objects, not stored attributes, so they cannot be
    // deleted.
    if (col < columns.protectedCount()) return false;
    fg->DeleteColumn(col - columns.protectedCount());
    fg->setChanged(true);
    return true;
}

bool TsqlDrawingSource::swapColumns(int a, int b, bool& moved) {
    const int protectedCols = columns.protectedCount();
    const int cols = columns.fields().count();
    // Both columns must be attributes, since a leading column has no attribute number to exchange.
    // The caller learns from moved, not from the return value, whether the swap took place.
    moved = a >= protectedCols && b >= protectedCols && a < cols && b < cols;
    if (moved) {
        fg->swapColumns(a - protectedCols, b - protectedCols);
        fg->setChanged(true);
    }
    return false;
}

// --- the objects behind the rows ---

Tgob* TsqlDrawingSource::object(int row) const {
    // A row outside the selection gives null, so callers must test the result before using it.
    return row >= 0 && row < gob->selG.getcount() ? gob->selG.getItem(row) : nullptr;
}

// Translates a row to its position in the whole layer: with positions 4, 7 and 9 selected, row 1
// gives 7. A row out of range gives -1.
int TsqlDrawingSource::objectIndex(int row) const {
    return row >= 0 && row < static_cast<int>(gob->selected.size()) ? gob->selected[static_cast<std::size_t>(row)]
                                                                     : -1;
}

void TsqlDrawingSource::setObjectFilter(const TStringList& lines) { gob->setFilter(lines); }

void TsqlDrawingSource::sortObjects(int col, bool ascending) {
    // The layer itself is passed to the sort, so this counts as an edit of the drawing and not
    // just of the view.
    gob->Sort(*fg, columns.filterIndex(col), ascending);
    fg->setChanged(true);
}
