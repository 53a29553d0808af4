#pragma once
// The style macro ("edit styles"): key=value lines that change a style set's properties,
// delete styles or give a style the property lines of another, over the project map's own
// set, a drawing's, a project file's or a style-set file's.
//
// Rules:
// - "filename" names the set: empty, the map's own; an existing drawing or project, or a
//   style-set file (which need not exist yet). Anything else ends the macro unchanged.
// - "<n>.<path>=<value>" sets the property ("default" removes it), creating style n first in
//   the type of its band: polygon, line, point, text, symbol, range, and from 70000 other.
// - "<n>=delete" deletes style n; "<n>=<m>" gives style n (when the set has it) the lines of
//   style m put into n's band, an empty style of that number made when missing.
// - A set of a file is written back once, when the macro changed it, through the atomic
//   savers; the map's own set is redrawn instead.
#include <functional>

#include "foundation/i_base_types.h"

class Tstylesetrec;

// The style number moved into the band of the object type.
int correctID(int id, int obType);

// One line of the macro applied to the set; the "filename" key and malformed lines do nothing.
void applyStyleMacroLine(Tstylesetrec& set, const std::string& key, const std::string& value);

// The macro over its list; false when it ended without running (no such set).
bool styleMacro(const TStringList& list, Tstylesetrec* mapSet, const std::function<void()>& redraw);
