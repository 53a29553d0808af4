// TsqlCore: the current row, cells and the values of the current row.
#include "database/i_sql_core.h"

#include <exception>
#include <optional>
#include <string>

#include "database/i_sqlite_read.h"
#include "foundation/i_base_os.h"
#include "foundation/i_base_report.h"

namespace {

// Marks a cell outside the table, which keeps it apart from the empty text getitem returns when
// reading fails.
constexpr const char* kOutside = "n/a";

}  // namespace

bool TsqlCore::GoToRow(int row) {
    if (row < 0 || row >= frows) return false;
    try {
        return source && source->goToRow(row);
    } catch (const std::exception&) {
        // An exception from the source ends here as a report and the result false, so callers need
        // only test the result.
        reportError(*this, "GoToRow fails: " + std::to_string(row));
    }
    return false;
}

std::string TsqlCore::getitem(int col, int row) {
    if (row < 0 || col < 0 || row >= frows || col >= fcols) return kOutside;
    const bool real = getFieldType(col) == 6;
    double number = 0;
    std::string text;
    try {
        // For a float the source's own number is preferred. If it has none to give, the cell is
        // read as text and parsed below.
        if (real && source && source->number(col, row, number)) return os->DoubleToStr(number, decplaces);
        text = backEndItem(col, row);
    } catch (const std::exception&) {
        reportError(*this, "getitem fails: " + std::to_string(col) + " " + std::to_string(row));
        return {};
    }
    if (!real) return text;
    if (!os->StrToDouble(text, number)) Tos::StrToDoubleUK(text, number);
    // Both ways to a float end in the same formatting, so the cell looks alike whichever one was
    // taken.
    return os->DoubleToStr(number, decplaces);
}

std::string TsqlCore::backEndItem(int col, int row) {
    return source ? source->text(col, row) : std::string();
}

std::string TsqlCore::getcol(int col) {
    if (!source) return {};
    // The answer has three cases. No value means the source holds the current row's values itself
    // and rowValue fetches them; a negative row gives an empty text; any other row is read through
    // getitem, with its range check and float formatting.
    if (const std::optional<int> row = source->cellRow()) return *row >= 0 ? getitem(col, *row) : std::string();
    return source->rowValue(col);
}

std::string TsqlCore::getCol(const std::string& colName) {
    try {
        if (!source) return {};
        if (const std::optional<int> row = source->cellRow()) {
            const int col = fields().indexOf(colName);
            // The column is checked before getitem is called, so an unknown name gives an empty
            // text and not "n/a".
            return col >= 0 && *row >= 0 ? getitem(col, *row) : std::string();
        }
        return source->rowValue(colName);
    } catch (const std::exception&) {
        reportError(*this, "getCol fails: " + colName);
    }
    return {};
}

// False is also the answer of a source without blobs, so it does not prove that the cell holds a
// value.
bool TsqlCore::isNull(int col, int row) { return caps().blobs && source->isNull(col, row); }

// Callers must allow for a null pointer, which is what a source without blobs gives.
const TmemStream* TsqlCore::getmem(int col, int row) { return caps().blobs ? source->mem(col, row) : nullptr; }

void TsqlCore::setmem(int col, int row, const TmemStream* stream) {
    if (caps().blobs) source->setMem(col, row, stream);
}

// The front keeps no sorted view, so there is no sort state to clear.
void TsqlCore::sortOn(int) {}
