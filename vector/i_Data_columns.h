#pragma once
// The attribute columns of a vector layer: Tcolumn describes one column, Tcolumns is the
// layer's ordered list of them. Every object keeps one value per column, in column order.
//
// A column's text form is its definition text, one comma text of key=value items written
// only where they differ from their defaults ("name=height,type=double"). A settings store
// keeps the columns in its section "columns", one line a column ("0=name=height"), and a
// text file one definition a line. Type codes follow the class library's field types
// (1 string, 2 smallint, 3 integer, 5 boolean, 6 double, 9 date, 11 datetime ...).
//
// Events: onInsert after Insert (and the adds built on it, one per column Merge appends)
// and after assign; onDelete after Delete; onSwap after Swap. setcount, Add(columnDef),
// loadFromIni and LoadFromTxt fire none.
#include <memory>
#include <string>
#include <vector>

#include "foundation/i_base_types.h"

class TQVini;
class Tcolumns;

class Tcolumn : public TObject {
public:
    // A fresh column: name "new", type 1, width 10, 2 decimals.
    Tcolumn() = default;
    Tcolumn(const Tcolumn&) = delete;
    Tcolumn& operator=(const Tcolumn&) = delete;

    // Unit and display name empty, name "new", 2 decimals, width 10, type 1, one line, no
    // default, an empty pick list; the other fields keep their values.
    void clear();
    // The display name, or the name when there is none.
    const std::string& displayname() const { return fdisplay.empty() ? name : fdisplay; }
    void setDisplayname(const std::string& value) { fdisplay = value; }
    int datatype() const { return fttype; }
    // Sets the type code and with it the type's default and width.
    void settype(int value);
    // Copies everything but dbfwidth and isIndexed; the type through settype.
    void assign(const Tcolumn& source);
    // The list that holds the column; none for a column of its own.
    Tcolumns* owner() const { return columns; }

    int tag = 0;  // free for users
    std::string name = "new";
    std::string unitname;
    std::string Default;  // the value new objects get
    int decplaces = 2;
    int width = 10;     // display width
    int dbfwidth = 0;   // bytes of the cell in a dBase table
    bool multiline = false;
    bool isIndexed = false;
    bool isExternal = false;
    bool isLink = false;
    bool readOnly = false;
    TStringList pickList;

private:
    friend class Tcolumns;
    int fttype = 1;
    Tcolumns* columns = nullptr;
    std::string fdisplay;
};

class Tcolumns : public TObject {
public:
    Tcolumns() = default;
    Tcolumns(const Tcolumns&) = delete;
    Tcolumns& operator=(const Tcolumns&) = delete;

    int count() const { return static_cast<int>(a.size()); }
    // Appends fresh columns (type 1, width 10) or frees those beyond value; no event.
    void setcount(int value);
    // No range checks: callers pass positions from 0 to count - 1.
    Tcolumn* getitem(int index) const { return a[static_cast<std::size_t>(index)].get(); }
    const std::string& getName(int index) const { return getitem(index)->name; }
    // The first column of that name, ignoring case; -1 when none.
    int indexOf(const std::string& name) const;
    int indexOf(const Tcolumn* column) const;
    // The column of that name, added with the type when there is none.
    Tcolumn* findOrAdd(const std::string& name, int dataType);
    // A fresh column of the type at index (the later ones move up).
    Tcolumn* Insert(int index, int dataType);
    Tcolumn* Add(int dataType) { return Insert(count(), dataType); }
    Tcolumn* Add() { return Insert(count(), 1); }
    // Appends the column of a definition text; no event.
    Tcolumn* Add(const std::string& columnDef);
    void Delete(int index);
    void Swap(int a, int b);
    // The same columns as source, column by column.
    void assign(const Tcolumns& source);
    // Appends copies of c's columns whose names this list lacks (ignoring case); nothing
    // when both lists have the same names.
    void Merge(const Tcolumns& c);
    // The same count and equal names, case counting.
    bool sameNames(const Tcolumns& source) const;
    std::string columnDef(int index) const;

    // The section "columns" of a store: written, or erased when there are no columns.
    void saveToIni(TQVini& ini) const;
    // Replaces the columns by those of the section (none when it is missing).
    void loadFromIni(const TQVini& ini);
    // One definition text a line, replacing the file; false when it could not be written.
    bool SaveToTxt(const std::string& filename) const;
    // Appends one column a line of the file; false when it could not be read.
    bool LoadFromTxt(const std::string& filename);

    TNotifyEvent onInsert, onDelete, onSwap;  // the list is the sender
    int changedcolumn = 0;  // the position of the last insert, delete or swap
    int swapcolumn = 0;     // the second position of the last swap

private:
    Tcolumn* appendFresh();
    void fire(const TNotifyEvent& event) {
        if (event) event(this);
    }
    std::vector<std::unique_ptr<Tcolumn>> a;
};
