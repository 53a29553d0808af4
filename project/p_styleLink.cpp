/*
 * Works out a style number for each object of a layer or live layer, loads that style into a
 * shared definition together with the object's own changes, and reads and writes the settings
 * behind this as key=value text. Settings arrive through setProperty, and saveToIni writes them
 * back in the same text forms. A draw needs prepareToDraw first, because it resolves the style
 * field, renews the id-to-style table and prepares the modifiers; applyStyle then runs object by
 * object. Between objects, lastStyle, lastType and the last rotation and point height describe
 * what fsd holds, so they have to change together with it.
 */
#include "project/p_styleLink.h"

#include <algorithm>
#include <unordered_map>

#include "foundation/i_base_os.h"
#include "foundation/i_base_text.h"
#include "foundation/i_base_trig.h"
#include "foundation/i_base_view.h"
#include "project/p_layerFile.h"
#include "project/p_layer.h"
#include "project/p_livelayer.h"
#include "project/p_map.h"
#include "project/p_project.h"
#include "style/i_style.h"
#include "style/i_styledef.h"
#include "style/i_styleset.h"
#include "vector/i_Dra_layer.h"
#include "vector/i_Dra_read.h"

namespace {

// Stays in front of the column name in styleField: "number by data:external:Code" is split at its
// first colon only, which leaves "external:Code", and prepareToDraw tests for this prefix.
constexpr const char* kExternalPrefix = "external:";
// The option words of "style option", by option.
constexpr const char* kStyleOptionWords[] = {"internal", "one style", "number by data", "name by data", "mastermap"};
// Caption choices whose text carries a field: labelOptionText writes a colon and labelField after
// these three, and the last also makes setLabelOption split the field into items.
constexpr int kDataChoice = 21, kExternalChoice = 22, kMultipleChoice = 23;

std::string twoDecimals(double v) { return Tos::DoubleToStrUK(v, 2); }
// A label number of the layer section: at most that many decimals, trailing zeros dropped.
std::string labelNumber(double v, int decimals) { return Tos::DoubleToStringUK(v, decimals); }

// The text before the first colon and the text after it (empty without a colon).
std::pair<std::string, std::string> splitAtColon(const std::string& s) {
    // Only the first colon counts, so a field may hold colons of its own.
    const std::size_t colon = s.find(':');
    if (colon == std::string::npos) return {s, {}};
    return {s.substr(0, colon), s.substr(colon + 1)};
}

// The band of an object type's style numbers as the link adds it.
int bandOf(int obType) {
    // Must stay the reverse of typeOfBand: type 2 gives 10000 here, and 10000 to 19999 give type 2
    // there.
    switch (obType) {
        case 1: return 20000;
        case 2: return 10000;
        case 20: return 30000;
        default: return 0;
    }
}

// The object type a "one style" number applies to, by its ten-thousands band.
int typeOfBand(int number) {
    // For example 20015 / 10000 is 2, so the number applies to type 1; numbers below 10000 and
    // from 40000 up fall to type 6.
    switch (number / 10000) {
        case 1: return 2;
        case 2: return 1;
        case 3: return 20;
        default: return 6;
    }
}

// Each step may be missing, and then the answer is null. The set stays owned by the map; callers
// get a plain pointer.
Tstylesetrec* projectStyleSet() { return project && project->fmap ? project->fmap->ssr.get() : nullptr; }

}  // namespace

TstyleLink::TstyleLink() : labelSd(std::make_unique<Tstyledef>()) {
    labelSd->storeValues = true;
    // A link can be made before os exists, so the text has a fixed fallback.
    unknownStr = os ? os->wd("styles", "unknown style") : "unknown style";
    clear();
}

// Defined here because the header only declares Tstyledef, and the unique_ptr to it needs the full
// type to delete it.
TstyleLink::~TstyleLink() = default;

