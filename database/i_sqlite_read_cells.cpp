// The table cursor's row-id list, whole rows by number or condition, single cells and
// incremental blob handles.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numeric>
#include <set>

#include "database/i_sqlite_definitions.h"
#include "database/i_sqlite_read.h"
#include "foundation/i_base_os.h"
#include "foundation/i_base_report.h"

namespace {

// The ids a row-id list reads at first: the first pages of a grid.
constexpr std::size_t kFirstIDs = 1024;

// The most values one statement of getRows binds: SQLite's least limit of parameters.
constexpr int kBoundAtMost = 999;

// A value compared with a column, as a term of a condition: for text and blob kinds a "?"
// with the whole text added to params; for number kinds the number it reads as, or nothing
// when it is no number (then no row can match).
bool matchTerm(const TLiteColumn& column, const std::string& value, std::string& term, TliteDB::Tparams& params) {
    // The text goes in untrimmed as a parameter, so quotes in it need no escaping and it counts
    // towards the batch's bound values.
    if (column.storageKind() == 1 || column.storageKind() == 15) {
        term = "?";
        params.emplace_back(value);
        return true;
    }
    double number = 0;
    // Spaces around a number are dropped first, so " 12.5 " compares as 12.5 while "abc" yields no
    // term at all.
    if (!Tos::StrToDoubleUK(Tos::Trim(value), number)) return false;
    term = exactDoubleText(number);
    return true;
}

// The terms of values[from, to) that can match the column, joined by ",", their texts added to params.
std::string matchTerms(const TLiteColumn& column, const TStringList& values, int from, int to,
                       TliteDB::Tparams& params) {
    // Terms and params grow in the same order, because each "?" takes its text by position. On a
    // number column the values "1", "x", "2" give two terms, and a list without one number gives
    // an empty string, which the caller must not put into an IN.
    std::string terms;
    for (int i = from; i < to; ++i) {
        std::string term;
        if (matchTerm(column, values[i], term, params)) terms += (terms.empty() ? "" : ",") + term;
    }
    return terms;
}

}  // namespace

// Rebuilds the list that turns row numbers into ROWIDs. Without an order the rows are counted and
// the first stretch of ids is read, the rest following through readIDs when asked for. With an
// order the whole list is read at once, since readIDs continues by "ROWID > last id", which holds
// for ids in ROWID order alone.
void TliteRead::refreshIDs(const std::string& wherestr, const std::string& orderstr) {
    dropHeldRow();
    fids.clear();
    fidWhere = wherestr;
    fidsWhole = false;
    if (orderstr.empty()) {
        // A negative count is taken as no rows, because fidCount is later cast to an unsigned
        // size.
        fidCount = std::max(count(wherestr), 0);
        readIDs(kFirstIDs);
    } else {
        std::string sql = "SELECT ROWID FROM " + table();
        if (!wherestr.empty()) sql += " WHERE " + wherestr;
        sql += " ORDER BY " + orderstr;
        sqlite3_stmt* read = db->start(sql);
        while (db->getnext(read)) fids.push_back(db->getint(read, 0));
        db->finish(read);
        fidsWhole = true;
        fidCount = static_cast<int>(fids.size());
    }
    frowcount = fidCount;
}

// Appends up to wanted further ids in ROWID order under the kept condition. fids must be in
// ascending ROWID order when this runs, as its last id is where the next stretch begins.
void TliteRead::readIDs(std::size_t wanted) {
    // Cut down to what the count still leaves: with 5000 rows counted and 3001 ids held, a wish
    // for 3001 more becomes 1999. The inner min keeps the unsigned subtraction from wrapping when
    // more ids are held than counted.
    wanted = std::min(wanted, static_cast<std::size_t>(fidCount) - std::min(fids.size(), static_cast<std::size_t>(fidCount)));
    std::string where = fidWhere;
    // The brackets keep an OR in the caller's condition from escaping the added ROWID bound.
    if (!fids.empty()) where = (where.empty() ? "" : "(" + where + ") AND ") + "ROWID > " + std::to_string(fids.back());
    std::string sql = "SELECT ROWID FROM " + table();
    if (!where.empty()) sql += " WHERE " + where;
    sql += " ORDER BY ROWID LIMIT " + std::to_string(wanted);
    const std::size_t before = fids.size();
    if (wanted > 0) {
        sqlite3_stmt* read = db->start(sql);
        while (db->getnext(read)) fids.push_back(db->getint(read, 0));
        db->finish(read);
    }
    // Fewer ids than the count: the table lost rows since it was counted.
    if (fids.size() - before < wanted || wanted == 0) {
        // Also reached when nothing was left to read. The count shrinks to the ids really held, so
        // row numbers beyond them are refused from here on.
        fidsWhole = true;
        fidCount = static_cast<int>(fids.size());
        frowcount = fidCount;
    }
}

