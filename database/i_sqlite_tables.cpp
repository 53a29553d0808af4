// Defining tables, dropping and renaming them, their creation texts, and copying a table's
// structure and rows.
#include "database/i_sqlite_db.h"
#include "database/i_sqlite_definitions.h"
#include "foundation/i_base_os.h"
#include "foundation/i_base_text.h"

namespace {

// Where a table is listed and its bare name: a qualified name alias.'name' is listed in
// the alias's catalogue; a bare name between quotes loses them.
struct TtableName {
    // The catalogue goes into SQL text as it is, already quoted where it names a schema.
    std::string catalogue = "sqlite_master";
    std::string bare;
};

// Doubled quotes inside become single ones: 'it''s' gives it's. Names shorter than two characters
// or without a leading quote come back unchanged.
std::string unquotedName(const std::string& name) {
    const char c = name.empty() ? '\0' : name.front();
    if (name.size() < 2 || (c != '"' && c != '\'' && c != '`')) return name;
    return replaceAll(name.substr(1, name.size() - 2), std::string(2, c), std::string(1, c));
}

// newdb.'towns' gives the bare name towns and the sqlite_master of newdb; an unqualified name
// keeps the default catalogue.
TtableName tableNameOf(const std::string& name) {
    TtableName result;
    std::string schema;
    if (TsqlBase::splitQualified(name, schema, result.bare)) {
        result.catalogue = TsqlBase::quoteName(schema) + ".sqlite_master";
        return result;
    }
    result.bare = unquotedName(name);
    return result;
}

}  // namespace

// Begins a definition and discards fields left from an unfinished one. The fields then gather in
// newfields until finishTable turns them into a statement.
void TliteDB::startTable(const std::string& tablename) {
    fNewTable = tablename;
    newfields.clear();
    newfieldnames.clear();
}

void TliteDB::addField(const std::string& fieldname, int ftType, const std::string& defaultValue) {
    insertField("", fieldname, ftType, -1, defaultValue);
}

// Uses up the gathered fields: a second call without new ones returns an empty text.
std::string TliteDB::NewTableStr(const std::string& tablename) {
    std::vector<std::string> definitions;
    for (int i = 0; i < newfields.count(); ++i) definitions.push_back(newfields[i]);
    newfields.clear();
    newfieldnames.clear();
    if (definitions.empty()) return {};
    return "CREATE TABLE " + TsqlBase::quoteName(tablename) + " (" + joined(definitions, ", ") + ");";
}

// Replaces a listed table of the same name. Dropping and creating share one savepoint, so a failed
// creation does not cost the old table its rows. Returns the index in ftables, or -1 without
// fields or on failure; the fields are used up either way.
int TliteDB::finishTable() {
    const std::string table = fNewTable;
    const std::string creation = NewTableStr(table);
    if (creation.empty()) return -1;
    const bool made =
        inSavepoint([&] { return (ftables.indexOf(table) < 0 || deleteTable(table)) && ExecSQL(creation); });
    if (!made) return -1;
    rememberTable(table);
    return ftables.indexOf(table);
}

bool TliteDB::createtable(const std::string& creationstr) {
    const bool made = ExecSQL(creationstr);
    // The name is not read out of the creation text, so the whole list of tables is fetched again.
    gettables();
    return made;
}

bool TliteDB::deleteTable(const std::string& tablename) {
    std::string name = tablename;
    if (!name.empty() && name.front() == '`') name = unquotedName(name);
    const TtableName listed = tableNameOf(name);
    // A table that is not there counts as deleted, which lets callers clear a target without
    // asking first.
    if (!tableExists(listed.catalogue, listed.bare)) return true;
    // A qualified name leaves ftables alone: a table newdb.'towns' must not remove the entry of a
    // local towns.
    if (!TsqlBase::isQualified(name)) forgetTable(listed.bare);
    return ExecSQL("DROP TABLE IF EXISTS " + TsqlBase::quoteLiteralName(name) + ";");
}

