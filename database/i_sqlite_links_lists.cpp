// Pick lists: a column's own list, "auto" (the column's distinct values) and named lists
// shared by several columns, given as text or by a column of another table.
#include "database/i_sqlite_links.h"

#include "foundation/i_base_os.h"

namespace {

const std::string kTable = "qv_links";
const std::string kAuto = "auto";

std::string id(int rowid) { return "ROWID = " + std::to_string(rowid); }

}  // namespace

void TliteLinks::listOfRow(int rowid) {
    const std::string listTable = cell(rowid, "list table");
    const std::string text = listTable.empty() ? cell(rowid, "list") : "";
    const std::string listColumn = cell(rowid, "list column");
    if (!text.empty()) flist.setText(text);
    else if (!listTable.empty() && !listColumn.empty() && fdb->columnExists(listTable, listColumn)) {
        TStringList values;
        fdb->getColumnValues(listTable, listColumn, "", values);
        for (int i = 0; i < values.count(); ++i) flist.add(values[i]);
    }
    if (!flist.empty() && cell(rowid, "list sorted") == Tos::BoolAsStr(true)) flist.sort();
}

TStringList& TliteLinks::PickList(const std::string& table, const std::string& column) {
    flist.clear();
    const int rowid = find(table, column);
    if (rowid < 0) return flist;
    const std::string name = cell(rowid, "list name");
    if (name.empty()) listOfRow(rowid);
    else if (name == kAuto) fdb->UniqueValuesList(table, column, "", flist);
    else PickList(name);
    return flist;
}

TStringList& TliteLinks::PickList(const std::string& namedList) {
    flist.clear();
    TiList rows;
    if (hasTable()) fdb->getRowIDs(kTable, namedListRow(namedList), rows);
    for (const int rowid : rows) listOfRow(rowid);
    return flist;
}

TStringList& TliteLinks::NamedLists() {
    flist.clear();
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
    addPickList(namedList, list.text());
}

void TliteLinks::addPickList(const std::string& table, const std::string& column, const TStringList& list) {
    setCell(findOrAdd(table, column), "list", list.text());
}

void TliteLinks::addPickList(const std::string& namedList, const std::string& linkTable,
                             const std::string& linkColumn) {
    const int rowid = findOrAdd(namedList);
    if (rowid < 0) return;
    fdb->ExecSQL("UPDATE `qv_links` SET `list table` = " + TsqlBase::q(linkTable) +
                 ", `list column` = " + TsqlBase::q(linkColumn) + " WHERE " + id(rowid));
}

void TliteLinks::amendPickList(const std::string& table, const std::string& column, const std::string& listname) {
    setCell(findOrAdd(table, column), "list name", listname);
}

std::string TliteLinks::getListName(const std::string& table, const std::string& column) {
    const int rowid = find(table, column);
    return rowid < 0 ? "" : cell(rowid, "list name");
}

bool TliteLinks::getsorted(const std::string& namedList) {
    const int rowid = findOrAdd(namedList);
    return rowid >= 0 && cell(rowid, "list sorted") == Tos::BoolAsStr(true);
}

void TliteLinks::setsorted(const std::string& namedList, bool value) {
    setCell(findOrAdd(namedList), "list sorted", Tos::BoolAsStr(value));
}

bool TliteLinks::getcumu(const std::string& namedList) {
    const int rowid = findOrAdd(namedList);
    return rowid >= 0 && cell(rowid, "list cumulative") == Tos::BoolAsStr(true);
}

void TliteLinks::setcumu(const std::string& namedList, bool value) {
    setCell(findOrAdd(namedList), "list cumulative", Tos::BoolAsStr(value));
}

void TliteLinks::UpdateCumulative(const std::string& listname, const std::string& value) {
    const int rowid = findOrAdd(listname);
    if (rowid < 0) return;
    TStringList lines;
    lines.setText(this->cell(rowid, "list"));
    for (int i = 0; i < lines.count(); ++i)
        if (lines[i] == value) return;
    lines.add(value);
    if (this->cell(rowid, "list sorted") == Tos::BoolAsStr(true)) lines.sort();
    setCell(rowid, "list", lines.text());
}
