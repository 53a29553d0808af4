// The resolved style: its general keys, the dispatch of dotted keys to its parts, and the
// storing of changed values.
#include "style/i_styledef.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "foundation/i_base_os.h"
#include "foundation/i_base_report.h"
#include "foundation/i_base_round.h"
#include "style/i_style.h"
#include "style/i_styleset.h"

namespace {

// A value stored as a number with six decimals. The key schema types every plain key it does
// not name as a number ("name", "category", "hidden", "based on"), so only a number text
// counts, and of the plain keys only those that hold numbers.
bool isNumberValue(const std::string& key, const std::string& value) {
    if (styleman->PropertyType(key) != 6 || !Tos::IsNumericUK(value)) return false;
    return key.find('.') != std::string::npos || key == "style number" || key == "preview scale";
}

// A priority rounded half to even; 0, as for an unreadable number, beyond the whole numbers of int.
int wholePriority(double value) { return std::fabs(value) <= INT_MAX ? roundEven(value) : 0; }

}  // namespace

Tstyledef::Tstyledef() {
    styleman.get();
    clear();
}

// A freed style never stays the current one.
Tstyledef::~Tstyledef() {
    if (styleman && !styleman->isDefaultStyleDef() && &styleman->styleDef() == this) styleman->setStyleDef(nullptr);
}

void Tstyledef::clear() {
    Fill.reset();
    Line.reset();
    Symbol.reset();
    Text.reset();
    cap.reset();
    obType = 6;
    caption = styleman->defLegendCaption;
    description.clear();
    name.clear();
    category.clear();
    previewscale = 10000;
    sizeOnTheGround = false;
    showInLegend = true;
    hidden = false;
    priority = 0;
    styleNum = 0;
    basedon.clear();
    thisdef.clear();
    basedondef.clear();
    modifiers.clear();
    rectangularPreview = true;
    straightPreview = false;
}

void Tstyledef::setProperty(const std::string& key, const std::string& value) {
    if (key == "preview") return;
    std::string applied = value;
    if ((storeValues || storeModifiedValues) && isNumberValue(key, value))
        applied = Tos::DoubleToStrUK(Tos::StrToDoubleUK(value));
    if (storeValues) storeValue(thisdef, key, applied);
    if (storeModifiedValues) storeValue(modifiers, key, applied);
    if (onChanged) onChanged(this);
    if (key == "based on") return;
    std::string head, rest;
    if (cutStyleKey(key, head, rest))
        setPartProperty(head, rest, applied);
    else
        setGeneralProperty(key, applied);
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

void Tstyledef::setGeneralProperty(const std::string& key, const std::string& value) {
    if (key == "type") {
        obType = styleman->ObjectCode(value);
        if (obType == 1) subPart(Symbol, this);
    } else if (key == "caption") caption = value;
    else if (key == "description") {
        description = value;
        std::replace(description.begin(), description.end(), '|', '\r');
    } else if (key == "hidden") hidden = Tos::StrAsBool(value);
    else if (key == "size on ground") sizeOnTheGround = Tos::StrAsBool(value);
    else if (key == "show in legend") showInLegend = Tos::StrAsBool(value);
    else if (key == "category") category = value;
    else if (key == "priority") priority = wholePriority(Tos::StrToDoubleUK(value));
    else if (key == "style number") Tos::StrToDoubleUK(value, styleNum);
    else if (key == "preview scale") previewscale = Tos::StrToDoubleUK(value);
    else if (key == "rectangular preview") {
        rectangularPreview = Tos::StrAsBool(value);
        straightPreview = rectangularPreview;
    } else if (key == "straight preview") straightPreview = Tos::StrAsBool(value);
}

// The second fill's style, resolved from the set; it keeps its content when the set has no
// such style or when that style is being resolved already.
void Tstyledef::resolveSecondFill(const std::string& reference) {
    if (!Fill->secondSD) Fill->secondSD = std::make_unique<Tstyledef>();
    if (ssr) ssr->resolveReference(*Fill->secondSD, reference);
}

void Tstyledef::setPartProperty(const std::string& head, const std::string& rest, const std::string& value) {
    if (head == "fill") {
        subPart(Fill, this).setProperty(rest, value);
        if (rest == "second fill") resolveSecondFill(value);
    } else if (head == "line") subPart(Line, this).setProperty(rest, value);
    else if (head == "symbol") subPart(Symbol, this).setProperty(rest, value);
    else if (head == "caption") subPart(cap, this).setProperty(rest, value);
    else if (head == "text") subPart(Text, this).setProperty(rest, value);
}
