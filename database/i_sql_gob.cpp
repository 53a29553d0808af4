#include "database/i_sql_gob.h"

#include <algorithm>
#include <vector>

#include "database/i_sql_gob_table.h"
#include "foundation/i_base_os.h"
#include "foundation/i_base_text.h"
#include "foundation/i_base_unicode.h"
#include "vector/i_Dra_layer.h"

namespace {

const char* const kTable = "dra";

// SQLite's authorizer actions: those that reach outside the table, and those a search may take.
constexpr int kDeny = 1, kRead = 20, kSelect = 21, kPragma = 19, kAttach = 24, kDetach = 25, kFunction = 31,
              kRecursive = 33;
// The virtual-machine steps between two looks at the Escape key during a search.
constexpr int kEscapeSteps = 10000;

int refuseOutside(void*, int action, const char*, const char*, const char*, const char*) {
    return action == kPragma || action == kAttach || action == kDetach ? kDeny : 0;
}

// A read the search may make: any of "dra"; of another table only a scan without columns (the
// rows of a WITH clause come as such), and none of the schema.
bool searchMayRead(const char* table, const char* column) {
    const std::string name = table ? lowerAscii(table) : std::string();
    if (name == kTable) return true;
    return (!column || !*column) && !name.empty() && name.rfind("sqlite_", 0) != 0;
}

// A search only reads "dra": no write, no other table's columns nor the schema, no extension
// loaded.
int readOnlyDra(void*, int action, const char* table, const char* second, const char*, const char*) {
    switch (action) {
    case kSelect:
    case kRecursive:
        return 0;
    case kRead:
        return searchMayRead(table, second) ? 0 : kDeny;
    case kFunction:
        return second && lowerAscii(second) == "load_extension" ? kDeny : 0;
    default:
        return kDeny;
    }
}

int escapePressed(void*) { return os && os->Escape() ? 1 : 0; }

// While it lives, statements prepared on the database pass the authorizer; with
// interruptible, Escape interrupts a running one.
class TuserSql {
public:
    using Tauthorizer = int (*)(void*, int, const char*, const char*, const char*, const char*);
    TuserSql(TliteDB& db, Tauthorizer authorizer, bool interruptible) : db_(db), interruptible_(interruptible) {
        q->SQLite3_Set_Authorizer(db_.db(), authorizer, nullptr);
        if (interruptible_) q->SQLite3_Progress_Handler(db_.db(), kEscapeSteps, escapePressed, nullptr);
    }
    ~TuserSql() {
        if (interruptible_) q->SQLite3_Progress_Handler(db_.db(), 0, nullptr, nullptr);
        q->SQLite3_Set_Authorizer(db_.db(), nullptr, nullptr);
    }
    TuserSql(const TuserSql&) = delete;
    TuserSql& operator=(const TuserSql&) = delete;

private:
    TliteDB& db_;
    bool interruptible_;
};

// Nothing but blanks and semicolons follows the first statement of sql.
bool oneStatement(TliteDB& db, const std::string& sql) {
    const std::u16string text = utf8ToUtf16(sql);
    sqlite3_stmt* stmt = nullptr;
    const void* tail = nullptr;
    if (q->SQLite3_Prepare16(db.db(), text.c_str(), -1, &stmt, &tail) != sqlite::ok) return true;  // reported later
    q->SQLite3_Finalize(stmt);
    const auto* rest = static_cast<const char16_t*>(tail);
    for (; rest && *rest; ++rest)
        if (*rest != u';' && *rest != u' ' && *rest != u'\t' && *rest != u'\r' && *rest != u'\n') return false;
    return true;
}

bool isComputed(const std::string& name) {
    return std::any_of(std::begin(kObjectColumns), std::end(kObjectColumns),
                       [&](const TobjectColumn& c) { return c.computed && name == c.name; });
}

}  // namespace

TsqlGobSearch::TsqlGobSearch() : db(std::make_unique<TliteDB>()), temp(os->tempfilename("db")) {
    db->setfile(temp);
    table = std::make_unique<TgobTable>(*db);
}

TsqlGobSearch::~TsqlGobSearch() {
    lt.reset();
    db.reset();
    os->deletefile(temp);  // closed, so no longer in use
}

void TsqlGobSearch::setG(TgobArray* value) {
    fg = value;
    lt.reset();
    if (copied) db->ExecSQL("DROP TABLE IF EXISTS temp." + TsqlBase::quoteName(kTable));
    copied = false;
    db->startTable(kTable);
    for (const TobjectColumn& c : kObjectColumns) db->addField(c.name, c.ftType);
    const Tcolumns* columns = fg ? fg->columns() : nullptr;
    const int attributes = columns ? columns->count() : 0;
    for (int c = 0; c < attributes; ++c)
        db->addField(columns->getitem(c)->name, columns->getitem(c)->datatype(), columns->getitem(c)->Default);
    creation = db->NewTableStr(kTable);
    if (!table->make(kTable, creation, fg)) return;
    lt = std::make_unique<TliteRead>(db.get(), kTable);
    lt->setWithRowID(true);
    lt->setPlainTexts(true);  // a text is held as the object has it, so conditions meet it as typed
    std::vector<int> kinds;
    for (int c = 0; c < attributes; ++c) kinds.push_back(lt->getItem(kObjectColumnCount + c).storageKind());
    table->setKinds(std::move(kinds));
    lt->takeInsertedIDs(table->rowCount());
}

