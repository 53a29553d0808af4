/*
 * Reads a drawing, offers its fields as a tick list and writes the ticked ones, one record per
 * object, as a dBase or CSV table. The constructor fills the list; tick and tickAll change it, and
 * saveAs picks the writer by the target's file type. Both writers first turn the ticked items into
 * columns and then walk the objects, choosing each value by the item's code. The dBase writer pads
 * every cell to the widths set in dbfFields, while the CSV writer hands the names and a row
 * callback to saveCsvTable.
 */
#include "data_ui/p_draExtractState.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <optional>
#include <unordered_set>

#include "data_ui/p_tableCsv.h"
#include "database/i_sql_core.h"
#include "foundation/i_base_os.h"
#include "foundation/i_base_report.h"
#include "foundation/i_base_savefile.h"
#include "foundation/i_base_text.h"
#include "foundation/i_base_unicode.h"
#include "foundation/i_base_units.h"
#include "platform/text.h"
#include "style/i_style_keywords.h"
#include "vector/i_Dra_read.h"
#include "vector/i_dbase.h"
#include "vector/i_dbase_cells.h"
#include "vector/i_dbase_codepage.h"

namespace {

constexpr int kDbase = 15;
constexpr int kCsv = 27;
constexpr int kAcres = 152;

struct TfixedItem {
    const char* caption;
    // Fixed items have codes from 1001 up. The attribute columns use their index as code in the
    // same list, so the two are told apart by value.
    int code;
    bool ticked;
};

// The fixed items in list order with their default ticks.
const TfixedItem kFixedItems[] = {
    {"Object type", 1001, true},  {"Caption", 1002, true}, {"Area in square metres", 1003, false},
    {"Area in hectares", 1008, true}, {"Area in acres", 1009, false}, {"Length", 1004, true},
    {"Seed XY", 1007, true},      {"Style number", 1005, true}, {"QV3 Object ID", 1006, true},
};

// Attributes of these types get a dBase column without decimals, and their values are cut to whole
// numbers.
bool isIntegerType(int type) { return type == 2 || type == 3 || type == 4 || type == 7; }

double firstPartLength(const Tgob& g) {
    if (g.xy.empty()) return 0;
    const Txyvalues& part = g.xy.front();
    double sum = 0;
    // Sums the straight distances between neighbouring points of the first part only: (0,0),
    // (3,4), (3,10) gives 5 + 6 = 11. A single point gives 0.
    for (std::size_t i = 1; i < part.size(); ++i) sum += std::hypot(part[i].x - part[i - 1].x, part[i].y - part[i - 1].y);
    return sum;
}

double linear(double metres) { return units->FromMetric(metres, units->LinearUnits); }

// The object type's name as the interface shows it, looked up once per type.
class TtypeNames {
public:
    const std::string& of(const Tgob& g) {
        // The mask keeps the index inside the 256 entries. The separate known flag lets an empty
        // name count as looked up too.
        const auto type = static_cast<std::size_t>(g.obType() & 255);
        if (!known[type]) {
            names[type] = os->wd("data", styleKeywords::ObjectName(g.obType()));
            known[type] = true;
        }
        return names[type];
    }

private:
    std::array<std::string, 256> names;
    std::array<bool, 256> known{};
};

// The cells are appended to the record in place, each exactly its width.

// The finite value in the fixed form with the decimals; none when that fails. A whole number
// (ids, style numbers, counts) is written by its integer digits and zeros, the text the
// general conversion gives.
std::optional<std::size_t> fixedDigits(char (&digits)[64], double value, int decplaces) {
    // Below 1e15 the value fits a 64-bit integer, and a sign, 15 digits, the point and at most 39
    // zeros take 56 of the 64 characters. So 12 with 2 decimals becomes "12.00".
    if (value == std::trunc(value) && std::fabs(value) < 1e15 && decplaces >= 0 && decplaces < 40) {
        char* end = std::to_chars(digits, digits + 24, static_cast<std::int64_t>(value)).ptr;
        if (decplaces > 0) {
            *end++ = '.';
            end = std::fill_n(end, decplaces, '0');
        }
        return static_cast<std::size_t>(end - digits);
    }
    // Reached by fractions and by very large values; text longer than the buffer ends in an error
    // and gives no length.
    const auto [end, ec] = std::to_chars(digits, digits + sizeof digits, value, std::chars_format::fixed, decplaces);
    if (ec != std::errc()) return std::nullopt;
    return static_cast<std::size_t>(end - digits);
}

// Right-aligned with a point and the decimals; blanks when it does not fit.
void putNumber(std::string& out, double value, int width, int decplaces) {
    const auto size = static_cast<std::size_t>(width);
    char digits[64];
    const std::optional<std::size_t> length =
        std::isfinite(value) ? fixedDigits(digits, value + 0.0, decplaces) : std::nullopt;  // + 0.0: no "-0"
    // 3.5 in width 8 with 2 decimals becomes four blanks and "3.50". A number too long for its
    // cell is left blank, because cut digits would read as a different number; the record keeps
    // its length either way.
    if (!length || *length > size) {
        out.append(size, ' ');
        return;
    }
    out.append(size - *length, ' ');
    out.append(digits, *length);
}

// The text in the table's code page, cut to the width and padded with blanks; scratch holds
// the converted bytes.
void putText(std::string& out, std::string_view text, int width, std::string& scratch) {
    std::string_view bytes = text;
    // ASCII text needs no conversion and is used directly. Otherwise the view points into scratch,
    // so it holds only until the next conversion.
    if (!plat::isAscii(text)) {
        toDbaseBytes(std::string(text), scratch);
        bytes = scratch;
    }
    const auto size = static_cast<std::size_t>(width);
    // The cut counts converted bytes, not UTF-8 characters, since the width of a dBase field is in
    // bytes.
    const std::size_t kept = std::min(bytes.size(), size);
    out.append(bytes.data(), kept);
    out.append(size - kept, ' ');
}

bool readsAsNumber(const std::string& text, double& value) {
    // A comma is taken as the decimal sign, so "1,5" reads as 1.5.
    if (text.find(',') == std::string::npos) return readNumber(text, value);
    std::string s = text;
    std::replace(s.begin(), s.end(), ',', '.');
    return readNumber(s, value);
}

// The date of an SQL timestamp ("yyyy-mm-dd" and an optional time) as "yyyymmdd"; blanks
// for any other text.
std::string dateCell(const std::string& value) {
    static const char kForm[] = "dddd-dd-dd";
    // "2021-03-04 10:15" gives "20210304". Anything after the tenth character must start with a
    // blank or a T, or the cell stays blank. Both results are 8 long, the width dbfFields gives a
    // date.
    if (value.size() < 10 || (value.size() > 10 && value[10] != ' ' && value[10] != 'T')) return std::string(8, ' ');
    for (std::size_t i = 0; i < 10; ++i)
        if (kForm[i] == 'd' ? !std::isdigit(static_cast<unsigned char>(value[i])) : value[i] != '-') return std::string(8, ' ');
    return value.substr(0, 4) + value.substr(5, 2) + value.substr(8, 2);
}

// A column name as the table stores it, in UTF-8: blanks as "_", ASCII letters in upper case,
// at most 11 characters.
std::string fieldName(const std::string& name, int maxChars = 11) {
    std::string out;
    int chars = 0;
    for (const char c : name) {
        // Bytes of the form 10xxxxxx continue a UTF-8 character and are not counted. The loop
        // stops at the first byte of the character that is too many, so no character is cut in
        // half.
        const bool lead = (static_cast<unsigned char>(c) & 0xC0) != 0x80;
        if (lead && ++chars > maxChars) break;
        out += c == ' ' ? '_' : (c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c);
    }
    return out;
}

// The name made unique among those taken (compared without case): a number replaces its tail.
std::string uniqueName(std::string name, std::unordered_set<std::string>& taken) {
    std::string candidate = name;
    // insert both tests and reserves the name. A second "QV_ID" becomes "QV_ID_2"; for a long name
    // the tail "_2" leaves 9 characters of the original, so the result stays within 11.
    for (int n = 2; !taken.insert(upperAscii(candidate)).second; ++n) {
        const std::string tail = "_" + std::to_string(n);
        candidate = fieldName(name, 11 - static_cast<int>(tail.size())) + tail;
    }
    return candidate;
}

// An attribute value in its dBase cell, by the column's type.
void putAttribute(std::string& out, const TextractField& f, int type, const std::string& value, std::string& scratch) {
    const auto blank = static_cast<std::size_t>(f.width);
    double number = 0;
    // The letter sets the form of the cell and the column type refines it. Each branch adds
    // exactly f.width bytes, since the records have no separators and one short cell would shift
    // all that follow.
    switch (f.letter) {
        case 'C': putText(out, value, f.width, scratch); return;
        case 'L':
            // An empty value stays blank, that is unknown; "yes" in any letter case is T and every
            // other text F.
            if (value.empty()) out.append(blank, ' ');
            else out += lowerAscii(value) == "yes" ? 'T' : 'F';
            return;
        case 'D':
            // Only types 9 and 11 are read as dates; another type that was given a date column is
            // left blank.
            if (type != 9 && type != 11) out.append(blank, ' ');
            else out += dateCell(value);
            return;
        default:
            // Text that does not read as a number leaves the cell blank, not 0, so a missing value
            // can be told from a zero.
            if (!readsAsNumber(value, number)) out.append(blank, ' ');
            else putNumber(out, isIntegerType(type) ? std::trunc(number) : number, f.width, f.decplaces);
    }
}

}  // namespace

