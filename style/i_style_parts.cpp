// The typed parts of a resolved style and their key tables: one row per key.
#include "style/i_style_parts.h"

#include <charconv>

#include "foundation/i_base_os.h"
#include "style/i_style.h"
#include "style/i_style_keys.h"
#include "style/i_styledef.h"
#include "style/i_styleset.h"

using keyField::keyword;
using keyField::length;
using keyField::positive;
using keyRoute::part;
using keyType::colour;
using keyType::integer;
using keyType::number;
using keyType::text;
using keyType::yesNo;

namespace {

// The "type" of the sub-parts made as nothing: a side line without line, a caption without symbol.
constexpr const char* kNone = "none";

}  // namespace

// --- the texts of values ---

std::string keyText::number(double value) {
    // to_chars writes the shortest text that reads back as the same double, whatever the locale:
    // 0.1 gives "0.1" and 3.0 gives "3". The longest such text takes 24 characters, so the buffer
    // cannot run out and the error code goes unread.
    char text[64];
    const auto result = std::to_chars(text, text + sizeof text, value);
    return std::string(text, result.ptr);
}

std::string keyText::sixDecimals(double value) { return Tos::DoubleToStrUK(value); }

std::string keyText::yesNo(bool value) { return value ? "yes" : "no"; }

// The tint follows the name even when it is 100, as in "black:100". The name comes from the style
// manager, so styleman must be set before a colour is turned into text.
std::string keyText::colour(TColor colour, int tint) {
    return styleman->colourNameFromRGB(colour) + ":" + std::to_string(tint);
}

bool cutStyleKey(const std::string& key, std::string& head, std::string& rest) {
    // Without a dot both outputs keep what they held, so a caller may read them only after a true
    // result. With one, "symbol.size" gives the head "symbol" and the rest "size".
    if (key.find('.') == std::string::npos) return false;
    rest = key;
    head = Tos::GetnextEx(rest, '.');
    return true;
}

// --- line ---

template <>
TpropTable<TLineData>& propsOf<TLineData>() {
    using P = TLineData;
    // The table is built at the first call and shared by all line parts; C++ runs that first build
    // once even when threads meet here. Width, gap, dot and dash name members of the style manager
    // as their defaults, while spacing starts from the fixed 3. A colour row fills two fields, the
    // colour and its tint.
    static TpropTable<P> table({
        {"type", text, keyword(&P::linetype, &TstyleMan::lineCode, &TstyleMan::lineName, 20), Tform::name},
        {"colour", colour, keyField::colour(&P::colour, &P::tint, 0), Tform::nameTint},
        // The initial -1 (the line colour) is not the default the schema shows.
        {"dot colour", colour, keyField::colour(&P::dotcolour, &P::dottint, -1), "black:100"},
        {"width", number, length(&P::width, &TstyleMan::defLineWidth, 0, true, 0.1), Tform::six},
        {"gap", number, length(&P::gap, &TstyleMan::defLineGap, 0, true, 1.5), Tform::six},
        {"dot", number, length(&P::dot, &TstyleMan::defLineDot, 0.1, false, 0.1), Tform::six},
        {"dash", number, length(&P::dash, &TstyleMan::defLineDash, 0, true, 3), Tform::six},
        {"spacing", number, length(&P::spacing, 3, 0, true, 2), Tform::plain},
        {"back colour", colour, keyField::colour(&P::backcolour, &P::backtint, 0), Tform::nameTint},
        {"back opacity", integer, keyField::integer(&P::backOpacity, 100), Tform::hidden},
        {"back extra width", number, keyField::number(&P::backextrawidth, 0), Tform::plain},
        {"back line", yesNo, keyField::yesNo(&P::withBackLine, false), Tform::plain},
        {"autocolour", colour, keyField::integer(&P::autocolour, 0), Tform::hidden},
    });
    return table;
}

// The starting values live in the table's rows, so a new field without a row needs a starting
// value of its own.
TLineData::TLineData() { propsOf<TLineData>().reset(*this); }

// The part keeps a plain pointer to its style and does not own it. The owner is set before the
// clear, the order that the symbol part depends on.
void TLineData::create(Tstyledef* sd) {
    fsd = sd;
    clear();
}

void TLineData::clear() { propsOf<TLineData>().reset(*this); }

void TLineData::setProperty(const std::string& key, const std::string& value) {
    propsOf<TLineData>().set(*this, key, value);
}

