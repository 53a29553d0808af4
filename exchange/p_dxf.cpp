/*
 * Reads ASCII DXF files into a layer and writes layers as ASCII DXF. The import decodes the text,
 * walks its code and value pairs into flat lists of entities and blocks, gives the blocks their
 * members, expands the inserts into a list of placed entities, and makes one layer object from
 * each usable one. These steps link their records by position and pointer, so they must run in
 * that order and the entity list may not grow after parsing. The export collects its lines in a
 * buffer that goes in portions to a temporary file, committed after the last one.
 */
#include "exchange/p_dxf.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string_view>

#include "foundation/i_base_os.h"
#include "foundation/i_base_report.h"
#include "foundation/i_base_savefile.h"
#include "geometry/i_LL.h"
#include "platform/large_block.h"
#include "platform/text.h"
#include "platform/text_encoding.h"
#include "vector/i_Dra_layer.h"
#include "vector/i_Dra_write.h"

namespace {

// Bounds the recursion of place for blocks nested in different blocks; a block that inserts itself
// is caught earlier by the chain of open blocks.
constexpr int kMaxInsertDepth = 16;
constexpr int kCircleSteps = 90;  // 4 degrees each, the first vertex repeated at the end
constexpr double kDegree = M_PI / 180;

// s_none means between sections, where a name is awaited; s_unknown is a section whose pairs are
// passed over.
enum Tsection { s_none = -1, s_unknown = 0, s_header = 1, s_blocks = 2, s_entities = 3, s_tables = 4, s_objects = 5 };
// o_unread: an entity of a kind the reader does not take, kept until it is placed to be counted.
enum Tkind {
    // 1, 2, 6 and 20 are the types handed to the layer. Those from 111 on exist during the import
    // alone: finish turns 112 and 113 into 2 or 6, place expands 111 and counts 114.
    o_point = 1,
    o_polyline = 2,
    o_polygon = 6,
    o_text = 20,
    o_insert = 111,
    o_simpleLine = 112,
    o_lwpolyline = 113,
    o_unread = 114
};

// Folds ASCII letters alone, whatever the locale, so the bytes of UTF-8 characters pass unchanged
// and accented capitals stay distinct from their small letters.
char lowerChar(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; }

std::string lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = lowerChar(c);
    return out;
}

bool sameText(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return lowerChar(x) == lowerChar(y); });
}

// Folds letters as sameText does. Sorting and searching by this order and then testing with
// sameText works because the two agree on which names are equal.
bool lessText(std::string_view a, std::string_view b) {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                        [](char x, char y) { return lowerChar(x) < lowerChar(y); });
}

std::string_view trimmed(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    // The result is a view into the caller's text and must not outlive it. The carriage return
    // goes because lines are split at the line feed.
    return s;
}

// from_chars takes no plus sign, so one is skipped. A text such as "12x" returns false, yet value
// may then already hold 12.
bool readInt(std::string_view s, int& value) {
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    return ec == std::errc() && end == s.data() + s.size() && !s.empty();
}

bool readDouble(std::string_view s, double& value) {
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    // from_chars accepts "inf" and "nan"; they are refused here.
    return ec == std::errc() && end == s.data() + s.size() && !s.empty() && std::isfinite(value);
}

// The value of $ACADVER ("AC1021"…), empty when the header does not give it near the start.
std::string acadVersion(const std::string& bytes) {
    // The variable name, its group code and the value stand on three successive lines, so two line
    // feeds are passed to reach for example "AC1015". A name found beyond the first 64 KiB is
    // ignored.
    const std::size_t at = bytes.find("$ACADVER");
    if (at == std::string::npos || at > 65536) return {};
    std::size_t from = bytes.find('\n', at);
    if (from != std::string::npos) from = bytes.find('\n', from + 1);  // past the group code
    if (from == std::string::npos) return {};
    const std::size_t end = bytes.find('\n', from + 1);
    return std::string(trimmed(std::string_view(bytes).substr(from + 1, end == std::string::npos ? std::string::npos : end - from - 1)));
}

// An affine map: x' = a x + b y + c, y' = d x + e y + f.
struct Taffine {
    double a = 1, b = 0, c = 0, d = 0, e = 1, f = 0;

    Taffine then(const Taffine& inner) const {  // this after inner
        // Example: a shift by 10 in x after a scaling by 2 gives a = 2 and c = 10, so x = 3 lands
        // at 16, not at 26 as in the opposite order.
        return {a * inner.a + b * inner.d, a * inner.b + b * inner.e, a * inner.c + b * inner.f + c,
                d * inner.a + e * inner.d, d * inner.b + e * inner.e, d * inner.c + e * inner.f + f};
    }
    // Compared exactly: a map that is nearly the identity is still applied.
    bool identity() const { return a == 1 && b == 0 && c == 0 && d == 0 && e == 1 && f == 0; }
    xyrec apply(const xyrec& p) const { return {a * p.x + b * p.y + c, d * p.x + e * p.y + f}; }
};

// The insert's map: scaled, turned anticlockwise by degrees, moved to (x, y).
Taffine insertMap(double x, double y, double xscale, double yscale, double degrees) {
    const double cs = std::cos(degrees * kDegree), sn = std::sin(degrees * kDegree);
    // Scale 2 and 90 degrees at (10, 0) take the block point (1, 0) to (10, 2): doubled first,
    // then turned, then moved.
    return {cs * xscale, -sn * yscale, x, sn * xscale, cs * yscale, y};
}

}  // namespace

struct TReadDxf::Tentity {
    int obType = 0;
    // The position of the block the entity was defined in, or -1 when it belongs to the drawing
    // itself.
    int blockNum = -1;
    int Hjustify = 1;
    int Vjustify = 0;
    Txyvalues xy;
    double z = 0;
    double textht = 0;
    double rotation = 0;
    double textrotation = 0;
    int layer = 0;  // the DXF layer (group 8), its position in layerNames
    std::string caption;
    std::string block;  // the name of the block an insert places
    double xscale = 1, yscale = 1;
    bool paperspace = false;
    std::vector<std::string> attvalues;  // tag=value
    int unreadKind = -1;  // of o_unread: its kind's position in unreadKinds
};

