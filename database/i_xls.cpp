/*
 * Holds a workbook in memory and presents its current sheet as a table of captions and data rows.
 * setfile loads or creates the book, and setsheet then measures the used range and derives
 * columns, types and row count. Methods taking a column and row count from the table's start;
 * sheetRow and sheetCol turn these into sheet positions before the sparse cell map is used. Edits
 * mark the sheet and the book as changed, and the file is written when clear runs, from the
 * destructor or the next setfile.
 */
#include "database/i_xls.h"

#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <fstream>

#include "database/i_xls_legacy.h"
#include "foundation/i_base_report.h"

namespace {

std::string blanksToUnderscores(std::string name) {
    std::replace(name.begin(), name.end(), ' ', '_');
    return name;
}

// The cast matters: tolower is undefined for negative values, which bytes above 127 would be where
// char is signed.
std::string lower(std::string text) {
    for (char& ch : text) ch = char(std::tolower(static_cast<unsigned char>(ch)));
    return text;
}

std::string trim(const std::string& text) {
    const std::size_t first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

// The whole text as a number with the point; false for anything else.
bool parseNumber(const std::string& text, double& value) {
    // from_chars ignores the locale and accepts no leading plus, hence the skip below.
    const char* first = text.data();
    const char* last = first + text.size();
    if (first != last && *first == '+') ++first;
    const auto [end, ec] = std::from_chars(first, last, value);
    // Everything must be used up, so "12 mm" fails, as do "" and a lone "+", and a number too
    // large for a double. After a failure value may hold the leading part, so callers must look at
    // the result first.
    return first != last && ec == std::errc() && end == last;
}

// Writes the fewest digits that read back as the same double, 0.1 as "0.1". That takes at most 24
// characters, so the buffer suffices. to_chars adds no end mark, hence the string built from a
// range.
std::string shortest(double value) {
    char buf[32];
    const auto res = std::to_chars(buf, buf + sizeof buf, value);
    return std::string(buf, res.ptr);
}

// Keeps trailing zeros: 2.5 with two decimals gives "2.50". Negative decimals count as 0. A huge
// number with many decimals may not fit the buffer, and then the shortest form is used.
std::string fixed(double value, int decimals) {
    char buf[400];
    const auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, std::max(decimals, 0));
    return res.ec == std::errc() ? std::string(buf, res.ptr) : shortest(value);
}

// The type of a number format (1 text, 3 integer, 6 double, 9 date) with its decimals.
int formatType(std::string code, int& decimals) {
    // Only the section before the first semicolon, the one for positive numbers, decides.
    code = code.substr(0, code.find(';'));
    int type = 1;
    decimals = 0;
    if (code == "0" || code.find('%') != std::string::npos) type = 3;
    if (code.find("-m") != std::string::npos || code.find(':') != std::string::npos) type = 9;
    const std::size_t point = code.find('.');
    // "0.00" has its point at 1: the character after it counts as the first decimal, the loop adds
    // one for the zero at 3, and the result is type 6 with two decimals. "0.00%" ends up as 6 too,
    // since this test comes after the one for the percent sign.
    if (point != std::string::npos) {
        type = 3;
        if (point + 1 < code.size()) decimals = 1;
        for (std::size_t i = point + 2; i < code.size() && code[i] == '0'; ++i) ++decimals;
        if (decimals > 0) type = 6;
    }
    return type;
}

// Quotes a field only when it needs it and doubles inner quotes: a"b becomes "a""b".
std::string csvField(const std::string& text) {
    if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
    std::string out = "\"";
    for (const char ch : text) out += ch == '"' ? std::string("\"\"") : std::string(1, ch);
    return out + "\"";
}

}  // namespace

Txls::Txls() = default;

// Destroying the object saves pending changes through clear.
Txls::~Txls() { clear(); }

bool Txls::FileOpenInExcel(const std::string& filename) {
    if (filename.empty()) return false;
    const std::filesystem::path path(filename);
    const std::string name = path.filename().string();
    std::error_code ec;
    return std::filesystem::exists(path.parent_path() / (".~lock." + name + "#"), ec) ||
           std::filesystem::exists(path.parent_path() / ("~$" + name), ec);
}

