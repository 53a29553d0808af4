// dBase tables as the program opens them: the header and the columns read, every cell of
// every row read in each of its types, and the table exported as CSV. A column's name
// finds it or an earlier column of that name; the export, read back by the rules of CSV,
// holds the column names and then the cells of each valid row, as the getters give them.
#include <cstdint>
#include <string>
#include <vector>

#include "foundation/testing/fuzz_support.h"
#include "platform/text_encoding.h"
#include "vector/i_dbase.h"

namespace {

// Every cell is read several times, each read a read of the file.
constexpr std::size_t kMaxInput = 4 * 1024;

using Tline = std::vector<std::string>;

// The lines of CSV text: fields between commas, in double quotes when they hold one
// (doubled), a comma or a line break; each line ended by CR LF.
std::vector<Tline> csvLines(const std::string& text) {
    std::vector<Tline> lines;
    Tline line;
    std::string field;
    bool quoted = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (quoted) {
            if (c != '"') field += c;
            else if (i + 1 < text.size() && text[i + 1] == '"') field += text[++i];
            else quoted = false;
        } else if (c == '"') {
            quoted = true;
        } else if (c == ',') {
            line.push_back(field);
            field.clear();
        } else if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
            line.push_back(field);
            lines.push_back(line);
            line.clear();
            field.clear();
            ++i;
        } else {
            field += c;
        }
    }
    fuzzCheck(!quoted && line.empty() && field.empty(), "the CSV export does not end with a whole line");
    return lines;
}

void readColumns(Tdbf& dbf) {
    for (int col = 0; col < dbf.cols(); ++col) {
        dbf.ColumnType(col);
        dbf.ColumnWidth(col);
        dbf.ColumnDecPlaces(col);
        const int found = dbf.ColumnFromName(dbf.ColumnName(col));
        fuzzCheck(found >= 0 && found <= col, "a column's name does not find it");
    }
}

// The cells of each valid row as texts, every cell read in every type too.
std::vector<Tline> readCells(Tdbf& dbf) {
    std::vector<Tline> rows;
    for (int row = 0; row < dbf.records(); ++row) {
        Tline cells;
        for (int col = 0; col < dbf.cols(); ++col) {
            cells.push_back(dbf.getString(col, row));
            dbf.getInteger(col, row);
            dbf.getDouble(col, row);
            dbf.getBoolean(col, row);
            dbf.getDate(col, row);
        }
        if (dbf.validRow(row)) rows.push_back(cells);
    }
    return rows;
}

void checkExport(Tdbf& dbf, const std::vector<Tline>& rows, const std::string& target) {
    fuzzCheck(dbf.saveAsCSV(target, true, {}), "the table is not exported");
    if (dbf.cols() == 0) return;  // each line is empty
    std::string text;
    fuzzCheck(plat::readFileBytes(target, text), "the CSV export cannot be read");
    const std::vector<Tline> lines = csvLines(text);
    Tline names;
    for (int col = 0; col < dbf.cols(); ++col) names.push_back(dbf.ColumnName(col));
    fuzzCheck(!lines.empty() && lines.front() == names, "the CSV export's first line is not the column names");
    fuzzCheck(std::vector<Tline>(lines.begin() + 1, lines.end()) == rows,
              "the CSV export does not hold the cells of the valid rows");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string bytes;
    if (!fuzzInput(data, size, kMaxInput, bytes)) return 0;
    startFuzzServices();
    const std::string file = inputFile("table.dbf", bytes);
    Tdbf dbf;
    if (!dbf.setFilename(file)) {
        fuzzCheck(dbf.records() == 0, "a table that did not open has rows");
        return 0;
    }
    readColumns(dbf);
    checkExport(dbf, readCells(dbf), file + ".csv");
    return 0;
}