struct TReadDxf::Tblock {
    std::string name;
    // Positions of the block's entities in the entity list, filled by gatherBlocks once parsing is
    // over.
    std::vector<int> a;
    double x = 0, y = 0, z = 0;
    bool paperspace = false;
    std::vector<std::string> attvalues;
};

// Where the entities placed through it go, with its rotation and height scale for texts.
struct TReadDxf::Tplacing {
    Taffine map;
    double rotation = 0;
    double heightScale = 1;
};

struct TReadDxf::Tresolved {
    // Positions in entity and placings instead of copies: a block placed a thousand times keeps
    // its vertices once.
    int e = 0;
    int placing = 0;
    // Points into an entity's own list, which holds because the entity list no longer changes once
    // placing has begun.
    const std::vector<std::string>* attvalues = nullptr;
};

// The reader's state while it goes through the pairs.
struct TReadDxf::Tparse {
    explicit Tparse(TReadDxf& reader) : dxf(reader) {}
    TReadDxf& dxf;
    int section = s_none;
    int current = -1;  // the current entity
    // Outlives finish: an ATTRIB entity ends the INSERT before it, and its value still has to find
    // that insert.
    int last = -1;     // the entity started last
    int block = -1;    // the current block (while its own groups are read)
    // Stays set until ENDBLK and marks new entities as members, whereas the position above is
    // cleared by the next group 0.
    int r = -1;        // the block being defined
    int p = -1;        // the current vertex
    bool attdef = false, attrib = false, closed = false;
    // The base point of the block being defined is subtracted from its vertices: with base (5, 5)
    // a vertex at (7, 5) is kept as (2, 0), so an insert just has to add its own place. The
    // pending pair holds coordinates read while there is no vertex to take them.
    double bx = 0, by = 0, pendingx = 0, pendingy = 0;
    // An attribute's value (group 1) is held here until its tag (group 2) arrives.
    std::string pendingValue, variable;
    std::unordered_map<std::string, int> layerNumbers;
    std::unordered_map<std::string, int> unreadNumbers;  // upper-case kind: its position in unreadKinds
    int lastLayerName = 0;

    // The pointer is good until the next entity is added, which may move the list; fetch it again
    // after start.
    Tentity* cur() { return current >= 0 ? &dxf.entity[static_cast<std::size_t>(current)] : nullptr; }
    bool is(int kind) { return current >= 0 && dxf.entity[static_cast<std::size_t>(current)].obType == kind; }

    void badGroup(const std::string& message) { dxf.badGroup(message); }
    void badNumber(int code, std::string_view value) {
        badGroup("DXF: " + std::string(value) + "\n" + std::to_string(code) + "\n" + ((attdef || attrib) ? "1" : "0") + "\n" +
                 (block >= 0 ? "1" : "0") + "\n" + (current >= 0 ? "1" : "0"));
    }
    // A bad text is counted and the import goes on. The result is 0 or, for a text such as "12x",
    // the number it starts with.
    double number(int code, std::string_view value) {
        double d = 0;
        if (!readDouble(value, d)) badNumber(code, value);
        return d;
    }
    // Flags and codes: whole numbers of 32 bits, others 0 as bad groups.
    int integer(int code, std::string_view value) {
        // The strict comparison keeps the cast within int and also fails for a value that is not a
        // number.
        const double d = number(code, value);
        if (std::fabs(d) < 2147483648.0) return static_cast<int>(d);
        badNumber(code, value);
        return 0;
    }

    void reset() {
        current = -1;
        p = -1;
        closed = false;
    }
    void drop() {
        // The current entity is the last of the list, because group 0 finishes it before another
        // is started. When the entity started last is the one removed, its position is forgotten
        // too, so attributes that follow do not reach a wrong insert.
        dxf.entity.pop_back();
        if (last == static_cast<int>(dxf.entity.size())) last = -1;
        reset();
    }
    // Needs a current entity; callers check for one.
    void finish() {
        Tentity& e = *cur();
        if ((e.obType == o_polyline || e.obType == o_lwpolyline) && closed) {
            e.obType = o_polygon;
            // A closed chain A, B, C is kept as A, B, C, A; one that already ends on its first
            // vertex is left alone.
            if (!e.xy.empty() && (e.xy.back().x != e.xy.front().x || e.xy.back().y != e.xy.front().y)) e.xy.push_back(e.xy.front());
        }
        if (e.obType == o_simpleLine || e.obType == o_lwpolyline) e.obType = o_polyline;
        if (e.paperspace)
            drop();
        else
            reset();
    }
    void start(int kind) {
        Tentity& e = dxf.entity.emplace_back();
        e.obType = kind;
        e.blockNum = r;
        current = last = static_cast<int>(dxf.entity.size()) - 1;
        // These kinds get their vertices at once, because their coordinates come in groups 10 and
        // 20 with no VERTEX entity; a line has its second point filled by 11 and 21.
        if (kind == o_text || kind == o_insert || kind == o_simpleLine) {
            e.xy.assign(kind == o_simpleLine ? 2 : 1, xyrec{0, 0});
            p = 0;
        }
    }

    void header(int code, std::string_view value) {
        if (code == 9) {
            // A group 9 names the variable that the following groups belong to, so the name is
            // kept until the next one.
            variable = lower(value);
        } else if (variable == "$insbase" && (code == 10 || code == 20)) {
            (code == 10 ? dxf.originx : dxf.originy) = number(code, value);
        } else if (variable == "$dimlfac" && code == 40) {
            dxf.originalfactor = number(code, value);
            // The factor of the file takes effect only when useOriginalUnits is off;
            // originalfactor records it in both cases.
            if (!dxf.useOriginalUnits) dxf.factor = dxf.originalfactor;
        }
    }

