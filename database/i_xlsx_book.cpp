/*
 * Loads an .xlsx package into memory, lets callers edit its sheets and styles, and writes it back.
 * load keeps the bytes of each part in parts and their sequence in order, then reads the workbook,
 * shared strings and styles before the sheets, because cells refer to strings and styles by index.
 * Edits set flags and fill lists of additions and removals. save uses these to rebuild just the
 * touched parts, splicing new elements into the old text so that the markup around them survives.
 * Once the file is in place, markSaved makes the new bytes the base for the next save.
 */
#include "database/i_xlsx_book.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string_view>
#include <utility>

#include "foundation/i_base_savefile.h"
#include "foundation/i_base_ziparchive.h"
#include "foundation/i_xml.h"

namespace {

const char* const kMainNs = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
const char* const kRelNs = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
const char* const kSheetType = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet";
const char* const kStylesType = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles";
const char* const kSheetContent = "application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml";
const int kMaxRows = 1048576;
const int kMaxCols = 16384;
// Number format ids below this one are reserved for built-in formats, so new codes are numbered
// from here.
const int kFirstCustomFormat = 164;

// Each character is handled once, so the ampersand of an entity just written is not escaped again.
std::string escape(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (const char ch : text) {
        switch (ch) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            default:
                // Control characters other than tab and line ends are not allowed in XML 1.0.
                if (static_cast<unsigned char>(ch) >= 0x20 || ch == '\t' || ch == '\n' || ch == '\r') out += ch;
        }
    }
    return out;
}

// The name without a namespace prefix ("x:c" -> "c").
std::string localName(const Txml& xml, const TxmlNode& nd) {
    const std::string name = xml.name(nd);
    const std::size_t colon = name.find(':');
    return colon == std::string::npos ? name : name.substr(colon + 1);
}

// Every child element with the local name, in order.
template <class F>
void eachChild(const Txml& xml, const TxmlNode& parent, const std::string& name, F&& f) {
    TxmlNode child;
    if (!xml.startRead(parent, child)) return;
    while (xml.nextrow(parent, child))
        if (localName(xml, child) == name) f(child);
}

// The first child element with the local name.
bool childOf(const Txml& xml, const TxmlNode& parent, const std::string& name, TxmlNode& found) {
    // The result doubles as the cursor of the walk, so it holds no match after a false return.
    if (!xml.startRead(parent, found)) return false;
    while (xml.nextrow(parent, found))
        if (localName(xml, found) == name) return true;
    return false;
}

// The text of a string item: its <t>, or the <t> of each run.
std::string itemText(const Txml& xml, const TxmlNode& si) {
    std::string text;
    TxmlNode child;
    if (!xml.startRead(si, child)) return text;
    while (xml.nextrow(si, child)) {
        const std::string name = localName(xml, child);
        // Phonetic runs have another element name and are left out, so the text is what the cell
        // displays.
        if (name == "t") text += xml.data(child);
        else if (name == "r") eachChild(xml, child, "t", [&](const TxmlNode& t) { text += xml.data(t); });
    }
    return text;
}

// The folder of a part ("xl/workbook.xml" -> "xl/").
std::string folderOf(const std::string& part) {
    // The slash is kept, so a file name can be appended directly.
    const std::size_t slash = part.rfind('/');
    return slash == std::string::npos ? std::string() : part.substr(0, slash + 1);
}

// A relation's target made a part name.
std::string resolve(const std::string& base, const std::string& target) {
    // A leading slash means the package root; part names in the zip carry none.
    if (!target.empty() && target[0] == '/') return target.substr(1);
    // With base "xl/workbook.xml" and target "../docProps/a.xml" the path is
    // "xl/../docProps/a.xml"; the ".." removes "xl" and "docProps/a.xml" is left. A ".." with
    // nothing left to remove is ignored.
    std::string path = folderOf(base) + target;
    std::vector<std::string> segments;
    std::stringstream in(path);
    for (std::string seg; std::getline(in, seg, '/');) {
        if (seg == "..") {
            if (!segments.empty()) segments.pop_back();
        } else if (!seg.empty() && seg != ".") {
            segments.push_back(seg);
        }
    }
    std::string out;
    for (const std::string& seg : segments) out += (out.empty() ? "" : "/") + seg;
    return out;
}

// Relations of a part live in a "_rels" folder beside it: "xl/workbook.xml" gives
// "xl/_rels/workbook.xml.rels".
std::string relsOf(const std::string& part) {
    const std::size_t slash = part.rfind('/');
    const std::string folder = slash == std::string::npos ? std::string() : part.substr(0, slash + 1);
    return folder + "_rels/" + part.substr(slash == std::string::npos ? 0 : slash + 1) + ".rels";
}

// The '>' that ends the markup opened by the '<' at `start`: past quoted attribute values, or
// the end of a comment or CDATA section; npos when it does not end.
std::size_t markupEnd(const std::string& text, std::size_t start) {
    for (const auto& [open, close] : {std::pair{"<!--", "-->"}, std::pair{"<![CDATA[", "]]>"}})
        if (text.compare(start, std::char_traits<char>::length(open), open) == 0) {
            const std::size_t end = text.find(close, start);
            // Both closing marks are three characters long, so two further on is their '>'.
            return end == std::string::npos ? end : end + 2;
        }
    // Holds the quote character that opened the current attribute value, or 0 outside one. In <a
    // b="x>y"> the '>' at index 7 is passed over and 10 is returned.
    char quote = 0;
    for (std::size_t i = start; i < text.size(); ++i) {
        const char c = text[i];
        if (quote) {
            if (c == quote) quote = 0;
        } else if (c == '"' || c == '\'') {
            quote = c;
        } else if (c == '>') {
            return i;
        }
    }
    return std::string::npos;
}

