/*
 * Reads delimited text into a layer and writes a layer back as comma-separated rows. setFilename
 * loads the lines, names the fields and guesses their roles, so the delimiter has to be set before
 * it; the number format and field choices may still change until doImport. That call makes either
 * one point a row or, for a location file, lines and polygons from blocks of vertices. The writer
 * heads its seed columns x and y, names that the reader's header detection picks up again. Columns
 * derived from an object's shape are dropped on reading when they hold only what a point would
 * give.
 */
#include "exchange/i_csv.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "exchange/i_exchange.h"
#include "foundation/i_base_os.h"
#include "foundation/i_base_report.h"
#include "foundation/i_base_savefile.h"
#include "foundation/i_base_units.h"
#include "platform/text_encoding.h"
#include "vector/i_Dra_layer.h"

namespace {

// The file type for which setFilename considers the block layout; other types are read as rows.
constexpr int kLocationFile = 2;

std::string lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

bool endsWith(const std::string& s, char c) { return !s.empty() && s.back() == c; }

// "A" for the first field, then the following characters.
std::string letterOf(int index) { return std::string(1, static_cast<char>('A' + index)); }

// With pointDecimal the text is read the same way on every machine; otherwise the system's own
// number settings decide, and os must exist.
bool plainNumber(const std::string& text, bool pointDecimal, double& value) {
    return pointDecimal ? Tos::StrToDoubleUK(text, value) : os->StrToDouble(text, value);
}

// Degrees, minutes and seconds packed into one number: the digits before the decimal point
// split off from the right, two for each unit after the degrees.
bool packed(const std::string& text, int units, bool pointDecimal, double& value) {
    const char separator = pointDecimal ? '.' : static_cast<char>(os->decimalseparator);
    const std::size_t point = text.find(separator);
    // One unit means degrees and minutes, which are accepted only with a decimal separator: 5130.5
    // is read, 5130 is refused.
    if (units == 1 && point == std::string::npos) return false;
    const std::size_t end = point == std::string::npos ? text.size() : point;
    // At least one digit must be left for the degrees, so two units need five characters before
    // the separator. This also keeps the subtraction below from wrapping round.
    if (end < static_cast<std::size_t>(2 * units) + 1) return false;
    const std::size_t degreesEnd = end - static_cast<std::size_t>(2 * units);
    double degrees = 0, minutes = 0, seconds = 0;
    if (!plainNumber(text.substr(0, degreesEnd), pointDecimal, degrees)) return false;
    const std::string rest = text.substr(degreesEnd);
    if (units == 1) {
        if (!plainNumber(rest, pointDecimal, minutes)) return false;
    } else if (!plainNumber(rest.substr(0, 2), pointDecimal, minutes) || !plainNumber(rest.substr(2), pointDecimal, seconds)) {
        return false;
    }
    // With two units 513045.5 splits into 51, 30 and 45.5, giving about 51.51264. With one unit
    // 5130.5 splits into 51 and 30.5, giving about 51.50833, and the seconds stay 0.
    value = degrees + minutes / 60 + seconds / 3600;
    return true;
}

// Reads up to three parts as degrees, minutes and seconds, where missing or empty later parts
// count as 0 but the first is required. 51:30:36 gives 51 + 0.5 + 0.01 = 51.51.
bool separated(const std::string& text, char separator, bool pointDecimal, double& value) {
    std::string rest = text;
    double parts[3] = {0, 0, 0};
    for (int i = 0; i < 3; ++i) {
        // The third part takes all the remaining text, so a further separator ends up inside it
        // and is left to the number parser instead of being dropped.
        const std::size_t at = i < 2 ? rest.find(separator) : std::string::npos;
        const std::string item = Tos::Trim(rest.substr(0, at));
        if (i == 0 && item.empty()) return false;
        if (!item.empty() && !plainNumber(item, pointDecimal, parts[i])) return false;
        if (at == std::string::npos) break;
        rest = rest.substr(at + 1);
    }
    value = parts[0] + parts[1] / 60 + parts[2] / 3600;
    return true;
}

// The fields the writer derives from an object's shape, with what a point gives: a column
// of one of these names that holds it in every row is the writer's own, which writing the
// points read derives again.
struct TderivedField {
    const char* name;
    bool number;  // a number 0, else the point's type word
};
constexpr TderivedField kDerivedFields[] = {{"type", false}, {"area", true}, {"hectares", true}, {"length", true}};

// The name must already be in lower case. It is compared with the translated word, the same one
// the writer puts in its header, so a file is recognised under the language it was written in.
const TderivedField* derivedField(const std::string& name) {
    for (const TderivedField& field : kDerivedFields)
        if (lower(os->wd("general", field.name)) == name) return &field;
    return nullptr;
}

// Whether the cell holds what a point gives: 0, or pointWord (lower case).
bool givenByAPoint(const TderivedField& field, const std::string& cell, const std::string& pointWord) {
    double value = 1;
    if (field.number) return Tos::StrToDoubleUK(cell, value) && value == 0;
    return lower(cell) == pointWord;
}

// A column of -1 (field not chosen) or a row that is too short gives an empty cell, so callers
// need no check of their own.
std::string cellOf(const TStringList& cells, int col) { return col >= 0 && col < cells.count() ? cells[col] : std::string(); }

// Wraps the text in double quotes and doubles those inside, which csvCells undoes: say "hi" is
// written as "say ""hi""".
std::string quoted(const std::string& text) {
    std::string cell = "\"";
    for (char c : Tos::Bartext(text)) {
        if (c == '"') cell += '"';
        cell += c;
    }
    return cell + "\"";
}

}  // namespace