    void group0(std::string_view text) {
        block = -1;
        char buffer[16];
        // The keyword is lowered in a fixed buffer to spare a string per entity. A longer one,
        // such as the 17 characters of ACAD_PROXY_ENTITY, leaves value empty, matches no known
        // kind and is counted as unread under its full text.
        const std::size_t n = std::min(text.size(), sizeof buffer);
        std::transform(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(n), buffer, lowerChar);
        const std::string_view value = text.size() <= sizeof buffer ? std::string_view(buffer, n) : std::string_view();
        const bool vertex = value == "vertex";
        const bool attributeNow = value == "attrib" || value == "attdef";
        attdef = attrib = false;
        // A POLYLINE stays open across its VERTEX entities; any other group 0 ends the current
        // entity.
        if (current >= 0 && !vertex) finish();
        static constexpr std::pair<const char*, int> kStarts[] = {{"point", o_point},   {"line", o_simpleLine}, {"polyline", o_polyline},
                                                                  {"lwpolyline", o_lwpolyline}, {"circle", o_polygon}, {"text", o_text},
                                                                  {"insert", o_insert}};
        if (value == "block") {
            dxf.blocks.emplace_back();
            block = r = static_cast<int>(dxf.blocks.size()) - 1;
        } else if (value == "endblk") {
            r = -1;
            // Entities outside blocks are not shifted.
            bx = by = 0;
        } else if (vertex) {
            if (Tentity* e = cur()) {
                // The coordinate groups that follow fill this vertex through p.
                e->xy.push_back({0, 0});
                p = static_cast<int>(e->xy.size()) - 1;
            }
        } else if (attributeNow) {
            (value == "attdef" ? attdef : attrib) = true;
        } else if (!text.empty() && value != "seqend" && value != "eof") {
            const auto known = std::find_if(std::begin(kStarts), std::end(kStarts), [&](const auto& s) { return value == s.first; });
            if (known != std::end(kStarts)) {
                start(known->second);
            } else {
                // Unread kinds are entities too, so that block membership and paper space apply to
                // them and place can count them as often as they would be drawn.
                start(o_unread);
                dxf.entity.back().unreadKind = unreadKind(text);
            }
        }
    }

    int unreadKind(std::string_view text) {
        std::string name(text);
        for (char& c : name) c = c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c;
        // The number is the size before the append, which is the position the new kind then takes.
        // Its count starts at 0 and is raised by place.
        const auto [at, added] = unreadNumbers.try_emplace(name, static_cast<int>(dxf.unreadKinds.size()));
        if (added) dxf.unreadKinds.push_back({std::move(name), 0});
        return at->second;
    }

    void attribute(std::string_view value) {
        const std::string tag = lower(value);
        if (tag.empty()) {
            badGroup("DXF attribute: " + tag + "\n" + std::to_string(dxf.entity.size()) + "\n" + std::to_string(r));
        } else if (attdef) {
            // An attribute definition creates the layer's column for its tag once. Values of
            // inserts find their column by this name later, so a tag that was never defined gets
            // none.
            if (dxf.g.getColumns().indexOf(tag) < 0) dxf.g.addColumn(tag, "", 1);
            if (r >= 0) dxf.blocks[static_cast<std::size_t>(r)].attvalues.push_back(tag + "=" + pendingValue);
        } else if (last >= 0 && dxf.entity[static_cast<std::size_t>(last)].obType == o_insert) {
            dxf.entity[static_cast<std::size_t>(last)].attvalues.push_back(tag + "=" + pendingValue);
        }
        // The tag completes the attribute, so further groups 2 are not taken as tags.
        attdef = attrib = false;
    }

    void circle(double radius) {
        Tentity& e = *cur();
        e.xy.resize(kCircleSteps + 1);
        // Runs clockwise from the top, sine giving x and cosine y; step 90 stands at 360 degrees
        // and closes the ring. The centre comes from the pending pair, so groups 10 and 20 must
        // precede the radius.
        for (int i = 0; i <= kCircleSteps; ++i) {
            const double angle = i * 4 * kDegree;
            e.xy[static_cast<std::size_t>(i)] = {pendingx - bx + radius * std::sin(angle), pendingy - by + radius * std::cos(angle)};
        }
        finish();
    }

    int layerNumber(std::string_view name) {
        // Neighbouring entities often share a layer, which saves the lookup. The position is valid
        // from the start because clear leaves one empty name in the list.
        if (dxf.layerNames[static_cast<std::size_t>(lastLayerName)] == name) return lastLayerName;
        const auto [at, added] = layerNumbers.try_emplace(std::string(name), static_cast<int>(dxf.layerNames.size()));
        if (added) dxf.layerNames.emplace_back(name);
        return lastLayerName = at->second;
    }

    Tblock* curBlock() { return block >= 0 ? &dxf.blocks[static_cast<std::size_t>(block)] : nullptr; }

    xyrec* vertex() {
        Tentity* e = cur();
        // Null when p has run past the end, so vertices beyond the count a lightweight polyline
        // announced are ignored.
        return e && p >= 0 && p < static_cast<int>(e->xy.size()) ? &e->xy[static_cast<std::size_t>(p)] : nullptr;
    }