// Where the start tag <tag ...> or <tag/> begins: not a tag of a longer name, nor text inside
// other markup (attribute values, comments); npos when there is none.
std::size_t startTagOf(const std::string& text, const std::string& tag) {
    for (std::size_t at = text.find('<'); at != std::string::npos; at = text.find('<', at + 1)) {
        const std::size_t after = at + 1 + tag.size();
        // The character after the name must end it, so a search for "sheet" does not stop at
        // "<sheets>".
        if (text.compare(at + 1, tag.size(), tag) == 0 && after < text.size() &&
            std::string_view(" \t\r\n/>").find(text[after]) != std::string_view::npos)
            return at;
        // Continues after the whole markup, which is what keeps a '<' inside a comment or a quoted
        // value from being taken for a tag.
        at = markupEnd(text, at);
        if (at == std::string::npos) break;
    }
    return std::string::npos;
}

// Replaces the element <tag ...>...</tag> (or <tag/>) in text; inserts before `before` when absent.
std::string spliceElement(const std::string& text, const std::string& tag, const std::string& element,
                          const std::string& before) {
    const std::size_t start = startTagOf(text, tag);
    if (start != std::string::npos) {
        const std::size_t openEnd = markupEnd(text, start);
        std::size_t end = std::string::npos;
        // A slash before the '>' marks an element without content, which ends right there.
        // Otherwise the end lies after the closing tag, whose length is the name plus three
        // characters.
        if (openEnd != std::string::npos && text[openEnd - 1] == '/') {
            end = openEnd + 1;
        } else {
            const std::size_t close = text.find("</" + tag + ">", start);
            if (close != std::string::npos) end = close + tag.size() + 3;
        }
        if (end != std::string::npos) return text.substr(0, start) + element + text.substr(end);
    }
    const std::size_t at = text.find(before);
    // With neither the element nor the insertion point present, the text comes back as it was.
    if (at == std::string::npos) return text;
    return text.substr(0, at) + element + text.substr(at);
}

// Appends items to the children of the element <tag>, dropping its count, which would be stale.
std::string insertInto(std::string text, const std::string& tag, const std::string& items) {
    if (items.empty()) return text;
    const std::size_t start = startTagOf(text, tag);
    if (start == std::string::npos) return text;
    const std::size_t openEnd = markupEnd(text, start);
    if (openEnd == std::string::npos) return text;
    // An element without content has no closing tag to insert before, so it is opened up around
    // the items.
    if (text[openEnd - 1] == '/')
        return text.substr(0, start) + "<" + tag + ">" + items + "</" + tag + ">" + text.substr(openEnd + 1);
    const std::size_t close = text.find("</" + tag + ">", openEnd);
    if (close == std::string::npos) return text;
    // The items go in before the start tag is replaced: they lie behind it, so start and openEnd
    // remain correct for the last step.
    text.insert(close, items);
    return text.substr(0, start) + "<" + tag + ">" + text.substr(openEnd + 1);
}

// Creates the folder when needed. Failure is thrown, which save turns into err and a false result.
void writeFile(const std::filesystem::path& name, const std::string& bytes) {
    std::filesystem::create_directories(name.parent_path());
    std::ofstream out(name, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) throw std::runtime_error("cannot write " + name.string());
}

// The whole text must be a number: "12a", " 12" and an empty text all give the fallback, as does a
// value too large for int.
int toInt(const std::string& text, int fallback) {
    int value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return ec == std::errc() && end == text.data() + text.size() && !text.empty() ? value : fallback;
}

// Unlike toInt this accepts trailing characters, so "8.5x" gives 8.5. from_chars ignores the
// locale, so the decimal sign is a point everywhere.
double toDouble(const std::string& text, double fallback) {
    double value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return ec == std::errc() && !text.empty() ? value : fallback;
}

// The least that a style part needs. Fills 0 and 1 are reserved by spreadsheet programs for "none"
// and "gray125", so both must be present before any coloured fill. makeNew sets xfs and fillCount
// to match the one xf and two fills here; change them together.
std::string templateStyles() {
    return std::string("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n<styleSheet xmlns=\"") + kMainNs +
           "\"><fonts count=\"1\"><font><sz val=\"11\"/><name val=\"Calibri\"/></font></fonts>"
           "<fills count=\"2\"><fill><patternFill patternType=\"none\"/></fill><fill><patternFill patternType=\"gray125\"/></fill></fills>"
           "<borders count=\"1\"><border><left/><right/><top/><bottom/><diagonal/></border></borders>"
           "<cellStyleXfs count=\"1\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\"/></cellStyleXfs>"
           "<cellXfs count=\"1\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\"/></cellXfs>"
           "<cellStyles count=\"1\"><cellStyle name=\"Normal\" xfId=\"0\" builtinId=\"0\"/></cellStyles></styleSheet>";
}

}  // namespace

