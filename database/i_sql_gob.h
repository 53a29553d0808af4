#pragma once
// SQL conditions and expressions over the objects of a vector layer held in memory, through
// the table "dra" of a private temporary database: a virtual table that reads each row from
// its object (TgobTable, i_sql_gob_table.h), searched by WHERE conditions and updated by SQL
// expressions that are copied back into the objects (i_sql_gob.cpp).
//
// - A row's ROWID is its object's index plus one. setG takes the row count and the objects'
//   selection; the other values are the objects' own when a search runs.
// - Columns: selected, object type, style number, caption, area, hectares, length, seed x,
//   seed y, z, qv_id, then the layer's attribute columns in order. area and hectares are
//   given for polygons only, length for lines and polygons; the others are NULL there.
// - Texts are held as the objects have them (an apostrophe single), so a condition meets
//   them as SQL reads its literals ('it''s' is it's).
// - The first setValues copies the table into the connection's temporary schema, where the
//   copy hides the virtual table until setG: updates and the searches after them work on it.
// - Conditions and expressions are SQL of the user's making: each runs as one statement,
//   with ATTACH, DETACH and PRAGMA refused; texts in them go in single quotes.
#include <memory>
#include <string>

#include "database/i_sqlite_read.h"

class TgobArray;
class TgobTable;

class TsqlGobSearch : public TqvObject {
public:
    // Opens the database on a new temporary file.
    TsqlGobSearch();
    // Frees the cursor and the database, and deletes the file.
    ~TsqlGobSearch() override;
    TsqlGobSearch(const TsqlGobSearch&) = delete;
    TsqlGobSearch& operator=(const TsqlGobSearch&) = delete;

    // Takes the layer (not owned) and makes the table over its objects.
    void setG(TgobArray* value);
    // True for an empty condition; false for one holding a double quote or more than one
    // statement; otherwise whether it prepares. Nothing is reported.
    bool ValidWhere(const std::string& wherestr);
    // The objects the condition selects (all for an empty one); true when there is one.
    bool search(const std::string& wherestr);
    int getcount() const { return lt ? lt->idCount() : 0; }
    // The object index of the index-th object found, in index order; -1 out of range.
    int getIndex(int index) const;
    // The object of that index was found.
    bool getSel(int index) const;
    // Sets the column to the expression for the rows the condition selects and copies the
    // new values into their objects. False for a column the table lacks, for the computed
    // columns, for a statement that fails and when no row is selected.
    bool setValues(const std::string& field, const std::string& formula, const std::string& wherestr);
    bool setSelectedValues(const std::string& field, const std::string& formula) {
        return setValues(field, formula, "selected = 'yes'");
    }

    TliteDB* database() const { return db.get(); }

private:
    // The table copied into the temporary schema once; false when that fails.
    bool copyTable();
    // The row's new value of column col into the object of the row.
    void copyBack(int col, int objectIndex);

    TgobArray* fg = nullptr;
    std::unique_ptr<TliteDB> db;
    std::unique_ptr<TgobTable> table;
    std::unique_ptr<TliteRead> lt;
    std::string temp;
    std::string creation;  // the table's definition
    bool copied = false;
};