void TstyleLink::clear() {
    for (auto& slot : fmods) slot.reset();
    labelCircleColour = labelCircleColour2 = 16777215;
    labelCircleopacity = 100;
    labelDiameter = 10;
    // The constant internal is 0, which also means no label for labelOption and ownCaption for
    // labelStyleOption.
    labelOption = labelStyleOption = styleOption = internal;
    labelHidden = false;
    // idStyles_ is not touched here; prepareToDraw sees that the line count differs from
    // indexedIdStyles_ and makes the table again.
    IdStyleList.clear();
    styleField.clear();
    labelField.clear();
    labeldropin = 0;
    labeldropOut = defaultDropOut;
    lastStyle = -1;
    criteria.clear();
    labelFields.clear();
    ExtLabelFields.clear();
    // Without a project map the former pointer stays, so ssr is replaced but not set to null here.
    if (Tstylesetrec* set = projectStyleSet()) ssr = set;
}

bool TstyleLink::getlabelvis() const {
    if (labelHidden) return false;
    if (!project || !project->fmap) return true;
    const double s = project->fmap->view->scale();
    // The range is half open: with drop in 1000 and drop out 5000, scale 1000 shows labels and
    // scale 5000 does not.
    return labeldropin <= s && s < labeldropOut;
}

std::string TstyleLink::stylename(int id) const {
    if (!ssr) return {};
    const int index = ssr->IndexOf(static_cast<std::int64_t>(id));
    return index < 0 ? std::string() : ssr->getname(index);
}

// --- style numbers ---

std::string TstyleLink::styleData(Tgob& g, bool viaRow) {
    // For the two data options styleValue is a column position, not a style number: a column of
    // the object's own data here, of the external table in the next line.
    if (!styleExternal) return g.getcol(styleValue);
    if (viaRow) return externalRowValue(g, styleValue);
    return std::string(idStyles_.value(listAnswer(g).entry));
}

TstyleLink::TlistAnswer TstyleLink::answerOf(const std::string& linkValue) const {
    const int entry = idStyles_.find(linkValue);
    // The number is converted along with the lookup, so a kept answer spares later draws both
    // steps.
    return {entry, os->StrToInt(std::string(idStyles_.value(entry)))};
}

TstyleLink::TlistAnswer TstyleLink::listAnswer(Tgob& g) {
    std::string linkValue = externalLinkValue(g);
    // Objects beyond the size that prepareToDraw gave kept_ still get a right answer; it is just
    // not stored.
    if (g.index >= kept_.size()) return answerOf(linkValue);
    TkeptAnswer& kept = kept_[g.index];
    // The link value is read afresh on each call and compared, so an object whose link value
    // changed is looked up again; only the table search is saved.
    if (!kept.valid || kept.linkValue != linkValue) {
        // The lookup has to come before the move below, which empties linkValue.
        kept.answer = answerOf(linkValue);
        kept.linkValue = std::move(linkValue);
        kept.valid = true;
    }
    return kept.answer;
}

int TstyleLink::bareStyleNumber(Tgob& g, bool listing) {
    switch (styleOption) {
        // With style 10005 styleValueType is 2, so type 2 objects get 10005 and objects of other
        // types keep their stored number.
        case oneStyle: return g.obType() == styleValueType ? styleValue : g.styleNumber;
        // Drawing takes the number from the id-to-style list; listing reads the external row
        // directly, and so does not depend on that list.
        case numberByData: return styleExternal && !listing ? listAnswer(g).number : os->StrToInt(styleData(g, listing));
        case nameByData: {
            if (!ssr || ssr->getcount() == 0) return 0;
            const std::string name = styleData(g, false);
            // An empty name and a name the set lacks (a negative index) both end at position 0,
            // which exists because an empty set has already returned.
            const int position = name.empty() ? 0 : std::max(0, ssr->IndexOf(g.obType(), name));
            return os->StrToInt(ssr->list[position]);
        }
        default: return g.styleNumber;
    }
}

// Kept answers hold entry positions in the old table, so they cannot outlive it. prepareToDraw
// calls this before it sizes kept_, as the clearing would undo the sizing.
void TstyleLink::indexIdStyles() {
    idStyles_.assign(IdStyleList);
    indexedIdStyles_ = IdStyleList.count();
    kept_.clear();
}

// The object's type decides the band, whatever band the data names: 20012 read for a type 2 object
// becomes 12 + 10000 = 10012.
int TstyleLink::getStyleNumber(Tgob& g) { return bareStyleNumber(g, false) % 10000 + bandOf(g.obType()); }

std::string TstyleLink::styleNameOf(int n) const {
    const std::string name = stylename(n);
    return name.empty() ? unknownStr + " (" + std::to_string(n) + ")" : name;
}

