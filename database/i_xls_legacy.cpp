/*
 * Converts a binary workbook into TxlsxBook sheets by asking libfreexl for one cell after another.
 * readLegacyWorkbook starts from a new book for its styles, checks the declared size before
 * libfreexl opens the file, and then hands each sheet to readSheet, which stores what readCell
 * accepts. Dates and times become day numbers whose format is carried by a style of the book.
 */
#include "database/i_xls_legacy.h"

#include "database/i_xls_dimensions.h"
#include "platform/date_time.h"

#include <freexl.h>

#include <algorithm>
#include <cstdio>
#include <fstream>

namespace {

// "YYYY-MM-DD", "YYYY-MM-DD HH:MM:SS" or "HH:MM:SS" as a day number with its fraction.
std::string dayText(const char* text, unsigned char type) {
    // The defaults are day 0, so a time alone leaves only the fraction: "06:00:00" gives 0.25. A
    // date without a time leaves the hours, minutes and seconds at zero.
    int y = 1899, mo = 12, d = 30, h = 0, mi = 0, s = 0;
    if (type == FREEXL_CELL_TIME) std::sscanf(text, "%d:%d:%d", &h, &mi, &s);
    else std::sscanf(text, "%d-%d-%d %d:%d:%d", &y, &mo, &d, &h, &mi, &s);
    plat::DateTime date = 0;  // days from 1899-12-30, as spreadsheets count them from March 1900 on
    plat::tryEncodeDateTime(y, mo, d, 0, 0, 0, 0, date);
    const double day = date + (h * 3600 + mi * 60 + s) / 86400.0;
    char buf[40];
    // Ten digits leave five decimals on a five-digit day number, a step of 0.864 seconds, so the
    // time stays within half a second.
    std::snprintf(buf, sizeof buf, "%.10g", day);
    return buf;
}

const char* formatOfType(unsigned char type) {
    switch (type) {
        case FREEXL_CELL_DATE: return "yyyy-mm-dd";
        case FREEXL_CELL_DATETIME: return "yyyy-mm-dd hh:mm:ss";
        case FREEXL_CELL_TIME: return "hh:mm:ss";
        default: return nullptr;
    }
}

// False means that there is nothing to store, and readSheet then leaves the position out of the
// sheet.
bool readCell(const void* handle, unsigned row, unsigned short col, TxlsxBook& book, TxlsxCell& cell) {
    FreeXL_CellValue value;
    if (freexl_get_cell_value(handle, row, col, &value) != FREEXL_OK) return false;
    switch (value.type) {
        case FREEXL_CELL_INT: cell.value = std::to_string(value.value.int_value); break;
        case FREEXL_CELL_DOUBLE: {
            char buf[40];
            // Seventeen significant digits are enough to get the same double back from the text.
            std::snprintf(buf, sizeof buf, "%.17g", value.value.double_value);
            cell.value = buf;
            break;
        }
        case FREEXL_CELL_TEXT:
        case FREEXL_CELL_SST_TEXT:
            cell.value = value.value.text_value ? value.value.text_value : "";
            cell.isText = true;
            break;
        case FREEXL_CELL_DATE:
        case FREEXL_CELL_DATETIME:
        case FREEXL_CELL_TIME:
            cell.value = dayText(value.value.text_value ? value.value.text_value : "", value.type);
            cell.style = book.styleFor(formatOfType(value.type));
            break;
        default: return false;
    }
    return true;
}

bool readSheet(const void* handle, unsigned short index, TxlsxBook& book) {
    const char* name = nullptr;
    unsigned rows = 0;
    unsigned short cols = 0;
    // The sheet must be selected before its dimensions or cells are asked for, because libfreexl
    // answers those calls for the active worksheet.
    if (freexl_get_worksheet_name(handle, index, &name) != FREEXL_OK ||
        freexl_select_active_worksheet(handle, index) != FREEXL_OK ||
        freexl_worksheet_dimensions(handle, &rows, &cols) != FREEXL_OK)
        return false;
    TxlsxSheet sheet;
    sheet.name = name ? name : "";
    // The bounds are the row and column limits of an .xlsx sheet.
    for (unsigned row = 0; row < rows && row < 1048576; ++row)
        for (unsigned short col = 0; col < cols && col < 16384; ++col) {
            TxlsxCell cell;
            if (readCell(handle, row, col, book, cell)) sheet.cells[TxlsxSheet::key(int(row), col)] = cell;
        }
    book.sheets.push_back(std::move(sheet));
    return true;
}

// False with err when the sheets declare more cells than libfreexl can build at open.
bool withinDeclaredCells(const std::string& filename, std::string& err) {
    std::vector<unsigned char> stream;
    if (!readWorkbookStream(filename, stream, err)) return false;
    const std::uint64_t cells = declaredCells(stream);
    if (cells <= kMaxDeclaredCells) return true;
    err = "the sheets declare " + std::to_string(cells) + " cells, more than the " +
          std::to_string(kMaxDeclaredCells) + " that can be read";
    return false;
}

}  // namespace

bool isLegacyWorkbook(const std::string& filename) {
    static const unsigned char signature[8] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
    unsigned char head[8] = {};
    std::ifstream in(filename, std::ios::binary);
    // A missing file or one shorter than eight bytes fails the count test below and is no legacy
    // workbook.
    in.read(reinterpret_cast<char*>(head), sizeof head);
    return in.gcount() == sizeof head && std::equal(head, head + sizeof head, signature);
}

bool readLegacyWorkbook(const std::string& filename, TxlsxBook& book) {
    // The plain styles, to carry the formats of dates.
    book.makeNew("");
    // makeNew adds a sheet of its own; it goes, so that the list holds only sheets read from the
    // file.
    book.sheets.clear();
    if (!withinDeclaredCells(filename, book.err)) return false;
    const void* handle = nullptr;
    if (freexl_open(filename.c_str(), &handle) != FREEXL_OK) {
        if (handle) freexl_close(handle);
        book.err = "libfreexl cannot read the workbook";
        return false;
    }
    unsigned count = 0;
    bool ok = freexl_get_info(handle, FREEXL_BIFF_SHEET_COUNT, &count) == FREEXL_OK;
    // The index parameter is an unsigned short, hence the limit of 65536. The first sheet that
    // fails ends the loop.
    for (unsigned i = 0; ok && i < count && i < 65536; ++i) ok = readSheet(handle, static_cast<unsigned short>(i), book);
    freexl_close(handle);
    if (!ok) book.err = "libfreexl cannot read the sheets of the workbook";
    // makeNew and styleFor have marked the book as changed, although it only holds what was read.
    book.changed = false;
    return ok;
}