// Splits one line into trimmed cells, where single or double quotes protect delimiters. An empty
// line gives one empty cell. Quoting ends with the line at the latest, so a cell cannot run over
// several lines.
TStringList csvCells(const std::string& line, char delimiter) {
    TStringList cells;
    std::size_t at = 0;
    while (true) {
        while (at < line.size() && (line[at] == ' ' || line[at] == '\t')) ++at;
        std::string cell;
        if (at < line.size() && (line[at] == '"' || line[at] == '\'')) {
            const char quote = line[at++];
            while (at < line.size()) {
                if (line[at] == quote) {
                    // A doubled quote stands for one quote character and does not end the cell:
                    // "5"" pipe" gives 5" pipe.
                    if (at + 1 < line.size() && line[at + 1] == quote) {
                        cell += quote;
                        at += 2;
                        continue;
                    }
                    ++at;
                    break;
                }
                cell += line[at++];
            }
            // Text between the closing quote and the next delimiter is trimmed and joined to the
            // cell, not lost.
            const std::size_t next = line.find(delimiter, at);
            cell += Tos::Trim(line.substr(at, next == std::string::npos ? std::string::npos : next - at));
            at = next;
        } else {
            const std::size_t next = line.find(delimiter, at);
            cell = Tos::Trim(line.substr(at, next == std::string::npos ? std::string::npos : next - at));
            at = next;
        }
        cells.add(cell);
        // No further delimiter means this was the last cell. When a delimiter ends the line the
        // loop runs once more, so "a," gives two cells, the second empty.
        if (at == std::string::npos) break;
        ++at;
    }
    return cells;
}

// Reads a coordinate in one of six formats, with any format number outside 1 to 5 taken as a plain
// number. Returns false for empty, unreadable or non-finite values.
bool csvNumber(const std::string& text, int numFormat, bool pointDecimal, double& value) {
    std::string s = Tos::Trim(text);
    const bool negative = !s.empty() && s[0] == '-';
    // The sign comes off before parsing, so that in format 4 a leading minus is not taken for the
    // separator.
    if (negative || (!s.empty() && s[0] == '+')) s.erase(0, 1);
    if (s.empty()) return false;
    bool read = false;
    switch (numFormat) {
        case 1: read = packed(s, 1, pointDecimal, value); break;
        case 2: read = packed(s, 2, pointDecimal, value); break;
        case 3: read = separated(s, ':', pointDecimal, value); break;
        case 4: read = separated(s, '-', pointDecimal, value); break;
        case 5: read = separated(s, ' ', pointDecimal, value); break;
        default: read = plainNumber(s, pointDecimal, value);
    }
    // The sign is applied to the finished sum, so minutes and seconds extend the magnitude: -0:30
    // becomes -0.5, where a sign kept on the degrees alone would be lost.
    if (read && negative) value = -value;
    return read && std::isfinite(value);
}

// --- reading ---

TreadCsv::TreadCsv(TgobArray& g) : g(g) {
    // The system's list separator is used only if it fits in one ASCII character; without it, or
    // before os exists, the member's default stays.
    if (os && os->listSeparator > 0 && os->listSeparator < 128) delimiter = static_cast<char>(os->listSeparator);
}

// Without a header row the first line is data, so its cells cannot serve as names and the fields
// become A, B, C and so on. Passing true does not bring back earlier names.
void TreadCsv::setFirst(bool value) {
    ffirst = value;
    if (!value)
        for (int i = 0; i < fields.count(); ++i) fields.set(i, letterOf(i));
}