bool xlsxCellRef(const std::string& ref, int& row, int& col) {
    std::size_t i = 0;
    // Letters count in base 26 with A as 1, and both results are made zero-based at the end.
    // "AB12" gives 1 * 26 + 2 = 28, so column 27, and row 11. The loops stop once past the limits,
    // so a long reference cannot overflow.
    long c = 0;
    while (i < ref.size() && ref[i] >= 'A' && ref[i] <= 'Z' && c <= kMaxCols) c = c * 26 + (ref[i++] - 'A' + 1);
    long r = 0;
    const std::size_t digits = i;
    while (i < ref.size() && ref[i] >= '0' && ref[i] <= '9' && r <= kMaxRows) r = r * 10 + (ref[i++] - '0');
    // Letters, digits and nothing else must be present; lower case and '$' are refused. The
    // results are written only after this test, so a failed call leaves them alone.
    if (digits == 0 || i == digits || i != ref.size() || c > kMaxCols || r < 1 || r > kMaxRows) return false;
    row = int(r - 1);
    col = int(c - 1);
    return true;
}

std::string xlsxColumnLetters(int col) {
    std::string letters;
    // The reverse of the letter count in xlsxCellRef. For column 27, n is 28: 27 % 26 gives 'B', n
    // becomes 1 and gives 'A' in front, so "AB".
    for (int n = col + 1; n > 0; n = (n - 1) / 26) letters.insert(letters.begin(), char('A' + (n - 1) % 26));
    return letters;
}

std::string xlsxBuiltinFormat(int id) {
    static const std::map<int, std::string> table = {
        {0, "General"}, {1, "0"}, {2, "0.00"}, {3, "#,##0"}, {4, "#,##0.00"}, {9, "0%"}, {10, "0.00%"},
        {11, "0.00E+00"}, {12, "# ?/?"}, {13, "# ?\?/?\?"}, {14, "mm-dd-yy"}, {15, "d-mmm-yy"}, {16, "d-mmm"},
        {17, "mmm-yy"}, {18, "h:mm AM/PM"}, {19, "h:mm:ss AM/PM"}, {20, "h:mm"}, {21, "h:mm:ss"},
        {22, "m/d/yy h:mm"}, {37, "#,##0 ;(#,##0)"}, {38, "#,##0 ;[Red](#,##0)"}, {39, "#,##0.00;(#,##0.00)"},
        {40, "#,##0.00;[Red](#,##0.00)"}, {45, "mm:ss"}, {46, "[h]:mm:ss"}, {47, "mmss.0"}, {48, "##0.0E+0"},
        {49, "@"}};
    const auto it = table.find(id);
    // An empty result means that the id is not in the table; formatOf then falls back to
    // "General".
    return it == table.end() ? std::string() : it->second;
}

void TxlsxSheet::usedRange(int& row, int& col, int& rows, int& cols) const {
    // An empty sheet is reported as one cell at the top left, so callers get at least one row and
    // one column.
    if (cells.empty()) {
        row = col = 0;
        rows = cols = 1;
        return;
    }
    // The minimums start beyond the grid so that the first cell replaces them. Cells B2 and D5
    // give row 1, column 1, 4 rows and 3 columns. A cell holding only a style counts too, because
    // readSheet stores it.
    int r0 = kMaxRows, c0 = kMaxCols, r1 = 0, c1 = 0;
    for (const auto& [k, cell] : cells) {
        r0 = std::min(r0, rowOf(k));
        r1 = std::max(r1, rowOf(k));
        c0 = std::min(c0, colOf(k));
        c1 = std::max(c1, colOf(k));
    }
    row = r0;
    col = c0;
    rows = r1 - r0 + 1;
    cols = c1 - c0 + 1;
}

double TxlsxSheet::width(int col) const {
    const auto it = widths.find(col);
    return it == widths.end() ? defaultWidth : it->second;
}

void TxlsxBook::makeNew(const std::string& sheetName) {
    *this = TxlsxBook();
    // The relations part is listed here but gets no bytes below. addSheet sets sheetsChanged,
    // which makes writePackage produce it with relsXml; without that the lookup of its bytes would
    // throw.
    order = {"[Content_Types].xml", "_rels/.rels", "xl/workbook.xml", "xl/_rels/workbook.xml.rels", "xl/styles.xml"};
    parts["[Content_Types].xml"] =
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
        "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
        "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
        "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
        "<Override PartName=\"/xl/workbook.xml\" "
        "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml\"/>"
        "<Override PartName=\"/xl/styles.xml\" "
        "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml\"/></Types>";
    parts["_rels/.rels"] =
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
        "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
        "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/"
        "officeDocument\" Target=\"xl/workbook.xml\"/></Relationships>";
    // The empty sheet list is a placeholder that workbookXml replaces when the book is saved.
    parts["xl/workbook.xml"] = std::string("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n<workbook xmlns=\"") +
                               kMainNs + "\" xmlns:r=\"" + kRelNs + "\"><sheets/></workbook>";
    parts["xl/styles.xml"] = templateStyles();
    stylesPart = "xl/styles.xml";
    rels = {{"rIdStyles", kStylesType, "styles.xml", ""}};
    // These mirror templateStyles, so that indexes given out for new styles and fills match the
    // part's own.
    xfs = {Txf()};
    fillCount = 2;
    addSheet(sheetName);
}