std::string TLineData::getProperty(const std::string& key) const { return propsOf<TLineData>().get(*this, key); }

// --- effect ---

template <>
TpropTable<TeffectData>& propsOf<TeffectData>() {
    using P = TeffectData;
    // The two random keys are declared as numbers but held in integer fields. The colour stays the
    // text it was given, starting as "0", and is not resolved here.
    static TpropTable<P> table({
        {"type", text, keyword(&P::effectType, &TstyleMan::EffectFromName, &TstyleMan::EffectFromCode, 0), Tform::name},
        {"width", number, keyField::number(&P::width, 6), Tform::six},
        {"spacing", number, keyField::number(&P::spacing, 10), Tform::six},
        {"random width", number, keyField::integer(&P::randomwidth, 0), Tform::six},
        {"random spacing", number, keyField::integer(&P::randomspacing, 0), Tform::six},
        {"colour", colour, keyField::text(&P::colourStr, "0"), Tform::hidden},
    });
    return table;
}

TeffectData::TeffectData() { propsOf<TeffectData>().reset(*this); }

void TeffectData::create(Tstyledef* sd) {
    fsd = sd;
    clear();
}

// Caching the cleared part works because the defaults in the effect table are constants. A default
// read from the style manager would be frozen here at its value of the first call. The constructor
// resets through the table and not through this method, so making the static does not call back
// into it.
void TeffectData::clear() {
    // The fields as the table resets them, worked out once: a line drawer clears three of
    // these for every line it loads.
    static const TeffectData cleared;
    // The assignment copies every field, fsd with them, and the static belongs to no style; the
    // owner is therefore saved and put back.
    Tstyledef* const owner = fsd;
    *this = cleared;
    fsd = owner;
}

void TeffectData::setProperty(const std::string& key, const std::string& value) {
    propsOf<TeffectData>().set(*this, key, value);
}

std::string TeffectData::getProperty(const std::string& key) const { return propsOf<TeffectData>().get(*this, key); }

// A copy takes over the source's fsd along with its values, whereas a null source clears the
// values and leaves this part its own owner.
void TeffectData::assign(const TeffectData* source) {
    if (source)
        *this = *source;  // every field: what clearing first would leave
    else
        clear();
}

// --- line end ---

template <>
TpropTable<TlineEndData>& propsOf<TlineEndData>() {
    using P = TlineEndData;
    static TpropTable<P> table({
        {"type", text, keyword(&P::endType, &TstyleMan::endtypeCode, &TstyleMan::endtypeName, 0), Tform::name},
        {"size", number, keyField::number(&P::size, 3), Tform::hidden},
    });
    return table;
}

TlineEndData::TlineEndData() { propsOf<TlineEndData>().reset(*this); }

void TlineEndData::create(Tstyledef* sd) {
    fsd = sd;
    clear();
}

void TlineEndData::clear() { propsOf<TlineEndData>().reset(*this); }

void TlineEndData::setProperty(const std::string& key, const std::string& value) {
    propsOf<TlineEndData>().set(*this, key, value);
}

std::string TlineEndData::getProperty(const std::string& key) const { return propsOf<TlineEndData>().get(*this, key); }

// --- symbol ---

namespace {

// The symbol's name in the set, its copy of the symbol looked up there. The bitmap lookup in
// the set answers "not found" until the set's images are decoded.
Tfield<TSymbolData> symbolType() {
    // The default name is worked out at each use, so a change of defSymbolCode shows in the next
    // reset and in the schema's default.
    const auto standard = [] { return styleman->SymbolName(styleman->defSymbolCode); };
    return {[standard](TSymbolData& p) {
                // The name is emptied first because the next call may do nothing: setProperty
                // ignores keys while the part has no style or set, and symbolType then stays
                // empty. Going through setProperty also fetches the default symbol itself and not
                // just its name.
                p.symbolType.clear();
                p.setProperty("type", standard());
            },
            [](TSymbolData& p, const std::string& value) {
                // The name is kept even when no symbol is found, so reading the key gives back
                // what was set; symb then keeps its earlier contents.
                p.symbolType = value;
                Tsymbol* found = nullptr;
                // The set is used here without a check, relying on the one in
                // TSymbolData::setProperty. The symbol is copied because getSymbol may answer with
                // the manager's shared one, which the next lookup overwrites.
                if (styleman->getSymbol(*p.fsd->ssr, value, found)) p.symb.assign(*found);
            },
            [](const TSymbolData& p) { return p.symbolType; }, [standard](Tform) { return standard(); }};
}

}  // namespace