// Loads the whole file and prepares the fields without touching the layer. An empty file succeeds
// with no fields; doImport then returns false, since there is no x or y.
bool TreadCsv::setFilename(const std::string& value) {
    ferr.clear();
    fname = value;
    xfield.clear();
    yField.clear();
    ffirst = true;
    fcontainsLines = false;
    fields.clear();
    list.clear();
    std::string bytes;
    if (!plat::readFileBytes(value, bytes)) {
        setErr("The file " + value + " cannot be read.");
        return false;
    }
    list.setText(plat::decodeText(std::move(bytes)));
    if (list.count() == 0) return true;
    const TStringList names = csvCells(list[0], delimiter);
    for (int i = 0; i < names.count(); ++i) fields.add(names[i].empty() ? letterOf(i) : lower(names[i]));
    detectHeader();
    // In a location file a second line with another number of cells than the header is a block's
    // caption, not a row. A header x,y followed by "North field" has 2 cells against 1, so blocks
    // are read.
    if (os->getFileType(value) == kLocationFile && list.count() > 1 && csvCells(list[1], ',').count() != fields.count())
        fcontainsLines = true;
    return true;
}

// Guesses each field's role from its name. An exact name replaces an earlier guess, while a mere
// ending in x, y or z counts only if nothing was found before: in "index,x" the first field is
// chosen, then x takes over.
void TreadCsv::detectHeader() {
    for (int i = 0; i < fields.count() && ffirst; ++i) {
        const std::string name = fields[i];
        double number = 0;
        // A name that reads as a number means the first line is data. setFirst(false) renames the
        // fields and the search stops.
        if (plainNumber(name, pointDecimal(), number)) {
            setFirst(false);
            break;
        }
        if (name == "x" || name == "long" || name == "easting")
            xfield = name;
        else if (xfield.empty() && endsWith(name, 'x'))
            xfield = name;
        if (name == "y" || name == "lat" || name == "northing")
            yField = name;
        else if (yField.empty() && endsWith(name, 'y'))
            yField = name;
        if (name == "z" || name == "altitude" || name == "height")
            zField = name;
        else if (zField.empty() && endsWith(name, 'z'))
            zField = name;
        if (name == "caption" || (captionField.empty() && (name == "name" || name == "id"))) captionField = name;
        if (name == "style number" ||
            (styleNumField.empty() && (name == "style" || name == "stylenum" || name == "feature")))
            styleNumField = name;
    }
}

// Ignores case and returns the first match, or -1 for an unset or unknown name, which cellOf turns
// into empty cells.
int TreadCsv::fieldIndex(const std::string& name) const {
    if (name.empty()) return -1;
    const std::string wanted = lower(name);
    for (int i = 0; i < fields.count(); ++i)
        if (lower(fields[i]) == wanted) return i;
    return -1;
}

bool TreadCsv::doImport() {
    ferr.clear();
    skipped = 0;
    return fcontainsLines ? importBlocks() : importRows();
}

// Removes from others the derived columns that say nothing beyond what a point gives. One
// differing cell keeps the column: area with 0 in every row goes, a single 12.5 makes it stay.
void TreadCsv::leaveOutDerived(std::vector<int>& others) const {
    std::vector<const TderivedField*> derived(others.size());
    std::transform(others.begin(), others.end(), derived.begin(), [this](int i) { return derivedField(fields[i]); });
    // Without a derived name there is nothing to test, which spares parsing every line a second
    // time.
    if (std::none_of(derived.begin(), derived.end(), [](const TderivedField* f) { return f != nullptr; })) return;
    const std::string pointWord = lower(os->wd("general", typeWord(1)));
    for (int line = ffirst ? 1 : 0; line < list.count(); ++line) {
        if (list[line].empty()) continue;
        const TStringList cells = csvCells(list[line], delimiter);
        for (std::size_t k = 0; k < others.size(); ++k)
            if (derived[k] && !givenByAPoint(*derived[k], cellOf(cells, others[k]), pointWord)) derived[k] = nullptr;
    }
    // Compacts the list in place and keeps its order, which later decides the order of the layer's
    // columns.
    std::size_t kept = 0;
    for (std::size_t k = 0; k < others.size(); ++k)
        if (!derived[k]) others[kept++] = others[k];
    others.resize(kept);
}

