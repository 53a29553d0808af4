#pragma once
// dBase III tables (.dbf): TdbfMake makes a new, empty table from column definitions;
// Tdbf opens a table and reads and edits it in place: every write goes straight to the
// file, and reads take whole records through one block of at most 64 KiB
// (i_dbase_block.h), so that memory use does not grow with the rows. The block is
// forgotten before each of the table's own writes and read again once it is a few
// milliseconds old, so that other programs' writes show.
//
// The file: a 32-byte header (byte 0 = 3, the date of creation, the record count at 4, the
// header length 32 × columns + 33 at 8, the record length 1 + the cell widths at 10), one
// 32-byte descriptor a column (name, type letter C, N, L, D or M, width, decimals), the
// byte 0x0D, then the records: a deletion flag (a blank for a valid record) and the cells,
// each exactly its column's width. No end-of-file byte is written. Texts (names and cells)
// are in the dBase code page (i_dbase_codepage.h); numbers are right-aligned with a point,
// dates "YYYYMMDD", logicals "Y" or "N".
//
// Failures give false (or -1, or the neutral value) and leave the error text (err). Saves,
// rebuilds, rows inserted, deleted or swapped and columns moved write the known temporary
// <table>.saving in the table's folder and rename it over the table, so that a failed or
// killed one leaves the old table as it was. A cell is written in place in one write; an
// append writes its record deleted, then the count, then the valid flag, so that the count
// never disagrees with the records, and writes over the deleted records a killed append
// left past the count.
//
// Every write (a cell, a row added, inserted, deleted or swapped, a restructuring) holds an
// advisory fcntl lock on the whole file while it runs. A writer waits up to 2 s for another
// program's lock, then fails; once it holds the lock it reads the record count again, so
// that appenders in two programs write one after the other. A writer whose file another
// program's rebuild has replaced fails: the table must be opened again.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/i_base_object.h"
#include "foundation/i_base_records.h"
#include "vector/i_Data_columns.h"
#include "vector/i_dbase_block.h"

// The letter a column type code is written with: 1 "C", 5 "L", 9, 10 and 11 "D", 16 "M",
// every other code "N".
char dbfLetter(int dataType);
// The type code a letter reads as: "C" 1, "D" 9, "L" 5, "N" 6 with decimals and 3 without,
// any other letter 1.
int dbfType(char letter, int decplaces);
// A column name as a table stores it: cut to 11 characters, in upper case unless
// allowLowerCase, blanks turned into "_", in the dBase page; missing counts the characters
// the page lacks.
std::string dbfName(const std::string& name, bool allowLowerCase, int& missing);
// One 32-byte column descriptor.
std::string dbfDescriptor(const std::string& nameBytes, char letter, int width, int decplaces);

class TdbfMake : public TqvObject {
public:
    // Defines one column and gives its index: the name cut to 11 characters, in upper case
    // unless allowLowerCase, blanks turned into "_"; dType the type letter. -1, with nothing
    // defined, for a width outside 1 to 255 or decimals outside 0 to the width.
    int add(const std::string& name, char dType, int width, int decplaces);
    // A column with its display width (or, when 0, its type's width), decimals and the
    // letter of its type; its tag receives the index.
    int add(Tcolumn& column);
    // Every column in order with its dbfwidth and decimals, after these types have been given
    // fixed ones on the column itself: 1 width 40, 3 width 10, 5 width 4 (no decimals), 6
    // width 16 with 2 decimals; a column without dbfwidth gets its type's width (date 8).
    // Each column's tag receives its index (-1 when it was refused).
    void add(Tcolumns& columns);
    int count() const { return static_cast<int>(defined.size()); }
    // Writes the empty table, replacing any file of that name; false when no column is
    // defined or the file cannot be made.
    bool save(const std::string& target);
    // The header, descriptors and terminator of the table defined, with today's date and
    // the record count 0; empty when no column is defined or the lengths do not fit.
    std::string headerBytes();

    std::uint16_t reclength = 0;  // the record length of the last header made
    bool allowLowerCase = false;  // keep the letter case of names

private:
    bool fail(const std::string& text);
    struct Tdefinition {
        std::string name;  // in the dBase page, at most 11 bytes
        char letter;
        int width, decplaces;
    };
    std::vector<Tdefinition> defined;
};

class Tdbf : public TqvObject {
public:
    Tdbf() = default;
    ~Tdbf() override;
    Tdbf(const Tdbf&) = delete;
    Tdbf& operator=(const Tdbf&) = delete;

    // --- the table ---
    const std::string& filename() const { return fname; }
    // The converter's name of the page its names and texts are read in; empty: the dBase
    // page (i_dbase_codepage.h). Set before the table is opened.
    std::string codePage;
    // Closes the open table and opens the named one for reading and writing, or for
    // reading only with readonly. False (no table, or no rows for a damaged header) when
    // it cannot be opened or read as asked; an empty name just closes. A table read-only
    // on disk is opened for reading only and refused for editing.
    bool setFilename(const std::string& value);
    // Reads the header and the descriptors again.
    bool readheader();
    int cols() const { return static_cast<int>(fields.size()); }
    // The rows present in the file.
    int records() const { return actualrows; }
    int ColumnType(int col) const;
    int ColumnWidth(int col) const;  // in bytes
    int ColumnDecPlaces(int col) const;
    std::string ColumnName(int col) const;
    // The first column of that name ignoring case; -1 when none.
    int ColumnFromName(const std::string& name) const;