void Txls::clear() {
    // save stands last in the condition, so it runs only for a changed, named and writable book
    // with savechanges set. If it fails, the error is reported and the book is dropped all the
    // same.
    if (wb && !freadonly && savechanges && wb->changed && !fname.empty() && !wb->save(fname)) {
        setErr("cannot save " + fname + ": " + wb->err);
        reportError(*this, "cannot save " + fname + ": " + wb->err);
    }
    wb.reset();
    fdecplaces.clear();
    fType.clear();
    fwidth.clear();
    fcolumns = frows = fsheet = 0;
}

bool Txls::show(bool) {
    setErr("showing the workbook in a spreadsheet program is not available");
    return false;
}

bool Txls::runMacro(const std::string&) {
    setErr("macros are not available");
    return false;
}

// Writes the used range of the current sheet with the stored values, not the formulas. A formula
// entered through writeCell has no value yet and gives an empty field.
bool Txls::saveAsCSV(const std::string& target) {
    const TxlsxSheet* sheet = ws();
    if (!sheet) return false;
    int r0, c0, rows, cols;
    sheet->usedRange(r0, c0, rows, cols);
    std::ofstream out(target, std::ios::binary | std::ios::trunc);
    for (int r = r0; r < r0 + rows && out; ++r) {
        std::string line;
        for (int c = c0; c < c0 + cols; ++c) {
            const auto it = sheet->cells.find(TxlsxSheet::key(r, c));
            if (c > c0) line += ',';
            line += csvField(it == sheet->cells.end() ? std::string() : it->second.value);
        }
        out << line << "\r\n";
    }
    // Closing flushes the buffer, so the test below also sees a write that fails only at the end.
    out.close();
    if (!out) setErr("cannot write " + target);
    return bool(out);
}

std::string Txls::CurrentSheetName() const {
    const TxlsxSheet* sheet = ws();
    return sheet ? sheet->name : std::string();
}

void Txls::setfile(const std::string& value) {
    // Must come before fname is emptied, because clear saves the previous book under that name.
    clear();
    tableNames.clear();
    fname.clear();
    freadonly = false;
    // The new book stays in this local until it is complete. After a failed load or create, wb
    // remains null and fname empty, so no half-read book can be used or saved.
    auto book = std::make_unique<TxlsxBook>();
    std::error_code ec;
    if (value.empty()) {
        // A book without a file name lives in memory only: clear does not save it while fname is
        // empty.
        book->makeNew("Sheet1");
    } else if (std::filesystem::exists(value, ec)) {
        const bool legacy = isLegacyWorkbook(value);
        if (!(legacy ? readLegacyWorkbook(value, *book) : book->load(value))) {
            setErr(value + ": " + book->err);
            reportError(*this, value + ": " + book->err);
            return;
        }
        // Nothing writes the binary kind.
        freadonly = legacy || ::access(value.c_str(), W_OK) != 0;
    } else {
        book->makeNew("new");
        if (!book->save(value)) {
            setErr("cannot create " + value + ": " + book->err);
            reportError(*this, "cannot create " + value + ": " + book->err);
            return;
        }
    }
    for (const TxlsxSheet& sheet : book->sheets) tableNames.add(sheet.name);
    wb = std::move(book);
    // An absolute path keeps the later save on the same file even if the working directory changes
    // meanwhile.
    fname = value.empty() ? value : std::filesystem::absolute(value, ec).string();
    setsheet(0);
}

// Null without a book or with fsheet outside the sheets.
TxlsxSheet* Txls::ws() const {
    return wb && fsheet >= 0 && fsheet < int(wb->sheets.size()) ? &wb->sheets[fsheet] : nullptr;
}

// Looks up without creating, so null means that the cell has never been filled or was removed. The
// pointer must not be used after the cell is erased or shiftCells has run.
const TxlsxCell* Txls::cellAt(int row, int col) const {
    const TxlsxSheet* sheet = ws();
    if (!sheet) return nullptr;
    const auto it = sheet->cells.find(TxlsxSheet::key(row, col));
    return it == sheet->cells.end() ? nullptr : &it->second;
}

// Creates the cell if it is absent and marks sheet and book as changed, without which clear would
// not save. There must be a current sheet; callers check writable() first.
TxlsxCell& Txls::cellFor(int row, int col) {
    TxlsxSheet* sheet = ws();
    sheet->changed = wb->changed = true;
    return sheet->cells[TxlsxSheet::key(row, col)];
}

