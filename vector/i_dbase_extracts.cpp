// Extracts, lists and updates of dBase tables by ID lists, and the export as CSV.
#include <algorithm>

#include "foundation/i_base_os.h"
#include "foundation/i_base_savefile.h"
#include "vector/i_Data_csv.h"
#include "vector/i_dbase.h"
#include "vector/i_dbase_cells.h"

namespace {

constexpr std::size_t kBlockBytes = 1 << 20;

}  // namespace

std::vector<int> Tdbf::namedColumns(const std::string& names) const {
    std::vector<int> named;
    std::string rest = names;
    // Names that match no column are dropped, and the order given is kept. When none is left, an
    // empty list included, all columns are taken.
    while (!rest.empty()) {
        const int col = ColumnFromName(Tos::getnext(rest));
        if (col >= 0) named.push_back(col);
    }
    if (named.empty())
        for (int col = 0; col < cols(); ++col) named.push_back(col);
    return named;
}

std::vector<int> Tdbf::rowsOfIds(const TStringList& ids, int idcol) {
    std::vector<int> rows;
    // Rows come in the order of the IDs, not of the table. An ID without a row is passed over, and
    // nothing here removes duplicates.
    for (int i = 0; i < ids.count(); ++i) {
        const int row = findRowFromValue(idcol, ids[i]);
        if (row >= 0) rows.push_back(row);
    }
    return rows;
}

bool Tdbf::writeTable(const std::string& target, std::string header, const std::vector<int>& rows,
                      const std::string& operation) {
    if (f == -1 || recordsize == 0) return fail(operation + ": no table is open");
    std::vector<int> present;
    // Rows outside the table are dropped before the header is finished, so that its count matches
    // the records written.
    std::copy_if(rows.begin(), rows.end(), std::back_inserter(present), [&](int row) { return inRange(row); });
    header.replace(4, 4, littleEndian32(static_cast<std::uint32_t>(present.size())));
    TsaveTemporary saving(target);
    if (os->readOnlyFile(target) || !saving.claimed()) return fail(operation + ": " + target + " could not be created");
    std::string block = std::move(header);
    bool ok = true;
    const auto flush = [&] {
        // Once a write has failed, ok stays false: later calls only empty the block, and commit is
        // not reached, so the target is not replaced by a partial table.
        ok = ok && saving.write(block);
        block.clear();
    };
    for (int row : present) {
        block += readRecord(row);
        if (block.size() >= kBlockBytes) flush();
    }
    flush();
    return (ok && saving.commit()) || fail(operation + ": " + target + " could not be written");
}

bool Tdbf::makeExtract(const std::string& target, const TStringList& IDlist, int idcol) {
    if (IDlist.empty()) return fail("makeExtract: the ID list is empty");
    TdbfMake make;
    make.allowLowerCase = true;
    // writeTable copies records as raw bytes, so the new header must describe the same columns in
    // the same order and widths as this table.
    for (const Tfield& field : fields) make.add(field.name, field.letter, field.width, field.decplaces);
    const std::string header = make.headerBytes();
    if (header.empty()) return fail("makeExtract: " + make.err());
    return writeTable(target, header, rowsOfIds(IDlist, idcol), "makeExtract");
}

bool Tdbf::makeExtract(const std::string& target, const std::string& IDlistFile, int idcol) {
    TStringList ids;
    if (!ids.loadFromFile(IDlistFile)) return fail("makeExtract: " + IDlistFile + " could not be read");
    return makeExtract(target, ids, idcol);
}

bool Tdbf::makeExtractFromRowNumbers(const std::string& target, const TiList& rows) {
    // Here the header is taken over byte for byte instead of being made anew; writeTable changes
    // only its record count.
    return writeTable(target, readBytes(0, headersize), std::vector<int>(rows.begin(), rows.end()),
                      "makeExtractFromRowNumbers");
}

