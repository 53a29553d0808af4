/*
 * Turns the hierarchical codes of a layer's polygons into edge levels and merged-area captions for
 * the light topology in lk. The constructor hooks up two callbacks and builds the topology; setDef
 * then reads the definition text, lets a division record found in the style link's set add to it,
 * and remakes lk. The callbacks compute from fg, levDef, singleCap and the two caption flags, so
 * these have to be complete before lk->Remake runs. sk starts as null, and while it is null no
 * record is looked up.
 */
#include "project/p_boundaries.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "foundation/i_base_os.h"
#include "project/p_styleLink.h"
#include "style/i_style_colour.h"
#include "style/i_styleset.h"
#include "topology/p_nodesLinks_lite.h"
#include "vector/i_Dra_layer.h"

namespace {

// Must stay below Tboundaries::levels, since code() uses component numbers up to this one as
// indexes into levDef.
constexpr int kMaxComponents = 5;

// The dot-separated components of a code.
std::vector<std::string_view> componentsOf(std::string_view code) {
    // An empty code has no components, while an empty piece beside a dot counts as one: "A." gives
    // A and an empty component.
    std::vector<std::string_view> parts;
    if (code.empty()) return parts;
    for (std::size_t from = 0;;) {
        const std::size_t dot = code.find('.', from);
        parts.push_back(code.substr(from, dot == std::string_view::npos ? std::string_view::npos : dot - from));
        if (dot == std::string_view::npos) return parts;
        from = dot + 1;
    }
}

// The first n components of a code.
std::string firstComponents(const std::string& code, int n) {
    // For A.3.12 and n = 2 the search stops at the second dot, position 3, and returns A.3; a code
    // with fewer than n dots comes back whole.
    std::size_t at = 0;
    for (int k = 0; k < n; ++k) {
        at = code.find('.', at);
        if (at == std::string::npos) return code;
        if (k + 1 < n) ++at;
    }
    return code.substr(0, at);
}

// The items of a definition, key=value, each trimmed.
template <class Each>
void forEachItem(std::string rest, Each each) {
    while (!rest.empty()) {
        const std::string item = Tos::GetnextEx(rest, ',');
        const std::size_t eq = item.find('=');
        // An item without an equals sign is passed on with its whole text as the key and an empty
        // value.
        each(Tos::Trim(item.substr(0, eq)), eq == std::string::npos ? std::string() : Tos::Trim(item.substr(eq + 1)));
    }
}

// A style record's lines as comma-separated items, a value holding a comma in double quotes.
std::string joinedItems(const TStringList& lines) {
    std::string joined;
    for (int i = 0; i < lines.count(); ++i) {
        std::string line = lines[i];
        const std::size_t eq = line.find('=');
        // A comma in the value would otherwise split the item when the joined text is read back:
        // a=1,2 becomes a="1,2".
        if (eq != std::string::npos && line.find(',', eq) != std::string::npos)
            line = line.substr(0, eq + 1) + "\"" + line.substr(eq + 1) + "\"";
        joined += (joined.empty() ? "" : ",") + line;
    }
    return joined;
}

int integerOf(const std::string& text) { return static_cast<int>(std::lround(Tos::StrToDoubleUK(text))); }

}  // namespace

// --- level definitions ---

void TBoundaryDef::setEdge(const std::string& items) {
    forEachItem(items, [this](const std::string& key, const std::string& value) {
        if (key == "width") edgewidth = Tos::StrToDoubleUK(value);
        else if (key == "colour") edgecolour = styleColours::colourFromName(value);
        else if (key == "opacity") edgeopacity = std::clamp(integerOf(value), 0, 100);
        else if (key == "graded") edgeGraded = value == "yes";
    });
}

// --- creation ---

Tboundaries::Tboundaries(TgobArray* g) : fg(g), lk(std::make_unique<TlinksLite>()) {
    lk->onNeedLevel = [this](TObject* sender) {
        auto& link = static_cast<TlinkLite&>(*sender);
        link.level = levelOf(link);
    };
    lk->onNeedCaption = [this](TObject* sender) {
        auto& face = static_cast<Tgob&>(*sender);
        // dataid is the index of the source polygon in fg and state the level; an index out of
        // range gives an empty caption.
        const std::uint32_t source = face.dataid;
        face.setCaption(fg && source < static_cast<std::uint32_t>(fg->getcount())
                            ? captionOf(*fg->getItem(static_cast<int>(source)), face.state)
                            : std::string());
    };
    if (fg) lk->MakeFromPolys(*fg);
}

Tboundaries::~Tboundaries() = default;

// --- the definition ---