// Sorts the text into formula, number or text: "=A1+B1" becomes a formula without a value, "+1.50"
// the number "1.5", and a lone "=" stays text. Positions beyond the limits of an xlsx sheet are
// ignored. The style of the cell is kept.
void Txls::writeCell(int row, int col, const std::string& value) {
    if (row < 0 || row >= 1048576 || col < 0 || col >= 16384) return;
    TxlsxCell& cell = cellFor(row, col);
    cell.formula.clear();
    cell.isText = false;
    double number = 0;
    if (value.size() > 1 && value[0] == '=') {
        cell.formula = value.substr(1);
        cell.value.clear();
    } else if (parseNumber(value, number)) {
        cell.value = shortest(number);
    } else {
        cell.value = value;
        cell.isText = !value.empty();
    }
    // The map keeps no cell that has neither content nor style. The reference cell is dead after
    // the erase, so this has to stay the last step.
    if (cell.value.empty() && cell.formula.empty() && cell.style == 0) ws()->cells.erase(TxlsxSheet::key(row, col));
}

std::string Txls::formatAt(int row, int col) const {
    const TxlsxCell* cell = cellAt(row, col);
    return wb->formatOf(cell ? cell->style : 0);
}

void Txls::setColumnFormat(int col, const std::string& code) {
    TxlsxSheet* sheet = ws();
    const int style = wb->styleFor(code);
    const int column = sheetCol(col);
    // Creates the missing cells of the column down to the last data row, so that blank ones carry
    // the format too. The loop below then styles each cell of the column, including any outside
    // these rows.
    for (int row = tabRow; row < sheetRow(frows); ++row) cellFor(row, column);
    for (auto& [k, cell] : sheet->cells)
        if (TxlsxSheet::colOf(k) == column) cell.style = style;
}

int Txls::getsheets() const { return wb ? int(wb->sheets.size()) : 0; }

// Ignores an index outside the book. usedRange has to set tabRow and tabCol before setcolumns,
// which reads formats relative to them. Twelve used rows with one caption line and two prior lines
// leave nine data rows.
void Txls::setsheet(int value) {
    if (!wb || value < 0 || value >= getsheets()) return;
    fsheet = value;
    int rowsUsed = 0, colsUsed = 0;
    ws()->usedRange(tabRow, tabCol, rowsUsed, colsUsed);
    setcolumns(colsUsed);
    frows = std::max(rowsUsed - captionLines - priorlines, 0);
    if (!checkforblanks) return;
    // Only blank rows at the end are cut off; those between filled rows stay.
    auto blankRow = [&](int row) {
        for (int col = 0; col < fcolumns; ++col)
            if (!getItemWithoutCheck(col, row).empty()) return false;
        return true;
    };
    while (frows > 0 && blankRow(frows - 1)) --frows;
}

std::string Txls::getSheetName(int i) const { return i >= 0 && i < getsheets() ? wb->sheets[i].name : std::string(); }

void Txls::setsheetname(int i, const std::string& value) {
    if (writable() && i >= 0 && i < getsheets()) wb->renameSheet(i, value);
}

// Replaces blanks by underscores and numbers the name until it is free: if "walls" exists, "Walls"
// becomes "Walls_1". Returns the index of the new sheet, or -1 without a book or when read-only.
// The current sheet stays selected.
int Txls::AddTable(const std::string& name) {
    if (!wb) return -1;
    const std::string base = blanksToUnderscores(name);
    std::string unique = base;
    // Sheet names differ in more than letter case, as spreadsheet programs require.
    auto taken = [&](const std::string& candidate) {
        return std::any_of(wb->sheets.begin(), wb->sheets.end(),
                           [&](const TxlsxSheet& s) { return lower(s.name) == lower(candidate); });
    };
    for (int n = 1; taken(unique); ++n) unique = base + "_" + std::to_string(n);
    if (freadonly) return -1;
    return wb->addSheet(unique);
}

// Converts blanks as AddTable does, but compares letter case exactly.
bool Txls::TableExists(const std::string& name) const {
    if (!wb) return false;
    const std::string wanted = blanksToUnderscores(name);
    return std::any_of(wb->sheets.begin(), wb->sheets.end(), [&](const TxlsxSheet& s) { return s.name == wanted; });
}

int Txls::lastSheetNamed(const std::string& name) const {
    for (int i = getsheets() - 1; i >= 0; --i)
        if (wb->sheets[i].name == name) return i;
    return -1;
}

// Adds the sheet if it is missing and the book is writable, so a search can change the book. The
// name is used as given, blanks included.
int Txls::FindTable(const std::string& name) {
    if (!wb) return -1;
    const int found = lastSheetNamed(name);
    if (found >= 0) return found;
    return writable() ? wb->addSheet(name) : -1;
}

