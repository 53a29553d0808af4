#pragma once
// Hierarchy link lines (ThierarchyLines): one line style per level of a hierarchy. Entry k of
// flist defines level k as comma-separated items "key=value" of style property keys; levels
// without an entry take built-in styles, level 0 the heaviest, 5 and above gray. A negative
// level draws as level 0.
#include "foundation/i_base_types.h"
#include "style/i_styledef.h"

class Tview;

// Sets the items of a definition on sd: comma-separated "key=value", each trimmed and
// unquoted and cut at its first "="; items without one are skipped.
void applyStyleItems(std::string definition, Tstyledef& sd);

class ThierarchyLines : public TObject {
public:
    void loadDefs(const TStringList& list) { flist = list; }
    void clear() { flist.clear(); }
    // The world chain xy in the style of level on the view's canvas, through the style
    // manager's Polyline; a chain whose first and last points are equal draws as a closed
    // ring. Leaves the style manager's current style on the level's style and its pixels per
    // millimetre at the view's.
    void DrawHierarchicalLine(Tview& vw, int level, const Txyvalues& xy);
    // Clears sd to a line style and sets the properties of level.
    void levelStyle(int level, Tstyledef& sd) const;

    TStringList flist;   // the definition of each level, from 0
    Tstyledef styledef;  // the style of the line drawn last
};