// Gives the complete list, reading whatever idOf has not needed so far. The reference is to the
// cursor's own list, which a later refreshIDs or takeInsertedIDs changes.
const TiList& TliteRead::ids() {
    ensureIDs();
    if (!fidsWhole) readIDs(static_cast<std::size_t>(fidCount));
    return fids;
}

// Sets the list to 1, 2, ... count without asking the database. It is right only when the table's
// ROWIDs run from 1 to count without a gap. A negative count gives an empty list.
void TliteRead::takeInsertedIDs(int count) {
    dropHeldRow();
    fids.resize(static_cast<std::size_t>(std::max(count, 0)));
    std::iota(fids.begin(), fids.end(), 1);
    fidsWhole = true;
    fidCount = static_cast<int>(fids.size());
    frowcount = fidCount;
}

void TliteRead::ensureIDs() {
    // An empty list counts as not yet read, so a table without rows is counted again at each call.
    if (fids.empty()) refreshIDs();
}

// Translates a row number, from 0, into its ROWID, and leaves id untouched when it returns false.
bool TliteRead::idOf(int row, int& id) {
    if (row < 0 || row >= fidCount) return false;
    // Further ids in growing stretches: a row far down reads in a few statements.
    if (static_cast<std::size_t>(row) >= fids.size() && !fidsWhole)
        readIDs(std::max(static_cast<std::size_t>(row) + 1 - fids.size(), fids.size()));
    // Checked again because readIDs may have found fewer rows than were counted.
    if (static_cast<std::size_t>(row) >= fids.size()) return false;
    id = fids[static_cast<std::size_t>(row)];
    return true;
}

bool TliteRead::getRow(int row, bool withBlobs) {
    int id = 0;
    if (!idOf(row, id)) return false;
    const bool found = getRow(rowidIs(id), withBlobs);
    // The row number is set even when the row was no longer found, but not when idOf refused it.
    frow = row;
    return found;
}

bool TliteRead::getRow(const std::string& wherestr, bool withBlobs) {
    clearvalues();
    return readFirst(StartRead(wherestr), withBlobs);
}

// Takes the first row of a read just started and finishes the read on either outcome, so no
// statement stays open on the table.
bool TliteRead::readFirst(bool started, bool withBlobs) {
    if (!started) return false;
    const bool found = nextRow();
    if (found) getvalues(withBlobs);
    finishRead();
    return found;
}

bool TliteRead::getRow(const std::string& idcol, const std::string& value) {
    const int col = columnIndex(idcol);
    if (col < 0) return false;
    const TLiteColumn& column = *fcols[static_cast<std::size_t>(col)];
    std::string term;
    TliteDB::Tparams params;
    // A value that is no number for a number column ends here, before clearvalues, so the cursor's
    // values stay as they were.
    if (!matchTerm(column, value, term, params)) return false;
    clearvalues();
    return readFirst(startBoundRead(wholeRow(), TsqlBase::quoteName(column.name) + " = " + term, "", params), true);
}

