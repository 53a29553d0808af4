/*
 * Reads and writes a MapInfo .mif geometry file with its .mid table, working on text held in
 * memory. For reading, open loads both files, Tparser fills coords, partEnds, objects and the
 * header values, and next cuts one feature at a time out of those arrays and decodes its row. For
 * writing, create puts the header in mifText, write adds to mifText and midText, and finish saves
 * the pair. Object i and table row i belong together by position alone, so objects without
 * geometry keep their entry too. open and create each reset the object first.
 */
#include "exchange/i_mif.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>

#include "exchange/p_shp.h"
#include "foundation/i_base_saveset.h"
#include "platform/text.h"
#include "platform/text_encoding.h"

namespace {

std::string lowerOf(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// The code page of a Charset name as the C library names it; empty for "Neutral" and
// names we do not know.
std::string codePageOf(const std::string& charset) {
    static const std::pair<const char*, const char*> kWindows[] = {
        {"windowslatin1", "CP1252"},      {"windowslatin2", "CP1250"},       {"windowscyrillic", "CP1251"},
        {"windowsgreek", "CP1253"},       {"windowsturkish", "CP1254"},      {"windowshebrew", "CP1255"},
        {"windowsarabic", "CP1256"},      {"windowsbalticrim", "CP1257"},    {"windowsvietnamese", "CP1258"},
        {"windowsthai", "CP874"},         {"windowssimpchinese", "CP936"},   {"windowstradchinese", "CP950"},
        {"windowsjapanese", "CP932"},     {"windowskorean", "CP949"},        {"utf-8", "UTF-8"},
        {"utf8", "UTF-8"},
    };
    const std::string name = lowerOf(charset);
    for (const auto& [mapinfo, page] : kWindows)
        if (name == mapinfo) return page;
    if (name.starts_with("codepage")) return "CP" + name.substr(8);
    if (name.starts_with("iso8859_")) return "ISO-8859-" + name.substr(8);
    return {};
}

// True just when the whole text is one finite number; a leading plus is cut first because
// from_chars does not take it. On false d may still have changed: "12ab" sets 12 and fails.
bool readDouble(std::string_view s, double& d) {
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), d);
    return ec == std::errc() && end == s.data() + s.size() && std::isfinite(d);
}

// Writes the shortest text that reads back as the same double, with a point whatever the locale,
// so 0.1 stays "0.1". The 32 bytes hold any double in this form.
void appendNumber(std::string& out, double d) {
    std::array<char, 32> buffer{};
    const auto [end, ec] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), d);
    out.append(buffer.data(), ec == std::errc() ? end : buffer.data());
}

void appendVertex(std::string& out, const xyrec& v) {
    appendNumber(out, v.x);
    out += ' ';
    appendNumber(out, v.y);
    out += '\n';
}

void appendSections(std::string& out, TpolyXyView parts) {
    for (const Txyvalues& part : parts) {
        out += "  " + std::to_string(part.size()) + '\n';
        for (const xyrec& v : part) appendVertex(out, v);
    }
}

// The field type of a Columns line's type text ("Char (20)", "Decimal(10,2)", "Integer"…).
TtabField fieldOfType(const std::string& name, std::string_view typeText) {
    // "datetime" must stand before "date", since the first word that begins the type text wins. A
    // type not listed stays a character field.
    static const std::pair<const char*, int> kTypes[] = {
        {"char", 1}, {"integer", 2}, {"smallint", 3}, {"decimal", 4}, {"float", 5},
        {"datetime", 9}, {"date", 6}, {"logical", 7}, {"time", 8}, {"largeint", 10},
    };
    const std::string type = lowerOf(typeText);
    TtabField field{name, tabChar, 0};
    for (const auto& [word, code] : kTypes)
        if (type.starts_with(word)) {
            field.type = code;
            break;
        }
    if (const std::size_t open = type.find('('); field.type == tabChar && open != std::string::npos) {
        int width = 0;
        std::from_chars(type.data() + open + 1, type.data() + type.size(), width);
        field.width = std::clamp(width, 0, 254);
    }
    return field;
}

// The result may point into out, so out must live unchanged until the text is used. Decimal fields
// are written as Float, which needs no width or digits; a character width of 0 becomes Char(1).
const char* typeWritten(const TtabField& field, std::string& out) {
    switch (field.type) {
        case 2: return "Integer";
        case 3: return "SmallInt";
        case 4:
        case 5: return "Float";
        case 6: return "Date";
        case 7: return "Logical";
        case 8: return "Time";
        case 9: return "DateTime";
        case 10: return "Integer";
        default: out = "Char(" + std::to_string(std::clamp(field.width, 1, 254)) + ")"; return out.c_str();
    }
}

