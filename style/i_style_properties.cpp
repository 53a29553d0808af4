// The style manager's property schema: the value type and the default text of a style key,
// and the current text of a key in a resolved style.
#include <initializer_list>
#include <utility>

#include "foundation/i_base_os.h"
#include "style/i_style.h"
#include "style/i_style_parts.h"
#include "style/i_styledef.h"

namespace {

using Tdefaults = std::initializer_list<std::pair<const char*, std::string>>;

std::string lookup(Tdefaults rows, const std::string& key) {
    for (const auto& [name, value] : rows)
        if (key == name) return value;
    return {};
}

std::string sixDecimals(double d) { return Tos::DoubleToStrUK(d); }

bool contains(const std::string& text, std::initializer_list<const char*> parts) {
    for (const char* part : parts)
        if (text.find(part) != std::string::npos) return true;
    return false;
}

bool isOneOf(const std::string& text, std::initializer_list<const char*> words) {
    for (const char* word : words)
        if (text == word) return true;
    return false;
}

// The text after the '=' of a key list's line.
std::string valueOfLine(const TStringList& list, int index) {
    const std::string& line = list[index];
    return Tos::Trim(line.substr(line.find('=') + 1));
}

std::string generalDefault(int obtype, const std::string& key) {
    const std::string rectangular = obtype == 2 ? "no" : obtype == 6 ? "yes" : "";
    return lookup({{"based on", "none"},
                   {"type", "polygon"},
                   {"size on ground", "no"},
                   {"show in legend", "yes"},
                   {"priority", "0"},
                   {"style number", "0"},
                   {"preview scale", "10000"},
                   {"rectangular preview", rectangular}},
                  key);
}

std::string symbolDefault(const std::string& key) {
    return lookup({{"type", "solid circle"},
                   {"colour", "black:100"},
                   {"size", sixDecimals(styleman->defSymbolSize)},
                   {"rotation", "0"},
                   {"spacing", "5"}},
                  key);
}

std::string effectDefault(const std::string& key) {
    return lookup({{"type", "none"},
                   {"width", "6.000000"},
                   {"spacing", "10.000000"},
                   {"random width", "0.000000"},
                   {"random spacing", "0.000000"}},
                  key);
}

std::string lineDefault(const std::string& key, const std::string& type) {
    std::string head, rest;
    if (!cutStyleKey(key, head, rest)) {
        const TstyleMan& sm = *styleman;
        return lookup({{"type", type},
                       {"colour", "black:100"},
                       {"dot colour", "black:100"},
                       {"back colour", "black:100"},
                       {"width", sixDecimals(sm.defLineWidth)},
                       {"dot", sixDecimals(sm.defLineDot)},
                       {"gap", sixDecimals(sm.defLineGap)},
                       {"dash", sixDecimals(sm.defLineDash)},
                       {"spacing", "3"},
                       {"back extra width", "0"},
                       {"back line", "no"},
                       {"symbol orientation", "upright"},
                       {"has second symbol", "no"},
                       {"curved", "no"}},
                      key);
    }
    if (isOneOf(head, {"right", "left", "centre"})) return lineDefault(rest, "none");
    if (head == "effect") return effectDefault(rest);
    if (isOneOf(head, {"symbol", "symbol2"})) return symbolDefault(rest);
    if (isOneOf(head, {"start", "finish"})) return rest == "type" ? "none" : "";
    return {};
}

std::string textDefault(int obtype, const std::string& key) {
    const TstyleMan& sm = *styleman;
    return lookup({{"font", sm.defFontName},
                   {"bold", "no"},
                   {"italic", "no"},
                   {"outline", "no"},
                   {"underline", "no"},
                   {"colour", "black:100"},
                   {"outline colour", "black:100"},
                   {"opacity", "100"},
                   {"outline width", "3"},
                   {"height", sixDecimals(sm.defFontSize)},
                   {"hjustify", "centre"},
                   {"vjustify", "centre"},
                   {"location", "horizontal label"},
                   {"offset x", "0"},
                   {"offset y", obtype == 1 ? "-8" : "0"},
                   {"arrow x", "0"},
                   {"arrow y", "0"},
                   {"line justify", "50"},
                   {"arrow", "none"},
                   {"arrow path", "curved line"},
                   {"tip size", "5"},
                   {"effect", "none"}},
                  key);
}

std::string panelDefault(const std::string& key) {
    return lookup({{"colour", "white"},
                   {"opacity", "100"},
                   {"vmargin", "0.8"},
                   {"hmargin", "1.5"},
                   {"type", "rectangular panel"}},
                  key);
}

std::string fillDefault(const std::string& key) {
    std::string head, rest;
    if (cutStyleKey(key, head, rest)) {
        if (isOneOf(head, {"hatch", "hatch2"})) return lineDefault(rest, "solid");
        if (isOneOf(head, {"symbol", "symbol2"})) return symbolDefault(rest);
        return {};
    }
    const TstyleMan& sm = *styleman;
    return lookup({{"type", "solid"},
                   {"colour", std::to_string(sm.defaultColour)},
                   {"opacity", std::to_string(sm.defOpacity)},
                   {"randomness", "0"},
                   {"dot size randomness", "0"},
                   {"dot space randomness", "0"},
                   {"edge width", "0"},
                   {"dot size", "0.3"},
                   {"dot colour", "black:100"},
                   {"dot spacing", "1"},
                   {"edge colour", "green:100"},
                   {"edge opacity", "10"},
                   {"edge graded", "no"},
                   {"edge out", "no"},
                   {"symbols spill out", "no"},
                   {"has second hatch", "no"},
                   {"has second symbol", "no"}},
                  key);
}

std::string captionDefault(int obtype, const std::string& key) {
    std::string head, rest;
    if (!cutStyleKey(key, head, rest)) return textDefault(obtype, key);
    if (head != "panel") return {};
    std::string borderHead, borderKey;
    if (!cutStyleKey(rest, borderHead, borderKey)) return panelDefault(rest);
    return borderHead == "border" ? lineDefault(borderKey, "solid") : "";
}

}  // namespace