// Everything the text and the record decide starts afresh, so a definition reads the same
// whatever was read before it.
void Tboundaries::setDef(const std::string& value) {
    setname.clear();
    singleCap.clear();
    singleLevelCaptions = removeDots = false;
    useDefaultFills = true;
    polydef.clear();
    for (TBoundaryDef& level : levDef) level.reset();
    forEachItem(value, [this](const std::string& key, const std::string& v) {
        if (key == "smart boundary") setname = v;
        else if (key == "single caption") singleCap = v;
        else if (key == "single level captions") singleLevelCaptions = v == "yes";
        else if (key == "no dots") removeDots = v == "yes";
        else if (key.size() == 7 && key.rfind("level ", 0) == 0 && key[6] >= '1' && key[6] <= '5')
            levDef[static_cast<std::size_t>(key[6] - '0')].field = v;
    });
    // Cleared first, so that no record of an earlier definition stays when the name is not found.
    sr = nullptr;
    if (sk && sk->ssr) {
        const int at = sk->ssr->IndexOf(19, setname);
        if (at >= 0) readDivision(*sk->ssr->getrec(at));
    }
    lk->Remake();
}

void Tboundaries::Remake() {
    if (sk) setDef(sk->boundaryDef);
}

std::string Tboundaries::styleDefinition(const std::string& value) const {
    if (!isStyleNumber(value) || !sk || !sk->ssr) return value;
    const int at = sk->ssr->IndexOf(styleNumberOf(value));
    return at >= 0 ? joinedItems(sk->ssr->getrec(at)->a) : value;
}

void Tboundaries::readDivision(Tstylerec& record) {
    sr = &record;
    const TStringList* keys = &record.a;
    // A record that is found decides these two flags alone; what the definition text said about
    // them is dropped.
    singleLevelCaptions = removeDots = false;
    const std::string polygon = Tos::ReadS(keys, "polygon", "default fills");
    // A style number missing from the set leads to the default fills, as does any text that is no
    // style number.
    const int fill = isStyleNumber(polygon) ? sk->ssr->IndexOf(styleNumberOf(polygon)) : -1;
    useDefaultFills = fill < 0;
    polydef = fill < 0 ? std::string() : joinedItems(sk->ssr->getrec(fill)->a);
    const std::string label = Tos::ReadS(keys, "label", "dots");
    if (label == "no dots") removeDots = true;
    if (label == "level") singleLevelCaptions = true;
    for (int n = 0; n < levels; ++n) {
        TBoundaryDef& level = levDef[static_cast<std::size_t>(n)];
        const std::string name = "level " + std::to_string(n);
        const std::string style = Tos::ReadS(keys, name, n == 0 ? Tos::ReadS(keys, "level 1", "") : "");
        level.styledef = styleDefinition(style);
        level.capDef = Tos::ReadS(keys, name + " caption", "none");
        level.setEdge(Tos::ReadS(keys, name + " edge", ""));
    }
}

// --- codes, levels and captions ---

std::string Tboundaries::columnValue(const Tgob& g, const std::string& column) const {
    if (column == "default caption") return g.caption();
    const int col = fg && fg->columns() ? fg->columns()->indexOf(column) : -1;
    return col >= 0 ? g.getcol(col) : std::string();
}

std::string Tboundaries::code(const Tgob& g, int m) const {
    m = std::min(m, kMaxComponents);
    if (m <= 0) return {};
    if (!singleCap.empty()) {
        const std::string whole = columnValue(g, singleCap);
        // With all five components asked for, the code is returned whole, even when it has more.
        return m < kMaxComponents ? firstComponents(whole, m) : whole;
    }
    std::string joined;
    for (int k = 1; k <= m; ++k) {
        const std::string part = columnValue(g, levDef[static_cast<std::size_t>(k)].field);
        // A gap ends the code: the values A, empty and 12 give A, so a component never moves up
        // into another level's place.
        if (part.empty()) break;
        joined += (k > 1 ? "." : "") + part;
    }
    return joined;
}

int Tboundaries::levelOf(const TlinkLite& link) const {
    const int count = fg ? fg->getcount() : 0;
    if (link.leftid < 0 || link.rightid < 0 || link.leftid >= count || link.rightid >= count) return 0;
    const std::string left = code(*fg->getItem(link.leftid), kMaxComponents);
    const std::string right = code(*fg->getItem(link.rightid), kMaxComponents);
    // The views point into left and right, which must outlive them. Whole components are compared,
    // so A.1 and A.12 share only A.
    const std::vector<std::string_view> a = componentsOf(left), b = componentsOf(right);
    std::size_t same = 0;
    while (same < a.size() && same < b.size() && a[same] == b[same]) ++same;
    // A.3.12 beside A.3.15 shares two components and gives 3; two equal five-part codes would give
    // 6 and are held at 5.
    return std::min(1 + static_cast<int>(same), levels - 1);
}

std::string Tboundaries::captionOf(const Tgob& source, int level) const {
    std::string text = code(source, level);
    if (singleLevelCaptions) {
        // The code with its first level - 1 components removed.
        const std::vector<std::string_view> parts = componentsOf(text);
        // At level 3, A.3.12 loses its first two components and leaves 12; at level 0 the code is
        // already empty.
        const std::size_t from = static_cast<std::size_t>(std::max(level - 1, 0));
        std::string own;
        for (std::size_t k = from; k < parts.size(); ++k) own += (k > from ? "." : "") + std::string(parts[k]);
        text = own;
    }
    // Dots go last because the split above needs them: A.3.12 becomes A312.
    if (removeDots) std::erase(text, '.');
    return text;
}