// "YYYYMMDD" from a date written with its year first ("2024-01-31", "2024/01/31" or
// already "20240131"); empty when the text holds no such date.
std::string midDate(const std::string& text) {
    int parts[3] = {0, 0, 0};
    const char* at = text.data();
    const char* end = text.data() + text.size();
    // Must come before the loop below, which would read 20240131 as a year. Text after the eight
    // digits is dropped.
    if (text.size() >= 8 && std::all_of(text.begin(), text.begin() + 8, [](char c) { return std::isdigit(static_cast<unsigned char>(c)); }))
        return text.substr(0, 8);
    for (int k = 0; k < 3; ++k) {
        const auto [next, ec] = std::from_chars(at, end, parts[k]);
        if (ec != std::errc()) return {};
        at = next;
        if (k < 2) {
            if (at == end || (*at != '-' && *at != '/' && *at != '.')) return {};
            ++at;
        }
    }
    // "2024-1-5" gives 20240105 here; "31/01/2024" reads as year 31 and day 2024 and is refused.
    // Text after the day is ignored, so a time may follow.
    if (parts[0] < 1 || parts[0] > 9999 || parts[1] < 1 || parts[1] > 12 || parts[2] < 1 || parts[2] > 31) return {};
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%04d%02d%02d", parts[0], parts[1], parts[2]);
    return buffer;
}

}  // namespace

// Splits one row on its delimiter and, with values null, just checks that quotes close. A trailing
// delimiter adds a value, so "a," gives "a" and an empty one, and an empty row gives one empty
// value. On false the values before the open quote have already been added.
bool splitMidRow(std::string_view row, char delimiter, TStringList* values) {
    std::size_t at = 0;
    // Blanks before a value are skipped, but a tab that is the delimiter is not, or empty values
    // between tabs would vanish.
    while (true) {
        while (at < row.size() && (row[at] == ' ' || row[at] == '\t') && row[at] != delimiter) ++at;
        std::string value;
        if (at < row.size() && row[at] == '"') {
            ++at;
            bool closed = false;
            while (at < row.size()) {
                if (row[at] == '"') {
                    // A doubled quote stands for one: "say ""hi""" gives say "hi".
                    if (at + 1 < row.size() && row[at + 1] == '"') {
                        value += '"';
                        at += 2;
                        continue;
                    }
                    ++at;
                    closed = true;
                    break;
                }
                value += row[at++];
            }
            if (!closed) return false;
            at = row.find(delimiter, at);
        } else {
            const std::size_t next = row.find(delimiter, at);
            value = row.substr(at, next == std::string_view::npos ? std::string_view::npos : next - at);
            while (!value.empty() && isBlank(value.back())) value.pop_back();
            at = next;
        }
        if (values) values->add(std::move(value));
        if (at == std::string_view::npos) return true;
        ++at;
    }
}

// Each byte other than a letter, digit or underscore becomes an underscore, so "Road name" gives
// Road_name. The name must be one word, as the reader takes it up to the first blank and the rest
// of the line as the type.
std::string mifFieldName(const std::string& name) {
    std::string out = name.empty() ? "field" : name;
    for (char& c : out)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') c = '_';
    return out;
}

std::string mifLogical(const std::string& value) {
    const std::string v = lowerOf(value);
    return v == "t" || v == "true" || v == "1" || v == "y" || v == "yes" ? "T" : "F";
}

// --- reading ---

// Walks the .mif text: words and numbers across lines, one clear error for the first fault.
class TmifFile::Tparser {
public:
    Tparser(TmifFile& file, std::string_view text) : file(file), text(text) {}

