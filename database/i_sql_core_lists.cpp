// TsqlCore: whole columns, distinct values, totals, minimum and maximum. The value lists
// the front builds itself are one value a line, each followed by a carriage return.
#include "database/i_sql_core.h"

#include "database/i_sqlite_read.h"
#include "foundation/i_base_os.h"
#include "foundation/i_base_text.h"

namespace {

double numberOrZero(const std::string& text) {
    double value = 0;
    // The locale's form is tried first, then the one with a point. The whole "or" is the test of
    // the conditional, so 0 is returned when both fail, whatever they left in value.
    return os->StrToDouble(text, value) || Tos::StrToDoubleUK(text, value) ? value : 0;
}

}  // namespace

std::string TsqlCore::cellText(int col, int row) {
    // Stored text comes straight from the source, while getitem gives the display form, with
    // floats cut to decplaces and "n/a" outside the table.
    return caps().storedListCells ? source->storedText(col, row) : getitem(col, row);
}

std::string TsqlCore::getColumnValue(const std::string& colName, const std::string& wherestr) {
    return source ? source->columnValue(colName, wherestr) : std::string();
}

const TmemStream* TsqlCore::getColumnMem(const std::string& colName, const std::string& wherestr) {
    return caps().blobs ? source->columnMem(colName, wherestr) : nullptr;
}

std::string TsqlCore::getColumnValues(int col) {
    if (caps().columnLists) return source->columnValues(col);
    TStringList list;
    getColumnValues(col, list);
    std::string joined;
    // The last value gets its carriage return too, so "a" and "b" give "a\rb\r" and an empty list
    // gives an empty text.
    for (int i = 0; i < list.count(); ++i) joined += list[i] + "\r";
    return joined;
}

void TsqlCore::getColumnValues(int col, TStringList& list) {
    // Leaves before the clear below, so the source receives the list with whatever it already
    // holds.
    if (caps().columnLists) return source->columnValues(col, list);
    list.clear();
    if (col < 0) return;
    list.beginUpdate();
    for (int row = 0; row < frows; ++row) list.add(cellText(col, row));
    list.endUpdate();
}

void TsqlCore::getKeyValues(int col1, int col2, TStringList& list) {
    list.clear();
    if (caps().columnLists) return source->keyValues(col1, col2, list);
    if (col1 < 0 || col2 < 0) return;
    for (int row = 0; row < frows; ++row) list.add(cellText(col1, row) + "=" + cellText(col2, row));
}

void TsqlCore::getUniqueColumnValues(const std::string& colName, const std::string& wherestr, TStringList& list) {
    if (caps().uniqueLists) return source->uniqueValues(colName, wherestr, list);
    // Distinct by the column's value list; the condition plays no part here.
    list.clear();
    const int col = fields().indexOf(colName);
    if (col < 0) return;
    TStringList values;
    getColumnValues(col, values);
    // The loop compares each value only with the last one kept, so it relies on the sort to put
    // equal texts side by side. Sorted values "a", "A", "b" leave "a" and "b", as ASCII case is
    // ignored.
    values.sort();
    for (int i = 0; i < values.count(); ++i)
        if (list.count() == 0 || lowerAscii(values[i]) != lowerAscii(list[list.count() - 1])) list.add(values[i]);
}

double TsqlCore::getTotal(const std::string& colname, const std::string& wherestr) {
    return source ? source->total(colname, wherestr) : 0;
}

void TsqlCore::getMinMax(int col, double& min, double& max) {
    const int storage = getGenericFieldType(col);
    // Only integer (3) and float (6) columns are left to the source, and only if it can work out
    // extremes; otherwise the cells are gone through one by one.
    if (!caps().extremes || (storage != 3 && storage != 6)) {
        // Every cell read as a number, 0 for one that is none.
        for (int row = 0; col >= 0 && row < frows; ++row) {
            const double value = numberOrZero(getitem(col, row));
            // The first row sets both values, so what the caller had in them does not count. Cells
            // "4", "x" and "9" give a minimum of 0 and a maximum of 9. With no rows or a negative
            // column the loop never runs and both keep the caller's values.
            if (row == 0 || value < min) min = value;
            if (row == 0 || value > max) max = value;
        }
        return;
    }
    source->minMax(col, min, max);
}
