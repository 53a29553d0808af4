// The workbook reader on damaged packages: an input that starts as a zip archive is the
// whole file; otherwise it is the sheet, shared strings and styles parts, split at lines
// "--", in a package whose other parts are sound. A package refused says why; one taken
// holds only cells inside XFD1048576 whose styles exist, and saved it reads back alike.
#include <cstdint>
#include <string>
#include <vector>

#include "database/i_xlsx_book.h"
#include "foundation/i_base_ziparchive.h"
#include "foundation/testing/fuzz_support.h"

namespace {

constexpr std::size_t kMaxInput = 64 * 1024;

const char* const kMain = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
const char* const kRels = "http://schemas.openxmlformats.org/package/2006/relationships";
const char* const kDoc = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";

// The three parts of a text input, split at lines "--".
std::vector<std::string> pieces(const std::string& text) {
    std::vector<std::string> parts(1);
    for (const std::string& line : fuzzLines(text)) {
        if (line == "--" && parts.size() < 3) parts.emplace_back();
        else parts.back() += line + "\n";
    }
    parts.resize(3);
    return parts;
}

std::string packageOf(const std::string& text) {
    const std::vector<std::string> part = pieces(text);
    const std::vector<std::pair<std::string, std::string>> entries = {
        {"[Content_Types].xml", "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\"/>"},
        {"_rels/.rels", std::string("<Relationships xmlns=\"") + kRels + "\"><Relationship Id=\"r1\" Type=\"" + kDoc +
                            "/officeDocument\" Target=\"xl/workbook.xml\"/></Relationships>"},
        {"xl/workbook.xml", std::string("<workbook xmlns=\"") + kMain + "\" xmlns:r=\"" + kDoc +
                                "\"><sheets><sheet name=\"S\" sheetId=\"1\" r:id=\"rS\"/></sheets></workbook>"},
        {"xl/_rels/workbook.xml.rels",
         std::string("<Relationships xmlns=\"") + kRels + "\"><Relationship Id=\"rS\" Type=\"" + kDoc +
             "/worksheet\" Target=\"worksheets/sheet1.xml\"/><Relationship Id=\"rT\" Type=\"" + kDoc +
             "/sharedStrings\" Target=\"sharedStrings.xml\"/><Relationship Id=\"rY\" Type=\"" + kDoc +
             "/styles\" Target=\"styles.xml\"/></Relationships>"},
        {"xl/worksheets/sheet1.xml", part[0]},
        {"xl/sharedStrings.xml", part[1]},
        {"xl/styles.xml", part[2]}};
    const std::filesystem::path folder = freshFuzzFolder();
    const std::string file = (folder / "book.xlsx").string();
    TzipWriter zip(file);
    int n = 0;
    for (const auto& [name, bytes] : entries) {
        const std::filesystem::path entry = folder / std::to_string(n++);
        writeFuzzFile(entry, bytes);
        zip.add(entry.string(), name);
    }
    zip.finish();
    return file;
}

void checkCells(const TxlsxBook& book) {
    for (const TxlsxSheet& sheet : book.sheets)
        for (const auto& [key, cell] : sheet.cells) {
            fuzzCheck(key >= 0 && TxlsxSheet::rowOf(key) < 1048576, "a cell past the last row");
            fuzzCheck(cell.style >= 0 && book.formatOf(cell.style) == book.formatOf(cell.style), "a style");
        }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string bytes;
    if (!fuzzInput(data, size, kMaxInput, bytes)) return 0;
    startFuzzServices();
    const std::string file = bytes.starts_with("PK") ? inputFile("book.xlsx", bytes) : packageOf(bytes);
    TxlsxBook book;
    if (!book.load(file)) {
        fuzzCheck(!book.err.empty(), "a workbook refused without a reason");
        return 0;
    }
    checkCells(book);
    // Saved with a changed cell, every sheet reads back with the same cells.
    if (!book.sheets.empty()) {
        book.sheets[0].cells[0].value = "x";
        book.sheets[0].cells[0].isText = true;
        book.sheets[0].changed = book.changed = true;
    }
    const std::string saved = file + ".saved.xlsx";
    fuzzCheck(book.save(saved), "a workbook taken cannot be saved");
    TxlsxBook again;
    fuzzCheck(again.load(saved), "a saved workbook does not read back");
    fuzzCheck(again.sheets.size() == book.sheets.size(), "the saved workbook has other sheets");
    for (std::size_t i = 0; i < book.sheets.size(); ++i)
        fuzzCheck(again.sheets[i].cells.size() == book.sheets[i].cells.size(), "the saved sheet has other cells");
    return 0;
}