bool TxlsxBook::readPackage(const std::string& filename) {
    TzipReader zip(filename);
    std::uint64_t total = 0;
    for (const TzipEntry& entry : zip.entries()) {
        if (entry.isFolder()) continue;
        total += entry.size;
        // Checked against the sizes in the zip directory before each part is extracted, so the
        // limit applies before the memory is used.
        if (total > (std::uint64_t(1) << 32)) throw std::runtime_error("the workbook expands beyond 4 GB");
        std::ostringstream out;
        zip.extract(entry, out);
        // Looked up before the bytes are stored, so a repeated name appears once in order; its
        // last bytes win.
        if (!parts.count(entry.name)) order.push_back(entry.name);
        parts[entry.name] = out.str();
    }
    return true;
}

bool TxlsxBook::load(const std::string& filename) {
    *this = TxlsxBook();
    // Failures arrive either as exceptions or as false from a reader that has set err; both end as
    // false with err filled. The sheets read until then stay in the book.
    try {
        readPackage(filename);
        if (!readWorkbook()) return false;
        // Strings and styles must be in place before the first readSheet, which replaces string
        // indexes by their text and checks style indexes against xfs.
        readSharedStrings();
        readStyles();
        for (TxlsxSheet& sheet : sheets)
            if (!readSheet(sheet)) return false;
    } catch (const std::exception& e) {
        err = e.what();
        return false;
    }
    // The cells hold their own copies of the strings by now.
    shared.clear();
    return true;
}

bool TxlsxBook::readWorkbook() {
    Txml root;
    root.settext(parts["_rels/.rels"]);
    eachChild(root, root.doc, "Relationship", [&](const TxmlNode& nd) {
        const std::string type = root.attribute(nd, "Type");
        // Only the end of the type is compared, as the namespace in front of it differs between
        // the two variants of the format.
        if (type.size() >= 15 && type.compare(type.size() - 15, 15, "/officeDocument") == 0)
            workbookPart = resolve("", root.attribute(nd, "Target"));
    });
    if (!parts.count(workbookPart)) {
        err = "no workbook part";
        return false;
    }
    Txml relXml;
    relXml.settext(parts[relsOf(workbookPart)]);
    std::map<std::string, std::string> targets;
    eachChild(relXml, relXml.doc, "Relationship", [&](const TxmlNode& nd) {
        const Trel rel{relXml.attribute(nd, "Id"), relXml.attribute(nd, "Type"), relXml.attribute(nd, "Target"),
                       relXml.attribute(nd, "TargetMode")};
        rels.push_back(rel);
        // An external target is an address outside the package, so it must not be resolved to a
        // part name.
        if (rel.mode != "External") targets[rel.id] = resolve(workbookPart, rel.target);
        if (rel.type == kStylesType) stylesPart = resolve(workbookPart, rel.target);
    });
    Txml book;
    book.settext(parts[workbookPart]);
    TxmlNode list;
    if (book.doc.isEmpty() || !childOf(book, book.doc, "sheets", list)) {
        err = "no sheet list in the workbook";
        return false;
    }
    bool ok = true;
    // The walk cannot be stopped, so it goes on after a sheet without a part: ok stays false and
    // err names the last such sheet.
    eachChild(book, list, "sheet", [&](const TxmlNode& nd) {
        TxlsxSheet sheet;
        sheet.name = book.attribute(nd, "name");
        sheet.sheetId = toInt(book.attribute(nd, "sheetId"), 0);
        sheet.relId = book.attribute(nd, "r:id");
        const auto it = targets.find(sheet.relId);
        if (it == targets.end() || !parts.count(it->second)) {
            ok = false;
            err = "sheet " + sheet.name + " has no part";
            return;
        }
        sheet.part = it->second;
        sheets.push_back(sheet);
    });
    return ok;
}

void TxlsxBook::readSharedStrings() {
    for (const Trel& rel : rels) {
        if (rel.type.size() < 14 || rel.type.compare(rel.type.size() - 14, 14, "/sharedStrings") != 0) continue;
        Txml xml;
        xml.settext(parts[resolve(workbookPart, rel.target)]);
        // Cells refer to strings by position, so an item without text is added as well; leaving it
        // out would shift the ones after it.
        eachChild(xml, xml.doc, "si", [&](const TxmlNode& si) { shared.push_back(itemText(xml, si)); });
    }
}

void TxlsxBook::readStyles() {
    if (stylesPart.empty() || !parts.count(stylesPart)) {
        // A workbook without styles gets the plain ones, so that formats can be added.
        stylesPart = resolve(workbookPart, "styles.xml");
        parts[stylesPart] = templateStyles();
        order.push_back(stylesPart);
        rels.push_back({"rIdStyles", kStylesType, "styles.xml", ""});
        newParts.push_back({stylesPart, "application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml"});
        // Makes a save rewrite the relations and content types too, which must name the new style
        // part. changed is left alone, since the user has edited nothing.
        sheetsChanged = true;
    }
    Txml xml;
    xml.settext(parts[stylesPart]);
    TxmlNode nd;
    if (childOf(xml, xml.doc, "numFmts", nd))
        eachChild(xml, nd, "numFmt", [&](const TxmlNode& f) {
            customFormats[toInt(xml.attribute(f, "numFmtId"), -1)] = xml.attribute(f, "formatCode");
        });
    // New fills are numbered from this count on, see styleWithFill.
    if (childOf(xml, xml.doc, "fills", nd)) eachChild(xml, nd, "fill", [&](const TxmlNode&) { ++fillCount; });
    if (childOf(xml, xml.doc, "cellXfs", nd))
        eachChild(xml, nd, "xf", [&](const TxmlNode& f) {
            // The position in xfs is the style index that cells carry, so the order of the file
            // must be kept.
            xfs.push_back({toInt(xml.attribute(f, "numFmtId"), 0), toInt(xml.attribute(f, "fillId"), 0)});
        });
    // Style 0 has to exist, because readSheet uses it for cells whose own index is out of range.
    if (xfs.empty()) xfs.push_back(Txf());
}