bool TreadCsv::importRows() {
    const int first = ffirst ? 1 : 0;
    const int xcol = fieldIndex(xfield), ycol = fieldIndex(yField);
    // Checked before g.clear(), so a missing x or y field leaves the layer's objects as they were.
    if (xcol < 0 || ycol < 0 || list.count() <= first) return false;
    const int zcol = fieldIndex(zField), ewcol = fieldIndex(EWfield), nscol = fieldIndex(NSfield),
              captioncol = fieldIndex(captionField), stylecol = fieldIndex(styleNumField);
    g.clear();
    std::vector<int> others;
    for (int i = 0; i < fields.count(); ++i)
        if (i != xcol && i != ycol && i != zcol && i != ewcol && i != nscol && i != captioncol && i != stylecol)
            others.push_back(i);
    leaveOutDerived(others);
    // The height is kept as the last column as well, since the writer writes columns, not heights.
    if (zcol >= 0) others.push_back(zcol);
    for (int i : others) g.addColumn(fields[i], "", 1);
    for (int line = first; line < list.count(); ++line) {
        if (list[line].empty()) continue;
        // The product is taken in 64 bits, since line * 100 would overflow an int beyond about 21
        // million lines.
        const int pc = static_cast<int>(static_cast<std::int64_t>(line) * 100 / list.count());
        if (pc != percent()) setpercent(pc);
        const TStringList cells = csvCells(list[line], delimiter);
        double x = 0, y = 0;
        // A row without both coordinates is counted and left out; the import goes on and still
        // returns true.
        if (!csvNumber(cellOf(cells, xcol), numFormat, pointDecimal(), x) ||
            !csvNumber(cellOf(cells, ycol), numFormat, pointDecimal(), y)) {
            ++skipped;
            continue;
        }
        const std::string ew = lower(cellOf(cells, ewcol)), ns = lower(cellOf(cells, nscol));
        // The hemisphere letter sets the sign outright: with W both 5 and -5 become -5, so a value
        // already signed is not flipped back.
        if (!ew.empty() && (ew[0] == 'w' || ew[0] == 'o')) x = -std::fabs(x);
        if (!ns.empty() && ns[0] == 's') y = -std::fabs(y);
        Tgob& object = *g.getItem(g.addPoint(x, y));
        // The uid is the row's index in the file's lines, so with a header the first data row gets
        // 1, and skipped or blank rows leave gaps.
        object.uid = static_cast<std::uint32_t>(line);
        double z = 0;
        if (plainNumber(cellOf(cells, zcol), pointDecimal(), z)) object.setZ(z);
        object.setCaption(cellOf(cells, captioncol));
        double style = 0;
        // The limit keeps the rounded value inside 32 bits, and a NaN fails the comparison, so the
        // cast is never out of range.
        if (plainNumber(cellOf(cells, stylecol), pointDecimal(), style) && std::fabs(style) < 2e9)
            object.styleNumber = static_cast<std::int32_t>(std::nearbyint(style));
        // The columns were added in the order of others, so k is the column and others[k] the cell
        // it comes from; both loops must keep the same order.
        for (std::size_t k = 0; k < others.size(); ++k) object.setcol(static_cast<int>(k), cellOf(cells, others[k]));
    }
    g.updateBounds();
    setpercent(0);
    if (skipped > 0) reportWarning(std::to_string(skipped) + " rows were left out: their x or y could not be read");
    return true;
}

// Reads blocks of a caption line, vertex lines and "end", starting after the header. Coordinates
// use a comma between them and a decimal point, whatever delimiter and number format are set.
// Returns false if no object came out.
bool TreadCsv::importBlocks() {
    g.clear();
    bool inside = false;
    std::string caption;
    Txyvalues xy;
    const auto close = [&] {
        if (xy.empty()) return;
        // Exact equality of the first and last vertex decides between a polygon (6) and a line
        // (2).
        const bool closed = xy.front().x == xy.back().x && xy.front().y == xy.back().y;
        Tgob& object = *g.getItem(g.add(closed ? 6 : 2, xy));
        object.setCaption(caption);
        object.setId(caption);
        if (closed) object.area();  // orients the ring to a positive area
        object.updateBounds();
    };
    for (int line = 1; line < list.count(); ++line) {
        const std::string text = Tos::Trim(list[line]);
        if (!inside) {
            caption = text;
            xy.clear();
            inside = true;
        } else if (lower(text) == "end") {
            close();
            inside = false;
        } else {
            const TStringList cells = csvCells(text, ',');
            double x = 0, y = 0;
            if (cells.count() >= 2 && Tos::StrToDoubleUK(cells[0], x) && Tos::StrToDoubleUK(cells[1], y)) {
                // A vertex at the place of the one before is dropped, but a later return to the
                // start is kept, since closing the ring depends on it.
                if (xy.empty() || xy.back().x != x || xy.back().y != y) xy.push_back({x, y});
            } else {
                ++skipped;
            }
        }
    }
    if (inside) close();  // a last block without its "end"
    if (g.getcount() > 0) g.updateBounds();
    if (skipped > 0) reportWarning(std::to_string(skipped) + " location lines were left out: their x or y could not be read");
    return g.getcount() > 0;
}

