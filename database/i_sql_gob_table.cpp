// TgobTable: the virtual table "dra" over a layer's objects, and its SQLite module.
#include "database/i_sql_gob_table.h"

#include <sqlite3.h>  // the module's structures; SQLite's functions are reached through q

#include <cmath>

#include "database/i_sqlite_db.h"
#include "foundation/i_base_os.h"
#include "foundation/i_base_unicode.h"
#include "style/i_style.h"
#include "vector/i_Dra_layer.h"

// The position in this array is the column number SQLite passes to column(): setG declares the
// fields in this order, TobjectCol numbers them the same way, and give() takes every number from
// kObjectColumnCount on as an attribute. A new column therefore needs its entry here, its
// enumerator at the same place and a higher count. Entries marked computed are refused by
// TsqlGobSearch::setValues.
const TobjectColumn kObjectColumns[kObjectColumnCount] = {
    {"selected", 1, false},    {"object type", 1, true}, {"style number", 3, false}, {"caption", 1, false},
    {"area", 6, true},         {"hectares", 6, true},    {"length", 6, true},        {"seed x", 6, true},
    {"seed y", 6, true},       {"z", 6, false},          {"qv_id", 1, false},
};

namespace {

const char* const kModule = "qv_objects";
enum TobjectCol {
    selectedCol, typeCol, styleCol, captionCol, areaCol, hectaresCol, lengthCol, seedXCol, seedYCol, zCol, idCol
};
constexpr int textKind = 1, wholeKind = 3, realKind = 6;
constexpr int kRowidEqual = 1;  // xBestIndex's plan: the one row of a ROWID

// SQLite handles only the base part and hands it back to each callback, which casts it to reach
// the table. The table is borrowed, not owned.
struct Tvtab : sqlite3_vtab {
    TgobTable* table = nullptr;
};

// The scan covers the rows from row up to, but not including, end; filter() sets both. text is
// kept between cells so that its memory is reused.
struct Tcursor : sqlite3_vtab_cursor {
    int row = 0, end = 0;
    Tgob* g = nullptr;  // the current row's object, once a column of it was read
    std::u16string text;
};

TgobTable& tableOf(sqlite3_vtab_cursor* cursor) { return *static_cast<Tvtab*>(cursor->pVtab)->table; }

void giveText(sqlite3_context* result, std::string_view value, std::u16string& text) {
    utf8ToUtf16(value, text);
    // The length is in bytes, so 3 UTF-16 units give 6. transient makes SQLite take its own copy,
    // which is needed because the next cell overwrites the buffer.
    q->SQLite3_Result_Text16(result, text.data(), static_cast<int>(text.size() * sizeof(char16_t)), sqlite::transient);
}

// NaN and infinity become NULL too, so a condition meets finite numbers only.
void giveReal(sqlite3_context* result, bool given, double value) {
    if (given && std::isfinite(value))
        q->SQLite3_Result_Double(result, value);
    else
        q->SQLite3_Result_Null(result);
}

// An attribute text by its column's storage kind.
void giveAttribute(sqlite3_context* result, int kind, const std::string& value, std::u16string& text) {
    // Text is answered before the test for empty, so an empty text stays '' while an empty number
    // becomes NULL.
    if (kind == textKind) return giveText(result, value, text);
    if (value.empty() || (kind != wholeKind && kind != realKind)) return q->SQLite3_Result_Null(result);
    const double number = Tos::StrToDoubleUK(value);
    // A whole number past 64 bits (or none) is given as the real it reads as.
    if (kind == realKind || !(std::fabs(number) < 9.2e18)) return giveReal(result, true, number);
    // Rounds halves away from zero: "2.5" in a whole-number column is given as 3, "-2.5" as -3.
    // NaN never gets here, since the negated comparison above is true for it and giveReal turns it
    // into NULL.
    q->SQLite3_Result_Int64(result, std::llround(number));
}

// --- the module ---

int connect(sqlite3* db, void* table, int, const char* const*, sqlite3_vtab** made, char**) {
    auto* owner = static_cast<TgobTable*>(table);
    // Only the column list of this CREATE TABLE text is used, no real table is made. It runs
    // inside the CREATE VIRTUAL TABLE of make(), so creation_ must be set by then.
    const int declared = q->SQLite3_Declare_Vtab(db, owner->creation().c_str());
    if (declared != sqlite::ok) return declared;
    // The parentheses also zero SQLite's base part, including its error message pointer.
    auto* vtab = new Tvtab();
    vtab->table = owner;
    *made = vtab;
    return sqlite::ok;
}

int disconnect(sqlite3_vtab* vtab) {
    // The cast matters: the base struct has no virtual destructor, so it must be deleted as the
    // type it was made as.
    delete static_cast<Tvtab*>(vtab);
    return sqlite::ok;
}

// A usable ROWID = value is met by its one row (a list of values taken one by one), else every
// row is read in ROWID order; SQLite checks each constraint itself.
int bestIndex(sqlite3_vtab* vtab, sqlite3_index_info* plan) {
    const double rows = static_cast<Tvtab*>(vtab)->table->rowCount();
    plan->idxNum = 0;
    // The added 1 keeps the cost above zero for an empty layer.
    plan->estimatedCost = rows + 1;
    plan->estimatedRows = static_cast<sqlite3_int64>(rows);
    // Rows come out by ascending ROWID, so SQLite can skip its sort only for a single ascending
    // ORDER BY on ROWID (column -1).
    plan->orderByConsumed = plan->nOrderBy == 1 && plan->aOrderBy[0].iColumn == -1 && !plan->aOrderBy[0].desc;
    for (int i = 0; i < plan->nConstraint; ++i) {
        const auto& constraint = plan->aConstraint[i];
        // A constraint is unusable when its value comes from a table that the join order tried
        // here reads later.
        if (constraint.iColumn != -1 || constraint.op != SQLITE_INDEX_CONSTRAINT_EQ || !constraint.usable) continue;
        // Asks SQLite to pass the compared value to filter() as values[0].
        plan->aConstraintUsage[i].argvIndex = 1;
        plan->idxNum = kRowidEqual;
        plan->estimatedCost = 1;
        plan->estimatedRows = 1;
        plan->idxFlags = SQLITE_INDEX_SCAN_UNIQUE;
        plan->orderByConsumed = false;  // the values of a list may come in any order
        break;
    }
    return sqlite::ok;
}

// SQLite fills in pVtab after this returns, so tableOf() works only in the later callbacks.
int openCursor(sqlite3_vtab*, sqlite3_vtab_cursor** made) {
    *made = new Tcursor();
    return sqlite::ok;
}

int closeCursor(sqlite3_vtab_cursor* cursor) {
    delete static_cast<Tcursor*>(cursor);
    return sqlite::ok;
}

int filter(sqlite3_vtab_cursor* base, int plan, const char*, int, sqlite3_value** values) {
    auto& cursor = *static_cast<Tcursor*>(base);
    const int rows = tableOf(base).rowCount();
    cursor.g = nullptr;
    cursor.row = 0;
    cursor.end = rows;
    // With 10 rows, ROWID = 3 gives row 2 and end 3, while ROWID = 11 gives 0 and 0, which is at
    // its end at once. A value that is not an integer keeps the full scan, and SQLite's own check
    // picks the rows.
    if (plan == kRowidEqual && q->SQLite3_Value_Type(values[0]) == sqlite::integerValue) {
        const sqlite3_int64 id = q->SQLite3_Value_Int64(values[0]);
        // Compared in 64 bits before the cast, so a huge id cannot wrap round to a valid row.
        const bool held = id >= 1 && id <= rows;
        cursor.row = held ? static_cast<int>(id - 1) : 0;
        cursor.end = held ? cursor.row + 1 : 0;
    }
    return sqlite::ok;
}

int next(sqlite3_vtab_cursor* base) {
    auto& cursor = *static_cast<Tcursor*>(base);
    ++cursor.row;
    cursor.g = nullptr;
    return sqlite::ok;
}

int eof(sqlite3_vtab_cursor* base) {
    const auto& cursor = *static_cast<Tcursor*>(base);
    return cursor.row >= cursor.end;
}

int column(sqlite3_vtab_cursor* base, sqlite3_context* result, int col) {
    auto& cursor = *static_cast<Tcursor*>(base);
    // The object is fetched at the first column read and kept until the next row, so onGet runs
    // once however many columns are read, and not at all for a row of which only the ROWID is
    // wanted.
    if (!cursor.g) cursor.g = tableOf(base).object(cursor.row);
    if (cursor.g)
        tableOf(base).give(result, cursor.row, *cursor.g, col, cursor.text);
    else
        q->SQLite3_Result_Null(result);
    return sqlite::ok;
}

int rowid(sqlite3_vtab_cursor* base, sqlite3_int64* id) {
    *id = static_cast<Tcursor*>(base)->row + 1;
    return sqlite::ok;
}

// SQLite keeps the pointer to this structure, so it must outlive the connection. Version 1 means
// that no member after xRename is looked at.
const sqlite3_module kObjects = {
    .iVersion = 1,
    .xCreate = connect,
    .xConnect = connect,
    .xBestIndex = bestIndex,
    .xDisconnect = disconnect,
    .xDestroy = disconnect,
    .xOpen = openCursor,
    .xClose = closeCursor,
    .xFilter = filter,
    .xNext = next,
    .xEof = eof,
    .xColumn = column,
    .xRowid = rowid,
    .xUpdate = nullptr,  // read-only
    .xBegin = nullptr,
    .xSync = nullptr,
    .xCommit = nullptr,
    .xRollback = nullptr,
    .xFindFunction = nullptr,
    .xRename = nullptr,
    .xSavepoint = nullptr,
    .xRelease = nullptr,
    .xRollbackTo = nullptr,
    .xShadowName = nullptr,
};

}  // namespace