bool Tdbf::listValues(const std::string& IDlist, int IDcol, const std::string& target, const std::string& columns) {
    std::vector<int> rows;
    // Without a list file each valid row is listed, in table order; with one, the order is that of
    // its IDs.
    if (IDlist.empty()) {
        for (int row = 0; row < actualrows; ++row)
            if (validRow(row)) rows.push_back(row);
    } else {
        TStringList ids;
        if (!ids.loadFromFile(IDlist)) return fail("listValues: " + IDlist + " could not be read");
        rows = rowsOfIds(ids, IDcol);
    }
    TcsvFile list;
    // Opened only after the ID list has been read, so an unreadable list fails before the target
    // is touched.
    if (!list.open(target)) return fail("listValues: " + target + " could not be created");
    const std::vector<int> named = namedColumns(columns);
    for (int row : rows) {
        std::string line;
        for (std::size_t i = 0; i < named.size(); ++i) {
            if (i > 0) line += ',';
            line += getString(named[i], row);
        }
        list.addLine(line);
    }
    return list.commit() || fail("listValues: " + target + " could not be written");
}

bool Tdbf::updateData(const std::string& IDList, const std::string& columns, int idcol) {
    TStringList lines;
    if (!lines.loadFromFile(IDList)) return fail("updateData: " + IDList + " could not be read");
    const std::vector<int> named = namedColumns(columns);
    bool ok = true;
    for (int i = 0; i < lines.count(); ++i) {
        std::string items = lines[i];
        const int row = findRowFromValue(idcol, Tos::getnext(items));
        // A line is an ID followed by values for the named columns in turn. Two values for three
        // columns leave the third as it was. An ID that is not found skips its line without making
        // the result false, while a failed value does so but does not stop the rest.
        for (std::size_t k = 0; row >= 0 && k < named.size() && !items.empty(); ++k)
            ok = setStringValue(named[k], row, Tos::getnext(items)) && ok;
    }
    return ok;
}

bool Tdbf::deleteData(const std::string& IDList, int idcol) {
    TStringList lines;
    if (!lines.loadFromFile(IDList)) return fail("deleteData: " + IDList + " could not be read");
    const TwriteLock lock(*this, "deleteData");
    if (!lock) return false;
    // Each ID takes the first row holding it that an ID before has not taken, as deleting
    // them one after another would.
    std::vector<int> rows;
    // With ID 7 in rows 2 and 5, listing it twice takes both rows, and a third 7 takes none. The
    // rows reach deleteRows in the order of the list, not of the table.
    for (int i = 0; i < lines.count(); ++i)
        for (int row = 0; row < actualrows; ++row)
            if (rowHolds(row, idcol, lines[i]) && std::find(rows.begin(), rows.end(), row) == rows.end()) {
                rows.push_back(row);
                break;
            }
    return deleteRows(rows, "deleteData");
}

bool Tdbf::saveAsCSV(const std::string& target, bool includeheader, const TiList& rows) {
    // With no rows given, each row starts as listed. Otherwise rows only sets marks, so the export
    // keeps table order and writes a row named twice once.
    std::vector<bool> listed(static_cast<std::size_t>(actualrows), rows.empty());
    for (std::int32_t row : rows)
        if (inRange(row)) listed[static_cast<std::size_t>(row)] = true;
    TcsvFile csv;
    if (!csv.open(target)) return fail("saveAsCSV: " + target + " could not be created");
    // Serves both the header line and the records: cell gives the text of a column, and csvField
    // prepares it for the file.
    const auto joined = [&](auto cell) {
        std::string line;
        for (int col = 0; col < cols(); ++col) {
            if (col > 0) line += ',';
            line += csvField(cell(col));
        }
        return line;
    };
    if (includeheader) csv.addLine(joined([&](int col) { return fields[col].name; }));
    for (int row = 0; row < actualrows; ++row) {
        if (!listed[static_cast<std::size_t>(row)]) continue;
        const std::string record = readRecord(row);
        // A blank first byte marks a record that is not deleted. Deleted ones are left out even
        // when rows names them, and so are records that came back empty.
        if (!record.empty() && record[0] == ' ') csv.addLine(joined([&](int col) { return cellOf(col, record); }));
    }
    return csv.commit() || fail("saveAsCSV: " + target + " could not be written");
}
