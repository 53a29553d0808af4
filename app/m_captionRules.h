#pragma once
// The captions of the pieces a cut makes, by the project's preference "cut caption"
// (docaptions), and the polygon cutter's operation followed up (doCutOperation): a cut gets
// its captions and then the live layer's cut rules, a join the join rules. Widget-free: the
// tool options panel calls doCutOperation from its handler of the cutter's onOperation.
//
// Rules ("cut caption", default "no change"):
// - "no change" touches nothing; "empty" clears every piece's caption; "fixed:" followed by
//   a template gives every piece the template expanded (captionFromTemplate), the template
//   being the rest after the first ":" without its leading and trailing blanks;
// - "as new" and every other value keep the caption of the largest piece (the first of
//   equal areas) and give every other piece a new polygon caption of the live layer ("as
//   new", which advances its counter) or an empty one.
// - Indices that name no object of the layer are passed over, and so is an operation whose
//   list of pieces is too short for it.
#include <functional>
#include <string>

#include "foundation/i_base_records.h"
#include "foundation/i_base_types.h"

class TgobArray;
class TliveRules;
class TpolyCut;

// The live layer as the rules see it.
struct TcutTarget {
    TgobArray& layer;                                // the live layer
    TliveRules* rules;                               // its attribute rules; none: no data rules
    const TStringList& prefer;                       // the project's preferences
    std::function<std::string()> newPolygonCaption;  // the live layer's newCaption(6)
};

// The lower-case roman numeral of 1 to 30; empty for any other number.
std::string romanNumeral(int number);

// One piece's caption from the template, in this order, each step on the result of the one
// before (text the step itself put in is not scanned again): a "<parent>" at the very start
// becomes the parent caption; every "<#>" the number n + 1; every "<a>" the character of code
// 97 + n and "<A>" of 65 + n (nothing where that code is no character); every "<i>" the roman
// numeral of n + 1.
std::string captionFromTemplate(const std::string& templ, const std::string& parentCaption, int n);

// Applies the rule of the preferences to the objects of the layer at indices (the new pieces
// in the cutter's order). n of a template is the position in indices when the template
// starts with "<parent>", else the piece's index in the layer.
void docaptions(const TcutTarget& live, const std::string& parentCaption, const TiList& indices);

// The cutter's last operation on the live layer: for a cut (1), the captions of its pieces
// (the parent caption that of the first of cutIndices) and then, when the layer's rules hold
// a cut rule, the cut rules with the cutter's oldArea; for a join (2), the join rules with A
// the first of cutIndices at oldArea and B the second at its area now. Other operations do
// nothing.
void doCutOperation(const TpolyCut& cutter, const TcutTarget& live);
