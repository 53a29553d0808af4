/*
 * Turns selection criteria into text and back, keeps them in a list, and tests geometry or a seed
 * against a criterion's query drawing. Setting a text splits it into field, operator and value,
 * picks the kind, and for the bare spatial form reads the drawing. The first box test builds a
 * grid over that drawing, which is kept until the drawing is set again; later tests ask the cells
 * their box meets. The seed test goes to the whole drawing instead. Both object tests answer true
 * for a criterion of another kind, so a caller need not sort them first.
 */
#include "project/p_criteria.h"

#include <algorithm>
#include <cmath>

#include "foundation/i_base_log.h"
#include "foundation/i_base_os.h"
#include "foundation/i_base_text.h"
#include "style/i_style_keywords.h"
#include "vector/i_Dra_layer.h"
#include "vector/i_Dra_read.h"
#include "vector/i_criteria_codes.h"

namespace {

constexpr int spatialKind = 2, seedKind = 9, internalSql = 12, externalSql = 13, stylesKind = 17;

struct TkindRow {
    const char* field;
    int kind;
};
// Matched against the lower-cased field, so names here must be in lower case. A field not listed
// leaves the kind as it was.
constexpr TkindRow kindTable[] = {
    {"qv_xy", 2},        {"coordinates", 2},     {"qv_area", 3},     {"area", 3},
    {"qv_length", 4},    {"length", 4},          {"qv_valid", 5},    {"style number", 6},
    {"qv_caption", 7},   {"default caption", 7}, {"object type", 8}, {"seed", 9},
    {"qv_comment", 16},  {"style name", 18},
};

// The start must be given in lower case, since only the text is lowered.
bool startsWith(const std::string& text, const char* start) { return lowerAscii(text).rfind(start, 0) == 0; }

}  // namespace

// Square-ish cells over the drawing's box, about one object a cell; an object is placed in
// every cell its box meets.
class TqueryGrid {
public:
    explicit TqueryGrid(TgobArray& drawing) {
        drawing.updateBounds();
        x1 = drawing.x1;
        y1 = drawing.y1;
        // 50 objects give int(7.07) = 7 columns and 7 rows; 1024 each way is the ceiling. The 1e-9
        // floor below keeps range() from dividing by zero when the drawing has no width or height.
        const int n = std::max(1, static_cast<int>(std::sqrt(static_cast<double>(drawing.getcount()))));
        columns = rows = std::min(n, 1024);
        w = std::max((drawing.x2 - x1) / columns, 1e-9);
        h = std::max((drawing.y2 - y1) / rows, 1e-9);
        for (int i = 0; i < columns * rows; ++i) cells.push_back(std::make_unique<TgobArray>());
        for (int i = 0; i < drawing.getcount(); ++i) {
            Tgob* g = drawing.getItem(i);
            int c1, r1, c2, r2;
            if (!range(g->x1, g->y1, g->x2, g->y2, c1, r1, c2, r2)) continue;
            for (int r = r1; r <= r2; ++r)
                for (int c = c1; c <= c2; ++c) cell(c, r).place(g);
        }
        for (auto& layer : cells) layer->updateBounds();
    }
    // Empty cells are left out. An object that spans several cells can come back in more than one
    // of them, which does no harm to a yes-or-no test.
    std::vector<TgobArray*> meeting(double minx, double miny, double maxx, double maxy) {
        std::vector<TgobArray*> out;
        int c1, r1, c2, r2;
        if (!range(minx, miny, maxx, maxy, c1, r1, c2, r2)) return out;
        for (int r = r1; r <= r2; ++r)
            for (int c = c1; c <= c2; ++c)
                if (cell(c, r).getcount() > 0) out.push_back(&cell(c, r));
        return out;
    }

private:
    TgobArray& cell(int c, int r) { return *cells[static_cast<std::size_t>(r) * columns + c]; }
    // The cells of a box, clamped to the grid; false when the box lies off it.
    bool range(double minx, double miny, double maxx, double maxy, int& c1, int& r1, int& c2, int& r2) const {
        // With x1 = 0 and w = 10, a box from 12 to 35 covers columns 1 to 3.
        const double fc1 = std::floor((minx - x1) / w), fc2 = std::floor((maxx - x1) / w);
        const double fr1 = std::floor((miny - y1) / h), fr2 = std::floor((maxy - y1) / h);
        // Written as a negated "and" so that a NaN coordinate also counts as off the grid.
        // Clamping comes before the casts, so a huge box cannot overflow an int.
        if (!(fc2 >= 0 && fr2 >= 0 && fc1 < columns && fr1 < rows)) return false;
        c1 = static_cast<int>(std::max(fc1, 0.0));
        r1 = static_cast<int>(std::max(fr1, 0.0));
        c2 = static_cast<int>(std::min(fc2, columns - 1.0));
        r2 = static_cast<int>(std::min(fr2, rows - 1.0));
        return true;
    }
    double x1 = 0, y1 = 0, w = 1, h = 1;
    int columns = 1, rows = 1;
    std::vector<std::unique_ptr<TgobArray>> cells;
};