bool Txls::DeleteTable(const std::string& name) {
    const int found = wb ? lastSheetNamed(name) : -1;
    // A workbook keeps at least one sheet.
    if (found < 0 || !writable() || getsheets() < 2) return false;
    wb->deleteSheet(found);
    // Sheets behind the deleted one move down by one: with sheet 3 current, deleting 1 makes it 2.
    // If the current sheet itself goes, its successor takes the index, or the new last sheet if
    // there is none. setsheet then measures the table again.
    const int current = fsheet > found ? fsheet - 1 : std::min(fsheet, getsheets() - 1);
    fsheet = -1;
    setsheet(current);
    return true;
}

// Returns the index of the sheet also when the book is read-only and nothing was cleared, and -1
// for an unknown name.
int Txls::ClearTable(const std::string& name) {
    if (!wb) return 0;
    const int found = lastSheetNamed(name);
    if (found < 0) return -1;
    if (writable()) {
        wb->sheets[found].cells.clear();
        wb->sheets[found].changed = wb->changed = true;
        // The stored counts describe the cells just removed, so the current sheet is measured
        // again.
        if (found == fsheet) setsheet(fsheet);
    }
    return found;
}

// Changes no cells: it sizes the column arrays and fills them from the formats in the first data
// row, which lies captionLines + priorlines below tabRow.
void Txls::setcolumns(int value) {
    if (!wb) return;
    fcolumns = std::max(value, 0);
    fType.assign(fcolumns, 1);
    fdecplaces.assign(fcolumns, 0);
    fwidth.assign(fcolumns, 0);
    for (int col = 0; col < fcolumns; ++col) fType[col] = cellFormat(col, captionLines + priorlines, fdecplaces[col], fwidth[col]);
}

// Here row counts from tabRow and includes the caption and prior lines, unlike the data rows
// elsewhere. Integers get width 4, doubles and dates 8, and other types the sheet's column width
// rounded to a whole number.
int Txls::cellFormat(int col, int row, int& decplaces, int& width) const {
    const int type = formatType(formatAt(tabRow + row, sheetCol(col)), decplaces);
    width = type == 3 ? 4 : type == 6 || type == 9 ? 8 : int(ws()->width(sheetCol(col)) + 0.5);
    return type;
}

std::string Txls::getcolName(int col) const {
    if (!wb || col < 0 || col >= fcolumns) return {};
    std::string name;
    for (int row = tabRow + priorlines; row < tabRow + priorlines + captionLines; ++row) {
        const TxlsxCell* cell = cellAt(row, sheetCol(col));
        const std::string text = cell ? cell->value : std::string();
        // Joins the caption lines with single blanks and skips empty ones: "Wall" above "height"
        // gives "Wall height".
        name += (name.empty() || text.empty() ? "" : " ") + text;
    }
    name = trim(name);
    if (!name.empty()) return name;
    if (col < 26) return std::string(1, char('A' + col));
    return std::string(1, char('A' + (col / 26) % 26)) + char('A' + col % 26);
}

// Writes the first caption line only; further lines keep their text and still show up in
// getcolName.
void Txls::setcolName(int col, const std::string& value) {
    if (writable() && col >= 0 && col < fcolumns) writeCell(tabRow + priorlines, sheetCol(col), value);
}

// Rebuilds the list that ColumnFromName and getrows search, so call it after loading a book,
// changing sheets or altering captions. The reference is to a member that the next call refills.
TStringList& Txls::getFields() {
    ffields.clear();
    for (int col = 0; col < fcolumns; ++col) ffields.add(getcolName(col));
    return ffields;
}

int Txls::ColumnFromName(const std::string& name) const {
    for (int col = 0; col < ffields.count(); ++col)
        if (lower(ffields[col]) == lower(name)) return col;
    return -1;
}

// Two decimals give the format "0.00", and zero or fewer give "0". At most 30 zeros are written.
void Txls::setdecplaces(int col, int value) {
    if (!writable() || col < 0 || col >= fcolumns) return;
    fdecplaces[col] = value;
    setColumnFormat(col, value <= 0 ? "0" : "0." + std::string(std::min(value, 30), '0'));
}

// The first data row speaks for the whole column, as it does in getformula.
bool Txls::getpercentage(int col) const {
    return wb && formatAt(sheetRow(0), sheetCol(col)).find('%') != std::string::npos;
}