TdraExtractState::TdraExtractState(const std::string& fileName) : fname(fileName), dra(std::make_unique<TreadDra>()) {
    // A failed read is reported here and remembered: saveAs then writes nothing.
    fvalid = readDraWhole(*dra, *dra, fileName);
    if (!fvalid) reportError(os->wd("data", "The drawing could not be read") + ": " + fileName);
    // The object id item is offered only with showQV3id. Leaving it out moves the later items up,
    // which is why the savers go by code and not by position in the list.
    for (const TfixedItem& item : kFixedItems)
        if (item.code != 1006 || showQV3id) listBox.push_back({os->wd("data", item.caption), item.code, item.ticked});
    // The attribute columns follow the fixed items, ticked by default, with their index as code.
    // saveCsv relies on these codes being below 1001.
    if (const Tcolumns* cols = dra->columns())
        for (int i = 0; i < cols->count(); ++i)
            listBox.push_back({cols->getName(i) + "  (" + os->wd("data", Tos::dataTypeStr(cols->getitem(i)->datatype())) + ")",
                               i, true});
}

TdraExtractState::~TdraExtractState() = default;

void TdraExtractState::tick(int index, bool on) {
    // An index outside the list is ignored.
    if (index >= 0 && index < static_cast<int>(listBox.size())) listBox[static_cast<std::size_t>(index)].ticked = on;
}