// Defined here because destroying the grid pointer needs the complete TqueryGrid.
Tcriterion::Tcriterion() = default;
Tcriterion::~Tcriterion() = default;

// The grid is a cache, hence mutable. The returned pointers belong to it and last until
// setQueryFile() or the criterion's end.
std::vector<TgobArray*> Tcriterion::cellsMeeting(double minx, double miny, double maxx, double maxy) const {
    if (!fg) return {};
    if (!grid) grid = std::make_unique<TqueryGrid>(*fg);
    return grid->meeting(minx, miny, maxx, maxy);
}

void Tcriterion::setQueryFile(const std::string& name) {
    // The grid goes first, as its cells refer to objects that the drawing owns.
    grid.reset();
    fg.reset();
    fname = name;
    if (name.empty()) return;
    fg = std::make_unique<TgobArray>();
    readDra(*fg, name);  // a file that cannot be read leaves the drawing empty
}

std::string Tcriterion::getdef() const {
    // The SQL kinds are written before the checks below because they have neither field nor
    // operator.
    if (dataType == internalSql) return "internal sql=" + value;
    if (dataType == externalSql) return "external sql=" + value;
    const std::string op = styleKeywords::opStr(opcode);
    if (dataType == stylesKind) return "styles:`" + field + "` " + op + " '" + value + "'";
    if (field.empty() || opcode == -1) return {};
    if (dataType == spatialKind) {
        const bool distance = opcode == criterionOp::closerThan || opcode == criterionOp::notCloserThan;
        // The distance is written from v, not from value, so a changed v is what gets saved.
        return op + " '" + fname + "'" + (distance ? " " + os->DoubleToStr(v) : std::string());
    }
    return "`" + field + "` " + op + " '" + value + "'";
}

// The first backquote meets an empty buffer and leaves field empty; the second one ends the name.
// The first quote then ends the operator. For `name` = 'it's' the buffer ends as it's' with the
// last quote at 4, so value is it's and valueEnd is 5. Without a closing quote valueEnd stays 0
// and the buffer keeps the raw rest for setdef().
void Tcriterion::parse(const std::string& text, std::string& buffer, std::size_t& valueEnd) {
    for (char c : text) {
        if (field.empty()) {
            if (c == '`') {
                field = lowerAscii(Tos::Trim(buffer));
                buffer.clear();
            } else {
                buffer += c;
            }
        } else if (opcode == -1) {
            if (c == '\'') {
                opcode = styleKeywords::OpCode(Tos::Trim(buffer));
                buffer.clear();
            } else {
                buffer += c;
            }
        } else {
            buffer += c;
        }
    }
    // The value runs to the last quote: quotes inside it are its own ("it's").
    if (opcode == -1) return;
    const std::size_t close = buffer.rfind('\'');
    if (close == std::string::npos) return;
    value = buffer.substr(0, close);
    valueEnd = close + 1;
}

void Tcriterion::setdef(const std::string& text) {
    field.clear();
    value.clear();
    setQueryFile("");
    opcode = -1;
    // SQL text is taken before the parser sees it, so its own quotes and backquotes are not
    // treated as delimiters.
    if (startsWith(text, "internal sql") || startsWith(text, "external sql")) {
        std::string rest = text;
        Tos::GetnextEx(rest, '=');
        value = rest;
        dataType = startsWith(text, "internal sql") ? internalSql : externalSql;
        return;
    }
    std::string buffer;
    std::size_t valueEnd = 0;
    const bool bare = !startsWith(text, "styles:") && (text.empty() || text[0] != '`');
    if (startsWith(text, "styles:")) {
        dataType = stylesKind;
        parse(text.substr(text.find(':') + 1), buffer, valueEnd);
    } else if (!bare) {
        parse(text, buffer, valueEnd);
        for (const TkindRow& row : kindTable)
            if (field == row.field) dataType = row.kind;
    } else {
        dataType = spatialKind;
        // Set before parsing, so that parse() starts at the operator; getdef() also needs a field
        // to write the criterion.
        field = "qv_xy";
        parse(text, buffer, valueEnd);
    }
    if (!bare) {
        v = os->StrToDouble(Tos::Trim(valueEnd > 0 ? value : buffer));
        return;
    }
    // For closer than 'roads.dra' 25 the buffer is roads.dra' 25 and valueEnd is 10, which leaves
    // 25 for value and v. The drawing name must be saved first, because value is overwritten with
    // the distance.
    const std::string drawing = value;
    value = Tos::Trim(buffer.substr(valueEnd));
    v = os->StrToDouble(value);
    setQueryFile(drawing);
}

Tcriteria::Tcriteria() { log("Tcriteria " + std::to_string(count())); }
Tcriteria::~Tcriteria() = default;