bool TsqlGobSearch::copyTable() {
    if (copied) return true;
    const std::string prefix = "CREATE TABLE ";
    if (creation.rfind(prefix, 0) != 0) return false;
    std::string names;
    for (const auto& column : lt->columns()) names += ", " + TsqlBase::quoteName(column->name);
    const std::string name = TsqlBase::quoteName(kTable);
    copied = db->ExecSQL("CREATE TEMP TABLE " + creation.substr(prefix.size()));
    const std::string copy =
        "INSERT INTO temp." + name + " (ROWID" + names + ") SELECT ROWID" + names + " FROM main." + name;
    if (copied && !db->ExecSQL(copy)) {
        db->ExecSQL("DROP TABLE temp." + name);
        copied = false;
    }
    return copied;
}

bool TsqlGobSearch::ValidWhere(const std::string& wherestr) {
    if (wherestr.empty()) return true;
    if (wherestr.find('"') != std::string::npos) return false;
    const std::string sql = "SELECT ROWID FROM 'dra' WHERE " + wherestr;
    const TuserSql guard(*db, readOnlyDra, false);
    return db->validSQL(sql) && oneStatement(*db, sql);
}

bool TsqlGobSearch::search(const std::string& wherestr) {
    if (!lt) return false;
    const std::string sql = "SELECT ROWID FROM 'dra' WHERE " + (wherestr.empty() ? "1" : wherestr);
    bool single, valid, faulty = false;
    {
        const TuserSql guard(*db, readOnlyDra, false);
        single = oneStatement(*db, sql);
        valid = single && db->validSQL(sql);
    }
    if (single && !valid) {
        const TuserSql guard(*db, refuseOutside, false);
        faulty = !db->validSQL(sql);  // wrong in itself, not only refused
    }
    if (!valid) {
        if (faulty) {  // the database says why
            const TuserSql guard(*db, readOnlyDra, false);
            lt->refreshIDs(wherestr, "ROWID");
        }
        lt->refreshIDs("0", "");  // finds nothing
        return false;
    }
    const TuserSql guard(*db, readOnlyDra, true);
    const bool quiet = db->suppressErrorMessages;
    db->suppressErrorMessages = true;  // an interrupted search finds nothing, without a message
    lt->refreshIDs(wherestr, "ROWID");
    db->suppressErrorMessages = quiet;
    if (os && os->Escape()) lt->refreshIDs("0", "");
    return getcount() > 0;
}

int TsqlGobSearch::getIndex(int index) const {
    if (!lt || index < 0 || index >= getcount()) return -1;
    return lt->ids()[static_cast<std::size_t>(index)] - 1;
}

bool TsqlGobSearch::getSel(int index) const {
    return lt && std::binary_search(lt->ids().begin(), lt->ids().end(), index + 1);
}

bool TsqlGobSearch::setValues(const std::string& field, const std::string& formula, const std::string& wherestr) {
    if (!lt) return false;
    const std::string name = lowerAscii(field);
    const int col = lt->columnIndex(name);
    if (col < 0 || isComputed(name) || !copyTable()) return false;
    std::string sql = "UPDATE `dra` SET " + TsqlBase::quoteName(lt->columns()[static_cast<std::size_t>(col)]->name) +
                      " = " + formula;
    if (!wherestr.empty()) sql += " WHERE " + wherestr;
    {
        const TuserSql guard(*db, refuseOutside, false);
        if (!oneStatement(*db, sql) || !db->ExecSQL(sql)) return false;
        lt->refreshIDs(wherestr, "ROWID");
    }
    if (getcount() == 0) return false;
    // One read of the rows set, in row order: a row's id is its object's index plus one.
    if (lt->StartRead(wherestr, "ROWID"))
        while (lt->nextRow()) {
            lt->getvalues(false);
            copyBack(col, lt->rowid() - 1);
        }
    lt->finishRead();
    return true;
}

void TsqlGobSearch::copyBack(int col, int objectIndex) {
    if (!fg || objectIndex < 0 || objectIndex >= fg->getcount()) return;
    Tgob& g = *fg->getItem(objectIndex);
    TLiteColumn& column = lt->getItem(col);
    const std::string& name = column.name;
    if (name == "caption") return g.setCaption(column.text(u'.'));
    if (name == "style number") return void(g.styleNumber = column.geti());
    if (name == "z") return g.setZ(static_cast<float>(column.getd()));
    if (name == "qv_id") return g.setId(column.text(u'.'));
    const int attribute = fg->columns() ? fg->columns()->indexOf(name) : -1;
    if (attribute < 0) return;
    while (g.dataList.count() <= attribute) g.dataList.add("");
    g.dataList.set(attribute, storedValue(column.text(u'.')));
}
