#pragma once
// The object attribute editor's rules without its fields: an object's values completed with
// the column defaults, the selected objects of a layer, the columns whose values differ
// between them, an edit written to the shown object or to every selected one, and the
// editor's natural height.
//
// A selected object with fewer values than columns is completed with the defaults before
// its values are compared or written, so that it compares as it will show and an edit past
// the end of its values is kept.
#include <string>
#include <vector>

class Tcolumns;
class Tgob;
class TgobArray;

// Appends the defaults of the columns past the end of the object's values.
void fillWithDefaults(Tgob& gob, const Tcolumns& columns);
// The positions of the layer's selected objects (state 3), in layer order.
std::vector<int> selectedObjects(const TgobArray& layer);
// Per column of the layer: the selected objects hold more than one value there.
std::vector<bool> mixedColumns(TgobArray& layer, const std::vector<int>& selection);
// Writes the value at the column: into the shown object without a selection, else into
// every selected object; the layer is marked changed.
void writeAttribute(Tgob& shown, TgobArray* layer, const std::vector<int>& selection, int column,
                    const std::string& value);
// Twice the edge plus the fields' heights; 0 without fields.
int gobEntryNaturalHeight(int systemEdge, const std::vector<int>& fieldHeights);