    // False when the file is refused.
    bool entityGroup(int code, std::string_view value, std::size_t linesLeft) {
        Tentity* e = cur();
        switch (code) {
            case 0: group0(value); break;
            // Text keeps the value as its caption; otherwise it waits for an attribute's tag.
            case 1:
                if (is(o_text))
                    e->caption = value;
                else
                    pendingValue = value;
                break;
            // The same group is an attribute's tag, the name of a block being opened or the block
            // an insert places; the tag is tested first.
            case 2:
                if (attdef || attrib)
                    attribute(value);
                else if (Tblock* b = curBlock())
                    b->name = value;
                else if (is(o_insert))
                    e->block = value;
                break;
            case 8:
                if (e) e->layer = layerNumber(value);
                break;
            case 10:
            case 20: {
                const double d = number(code, value);
                // A block's base point is stored and also becomes the shift for its members, so it
                // has to be read before their coordinates.
                if (Tblock* b = curBlock()) {
                    (code == 10 ? b->x : b->y) = d;
                    (code == 10 ? bx : by) = d;
                } else if (e && p >= 0) {
                    if (xyrec* v = vertex()) (code == 10 ? v->x : v->y) = d - (code == 10 ? bx : by);
                    // Lightweight polylines list their vertices as bare 10 and 20 pairs, so a y
                    // value completes one and moves on to the next.
                    if (code == 20 && e->obType == o_lwpolyline) ++p;
                } else {
                    (code == 10 ? pendingx : pendingy) = d;
                    // A point has no vertex until both coordinates are in; it is made here from
                    // the pending pair.
                    if (code == 20 && is(o_point)) {
                        e->xy.push_back({pendingx - bx, pendingy - by});
                        finish();
                    }
                }
                break;
            }
            // The second point: the end of a line or the alignment point of a text, whose list
            // grows to two vertices with group 11.
            case 11:
            case 21:
                if (e) {
                    const double d = number(code, value);
                    if (code == 11) e->xy.resize(2);
                    if (e->xy.size() >= 2) (code == 11 ? e->xy[1].x : e->xy[1].y) = d - (code == 11 ? bx : by);
                }
                break;
            case 30:
                if (Tblock* b = curBlock())
                    b->z = number(code, value);
                else if (e)
                    e->z = number(code, value);
                break;
            case 40:
                // While an entity is current this kind can only be a circle, since closed
                // polylines become polygons in finish, when they cease to be current.
                if (is(o_polygon))
                    circle(number(code, value));
                else if (is(o_text))
                    e->textht = number(code, value);
                break;
            case 41:
            case 42:
                if (is(o_insert)) (code == 41 ? e->xscale : e->yscale) = number(code, value);
                break;
            case 50:
                if (is(o_text))
                    e->textrotation = number(code, value);
                else if (is(o_insert))
                    e->rotation = number(code, value);
                break;
            case 67:
                if (number(code, value) == 1) {
                    if (e) e->paperspace = true;
                    if (Tblock* b = curBlock()) b->paperspace = true;
                }
                break;
            case 70:
                // The polyline's own flags; those of its vertices say nothing of the polyline.
                if (is(o_lwpolyline)) {
                    // Bit 1 is the closed flag; finish acts on it once all vertices are in.
                    closed = (integer(code, value) & 1) != 0;
                } else if (is(o_polyline) && e->xy.empty()) {
                    const int flags = integer(code, value);
                    closed = (flags & 1) != 0;
                    // In DXF, bit 64 marks a polyface mesh. With the entity dropped nothing is
                    // current, so its VERTEX entities add nothing.
                    if (flags & 64) drop();
                }
                break;
            case 72:
                if (e) {
                    // Codes 0, 1 and 2 are kept as 1, 0 and 2, other codes leave the value as it
                    // was. writeOb translates back, so the two must change together.
                    const int v = integer(code, value);
                    if (v == 0) e->Hjustify = 1;
                    if (v == 1) e->Hjustify = 0;
                    if (v == 2) e->Hjustify = 2;
                }
                break;
            case 73:
                if (e) {
                    // Codes 0 and 1 become 100, 2 becomes 0 and 3 becomes 500; writeOb reverses
                    // this, with 0 for both of the first two.
                    const int v = integer(code, value);
                    if (v == 0 || v == 1) e->Vjustify = 100;
                    if (v == 2) e->Vjustify = 0;
                    if (v == 3) e->Vjustify = 500;
                }
                break;
            case 90:
                if (is(o_lwpolyline)) {
                    int count = 0;
                    if (!readInt(value, count) || count < 0) {
                        badNumber(code, value);
                        break;
                    }
                    // Every vertex takes lines of its own, so a count above the lines left cannot
                    // be true. Testing it first keeps a damaged number from demanding a huge block
                    // of memory.
                    if (static_cast<std::size_t>(count) > linesLeft)
                        return dxf.refuse("DXF: a polyline of " + std::to_string(count) + " vertices holds more vertices than the file has lines left");
                    e->xy.assign(static_cast<std::size_t>(count), xyrec{0, 0});
                    p = 0;
                }
                break;
            default: break;
        }
        return true;
    }

    // False when the file is refused.
    bool pair(int code, std::string_view value, std::size_t linesLeft) {
        // Ends the open entity as well; its last vertex has no following group 0 of its own
        // section to close it.
        if (code == 0 && sameText(value, "endsec")) {
            if (current >= 0) finish();
            section = s_none;
            return true;
        }
        // Between sections the pair 0 SECTION is passed over, and the group 2 after it picks the
        // section.
        if (section == s_none) {
            if (code != 2) return true;
            static constexpr std::pair<const char*, int> kSections[] = {
                {"header", s_header}, {"tables", s_tables}, {"blocks", s_blocks}, {"entities", s_entities}, {"objects", s_objects}};
            // Stands unless a known name matches, so sections not listed are skipped up to their
            // ENDSEC.
            section = s_unknown;
            for (const auto& [name, s] : kSections)
                if (sameText(value, name)) section = s;
            return true;
        }
        if (section == s_header) header(code, value);
        if (section == s_blocks || section == s_entities) return entityGroup(code, value, linesLeft);
        return true;
    }
};

TReadDxf::TReadDxf(TgobArray& g) : g(g) {}

TReadDxf::~TReadDxf() = default;

void TReadDxf::clear() {
    entity = {};
    blocks = {};
    blockIndex = {};
    // The one empty name is the layer of entities without a group 8, whose layer position is 0.
    layerNames.assign(1, std::string());
    placings = {};
    a = {};
    unreadKinds.clear();
}

void TReadDxf::badGroup(const std::string& message) {
    // Damaged files can hold thousands of bad groups; the first text and the count end up in one
    // warning after the import.
    if (badGroups++ == 0) firstBadGroup = message;
}

bool TReadDxf::refuse(const std::string& text) {
    setErr(text);
    reportError(text);
    return false;
}

bool TReadDxf::readText(std::string& text) {
    std::string bytes;
    if (!plat::readFileBytes(filename, bytes)) {
        setErr("The file " + filename + " cannot be read.");
        return false;
    }
    if (bytes.rfind("AutoCAD Binary DXF", 0) == 0)
        return refuse("DXF: " + filename + " is a binary DXF file, which cannot be read; save it as ASCII DXF");
    // The byte order marks of UTF-8 and of UTF-16 in both orders; a mark decides the encoding
    // before the version is looked at.
    const bool mark = bytes.rfind("\xEF\xBB\xBF", 0) == 0 || bytes.rfind("\xFF\xFE", 0) == 0 || bytes.rfind("\xFE\xFF", 0) == 0;
    // Without a mark, pure ASCII needs no conversion. From AC1021 on DXF text is UTF-8, older
    // files are taken as Windows-1252. Comparing the versions as text works as they have equal
    // length, and a missing version, being empty, counts as old.
    if (mark || plat::isAscii(bytes))
        text = mark ? plat::decodeText(std::move(bytes)) : std::move(bytes);
    else if (acadVersion(bytes) >= "AC1021")
        text = plat::decodeText(std::move(bytes));
    else
        text = plat::win1252ToUtf8(bytes);
    return true;
}