// SQLite holds this as the module's user pointer and gives it to connect(), so the object must
// stay at its address while the connection is open.
TgobTable::TgobTable(TliteDB& db) : db_(db) {
    if (db_.db()) q->SQLite3_Create_Module(db_.db(), kModule, &kObjects, this, nullptr);
}

// The members are set before any SQL, since creating the virtual table calls connect(), which
// reads creation_. Clearing kinds_ makes all attributes read as NULL until setKinds is called for
// the new table.
bool TgobTable::make(const std::string& name, const std::string& creation, TgobArray* layer) {
    layer_ = layer;
    creation_ = creation;
    kinds_.clear();
    const int rows = layer ? layer->getcount() : 0;
    selected_.assign(static_cast<std::size_t>(rows), 0);
    for (int i = 0; i < rows; ++i) selected_[static_cast<std::size_t>(i)] = layer->getItem(i)->state == 3;
    const std::string quoted = TsqlBase::quoteName(name);
    return db_.db() && db_.ExecSQL("DROP TABLE IF EXISTS main." + quoted) &&
           db_.createtable("CREATE VIRTUAL TABLE main." + quoted + " USING " + kModule);
}

Tgob* TgobTable::object(int row) const {
    // Checked against the layer as it is now, because rowCount() stays as make() found it even if
    // objects were removed since.
    if (!layer_ || row < 0 || row >= layer_->getcount()) return nullptr;
    Tgob* g = layer_->getItem(row);
    if (layer_->onGet) layer_->onGet(g);
    return g;
}

