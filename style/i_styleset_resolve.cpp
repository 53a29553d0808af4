// Resolution of a style of the set into a resolved style, and the selection of styles for
// lists. Within one list the first line of a key wins; modifiers come first, then the
// style's own lines, then each "based on" ancestor, nearest first.
#include <algorithm>

#include "foundation/i_base_os.h"
#include "foundation/i_base_text.h"
#include "style/i_style.h"
#include "style/i_style_linekeys.h"
#include "style/i_styledef.h"
#include "style/i_styleset.h"
#include "vector/i_Dra_styleband.h"

namespace {

std::string valueOf(const Tstylerec& rec, const std::string& key) { return Tos::ReadS(&rec.a, key, ""); }

// Appends the non-empty lines whose key thisdef (whose keys are keys) does not hold yet.
void addMissingLines(TStringList& thisdef, TlineKeys& keys, const TStringList& lines) {
    // addIfNew both tests and records the key, so a later line with the same key in this list is
    // left out too.
    for (int i = 0; i < lines.count(); ++i) {
        const std::string& line = lines[i];
        if (!line.empty() && keys.addIfNew(line)) thisdef.add(line);
    }
}

// "based on" naming the unclassified style of the style's own type counts as none.
bool isUnclassified(int obType, const std::string& basedon) {
    // hasDefault is tested first, so unclassifiedName is asked only for types that have a default.
    return styleBand::hasDefault(obType) && basedon == unclassifiedName(obType);
}

// "ab" matches texts that begin with ab, "*ab" those that contain it, and "" or "*" matches
// everything. Case counts here, so a caller that wants to ignore it lowers both sides first.
bool startsWithOrContains(const std::string& text, const std::string& filter) {
    if (filter.empty() || filter == "*") return true;
    if (filter.front() == '*') return text.find(filter.substr(1)) != std::string::npos;
    return text.starts_with(filter);
}

}  // namespace

// An index outside the list returns false and leaves sd as it was.
bool Tstylesetrec::getStyleDef(Tstyledef& sd, int index, const TStringList* modifiers) {
    if (index < 0 || index >= list.count()) return false;
    resolve(sd, *getrec(index), modifiers);
    return true;
}

// Gathers all lines into sd.thisdef first and only then applies them through setProperty. The
// record stays on resolving_ throughout, so a resolveReference call made meanwhile refuses to
// resolve it again.
void Tstylesetrec::resolve(Tstyledef& sd, const Tstylerec& rec, const TStringList* modifiers) {
    resolving_.push_back(&rec);
    sd.clear();
    sd.ssr = this;
    sd.obType = rec.obType;
    sd.uid = rec.uid;
    sd.name = valueOf(rec, "name");
    sd.category = valueOf(rec, "category");
    // Used only while the lines are gathered, which resolves nothing else.
    TlineKeys& keys = resolveKeys_;
    keys.clear();
    // Copies every line, empty ones and repeated keys included, and notes the keys so that lists
    // added later cannot override them.
    const auto addAll = [&sd, &keys](const TStringList& lines) {
        for (int i = 0; i < lines.count(); ++i) {
            sd.thisdef.add(lines[i]);
            keys.addLine(lines[i]);
        }
    };
    if (modifiers) {
        // With modifiers, the record's own lines go through the missing-key test, so a key set by
        // a modifier hides the record's line for it.
        addAll(*modifiers);
        addMissingLines(sd.thisdef, keys, rec.a);
    } else {
        addAll(rec.a);
    }
    gatherLines(sd, rec, keys);
    // Storing values or a change handler may change thisdef while its lines are applied.
    const bool mayChange = sd.storeValues || sd.storeModifiedValues || sd.onChanged;
    // Declared outside the condition because lines may refer to it until the loop ends. When
    // nothing can change thisdef, lines refers to it directly and no copy is made.
    TStringList copy;
    if (mayChange) copy = sd.thisdef;
    const TStringList& lines = mayChange ? copy : sd.thisdef;
    for (int i = 0; i < lines.count(); ++i) {
        const std::string& line = lines[i];
        // Splits at the first '=', so "a=b=c" sets a to "b=c". A line without '=' stays in thisdef
        // but sets nothing.
        const std::size_t eq = line.find('=');
        if (eq != std::string::npos) sd.setProperty(line.substr(0, eq), line.substr(eq + 1));
    }
    resolving_.pop_back();
}