    // --- cells (row -3 is the current row); validValue tells whether the cell held one ---
    // The cell's text without blanks and control characters at its ends; an empty cell
    // reads "0" (integer), "N" (boolean), zero with its decimals (double) or empty.
    std::string getString(int col, int row);
    int getInteger(int col, int row);
    double getDouble(int col, int row);
    bool getBoolean(int col, int row);
    TDateTime getDate(int col, int row);
    // Year from characters 1 to 4, month 5 and 6, day 7 on; today when that is no date.
    TDateTime Str2Date(const std::string& text);

    // Setters write the cell at once: texts cut to the width of a text cell and padded with
    // blanks on the right, numbers padded on the left. Refused (false) for a row out of
    // range, a table open for reading only, and a number (or any text for a cell that is no
    // text cell) wider than its cell; a text with characters the dBase page lacks is
    // written with "?" for them and gives false.
    bool setStringValue(int col, int row, const std::string& text);
    bool setIntegerValue(int col, int row, int value);
    bool setDoubleValue(int col, int row, double value);
    bool setBooleanValue(int col, int row, bool value);
    bool setDateValue(int col, int row, TDateTime date);
    bool setDateValue(int col, int row, int year, int month, int day);
    // The type's default: an empty text, 0, "N", zero, today; other types are left alone.
    bool setdefault(int col, int row);

    // --- rows ---
    // A new row of zero bytes (a blank flag) at the end; its number, -1 when refused.
    int addrow();
    // The same with a record of the record length.
    int addrowWithData(const std::string& record);
    // A blank row before row (0 to records - 1), through a copy of the table.
    bool insertRow(int row);
    // The same holding a copy of the row.
    bool insertRowAsCopy(int row);
    // Rows deleted, and rows swapped, through a copy of the table.
    bool deleteRow(int row);
    bool Swaprows(int a, int b);
    bool MoveRowUp(int row);
    bool MoveRowDown(int row);
    // The row of the file position that the last operation left.
    int currentRow() const;
    int GoToNextRow();
    // The row's deletion flag is a blank.
    bool validRow(int row);
    // The first valid row whose cell reads value ignoring case; -1 when none.
    int findRowFromValue(int col, const std::string& value);

    // --- columns: these rebuild the table, and do nothing on a table open for reading ---
    // A new column from a type code: 2, 3, 4 "N" width 12; 5 "L" 1; 6 "N" 12 plus the
    // decimals; 9 "D" 8; any other "C" of the width given. Every row gets the type's
    // default, left-aligned. A negative col or cols appends. Refused when the table has a
    // column of that stored name, ignoring case.
    bool InsertColumn(int col, int dType, int width, int dplaces, const std::string& name);
    bool AddColumn(int dType, int width, int dplaces, const std::string& name);
    bool DeleteColumn(int col);
    // Renames and retypes a column; at its present width only the descriptor changes,
    // otherwise the table is rebuilt by the rule of InsertColumn with every cell converted
    // (refused when a number would not fit its new cell).
    bool AmendColumn(int col, int dType, int width, int dplaces, const std::string& name);
    // Writes the new name into the descriptor (only the in-memory one for reading only).
    bool renameColumn(int col, const std::string& newname);
    // Exchange two columns' descriptors and cells in place, flags kept.
    bool swapColumns(int a, int b);
    bool MoveColumnLeft(int col);
    bool MoveColumnRight(int col);
    // Appends the columns of a text file, one "name, width, letter, decimals" a line, whose
    // stored names the table (or an earlier line) lacks, ignoring case; their cells get the
    // type's default.
    bool appendcolumns(const std::string& definition);

    // --- extracts, lists and updates; IDs are matched by findRowFromValue ---
    // A new table at target with the records of the first row holding each ID.
    bool makeExtract(const std::string& target, const TStringList& IDlist, int idcol);
    bool makeExtract(const std::string& target, const std::string& IDlistFile, int idcol);
    // A table at target with this header and the listed rows' records in list order.
    bool makeExtractFromRowNumbers(const std::string& target, const TiList& rows);
    // One line of cell texts joined by "," per ID found (or, without a list, per valid
    // row); columns names the columns (all when none of them exists).
    bool listValues(const std::string& IDlist, int IDcol, const std::string& target, const std::string& columns);
    // Each line of the ID list: the ID, then one value per named column.
    bool updateData(const std::string& IDList, const std::string& columns, int idcol);
    // Deletes the row of each ID, one a line.
    bool deleteData(const std::string& IDList, int idcol);
    // CSV in UTF-8 with CR LF: the names when includeheader, then the valid rows (those
    // listed, when rows is not empty), fields quoted where they must be.
    bool saveAsCSV(const std::string& target, bool includeheader, const TiList& rows);