// Counts the rows whose column matches one of the values, without loading any into the cursor. The
// values go in batches: 2500 of them run as 0 to 998, 999 to 1997 and 1998 to 2499.
int TliteRead::getRows(const std::string& idcol, const TStringList& values) {
    const int col = columnIndex(idcol);
    if (col < 0 || !db->tableExists(fname)) return 0;
    const TLiteColumn& column = *fcols[static_cast<std::size_t>(col)];
    // A row one batch matches may match another too (by collation or number): counted once.
    std::set<sqlite3_int64> matched;
    for (int from = 0; from < values.count(); from += kBoundAtMost) {
        TliteDB::Tparams params;
        const int to = std::min(values.count(), from + kBoundAtMost);
        const std::string terms = matchTerms(column, values, from, to, params);
        // No value of this batch can match, and the statement would otherwise hold an empty IN
        // list.
        if (terms.empty()) continue;
        sqlite3_stmt* ids = db->start("SELECT ROWID FROM " + TsqlBase::quoteName(fname) + " WHERE " +
                                          TsqlBase::quoteName(column.name) + " IN (" + terms + ")",
                                      params);
        while (db->getnext(ids)) matched.insert(db->getint64(ids, 0));
        db->finish(ids);
    }
    return static_cast<int>(matched.size());
}

// Unlike getRow, this leaves the read open on the row and does not call getvalues.
bool TliteRead::gotorow(int row) {
    int id = 0;
    if (!idOf(row, id) || !StartRead(rowidIs(id), "")) return false;
    nextRow();
    return true;
}

bool TliteRead::gotoLastRow() {
    // On an empty table max(ROWID) is NULL, which equals nothing, so the read has no row.
    if (!StartRead("ROWID = (select max(ROWID) from " + table() + ")", "")) return false;
    nextRow();
    return true;
}

bool TliteRead::gotoLastRow(const std::string& wherestr) {
    // The limit rides on the order text, so the newest matching ROWID comes first and the read
    // ends after it.
    if (!StartRead(wherestr, "ROWID DESC LIMIT 1")) return false;
    nextRow();
    return true;
}

int TliteRead::getLastRowID() { return db->getMaxI(fname, "ROWID", ""); }

// The cell is result column 1 when fwithrowid puts ROWID before it, otherwise 0; gotocolrow relies
// on the same rule. col must already be checked against the columns.
std::string TliteRead::cellSql(int col, int id) const {
    return std::string("SELECT ") + (fwithrowid ? "ROWID, " : "") +
           TsqlBase::quoteName(fcols[static_cast<std::size_t>(col)]->name) + " FROM " + table() + " WHERE " +
           rowidIs(id);
}

// Turns a text into the value the column stores; setstr, through literal, and setColumnByRow share
// these rules. Text that is no number becomes 0 in a number column, and false means that the value
// must not be written.
bool TliteRead::parameter(const TLiteColumn& column, const std::string& value, TliteDB::Tparam& param) const {
    switch (column.storageKind()) {
        case 3: {
            std::int64_t whole = 0;
            double number = 0;
            TwholeText form = readWhole(value, whole);
            // A second chance for whole numbers written in another form, such as a decimal one. A
            // fraction like 1.5 fails the trunc test, stays notWhole and is stored as 0.
            if (form == TwholeText::notWhole && os->StrToDouble(value, number) && number == std::trunc(number))
                form = roundedWhole(number, whole) ? TwholeText::read : TwholeText::beyondRange;
            if (form == TwholeText::beyondRange) {
                reportError(*this, "set " + column.name + ": " + value + " is no whole number of 64 bits");
                return false;
            }
            param = TliteDB::Tparam::whole(form == TwholeText::read ? whole : 0);
            return true;
        }
        case 6: {
            double number = 0;
            param = TliteDB::Tparam::real(Tos::StrToDoubleUK(value, number) ? number : 0);
            return true;
        }
        default:
            param = TliteDB::Tparam(value);
            return true;
    }
}

// The same value as parameter gives, written as SQL text: numbers bare, anything else quoted by q.
bool TliteRead::literal(const TLiteColumn& column, const std::string& value, std::string& sql) const {
    TliteDB::Tparam param("");
    if (!parameter(column, value, param)) return false;
    switch (param.number) {
        case TliteDB::Tparam::Tnumber::whole: sql = std::to_string(param.wholeValue); break;
        case TliteDB::Tparam::Tnumber::real: sql = exactDoubleText(param.realValue); break;
        default: sql = TsqlBase::q(param.text);
    }
    return true;
}