void TdraExtractState::tickAll(bool on) {
    for (TextractItem& item : listBox) item.ticked = on;
}

bool TdraExtractState::canSelectAll() const {
    // For an empty list this and canDeselectAll are both false, so neither button is enabled.
    return std::any_of(listBox.begin(), listBox.end(), [](const TextractItem& i) { return !i.ticked; });
}

bool TdraExtractState::canDeselectAll() const {
    return std::any_of(listBox.begin(), listBox.end(), [](const TextractItem& i) { return i.ticked; });
}

std::string TdraExtractState::proposedName() const {
    // The last three characters are taken as the extension: "plan.dra" gives "plan.csv". A shorter
    // name is returned as it is.
    return fname.size() < 3 ? fname : fname.substr(0, fname.size() - 3) + "csv";
}

void TdraExtractState::progress(int n) {
    const int count = dra->getcount();
    // Rounded to the nearest whole percent: object 2 of 3 gives 66.67 + 0.5, cut to 67. Equal
    // values are dropped below, so a large drawing causes about a hundred updates and not one per
    // object.
    const int percent = count > 0 ? static_cast<int>(n * 100.0 / count + 0.5) : 0;
    if (percent == shownPercent) return;
    shownPercent = percent;
    setpercent(percent);
}

bool TdraExtractState::saveAs(const std::string& target) {
    if (!fvalid) return false;
    const int type = os->getFileType(target);
    bool saved = false;
    if (type == kDbase) saved = saveDbf(target);
    else if (type == kCsv) saved = saveCsv(target);
    else return false;
    // No percentage is -1, so the next save shows its first value even if it equals the last one
    // shown.
    shownPercent = -1;
    setpercent(0);
    if (!saved) reportError(os->wd("data", "The data table could not be written") + ": " + target);
    return saved;
}