bool TReadDxf::parse(const std::string& text) {
    std::size_t total = static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
    // A last line without a line feed still counts.
    if (!text.empty() && text.back() != '\n') ++total;
    Tparse state(*this);
    std::size_t at = 0, lineNo = 0;
    const auto nextLine = [&]() {
        const std::size_t end = std::min(text.find('\n', at), text.size());
        std::string_view line(text.data() + at, end - at);
        at = end + 1;
        ++lineNo;
        return trimmed(line);
    };
    int lastPercent = -1;
    // Two lines are read per pair, so nextLine is not called past the last line; an odd line at
    // the end is ignored.
    const std::size_t pairs = total / 2;
    for (std::size_t n = 0; n < pairs; ++n) {
        // n counts pairs and total counts lines, hence 200: pair 50 of a file of 200 lines is 50
        // percent.
        const int pc = static_cast<int>(n * 200 / total);
        if (pc != lastPercent) setpercent(lastPercent = pc);
        const std::string_view codeText = nextLine();
        const std::string_view value = nextLine();
        int code = -1;
        if (!readInt(codeText, code)) {
            // readInt may have stored the digits a bad text starts with, and "10x" must not act as
            // group 10.
            code = -1;
            state.badGroup("DXF: " + std::string(codeText) + "\n" + std::string(value));
        }
        if (!state.pair(code, value, total - lineNo)) return false;
    }
    // In a file cut off before ENDSEC the last entity would otherwise keep a kind that getnext
    // skips.
    if (state.current >= 0) state.finish();
    return true;
}

void TReadDxf::gatherBlocks() {
    for (std::size_t i = 0; i < entity.size(); ++i) {
        const int b = entity[i].blockNum;
        // Members keep the order of the file. Blocks of paper space stay empty, so inserting one
        // places nothing.
        if (b >= 0 && !blocks[static_cast<std::size_t>(b)].paperspace) blocks[static_cast<std::size_t>(b)].a.push_back(static_cast<int>(i));
    }
}

void TReadDxf::place(int e, int placing, const std::vector<std::string>* attvalues, int depth, std::vector<int>& chain) {
    const Tentity& en = entity[static_cast<std::size_t>(e)];
    if (depth == 0 && en.blockNum >= 0) return;  // placed only through an insert of its block
    if (en.obType == o_unread) {
        // Counted per placement: an unread entity in a block inserted three times counts as three.
        ++unreadKinds[static_cast<std::size_t>(en.unreadKind)].second;
        return;
    }
    if (en.obType != o_insert) {
        // Nested inserts multiply, for example ten by ten by ten give a thousand copies, so the
        // list is capped and the rest merely counted.
        if (a.size() < maxPlaced)
            a.push_back({e, placing, attvalues});
        else
            ++leftOut;
        return;
    }
    const auto named = blockIndex.find(lower(en.block));
    if (named == blockIndex.end() || en.xy.empty()) return;
    const int b = named->second;
    const Tblock* found = &blocks[static_cast<std::size_t>(b)];
    // The chain holds the blocks open on the present path, not all those met, so a block may be
    // inserted side by side any number of times, but not inside itself.
    if (depth >= kMaxInsertDepth || std::find(chain.begin(), chain.end(), b) != chain.end()) {
        if (refusedInserts++ == 0) firstRefusedInsert = found->name;
        return;
    }
    // A reference into placings: it may be used up to the push_back below, which can move the
    // list.
    const Tplacing& outer = placings[static_cast<std::size_t>(placing)];
    Tplacing inner;
    // Member coordinates go through this insert's map first and then through that of the
    // surrounding placing.
    inner.map = outer.map.then(insertMap(en.xy[0].x, en.xy[0].y, en.xscale, en.yscale, en.rotation));
    inner.rotation = outer.rotation + en.rotation;
    // A negative scale mirrors the block; text heights stay positive.
    inner.heightScale = outer.heightScale * std::fabs(en.yscale);
    placings.push_back(inner);
    const int at = static_cast<int>(placings.size()) - 1;
    chain.push_back(b);
    // Members get the attributes of the insert that holds them directly; a nested insert passes
    // its own instead of the outer ones.
    for (const int member : found->a) place(member, at, &en.attvalues, depth + 1, chain);
    chain.pop_back();
}

int TReadDxf::layerIndex(const std::string& name, int kindBit) {
    if (lastLayer < 0 || !sameText(layers[lastLayer], name)) {
        int low = 0, high = layers.count();
        // Finds the first name not less than the one sought, which is its place in the sorted list
        // whether present or not. Names differing in case alone share an entry.
        while (low < high) {
            const int mid = (low + high) / 2;
            if (lessText(layers[mid], name))
                low = mid + 1;
            else
                high = mid;
        }
        if (low == layers.count() || !sameText(layers[low], name)) layers.insert(low, name, 0);
        lastLayer = low;
    }
    // The bits collect the kinds met on a layer: points (1) and polylines (2) together give 3.
    layers.setObject(lastLayer, layers.object(lastLayer) | kindBit);
    return lastLayer;
}