bool TxlsxBook::readSheet(TxlsxSheet& sheet) {
    Txml xml;
    xml.settext(parts[sheet.part]);
    if (xml.doc.isEmpty()) {
        err = "sheet " + sheet.name + " is not XML";
        return false;
    }
    TxmlNode nd;
    if (childOf(xml, xml.doc, "sheetFormatPr", nd))
        sheet.defaultWidth = toDouble(xml.attribute(nd, "defaultColWidth"), sheet.defaultWidth);
    if (childOf(xml, xml.doc, "cols", nd))
        eachChild(xml, nd, "col", [&](const TxmlNode& c) {
            // Column numbers in the file start at 1 and include both ends: min 2 and max 4 set
            // widths[1] to widths[3]. Clamping keeps last from falling below first.
            const int first = std::clamp(toInt(xml.attribute(c, "min"), 1), 1, kMaxCols);
            const int last = std::clamp(toInt(xml.attribute(c, "max"), first), first, kMaxCols);
            const double w = toDouble(xml.attribute(c, "width"), sheet.defaultWidth);
            // One element may span the whole grid, so at most 1024 columns of it are stored; width
            // answers with defaultWidth for the others.
            for (int col = first; col <= last && col - first < 1024; ++col) sheet.widths[col - 1] = w;
        });
    // A sheet without cell data is valid and stays empty.
    if (!childOf(xml, xml.doc, "sheetData", nd)) return true;
    int row = -1;
    bool ok = true;
    eachChild(xml, nd, "row", [&](const TxmlNode& r) {
        if (!ok) return;
        const std::string rowRef = xml.attribute(r, "r");
        // A row without a number follows the one before it. An unreadable number becomes -2 and is
        // refused by the range test.
        row = rowRef.empty() ? row + 1 : toInt(rowRef, -1) - 1;
        if (row < 0 || row >= kMaxRows) {
            ok = false;
            err = "row " + rowRef + " is out of range";
            return;
        }
        int col = -1;
        eachChild(xml, r, "c", [&](const TxmlNode& c) {
            if (!ok) return;
            const std::string ref = xml.attribute(c, "r");
            int cellRow = row;
            // A cell without a reference takes the next column. xlsxCellRef writes into col, so
            // after "C5" such a cell lands in column D. A reference naming another row than the
            // one around it is an error.
            if (ref.empty()) {
                ++col;
            } else if (!xlsxCellRef(ref, cellRow, col) || cellRow != row) {
                ok = false;
                err = "cell reference " + ref + " is out of range";
                return;
            }
            if (col >= kMaxCols) {
                ok = false;
                err = "column out of range in row " + std::to_string(row + 1);
                return;
            }
            TxlsxCell cell;
            cell.style = toInt(xml.attribute(c, "s"), 0);
            // An unknown style index becomes the default style instead of failing the load.
            if (cell.style < 0 || cell.style >= int(xfs.size())) cell.style = 0;
            const std::string type = xml.attribute(c, "t");
            TxmlNode part;
            if (childOf(xml, c, "f", part)) cell.formula = xml.data(part);
            if (type == "inlineStr") {
                if (childOf(xml, c, "is", part)) cell.value = itemText(xml, part);
                cell.isText = true;
            } else if (childOf(xml, c, "v", part)) {
                cell.value = xml.data(part);
                if (type == "s") {
                    const int index = toInt(cell.value, -1);
                    // A missing string stops the load, since there is no text to show for the
                    // cell.
                    if (index < 0 || index >= int(shared.size())) {
                        ok = false;
                        err = "shared string " + cell.value + " does not exist";
                        return;
                    }
                    cell.value = shared[index];
                    cell.isText = true;
                } else if (type == "str" || type == "e") {
                    // Text results of formulas and error values such as "#N/A" stay as they are
                    // and count as text.
                    cell.isText = true;
                } else if (type == "b") {
                    cell.value = cell.value == "1" ? "TRUE" : "FALSE";
                    cell.isText = true;
                }
            }
            // Stored even without value or formula, so that its style is kept. A repeated
            // reference overwrites the earlier cell.
            sheet.cells[TxlsxSheet::key(row, col)] = cell;
        });
    });
    return ok;
}

std::string TxlsxBook::formatOf(int style) const {
    const int id = style >= 0 && style < int(xfs.size()) ? xfs[style].numFmt : 0;
    // The file's own formats come first, so it can give a built-in id another code.
    const auto it = customFormats.find(id);
    if (it != customFormats.end()) return it->second;
    const std::string code = xlsxBuiltinFormat(id);
    return code.empty() ? "General" : code;
}