// The items of list and the counts in styleCnt run in parallel, and indexOf maps a number to their
// common position. Numbers are counted as bareStyleNumber gives them, before the band is added.
void TstyleLink::getStyleNames(TStringList& list, bool selectedOnly) {
    list.clear();
    styleCnt.clear();
    std::unordered_map<int, int> indexOf;  // style number: its item
    const auto take = [&](TgobArray& g) {
        for (int i = 0; i < g.getcount(); ++i) {
            Tgob& ob = *g.getItem(i);
            if (selectedOnly && ob.state != 3) continue;
            const int n = bareStyleNumber(ob, true);
            // list.count() is taken before the item is added, so it is the new item's position.
            // Numbers 5, 7, 5 give positions 0, 1, 0 and the counts 2 and 1.
            const auto [at, added] = indexOf.try_emplace(n, list.count());
            if (added) {
                Tos::addListID(&list, stylename(n), n);
                styleCnt.push_back(0);
            }
            ++styleCnt[static_cast<std::size_t>(at->second)];
        }
    };
    // The live layer goes first. For a layer, its files share one map, so a style used in two
    // files is a single item with the summed count.
    if (livelayer) take(*livelayer);
    else if (layer && layer->fileclass == 1)
        for (const auto& file : layer->files)
            if (file->dra) take(*file->dra);
}

// --- drawing ---

void TstyleLink::prepareToDraw(TgobArray& g) {
    // While printing, the used styles build up over several calls. Otherwise the list, its set and
    // lastUsed_ are reset together: a lastUsed_ left behind would make noteUsed skip that number
    // and leave it out of the new list.
    if (!printing) {
        stylesUsed.clear();
        used_.clear();
        lastUsed_ = -1;
        styleNumbersPresent.clear();
    }
    // A last rotation that is not 0 makes applyStyle write the rotation of the first point or text
    // even when it is 0.
    lastrotation = -1;
    lastTextHeight = lastPointHeight = 0;
    // No longer matching the type makes the first object load its style afresh, even if its number
    // equals lastStyle.
    lastType = -1;
    const bool byData = styleOption == numberByData || styleOption == nameByData;
    if (styleOption == oneStyle) {
        styleValue = os->StrToInt(styleField);
        // This changes the setting itself, not just this draw: a later saveToIni writes
        // "internal".
        if (!ssr || ssr->IndexOf(static_cast<std::int64_t>(styleValue)) < 0) styleOption = internal;
        else styleValueType = typeOfBand(styleValue);
    } else if (byData) {
        styleExternal = styleField.starts_with(kExternalPrefix);
        if (!styleExternal || !externalData) styleValue = g.columns() ? g.columns()->indexOf(styleField) : -1;
    }
    // The list changes only by being emptied and made again.
    if (prepareExternal() || IdStyleList.count() != indexedIdStyles_) indexIdStyles();
    // A kept answer for each object while styles come from the list.
    if (byData && styleExternal && kept_.size() < static_cast<std::size_t>(g.getcount()))
        kept_.resize(static_cast<std::size_t>(g.getcount()));
    // A field that was not found, -1, is read as column 0 from here on.
    if (byData) styleValue = std::max(styleValue, 0);
    usesMods = false;
    for (auto& mod : fmods)
        if (mod && mod->option != TmodRec::none) {
            // Each active modifier is prepared before applyStyle asks it for a size or colour;
            // usesMods lets applyStyle pass over the slots when there is none.
            mod->prepareToDraw(g);
            usesMods = true;
        }
}

void TstyleLink::noteUsed(int n) {
    // Neighbouring objects often share a style, so a repeat ends here without a set lookup. The
    // set finds the other repeats, while stylesUsed keeps the order of meeting.
    if (n == lastUsed_) return;
    lastUsed_ = n;
    if (used_.insert(n).second) stylesUsed.add(std::to_string(n));
}