    bool header(std::string& error);
    bool objects(std::string& error);

private:
    std::string_view word() {
        while (at < text.size() && isBlank(text[at])) ++at;
        const std::size_t from = at;
        while (at < text.size() && !isBlank(text[at])) ++at;
        return text.substr(from, at - from);
    }
    // The rest of the current line, trimmed, and the parser past it.
    std::string_view restOfLine() {
        const std::size_t end = std::min(text.find('\n', at), text.size());
        std::string_view rest = text.substr(at, end - at);
        at = std::min(end + 1, text.size());
        while (!rest.empty() && isBlank(rest.front())) rest.remove_prefix(1);
        while (!rest.empty() && isBlank(rest.back())) rest.remove_suffix(1);
        return rest;
    }
    void skipLine() { restOfLine(); }
    int lineAt(std::size_t position) const {
        return 1 + static_cast<int>(std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(std::min(position, text.size())), '\n'));
    }
    // Keeps the first message and always gives false, so callers can return it directly. The line
    // is that of the position just after the word read, as word stops before the line break.
    bool fail(const std::string& what) {
        if (problem.empty()) problem = "MIF: " + what + " at line " + std::to_string(lineAt(at));
        return false;
    }
    bool number(double& d) {
        const std::string_view w = word();
        return readDouble(w, d) || fail(w.empty() ? "the file ends where a number was expected" : "a number was expected");
    }
    // A count of items that take at least bytesEach bytes of what is left of the file.
    bool count(std::size_t bytesEach, std::size_t& n) {
        const std::string_view w = word();
        std::uint64_t value = 0;
        const auto [end, ec] = std::from_chars(w.data(), w.data() + w.size(), value);
        if (w.empty()) return fail("the file ends where a count was expected");
        if (ec != std::errc() || end != w.data() + w.size()) return fail("a count was expected");
        const std::size_t left = text.size() - std::min(at, text.size());
        // A vertex needs four bytes, such as "1 2" and a break, though the last may lack the
        // break, hence value - 1. With 10 bytes left, 3 vertices pass (2 * 4 = 8) and 4 fail (12).
        // This bounds the loops and memory a wrong count could cause.
        if (value > left || (value > 0 && (value - 1) * bytesEach >= left))
            return fail("the count " + std::to_string(value) + " goes past the end of the file");
        n = static_cast<std::size_t>(value);
        return true;
    }
    bool vertex() {
        xyrec v;
        if (!number(v.x) || !number(v.y)) return false;
        file.coords.push_back(v);
        return true;
    }
    bool vertices(std::size_t n) {
        for (std::size_t k = 0; k < n; ++k)
            if (!vertex()) return false;
        endPart();
        return true;
    }
    bool counted() {
        std::size_t n = 0;
        return count(4, n) && vertices(n);
    }
    bool sections() {
        std::size_t k = 0;
        if (!count(2, k)) return false;
        for (std::size_t s = 0; s < k; ++s)
            if (!counted()) return false;
        return true;
    }
    void endPart() { file.partEnds.push_back(static_cast<std::uint32_t>(file.coords.size())); }
    bool pline() {
        // The word after the keyword is either Multiple or the count itself; going back to mark
        // lets counted read it again.
        const std::size_t mark = at;
        if (lowerOf(word()) == "multiple") return sections();
        at = mark;
        return counted();
    }
    bool text2() {
        while (at < text.size() && isBlank(text[at])) ++at;
        if (at < text.size() && text[at] == '"') {
            // The first quote ends the string, with no doubling as in the table, and it must lie
            // on the same line. The string itself is not kept.
            const std::size_t close = text.find('"', at + 1);
            if (close == std::string_view::npos || text.substr(at, close - at).find('\n') != std::string_view::npos)
                return fail("an unterminated text string");
            at = close + 1;
        } else {
            word();
        }
        // The first corner of the text's box becomes its one vertex; the opposite corner is read
        // to move on and then dropped.
        double corner = 0;
        return vertex() && (endPart(), true) && number(corner) && number(corner);
    }
    bool numbers(int n) {
        double d = 0;
        for (int k = 0; k < n; ++k)
            if (!number(d)) return false;
        return true;
    }
    // One object's geometry after its keyword; its type in type.
    bool geometry(const std::string& keyword, int& type);

    TmifFile& file;
    std::string_view text;
    std::size_t at = 0;

public:
    std::string problem;
};

