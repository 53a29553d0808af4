#pragma once
// The links and column metadata of a SQLite database, kept in its table qv_links: links
// from a column to a column of another table, pick lists (a column's own, "auto" or a named
// list shared by several columns), hidden columns, widths, whether a column shows in entry
// forms, and the formulas of calculated columns (i_sqlite_links.cpp: rows, settings and
// links; i_sqlite_links_lists.cpp: pick lists; i_sqlite_links_formula.cpp: formulas).
//
// - Three kinds of row: a column row (table and column), a hidden-columns row (table, no
//   column, a list) and a named-list row (no table, a list name).
// - One database at a time, set through setDb and never owned; the owner sets another one
//   (or none) before freeing it. Without a database every reader gives its neutral value
//   (true for getShowInForms, 35 for getColWidth, false for tests, -1 for the finders, empty
//   texts and lists) and every writer does nothing.
// - qv_links and its later columns are made lazily: initTable, findOrAdd, setHiddenColumns
//   and setFormula make what is missing; of the readers only getShowInForms (the column
//   show) and getsorted/getcumu (the named-list row) add anything.
// - Names and values put into SQL are quoted literals (TsqlBase::q); a writer that needs a
//   transaction of its own writes nothing while another transaction is open.
// - The list-returning operations fill one list of the manager (list()), overwritten by
//   each such call.
#include <functional>
#include <memory>
#include <string>

#include "database/i_sqlite_db.h"
#include "database/i_sqlite_read.h"

class TliteLinks : public TqvObject {
public:
    static constexpr const char* tableName = "qv_links";
    static constexpr int defaultWidth = 35;

    TliteLinks();
    ~TliteLinks() override;
    TliteLinks(const TliteLinks&) = delete;
    TliteLinks& operator=(const TliteLinks&) = delete;

    // --- database and table ---
    TliteDB* db() const { return fdb; }
    // Another database (or none) drops the cursor, is taken, and its qv_links is prepared.
    void setDb(TliteDB* value);
    // Makes qv_links when missing, and its columns formula and width.
    void initTable();
    TStringList& list() { return flist; }

    // --- finding rows: the ROWID, or -1 ---
    int find(const std::string& table, const std::string& column);
    int findOrAdd(const std::string& table, const std::string& column);
    int find(const std::string& namedlist);
    int findOrAdd(const std::string& namedlist);

    // --- column settings ---
    bool getShowInForms(const std::string& table, const std::string& column);
    void setShowinforms(const std::string& table, const std::string& column, bool value);
    int getColWidth(const std::string& table, const std::string& column);
    void setColWidth(const std::string& table, const std::string& column, int value);
    std::string getFormula(const std::string& table, const std::string& column);
    void setFormula(const std::string& table, const std::string& column, const std::string& value);
    bool HasFormulas(const std::string& tablename);
    // The lines of the table's hidden-columns row (of the last, when there are several).
    TStringList& getHiddenColumns(const std::string& table);
    void setHiddenColumns(const std::string& table, const TStringList& value);

    // --- links ---
    void setLink(int rowid, const std::string& linkTable, const std::string& linkCol);
    // The column's linked table and column; true when both are non-empty.
    bool IsLinked(const std::string& table, const std::string& column, std::string& linktable,
                  std::string& linkcol);
    bool IsLinked(const std::string& table, const std::string& column);
    // The tables and columns of the rows linking to table.column, each joined by CR LF.
    bool IsLinkedTo(const std::string& table, const std::string& column, std::string& linktable,
                    std::string& linkcol);
    // The same for the rows linking to any column of table.
    bool IsLinkedTo(const std::string& table, std::string& linktable, std::string& linkcol);
    bool IsLinkedTo(const std::string& table, const std::string& column);
    // The columns of table that link somewhere, in row order.
    TStringList& LinkedColumns(const std::string& table);
    // The tables table may link to without closing a loop: neither it nor any table linking
    // to it, directly or through others, nor the program's own tables.
    bool LinkableTables(const std::string& table, TStringList& list);
    // The row ids of the linked table whose linked column holds value; true when the lookup
    // ran, whether or not a row matched.
    bool islink(const std::string& table, const std::string& column, const std::string& value,
                std::string& linktable, TiList& rowid);
    // The same giving the first row id; -1 when none matched.
    bool islink(const std::string& table, const std::string& column, const std::string& value,
                std::string& linktable, int& rowid);
    // Appends the lines of linkTableColumn of the linked rows matching value, or the lines of
    // value itself when the column is not linked.
    bool getLinkedValues(const std::string& table, const std::string& column, const std::string& value,
                         const std::string& linkTableColumn, TStringList& list);