// The "type" row is the one with a side effect: setting it also replaces the part's copy of the
// symbol, while the other rows fill fields of the part and leave that copy alone.
template <>
TpropTable<TSymbolData>& propsOf<TSymbolData>() {
    using P = TSymbolData;
    static TpropTable<P> table({
        {"type", text, symbolType(), Tform::name},
        {"colour", colour, keyField::colour(&P::colour, &P::tint, 0), Tform::nameTint},
        {"size", number, positive(&P::size, &TstyleMan::defSymbolSize), Tform::six},
        {"rotation", number, keyField::number(&P::rotation, 0), Tform::plain},
        {"spacing", number, keyField::number(&P::spacing, 5), Tform::plain},
        {"font", text, keyField::text(&P::fontname, "Arial"), Tform::hidden},
        {"char", text, keyField::text(&P::ch, " "), Tform::hidden},
        {"bold", yesNo, keyField::yesNo(&P::bold, false), Tform::hidden},
        {"italic", yesNo, keyField::yesNo(&P::italic, false), Tform::hidden},
        {"filename", text, keyField::text(&P::filename, ""), Tform::hidden},
        {"transparent", yesNo, keyField::yesNo(&P::transparent, true), Tform::hidden},
    });
    return table;
}

TSymbolData::TSymbolData() { propsOf<TSymbolData>().reset(*this); }

// Both the owner and the set must be in place before the clear, whose reset of "type" looks the
// default symbol up in the owner's set. Cleared first, a new part would be left without a symbol.
// A null sd is allowed and leaves the part without a set.
void TSymbolData::create(Tstyledef* sd) {
    fsd = sd;
    ssr = sd ? sd->ssr : nullptr;
    clear();
}

void TSymbolData::clear() {
    // The symbol set and the bitmap have no row in the table, so the reset would leave them as
    // they were.
    symbolset.clear();
    bm = nullptr;
    propsOf<TSymbolData>().reset(*this);
}

void TSymbolData::setProperty(const std::string& key, const std::string& value) {
    // Every key is dropped without a set, not just "type", so a part made on its own keeps its
    // defaults whatever it is given. Reading keys has no such condition.
    if (!fsd || !fsd->ssr) return;
    propsOf<TSymbolData>().set(*this, key, value);
}

std::string TSymbolData::getProperty(const std::string& key) const { return propsOf<TSymbolData>().get(*this, key); }

// --- fancy line ---

template <>
TpropTable<TFancyLineData>& propsOf<TFancyLineData>() {
    using P = TFancyLineData;
    // A base line of symbols has its symbol part.
    const auto symbolOfBase = [](P& p) { p.baseLine(); };
    // The first list holds the fancy line's own keys, the second its parts by the start of the
    // key, and the last argument the base line with its hook. A key such as "right.effect.width"
    // begins with both "right.effect" and "right", so the longer names stand ahead of the shorter
    // ones; keep that order when adding a part.
    static TpropTable<P> table(
        {
            {"symbol orientation", text,
             keyword(&P::symbolOrientation, &TstyleMan::alignmentCode, &TstyleMan::alignmentName, 0), Tform::name},
            {"has second symbol", yesNo, keyField::yesNo(&P::hassecondsymbol, false), Tform::plain},
            {"curved", yesNo, keyField::yesNo(&P::curved, false), Tform::plain},
            {"max gap", number, keyField::number(&P::maxgap, 10), Tform::hidden},
        },
        {
            part("start", &P::startEnd),
            part("finish", &P::finishEnd),
            part("symbol", &P::symbol),
            part("symbol2", &P::symbol2),
            part("right.effect", &P::righteffect),
            part("left.effect", &P::lefteffect),
            part("centre.effect", &P::centreeffect),
            part("right", &P::right, true, kNone),
            part("left", &P::left, true, kNone),
            part("centre", &P::centre, true, kNone),
        },
        part("", &P::base, true, nullptr, symbolOfBase));
    return table;
}

// Just the own fields are set here. The base line is made when baseLine or a key first needs it.
TFancyLineData::TFancyLineData() { propsOf<TFancyLineData>().reset(*this); }
TFancyLineData::~TFancyLineData() = default;

