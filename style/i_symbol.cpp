/*
 * Holds a vector symbol's elements and turns them into definition text and back. setdef clears the
 * symbol, splits the text into key and value pairs and passes them to setProperty, which handles
 * the symbol's own keys and sends "element.<N>.<key>" on to the element at that position. The
 * elements must exist by then, so "count" creates them in an earlier pass. getdef does the reverse
 * and renews each element's index and parent, which moving or deleting elements leaves as they
 * were.
 */
#include "style/i_symbol.h"

#include <charconv>
#include <cmath>

#include "foundation/i_base_os.h"
#include "foundation/i_base_text.h"
#include "foundation/i_base_util.h"

namespace {

constexpr const char* kElementPrefix = "element.";

// Wider than kElementPrefix: a key such as "elements" is held back to the second pass, where
// setProperty ignores it.
bool isElementKey(const std::string& key) { return key.starts_with("element"); }

// A whole number of decimal digits alone; -1 for anything else or one beyond limit.
int positionOf(const std::string& text, int limit) {
    // from_chars must consume the whole text, so "3x", "" and a number too big for int give -1.
    // With limit 10, "07" gives 7 and "10" gives -1.
    int n = -1;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), n);
    if (error != std::errc() || end != text.data() + text.size() || text.empty() || text[0] == '-' || text[0] == '+')
        return -1;
    return n < limit ? n : -1;
}

}  // namespace

// Also leaves hidden, isPredefined and ssr as they are, so a new definition does not change them.
void Tsymbol::clear() {
    elements.clear();
    colour = -1;
    description.clear();
    fontname.clear();
    transparent = true;
    bold = italic = false;
    bm = nullptr;
    anchorx = anchory = 0;
    colourc = -1;
    colourt = 100;
}

// The elements are copied through duplicate, which makes new ones owned by this symbol with parent
// set to it.
void Tsymbol::assign(const Tsymbol& source) {
    clear();
    uid = source.uid;
    fname = source.fname;
    colour = source.colour;
    anchorx = source.anchorx;
    anchory = source.anchory;
    hidden = source.hidden;
    if (uid == kFontSymbol) fontname = source.fontname, ch = source.ch;
    if (uid == kBitmapSymbol) bm = source.bm;
    preview = source.preview;
    for (const auto& e : source.elements) duplicate(*e);
}

std::vector<std::string> Tsymbol::getdef() {
    std::vector<std::string> lines{"name=" + fname};
    // An anchor coordinate of 0 is not written; clear sets both to 0, so reading the text back
    // gives the same value.
    if (anchorx != 0) lines.push_back("cx=" + Tos::DoubleToStrUK(anchorx, 2));
    if (anchory != 0) lines.push_back("cy=" + Tos::DoubleToStrUK(anchory, 2));
    if (colourc >= 0) lines.push_back("colour=" + std::to_string(colourc) + ":" + std::to_string(colourt));
    if (bold) lines.push_back("bold=yes");
    if (italic) lines.push_back("italic=yes");
    if (!description.empty()) lines.push_back("description=" + Tos::Bartext(description));
    lines.push_back("count=" + std::to_string(elements.size()));
    for (int i = 0; i < getcount(); ++i) {
        Telement& e = *elements[i];
        // deleteElement and Swap do not update index, so it is set again before the element writes
        // its lines.
        e.index = i;
        e.parent = this;
        const std::string prefix = kElementPrefix + std::to_string(i) + ".";
        for (const std::string& line : e.getdef()) lines.push_back(prefix + line);
    }
    return lines;
}

std::string Tsymbol::getdefText() {
    std::string text;
    // The first line begins with "name=" and is never empty, so text is empty only before that
    // line and no break leads the result.
    for (const std::string& line : getdef()) text += (text.empty() ? "" : "\r\n") + line;
    return text;
}

// Lines without '=' are skipped. Keys lose outer blanks and all double quotes, values only outer
// blanks.
void Tsymbol::setdef(const std::string& text) {
    clear();
    TStringList lines;
    lines.setText(text);
    std::vector<std::pair<std::string, std::string>> pairs;
    for (int i = 0; i < lines.count(); ++i) {
        const std::string& line = lines[i];
        const std::size_t equals = line.find('=');
        if (equals == std::string::npos) continue;
        std::string key = Tos::Trim(line.substr(0, equals));
        std::erase(key, '"');
        pairs.emplace_back(key, Tos::Trim(line.substr(equals + 1)));
    }
    // Two passes let "count" stand anywhere in the text, since setCount makes the elements that
    // the second pass fills.
    for (const bool elementPass : {false, true})
        for (const auto& [key, value] : pairs)
            if (isElementKey(key) == elementPass) setProperty(key, value);
}

void Tsymbol::setProperty(const std::string& key, const std::string& value) {
    if (key == "name") fname = value;
    else if (key == "cx") anchorx = Tos::StrToDoubleUK(value);
    else if (key == "cy") anchory = Tos::StrToDoubleUK(value);
    else if (key == "bold") bold = Tos::StrAsBool(value);
    else if (key == "italic") italic = Tos::StrAsBool(value);
    else if (key == "count") setCount(value);
    else if (key == "description") description = Tos::deBarText(value);
    else if (key == "colour") {
        // colourc and colourt keep what was read, and colour is the blend derived from them.
        // getdef writes the pair, not the blend.
        util->colourFromName(value, colourc, colourt);
        colour = colourc < 0 ? -1 : Tos::FadeColour(0xFFFFFF, colourc, colourt);
    } else if (key.starts_with(kElementPrefix)) setElementProperty(key, value);
}

// Elements made anew; a count that is no number reads as 0, one above kMaxElements or
// below 0 is refused.
void Tsymbol::setCount(const std::string& value) {
    // The fraction is dropped, so 2.9 makes 2 elements. The negated test also refuses NaN. A
    // refused count leaves the present elements alone.
    const double count = std::trunc(Tos::StrToDoubleUK(value));
    if (!(count >= 0 && count <= kMaxElements)) return;
    elements.clear();
    for (int i = 0; i < int(count); ++i) add();
}

void Tsymbol::setElementProperty(const std::string& key, const std::string& value) {
    // In "element.3.line width" start is 8 and dot is 9, so the position is "3" and the element
    // gets the key "line width". Positions at or above the count are ignored.
    const std::size_t start = std::string(kElementPrefix).size(), dot = key.find('.', start);
    if (dot == std::string::npos) return;
    const int n = positionOf(key.substr(start, dot - start), getcount());
    if (n >= 0) elements[n]->setproperty(key.substr(dot + 1), value);
}

int Tsymbol::add() {
    auto e = std::make_unique<Telement>();
    e->index = getcount();
    e->parent = this;
    elements.push_back(std::move(e));
    return getcount() - 1;
}

// ele may belong to this symbol: growing the vector moves the owning pointers, not the elements,
// so the reference stays good.
int Tsymbol::duplicate(const Telement& ele) {
    const int n = add();
    elements[n]->assign(ele);
    return n;
}

void Tsymbol::deleteElement(int index) {
    if (index >= 0 && index < getcount()) elements.erase(elements.begin() + index);
}

// Compares addresses, so an equal copy is not found.
int Tsymbol::indexof(const Telement* ele) const {
    for (int i = 0; i < getcount(); ++i)
        if (elements[i].get() == ele) return i;
    return -1;
}

void Tsymbol::Swap(int a, int b) {
    if (a >= 0 && b >= 0 && a < getcount() && b < getcount()) std::swap(elements[a], elements[b]);
}