bool TstyleLink::applyStyle(Tgob& g, bool forLabels, bool inView) {
    // Reset before the style number is worked out, since that may already need this object's
    // external row.
    externalFound = false;
    const int n = getStyleNumber(g);
    bool answer = true;
    // Called last in the conditions below, so it runs only once a test has failed. For a layer it
    // ends the call; for the live layer the answer becomes false but loading goes on.
    const auto refuse = [&] {
        answer = false;
        return livelayer != nullptr;  // the live layer still loads the style
    };
    if (criteria.Styleswanted.count() > 0 && criteria.Styleswanted.indexOf(std::to_string(n)) < 0 && !refuse())
        return false;
    if (criteria.count() > 0 && !criteria.MeetsSpatialCriteria(g.obType(), g.xy, g.x1, g.y1, g.x2, g.y2) &&
        !refuse())
        return false;
    // Comes after the criteria, so styles of objects a layer refuses are not noted. The notDraw
    // return precedes the test of fsd, so getInView works without a definition to load into.
    if (inView) {
        noteUsed(n);
        if (notDraw) return answer;
    }
    if (!fsd) return false;
    Tstyledef& sd = *fsd;
    if (n != lastStyle || g.obType() != lastType || g.obType() == 20) {
        if (ssr) styleman->quickGetStyle(*ssr, n, sd);
        else sd.clear();
        // With a boundary definition, type 6 objects lose their own line, except when the call is
        // for labels. It has to follow the loading, which would put the style's line type back.
        if (!forLabels && g.obType() == 6 && !boundaryDef.empty()) sd.setProperty("line.type", "none");
        if (forLabels && labelStyleOption == labelStyle) sd.clear();
        styleman->setStyleDef(&sd);
        lastStyle = n;
        lastType = g.obType();
    }
    // Runs for each object, reloaded or not, because two objects of one style can have different
    // data values.
    if (usesMods)
        for (int slot = 0; slot < kModSlots; ++slot) {
            TmodRec* mod = fmods[static_cast<std::size_t>(slot)].get();
            if (!mod || mod->option == TmodRec::none) continue;
            if (slot == kHideEdgeSlot) {
                if (mod->hideEdge && g.obType() == 6) sd.setProperty(modSlots[slot].property, "none");
            } else if (mod->isSize()) {
                sd.setProperty(modSlots[slot].property, Tos::DoubleToStrUK(mod->getSize(g), 6));
            } else {
                sd.setColour(*modSlots[slot].colourPart, mod->getColour(g));
            }
        }
    if (g.obType() == 1) {
        // The rotation is written when this object or the one before it has one. After a point at
        // 45, a point at 0 must write "0.00", or it would keep the 45 in sd.
        if (g.textrotation() != 0 || lastrotation != 0) sd.setProperty("symbol.rotation", twoDecimals(g.textrotation()));
        // prepareToDraw sets lastPointHeight to 0, so points without a height leave the size alone
        // until one with a height has been drawn; the next one without then gets the default size.
        if (g.textheight() != 0 || lastPointHeight != 0)
            sd.setProperty("symbol.size", twoDecimals(g.textheight() != 0 ? g.textheight() : styleman->defSymbolSize));
        lastPointHeight = g.textheight();
    } else if (g.obType() == 20) {
        if (g.textrotation() != 0 || lastrotation != 0) sd.setProperty("text.rotation", twoDecimals(g.textrotation()));
        lastTextHeight = g.textheight();
    }
    lastrotation = g.textrotation();
    if (labelOption == 9) g.setLastStyleName(sd.name);
    // A hidden style is loaded all the same, but the object is reported as not to be drawn.
    return sd.hidden ? false : answer;
}

void TstyleLink::getInView(Tview& view, TgobArray& g) {
    prepareToDraw(g);
    // With this set, applyStyle returns once the number is noted and fsd stays as it was. It must
    // be cleared again after the loop, or later draws would load no styles.
    notDraw = true;
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    view.RotatedExtent(x1, y1, x2, y2);
    for (int i = 0; i < g.getcount(); ++i) {
        Tgob& ob = *g.getItem(i);
        if (trig->ExtentsIntersect(ob.x1, ob.y1, ob.x2, ob.y2, x1, y1, x2, y2)) applyStyle(ob, false, true);
    }
    notDraw = false;
}

// --- keys ---