bool TReadDxf::getnext() {
    while (fcnt < a.size()) {
        const Tresolved& r = a[fcnt++];
        Tentity& e = entity[static_cast<std::size_t>(r.e)];
        const int kind = e.obType;
        // Passes over kinds that give no object and entities without vertices, such as a POLYLINE
        // with no VERTEX.
        if ((kind != o_point && kind != o_polyline && kind != o_polygon && kind != o_text) || e.xy.empty()) continue;
        const Tplacing& placing = placings[static_cast<std::size_t>(r.placing)];
        const std::string& layerName = layerNames[static_cast<std::size_t>(e.layer)];
        // DXF turns anticlockwise and the layer keeps the opposite sign: a text at 30 degrees in a
        // block turned by 15 gets -45. writeOb negates it again.
        const double rotation = -(e.textrotation + placing.rotation), height = e.textht * placing.heightScale;
        const bool turnedText = kind == o_text && e.xy.size() == 1 && rotation != 0;
        const Txyvalues* chain = &e.xy;
        // Mapped into a scratch chain, because other placings of the same block still need the
        // entity's own vertices.
        if (!placing.map.identity() || turnedText) {
            scratch.resize(e.xy.size());
            std::transform(e.xy.begin(), e.xy.end(), scratch.begin(), [&](const xyrec& v) { return placing.map.apply(v); });
            if (turnedText) {
                const xyrec p = scratch[0];
                // A turned text with one point gets a second, five heights along its direction: at
                // 90 degrees anticlockwise and height 2, rotation is -90 and the point lies 10
                // above the first.
                scratch.push_back({p.x + 5 * height * std::cos(rotation * kDegree), p.y - 5 * height * std::sin(rotation * kDegree)});
            }
            chain = &scratch;
        }
        // Tested after mapping, since finite coordinates and scales can still overflow when
        // multiplied.
        if (!std::all_of(chain->begin(), chain->end(), [](const xyrec& v) { return std::isfinite(v.x) && std::isfinite(v.y); })) {
            badGroup("DXF: an object of the layer \"" + layerName + "\" lies beyond the range of numbers");
            continue;
        }
        const int bit = kind == o_point ? 1 : kind == o_polyline ? 2 : kind == o_polygon ? 4 : 8;
        // Style numbers are the layer's position plus a base for the kind, so a polyline on layer
        // 3 gets 10003 and a polygon there 3.
        const int base = kind == o_point ? 20000 : kind == o_polyline ? 10000 : kind == o_polygon ? 0 : 30000;
        const int style = layerIndex(layerName, bit) + base;
        Tgob& object = *g.getItem(g.add(kind, *chain));
        ++obCnt;
        object.setZ(e.z);
        object.styleNumber = style;
        object.setcol(0, layerName);
        if (kind == o_text) {
            object.setTextheight(height);
            object.setTextrotation(rotation);
            object.setHjustify(e.Hjustify);
            object.setVjustify(e.Vjustify);
            object.setCaption(e.caption);
        } else {
            object.setCaption(layerName);
        }
        if (r.attvalues && !r.attvalues->empty()) {
            const Tcolumns& columns = g.getColumns();
            // Column 0 holds the layer name, so attributes start at 1. The line is split at its
            // first equals sign, which leaves further ones in the value.
            for (int c = 1; c < columns.count(); ++c)
                for (const std::string& line : *r.attvalues) {
                    const std::size_t equals = line.find('=');
                    if (sameText(std::string_view(line).substr(0, equals), columns.getName(c))) {
                        object.setcol(c, line.substr(equals + 1));
                        break;
                    }
                }
        }
        return true;
    }
    return false;
}

bool TReadDxf::doImport() {
    ferr.clear();
    clear();
    layers.clear();
    lastLayer = -1;
    fcnt = 0;
    obCnt = 0;
    badGroups = refusedInserts = 0;
    leftOut = 0;
    firstBadGroup.clear();
    firstRefusedInsert.clear();
    originx = originy = 0;
    originalfactor = factor = 1;
    os->percentCaption = os->wd("general", "Importing objects");
    g.clear();
    g.addColumn("feature", "", 1);
    std::string text;
    const bool read = readText(text) && parse(text);
    text = {};
    if (!read) {
        // A failed read leaves an empty layer, not a partly filled one.
        clear();
        g.clear();
        os->percentCaption.clear();
        setpercent(0);
        return false;
    }
    gatherBlocks();
    // When two blocks share a name, the first one is used by the inserts.
    for (std::size_t b = 0; b < blocks.size(); ++b) blockIndex.try_emplace(lower(blocks[b].name), static_cast<int>(b));
    Tplacing drawing;
    // Placing 0 covers the whole drawing: with factor 0.5 and origin (10, 0) the point (4, 2)
    // lands at (12, 1).
    drawing.map = {factor, 0, originx, 0, factor, originy};
    drawing.heightScale = factor;
    placings.push_back(drawing);
    std::vector<int> chain;
    // Blocks and their index have to be complete here, as an insert may name a block defined
    // anywhere in the file.
    for (std::size_t e = 0; e < entity.size(); ++e) place(static_cast<int>(e), 0, &entity[e].attvalues, 0, chain);
    g.reserveObjects(a.size());
    // At least 1, or fewer than 100 entities would make the remainder below divide by zero.
    const std::size_t step = std::max<std::size_t>(1, a.size() / 100);
    bool stopped = false;
    for (std::size_t made = 0;; ++made) {
        // Stopping keeps the objects made so far in the layer and makes the result false.
        if (aborted) {
            stopped = true;
            break;
        }
        if (!getnext()) break;
        if (made % step == 0) setpercent(static_cast<int>(fcnt * 92 / a.size()));
    }
    g.updateBounds();
    setpercent(95);
    if (badGroups > 0)
        reportWarning(firstBadGroup + "\n" + std::to_string(badGroups) + (badGroups == 1 ? " group" : " groups") +
                      " of the file could not be read");
    if (leftOut > 0)
        reportWarning("DXF: the inserts place more than " + std::to_string(maxPlaced) + " entities; " + std::to_string(leftOut) +
                      " were left out");
    // After a stop the number of objects says nothing about the file, so the message about a file
    // without objects would mislead.
    if (!stopped) reportUnread();
    if (refusedInserts > 0)
        reportWarning("DXF: the block \"" + firstRefusedInsert + "\" inserts itself or nests more than " +
                      std::to_string(kMaxInsertDepth) + " inserts deep; " + std::to_string(refusedInserts) +
                      (refusedInserts == 1 ? " insert was" : " inserts were") + " not placed");
    // The entities keep their vertices until here, so that the objects' own are not made in
    // the gaps they would leave among the entities: the pages of the parse then come free
    // whole and go back to the system.
    clear();
    plat::releaseFreeMemory();
    setpercent(0);
    os->percentCaption.clear();
    return !stopped;
}