    // --- pick lists ---
    TStringList& PickList(const std::string& table, const std::string& column);
    TStringList& PickList(const std::string& namedList);
    TStringList& NamedLists();
    bool ListIsLinked(const std::string& namedList);
    void addPickList(const std::string& namedList, const std::string& listText);
    void addPickList(const std::string& namedList, const TStringList& list);
    void addPickList(const std::string& table, const std::string& column, const TStringList& list);
    void addPickList(const std::string& namedList, const std::string& linkTable, const std::string& linkColumn);
    void amendPickList(const std::string& table, const std::string& column, const std::string& listname);
    std::string getListName(const std::string& table, const std::string& column);
    bool getsorted(const std::string& namedList);
    void setsorted(const std::string& namedList, bool value);
    bool getcumu(const std::string& namedList);
    void setcumu(const std::string& namedList, bool value);
    // Adds value to the named list when it is not a line of it yet (sorted when the list is).
    void UpdateCumulative(const std::string& listname, const std::string& value);

    // --- formulas ---
    // Splits the formula into items and checks its references against the table.
    bool validFormula(const std::string& tablename, const std::string& expression);
    // The value for the row with that ROWID; empty and valid false when there is none.
    std::string Formula(int rowid, const std::string& tablename, const std::string& expression, bool& valid);
    std::string Formula(int rowid, const std::string& tablename, const std::string& expression);
    // One value per row id, in order, each carrying 1 or 0 (valid or not) as its number;
    // false, results untouched, when the formula is invalid.
    bool Formula(const TiList& rowid, const std::string& tablename, const std::string& expression,
                 TStringList& results);

private:
    // The lines joined by CR LF, as a list is stored.
    static std::string joined(const TStringList& lines);
    // The condition of a named-list row.
    static std::string namedListRow(const std::string& namedlist);
    // qv_links exists in the database.
    bool hasTable();
    // Adds the column to qv_links when it lacks it.
    void ensureColumn(const std::string& name, int ftType, const std::string& defaultValue);
    // Inserts a row unless one passes the condition; the ROWID of the first that does, or -1.
    int findOrInsert(const std::string& wherestr, const std::string& insert);
    // A value of a row of qv_links; setCell does nothing for a row id below 0.
    std::string cell(int rowid, const std::string& column);
    void setCell(int rowid, const std::string& column, const std::string& value);
    // The row's value in that column is the stored yes.
    bool isYes(int rowid, const std::string& column);
    // A yes-or-no column of the named-list row, the row added when missing.
    bool namedListFlag(const std::string& namedList, const std::string& column);
    void setNamedListFlag(const std::string& namedList, const std::string& column, bool value);
    // Each row of qv_links passing the condition, in row order, its columns read by read.
    void eachRow(const std::string& columns, const std::string& wherestr,
                 const std::function<void(sqlite3_stmt*)>& read);
    // The tables and columns of the rows passing the condition, each joined by CR LF; true
    // when both are non-empty.
    bool linkingRows(const std::string& wherestr, std::string& linktable, std::string& linkcol);
    // Fills the manager's list from the pick list of a row.
    void listOfRow(int rowid);

    // --- state, in declared order ---
    TliteDB* fdb = nullptr;
    std::string fdbFile;            // the file fdb had when it was set
    std::unique_ptr<TliteRead> lr;  // on qv_links, opened on first need

public:
    bool isMaths = false;    // cleared when a formula is validated
    bool isBoolean = false;  // the formula last validated holds a comparison
    TStringList items;       // the items of the formula last validated

private:
    TStringList flist;

public:
    int serialNumber = 0;  // what the formula function serial adds
};

// The one link manager: made by the source registry, freed by finalizeSqlite.
extern TliteLinks* LinkMan;