void TstyleLink::setStyleOption(const std::string& value) {
    // The kept answers belong to the former option and field.
    kept_.clear();
    // Returns before styleField is cleared; the old field stays but is neither used in drawing nor
    // saved while the option is internal.
    if (value == kStyleOptionWords[internal]) {
        styleOption = internal;
        return;
    }
    styleField.clear();
    const auto [word, field] = splitAtColon(value);
    // A word that matches none leaves styleOption as it was, while the field is still replaced.
    for (int option = oneStyle; option <= mastermap; ++option)
        if (word == kStyleOptionWords[option]) styleOption = option;
    styleField = field;
}

void TstyleLink::setLabelOption(const std::string& value) {
    labelField.clear();
    const auto [choice, field] = splitAtColon(value);
    labelOption = styleman->captionChoiceCode(choice);
    // Kept whole even for a multiple choice, so labelOptionText can write back the same text.
    labelField = field;
    if (labelOption != kMultipleChoice) return;
    ExtLabelFields.clear();
    labelFields.clear();
    std::string rest = field;
    while (!rest.empty()) {
        const std::string itemText = Tos::GetnextEx(rest, '|');  // an item holding "|" is quoted
        const auto [name, itemField] = splitAtColon(itemText);
        // An item with a colon is listed by its field, one without by its choice name; the choice
        // code goes with it either way. So "default" is listed as "default", and an item ending in
        // ":Name" as "Name".
        Tos::addListID(&labelFields, itemText.find(':') == std::string::npos ? name : itemField,
                       styleman->captionChoiceCode(name));
    }
    // One list for each label item, at the same position.
    ExtLabelFields.resize(static_cast<std::size_t>(labelFields.count()));
}

// Takes three forms: empty for the object's own caption, "circle" with settings, or a style
// definition with its lines joined by bars.
void TstyleLink::setLabelStyle(const std::string& value) {
    if (value.empty()) {
        labelStyleOption = ownCaption;
        return;
    }
    if (value.starts_with("circle")) {
        labelStyleOption = labelCircles;
        // labelStyleText leaves out an opacity of 100, so a missing entry has to mean 100.
        labelCircleopacity = 100;
        std::string rest = value;
        // Drops the leading "circle" item, leaving the key=value entries.
        Tos::getnext(rest);
        while (!rest.empty()) {
            const std::string entry = Tos::getnext(rest);
            const std::size_t eq = entry.find('=');
            if (eq == std::string::npos) continue;
            const std::string key = Tos::Trim(entry.substr(0, eq)), v = Tos::Trim(entry.substr(eq + 1));
            if (key == "diameter") {
                if (!Tos::StrToDoubleUK(v, labelDiameter)) labelDiameter = 10;
            } else if (key == "colour") {
                // Sets both colours, so a "bottom colour" entry takes effect only after this one;
                // labelStyleText writes them in that order.
                labelCircleColour = labelCircleColour2 = styleman->colourFromName(v);
            } else if (key == "bottom colour") {
                labelCircleColour2 = styleman->colourFromName(v);
            } else if (key == "opacity") {
                // Held to the range, so 140 becomes 100 and -5 becomes 0.
                labelCircleopacity = std::clamp(os->StrToInt(v), 0, 100);
            }
        }
        return;
    }
    labelStyleOption = labelStyle;
    labelSd->clear();
    // labelStyleText writes these lines back, so none of the former definition may remain.
    labelSd->thisdef.clear();
    labelSd->ssr = ssr;
    // The definition is left empty, which labelStyleText writes as "default" again.
    if (value == "default") return;
    TStringList lines;
    lines.setText(Tos::deBarText(value));
    for (int i = 0; i < lines.count(); ++i) {
        const std::size_t eq = lines[i].find('=');
        if (eq == std::string::npos) continue;
        // No style key begins "circle"; a definition written with such a line first reads back as circles.
        const std::string key = Tos::Trim(lines[i].substr(0, eq));
        if (!key.starts_with("circle")) labelSd->setProperty(key, Tos::Trim(lines[i].substr(eq + 1)));
    }
}

void TstyleLink::setModifier(int slot, const std::string& value) {
    auto& mod = fmods[static_cast<std::size_t>(slot)];
    // An empty value removes the modifier; this is how loadFromIni clears slots whose key the
    // section lacks.
    if (value.empty()) {
        mod.reset();
        return;
    }
    if (!mod) mod = std::make_unique<TmodRec>(this, slot);
    if (slot == kHideEdgeSlot) {
        mod->option = TmodRec::hideEdgeOption;
        // Any value but "yes" keeps the modifier with hideEdge false; applyStyle then changes
        // nothing and saveToIni writes no line for it.
        mod->hideEdge = value == "yes";
    } else {
        mod->setdef(value);
    }
}