void TReadDxf::reportUnread() const {
    std::vector<std::pair<std::string, std::size_t>> kinds;
    std::size_t total = 0;
    for (const auto& kind : unreadKinds)
        if (kind.second > 0) {
            kinds.push_back(kind);
            total += kind.second;
        }
    // Silent when objects came in and nothing was left out. Otherwise the text reads for example
    // "3 entities were left out, of kinds that are not read: 1 DIMENSION, 2 HATCH".
    if (total == 0 && obCnt > 0) return;
    std::sort(kinds.begin(), kinds.end());
    std::string text = obCnt == 0 ? "DXF: " + filename + " gives no object" : std::string();
    if (total > 0) {
        text += (text.empty() ? "DXF: " : "\n") + std::to_string(total) + (total == 1 ? " entity was" : " entities were") +
                " left out, of kinds that are not read:";
        for (std::size_t i = 0; i < kinds.size(); ++i)
            text += (i ? ", " : " ") + std::to_string(kinds[i].second) + " " + kinds[i].first;
    }
    reportWarning(text);
}

void TReadDxf::convertFromMillimetres() {
    for (int i = 0; i < g.getcount(); ++i) {
        Tgob& object = *g.getItem(i);
        for (Txyvalues& part : object.xy)
            for (xyrec& p : part) {
                p.x /= 1000;
                p.y /= 1000;
            }
        // The stored bounds shrink with the vertices, so they stay in step without being computed
        // anew. A second call would divide everything again.
        object.x1 /= 1000;
        object.y1 /= 1000;
        object.x2 /= 1000;
        object.y2 /= 1000;
        object.setTextheight(object.textheight() / 1000);
    }
    g.x1 /= 1000;
    g.y1 /= 1000;
    g.x2 /= 1000;
    g.y2 /= 1000;
}

// --- writing ---

namespace {

constexpr std::size_t kFlushSize = 1 << 20;

// Line breaks would end the value's line early.
std::string oneLine(std::string text) {
    std::replace_if(text.begin(), text.end(), [](char c) { return c == '\r' || c == '\n'; }, ' ');
    return text;
}

std::string blanksToUnderscores(std::string text) {
    std::replace(text.begin(), text.end(), ' ', '_');
    return text;
}

// The first count characters of UTF-8 text.
std::string firstCharacters(const std::string& text, std::size_t count) {
    // Each step takes a lead byte and the continuation bytes after it, so a two-byte letter is
    // never cut in half; a shorter text comes back whole.
    std::size_t at = 0;
    for (std::size_t n = 0; at < text.size() && n < count; ++n)
        do ++at;
        while (at < text.size() && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80);
    return text.substr(0, at);
}

std::string fixed(double value, int decplaces) {
    // The largest double has 309 digits before the point, so sign, point and up to six decimals
    // fit.
    char buffer[400];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decplaces);
    return std::string(buffer, result.ptr);
}

}  // namespace

std::string TwriteDXF::ansi(const std::string& text) {
    if (plat::isAscii(text)) return text;
    const std::string bytes = plat::utf8ToWin1252(text);
    // The conversion leaves a question mark for what Windows-1252 lacks, so those already in the
    // text are subtracted: three after and one before count as two.
    missingCharacters += static_cast<int>(std::count(bytes.begin(), bytes.end(), '?') - std::count(text.begin(), text.end(), '?'));
    return bytes;
}

bool TwriteDXF::flush(bool last) {
    if (!last && out.size() < kFlushSize) return true;
    // A failure sticks: later calls skip the write and return false, and write stops its loop on
    // it.
    failed = failed || !saving->write(out);
    out.clear();
    return !failed;
}

void TwriteDXF::line(const char* code, const std::string& value) {
    out += code;
    out += "\r\n";
    out += value;
    out += "\r\n";
}

void TwriteDXF::number(const char* code, double value) { line(code, fixed(value, decplaces)); }

std::string TwriteDXF::getLayerName(int style) const {
    for (int i = 0; i < layeralias.count(); ++i)
        if (layeralias.object(i) == style) return firstCharacters(layeralias[i], 31);
    // Without an alias the number itself is the name, so style 10003 gives the layer "10003".
    return std::to_string(style);
}

int TwriteDXF::colourOf(const std::string& name, int position) const {
    // When this list is filled it alone decides, and names missing from it get 7.
    if (!layerColourAlias.empty()) {
        const int at = layerColourAlias.indexOf(name);
        const auto colour = at >= 0 ? layerColourAlias.object(at) : 7;
        return colour < 1 || colour > 255 ? 7 : static_cast<int>(colour);
    }
    // In order of precedence: layer "0" is 7, a number as name is the colour itself, an alias
    // gives the last three digits of its style (10003 gives 3), and otherwise the place in the
    // table counts from 1. Results outside 1 to 254 become 7.
    int colour = position + 1;
    const int alias = layeralias.indexOf(name);
    if (name == "0")
        colour = 7;
    else if (int number = 0; readInt(name, number))
        colour = number;
    else if (alias >= 0)
        colour = static_cast<int>(layeralias.object(alias) % 1000);
    return colour < 1 || colour > 254 ? 7 : colour;
}

void TwriteDXF::writeHeader(TgobArray& g) {
    // Set before any coordinate is written, since all numbers use it: degrees need six decimals
    // where plane coordinates do with two.
    decplaces = TlatLong::ProbablyLL(g.x1, g.y1, g.x2, g.y2) ? 6 : 2;
    std::vector<std::string> names{"0"};
    for (int i = 0; i < g.getcount(); ++i) names.push_back(getLayerName(g.getItem(i)->styleNumber));
    std::sort(names.begin(), names.end(), [](const std::string& x, const std::string& y) { return lessText(x, y); });
    // Needs the sorted order, in which names equal but for case are neighbours.
    names.erase(std::unique(names.begin(), names.end(), [](const std::string& x, const std::string& y) { return sameText(x, y); }), names.end());
    layer = "0";
    const auto extent = [&](double value) {
        std::string text = fixed(value, decplaces);
        return std::string(text.size() < 15 ? 15 - text.size() : 0, ' ') + text;
    };
    for (const char* text : {"  0", "SECTION", "  2", "HEADER", "  9", "$EXTMIN"}) out += std::string(text) + "\r\n";
    line(" 10", extent(g.x1));
    line(" 20", extent(g.y1));
    line("  9", "$EXTMAX");
    line(" 10", extent(g.x2));
    line(" 20", extent(g.y2));
    line("  0", "ENDSEC");
    line("  0", "SECTION");
    line("  2", "TABLES");
    line("  0", "TABLE");
    line("  2", "LAYER");
    const std::string count = std::to_string(names.size());
    line(" 70", std::string(count.size() < 6 ? 6 - count.size() : 0, ' ') + count);
    for (std::size_t i = 0; i < names.size(); ++i) {
        line("  0", "LAYER");
        // Layer names are cleaned as in layerOf, so that table and entities spell them alike.
        line("  2", ansi(blanksToUnderscores(oneLine(names[i]))));
        line(" 70", "     0");
        // Looked up with the name before blanks become underscores, as the alias lists hold it.
        line(" 62", "     " + std::to_string(colourOf(names[i], static_cast<int>(i))));
        line("  6", "CONTINUOUS");
    }
    line("  0", "ENDTAB");
    line("  0", "ENDSEC");
    line("  0", "SECTION");
    line("  2", "ENTITIES");
}

