// Pick lists: a column's own list, "auto" (the column's distinct values) and named lists
// shared by several columns, given as text or by a column of another table.
#include "database/i_sqlite_links.h"

#include "foundation/i_base_os.h"

namespace {

// Builds the pick list of a column or of a named list from rows of the links table, and edits
// those rows. The readers fill one shared member, flist, and most hand out a reference to it, so a
// result holds only until the next call that refills it. A column's row is looked at first: its
// "list name" decides between its own list, the column's distinct values and a named list. The
// editors get a row id from findOrAdd and write single cells of that row.
const std::string kAuto = "auto";

}  // namespace

bool TliteLinks::isYes(int rowid, const std::string& column) { return cell(rowid, column) == Tos::BoolAsStr(true); }

// A filled "list table" wins over the row's own text: the text is then passed over even when the
// linked column is not named or does not exist, and the row adds nothing.
void TliteLinks::listOfRow(int rowid) {
    const std::string listTable = cell(rowid, "list table");
    const std::string text = listTable.empty() ? cell(rowid, "list") : "";
    const std::string listColumn = cell(rowid, "list column");
    if (!text.empty()) flist.setText(text);
    else if (!listTable.empty() && !listColumn.empty() && fdb->columnExists(listTable, listColumn)) {
        // Gathered in a local list and added one by one, so that entries flist already has from an
        // earlier row stay.
        TStringList values;
        fdb->getColumnValues(listTable, listColumn, "", values);
        for (int i = 0; i < values.count(); ++i) flist.add(values[i]);
    }
    // Sorts the whole of flist, entries of earlier rows included.
    if (!flist.empty() && isYes(rowid, "list sorted")) flist.sort();
}

TStringList& TliteLinks::PickList(const std::string& table, const std::string& column) {
    flist.clear();
    const int rowid = find(table, column);
    if (rowid < 0) return flist;
    // The name is compared exactly: "auto" gives the distinct values, while "Auto" would be looked
    // up as a named list.
    const std::string name = cell(rowid, "list name");
    if (name.empty()) listOfRow(rowid);
    else if (name == kAuto) fdb->UniqueValuesList(table, column, "", flist);
    else PickList(name);
    // The named overload fills this same flist, so its returned reference is not needed above.
    return flist;
}

TStringList& TliteLinks::PickList(const std::string& namedList) {
    flist.clear();
    TiList rows;
    // Without a links table rows stays empty, and so does the list returned.
    if (hasTable()) fdb->getRowIDs(tableName, namedListRow(namedList), rows);
    for (const int rowid : rows) listOfRow(rowid);
    return flist;
}

TStringList& TliteLinks::NamedLists() {
    flist.clear();
    // Rows with a table belong to columns and merely refer to a list. The comparison > '' also
    // drops NULL names, since comparing NULL is never true in SQL.
    eachRow("`list name`", "(`table` IS NULL OR `table` = '') AND `list name` > ''",
            [&](sqlite3_stmt* stmt) { flist.add(fdb->getstr(stmt, 0)); });
    return flist;
}

bool TliteLinks::ListIsLinked(const std::string& namedList) {
    const int rowid = find(namedList);
    return rowid >= 0 && !cell(rowid, "list table").empty();
}

void TliteLinks::addPickList(const std::string& namedList, const std::string& listText) {
    setCell(findOrAdd(namedList), "list", listText);
}

void TliteLinks::addPickList(const std::string& namedList, const TStringList& list) {
    addPickList(namedList, joined(list));
}

void TliteLinks::addPickList(const std::string& table, const std::string& column, const TStringList& list) {
    setCell(findOrAdd(table, column), "list", joined(list));
}

void TliteLinks::addPickList(const std::string& namedList, const std::string& linkTable,
                             const std::string& linkColumn) {
    // Text already in "list" is left there; listOfRow passes over it while "list table" is filled.
    const int rowid = findOrAdd(namedList);
    setCell(rowid, "list table", linkTable);
    setCell(rowid, "list column", linkColumn);
}

// With "auto" as listname PickList goes over to the distinct values; with an empty one it returns
// to the row's own list.
void TliteLinks::amendPickList(const std::string& table, const std::string& column, const std::string& listname) {
    setCell(findOrAdd(table, column), "list name", listname);
}

std::string TliteLinks::getListName(const std::string& table, const std::string& column) {
    const int rowid = find(table, column);
    return rowid < 0 ? "" : cell(rowid, "list name");
}

bool TliteLinks::namedListFlag(const std::string& namedList, const std::string& column) {
    // Goes through findOrAdd, where getListName uses find; a negative id reads as false.
    const int rowid = findOrAdd(namedList);
    return rowid >= 0 && isYes(rowid, column);
}

void TliteLinks::setNamedListFlag(const std::string& namedList, const std::string& column, bool value) {
    setCell(findOrAdd(namedList), column, Tos::BoolAsStr(value));
}

bool TliteLinks::getsorted(const std::string& namedList) { return namedListFlag(namedList, "list sorted"); }

void TliteLinks::setsorted(const std::string& namedList, bool value) {
    setNamedListFlag(namedList, "list sorted", value);
}

bool TliteLinks::getcumu(const std::string& namedList) { return namedListFlag(namedList, "list cumulative"); }

void TliteLinks::setcumu(const std::string& namedList, bool value) {
    setNamedListFlag(namedList, "list cumulative", value);
}

// Adds value to the list's own text unless an equal line is there. The "list cumulative" flag is
// not looked at here, so heeding it is up to the caller.
void TliteLinks::UpdateCumulative(const std::string& listname, const std::string& value) {
    const int rowid = findOrAdd(listname);
    if (rowid < 0) return;
    TStringList lines;
    lines.setText(cell(rowid, "list"));
    // An exact match ends the call before anything is written; "Red" and "red" count as two
    // values.
    for (int i = 0; i < lines.count(); ++i)
        if (lines[i] == value) return;
    lines.add(value);
    if (isYes(rowid, "list sorted")) lines.sort();
    setCell(rowid, "list", joined(lines));
}
