// Hierarchy link lines: the style of a level and its line through a view.
#include "style/i_hierarchylines.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "foundation/i_base_os.h"
#include "foundation/i_base_view.h"
#include "geometry/i_Geom.h"
#include "style/i_style.h"

namespace {

using Tproperties = std::vector<std::pair<const char*, const char*>>;

// The built-in styles of levels 0 to 4; deeper levels are gray.
const Tproperties kBuiltIn[] = {
    {{"line.width", "2"}},
    {{"line.width", "1"}},
    {{"line.width", "0.5"}, {"line.type", "dashed"}},
    {{"line.width", "0.3"}, {"line.type", "dashed"}, {"line.gap", "2"}},
    {{"line.width", "0.2"}, {"line.type", "dashed"}, {"line.gap", "3"}, {"line.dash", "1"}},
};
const Tproperties kDeeper = {{"line.colour", "gray"}};

}  // namespace

// The definition is taken by value because the loop eats it up item by item; the caller's text
// stays whole.
void applyStyleItems(std::string definition, Tstyledef& sd) {
    while (!definition.empty()) {
        const std::string item = Tos::getnext(definition);
        const std::size_t equals = item.find('=');
        if (equals == std::string::npos) continue;
        sd.setProperty(Tos::Trim(item.substr(0, equals)), Tos::Trim(item.substr(equals + 1)));
    }
}

void ThierarchyLines::levelStyle(int level, Tstyledef& sd) const {
    sd.clear();
    sd.obType = 2;
    level = std::max(level, 0);
    // An entry replaces the built-in style outright, even an empty one, which leaves the cleared
    // line style. With two entries, level 1 uses flist[1] and level 2 falls through to
    // kBuiltIn[2].
    if (level < flist.count()) {
        applyStyleItems(flist[level], sd);
        return;
    }
    // The table has five entries, so level 4 is the last to find one and level 5 takes kDeeper.
    const Tproperties& builtIn = level < int(std::size(kBuiltIn)) ? kBuiltIn[level] : kDeeper;
    for (const auto& [key, value] : builtIn) sd.setProperty(key, value);
}

void ThierarchyLines::DrawHierarchicalLine(Tview& vw, int level, const Txyvalues& xy) {
    TstyleMan& sm = *styleman;
    Tpoints points;
    vw.screenXY(xy, points);
    sm.ppmm = vw.fppmm;
    levelStyle(level, styledef);
    sm.setStyleDef(&styledef);
    // Closedness is judged on the world chain, not on the screen points, so an open chain whose
    // ends fall on the same pixel is not taken for a ring.
    sm.Polyline(vw, points, sharedToolbox().closed(xy));
}