int TxlsxBook::styleFor(const std::string& code) {
    // Only styles without a fill qualify, so asking for a number format never brings a colour
    // along.
    for (int i = 0; i < int(xfs.size()); ++i)
        if (formatOf(i) == code && xfs[i].fill == 0) return i;
    // Looks for an id that already has this code: "0.00" is found as built-in 2. A custom format
    // with the same code takes precedence, because its loop runs later.
    int id = -1;
    for (int builtin = 0; builtin < kFirstCustomFormat && id < 0; ++builtin)
        if (xlsxBuiltinFormat(builtin) == code) id = builtin;
    for (const auto& [fid, fcode] : customFormats)
        if (fcode == code) id = fid;
    if (id < 0) {
        // Takes the first free id: with 164 and 165 in use it is 166. addedFormats tells stylesXml
        // which codes to write.
        id = kFirstCustomFormat;
        while (customFormats.count(id)) ++id;
        customFormats[id] = code;
        addedFormats.push_back(id);
    }
    return addXf({id, 0});
}

int TxlsxBook::addXf(const Txf& xf) {
    // An equal pair is reused, so repeated calls do not make the style table grow.
    for (int i = 0; i < int(xfs.size()); ++i)
        if (xfs[i].numFmt == xf.numFmt && xfs[i].fill == xf.fill) return i;
    // Marks where the styles not yet in the style part begin. New ones are only appended, since
    // cells hold indexes into xfs.
    if (firstNewXf < 0) firstNewXf = int(xfs.size());
    xfs.push_back(xf);
    changed = true;
    return int(xfs.size()) - 1;
}

int TxlsxBook::styleWithFill(int style, int colour) {
    char argb[9];
    // The low byte of the colour is red and the third is blue, while the text runs alpha, red,
    // green, blue: 0x0000FF gives "FFFF0000". Nine characters hold the eight digits and the final
    // zero.
    std::snprintf(argb, sizeof argb, "FF%02X%02X%02X", colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF);
    const auto at = std::find(addedFills.begin(), addedFills.end(), std::string(argb));
    // Fills in the file come first, then the added ones: with fillCount 2 and one added, a second
    // new colour is fill 3. Computed before the push_back, which may invalidate the iterator.
    const int fill = fillCount + int(at - addedFills.begin());
    if (at == addedFills.end()) addedFills.push_back(argb);
    // The number format of the given style is kept; an index out of range counts as format 0.
    const int numFmt = style >= 0 && style < int(xfs.size()) ? xfs[style].numFmt : 0;
    return addXf({numFmt, fill});
}

int TxlsxBook::addSheet(const std::string& name) {
    TxlsxSheet sheet;
    sheet.name = name;
    // One more than the highest id in use, so it is unique even when the ids have gaps.
    for (const TxlsxSheet& s : sheets) sheet.sheetId = std::max(sheet.sheetId, s.sheetId);
    ++sheet.sheetId;
    // The count is only a first guess. After the first of three sheets is deleted it gives 3,
    // which is still taken, so the loop moves on to 4. The relation id is found in the same way.
    int n = int(sheets.size()) + 1;
    auto taken = [&](const std::string& part) { return parts.count(part) != 0; };
    while (taken(folderOf(workbookPart) + "worksheets/sheet" + std::to_string(n) + ".xml")) ++n;
    sheet.part = folderOf(workbookPart) + "worksheets/sheet" + std::to_string(n) + ".xml";
    int r = int(rels.size()) + 1;
    auto relTaken = [&](const std::string& id) {
        return std::any_of(rels.begin(), rels.end(), [&](const Trel& rel) { return rel.id == id; });
    };
    while (relTaken("rId" + std::to_string(r))) ++r;
    sheet.relId = "rId" + std::to_string(r);
    rels.push_back({sheet.relId, kSheetType, "worksheets/sheet" + std::to_string(n) + ".xml", ""});
    newParts.push_back({sheet.part, kSheetContent});
    // The empty entry reserves the name and tells sheetXml that there is no old text to splice
    // into.
    parts[sheet.part].clear();
    order.push_back(sheet.part);
    sheet.changed = true;
    sheets.push_back(sheet);
    sheetsChanged = changed = true;
    return int(sheets.size()) - 1;
}

void TxlsxBook::deleteSheet(int index) {
    // A copy, because the erase below would leave a reference pointing at another sheet. The index
    // is not checked, and the sheets after it move down by one.
    const TxlsxSheet sheet = sheets[index];
    sheets.erase(sheets.begin() + index);
    rels.erase(std::remove_if(rels.begin(), rels.end(), [&](const Trel& rel) { return rel.id == sheet.relId; }),
               rels.end());
    parts.erase(sheet.part);
    // order and parts must lose the name together, as writePackage looks up the bytes of each
    // listed part.
    order.erase(std::remove(order.begin(), order.end(), sheet.part), order.end());
    // contentTypesXml needs the name to take the part's entry out.
    removedParts.push_back(sheet.part);
    sheetsChanged = changed = true;
}

void TxlsxBook::renameSheet(int index, const std::string& name) {
    sheets[index].name = name;
    // The name is stored in the workbook part alone, so the sheet itself need not be written
    // again.
    sheetsChanged = changed = true;
}