std::string Txls::getformula(int col) const {
    const TxlsxCell* cell = wb ? cellAt(sheetRow(0), sheetCol(col)) : nullptr;
    if (!cell) return {};
    return cell->formula.empty() ? cell->value : "=" + cell->formula;
}

void Txls::setformula(int col, const std::string& value) {
    if (writable() && col >= 0) writeCell(sheetRow(0), sheetCol(col), value);
}

bool Txls::getcalculated(int col) const { return getformula(col).starts_with("="); }

// Moves the cells at or beyond first by delta, in rows or in columns. Keys in a map cannot be
// changed, so a new map is built; cells pushed off the sheet are dropped. When delta is -1 the
// line before first must already be empty, or its cells would be overwritten or mixed with the
// arriving ones. Formula texts are carried over as written.
void Txls::shiftCells(bool byRow, int first, int delta) {
    TxlsxSheet* sheet = ws();
    std::map<std::int64_t, TxlsxCell> moved;
    for (auto& [k, cell] : sheet->cells) {
        int row = TxlsxSheet::rowOf(k), col = TxlsxSheet::colOf(k);
        int& at = byRow ? row : col;
        if (at >= first) at += delta;
        if (at >= 0 && row < 1048576 && col < 16384) moved[TxlsxSheet::key(row, col)] = std::move(cell);
    }
    sheet->cells = std::move(moved);
    sheet->changed = wb->changed = true;
}

int Txls::InsertColumn(int before, const std::string& name) {
    if (writable() && before >= 0) {
        shiftCells(false, sheetCol(before), 1);
        // The new count has to be set before setcolName, which refuses a column outside it.
        setcolumns(fcolumns + 1);
        setcolName(before, name);
    }
    return before + 1;
}

bool Txls::DeleteColumn(int col) {
    const bool inside = col < fcolumns;
    if (writable() && inside && col >= 0) {
        // The column must be emptied before the shift moves its right neighbour into the same
        // place.
        std::erase_if(ws()->cells, [&](const auto& item) { return TxlsxSheet::colOf(item.first) == sheetCol(col); });
        shiftCells(false, sheetCol(col) + 1, -1);
        setcolumns(fcolumns - 1);
    }
    return inside;
}

bool Txls::swapColumns(int a, int b) {
    if (!writable() || a < 0 || b < 0) return false;
    // Starts at the caption lines, so the captions change places with the data.
    for (int row = tabRow + priorlines; row < sheetRow(frows); ++row) {
        const TxlsxCell* ca = cellAt(row, sheetCol(a));
        const TxlsxCell* cb = cellAt(row, sheetCol(b));
        // Both texts are copied first, because writeCell may overwrite or erase the cells that ca
        // and cb point to.
        const std::string ta = ca ? ca->value : std::string(), tb = cb ? cb->value : std::string();
        writeCell(row, sheetCol(a), tb);
        writeCell(row, sheetCol(b), ta);
    }
    // Both formats are read before either is set; otherwise the second column would get its own
    // format back.
    const std::string fa = formatAt(sheetRow(0), sheetCol(a)), fb = formatAt(sheetRow(0), sheetCol(b));
    setColumnFormat(a, fb);
    setColumnFormat(b, fa);
    return false;
}

// Changes the count only; cells come into being when something is written to them.
void Txls::setRows(int value) {
    if (writable()) frows = std::max(value, 0);
}

std::string Txls::getitem(int col, int row) const {
    return wb && inRange(col, row) ? getItemWithoutCheck(col, row) : std::string();
}

// Leaves out the range test so that setsheet can use it while the row count is still being worked
// out. A missing cell gives an empty text.
std::string Txls::getItemWithoutCheck(int col, int row) const {
    const TxlsxCell* cell = cellAt(sheetRow(row), sheetCol(col));
    return cell ? cell->value : std::string();
}

void Txls::setItem(int col, int row, const std::string& value) {
    if (!writable()) return;
    // A negative row means the last data row. setItemAsVariant and setText have no such rule.
    if (row < 0) row = frows - 1;
    if (inRange(col, row)) writeCell(sheetRow(row), sheetCol(col), value);
}

void Txls::setItemAsVariant(int col, int row, const std::string& v) {
    if (writable() && inRange(col, row)) writeCell(sheetRow(row), sheetCol(col), v);
}