std::string TwriteDXF::layerOf(Tgob& gob) const {
    std::string name;
    // A leading asterisk gives one fixed layer for all objects: "*Roads" puts them on Roads.
    if (!featureField.empty() && featureField[0] == '*') {
        name = featureField.substr(1);
    } else if (featureField == "use style") {
        name = getLayerName(gob.styleNumber);
    } else if (featureField == "use caption") {
        name = gob.caption().empty() ? "no_caption" : gob.caption();
    } else {
        const Tcolumns* columns = gob.g ? gob.g->columns() : nullptr;
        const int col = columns ? columns->indexOf(featureField) : -1;
        // An object may carry fewer values than the layer has columns; it goes to layer "0", while
        // an empty value goes to "no_value".
        if (col < 0 || col >= gob.dataList.count())
            name = "0";
        else
            name = gob.getcol(col).empty() ? "no_value" : gob.getcol(col);
    }
    name = blanksToUnderscores(oneLine(name));
    return name.empty() ? "0" : name;
}

void TwriteDXF::chain(const Txyvalues& xy, bool closed, double z) {
    if (xy.empty()) return;
    // Two vertices make a LINE even when the chain is closed.
    if (xy.size() == 2) {
        line("  0", "LINE");
        line("  8", layer);
        number(" 10", xy[0].x);
        number(" 20", xy[0].y);
        number(" 30", z);
        number(" 11", xy[1].x);
        number(" 21", xy[1].y);
        number(" 31", z);
        return;
    }
    line("  0", "POLYLINE");
    line("  8", layer);
    // Group 66 announces the VERTEX entities, which run up to SEQEND.
    line("  66", "1");
    if (closed) line("  70", "1");
    for (const xyrec& p : xy) {
        line("  0", "VERTEX");
        line("  8", layer);
        number(" 10", p.x);
        number(" 20", p.y);
        number(" 30", z);
    }
    line("  0", "SEQEND");
}

void TwriteDXF::writeOb(Tgob& gob) {
    // Kept in a member because chain writes it for each entity and each vertex.
    layer = ansi(layerOf(gob));
    switch (gob.obType()) {
        case 1:
            for (const Txyvalues& part : gob.xy) {
                if (part.empty()) continue;
                line("  0", "POINT");
                line("  8", layer);
                number(" 10", part[0].x);
                number(" 20", part[0].y);
                number(" 30", gob.z());
            }
            break;
        case 2:
        case 6:
            for (const Txyvalues& part : gob.xy) chain(part, gob.obType() == 6, gob.z());
            break;
        case 20: {
            if (gob.xy.empty() || gob.xy[0].empty()) break;
            const xyrec& p = gob.xy[0][0];
            line("  0", "TEXT");
            line("  8", layer);
            number(" 10", p.x);
            number(" 20", p.y);
            number(" 30", gob.z());
            // The pair that writes codes 0 and 0 needs no alignment point; any other gives one in
            // groups 11 and 21.
            if (gob.hjustify() != 1 || gob.vjustify() != 100) {
                // The alignment point: the text's second point, else its first.
                const xyrec& a = gob.xy[0].size() > 1 ? gob.xy[0][1] : p;
                number(" 11", a.x);
                number(" 21", a.y);
            }
            number(" 40", gob.textheight());
            line("  1", ansi(oneLine(gob.caption())));
            number(" 50", -gob.textrotation());
            line(" 72", gob.hjustify() == 1 ? "0" : gob.hjustify() == 2 ? "2" : "1");
            line(" 73", gob.vjustify() == 100 ? "0" : gob.vjustify() == 500 ? "3" : "2");
            break;
        }
        default: break;
    }
    // Called after each object, so the buffer exceeds its limit by one object at most.
    flush(false);
}

void TwriteDXF::writeFooter() {
    line("  0", "ENDSEC");
    line("  0", "EOF");
}

bool TwriteDXF::write(TgobArray& g, const std::string& filename) {
    ferr.clear();
    missingCharacters = 0;
    failed = false;
    out.clear();
    TsaveTemporary temporary(filename);
    saving = &temporary;
    // Nothing is composed when the temporary file could not be claimed, and the failure is
    // reported below.
    if (temporary.claimed()) {
        writeHeader(g);
        const int count = g.getcount();
        for (int i = 0; i < count && !failed; ++i) {
            Tgob& gob = *g.getItem(i);
            if (gob.state == -1) continue;
            const int pc = static_cast<int>(std::lround(i * 100.0 / count));
            if (pc != percent()) setpercent(pc);
            writeOb(gob);
        }
        writeFooter();
    }
    // The order matters: the rest of the buffer goes out first, and commit is reached only when no
    // write failed.
    const bool written = temporary.claimed() && flush(true) && temporary.commit();
    // The temporary file is local to this call, so the pointer must not outlive it.
    saving = nullptr;
    out.clear();
    setpercent(0);
    if (!written) {
        setErr("The file " + filename + " cannot be written.");
        return false;
    }
    if (missingCharacters > 0)
        reportWarning("DXF: " + std::to_string(missingCharacters) + (missingCharacters == 1 ? " character" : " characters") +
                      " that Windows-1252 lacks became \"?\" in " + filename);
    return true;
}

bool convert(const std::string& source, const std::string& target) {
    constexpr int kDxfFile = 7;
    if (os->getFileType(source) != kDxfFile) return false;
    TgobArray layer;
    TReadDxf reader(layer);
    reader.filename = source;
    // Lets the factor from the file's header scale the coordinates.
    reader.useOriginalUnits = false;
    // The target is written only after a complete import.
    return reader.doImport() && TwriteDra().write(layer, target);
}