void TFancyLineData::create(Tstyledef* sd) {
    fsd = sd;
    clear();
}

// The parts are dropped, not emptied, so a reference taken from baseLine before the clear must not
// be used after it.
void TFancyLineData::clear() {
    propsOf<TFancyLineData>().reset(*this);
    propsOf<TFancyLineData>().dropParts(*this);
}

void TFancyLineData::setProperty(const std::string& key, const std::string& value) {
    propsOf<TFancyLineData>().set(*this, key, value);
}

// The base line is made on demand, so the result can be used without a check. Line type 25 draws
// symbols and gets a symbol part at the same time; a later change to another type does not remove
// that part here.
TLineData& TFancyLineData::baseLine() {
    TLineData& line = subPart(base, fsd);
    if (line.linetype == 25) subPart(symbol, fsd);
    return line;
}

std::string TFancyLineData::getProperty(const std::string& key) const {
    return propsOf<TFancyLineData>().get(*this, key);
}

// --- fill ---

namespace {

// The fill type; a fill of symbols has its symbol part.
Tfield<TFillData> fillType() {
    // The keyword field supplies the reset, the text and the default; the parser alone is
    // replaced, and so has to store the type itself.
    Tfield<TFillData> field = keyword(&TFillData::filltype, &TstyleMan::FillCode, &TstyleMan::FillName, 1);
    field.parse = [](TFillData& p, const std::string& value) {
        p.filltype = styleman->FillCode(value);
        // Naming the type is enough to get a symbol part, even if no symbol key follows. Nothing
        // here takes the part away when the type changes again.
        if (p.filltype == 9) subPart(p.symbol, p.fsd);
    };
    return field;
}

// The style number of the second fill; in a resolved style of a set, its style resolved too.
Tfield<TFillData> secondFill() {
    Tfield<TFillData> field = keyField::text(&TFillData::secondfill, "");
    field.parse = [](TFillData& p, const std::string& value) {
        // The text is stored before any early exit, so the key reads back as given even where no
        // style can be resolved.
        p.secondfill = value;
        if (!p.fsd) return;
        // The second style is made once and filled again by later values. Without a set it exists
        // but stays unresolved, so its presence alone does not prove that the reference was found.
        if (!p.secondSD) p.secondSD = std::make_unique<Tstyledef>();
        // Resolving happens when the key is set; a later change to the referenced style shows
        // after the key is set again.
        if (p.fsd->ssr) p.fsd->ssr->resolveReference(*p.secondSD, value);
    };
    return field;
}

}  // namespace

template <>
TpropTable<TFillData>& propsOf<TFillData>() {
    using P = TFillData;
    // "edge tint" and "edge colour" share the field edgetint, so setting one can change what the
    // other gives back. "square spacing" is declared a number but held as a yes/no value. The
    // default opacity and colour come from the style manager, the others are fixed.
    static TpropTable<P> table(
        {
            {"type", text, fillType(), Tform::name},
            {"opacity", integer, keyField::integer(&P::opacity, &TstyleMan::defOpacity), Tform::plain},
            {"colour", colour, keyField::colour(&P::colour, &P::tint, &TstyleMan::defaultColour), Tform::plain},
            {"randomness", number, keyField::number(&P::randomness, 0), Tform::plain},
            {"square spacing", number, keyField::yesNo(&P::squareSpacing, false), Tform::hidden},
            {"dot colour", colour, keyField::colour(&P::dotcolour, &P::dottint, 0), Tform::nameTint},
            {"dot size", number, keyField::number(&P::dotsize, 0.3), Tform::plain},
            {"dot size randomness", number, keyField::number(&P::dotsizerandomness, 0), Tform::plain},
            {"dot space randomness", number, keyField::number(&P::dotspacerandomness, 0), Tform::plain},
            {"dot spacing", number, keyField::number(&P::dotspacing, 1), Tform::plain},
            {"edge width", number, keyField::number(&P::edgewidth, 0), Tform::plain},
            {"edge tint", number, keyField::integer(&P::edgetint, 100), Tform::hidden},
            {"edge colour", colour, keyField::colour(&P::edgecolour, &P::edgetint, 0x00FF00), Tform::nameTint},
            {"edge opacity", integer, keyField::integer(&P::edgeopacity, 10), Tform::plain},
            {"edge graded", yesNo, keyField::yesNo(&P::edgegraded, false), Tform::plain},
            {"edge out", yesNo, keyField::yesNo(&P::edgeout, false), Tform::plain},
            {"has second hatch", yesNo, keyField::yesNo(&P::hassecondhatch, false), Tform::plain},
            {"has second symbol", yesNo, keyField::yesNo(&P::hassecondsymbol, false), Tform::plain},
            {"symbols spill out", yesNo, keyField::yesNo(&P::symbolsspillout, false), Tform::plain},
            {"second fill", text, secondFill(), Tform::hidden},
        },
        {
            part("hatch", &P::hatch),
            part("hatch2", &P::hatch2),
            part("symbol", &P::symbol),
            part("symbol2", &P::symbol2),
        });
    return table;
}