std::vector<TextractField> TdraExtractState::dbfFields() const {
    std::vector<TextractField> out;
    std::unordered_set<std::string> taken;
    // Every field goes through this helper, so all names share one set of taken names. The
    // coordinate matters only for the seed, where it tells X (0) from Y (1).
    auto add = [&](const std::string& name, char letter, int width, int decplaces, int code, int coordinate = 0) {
        out.push_back({uniqueName(fieldName(name), taken), letter, width, decplaces, code, coordinate});
    };
    // The area widths are the decimals plus 10: with 2 decimals the cell is 12 wide and holds up
    // to 999999999.99.
    const int areaDec = std::clamp(units->areaDecPlaces, 0, 15);
    // Comes first whatever is ticked. Code -1 stands for the object's position in the drawing,
    // counted from 0; a ticked object id therefore becomes "QV_ID_2".
    add("QV_ID", 'N', 8, 0, -1);
    const Tcolumns* cols = dra->columns();
    for (const TextractItem& item : listBox) {
        if (!item.ticked) continue;
        switch (item.code) {
            case 1001: add("OBTYPE", 'C', 8, 0, 1001); break;
            case 1002: add("CAPTION", 'C', 40, 0, 1002); break;
            case 1003: add("AREA", 'N', areaDec + 10, areaDec, 1003); break;
            case 1004: add("LENGTH", 'N', 12, 2, 1004); break;
            case 1005: add("STYLE_NUM", 'N', 4, 0, 1005); break;
            case 1006: add("QV_ID", 'C', 16, 0, 1006); break;
            case 1007:
                // One list item makes two fields with the same code.
                add("X", 'N', 12, 2, 1007, 0);
                add("Y", 'N', 12, 2, 1007, 1);
                break;
            case 1008: add("HECTARES", 'N', areaDec + 10, areaDec, 1008); break;
            case 1009: add("ACRES", 'N', areaDec + 10, areaDec, 1009); break;
            default: {
                if (!cols || item.code < 0 || item.code >= cols->count()) break;
                const Tcolumn& c = *cols->getitem(item.code);
                const int type = c.datatype();
                // Type 16 is always stored as text at the full 254, whatever width the column has.
                // For the other types dbfLetter decides, and logical and date fields then get
                // their fixed widths.
                char letter = type == 16 ? 'C' : dbfLetter(type);
                int width = std::clamp(c.width, 1, 254), dec = 0;
                if (type == 16) width = 254;
                if (letter == 'L') width = 1;
                if (letter == 'D') width = 8;
                if (letter == 'N') {
                    dec = isIntegerType(type) ? 0 : std::clamp(c.decplaces, 0, 15);
                    // Room is kept for a sign, a digit and the point beside the decimals: width 4
                    // with 3 decimals is raised to 6. The upper limit of 20 still holds the most
                    // that can be needed, 15 + 3 = 18.
                    width = std::clamp(std::max(width, dec + 3), 1, 20);
                }
                add(c.name, letter, width, dec, item.code);
            }
        }
    }
    return out;
}