std::string TxlsxBook::sheetXml(const TxlsxSheet& sheet) const {
    std::string data = "<sheetData>";
    data.reserve(sheet.cells.size() * 40);
    int row = -1;
    for (const auto& [k, cell] : sheet.cells) {
        const int r = TxlsxSheet::rowOf(k);
        // A new row element opens whenever the row changes, so the cells must come sorted by row
        // and then by column.
        if (r != row) {
            if (row >= 0) data += "</row>";
            row = r;
            data += "<row r=\"" + std::to_string(r + 1) + "\">";
        }
        data += "<c r=\"" + xlsxColumnLetters(TxlsxSheet::colOf(k)) + std::to_string(r + 1) + "\"";
        if (cell.style) data += " s=\"" + std::to_string(cell.style) + "\"";
        // Plain text is written into the cell itself, so the shared strings never have to be
        // extended. Text with a formula is marked "str" further down instead, with the value as
        // the formula's last result.
        if (cell.isText && cell.formula.empty()) {
            // Without this attribute a reader may strip spaces at the ends of the text.
            const bool keep = !cell.value.empty() && (cell.value.front() == ' ' || cell.value.back() == ' ');
            data += std::string(" t=\"inlineStr\"><is><t") + (keep ? " xml:space=\"preserve\"" : "") + ">" +
                    escape(cell.value) + "</t></is></c>";
            continue;
        }
        if (cell.isText) data += " t=\"str\"";
        data += ">";
        if (!cell.formula.empty()) data += "<f>" + escape(cell.formula) + "</f>";
        if (!cell.value.empty()) data += "<v>" + escape(cell.value) + "</v>";
        data += "</c>";
    }
    if (row >= 0) data += "</row>";
    data += "</sheetData>";
    int r0, c0, rows, cols;
    // The range is written with both corners included: row 1, column 1, 4 rows and 3 columns give
    // "B2:D5".
    sheet.usedRange(r0, c0, rows, cols);
    const std::string dimension = "<dimension ref=\"" + xlsxColumnLetters(c0) + std::to_string(r0 + 1) + ":" +
                                  xlsxColumnLetters(c0 + cols - 1) + std::to_string(r0 + rows) + "\"/>";
    const auto old = parts.find(sheet.part);
    // A sheet made by addSheet has no text yet and gets a complete new document.
    if (old == parts.end() || old->second.empty())
        return std::string("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n<worksheet xmlns=\"") +
               kMainNs + "\" xmlns:r=\"" + kRelNs + "\">" + dimension + data + "</worksheet>";
    // Only the cell data is exchanged, so column widths, print settings and other elements of the
    // sheet stay.
    std::string text = spliceElement(old->second, "sheetData", data, "</worksheet>");
    // The dimension is optional, so it is updated where present and not added to a sheet that came
    // without it.
    return startTagOf(text, "dimension") == std::string::npos ? text : spliceElement(text, "dimension", dimension, "");
}

std::string TxlsxBook::workbookXml() const {
    // Some writers declare the relationship prefix on each sheet element instead of the root.
    const std::string& old = parts.at(workbookPart);
    // Only the text before the list counts, because declarations on the old sheet elements
    // disappear with the list.
    const bool rootDeclares = old.substr(0, old.find("<sheets")).find("xmlns:r=") != std::string::npos;
    const std::string declaration = rootDeclares ? "" : " xmlns:r=\"" + std::string(kRelNs) + "\"";
    std::string list = "<sheets>";
    // The order of this vector is the order of the tabs.
    for (const TxlsxSheet& sheet : sheets)
        list += "<sheet" + declaration + " name=\"" + escape(sheet.name) + "\" sheetId=\"" + std::to_string(sheet.sheetId) +
                "\" r:id=\"" + sheet.relId + "\"/>";
    list += "</sheets>";
    return spliceElement(old, "sheets", list, "</workbook>");
}

std::string TxlsxBook::relsXml() const {
    std::string text =
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
        "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">";
    // Written from scratch, as rels holds the relations of the workbook with their original
    // targets, the external ones included.
    for (const Trel& rel : rels) {
        text += "<Relationship Id=\"" + escape(rel.id) + "\" Type=\"" + escape(rel.type) + "\" Target=\"" +
                escape(rel.target) + "\"";
        if (!rel.mode.empty()) text += " TargetMode=\"" + escape(rel.mode) + "\"";
        text += "/>";
    }
    return text + "</Relationships>";
}

std::string TxlsxBook::contentTypesXml() const {
    std::string text = parts.at("[Content_Types].xml");
    // Removal comes before addition: a new sheet may reuse the part name of a deleted one and then
    // needs a fresh entry.
    for (const std::string& part : removedParts) {
        const std::size_t at = text.find("<Override PartName=\"/" + part + "\"");
        if (at != std::string::npos) text.erase(at, text.find("/>", at) + 2 - at);
    }
    std::string added;
    // A sheet added and deleted again before the save is still listed in newParts but has no part,
    // so it is skipped. The text search prevents a second entry for one name.
    for (const auto& [part, type] : newParts)
        if (parts.count(part) && text.find("\"/" + part + "\"") == std::string::npos)
            added += "<Override PartName=\"/" + part + "\" ContentType=\"" + type + "\"/>";
    const std::size_t end = text.rfind("</Types>");
    return end == std::string::npos ? text : text.substr(0, end) + added + text.substr(end);
}