TFillData::TFillData() { propsOf<TFillData>().reset(*this); }
// Defaulted here, where Tstyledef is a complete type, as unique_ptr requires for destroying
// secondSD.
TFillData::~TFillData() = default;

void TFillData::create(Tstyledef* sd) {
    fsd = sd;
    clear();
}

// The second style is no part in the table, so it is released by hand; otherwise the old resolved
// style would stay beside an emptied secondfill.
void TFillData::clear() {
    propsOf<TFillData>().reset(*this);
    propsOf<TFillData>().dropParts(*this);
    secondSD.reset();
}

void TFillData::setProperty(const std::string& key, const std::string& value) {
    propsOf<TFillData>().set(*this, key, value);
}

std::string TFillData::getProperty(const std::string& key) const { return propsOf<TFillData>().get(*this, key); }

// --- text ---

namespace {

// A caption's own keys reach its text part too, which ignores them: the rows, with rows of
// those keys that the schema shows, without a field, their defaults the caption's.
std::vector<Tprop<TFontData>> withCaptionKeys(std::vector<Tprop<TFontData>> rows) {
    // This builds the caption's table from within the building of the text's. Building the
    // caption's must therefore not ask for the text's table, since entering a static's
    // initialisation again on the same thread is undefined.
    for (const Tprop<TcaptionData>& r : propsOf<TcaptionData>().rows) {
        // Rows hidden from the schema, such as the caption's "rotation", get no counterpart here.
        if (!r.shown()) continue;
        // Of the caption's field just the default is taken over, with nothing to reset, parse or
        // read: "line justify" is listed with the caption's 50, but setting it changes no field of
        // the text part.
        Tfield<TFontData> defaultOnly;
        defaultOnly.initial = r.field.initial;
        rows.push_back({r.key, r.type, std::move(defaultOnly), r.show});
    }
    return rows;
}

}  // namespace

template <>
TpropTable<TFontData>& propsOf<TFontData>() {
    using P = TFontData;
    // Font and height take their defaults from the style manager. Both justifications go through
    // the same pair of keyword functions and start at code 0. The caption's rows are appended
    // after those written here.
    static TpropTable<P> table(withCaptionKeys({
        {"font", text, keyField::text(&P::font, &TstyleMan::defFontName), Tform::plain},
        {"bold", yesNo, keyField::yesNo(&P::bold, false), Tform::plain},
        {"italic", yesNo, keyField::yesNo(&P::italic, false), Tform::plain},
        {"outline", yesNo, keyField::yesNo(&P::outline, false), Tform::plain},
        {"underline", yesNo, keyField::yesNo(&P::underline, false), Tform::plain},
        {"colour", colour, keyField::colour(&P::colour, &P::tint, 0), Tform::nameTint},
        {"opacity", integer, keyField::integer(&P::opacity, 100), Tform::plain},
        {"outline colour", colour, keyField::colour(&P::outlinecolour, &P::outlinetint, 0), Tform::nameTint},
        {"outline width", number, keyField::number(&P::outlinewidth, 3), Tform::plain},
        {"height", number, keyField::number(&P::height, &TstyleMan::defFontSize), Tform::six},
        {"hjustify", text, keyword(&P::hJustify, &TstyleMan::JustifyCode, &TstyleMan::JustifyName, 0), Tform::name},
        {"vjustify", text, keyword(&P::vjustify, &TstyleMan::JustifyCode, &TstyleMan::JustifyName, 0), Tform::name},
        {"percent size", number, keyField::integer(&P::percentSize, 100), Tform::hidden},
        {"effect", text,
         keyword(&P::effect, &TstyleMan::TextEffectFromName, &TstyleMan::TextEffectFromCode, 0), Tform::name},
        // Keys of a text's leader arrow that nothing reads any more.
        {"arrow", text, {}, "none"},
        {"arrow path", text, {}, "curved line"},
        {"arrow x", number, {}, "0"},
        {"arrow y", number, {}, "0"},
        {"tip size", number, {}, "5"},
    }));
    return table;
}