bool TmifFile::Tparser::header(std::string& error) {
    while (true) {
        const std::string keyword = lowerOf(word());
        if (keyword.empty()) {
            error = "MIF: the header has no Data line";
            return false;
        }
        if (keyword == "data") {
            skipLine();
            return true;
        }
        std::string_view rest = restOfLine();
        const auto unquoted = [](std::string_view s) {
            if (s.size() >= 2 && s.front() == '"') s = s.substr(1, s.find('"', 1) - 1);
            return std::string(s);
        };
        if (keyword == "charset") file.charset = unquoted(rest);
        // Only the first character counts. A bare tab is trimmed away by restOfLine and leaves the
        // delimiter as it was, while a quoted one is kept.
        if (keyword == "delimiter" && !unquoted(rest).empty()) file.delimiter = unquoted(rest)[0];
        if (keyword == "coordsys") file.coordText = std::string(rest);
        if (keyword == "columns") {
            std::uint64_t n = 0;
            std::from_chars(rest.data(), rest.data() + rest.size(), n);
            if (n > text.size()) return error = "MIF: the count " + std::to_string(n) + " goes past the end of the file", false;
            for (std::uint64_t c = 0; c < n; ++c) {
                const std::string_view name = word();
                const std::string_view type = restOfLine();
                if (name.empty() || lowerOf(name) == "data") {
                    error = "MIF: the file has fewer than " + std::to_string(n) + " columns";
                    return false;
                }
                file.fieldList.push_back(fieldOfType(std::string(name), type));
            }
        }
    }
}

bool TmifFile::Tparser::geometry(const std::string& keyword, int& type) {
    static const std::pair<const char*, int> kTypes[] = {
        {"none", 0}, {"point", 1}, {"text", 4}, {"line", 5}, {"pline", 5}, {"arc", 6}, {"region", 7},
        {"rect", 8}, {"roundrect", 8}, {"ellipse", 9}, {"multipoint", 10}, {"collection", 11},
    };
    // Minus one marks a word that starts no object, such as a Pen or Brush clause; geometry still
    // returns true and objects skips its line.
    type = -1;
    for (const auto& [word, code] : kTypes)
        if (keyword == word) type = code;
    if (keyword == "point") return vertex() && (endPart(), true);
    if (keyword == "line") return vertex() && vertex() && (endPart(), true);
    if (keyword == "pline") return pline();
    if (keyword == "region") return sections();
    if (keyword == "text") return text2();
    if (keyword == "arc") return numbers(6);
    if (keyword == "rect" || keyword == "ellipse") return numbers(4);
    if (keyword == "roundrect") return numbers(5);
    if (keyword == "multipoint") return counted();
    if (keyword == "collection") {
        std::size_t k = 0;
        if (!count(2, k)) return false;
        for (std::size_t s = 0; s < k;) {
            int inner = 0;
            const std::string part = lowerOf(word());
            if (part.empty()) return fail("the file ends inside a collection");
            if (part == "region" || part == "pline" || part == "multipoint") {
                if (!geometry(part, inner)) return false;
                ++s;
            } else {
                skipLine();  // a style clause between parts
            }
        }
    }
    return true;
}

bool TmifFile::Tparser::objects(std::string& error) {
    while (true) {
        const std::string keyword = lowerOf(word());
        if (keyword.empty()) return true;
        const std::size_t coordMark = file.coords.size(), partMark = file.partEnds.size();
        int type = -1;
        if (!geometry(keyword, type)) {
            error = problem;
            return false;
        }
        if (type >= 0) {
            Tobject object;
            object.type = static_cast<std::uint8_t>(type);
            // Other types, such as an arc or a collection, stay in the list without parts so that
            // later objects still meet their own table rows. Both arrays are cut back together, or
            // the totals in partEnds would no longer fit coords.
            const bool kept = type == 1 || type == 4 || type == 5 || type == 7;
            if (!kept) {
                file.coords.resize(coordMark);
                file.partEnds.resize(partMark);
            }
            object.firstPart = static_cast<std::uint32_t>(partMark);
            object.parts = static_cast<std::uint32_t>(file.partEnds.size() - partMark);
            file.objects.push_back(object);
        } else if (keyword == "justify" && !file.objects.empty() && file.objects.back().type == tabText) {
            // Justify follows its Text object, so it applies to the last object added. "center"
            // gives 1, "right" 2 and anything else 0.
            const std::string side = lowerOf(word());
            file.objects.back().justification = side == "center" ? 1 : side == "right" ? 2 : 0;
        }
        skipLine();
    }
}

