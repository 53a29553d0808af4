#pragma once
// The table "dra" of an SQL search over a vector layer held in memory (TsqlGobSearch) as an
// SQLite virtual table: each value is read from its object when a statement asks for it, so
// the layer is never copied (i_sql_gob_table.cpp).
//
// - A row is an object, in index order; its ROWID is the object's index plus one. The row
//   count and the objects' selection (column "selected") are taken when the table is made;
//   every other value is read from the object as the statement runs, after the layer's
//   lazy-load hook (onGet) has had it.
// - Columns: the object's own (kObjectColumns, in order), then the layer's attribute columns,
//   declared by the definition the table is made with. An attribute value is given in its
//   column's storage kind, numbers read with the point; an empty value of a number column,
//   any value of a blob column and a value the object lacks are NULL.
// - SQLite refuses every write to the table. A constraint on ROWID alone is met by one row.
#include <string>
#include <vector>

class TgobArray;
class TliteDB;
class Tgob;
struct sqlite3_context;

// One of the object's own columns.
struct TobjectColumn {
    const char* name;
    int ftType;
    bool computed;  // derived from the object's shape or type, never set by SQL
};

constexpr int kObjectColumnCount = 11;
extern const TobjectColumn kObjectColumns[kObjectColumnCount];

class TgobTable {
public:
    // Registers the table's module on the database's connection; the database is freed
    // before the table.
    explicit TgobTable(TliteDB& db);
    TgobTable(const TgobTable&) = delete;
    TgobTable& operator=(const TgobTable&) = delete;

    // Makes the table over the layer's objects (none: no rows) in place of the main schema's
    // table of its name. creation defines it ("CREATE TABLE name (...)", the object's
    // columns first). False when SQLite refuses it.
    bool make(const std::string& name, const std::string& creation, TgobArray* layer);
    // The storage kinds (1 text, 3 whole, 6 real, 15 blob) of the attribute columns, as the
    // database reads their declared types back.
    void setKinds(std::vector<int> kinds) { kinds_ = std::move(kinds); }

    // --- for the module (i_sql_gob_table.cpp) ---
    const std::string& creation() const { return creation_; }
    int rowCount() const { return static_cast<int>(selected_.size()); }
    // The object of a row, loaded; nullptr when the layer no longer holds it.
    Tgob* object(int row) const;
    // The value of column col of the row's object g into the statement's result; text is
    // room for the value as UTF-16.
    void give(sqlite3_context* result, int row, Tgob& g, int col, std::u16string& text) const;

private:
    TliteDB& db_;
    TgobArray* layer_ = nullptr;
    std::string creation_;
    std::vector<char> selected_;  // one a row: the object's state was 3
    std::vector<int> kinds_;
};