// The loaders all pass their keys through here, so defaults and converted older values are read
// just like saved ones. The boundary is stored as a whole "smart boundary=" line, ready for
// saveToIni.
void TstyleLink::setProperty(const std::string& key, const std::string& value) {
    const auto number = [&] { return Tos::StrToDoubleUK(value); };  // unreadable numbers become 0
    if (key == "style option") setStyleOption(value);
    else if (key == "smart boundary") boundaryDef = value.empty() ? std::string() : "smart boundary=" + value;
    else if (key == "label drop in") labeldropin = number();
    else if (key == "label drop out") labeldropOut = number();
    else if (key == "x offset") offsetXmm = number();
    else if (key == "y offset") offsetYmm = number();
    else if (key == "label hidden") labelHidden = value == "yes";
    else if (key == "multi-label centred") multiLabelCentred = value == "yes";
    else if (key == "label style") setLabelStyle(value);
    else if (key == "label option") setLabelOption(value);
    else
        for (int slot = 0; slot < kModSlots; ++slot)
            if (key == modSlots[slot].key) setModifier(slot, value);
}

void TstyleLink::setProperties(const TStringList* list) {
    if (!list) return;
    for (int i = 0; i < list->count(); ++i) {
        const std::string& line = (*list)[i];
        // Splits at the first equals sign only: "label style=caption.hjustify=left" gives the key
        // "label style" and the value "caption.hjustify=left".
        const std::size_t eq = line.find('=');
        if (eq != std::string::npos) setProperty(line.substr(0, eq), line.substr(eq + 1));
    }
    criteria.loadFromList(list);
}

void TstyleLink::loadLabelKeys(const std::string& group, const TQVini& ini) {
    const TStringList* section = ini.getSection(group);
    static constexpr const char* keys[][2] = {
        {"label drop in", "0"},       {"label drop out", "10000000"}, {"label hidden", "no"},
        {"label style", ""},          {"label option", "default"},    {"multi-label centred", "no"},
        {"x offset", "0"},            {"y offset", "0"}};
    // Each key is set, with its default when the section lacks it, so the offsets and label style
    // that clear leaves alone do not survive from an earlier load.
    for (const auto& [key, fallback] : keys) setProperty(key, Tos::ReadS(section, key, fallback));
}

// Turns the older label keys into current ones and hands them to setProperty. Apart from the label
// option, a key at its default is not passed on, so the link keeps the value it had.
void TstyleLink::loadOldLabelKeys(const std::string& group, const TQVini& ini) {
    const TStringList* section = ini.getSection(group);
    const auto read = [&](const char* key, const char* fallback) { return Tos::ReadS(section, key, fallback); };
    if (const std::string v = read("label drop in scale", "0"); v != "0") setProperty("label drop in", v);
    if (const std::string v = read("label drop out scale", "10000000"); v != "10000000")
        setProperty("label drop out", v);
    const std::string label = read("label", "Display label");
    setProperty("label option", label == "No label" ? "none" : label == "Display label" ? "default" : label);
    if (const std::string v = read("label x", "0"); v != "0") setProperty("x offset", v);
    // The older y offset runs the other way, so its sign is turned: "2.5" becomes "-2.50".
    if (const std::string v = read("label y", "0"); v != "0")
        setProperty("y offset", twoDecimals(-Tos::StrToDoubleUK(v)));
    if (const std::string v = lowerAscii(read("label justify", "centre")); v != "centre")
        setProperty("label style", "caption.hjustify=" + v);
    const std::string styles = read("styles", "");
    if (styles.empty() || !project) return;
    const std::string file = os->detoken(project->fdir, styles);
    // The length test keeps the subtraction of 3 below from wrapping round on a very short name.
    if (!os->FileExists(file) || file.size() < 3) return;
    // The older style file's converted twin; made from it by the importer of older style files.
    const std::string twin = file.substr(0, file.size() - 3) + "QVstyles";
    // Only the path is noted here; the styles are not loaded.
    if (os->FileExists(twin)) importedStyles = twin;
}

