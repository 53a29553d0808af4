// The style manager's lookups: styles of a set found by name, number or type and resolved
// into a caller's style, the styles a style may be based on, and new range styles.
#include <algorithm>
#include <charconv>
#include <set>

#include "foundation/i_base_os.h"
#include "style/i_style.h"
#include "style/i_styledef.h"
#include "style/i_styleset.h"
#include "style/i_symbol.h"
#include "style/i_symbolman.h"

namespace {

std::string basedOnOf(const Tstylerec& rec) { return Tos::ReadS(&rec.a, "based on", ""); }

// Whether basing the style uid on the style at index keeps uid out of every chain: the walk
// from that style's "based on" ends at a reference the set lacks, a value that is no whole
// number, or a loop that does not pass through uid.
bool basingKeepsNoLoop(Tstylesetrec& ssr, int index, const std::string& uid) {
    // The starting style counts as seen, so a loop that comes back to it ends the walk too: from
    // 5, based on 7, based on 5, with uid 3, the second visit to 5 returns true.
    std::set<int> seen = {index};
    std::string value = basedOnOf(*ssr.getrec(index));
    while (isStyleNumber(value)) {
        if (value == uid) return false;
        const int next = ssr.IndexOf(styleNumberOf(value));
        if (next < 0 || !seen.insert(next).second) return true;
        value = basedOnOf(*ssr.getrec(next));
    }
    return true;
}

}  // namespace

bool TstyleMan::getStyle(Tstylesetrec& ssr, const std::string& name, int obtype, Tstyledef& sd) {
    return ssr.getStyleDef(sd, obtype, name);
}

bool TstyleMan::getStyle(Tstylesetrec& ssr, int uid, Tstyledef& sd) {
    // Numbers above 99999 count as not found without a lookup, and sd is then left as it was.
    const int index = uid <= 99999 ? ssr.IndexOf(uid) : -1;
    return index >= 0 && ssr.getStyleDef(sd, index);
}

void TstyleMan::quickGetStyle(Tstylesetrec& ssr, int id, Tstyledef& sd) {
    // A failed lookup falls back to the first style of the set, and an empty set to a cleared
    // style, so the caller is told of no failure.
    if (getStyle(ssr, id, sd)) return;
    if (ssr.getcount() > 0) ssr.getStyleDef(sd, 0);
    else sd.clear();
}

bool TstyleMan::getStyle(Tstylesetrec& ssr, const std::string& name, Tstyledef& sd, const TStringList* modifiers,
                         int obtype, bool allownew) {
    if (!allownew) return ssr.getStyleDef(sd, obtype, name, modifiers);
    if (ssr.IndexOf(obtype, name) >= 0) return ssr.getStyleDef(sd, obtype, name);
    // An unknown name gives a blank style that knows its set, type and name. No record is added to
    // the set, yet the result is true.
    sd.clear();
    sd.ssr = &ssr;
    sd.obType = obtype;
    sd.name = name;
    return true;
}

void TstyleMan::getDefaultStyle(int obType, Tstyledef& sd) {
    // When the set has no unnamed style of the type, the caller keeps this cleared style with its
    // type; otherwise the first one in set order wins.
    sd.clear();
    sd.obType = obType;
    if (!sd.ssr) return;
    Tstylesetrec& ssr = *sd.ssr;
    for (int i = 0; i < ssr.getcount(); ++i) {
        const Tstylerec& rec = *ssr.getrec(i);
        if (rec.obType == obType && Tos::ReadS(&rec.a, "name", "").empty()) {
            ssr.getStyleDef(sd, i);
            return;
        }
    }
}

void TstyleMan::getAllowableBasedOn(Tstylesetrec& ssr, const std::string& uid, TStringList& list) {
    list.clear();
    const int self = isStyleNumber(uid) ? ssr.IndexOf(styleNumberOf(uid)) : -1;
    // The entry must match uid as text, because the loop walk compares texts; a uid spelt
    // otherwise leaves the list empty.
    if (self < 0 || ssr.list[self] != uid) return;
    const int obType = ssr.getrec(self)->obType;
    for (int i = 0; i < ssr.getcount(); ++i) {
        Tstylerec* rec = ssr.getrec(i);
        // If 12 is based on 7, the list for 7 leaves 12 out: the walk from 12 reads "7", which is
        // uid itself.
        if (i == self || rec->obType != obType || !basingKeepsNoLoop(ssr, i, uid)) continue;
        // The record's address travels as the item's number, so it may be used just as long as the
        // record lives.
        list.add(ssr.list[i], reinterpret_cast<std::intptr_t>(rec));
    }
}

void TstyleMan::getTypeList(const std::vector<int>& obTypes, Tstylesetrec* ssr, TStringList& list) {
    list.clear();
    if (!ssr) return;
    for (int i = 0; i < ssr->getcount(); ++i) {
        Tstylerec* rec = ssr->getrec(i);
        // Types above 255 are left out even when obTypes asks for them.
        if (rec->obType <= 255 && std::find(obTypes.begin(), obTypes.end(), rec->obType) != obTypes.end())
            list.add(ssr->list[i], reinterpret_cast<std::intptr_t>(rec));
    }
}

Tstylerec* TstyleMan::addRange(const std::string& typestr, Tstylesetrec& ssr, const TStringList& definition) {
    // Each call adds a record, without looking for one of the same definition.
    Tstylerec* rec = ssr.add(ObjectCode(typestr));
    rec->a.beginUpdate();
    rec->a.clear();
    for (int i = 0; i < definition.count(); ++i) rec->a.add(definition[i]);
    rec->a.endUpdate();
    return rec;
}

TsymbolMan& TstyleMan::symbolMan() {
    if (!symbolMan_) symbolMan_ = std::make_unique<TsymbolMan>();
    return *symbolMan_;
}

// sym is given the manager's one fsym, refilled at every call, so a caller that keeps the symbol
// copies it first, as a style's symbol part does.
bool TstyleMan::getSymbol(Tstylesetrec& ssr, Tstylerec& sr, Tsymbol*& sym) {
    fsym->ssr = &ssr;
    fsym->setdef(sr.a.text());
    for (const auto& element : fsym->elements)
        if (!element->bitmapfile.empty()) element->bm = symbolMan().imagePicture(ssr, element->bitmapfile);
    fsym->fname = Tos::ReadS(&sr.a, "name", "");
    sym = fsym.get();
    return true;
}

bool TstyleMan::getSymbol(Tstylesetrec& ssr, const std::string& name, Tsymbol*& sym) {
    std::int64_t reference = -1;
    // A number too large for 64 bits leaves reference at -1, as from_chars writes nothing on
    // overflow; the name then goes to the basic symbols, like a number the set lacks.
    if (isStyleNumber(name)) std::from_chars(name.data(), name.data() + name.size(), reference);
    if (const int index = reference >= 0 ? ssr.IndexOf(reference) : -1; index >= 0)
        return getSymbol(ssr, *ssr.getrec(index), sym);
    TsymbolMan& man = symbolMan();
    if (!man.hasBasicSymbols()) man.MakeBasicSymbols();
    sym = man.getbasic(name);
    sym->ssr = &ssr;
    return true;
}