void TgobTable::give(sqlite3_context* result, int row, Tgob& g, int col, std::u16string& text) const {
    const int type = g.obType();
    const bool polygon = type == 6, line = type == 2;
    switch (col) {
        case selectedCol:
            return giveText(result, selected_[static_cast<std::size_t>(row)] ? "yes" : "no", text);
        case typeCol:
            return giveText(result, styleman->ObjectName(type), text);
        case styleCol:
            return q->SQLite3_Result_Int64(result, g.styleNumber);
        case captionCol:
            return giveText(result, g.captionView(), text);
        case areaCol:
            return giveReal(result, polygon, polygon ? std::fabs(g.area()) : 0);
        // The sign of the area is dropped; an area of -25000 gives 2.5 hectares.
        case hectaresCol:
            return giveReal(result, polygon, polygon ? std::fabs(g.area()) / 10000 : 0);
        case lengthCol:
            return giveReal(result, polygon || line, polygon || line ? g.lineLength() : 0);
        case seedXCol:
        case seedYCol:
            // getseed comes before hasSeed is asked; an object still without a seed then gives
            // NULL.
            layer_->getseed(g);
            return giveReal(result, g.hasSeed(), col == seedXCol ? g.seedx() : g.seedy());
        case zCol:
            return giveReal(result, true, g.z());
        case idCol:
            return giveText(result, g.idView(), text);
        default: {
            // Column 13 is attribute 2. Both bounds are needed: kinds_ is empty until setKinds,
            // and an object's dataList may be shorter than the layer's column list.
            const int attribute = col - kObjectColumnCount;
            if (attribute >= static_cast<int>(kinds_.size()) || attribute >= g.dataList.count())
                return q->SQLite3_Result_Null(result);
            giveAttribute(result, kinds_[static_cast<std::size_t>(attribute)], g.getcol(attribute), text);
        }
    }
}