std::string TxlsxBook::stylesXml() const {
    std::string text = parts.at(stylesPart);
    // With no new style or fill the part is returned as it is.
    if (firstNewXf < 0 && addedFills.empty()) return text;
    std::string formats;
    for (const int id : addedFormats)
        formats += "<numFmt numFmtId=\"" + std::to_string(id) + "\" formatCode=\"" + escape(customFormats.at(id)) + "\"/>";
    if (!formats.empty()) {
        if (startTagOf(text, "numFmts") != std::string::npos) {
            text = insertInto(text, "numFmts", formats);
        } else {
            // The format list must be the first child of the root, so a missing one goes directly
            // behind the root's start tag.
            const std::size_t root = startTagOf(text, "styleSheet");
            const std::size_t open = root == std::string::npos ? root : markupEnd(text, root);
            text.insert(open + 1, "<numFmts>" + formats + "</numFmts>");
        }
    }
    std::string fills;
    for (const std::string& argb : addedFills)
        fills += "<fill><patternFill patternType=\"solid\"><fgColor rgb=\"" + argb +
                 "\"/><bgColor indexed=\"64\"/></patternFill></fill>";
    // Appended behind the existing fills in the order of addedFills, which is what makes the
    // indexes from styleWithFill come true.
    text = insertInto(text, "fills", fills);
    std::string added;
    // Written in index order behind the old ones, so that each lands at the position which the
    // cells already store.
    for (int i = firstNewXf; i < int(xfs.size()); ++i)
        added += "<xf numFmtId=\"" + std::to_string(xfs[i].numFmt) + "\" fontId=\"0\" fillId=\"" +
                 std::to_string(xfs[i].fill) + "\" borderId=\"0\" xfId=\"0\" applyNumberFormat=\"1\"" +
                 (xfs[i].fill ? " applyFill=\"1\"" : "") + "/>";
    return insertInto(text, "cellXfs", added);
}

bool TxlsxBook::writePackage(const std::string& target, std::map<std::string, std::string>& replaced) {
    static std::atomic<int> counter{0};
    // The process id separates running programs and the counter separates saves within one, so no
    // two share a folder.
    const std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                      ("qv-xlsx-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    // Removes the folder however the function is left, also by an exception. The error code form
    // does not throw, which a destructor must not do. Being declared before the zip writer, it is
    // destroyed after it.
    struct Cleanup {
        std::filesystem::path dir;
        ~Cleanup() {
            std::error_code ec;
            std::filesystem::remove_all(dir, ec);
        }
    } cleanup{dir};
    // New bytes are gathered in replaced while parts keeps the old ones, so a failed save can be
    // repeated from the same state.
    for (const TxlsxSheet& sheet : sheets)
        if (sheet.changed) replaced[sheet.part] = sheetXml(sheet);
    if (sheetsChanged) {
        replaced[workbookPart] = workbookXml();
        replaced[relsOf(workbookPart)] = relsXml();
        replaced["[Content_Types].xml"] = contentTypesXml();
    }
    if (firstNewXf >= 0 || !addedFills.empty()) replaced[stylesPart] = stylesXml();
    TzipWriter zip(target);
    int n = 0;
    for (const std::string& name : order) {
        const auto it = replaced.find(name);
        // Numbered names avoid turning part names with slashes into folders; the real name is
        // given to the zip writer.
        const std::filesystem::path file = dir / std::to_string(n++);
        writeFile(file, it != replaced.end() ? it->second : parts.at(name));
        zip.add(file.string(), name);
    }
    zip.finish();
    return true;
}

void TxlsxBook::markSaved(std::map<std::string, std::string>& replaced) {
    // The bytes are moved, so the caller's map holds nothing useful afterwards.
    for (auto& [name, bytes] : replaced) parts[name] = std::move(bytes);
    for (TxlsxSheet& sheet : sheets) sheet.changed = false;
    newParts.clear();
    removedParts.clear();
    addedFormats.clear();
    // The added fills now belong to the style part. With 2 counted and 3 added the count becomes
    // 5, and the next new colour is fill 5. This must happen before the list is cleared.
    fillCount += int(addedFills.size());
    addedFills.clear();
    // xfs itself stays, so the style indexes in the cells remain valid; they just no longer count
    // as new.
    firstNewXf = -1;
    sheetsChanged = changed = false;
}

bool TxlsxBook::save(const std::string& filename) {
    TsaveTemporary saving(filename);
    std::map<std::string, std::string> replaced;
    try {
        if (!saving.claimed()) throw std::runtime_error("cannot create " + saving.path());
        // Only names in order are written, so the relations part has to be listed for its new text
        // to reach the package.
        if (std::find(order.begin(), order.end(), relsOf(workbookPart)) == order.end()) order.push_back(relsOf(workbookPart));
        writePackage(saving.path(), replaced);
        // The package is complete before commit puts it in the place of the target, so an error
        // until then leaves the old workbook as it was.
        if (!saving.commit()) throw std::runtime_error("cannot replace " + filename);
    } catch (const std::exception& e) {
        err = e.what();
        return false;
    }
    // Runs only after the commit. On failure the flags and lists still describe the unsaved edits,
    // and save can be called again.
    markSaved(replaced);
    return true;
}