// The held row serves while its ROWID, the write stamp and the number of columns agree and it is
// younger than kFor. A change that the stamp does not show is therefore seen once that time has
// passed.
bool TliteRead::holdsRow(int id) const {
    return fheld.id == id && fheld.stamp == db->writeStamp() && fheld.cells.size() == fcols.size() &&
           std::chrono::steady_clock::now() - fheld.at < TheldRow::kFor;
}

void TliteRead::holdRow(int id) {
    // The statement is built once and used again for other rows with the id bound. It names the
    // columns of that moment, so a change to them must go through dropHeldRow, which clears it.
    if (fheld.sql.empty()) {
        std::string names;
        for (const auto& column : fcols) names += (names.empty() ? "" : ", ") + TsqlBase::quoteName(column->name);
        fheld.sql = "SELECT " + names + " FROM " + table() + " WHERE ROWID = ?";
    }
    // Emptied before the read, so a row that is gone gives empty cells and not those of the row
    // held before.
    fheld.cells.assign(fcols.size(), {});
    db->readKept(fheld.sql, id, [this](sqlite3_stmt* row) {
        for (std::size_t col = 0; col < fcols.size(); ++col) {
            const int at = static_cast<int>(col);
            TheldCell& cell = fheld.cells[col];
            cell.isReal = TsqlBase::genericType(fcols[col]->ftType) == 6;
            // Reals stay as doubles, so getreal need not parse a text and getstr can format them
            // itself.
            if (cell.isReal)
                cell.real = db->getdouble(row, at);
            else
                cell.text = db->getAsStr(row, fcols[col]->ftType, at);
        }
    });
    fheld.id = id;
    fheld.stamp = db->writeStamp();
    fheld.at = std::chrono::steady_clock::now();
}

void TliteRead::dropHeldRow() {
    fheld.id = -1;
    // Without cells holdsRow fails on the size comparison, even for a row whose ROWID is -1.
    fheld.cells.clear();
    fheld.sql.clear();
}

// Reads through the held row: the first cell asked for fetches all columns, and its neighbours
// then cost no statement. A column or row out of range gives an empty string.
std::string TliteRead::getstr(int col, int row) {
    // Needed before idOf, which measures the row against fidCount.
    ensureIDs();
    int id = 0;
    if (col < 0 || col >= columnCount() || !idOf(row, id)) return {};
    if (!holdsRow(id)) holdRow(id);
    const TheldCell& cell = fheld.cells[static_cast<std::size_t>(col)];
    return cell.isReal ? TliteDB::realAsStr(cell.real) : cell.text;
}

// False for a cell of another type or out of range, with value left untouched.
bool TliteRead::getreal(int col, int row, double& value) {
    ensureIDs();
    int id = 0;
    if (col < 0 || col >= columnCount() || !idOf(row, id)) return false;
    if (!holdsRow(id)) holdRow(id);
    const TheldCell& cell = fheld.cells[static_cast<std::size_t>(col)];
    if (cell.isReal) value = TliteDB::realAsShown(cell.real);
    return cell.isReal;
}

void TliteRead::setstr(int col, int row, const std::string& value) {
    ensureIDs();
    int id = 0;
    if (col < 0 || col >= columnCount() || !idOf(row, id)) return;
    const TLiteColumn& column = *fcols[static_cast<std::size_t>(col)];
    std::string sql;
    // Converted before the transaction begins, so a refused value opens none.
    if (!literal(column, value, sql)) return;
    // A transaction the caller opened for its writes is joined (a column set row by row
    // commits once); another one refuses the write.
    const bool own = !(fwritesJoin && db->inTransaction());
    if (own && !db->beginUpdate()) return;
    db->ExecSQL("UPDATE " + table() + " SET " + TsqlBase::quoteName(column.name) + " = " + sql + " WHERE " +
                rowidIs(id));
    // A joined transaction is left for the caller to end.
    if (own) db->endUpdate();
}

