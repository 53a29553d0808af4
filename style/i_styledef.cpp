// The resolved style: its general keys, the dispatch of dotted keys to its parts, and the
// storing of changed values.
#include "style/i_styledef.h"

#include <algorithm>

#include "foundation/i_base_os.h"
#include "foundation/i_base_report.h"
#include "style/i_style.h"
#include "style/i_style_keys.h"
#include "style/i_styleset.h"

namespace {

// The object type; a point style has its symbol part.
Tfield<Tstyledef> objectType() {
    Tfield<Tstyledef> field =
        keyField::keyword(&Tstyledef::obType, &TstyleMan::ObjectCode, &TstyleMan::ObjectName, 6);
    field.parse = [](Tstyledef& sd, const std::string& value) {
        sd.obType = styleman->ObjectCode(value);
        if (sd.obType == 1) subPart(sd.Symbol, &sd);
    };
    return field;
}

// "|" in the text stands for a line break.
Tfield<Tstyledef> description() {
    Tfield<Tstyledef> field = keyField::text(&Tstyledef::description, "");
    field.parse = [](Tstyledef& sd, const std::string& value) {
        sd.description = value;
        std::replace(sd.description.begin(), sd.description.end(), '|', '\r');
    };
    field.text = [](const Tstyledef& sd) {
        std::string text = sd.description;
        std::replace(text.begin(), text.end(), '\r', '|');
        return text;
    };
    return field;
}

// A text that is no number leaves the number as it was.
Tfield<Tstyledef> styleNumber() {
    Tfield<Tstyledef> field = keyField::number(&Tstyledef::styleNum, 0);
    field.parse = [](Tstyledef& sd, const std::string& value) { Tos::StrToDoubleUK(value, sd.styleNum); };
    return field;
}

// Also sets the straight preview.
Tfield<Tstyledef> rectangularPreview() {
    Tfield<Tstyledef> field = keyField::yesNo(&Tstyledef::rectangularPreview, true);
    field.parse = [](Tstyledef& sd, const std::string& value) {
        sd.rectangularPreview = Tos::StrAsBool(value);
        sd.straightPreview = sd.rectangularPreview;
    };
    return field;
}

std::string rectangularPreviewDefault(int obType) { return obType == 2 ? "no" : obType == 6 ? "yes" : ""; }

// A value stored as a number with six decimals: a number text of a key the schema types as a
// number, where that key is a part's or a general key that holds a number. (The schema types
// "name", "category", "hidden" and "based on" as numbers too.)
bool isNumberValue(const std::string& key, const std::string& value) {
    if (styleman->PropertyType(key) != keyType::number || !Tos::IsNumericUK(value)) return false;
    if (key.find('.') != std::string::npos) return true;
    const Tprop<Tstyledef>* row = propsOf<Tstyledef>().row(key);
    return row && row->field.number;
}

// The key setColour stands for.
const char* colourKey(TcolourPart part) {
    switch (part) {
        case TcolourPart::fill: return "fill.colour";
        case TcolourPart::line: return "line.colour";
        default: return "symbol.colour";
    }
}

}  // namespace

template <>
TpropTable<Tstyledef>& propsOf<Tstyledef>() {
    using P = Tstyledef;
    using namespace keyType;
    using keyRoute::part;
    static TpropTable<P> table(
        {
            {"type", text, objectType(), Tform::name},
            {"caption", text, keyField::text(&P::caption, &TstyleMan::defLegendCaption), Tform::hidden},
            {"description", text, description(), Tform::hidden},
            {"hidden", number, keyField::yesNo(&P::hidden, false), Tform::hidden},
            {"size on ground", yesNo, keyField::yesNo(&P::sizeOnTheGround, false), Tform::plain},
            {"show in legend", yesNo, keyField::yesNo(&P::showInLegend, true), Tform::plain},
            {"category", number, keyField::text(&P::category, ""), Tform::hidden},
            {"priority", integer, keyField::integer(&P::priority, 0), Tform::plain},
            {"style number", number, styleNumber(), Tform::plain},
            {"preview scale", number, keyField::number(&P::previewscale, 10000), Tform::plain},
            {"rectangular preview", yesNo, rectangularPreview(), rectangularPreviewDefault},
            {"straight preview", yesNo, keyField::yesNo(&P::straightPreview, false), Tform::hidden},
            // Stored with the lines; resolution reads it from them.
            {"based on", number, {}, "none"},
        },
        {
            part("fill", &P::Fill),
            part("line", &P::Line),
            part("symbol", &P::Symbol),
            part("caption", &P::cap),
            part("text", &P::Text),
        });
    return table;
}