bool TliteDB::renameTable(const std::string& oldname, const std::string& newname) {
    // A listed new name is refused before any SQL runs, and the list changes after the ALTER has
    // worked.
    if (newname.empty() || ftables.indexOf(newname) >= 0) return false;
    if (!ExecSQL("ALTER TABLE " + TsqlBase::q(oldname) + " RENAME TO " + TsqlBase::q(newname))) return false;
    forgetTable(oldname);
    rememberTable(newname);
    return true;
}

std::string TliteDB::TableCreationStr(const std::string& tablename) {
    const TtableName listed = tableNameOf(tablename);
    std::string creation;
    if (tableExists(listed.catalogue, listed.bare))
        firstRow("SELECT sql FROM " + listed.catalogue + " WHERE type = 'table' AND `name` = ? COLLATE NOCASE",
                 {listed.bare}, [&](sqlite3_stmt* stmt) { creation = getstr(stmt, 0); });
    return creation;
}

// Builds a creation text with the wanted columns in the order they were asked for, not the
// table's: b, a from a table of a, b, c gives b, a. copyRows relies on this order. Pieces that do
// not parse as a column are left out.
std::string TliteDB::TableCreationStr(const std::string& tablename, const TStringList& columnswanted) {
    const std::string creation = TableCreationStr(tablename);
    std::vector<std::string> definitions;
    if (!splitCreation(creation, definitions)) {
        if (!creation.empty()) setErr("the creation text of " + tablename + " cannot be cut into column definitions");
        return {};
    }
    std::vector<std::string> kept(static_cast<std::size_t>(columnswanted.count()));
    for (const std::string& definition : definitions) {
        TcolumnDefinition parsed;
        if (!parseDefinition(definition, parsed)) continue;
        const int at = columnswanted.indexOf(parsed.name);
        if (at >= 0 && kept[static_cast<std::size_t>(at)].empty())
            kept[static_cast<std::size_t>(at)] = normalDefinition(parsed);
    }
    // A wanted name without a definition left an empty slot, which would put a stray comma into
    // the list.
    std::erase(kept, std::string());
    if (kept.empty()) return {};
    return "CREATE TABLE " + TsqlBase::quoteName(tablename) + " (" + joined(kept, ",\r") + ")";
}

// An existing target is dropped first if its name is unqualified. A qualified one is not, so there
// the CREATE fails when the table exists. An empty tail, as for a missing source, ends the call
// before anything is dropped.
bool TliteDB::copyTableStructure(const std::string& source, const std::string& target,
                                 const TStringList& columnswanted) {
    const std::string tail =
        creationTail(columnswanted.empty() ? TableCreationStr(source) : TableCreationStr(source, columnswanted));
    if (tail.empty()) return false;
    const bool qualified = TsqlBase::isQualified(target);
    const bool made = inSavepoint([&] {
        return (qualified || deleteTable(target)) &&
               ExecSQL("CREATE TABLE " + TsqlBase::quoteTableName(target) + " " + tail);
    });
    if (made && !qualified) rememberTable(target);
    return made;
}

bool TliteDB::copyRows(const std::string& source, const std::string& target, const std::string& wherestr,
                       const TStringList& columnswanted) {
    const std::string selected = columnswanted.empty() ? "*" : quotedNames(columnswanted, ", ");
    // The INSERT names no target columns, so values land by position; the selection must follow
    // the order in which the structure was made. The outer savepoint also covers the new table, so
    // a failed copy of the rows undoes its creation.
    return inSavepoint([&] {
        return copyTableStructure(source, target, columnswanted) &&
               ExecSQL("INSERT INTO " + TsqlBase::quoteLiteralName(target) + " SELECT " + selected + " FROM " +
                       TsqlBase::quoteLiteralName(source) + (wherestr.empty() ? "" : " WHERE " + wherestr));
    });
}

bool TliteDB::copyTable(const std::string& source, const std::string& target, const std::string& wherestr,
                        const TStringList& columnswanted) {
    const bool copied = copyRows(source, target, wherestr, columnswanted);
    if (copied && !TsqlBase::isQualified(target)) rememberTable(target);
    return copied;
}