bool TmifFile::open(const std::string& filename, std::string& error) {
    *this = TmifFile();
    completeSavedSet(filename);
    std::string text;
    if (!plat::readFileBytes(filename, text)) {
        error = "The file " + filename + " cannot be read.";
        return false;
    }
    Tparser parser(*this, text);
    if (!parser.header(error) || !parser.objects(error)) return false;
    const std::string midName = shpFindRelated(filename, "mid");
    // A table that cannot be read matters only when columns were declared; without them the
    // geometry is enough.
    if (!plat::readFileBytes(midName, mid) && !fieldList.empty()) {
        error = "MIF: the table " + midName + " cannot be read";
        return false;
    }
    // Notes row starts as offsets, at most one per object, so surplus rows are left unchecked. A
    // row ends at its line break even inside quotes, which then counts as an unterminated quote;
    // bytesOf therefore writes no breaks.
    for (std::size_t from = 0; from < mid.size() && rowStarts.size() < objects.size();) {
        const std::size_t end = std::min(mid.find('\n', from), mid.size());
        std::string_view row(mid.data() + from, end - from);
        if (!row.empty() && row.back() == '\r') row.remove_suffix(1);
        if (!splitMidRow(row, delimiter, nullptr)) {
            error = "MID: an unterminated quote in row " + std::to_string(rowStarts.size() + 1);
            return false;
        }
        rowStarts.push_back(from);
        from = end + 1;
    }
    return true;
}

std::string TmifFile::value(std::string_view raw, const TtabField& field) const {
    if (field.type == tabDate && raw.size() == 8)
        return std::string(raw.substr(0, 4)) + "/" + std::string(raw.substr(4, 2)) + "/" + std::string(raw.substr(6, 2));
    if (plat::isAscii(raw)) return std::string(raw);
    const std::string page = codePageOf(charset);
    std::string text;
    if (page == "CP1252") return plat::win1252ToUtf8(std::string(raw));
    if (!page.empty() && plat::codePageToUtf8(std::string(raw), page, text)) return text;
    // A page that is unknown or fails to convert ends here: bytes that form valid UTF-8 are kept
    // and others are read as Windows-1252.
    return plat::isValidUtf8(raw) ? std::string(raw) : plat::win1252ToUtf8(std::string(raw));
}

bool TmifFile::next(TtabFeature& feature) {
    if (current >= objects.size()) return false;
    const Tobject& object = objects[current];
    feature.type = object.type;
    feature.justification = object.justification;
    feature.parts.resize(object.parts);
    for (std::uint32_t p = 0; p < object.parts; ++p) {
        const std::uint32_t index = object.firstPart + p;
        // partEnds holds running totals over all objects, so a part starts where the one before it
        // ends, even if that belongs to an earlier object. With partEnds 4 and 9, part 1 takes
        // vertices 4 to 8.
        const std::uint32_t from = index == 0 ? 0 : partEnds[index - 1];
        feature.parts[p].assign(coords.begin() + from, coords.begin() + partEnds[index]);
    }
    feature.values.clear();
    TStringList raw;
    if (current < rowStarts.size()) {
        const std::size_t from = rowStarts[current];
        std::string_view row(mid.data() + from, std::min(mid.find('\n', from), mid.size()) - from);
        if (!row.empty() && row.back() == '\r') row.remove_suffix(1);
        splitMidRow(row, delimiter, &raw);
    }
    // Gives one value per field whatever the row holds: missing values become empty and surplus
    // ones are dropped.
    for (std::size_t f = 0; f < fieldList.size(); ++f)
        feature.values.add(static_cast<int>(f) < raw.count() ? value(raw[static_cast<int>(f)], fieldList[f]) : std::string());
    ++current;
    return true;
}

// --- writing ---

bool TmifFile::create(const std::string& filename, const std::string& coordSys, const boxrec& box,
                      const std::vector<TtabField>& fields, std::string& error) {
    *this = TmifFile();
    // The reset above clears the members before the arguments are copied, so none of these may
    // refer to this object's own data, such as its fields.
    target = filename;
    fieldList = fields;
    delimiter = ',';
    std::string clause = coordSys;
    if (lowerOf(clause).starts_with("coordsys")) clause.erase(0, 8);
    while (!clause.empty() && isBlank(clause.front())) clause.erase(0, 1);
    if (clause.empty()) clause = "NonEarth Units \"m\"";
    // A NonEarth system needs bounds in MapInfo, so the box supplies them when the clause has
    // none: 0, 0 to 100, 50 gives Bounds (0, 0) (100, 50).
    if (lowerOf(clause).starts_with("nonearth") && lowerOf(clause).find("bounds") == std::string::npos) {
        clause += " Bounds (";
        appendNumber(clause, box.left);
        clause += ", ";
        appendNumber(clause, box.bottom);
        clause += ") (";
        appendNumber(clause, box.right);
        clause += ", ";
        appendNumber(clause, box.top);
        clause += ")";
    }
    // The Charset and Delimiter named here must agree with what bytesOf and write produce,
    // Windows-1252 bytes and commas.
    mifText = "Version 300\nCharset \"WindowsLatin1\"\nDelimiter \",\"\nCoordSys " + clause + "\nColumns " +
              std::to_string(fields.size()) + "\n";
    for (const TtabField& field : fields) {
        std::string scratch;
        mifText += "  " + mifFieldName(field.name) + " " + typeWritten(field, scratch) + "\n";
    }
    mifText += "Data\n\n";
    (void)error;
    return true;
}