int TstyleMan::PropertyType(const std::string& key) const {
    const std::size_t lastPoint = key.rfind('.');
    const std::string k = lastPoint == std::string::npos ? key : key.substr(lastPoint + 1);
    int result = 6;
    if (contains(k, {"colour"})) result = 51;
    if (contains(k, {"type", "attribute"})) result = 1;
    if (isOneOf(k, {"description", "caption", "location", "hjustify", "vjustify", "chart", "effect"})) result = 1;
    if (contains(k, {"back line", "has second symbol", "size on ground", "show in legend"})) result = 5;
    if (k == "priority") result = 3;
    if (k == "style number") result = 6;
    if (contains(k, {"edge graded", "edge out", "has second"})) result = 5;
    if (k == "curved") result = 5;
    if (contains(k, {"spill"})) result = 5;
    if (isOneOf(k, {"rectangular preview", "straight preview"})) result = 5;
    if (isOneOf(k, {"arrow", "arrow path"})) result = 1;
    if (isOneOf(k, {"bold", "italic", "underline", "outline"})) result = 5;
    if (isOneOf(k, {"filename", "second fill", "font", "char"})) result = 1;
    if (contains(k, {"opacity"})) result = 3;
    if (contains(k, {"start", "finish", "orientation"})) result = 1;
    if (k == "transparent") result = 5;
    return result;
}

std::string TstyleMan::defProp(int obtype, const std::string& key) const {
    std::string head, rest;
    if (!cutStyleKey(key, head, rest)) return generalDefault(obtype, key);
    if (head == "fill") return fillDefault(rest);
    if (head == "line") return lineDefault(rest, "solid");
    if (head == "symbol") return symbolDefault(rest);
    if (head == "text") return textDefault(obtype, rest);
    if (head == "caption") return captionDefault(obtype, rest);
    return {};
}

std::string TstyleMan::defProp(int obtype, const std::string& key, const TStringList* basedOn) const {
    const int index = Tos::IndexOfKey(basedOn, key);
    if (index > 0) return valueOfLine(*basedOn, index);
    return defProp(obtype, key);
}

std::string TstyleMan::getProperty(const Tstyledef& sd, const std::string& key) const {
    for (const TStringList* list : {&sd.modifiers, &sd.thisdef, &sd.basedondef})
        if (const int index = Tos::IndexOfKey(list, key); index >= 0) return valueOfLine(*list, index);
    return defProp(key);
}