// --- writing ---

bool TwriteCsv::write(TgobArray& g, const std::string& filename) {
    // The default choice of fields: the built-in ones except hectares, then the layer's own
    // columns.
    TStringList wanted;
    for (const char* name : {"type", "caption", "style number", "seed x", "seed y", "area", "length"}) wanted.add(name);
    const Tcolumns* columns = g.columns();
    for (int c = 0; columns && c < columns->count(); ++c) wanted.add(columns->getName(c));
    return write(g, filename, wanted);
}

bool TwriteCsv::write(TgobArray& g, const std::string& filename, const TStringList& wanted) {
    ferr.clear();
    enum Tkind { type, caption, style, seedx, seedy, area, hectares, length, column };
    struct Tcell {
        Tkind kind;
        int col;
        bool text;
    };
    static const std::pair<const char*, Tkind> kFields[] = {
        {"type", type},     {"caption", caption}, {"style number", style}, {"seed x", seedx},
        {"seed y", seedy},  {"area", area},       {"hectares", hectares},  {"length", length},
    };
    const Tcolumns* columns = g.columns();
    std::vector<Tcell> cells;
    std::string header;
    for (int w = 0; w < wanted.count(); ++w) {
        const std::string& name = wanted[w];
        // Built-in names are looked up first, so a layer column called area gives way to the
        // computed area.
        const auto field = std::find_if(std::begin(kFields), std::end(kFields), [&](const auto& f) { return name == f.first; });
        std::string head;
        if (field != std::end(kFields)) {
            cells.push_back({field->second, -1, false});
            head = field->second == seedx ? "x" : field->second == seedy ? "y" : os->wd("general", name);
        } else if (const int col = columns ? columns->indexOf(name) : -1; col >= 0) {
            cells.push_back({column, col, columns->getitem(col)->datatype() == 1});
            head = name;
        } else {
            // An unknown name gets neither a heading nor a cell, which keeps the header and the
            // rows in step.
            continue;
        }
        if (cells.size() > 1) header += ',';
        header += head;
    }
    if (units) {
        decplaces = units->LinearDecPlaces;
        areaDecPlaces = units->areaDecPlaces;
    } else {
        // Without units the bounds decide: a layer that fits within degrees of longitude and
        // latitude gets 6 decimals, other layers 2. The bounds must therefore be current before
        // writing.
        decplaces = g.x1 > -181 && g.y1 >= -90 && g.x2 < 181 && g.y2 <= 90 ? 6 : 2;
        areaDecPlaces = decplaces;
    }
    std::string out = header + "\r\n";
    const int count = g.getcount();
    for (int i = 0; i < count; ++i) {
        Tgob& object = *g.getItem(i);
        // Objects in state -1 are not written, though they still count towards the progress.
        if (object.state == -1) continue;
        const int pc = static_cast<int>(std::lround(i * 100.0 / count));
        if (pc != percent()) setpercent(pc);
        std::string row;
        for (std::size_t k = 0; k < cells.size(); ++k) {
            const Tcell& cell = cells[k];
            std::string value;
            switch (cell.kind) {
                case type: value = os->wd("general", typeWord(object.obType())); break;
                case caption: value = quoted(object.caption()); break;
                case style: value = std::to_string(object.styleNumber); break;
                case seedx:
                case seedy:
                    // Called before the seed is read, for x and for y separately, since either
                    // column may be asked for alone.
                    g.getseed(object);
                    value = numberText(cell.kind == seedx ? object.seedx() : object.seedy(), decplaces);
                    break;
                case area: value = numberText(object.area(), areaDecPlaces); break;
                case hectares: value = numberText(object.area() / 10000, areaDecPlaces); break;
                case length: value = numberText(object.lineLength(), decplaces); break;
                case column: {
                    const std::string v = object.getcol(cell.col);
                    // Text columns are always quoted. Others are quoted only when a comma, quote
                    // or line break would split the row: 12,5 is written as "12,5".
                    value = cell.text || v.find_first_of(",\"\r\n") != std::string::npos ? quoted(v) : v;
                }
            }
            if (k > 0) row += ',';
            row += value;
        }
        out += row + "\r\n";
    }
    setpercent(0);
    // The text is built in full first and saved in one call, so a failure is reported once and
    // nothing is written row by row.
    if (!saveFileAtomically(filename, out)) {
        setErr("The file " + filename + " cannot be written.");
        return false;
    }
    return true;
}