TFontData::TFontData() { propsOf<TFontData>().reset(*this); }

void TFontData::create(Tstyledef* sd) {
    fsd = sd;
    clear();
}

void TFontData::clear() { propsOf<TFontData>().reset(*this); }

void TFontData::setProperty(const std::string& key, const std::string& value) {
    propsOf<TFontData>().set(*this, key, value);
}

std::string TFontData::getProperty(const std::string& key) const { return propsOf<TFontData>().get(*this, key); }

// --- panel ---

template <>
TpropTable<TpanelData>& propsOf<TpanelData>() {
    using P = TpanelData;
    // Opacity starts at 100 for a panel by itself; a caption lowers its own panel to 60 after the
    // panel has been made or cleared. Changing the 100 here therefore does not change captions.
    static TpropTable<P> table(
        {
            {"colour", colour, keyField::colour(&P::colour, &P::tint, 0xFFFFFF), Tform::name},
            {"opacity", integer, keyField::integer(&P::opacity, 100), Tform::plain},
            {"vmargin", number, keyField::number(&P::vmargin, 0.8), Tform::plain},
            {"hmargin", number, keyField::number(&P::hmargin, 1.5), Tform::plain},
            {"shadow", number, keyField::number(&P::shadow, 0), Tform::hidden},
            {"type", text, keyword(&P::backType, &TstyleMan::captionbackCode, &TstyleMan::captionbackName, 1),
             Tform::name},
        },
        {part("border", &P::linedata)});
    return table;
}

TpanelData::TpanelData() { propsOf<TpanelData>().reset(*this); }

void TpanelData::create(Tstyledef* sd) {
    fsd = sd;
    // Each create makes a new border line, so a pointer to the former one is no longer valid. The
    // constructor makes none: a panel has its border after create.
    linedata = std::make_unique<TLineData>();
    linedata->create(sd);
    clear();
}

void TpanelData::clear() {
    propsOf<TpanelData>().reset(*this);
    // Unlike the fancy line and the fill, the panel clears its border in place and keeps it, so
    // drawing code still finds one after a clear.
    propsOf<TpanelData>().clearParts(*this);
}

void TpanelData::setProperty(const std::string& key, const std::string& value) {
    propsOf<TpanelData>().set(*this, key, value);
}

std::string TpanelData::getProperty(const std::string& key) const { return propsOf<TpanelData>().get(*this, key); }

// --- arrow ---

namespace {

// Curved only for exactly "yes".
Tfield<TarrowData> arrowCurved() {
    // The comparison is exact, so "Yes" or " yes" gives a straight arrow. Reset, text and default
    // remain those of the common yes/no field.
    Tfield<TarrowData> field = keyField::yesNo(&TarrowData::curved, false);
    field.parse = [](TarrowData& p, const std::string& value) { p.curved = value == "yes"; };
    return field;
}

// The effective colour of a colour text, its tint applied: given back at full tint.
Tfield<TarrowData> arrowColour() {
    // The tint is used up when the colour is parsed, so the text given back names the faded colour
    // with ":100". Setting that text again does not fade the colour a second time, as repeating
    // the first tint would.
    return {[](TarrowData& p) { p.colour = 0; },
            [](TarrowData& p, const std::string& value) { p.colour = styleman->colourFromName(value); },
            [](const TarrowData& p) { return keyText::colour(p.colour, 100); },
            [](Tform) { return keyText::colour(0, 100); }};
}

}  // namespace

template <>
TpropTable<TarrowData>& propsOf<TarrowData>() {
    using P = TarrowData;
    // This table has fields of the arrow alone and no parts. The tip type starts at code 4, and
    // the colour is stored without a tint field, unlike the colours of the other parts.
    static TpropTable<P> table({
        {"type", text, keyword(&P::tipType, &TstyleMan::arrowCode, &TstyleMan::arrowName, 4), Tform::name},
        {"curved", yesNo, arrowCurved(), Tform::plain},
        {"colour", colour, arrowColour(), Tform::name},
        {"line width", number, keyField::number(&P::linewidth, 0.4), Tform::plain},
        {"size", number, keyField::number(&P::size, 3), Tform::plain},
    });
    return table;
}

