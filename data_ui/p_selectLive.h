#pragma once
// The selection pages' state bound to the live layer or a layer: the fields and styles the
// criterion page offers, the styles of the style page with their counts, the inputs of the
// actions tab for a selection, the record panel's selection by criteria and styles, and the selection's CSV summary saved over a file.
#include <string>
#include <vector>

#include "data_ui/p_criterionState.h"
#include "data_ui/p_selectState.h"

class Tcriteria;
class Tgob;
class TgobArray;
class Tlayer;
class Tlivelayer;
class TstyleLink;

// The live layer's columns, external fields and styles; else the layer's (columns of its
// first file's drawing, no styles); nothing without either.
TcriterionSource criterionSourceOf(Tlivelayer* live, Tlayer* layer);
// The distinct styles of the link's objects (the selected ones only when asked) with counts.
std::vector<TstyleCount> styleCountsOf(TstyleLink& link, bool selectedOnly);
// The counts of the layer's selected objects (state 3) by type; gob the one shown.
TactionInputs actionInputsOf(const TgobArray& layer, bool isLive, const Tgob* gob);
// The record panel's selection: the live layer's objects that meet the criteria (when there
// are any) and are of a wanted style (when styles are wanted); none when nothing filters.
// True when an object was selected.
bool selectByChoice(Tlivelayer& live, Tcriteria& criteria);
// The order actions on the selected objects (state 3): 10 to the back and 11 to the front,
// keeping their order; 12 back one and 13 forward one for a single object. False for
// another code.
constexpr bool isOrderAction(int code) { return code >= 10 && code <= 13; }
bool orderSelection(TgobArray& objects, int code);
// The CSV summary of the live layer's selected objects written over the file (temporary
// and rename); false, the old file kept, when it cannot be written.
bool saveSelectionCsv(Tlivelayer& live, const std::string& path);
