/*
 * Manages the symbol styles in a style set and the built-in symbols. The built-in ones are made
 * one after another in the working symbol symb, and the text of each goes to the store, from which
 * lookups read it back; basicSymbols keeps just names and ids in memory. getbasic fills the same
 * symb, so a rebuild also overwrites what it returned. With no store, names can still be found but
 * their definitions read as empty.
 */
#include "style/i_symbolman.h"

#include <optional>
#include <utility>

#include "foundation/i_base_ini.h"
#include "foundation/i_base_os.h"
#include "style/i_styleset.h"
#include "style/i_symbol_basic.h"

namespace {

constexpr const char* kSection = "symbols";
constexpr const char* kFallbackSymbol = "solid circle";

std::string nameOf(const Tstylerec& sr) { return Tos::ReadS(&sr.a, "name", ""); }

// Applies an element text: items key=value cut at ",", an item beginning "xy" running to
// the end; double quotes are dropped.
void applyElementText(Telement& e, std::string rest) {
    while (!rest.empty()) {
        std::string item;
        const std::size_t comma = rest.find(',');
        // With a=1,xy=2,3 the first pass takes a=1 and the second takes xy=2,3 whole, since its
        // commas belong to the value.
        if (rest.starts_with("xy") || comma == std::string::npos) {
            item = std::exchange(rest, "");
        } else {
            item = rest.substr(0, comma);
            rest.erase(0, comma + 1);
        }
        std::erase(item, '"');
        const std::size_t equals = item.find('=');
        // The split is at the first "=", so a value may hold more of them; an item without one is
        // skipped.
        if (equals != std::string::npos) e.setproperty(item.substr(0, equals), item.substr(equals + 1));
    }
}

}  // namespace

TsymbolMan::TsymbolMan() { MakeBasicSymbols(); }

TsymbolMan::TsymbolMan(TQVini* ini) { doMakeBasicSymbols(ini); }

void TsymbolMan::SymbolList(Tstylesetrec& ssr, TStringList& list) {
    if (ssr.getcount() == 0) return;
    // A set that has styles but no symbols gets this far and leaves the list empty.
    list.clear();
    for (int i = 0; i < ssr.getcount(); ++i) {
        Tstylerec* sr = ssr.getrec(i);
        if (sr->obType == kSymbolType) list.add(sr->uid, reinterpret_cast<std::intptr_t>(sr));
    }
}

std::string TsymbolMan::NewSymbol(Tstylesetrec& ssr) {
    TStringList names;
    for (int i = 0; i < ssr.getcount(); ++i)
        if (ssr.getrec(i)->obType == kSymbolType) names.add(nameOf(*ssr.getrec(i)));
    const std::string name = Tos::UniqueName(&names, os->wd("styles", "New"));
    ssr.add(kSymbolType)->a.add("name=" + name);
    return name;
}

Tstylerec* TsymbolMan::DuplicateSymbol(Tstylesetrec& ssr, Tstylerec* sr, const std::string& predefinedName) {
    int at = 0;
    for (int i = 0; sr && i < ssr.getcount(); ++i)
        if (ssr.getrec(i) == sr) at = i + 1;
    // The lines are copied out before the insert, so sr is not read once the set has changed.
    TStringList lines;
    if (sr) {
        for (int i = 0; i < sr->a.count(); ++i) lines.add(sr->a[i]);
    } else {
        GetBasicSymbolDef(predefinedName, lines);
    }
    Tstylerec* copy = ssr.insert(at, kSymbolType);
    copy->a.beginUpdate();
    for (int i = 0; i < lines.count(); ++i) copy->a.add(lines[i]);
    copy->a.endUpdate();
    return copy;
}

Tstylerec* TsymbolMan::symbolNamed(Tstylesetrec& ssr, const std::string& name) {
    for (int i = 0; i < ssr.getcount(); ++i) {
        Tstylerec* sr = ssr.getrec(i);
        if (sr->obType == kSymbolType && nameOf(*sr) == name) return sr;
    }
    return nullptr;
}

bool TsymbolMan::symbolExists(Tstylesetrec& ssr, const std::string& name) { return symbolNamed(ssr, name); }

void TsymbolMan::RenameSymbol(Tstylesetrec& ssr, const std::string& oldname, const std::string& newname) {
    if (Tstylerec* sr = symbolNamed(ssr, oldname)) Tos::WriteS(&sr->a, "name", newname);
}

bool TsymbolMan::BitmapList(Tstylesetrec& ssr, TStringList& list) {
    list.clear();
    for (const TstyleImage& image : ssr.fBitmaps) list.add(image.name);
    return list.count() > 0;
}

TQVini* TsymbolMan::store() const { return mainStore_ ? settings() : ini_; }

std::string TsymbolMan::cachedText(const std::string& name) {
    TQVini* ini = store();
    return ini ? Tos::deBarText(ini->readString(kSection, name, "")) : "";
}

bool TsymbolMan::hasBasicSymbols() {
    // Without a store the names alone are enough.
    TQVini* ini = store();
    return basicSymbols.count() > 0 && (!ini || ini->sectionExists(kSection));
}

bool TsymbolMan::GetBasicSymbolDef(const std::string& name, TStringList& list) {
    list.setText(cachedText(name));
    return list.count() > 0;
}

Tsymbol* TsymbolMan::getbasic(const std::string& name) {
    int index = basicSymbols.indexOf(name);
    if (index < 0) index = basicSymbols.indexOf(kFallbackSymbol);
    // When even the fallback is not listed, its name is still used, with uid 0.
    const std::string basicName = index < 0 ? kFallbackSymbol : basicSymbols[index];
    symb.setdef(cachedText(basicName));
    symb.fname = basicName;
    symb.isPredefined = true;
    symb.uid = index < 0 ? 0 : int(basicSymbols.object(index));
    return &symb;
}

void TsymbolMan::MakeBasicSymbols() {
    // This call sets ini_ and mainStore_ for a fixed store, so both must be set again after it,
    // not before.
    doMakeBasicSymbols(settings());
    ini_ = nullptr;
    mainStore_ = true;
}

void TsymbolMan::doMakeBasicSymbols(TQVini* ini) {
    ini_ = ini;
    mainStore_ = false;
    basicSymbols.clear();
    // Held to the end of the function, so the erase and all the writes fall within one update.
    std::optional<TQViniUpdate> update;
    if (ini) {
        update.emplace(*ini);
        if (ini->sectionExists(kSection)) ini->EraseSection(kSection);
    }
    for (const TbasicSymbol& basic : basicSymbolTable(os && os->isUK())) {
        basicSymbols.add(basic.name, basic.id);
        // Leaves the finished symbol in symb, where the write below takes its text from.
        buildSymbol(basic.name, basic.id, basic.elements);
        if (ini) ini->writestring(kSection, basic.name, Tos::Bartext(symb.getdefText()));
    }
}

void TsymbolMan::buildSymbol(const std::string& name, int id, const std::vector<std::string>& elements) {
    symb.clear();
    symb.fname = name;
    symb.uid = id;
    for (const std::string& text : elements) applyElementText(symb.element(symb.add()), text);
}

plat::Bitmap* TsymbolMan::imagePicture(Tstylesetrec& ssr, const std::string& name) {
    const int index = ssr.imageIndex(name);
    if (index < 0) return nullptr;
    TstyleImage& image = ssr.fBitmaps[index];
    // A failed decode leaves the picture empty, so the next call tries again.
    if (!image.picture && decodeImage) decodeImage(image);
    return image.picture.get();
}