void TstyleLink::loadFromIni(const std::string& group, const TQVini& ini) {
    const TStringList* section = ini.getSection(group);
    setProperty("style option", Tos::ReadS(section, "style option", "internal"));
    setProperty("smart boundary", Tos::ReadS(section, "smart boundary", ""));
    // The older keys are read only for a layer; a live layer reads the current ones in either
    // mode.
    if (layer && project && project->qv3mode) loadOldLabelKeys(group, ini);
    else loadLabelKeys(group, ini);
    for (const TmodSlot& slot : modSlots) setProperty(slot.key, Tos::ReadS(section, slot.key, ""));
    criteria.loadFromIni(group, ini);
}

// Must match what setLabelOption splits: the choice name, then a colon and the field for the
// choices that have one.
std::string TstyleLink::labelOptionText() const {
    const std::string name = styleman->captionChoiceName(labelOption);
    if (labelOption == kDataChoice || labelOption == kExternalChoice || labelOption == kMultipleChoice)
        return name + ":" + labelField;
    return name;
}

std::string TstyleLink::labelStyleText() const {
    if (labelStyleOption == labelCircles) {
        std::string s = "circle,diameter=" + labelNumber(labelDiameter, 1) +
                        ",colour=" + styleman->colourNameFromRGB(labelCircleColour);
        // The bottom colour is also written when only the opacity differs, even if both colours
        // are the same.
        if (labelCircleColour2 != labelCircleColour || labelCircleopacity != 100)
            s += ",bottom colour=" + styleman->colourNameFromRGB(labelCircleColour2);
        if (labelCircleopacity != 100) s += ",opacity=" + std::to_string(labelCircleopacity);
        return s;
    }
    std::string s;
    for (int i = 0; i < labelSd->thisdef.count(); ++i) s += (i ? "|" : "") + labelSd->thisdef[i];
    // An empty text would read back as the object's own caption, so an empty definition is written
    // as a word.
    return s.empty() ? "default" : s;
}

void TstyleLink::saveToIni(TStringList& out) const {
    // Names come from other people's files: a line break in one never splits a line.
    TStringList list;
    list.add("style option=" + std::string(kStyleOptionWords[styleOption]) +
             (styleOption == internal || styleOption == mastermap ? std::string() : ":" + styleField));
    // Already holds its key, so it is added as it stands.
    if (!boundaryDef.empty()) list.add(boundaryDef);
    if (labelOption != 1) list.add("label option=" + labelOptionText());
    if (labelOption == kMultipleChoice && multiLabelCentred) list.add("multi-label centred=yes");
    // Without a label option none of these are written, so the drop scales, offsets and label
    // style are not kept in the file.
    if (labelOption != 0) {
        if (labeldropin > 0) list.add("label drop in=" + labelNumber(labeldropin, 2));
        if (labeldropOut < defaultDropOut) list.add("label drop out=" + labelNumber(labeldropOut, 2));
        if (offsetXmm != 0) list.add("x offset=" + labelNumber(offsetXmm, 2));
        if (offsetYmm != 0) list.add("y offset=" + labelNumber(offsetYmm, 2));
        if (labelHidden) list.add("label hidden=yes");
        if (labelStyleOption != ownCaption) list.add("label style=" + labelStyleText());
    }
    // Stops before the hide edge slot, which has no definition text and is written as a plain
    // "yes" below.
    for (int slot = 0; slot < kHideEdgeSlot; ++slot) {
        const TmodRec* mod = fmods[static_cast<std::size_t>(slot)].get();
        if (mod && mod->option != TmodRec::none) list.add(std::string(modSlots[slot].key) + "=" + mod->getdef());
    }
    if (const TmodRec* hide = fmods[kHideEdgeSlot].get(); hide && hide->hideEdge)
        list.add(std::string(modSlots[kHideEdgeSlot].key) + "=yes");
    // Added before the loop below, so line breaks in the criteria become spaces too and each entry
    // stays one line of the section.
    criteria.savetoList(list);
    for (int i = 0; i < list.count(); ++i) {
        std::string line = list[i];
        std::replace(line.begin(), line.end(), '\r', ' ');
        std::replace(line.begin(), line.end(), '\n', ' ');
        out.add(line);
    }
}