std::string TmifFile::written(const std::string& value, const TtabField& field) {
    double number = 0;
    std::string out;
    switch (field.type) {
        case 2:
        case 3:
        case 10:
            // The limit lies below 2^63, about 9.22e18, so llround has a result in range; "2.5"
            // gives 3. Text that is no number leaves the value empty.
            if (readDouble(value, number) && std::fabs(number) < 9.2e18) return std::to_string(std::llround(number));
            return {};
        case 4:
        case 5:
            if (readDouble(value, number)) appendNumber(out, number);
            return out;
        case 6: return midDate(value);
        case 7: return mifLogical(value);
        default: break;
    }
    // The remaining types are quoted with inner quotes doubled, which splitMidRow undoes. Quoting
    // also keeps a comma inside the text from splitting the value.
    out = "\"";
    for (char c : bytesOf(value)) {
        if (c == '"') out += '"';
        out += c;
    }
    return out + "\"";
}

// Line breaks become blanks because a table row, and the string of a Text object, must stay on one
// line. The converter's count of lacking characters is added to missing; if the conversion fails,
// the text stays UTF-8.
std::string TmifFile::bytesOf(const std::string& value) {
    std::string text = value;
    std::replace(text.begin(), text.end(), '\n', ' ');
    std::replace(text.begin(), text.end(), '\r', ' ');
    if (!plat::isAscii(text)) {
        int lacking = 0;
        std::string bytes;
        if (plat::utf8ToCodePage(text, "CP1252", bytes, lacking)) text = std::move(bytes);
        missing += lacking;
    }
    return text;
}

bool TmifFile::write(const TtabFeature& feature, std::string& error) {
    (void)error;
    // The first part decides: with no vertex there, the feature is written as none, but its table
    // row still follows below and keeps the rows in step.
    const bool hasVertex = !feature.parts.empty() && !feature.parts.front().empty();
    switch (hasVertex ? feature.type : tabNoGeometry) {
        case tabPoint:
            mifText += "Point ";
            appendVertex(mifText, feature.parts.front().front());
            break;
        case tabText: {
            const xyrec& v = feature.parts.front().front();
            std::string text = feature.text;
            // text2 ends the string at the first quote, so quotes inside become apostrophes.
            std::replace(text.begin(), text.end(), '"', '\'');
            mifText += "Text \"" + bytesOf(text) + "\"\n    ";
            appendNumber(mifText, v.x);
            mifText += ' ';
            appendNumber(mifText, v.y);
            mifText += ' ';
            // The same vertex serves as both corners, as a feature carries no text size; text2
            // reads the first one back as the position.
            appendVertex(mifText, v);
            break;
        }
        case tabPolyline:
            if (feature.parts.size() == 1) {
                mifText += "Pline " + std::to_string(feature.parts.front().size()) + "\n";
                for (const xyrec& v : feature.parts.front()) appendVertex(mifText, v);
            } else {
                mifText += "Pline Multiple " + std::to_string(feature.parts.size()) + "\n";
                appendSections(mifText, feature.parts);
            }
            break;
        case tabRegion:
            mifText += "Region " + std::to_string(feature.parts.size()) + "\n";
            appendSections(mifText, feature.parts);
            break;
        default: mifText += "none\n";
    }
    for (std::size_t f = 0; f < fieldList.size(); ++f) {
        if (f > 0) midText += ',';
        const int index = static_cast<int>(f);
        // A missing value goes through written as an empty text, giving "" for characters, F for
        // logical and nothing for numbers and dates.
        midText += written(index < feature.values.count() ? feature.values[index] : std::string(), fieldList[f]);
    }
    midText += '\n';
    return true;
}

bool TmifFile::finish(std::string& error) {
    TsaveSet set({target, shpRelatedName(target, "mid")});
    // Index 0 is the .mif and 1 the .mid, in the order given to the set. The conditions run left
    // to right, so commit is reached only when both texts were written.
    if (!set.claimed() || !set.write(0, mifText) || !set.write(1, midText) || !set.commit()) {
        error = "The file " + set.failed() + " cannot be written.";
        return false;
    }
    return true;
}
