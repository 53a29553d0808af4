#pragma once
// A vector symbol (Tsymbol): elements on the grid -100..100 (y up) with an anchor, a
// drawing colour for the elements whose colours are not fixed, and its definition text.
//
// The definition is lines of key=value: "name", "cx"/"cy" (the anchor), "colour", "bold",
// "italic", "description" ("|" for its line breaks), "count" (the number of elements), and
// "element.<N>.<key>" for element N below the count. Reading applies the symbol's own keys
// first, then the element keys, so "count" always comes before its elements. A count above
// kMaxElements is refused.
#include <memory>
#include <string>
#include <vector>

#include "style/i_symbol_element.h"

namespace plat {
class Bitmap;
}
class Tstylesetrec;

class Tsymbol {
public:
    static constexpr int kMaxElements = 10000;
    // Ids of the kinds drawn without elements.
    static constexpr int kFontSymbol = 15, kBitmapSymbol = 18, kSplitCircle = 20;

    Tsymbol() = default;
    Tsymbol(const Tsymbol&) = delete;
    Tsymbol& operator=(const Tsymbol&) = delete;

    // Drops the elements and the definition's settings; name, id and the list height stay.
    void clear();
    // Clears, then takes the other's id, name, drawing colour, anchor, hidden flag, font
    // (font symbols), bitmap (bitmap symbols) and copies of its elements.
    void assign(const Tsymbol& source);

    // The definition lines; sets each element's position and owner.
    std::vector<std::string> getdef();
    // The lines joined by CR LF.
    std::string getdefText();
    // Clears, then reads the definition lines of the text.
    void setdef(const std::string& text);
    void setProperty(const std::string& key, const std::string& value);

    int getcount() const { return int(elements.size()); }
    Telement& element(int index) { return *elements.at(index); }
    // Appends a new cleared element and returns its position.
    int add();
    // Appends a copy of ele and returns its position.
    int duplicate(const Telement& ele);
    void deleteElement(int index);
    int indexof(const Telement* ele) const;
    void Swap(int a, int b);

    std::string fname;
    int uid = 0;
    bool isPredefined = false;
    Tstylesetrec* ssr = nullptr;  // not owned
    int listHeight = 0;
    std::string description;
    std::string fontname, ch;
    const plat::Bitmap* bm = nullptr;  // not owned
    std::vector<std::unique_ptr<Telement>> elements;
    int colour = -1;
    int colourc = -1, colourt = 100;
    double anchorx = 0, anchory = 0;
    bool hidden = false;
    bool transparent = true;
    bool bold = false, italic = false;

private:
    void setCount(const std::string& value);
    void setElementProperty(const std::string& key, const std::string& value);
};
