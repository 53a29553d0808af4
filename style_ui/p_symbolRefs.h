#pragma once
// The custom symbols a copied style brings along (TsymbolRefs): every "symbol.type=" line of a
// copy whose value is a number names a custom symbol of the set the style comes from; that
// symbol is copied into the destination (once for one round of copying) and the line is
// rewritten to the number the copy received there.
//
// Rules:
// - Only values whose first character is a digit 1-9 are references; other lines stay.
// - A value up to 99999 is a style number, a larger one a global id (Tstylesetrec::IndexOf);
//   only a record of a custom symbol (type 17) counts as found.
// - A symbol copy keeps its global id and is added without overwriting (a name met in the
//   destination gets " (n)"). References to one symbol by number and by global id share
//   one copy.
// - A reference whose symbol the source lacks keeps its value, unless that value names a
//   symbol copied into the destination for another reference, in this round or before:
//   then it becomes the built-in "solid circle", so that it never points at a symbol it did
//   not mean. Copies later in a round can take such a number, so finish() looks again.
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

class Tstylerec;
class Tstylesetrec;

class TsymbolRefs {
public:
    static constexpr int symbolType = 17;

    // copied: the numbers of the symbols copied into the destination so far (kept by the
    // caller across rounds); the mapping of one round lives as long as this object.
    TsymbolRefs(const Tstylesetrec& from, Tstylesetrec& into, std::set<std::string>& copied);

    // Rewrites the references of rec (not yet in the destination), copying their symbols.
    void bringAlong(Tstylerec& rec);
    // The record leaves the destination (replaced by a copy of the same name).
    void forget(const Tstylerec* rec);
    // At the end of the round: kept references that now name a copied symbol are changed.
    void finish();
    // The copy's number of a source reference, copied on first need; empty when the source
    // holds no such symbol.
    std::string numberFor(const std::string& value);

private:
    struct Tkept {
        Tstylerec* rec;
        std::string key;
    };

    const Tstylesetrec& from;
    Tstylesetrec& into;
    std::set<std::string>& copied;
    std::unordered_map<const Tstylerec*, std::string> mapped;  // source symbol -> new number
    std::vector<Tkept> kept;  // references left as they were, in records of the destination
};

// The value is a reference to a custom symbol: its first character is a digit 1-9.
bool isSymbolReference(const std::string& value);
