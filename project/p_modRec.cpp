/*
 * Turns the text of one style modifier into fields and back, and works out the colour or size it
 * gives an object. setdef splits the text and hands each key=value item to setItem; getdef writes
 * the same fields out again. For drawing, prepareToDraw must run first for each layer, because it
 * finds the column that getValue reads. getColour and getSize then choose by option and share
 * getValue and fraction.
 */
#include "project/p_modRec.h"

#include <algorithm>

#include "foundation/i_base_os.h"
#include "project/p_styleLink.h"
#include "style/i_colour_range.h"
#include "style/i_style.h"
#include "style/i_styledef.h"
#include "style/i_styleset.h"
#include "vector/i_Dra_layer.h"

// The row index is the slot number held in modtype, and isSize goes by its parity. A row inserted
// in the middle would turn the colours after it into sizes and the sizes into colours.
const TmodSlot modSlots[kModSlots] = {
    {"modify fill", "fill.colour", TcolourPart::fill},
    {"modify hatch", "fill.hatch.spacing", {}},
    {"modify line colour", "line.colour", TcolourPart::line},
    {"modify line width", "line.width", {}},
    {"modify symbol colour", "symbol.colour", TcolourPart::symbol},
    {"modify symbol size", "symbol.size", {}},
    {"modify hide edge", "line.type", {}}};

namespace {

// Indexed by the option constants, so the order must follow them.
constexpr const char* kOptionWords[] = {"", "fixed", "range", "simple", "hide edge"};
constexpr const char* kExternalPrefix = "external:";

std::string number(double v) { return Tos::DoubleToStringUK(v, 2); }

// A value as an item of the definition: in double quotes when it holds a comma.
std::string item(const std::string& value) {
    return value.find(',') == std::string::npos ? value : "\"" + value + "\"";
}

}  // namespace

TmodRec::TmodRec(TstyleLink* owner, int slot) : sk(owner), modtype(slot) {}

// Defined here because the unique_ptr can only destroy a TcolourRange where that type is complete,
// and the header merely declares it.
TmodRec::~TmodRec() = default;

void TmodRec::setItem(const std::string& key, const std::string& value) {
    // The fixed size and the lower end of a simple range share minsize, just as "colour" and "min
    // colour" share mincolour.
    if (key == "size" || key == "min size") minsize = Tos::StrToDoubleUK(value);
    else if (key == "max size") maxsize = Tos::StrToDoubleUK(value);
    else if (key == "colour" || key == "min colour") {
        // The text is kept for getdef and the number for drawing, so the two must change together.
        mincolour = value;
        mincolI = styleman->colourFromName(value);
    } else if (key == "max colour") {
        maxcolour = value;
        maxcolI = styleman->colourFromName(value);
    } else if (key == "min data") minData = Tos::StrToDoubleUK(value);
    else if (key == "max data") maxData = Tos::StrToDoubleUK(value);
    else if (key == "style") setrange(value);
    else if (key == "data") {
        if (value == "default caption") {
            datasource = captionSource;
        } else if (value.starts_with(kExternalPrefix)) {
            datasource = externalSource;
            // Keeps what follows the first colon: "external:Height" gives the field Height.
            dataField = value.substr(value.find(':') + 1);
        } else {
            datasource = columnSource;
            dataField = value;
        }
    }
}

// Fields that the text does not mention keep their earlier values; an unknown first word leaves
// the option at none.
void TmodRec::setdef(const std::string& value) {
    option = none;
    datasource = noSource;
    std::string s = value;
    const std::string word = Tos::getnext(s);
    // Starts at fixed so that an empty first word is not matched against the empty entry for none.
    for (int o = fixed; o <= hideEdgeOption; ++o)
        if (word == kOptionWords[o]) option = o;
    while (!s.empty()) {
        const std::string entry = Tos::getnext(s);
        const std::size_t eq = entry.find('=');
        if (eq != std::string::npos) setItem(Tos::Trim(entry.substr(0, eq)), Tos::Trim(entry.substr(eq + 1)));
    }
}

std::string TmodRec::sourceText() const {
    switch (datasource) {
        case captionSource: return "default caption";
        case columnSource: return item(dataField);
        case externalSource: return item(kExternalPrefix + dataField);
        default: return {};
    }
}

std::string TmodRec::getdef() const {
    const std::string data = datasource == noSource ? std::string() : ",data=" + sourceText();
    switch (option) {
        case fixed: return isSize() ? "fixed,size=" + number(minsize) : "fixed,colour=" + item(mincolour);
        case range: return "range,style=" + item(frange) + ",data=" + sourceText();
        case simple:
            if (isSize())
                return "simple,min size=" + number(minsize) + ",min data=" + number(minData) +
                       ",max size=" + number(maxsize) + ",max data=" + number(maxData) + data;
            return "simple,min colour=" + item(mincolour) + ",min data=" + number(minData) +
                   ",max colour=" + item(maxcolour) + ",max data=" + number(maxData) + data;
        case hideEdgeOption: return "hide edge";
        default: return {};
    }
}

void TmodRec::setrange(const std::string& name) {
    // The name is kept even when no such range is found, so getdef still writes it.
    frange = name;
    if (!cr) cr = std::make_unique<TcolourRange>();
    Tstylesetrec* ssr = sk ? sk->ssr : nullptr;
    if (!ssr) return;
    const int index = ssr->IndexOf(14, name);
    if (index < 0) return;
    cr->ssr = ssr;
    cr->setdef(ssr->getrec(index)->a.text());
}

void TmodRec::prepareToDraw(TgobArray& g) {
    // Cleared first, so that an index from an earlier layer is not used on this one; getValue
    // reads 0 while it is -1.
    datacol = -1;
    if (datasource == columnSource && g.columns()) datacol = g.columns()->indexOf(dataField);
    else if (datasource == externalSource && sk) datacol = sk->externalField(dataField);
}

double TmodRec::getValue(Tgob& g) {
    switch (datasource) {
        case captionSource: return Tos::StrToDoubleUK(g.caption());
        case columnSource: return datacol >= 0 ? Tos::StrToDoubleUK(g.getcol(datacol)) : 0;
        case externalSource: return datacol >= 0 && sk ? Tos::StrToDoubleUK(sk->externalRowValue(g, datacol)) : 0;
        default: return 0;
    }
}

double TmodRec::fraction(Tgob& g) {
    // Also keeps the division below from dividing by zero.
    if (maxData <= minData) return 0;
    return std::clamp((getValue(g) - minData) / (maxData - minData), 0.0, 1.0);
}

TColor TmodRec::getColour(Tgob& g) {
    switch (option) {
        case fixed: return mincolI;
        case range: return cr ? cr->getColour(getValue(g)) : 0;
        // The blend is given in percent, hence the factor of 100.
        case simple: return Tos::FadeColour(mincolI, maxcolI, fraction(g) * 100);
        default: return 0;
    }
}

double TmodRec::getSize(Tgob& g) {
    switch (option) {
        case fixed: return minsize;
        case range: return cr ? cr->getSize(getValue(g)) : 0;
        // With sizes 1 to 3 and data 10 to 20, a value of 15 gives the fraction 0.5 and size 2; a
        // value of 30 is held to 1 and gives 3.
        case simple: return minsize + (maxsize - minsize) * fraction(g);
        default: return 0;
    }
}