// Keeps text that looks like a number: "007" stays as it is, while setItem would store 7. An empty
// text goes through writeCell, which removes an unstyled cell.
void Txls::setText(int col, int row, const std::string& value) {
    if (!writable() || !inRange(col, row)) return;
    if (value.empty()) {
        writeCell(sheetRow(row), sheetCol(col), value);
        return;
    }
    TxlsxCell& cell = cellFor(sheetRow(row), sheetCol(col));
    cell.formula.clear();
    cell.value = value;
    cell.isText = true;
}

// Text that is not a number counts as 0. Percent columns store fractions, so 0.25 is returned as
// 25.
double Txls::getnumber(int col, int row) const {
    double value = 0;
    if (!parseNumber(getitem(col, row), value)) return 0;
    return getpercentage(col) ? value * 100 : value;
}

// The reverse of getnumber. In a percent column with one decimal, 12.5 becomes 0.125; the division
// moves the digits two places, so two more decimals keep it whole. The value is stored rounded to
// the column's decimals.
void Txls::setNumber(int col, int row, double value) {
    int decimals = getdecplaces(col);
    if (getpercentage(col)) {
        value /= 100;
        decimals += 2;
    }
    setItem(col, row, fixed(value, decimals));
}

// Blank and text cells count as 0, so a column with 5, a blank and 8 has the minimum 0. An empty
// table gives 0.
double Txls::min(int col) const {
    double result = frows > 0 ? getnumber(col, 0) : 0;
    for (int row = 1; row < frows; ++row) result = std::min(result, getnumber(col, row));
    return result;
}

double Txls::max(int col) const {
    // Starting from the first row instead of 0 gives the right result for a column of negative
    // numbers.
    double result = frows > 0 ? getnumber(col, 0) : 0;
    for (int row = 1; row < frows; ++row) result = std::max(result, getnumber(col, row));
    return result;
}

double Txls::total(int col) const {
    double result = 0;
    for (int row = 0; row < frows; ++row) result += getnumber(col, row);
    return result;
}

// Compares the stored text exactly and returns the first match. A number entered as "1.50" is
// stored as "1.5" and is found only in that form.
int Txls::RowFromValue(int col, const std::string& s) const {
    for (int row = 0; row < frows; ++row)
        if (getitem(col, row) == s) return row;
    return -1;
}

void Txls::getrows(const std::string& colname, TStringList& values) const {
    values.clear();
    // Searches the list made by the last getFields call; if the name is not in it, values stays
    // empty.
    const int col = ColumnFromName(colname);
    if (col < 0) return;
    for (int row = 0; row < frows; ++row) values.add(getitem(col, row));
}

bool Txls::deleteRow(int row) {
    const bool inside = row < frows;
    if (writable() && inside && row >= 0) {
        // The row is emptied first, since the shift below moves the next one into its place.
        std::erase_if(ws()->cells, [&](const auto& item) { return TxlsxSheet::rowOf(item.first) == sheetRow(row); });
        shiftCells(true, sheetRow(row) + 1, -1);
        --frows;
    }
    return inside;
}

int Txls::InsertRow(int before, bool asCopy) {
    if (!writable()) return -1;
    // A position equal to frows appends a row at the end.
    before = std::clamp(before, 0, frows);
    shiftCells(true, sheetRow(before), 1);
    if (asCopy)
        for (int col = 0; col < fcolumns; ++col) {
            // After the shift the row that stood here lies one further down, so the copy comes
            // from before + 1. Inserting into a std::map leaves the pointer valid while cellFor
            // adds the new cell.
            const TxlsxCell* below = cellAt(sheetRow(before + 1), sheetCol(col));
            if (below) cellFor(sheetRow(before), sheetCol(col)) = *below;
        }
    ++frows;
    return before;
}

bool Txls::swapRows(int a, int b) {
    if (!writable() || a == b || !inRange(0, a) || !inRange(0, b)) return false;
    for (int col = 0; col < fcolumns; ++col) {
        // Copies, since the first writeCell replaces the content of row a before row b is written.
        const std::string ta = getitem(col, a), tb = getitem(col, b);
        writeCell(sheetRow(a), sheetCol(col), tb);
        writeCell(sheetRow(b), sheetCol(col), ta);
    }
    return true;
}

void Txls::setfillcolour(int col, int row, int colour) {
    if (writable() && inRange(col, row)) {
        // A blank cell is created here so that it can carry the fill; with a style other than 0,
        // writeCell keeps it even when its content is emptied. The new style is built from the
        // cell's present one.
        TxlsxCell& cell = cellFor(sheetRow(row), sheetCol(col));
        cell.style = wb->styleWithFill(cell.style, colour);
    }
}