TarrowData::TarrowData() { propsOf<TarrowData>().reset(*this); }

void TarrowData::create(Tstyledef* sd) {
    fsd = sd;
    clear();
}

void TarrowData::clear() { propsOf<TarrowData>().reset(*this); }

void TarrowData::setProperty(const std::string& key, const std::string& value) {
    propsOf<TarrowData>().set(*this, key, value);
}

std::string TarrowData::getProperty(const std::string& key) const { return propsOf<TarrowData>().get(*this, key); }

// --- caption ---

namespace {

// The label offset; in a point style it moves the point label too, and is given back as that.
Tfield<TcaptionData> offsetY() {
    // A part without a style counts as no point style, which lets the constructor and a caption
    // made by itself use the field.
    const auto isPoint = [](const TcaptionData& p) { return p.fsd && p.fsd->obType == 1; };
    // Just the label offset is reset here; the point label's has its own row, "point offset y". In
    // a point style a reset caption therefore reads back the negated defPointLabelOffset and not
    // 0.
    return {[](TcaptionData& p) { p.labelOffsetY = 0; },
            [isPoint](TcaptionData& p, const std::string& value) {
                p.labelOffsetY = Tos::StrToDoubleUK(value);
                // In a point style "-5" sets both offsets to -5. If "point offset y" is then set
                // to -3, "offset y" reads back -3 while labelOffsetY stays at -5.
                if (isPoint(p)) p.pointLabelOffsetY = p.labelOffsetY;
            },
            [isPoint](const TcaptionData& p) {
                return keyText::number(isPoint(p) ? p.pointLabelOffsetY : p.labelOffsetY);
            },
            [](Tform) { return keyText::number(0); }, true};
}

// These are fixed texts for the schema: the "-8" of point styles matches what a reset gives as
// long as the style manager's defPointLabelOffset is 8.
std::string offsetYDefault(int obType) { return obType == 1 ? "-8" : "0"; }

}  // namespace

template <>
TpropTable<TcaptionData>& propsOf<TcaptionData>() {
    using P = TcaptionData;
    // Panel, arrow and symbol take the keys with their names in front, and the last route leads to
    // the font part, which is why the text table has rows for the caption's keys.
    static TpropTable<P> table(
        {
            {"line justify", number, keyField::number(&P::lineJustify, 50), Tform::plain},
            {"location", text, keyword(&P::location, &TstyleMan::lineJustifyCode, &TstyleMan::lineJustifyName, 1),
             Tform::name},
            {"offset x", number, keyField::number(&P::labeloffsetX, 0), Tform::plain},
            {"offset y", number, offsetY(), offsetYDefault},
            {"point offset y", number,
             keyField::number(&P::pointLabelOffsetY, [](const TstyleMan& sm) { return -sm.defPointLabelOffset; }),
             Tform::hidden},
            {"rotation", number, keyField::number(&P::rotation, 0), Tform::hidden},
        },
        {
            part("panel", &P::panel),
            part("arrow", &P::arrow, false),
            part("symbol", &P::symbol, false, kNone),
        },
        part("", &P::font), true);
    return table;
}

TcaptionData::TcaptionData() { propsOf<TcaptionData>().reset(*this); }
TcaptionData::~TcaptionData() = default;

// The clear deals with parts left from an earlier create; at the first one there are none. Font
// and panel are then made at once, so they exist without any key, while arrow and symbol are not
// made here.
void TcaptionData::create(Tstyledef* sd) {
    fsd = sd;
    clear();
    subPart(font, sd);
    // The panel is made with the 100 of its own table, so the caption's 60 has to be set
    // afterwards.
    subPart(panel, sd).opacity = 60;
}

void TcaptionData::clear() {
    propsOf<TcaptionData>().reset(*this);
    propsOf<TcaptionData>().clearParts(*this);
    // Clearing the parts has put the panel back to 100, so the 60 is set again. The check is
    // needed because create calls this before the first panel exists.
    if (panel) panel->opacity = 60;
}

void TcaptionData::setProperty(const std::string& key, const std::string& value) {
    propsOf<TcaptionData>().set(*this, key, value);
}

std::string TcaptionData::getProperty(const std::string& key) const { return propsOf<TcaptionData>().get(*this, key); }