bool TdraExtractState::saveDbf(const std::string& target) {
    const std::vector<TextractField> fields = dbfFields();
    TdbfMake make;
    for (const TextractField& f : fields)
        if (make.add(f.name, f.letter, f.width, f.decplaces) < 0) return false;
    std::string bytes = make.headerBytes();
    if (bytes.size() < 12) return false;
    const Tcolumns* cols = dra->columns();
    const int count = dra->getcount();
    // Bytes 4 to 7 of a dBase header hold the number of records, low byte first: 300 is stored as
    // 2C 01 00 00.
    bytes.replace(4, 4, littleEndian32(static_cast<std::uint32_t>(count)));
    // The records go to the temporary in blocks of about a megabyte.
    constexpr std::size_t kBlock = 1 << 20;
    TsaveTemporary temp(target);
    if (!temp.claimed()) return false;
    // The size is tested before a record is added, so the buffer can pass the block size by at
    // most one record; this reserve covers that without a reallocation.
    bytes.reserve(kBlock + static_cast<std::size_t>(make.reclength));
    TtypeNames typeNames;
    std::string scratch;
    for (int n = 0; n < count; ++n) {
        // The first block begins with the header, as the records are appended to the same string.
        if (bytes.size() >= kBlock) {
            if (!temp.write(bytes)) return false;
            bytes.clear();
        }
        progress(n);
        Tgob& g = *dra->getItem(n);
        // An object without a seed point gets one worked out. If it still has none, both
        // coordinates are written as 0.
        if (!g.hasSeed()) dra->getseed(g);
        const bool seeded = g.hasSeed();
        // Each dBase record starts with a deletion mark; a blank means the record is in use.
        bytes += ' ';
        for (const TextractField& f : fields) {
            switch (f.code) {
                case -1: putNumber(bytes, n, f.width, 0); break;
                case 1001: putText(bytes, typeNames.of(g), f.width, scratch); break;
                case 1002: putText(bytes, g.captionView(), f.width, scratch); break;
                case 1003: putNumber(bytes, g.area(), f.width, f.decplaces); break;
                case 1004: putNumber(bytes, firstPartLength(g), f.width, f.decplaces); break;
                case 1005: putNumber(bytes, g.styleNumber, f.width, 0); break;
                case 1006: putText(bytes, g.idView(), f.width, scratch); break;
                case 1007:
                    putNumber(bytes, seeded ? linear(f.coordinate ? g.seedy() : g.seedx()) : 0, f.width, f.decplaces);
                    break;
                case 1008: putNumber(bytes, g.area() / 10000, f.width, f.decplaces); break;
                case 1009: putNumber(bytes, units->FromMetric(g.area(), kAcres), f.width, f.decplaces); break;
                // Attribute codes come out of dbfFields only when the drawing has columns and the
                // index is in range, so cols needs no test here.
                default: putAttribute(bytes, f, cols->getitem(f.code)->datatype(), g.getcol(f.code), scratch);
            }
        }
    }
    // The rest of the buffer is written first, and commit runs only if that worked.
    return temp.write(bytes) && temp.commit();
}

bool TdraExtractState::saveCsv(const std::string& target) {
    std::vector<std::string> names;
    std::vector<int> codes;
    for (const TextractItem& item : listBox) {
        if (!item.ticked) continue;
        switch (item.code) {
            case 1004: names.push_back("length"); break;
            case 1006: names.push_back("qv_id"); break;
            case 1007:
                names.push_back("x");
                names.push_back("y");
                break;
            case 1008: names.push_back("hectares"); break;
            case 1009: names.push_back("acres"); break;
            default:
                // Codes below 1001 are attribute columns and take their plain name, without the
                // type shown in the list. The remaining fixed items are headed by their caption in
                // the interface language.
                names.push_back(item.code < 1001 ? dra->columns()->getName(item.code) : item.caption);
        }
        codes.push_back(item.code);
    }
    // Measures in the CSV have two decimals, whatever the units settings say.
    auto two = [](double v) { return Tos::DoubleToStrUK(v, 2); };
    TtypeNames typeNames;
    auto rowOf = [&](int n, std::vector<std::string>& cells) {
        progress(n);
        Tgob& g = *dra->getItem(n);
        // The position moves by one per value and by two for the seed, just as names got x and y
        // for it. A code that adds a heading must fill a cell here, or the later values land under
        // the wrong heading.
        std::size_t at = 0;
        for (const int code : codes) {
            switch (code) {
                case 1001: cells[at++] = typeNames.of(g); break;
                case 1002: cells[at++] = g.caption(); break;
                case 1003: cells[at++] = two(g.area()); break;
                case 1004: cells[at++] = two(linear(g.lineLength())); break;
                case 1005: cells[at++] = std::to_string(g.styleNumber); break;
                case 1006: cells[at++] = g.id(); break;
                case 1007: {
                    if (!g.hasSeed()) dra->getseed(g);
                    const bool seeded = g.hasSeed();
                    cells[at++] = two(seeded ? linear(g.seedx()) : 0);
                    cells[at++] = two(seeded ? linear(g.seedy()) : 0);
                    break;
                }
                case 1008: cells[at++] = two(g.area() / 10000); break;
                case 1009: cells[at++] = two(units->FromMetric(g.area(), kAcres)); break;
                // Attribute values go out as the text the object holds, without the conversion by
                // type that the dBase cells get.
                default: cells[at++] = g.getcol(code);
            }
        }
    };
    return saveCsvTable(target, utf8OfChar(os->listSeparator), names, dra->getcount(), rowOf);
}
