#pragma once
// A workbook as a store of tables: each sheet is a table, the first row of its used range
// holds the column captions and every row below is a record. The workbook is read and
// written by our own .xlsx code; changes are saved when the workbook is closed (clear, a new
// filename, or the end of the object). Cell addresses are relative to the used range's
// top-left cell as it was when the sheet was made current.
#include <memory>
#include <string>
#include <vector>

#include "database/i_xlsx_book.h"
#include "foundation/i_base_object.h"

class Txls : public TqvObject {
public:
    Txls();
    ~Txls() override;
    Txls(const Txls&) = delete;
    Txls& operator=(const Txls&) = delete;

    // Nothing to attach to: the workbook code is always at hand.
    void refresh() {}
    void check() {}
    // True when a spreadsheet program's lock file stands beside the workbook.
    static bool FileOpenInExcel(const std::string& filename);
    void clear();
    // Automation only: false with the error set.
    bool show(bool maximized);
    bool runMacro(const std::string& command);
    bool saveAsCSV(const std::string& target);
    std::string CurrentSheetName() const;

    bool readonly() const { return wb && freadonly; }
    bool valid() const { return fvalid; }
    const std::string& filename() const { return fname; }
    void setfile(const std::string& value);

    int getsheets() const;
    int Table() const { return fsheet; }
    void setsheet(int value);
    std::string getSheetName(int i) const;
    void setsheetname(int i, const std::string& value);
    int AddTable(const std::string& name);
    bool TableExists(const std::string& name) const;
    int FindTable(const std::string& name);
    bool DeleteTable(const std::string& name);
    int ClearTable(const std::string& name);

    int columns() const { return fcolumns; }
    void setcolumns(int value);
    std::string getcolName(int col) const;
    void setcolName(int col, const std::string& value);
    TStringList& getFields();
    int ColumnFromName(const std::string& name) const;
    int getColumnType(int col) const { return valueAt(fType, col); }
    int getColumnWidth(int col) const { return valueAt(fwidth, col); }
    int getdecplaces(int col) const { return valueAt(fdecplaces, col); }
    void setdecplaces(int col, int value);
    bool getpercentage(int col) const;
    std::string getformula(int col) const;
    void setformula(int col, const std::string& value);
    bool getcalculated(int col) const;
    int InsertColumn(int before, const std::string& name);
    bool DeleteColumn(int col);
    bool swapColumns(int a, int b);

    int rows() const { return frows; }
    void setRows(int value);
    std::string getitem(int col, int row) const;
    std::string getItemWithoutCheck(int col, int row) const;
    void setItem(int col, int row, const std::string& value);
    std::string itemAsVariant(int col, int row) const { return getitem(col, row); }
    void setItemAsVariant(int col, int row, const std::string& v);
    // The value as a text cell: never a number or a formula.
    void setText(int col, int row, const std::string& value);
    double getnumber(int col, int row) const;
    void setNumber(int col, int row, double value);
    double getdate(int col, int row) const { return getnumber(col, row); }
    void setdate(int col, int row, double value) { setNumber(col, row, value); }
    double min(int col) const;
    double max(int col) const;
    double total(int col) const;
    int RowFromValue(int col, const std::string& s) const;
    void getrows(const std::string& colname, TStringList& values) const;
    bool deleteRow(int row);
    int InsertRow(int before, bool asCopy = false);
    bool swapRows(int a, int b);
    void setfillcolour(int col, int row, int colour);
    int cellFormat(int col, int row, int& decplaces, int& width) const;

    bool savechanges = true;
    bool checkforblanks = false;
    int captionLines = 1;
    int priorlines = 0;
    TStringList tableNames;

private:
    static int valueAt(const std::vector<int>& list, int col) {
        return col >= 0 && col < int(list.size()) ? list[col] : 0;
    }
    TxlsxSheet* ws() const;
    // The sheet row and column of data row r, column c.
    int sheetRow(int row) const { return tabRow + row + captionLines + priorlines; }
    int sheetCol(int col) const { return tabCol + col; }
    const TxlsxCell* cellAt(int row, int col) const;
    TxlsxCell& cellFor(int row, int col);
    void writeCell(int row, int col, const std::string& value);
    void setColumnFormat(int col, const std::string& code);
    std::string formatAt(int row, int col) const;
    int lastSheetNamed(const std::string& name) const;
    bool inRange(int col, int row) const { return col >= 0 && col < fcolumns && row >= 0 && row < frows; }
    // Moves every cell at or beyond first one place on (delta 1) or back (delta -1), by row or column.
    void shiftCells(bool byRow, int first, int delta);
    bool writable() const { return wb && !freadonly; }

    std::unique_ptr<TxlsxBook> wb;
    std::vector<int> fdecplaces;
    std::vector<int> fType;
    std::vector<int> fwidth;
    int fsheet = 0;
    int fcolumns = 0;
    int frows = 0;
    int tabRow = 0;
    int tabCol = 0;
    std::string fname;
    bool fvalid = true;
    bool freadonly = false;
    TStringList ffields;
};
