#pragma once
// An .xlsx workbook in memory: the package's parts as bytes, the sheets with their cells,
// the number formats of the styles. Loading reads the workbook and sheet parts through their
// relations, shared and inline strings and cellXfs; saving rewrites only the parts that
// changed (sheet data, the sheet list, new formats) and copies every other part byte for
// byte. Nothing recalculates: a formula keeps the value it was saved with.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

struct TxlsxCell {
    std::string value;    // the cell's value as text ("Value2": numbers with the point)
    std::string formula;  // without the leading "="
    int style = 0;        // index into the cellXfs
    bool isText = false;
};

struct TxlsxSheet {
    std::string name;
    std::string part;  // "xl/worksheets/sheet1.xml"
    std::string relId;
    int sheetId = 0;
    std::map<std::int64_t, TxlsxCell> cells;  // by key(row, col), both from 0
    std::map<int, double> widths;             // by column from 0
    double defaultWidth = 8.43;
    bool changed = false;

    static std::int64_t key(int row, int col) { return std::int64_t(row) * 16384 + col; }
    static int rowOf(std::int64_t k) { return int(k / 16384); }
    static int colOf(std::int64_t k) { return int(k % 16384); }
    // The bounds of the cells held: first row and column, counts; an empty sheet is A1 alone.
    void usedRange(int& row, int& col, int& rows, int& cols) const;
    double width(int col) const;
};

class TxlsxBook {
public:
    // A package of one sheet with the name.
    void makeNew(const std::string& sheetName);
    // False with err set when the file is no workbook or a part is damaged.
    bool load(const std::string& filename);
    // Writes a temporary file beside filename and renames it over; the old file stays on failure.
    bool save(const std::string& filename);

    // The format code of a cellXfs entry ("General" for built-in id 0).
    std::string formatOf(int style) const;
    // The cellXfs entry with that format code, added when none has it.
    int styleFor(const std::string& code);
    // The entry of style with a solid fill of a Windows colour (0x00BBGGRR), added when none has it.
    int styleWithFill(int style, int colour);
    int addSheet(const std::string& name);
    void deleteSheet(int index);
    void renameSheet(int index, const std::string& name);

    std::vector<TxlsxSheet> sheets;
    bool changed = false;
    std::string err;

private:
    bool readPackage(const std::string& filename);
    bool readWorkbook();
    void readSharedStrings();
    void readStyles();
    bool readSheet(TxlsxSheet& sheet);
    std::string sheetXml(const TxlsxSheet& sheet) const;
    std::string workbookXml() const;
    std::string relsXml() const;
    std::string contentTypesXml() const;
    std::string stylesXml() const;
    bool writePackage(const std::string& target, std::map<std::string, std::string>& replaced);
    void markSaved(std::map<std::string, std::string>& replaced);

    struct Trel {
        std::string id, type, target, mode;
    };
    std::vector<std::string> order;             // part names as the archive lists them
    std::map<std::string, std::string> parts;   // name -> bytes
    std::vector<std::string> shared;
    std::map<int, std::string> customFormats;   // numFmtId -> code
    struct Txf {
        int numFmt = 0;
        int fill = 0;
    };
    int addXf(const Txf& xf);
    std::vector<Txf> xfs;                       // the cellXfs
    int fillCount = 0;                          // fills the styles held when loaded
    std::vector<std::string> addedFills;        // ARGB of fills added since loading
    std::vector<Trel> rels;                     // of the workbook part
    std::vector<std::pair<std::string, std::string>> newParts;  // part, content type
    std::vector<std::string> removedParts;
    std::vector<int> addedFormats;              // numFmtIds added since loading
    int firstNewXf = -1;                        // cellXfs added since loading start here
    std::string workbookPart = "xl/workbook.xml";
    std::string stylesPart;
    bool sheetsChanged = false;
};

// "B4" -> row 3, col 1; false past XFD1048576 or for a malformed reference.
bool xlsxCellRef(const std::string& ref, int& row, int& col);
std::string xlsxColumnLetters(int col);
// The code of a built-in number format id; empty for an id the table lacks.
std::string xlsxBuiltinFormat(int id);