bool TliteRead::getNull(int col, int row) {
    ensureIDs();
    int id = 0;
    // A cell outside the table counts as null.
    if (col < 0 || col >= columnCount() || !idOf(row, id)) return true;
    return db->isColumnNull(fname, fcols[static_cast<std::size_t>(col)]->name, rowidIs(id));
}

void TliteRead::setNull(int col, int row, bool value) {
    ensureIDs();
    int id = 0;
    // False does nothing: a cell stops being null by having a value written to it.
    if (!value || col < 0 || col >= columnCount() || !idOf(row, id)) return;
    db->setColumnNull(fname, fcols[static_cast<std::size_t>(col)]->name, rowidIs(id));
}

// The result points to fmem, the cursor's one buffer, so the next getmem replaces its content. The
// caller must not delete it.
const TmemStream* TliteRead::getmem(int col, int row) {
    ensureIDs();
    int id = 0;
    if (col < 0 || col >= columnCount() || !idOf(row, id)) return nullptr;
    return db->getColumnBlob(fname, fcols[static_cast<std::size_t>(col)]->name, rowidIs(id), fmem) ? &fmem : nullptr;
}

void TliteRead::setmem(int col, int row, const TmemStream* value) {
    int id = 0;
    // beginUpdate stands last, so a bad column or row returns without leaving a transaction open.
    if (col < 0 || col >= columnCount() || !idOf(row, id) || !db->beginUpdate()) return;
    db->ExecSQL("UPDATE " + table() + " SET " + TsqlBase::quoteName(fcols[static_cast<std::size_t>(col)]->name) +
                    " = ? WHERE " + rowidIs(id),
                {value});
    db->endUpdate();
}

void TliteRead::SetItem(const std::string& colname, int ftType, int row, const std::string& value) {
    const int col = FindOrAddCol(colname, ftType);
    if (col >= 0) setstr(col, row, value);
}

void TliteRead::SetItem(const std::string& colname, int ftType, int row, int value) {
    // Passes as text, which parameter then converts by the column's storage kind.
    SetItem(colname, ftType, row, std::to_string(value));
}

void TliteRead::SetItem(const std::string& colname, int ftType, int row, double value) {
    SetItem(colname, ftType, row, exactDoubleText(value));
}

void TliteRead::SetItem(const std::string& colname, int ftType, int row, const TmemStream* value) {
    const int col = FindOrAddCol(colname, ftType);
    if (col >= 0) setmem(col, row, value);
}

// Takes a ROWID and not a row number of the list. The 0 opens the blob for reading only, and the
// caller closes the handle with CloseBlobPtr.
sqlite3_blob* TliteRead::BlobPtr(const std::string& colname, int rowid) {
    sqlite3_blob* handle = nullptr;
    if (!db->db() || q->SQLite3_blob_open(db->db(), "main", fname.c_str(), colname.c_str(), rowid, 0, &handle) !=
                         sqlite::ok) {
        if (handle) q->SQLite3_blob_close(handle);
        return nullptr;
    }
    return handle;
}

int TliteRead::BlobSize(sqlite3_blob* handle) const { return handle ? q->SQLite3_blob_bytes(handle) : 0; }

void TliteRead::CloseBlobPtr(sqlite3_blob*& handle) const {
    if (handle) q->SQLite3_blob_close(handle);
    // Clearing the caller's pointer makes a second close harmless.
    handle = nullptr;
}

// The bytes belong to SQLite and last until stmt is stepped, reset or finalized, so they must be
// used or copied before the cursor reads again. A null and an empty blob both give nullptr.
const void* TliteRead::gotocolrow(int col, int row) {
    ensureIDs();
    int id = 0;
    if (col < 0 || col >= columnCount() || !idOf(row, id) || !openStatement(cellSql(col, id))) return nullptr;
    if (!db->getnext(stmt)) return nullptr;
    const int at = fwithrowid ? 1 : 0;
    const void* bytes = q->Sqlite3_ColumnBlob(stmt, at);
    return bytes && q->Sqlite3_ColumnBytes(stmt, at) > 0 ? bytes : nullptr;
}
