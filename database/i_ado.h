#pragma once
// Data sources reached through ODBC drivers (i_odbc.h) as tables: Access files through the
// MDBTools driver (read-only), SQL Server databases through FreeTDS (made by Tmssql) and any
// source named by a whole connection text (".ado" sources, kept by TadoMan); workbooks
// through the workbook code (Txls), without filters or SQL.
//
// - One Tado holds one connection, the source's tables, one selected table with its field
//   names, type codes and index flags, and the rows of the last query, held in the client:
//   row numbers count from the first of them.
// - The filter is the WHERE clause of a new query of the selected table.
// - Edits of rows become UPDATE, INSERT and DELETE statements that find the row by its
//   primary key (by all its non-blob values when the table has none), the values bound as
//   parameters.
// - Names are quoted with the driver's identifier quote, in square brackets on SQL Server
//   and Access; a closing quote inside a name is doubled. A condition handed in by a caller
//   is SQL of the caller's making; its backtick-quoted names take the driver's quote.
// - Values are UTF-8 texts; a Null is a missing value.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "database/i_odbc.h"
#include "foundation/i_base_object.h"

class TliteRead;
class Txls;

// A field value: its text, or none for Null.
using TadoValue = std::optional<std::string>;

class Tado : public TqvObject {
public:
    Tado();
    ~Tado() override;
    Tado(const Tado&) = delete;
    Tado& operator=(const Tado&) = delete;

    std::string ffile;
    std::string ftable;
    std::string fkey;
    std::string lastWhere;
    int ftype = 0;
    bool autoKey = false;
    bool fpresent = false;
    bool fconnected = false;
    int fileType = 0;
    std::string accessPassword;
    TStringList tables;
    TStringList fieldNames;  // each with its field's type code as object
    std::vector<int> flags;

    bool present() const { return fpresent; }
    bool connected() const { return fconnected; }
    const std::string& filename() const { return ffile; }
    const std::string& table() const { return ftable; }
    const std::string& PrimaryKey() const { return fkey; }
    bool PrimaryAutoKey() const { return autoKey; }
    TodbcConnection& connection() { return connect; }

    // The connection text of a file source (16, 163, 137, 144); empty for other kinds.
    std::string connectionText(const std::string& file) const;
    void setfile(const std::string& value);
    // Opens a whole connection text; false when it fails (the message is reported).
    bool setConn(const std::string& value);
    void settable(const std::string& value);
    // Sets the filter text and queries the table with it.
    bool setfilter(const std::string& value);

    int RecordCount() const { return rows.rowCount(); }
    int getType(int index) const;
    std::string strRep(int fttype, const TadoValue& value) const;
    bool getRow(const std::string& idcol, const std::string& value);
    int getRows(const std::string& idcol, const TStringList& values);
    bool getRow(const std::string& wherestr);
    int getRowCount(const std::string& wherestr);
    std::string getCol(int col) const;
    bool IsIndexed(int col) const;
    std::string getColumnValue(const std::string& colName, const std::string& wherestr);
    bool setColumnValue(const std::string& colName, const std::string& wherestr, const std::string& value);
    TadoValue getItem(int col, int row) const;
    bool setItem(int col, int row, const TadoValue& v);
    std::string getAsString(int col, int row) const;
    bool setAsString(int col, int row, const std::string& value);
    bool GoToRow(int row);
    std::string getColumnValues(int col);
    void getcolumnValues(int col, TStringList& list);
    void getKeyValues(int col1, int col2, TStringList& list);
    void getUniqueColumnValues(const std::string& colName, const std::string& wherestr, TStringList& list);
    double getmin(int col);
    double getmax(int col);
    bool DeleteRecord(int row);
    bool AddRecord(const std::string& idcol, const std::string& id);
    bool SqlCommand(const std::string& s);
    int SqlQuery(const std::string& s);

    // Tables made, renamed, dropped and filled (i_ado_tables.cpp). coldef: column names
    // with their program type codes as objects.
    bool createTable(const std::string& filename, std::string& tablename, const TStringList& coldef);
    bool createTable(std::string& tablename, const TStringList& coldef);
    bool RenameTable(const std::string& oldname, const std::string& newname);
    bool deleteTable(const std::string& tablename);
    bool importTable(std::string& tablename, TliteRead& lr, const std::string& wherestr, const TStringList* colList);
    bool importTable(const std::string& filename, std::string& tablename, TliteRead& lr, const std::string& wherestr,
                     const TStringList* colList);

    // The name between the driver's identifier quotes.
    std::string quoteName(const std::string& name) const;
    // The caller's condition with its backtick pairs in the driver's quotes; only the first
    // pair unless every pair is asked for.
    std::string convertQuotes(const std::string& wherestr, bool everyPair) const;
    // The value as SQL for a condition on a column of type code fttype: a text in
    // apostrophes (doubled inside, and backslashes doubled where the server reads them as
    // escapes), a number bare when the whole text reads as one.
    std::string literal(int fttype, const std::string& value) const;

    // A term of the interface-text group "data".
    static std::string dataTerm(const std::string& term);

private:
    bool readOnly() const { return ftype == 16 || ftype == 163; }
    bool workbook() const { return xl != nullptr; }
    // Workbooks (i_ado_workbook.cpp).
    bool openWorkbook(const std::string& file);
    void readSheet();
    bool setSheetItem(int col, int row, const TadoValue& value);
    bool renameSheet(const std::string& oldname, const std::string& newname);
    bool createSheet(std::string& tablename, const TStringList& coldef);
    bool fillSheet(const std::string& tablename, const TStringList& kept, TliteRead& lr, const std::string& wherestr);
    bool unavailable(const std::string& what);
    int fieldIndex(const std::string& name) const;
    bool openSource(const std::string& text);
    bool listTables();
    bool selectTable(const std::string& name);
    // The selected table again, through the filter when it is on.
    bool requery();
    // The condition and values that find row of the current rows.
    std::string rowCondition(int row, std::vector<TadoValue>& values) const;
    // The values of a query of one column, or key=value lines of two, read apart from the
    // current rows.
    void columnQuery(const std::string& sql, int fields, TStringList& lines);
    double aggregate(const std::string& function, int col);
    std::string storedValue(int fttype, const std::string& text) const;
    void closeSource();
    // The driver's type name for columns of a storage kind (3 integer, 6 real, else text).
    std::string columnType(int kind);
    bool fillTable(const std::string& tablename, const TStringList& kept, TliteRead& lr, const std::string& wherestr);

    TodbcConnection connect;
    std::unique_ptr<Txls> xl;  // the open workbook
    TodbcRows rows;
    std::vector<std::string> keyColumns;
    std::string ffilter;
    bool ffiltered = false;
    int current = -1;
    char quoteOpen = '"';
    char quoteClose = '"';
    bool backslashEscapes = false;  // MySQL and MariaDB read a backslash in a literal as an escape
};

// Named connection texts, section "ado" of the settings file; the password part of a text
// is kept in the protected store under "ado " + name.
class TadoMan : public TqvObject {
public:
    int getcount() const;
    std::string getCon(const std::string& name) const;
    // Saves the text under name with "***" for its password, which goes to the protected store;
    // a password the store does not take is reported and saved as empty.
    void setCon(const std::string& name, const std::string& value);
    void add(const std::string& name, const std::string& constr) { setCon(name, constr); }
    void remove(const std::string& name);
    void setname(const std::string& oldname, const std::string& name);
};

// The named connections, made on first need.
TadoMan& adoMan();