Tstyledef::Tstyledef() {
    styleman.get();
    clear();
}

// A freed style never stays the current one.
Tstyledef::~Tstyledef() {
    if (styleman && !styleman->isDefaultStyleDef() && &styleman->styleDef() == this) styleman->setStyleDef(nullptr);
}

void Tstyledef::clear() {
    propsOf<Tstyledef>().dropParts(*this);
    propsOf<Tstyledef>().reset(*this);
    name.clear();
    basedon.clear();
    thisdef.clear();
    basedondef.clear();
    modifiers.clear();
}

void Tstyledef::setProperty(const std::string& key, const std::string& value) {
    if (key == "preview") return;
    std::string applied = value;
    if ((storeValues || storeModifiedValues) && isNumberValue(key, value))
        applied = Tos::DoubleToStrUK(Tos::StrToDoubleUK(value));
    if (storeValues) storeValue(thisdef, key, applied);
    if (storeModifiedValues) storeValue(modifiers, key, applied);
    if (onChanged) onChanged(this);
    propsOf<Tstyledef>().set(*this, key, applied);
}

std::string Tstyledef::getProperty(const std::string& key) const { return propsOf<Tstyledef>().get(*this, key); }

// The fields the parts' "colour" rows read a number text into, set directly; the parts are
// made as their routes make them.
void Tstyledef::setColour(TcolourPart part, TColor colour) {
    if (storeValues || storeModifiedValues || onChanged) {
        setProperty(colourKey(part), std::to_string(colour));
        return;
    }
    const auto paint = [colour](auto& p) {
        p.colour = colour;
        p.tint = 100;
    };
    switch (part) {
        case TcolourPart::fill: paint(subPart(Fill, this)); break;
        case TcolourPart::line: paint(subPart(Line, this).baseLine()); break;
        case TcolourPart::symbol: {
            TSymbolData& symbol = subPart(Symbol, this);
            if (symbol.fsd && symbol.fsd->ssr) paint(symbol);  // as its setProperty, which needs the set
            break;
        }
    }
}

void Tstyledef::refresh() {
    TscopedValue<TNotifyEvent> quiet(onChanged, nullptr);
    if (!ssr) {
        reportWarning("Tstyledef.refresh needs styles");
        return;
    }
    TscopedValue<bool> noStore(storeValues, false);
    TscopedValue<bool> noModifiedStore(storeModifiedValues, false);
    const TStringList mods = modifiers;  // resolution clears the style's own lists
    const int own = ssr->IndexOf(styleNumberOf(uid));
    const bool byNumber = !uid.empty() && own >= 0 && ssr->getrec(own)->obType == obType;
    const bool resolved = byNumber ? ssr->getStyleDef(*this, own, &mods) : ssr->getStyleDef(*this, obType, name, &mods);
    if (resolved) modifiers = mods;
}

void Tstyledef::revert(const std::string& key) {
    if (storeValues) Tos::clearKey(&thisdef, key);
    if (storeModifiedValues) Tos::clearKey(&modifiers, key);
}

// Keeps key's line in list only when the value differs from its inherited or default one.
void Tstyledef::storeValue(TStringList& list, const std::string& key, const std::string& value) const {
    const std::string inherited = styleman->defProp(obType, key, &basedondef);
    Tos::clearKey(&list, key);
    if (value != inherited) list.add(key + "=" + value);
}