// Follows the "based on" chain from the record, adding each ancestor's lines.
void Tstylesetrec::gatherLines(Tstyledef& sd, const Tstylerec& self, TlineKeys& keys) {
    // sd.basedon keeps only the nearest link, and the unclassified test applies to that link
    // alone. Later links are followed as written in each ancestor.
    sd.basedon = valueOf(self, "based on");
    if (isUnclassified(sd.obType, sd.basedon)) sd.basedon.clear();
    std::vector<std::string> used = {self.uid};
    std::string reference = sd.basedon;
    while (!reference.empty()) {
        // An unknown style number or a link back to the starting record ends the chain; the lines
        // gathered so far stay.
        const int ancestor = IndexOf(styleNumberOf(reference));
        if (ancestor < 0 || getrec(ancestor) == &self) return;
        used.push_back(reference);
        const Tstylerec& rec = *getrec(ancestor);
        addMissingLines(sd.thisdef, keys, rec.a);
        reference = valueOf(rec, "based on");
        // Stops loops that do not pass through the start. If A is based on B, B on C and C on B,
        // used holds A, B and C when "B" comes up again, so B and C are each added once.
        if (std::find(used.begin(), used.end(), reference) != used.end()) return;
    }
}

bool Tstylesetrec::getStyleDef(Tstyledef& sd, int obtype, const std::string& name, const TStringList* modifiers) {
    const int index = IndexOf(obtype, name);
    return index >= 0 && getStyleDef(sd, index, modifiers);
}

// Returns false for an unknown reference and for a style already being resolved, which keeps
// styles that refer to each other from recursing without end. In both cases sd is not touched.
bool Tstylesetrec::resolveReference(Tstyledef& sd, const std::string& reference) {
    const int index = IndexOf(styleNumberOf(reference));
    if (index < 0 || std::find(resolving_.begin(), resolving_.end(), getrec(index)) != resolving_.end()) return false;
    return getStyleDef(sd, index);
}

Tstyledef& Tstylesetrec::apply(Tstylerec& sr, Tstyledef& sd) {
    resolve(sd, sr, nullptr);
    styleman->setStyleDef(&sd);
    return sd;
}

Tstyledef& Tstylesetrec::apply(int obtype, int index) {
    // A negative index gives an empty definition that carries only the type, and lastIndex keeps
    // its value. Any other index must be a position in the list.
    if (index < 0) {
        sd_->clear();
        sd_->obType = obtype;
        return *sd_;
    }
    lastIndex = index;
    return apply(*getrec(index));
}

bool Tstylesetrec::select(const std::vector<int>& obTypes, bool sortByType, bool sortByName, bool sortByCat,
                          bool includeHidden, const std::string& nameStartsWith, const std::string& IdStartsWith) {
    // Cleared before the empty-list test, so a false result always goes with an empty selection.
    selection.clear();
    if (list.count() == 0) return false;
    const std::string nameFilter = lowerAscii(nameStartsWith);
    if (!sortByType) {
        selectPass(obTypes, sortByName, sortByCat, includeHidden, nameFilter, IdStartsWith);
    } else {
        // One pass for each type, in this fixed order, so sorting works within a type and not
        // across them. Types outside these four are not selected in this mode.
        for (const int type : {6, 2, 1, 20})
            if (std::find(obTypes.begin(), obTypes.end(), type) != obTypes.end())
                selectPass({type}, sortByName, sortByCat, includeHidden, nameFilter, IdStartsWith);
    }
    return !selection.empty();
}

// Collects a sort key for each match with its list index as the object, sorts the keys, then reads
// the indexes back. It appends to selection, so the passes of select follow one another.
void Tstylesetrec::selectPass(const std::vector<int>& types, bool sortByName, bool sortByCat, bool includeHidden,
                              const std::string& nameFilter, const std::string& idFilter) {
    const bool nameFiltered = !nameFilter.empty() && nameFilter != "*";
    TStringList keys;
    for (int i = 0; i < list.count(); ++i) {
        const Tstylerec& rec = *getrec(i);
        if (rec.obType > 255 || std::find(types.begin(), types.end(), rec.obType) == types.end()) continue;
        // A missing line reads as "no"; any value other than exactly "no" hides the style.
        if (!includeHidden && Tos::ReadS(&rec.a, "hide in legends", "no") != "no") continue;
        const std::string name = valueOf(rec, "name");
        if (!startsWithOrContains(lowerAscii(name), nameFilter)) continue;
        if (!startsWithOrContains(list[i], idFilter)) continue;
        std::string key;
        // Category "Roads" and name "A1" give "Roads.A1". A name filter adds the name even without
        // sortByName, so matches within a category come in name order.
        if (sortByCat) key = valueOf(rec, "category") + ".";
        if (sortByName || nameFiltered) key += name;
        keys.add(key, i);
    }
    if (sortByName || sortByCat) keys.sort();
    for (int i = 0; i < keys.count(); ++i) selection.push_back(static_cast<int>(keys.object(i)));
}