// The reference survives later additions, since the list holds pointers; Delete() or clear() ends
// it.
Tcriterion& Tcriteria::add() {
    a.push_back(std::make_unique<Tcriterion>());
    return *a.back();
}

void Tcriteria::clear() {
    a.clear();
    Styleswanted.clear();
}

void Tcriteria::Delete(int index) {
    if (index >= 0 && index < count()) a.erase(a.begin() + index);
}

void Tcriteria::savetoList(TStringList& list) const {
    for (int i = 0; i < count(); ++i) list.add("criteria " + std::to_string(i + 1) + "=" + a[static_cast<std::size_t>(i)]->getdef());
}

// The number in the name is not read: criteria are added in line order. Cutting at the first
// equals sign keeps an operator "=" inside the text.
void Tcriteria::loadFromList(const TStringList* list) {
    if (!list) return;
    for (int i = 0; i < list->count(); ++i) {
        const std::string& line = (*list)[i];
        const std::size_t eq = line.find('=');
        if (eq == std::string::npos || !startsWith(line.substr(0, eq), "criteria")) continue;
        const std::string text = line.substr(eq + 1);
        if (text == "clear") clear();
        else add().setdef(text);
    }
}

void Tcriteria::loadFromIni(const std::string& group, const TQVini& ini) {
    clear();
    loadFromList(ini.getSection(group));
}

bool Tcriteria::spatialTest(const Tcriterion& c, int obtype, TpolyXyView xy, double minx, double miny,
                            double maxx, double maxy) {
    // Polygons within the distance lie in the box grown by it; "not closer than" holds
    // where "closer than" does not, objects far from every polygon included.
    const double grow = c.opcode == criterionOp::closerThan || c.opcode == criterionOp::notCloserThan ? c.v : 0;
    // A box from 0 to 10 with a distance of 5 is looked up from -5 to 15.
    const double bx1 = minx - grow, by1 = miny - grow, bx2 = maxx + grow, by2 = maxy + grow;
    const auto test = [&](TgobArray& q) {
        switch (c.opcode) {
            case criterionOp::inside: return hitman.Inside(q, xy, bx1, by1, bx2, by2, obtype);
            case criterionOp::allInside: return hitman.AllInside(q, xy, bx1, by1, bx2, by2, obtype);
            case criterionOp::closerThan:
            case criterionOp::notCloserThan: return hitman.DistanceLessThan(q, xy, c.v, bx1, by1, bx2, by2, obtype);
            default: return hitman.Intersects(q, xy, bx1, by1, bx2, by2, obtype);
        }
    };
    // An operator that is not spatial passes here, before a grid is built for it.
    switch (c.opcode) {
        case criterionOp::inside:
        case criterionOp::allInside:
        case criterionOp::closerThan:
        case criterionOp::notCloserThan:
        case criterionOp::intersects: break;
        default: return true;
    }
    bool met = false;  // some object of the drawing answers yes
    for (TgobArray* cell : c.cellsMeeting(bx1, by1, bx2, by2))
        if ((met = test(*cell))) break;
    // Negated once, after the cells: one near cell must outweigh the far ones. With no cell met,
    // "not closer than" holds and the other operators fail.
    return c.opcode == criterionOp::notCloserThan ? !met : met;
}

// Uses the box stored on the object, so its bounds must be up to date.
bool Tcriteria::MeetsCoordCriteria(const Tcriterion& c, const Tgob& gob) {
    if (c.dataType != spatialKind || !c.g()) return true;
    return spatialTest(c, gob.obType(), gob.xy, gob.x1, gob.y1, gob.x2, gob.y2);
}

bool Tcriteria::MeetsSeedCriteria(const Tcriterion& c, Tgob& gob) {
    if (c.dataType != seedKind || !c.g()) return true;
    // Must come before seedx() and seedy() are read; with a null gob.g the seed is used as it
    // stands.
    if (gob.g) gob.g->getseed(gob);
    TgobArray& q = *c.g();
    switch (c.opcode) {
        case criterionOp::inside:
        case criterionOp::allInside: return hitman.Inside(q, gob.seedx(), gob.seedy());
        case criterionOp::closerThan: return hitman.DistanceLessThan(q, gob.seedx(), gob.seedy(), c.v);
        case criterionOp::notCloserThan: return !hitman.DistanceLessThan(q, gob.seedx(), gob.seedy(), c.v);
        default: return true;
    }
}

bool Tcriteria::MeetsSpatialCriteria(int obtype, TpolyXyView xy, double minx, double miny, double maxx,
                                     double maxy) {
    // Stops at the first criterion that fails. Seed criteria and other kinds are passed over, so a
    // list without spatial ones returns true.
    for (const auto& c : a)
        if (c->dataType == spatialKind && c->g() && !spatialTest(*c, obtype, xy, minx, miny, maxx, maxy)) return false;
    return true;
}