    bool readonly = false;    // set before the file name
    bool validValue = false;  // set by the cell getters
    std::uint16_t recordsize = 0, headersize = 0;
    Tcolumns columns;  // one a descriptor: name, type, decimals, dbfwidth and 8 × it as width

private:
    struct Tfield {
        std::string name;  // UTF-8
        char letter = 'C';
        int width = 0, decplaces = 0;
        int offset = 0;  // of the cell within a record
    };
    // What a rebuild makes of each old record; false stops it.
    using TrecordChange = std::function<bool(const std::string& from, std::string& to)>;

    void close();
    // No columns and no rows; the file stays open.
    void forgetHeader();
    bool fail(const std::string& text);
    // The table is open for writing; otherwise the error text says why operation failed.
    bool editable(const std::string& operation);
    // Holds the write lock of lockForWriting while it lives.
    class TwriteLock {
    public:
        TwriteLock(Tdbf& table, const std::string& operation) : table(table), held(table.lockForWriting(operation)) {}
        ~TwriteLock() {
            if (held) table.unlockWriting();
        }
        TwriteLock(const TwriteLock&) = delete;
        TwriteLock& operator=(const TwriteLock&) = delete;
        explicit operator bool() const { return held; }

    private:
        Tdbf& table;
        const bool held;
    };
    // The table is editable and its file locked for writing (at once when this object holds
    // the lock already), the row counts read again; otherwise the error text says why.
    bool lockForWriting(const std::string& operation);
    void unlockWriting();
    // Waits up to 2 s for the advisory write lock of the whole open file.
    bool lockFile(const std::string& operation);
    // The rows from the file's size, the valid ones from the header's count.
    void setRowCounts(std::uint32_t count, std::int64_t size);
    bool inRange(int row) const { return row >= 0 && row < actualrows; }
    bool validColumn(int col) const { return col >= 0 && col < cols(); }
    std::int64_t rowStart(int row) const { return headersize + static_cast<std::int64_t>(row) * recordsize; }
    // Reads at most count bytes, never past the file's end; the file position follows.
    std::string readBytes(std::int64_t at, int count);
    bool writeBytes(std::int64_t at, const std::string& bytes);
    // The record of a row in range from the block, else from the file.
    std::string readRecord(int row);
    // The bytes of a cell from the block; empty when the file holds no whole record there.
    std::string_view cellBytes(int col, int row);
    bool writeCount();
    // The row an append writes: the first past the count when every row past it is
    // deleted (what a killed append leaves), else the first past every row.
    int appendSlot();
    // The header as the file holds it, with the record count given.
    bool headerWithCount(std::uint32_t count, std::string& header);
    // The record before the row, through a copy of the table.
    bool insertRecord(int row, const std::string& record, const std::string& operation);
    void setFields(std::vector<Tfield> newFields);
    // The trimmed, decoded text of a cell's bytes, or its type's text for an empty cell.
    std::string cellText(int col, std::string_view bytes) const;
    std::string cellOf(int col, const std::string& record) const;
    bool writeCell(int col, int row, const std::string& bytes);
    bool writeNumber(int col, int row, const std::string& digits);
    // The table made anew with these fields, from each old record through change, renamed
    // over the old one and opened again.
    bool rebuild(const std::vector<Tfield>& newFields, const TrecordChange& change, const std::string& operation);
    // Adds bytes to the table a copy makes; false when they could not be written.
    using TcopyPut = std::function<bool(const std::string& bytes)>;
    // The table made anew beside the old one (TsaveTemporary): the header, then what body
    // puts; flushed, renamed over the old table and opened again, locked again while this
    // object holds the write lock. A failure leaves the old table as it was.
    bool replaceByCopy(std::string header, const std::function<bool(const TcopyPut&)>& body,
                       const std::string& operation);
    // Puts the old file's bytes from from up to to.
    bool copyBytes(std::int64_t from, std::int64_t to, const TcopyPut& put);
    // The row is not deleted and its cell in col reads as value, in any letter case.
    bool rowHolds(int row, int col, const std::string& value);
    // These rows taken out through one copy of the table.
    bool deleteRows(std::vector<int> rows, const std::string& operation);
    // The table made anew with the fields in this order, records and descriptors.
    bool reorder(const std::vector<int>& order, const std::string& operation);
    std::vector<int> namedColumns(const std::string& names) const;
    // A table at target: header, then the records of rows, the count set to their number.
    bool writeTable(const std::string& target, std::string header, const std::vector<int>& rows,
                    const std::string& operation);
    // The first row holding each ID that is found, in list order.
    std::vector<int> rowsOfIds(const TStringList& ids, int idcol);

    int f = -1;
    std::uint32_t numOfRecords = 0;
    int actualrows = 0;
    std::vector<Tfield> fields;
    std::string fname;
    std::int64_t filepos = 0;  // the file position the last operation left
    bool writable = false;
    int writeLocks = 0;  // the TwriteLocks alive
    TrecordBlock block;  // the records last read
};
