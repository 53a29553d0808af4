// The light link topology written into object arrays: links as lines, the polygons of a
// level's links, and the line styles of the levels.
#include <map>

#include "foundation/i_base_ini.h"
#include "foundation/i_base_os.h"
#include "foundation/i_base_trig.h"
#include "geometry/i_Geom.h"
#include "style/i_styleset.h"
#include "topology/p_nodesLinks_lite.h"

namespace {

// The definition lines of the line style of each level; the last row serves every level
// beyond it.
const std::vector<std::vector<const char*>> kLevelStyleLines = {
    {"line.width=0.8"},
    {"line.width=0.5"},
    {"line.width=0.2"},
    {"line.type=dashed", "line.dash=1", "line.gap=0.8"},
    {"line.type=dots", "line.gap=0.2"},
    {"line.type=dots", "line.gap=0.4"},
    {"line.colour=black:30"},
};

constexpr int kLineStyleBase = 10000;

// Bars must stay while the names are grouped, since "a|bc" and "ab|c" are different groups; they
// come off only for the caption.
std::string withoutBars(std::string s) {
    std::erase(s, '|');
    return s;
}

}  // namespace

// A styleBase of 0 leaves the style number as add made it.
void TlinksLite::saveLines(TgobArray& g, int styleBase, bool (*wanted)(const TlinkLite&)) {
    g.clear();
    for (const auto& link : links) {
        if (!wanted(*link)) continue;
        Tgob& line = *g.getItem(g.add(2, link->xy));
        if (styleBase > 0) line.styleNumber = styleBase + link->level;
    }
}

// The face indices in the captions come from the last makepolys pass, which after Remake is that
// of the highest level, whatever level is asked for here. A link with face 4 on its right and none
// on its left reads "4|-1".
void TlinksLite::SaveAsLines(TgobArray& g, int level) {
    g.clear();
    for (const auto& link : links) {
        if (link->level > level) continue;
        Tgob& line = *g.getItem(g.add(2, link->xy));
        line.styleNumber = kLineStyleBase + 1 + link->level;
        line.setCaption(std::to_string(link->rightIndex) + "|" + std::to_string(link->leftIndex));
    }
}

void TlinksLite::SaveInternalBoundaries(TgobArray& g) {
    saveLines(g, kLineStyleBase, [](const TlinkLite& l) { return l.level > 0; });
}

void TlinksLite::SaveInternalBoundaries2(TgobArray& g) {
    saveLines(g, 0, [](const TlinkLite& l) { return l.rightIndex >= 0 && l.leftIndex >= 0; });
}

// Exactly one side has a face; a link with two faces or none is left out.
void TlinksLite::SaveExternalBoundaries2(TgobArray& g) {
    saveLines(g, 0, [](const TlinkLite& l) { return (l.rightIndex == -1) != (l.leftIndex == -1); });
}

// Joins the first fields of a name, one per level: "a|b|c" at level 2 gives "a|b". An index past
// the list starts from an empty text, while a negative index or a level of 0 gives an empty name.
std::string TlinksLite::levelName(int index, int level) const {
    if (index < 0 || level <= 0) return {};
    std::string rest = index < levelNames.count() ? levelNames[index] : std::string();
    std::string name;
    for (int field = 0; field < level; ++field) {
        if (field > 0) name += "|";
        name += Tos::GetnextEx(rest, '|');
    }
    return name;
}

// chains is this method's own copy, so StitchLines can change it in place. Each polygon that comes
// out of ParentPolys becomes one object, all with the same caption.
void TlinksLite::addPolygons(TgobArray& g, TpolyXyValues chains, const std::string& caption) {
    TlineMan& man = sharedToolbox();
    man.StitchLines(chains);
    TpolyPolyXYvalues polygons;
    man.ParentPolys(chains, polygons, false);
    for (TpolyXyValues& polygon : polygons) {
        Tgob& ob = *g.getItem(g.add(-1, 6, std::move(polygon)));
        ob.setCaption(caption);
    }
}

// Level 0 puts its links into a single group without a caption; a higher level collects chains for
// each group of sources that share a levelName.
void TlinksLite::SavePolys(TgobArray& g, int level) {
    const TequalityGuard guard(ftolerance);
    g.clear();
    if (level == 0) {
        TpolyXyValues chains;
        for (const auto& link : links)
            if (link->level == 0) chains.push_back(link->xy);
        addPolygons(g, std::move(chains), "");
        return;
    }
    if (levelNames.empty()) return;
    std::vector<std::string> names;  // the groups in order of first appearance
    std::map<std::string, std::size_t> groupOf;
    for (int i = 0; i < levelNames.count(); ++i) {
        std::string name = levelName(i, level);
        // emplace copies the name as its key, so the name can be moved afterwards. The number
        // stored with it is its position in names, and later in chains.
        if (groupOf.emplace(name, names.size()).second) names.push_back(std::move(name));
    }
    std::vector<TpolyXyValues> chains(names.size());
    const auto groupOfSource = [&](std::int32_t id) -> std::ptrdiff_t {
        const auto found = groupOf.find(levelName(id, level));
        return id < 0 || found == groupOf.end() ? -1 : static_cast<std::ptrdiff_t>(found->second);
    };
    for (const auto& link : links) {
        if (link->level > level) continue;
        const std::ptrdiff_t right = groupOfSource(link->rightid), left = groupOfSource(link->leftid);
        if (right >= 0) chains[static_cast<std::size_t>(right)].push_back(link->xy);
        // A link between groups 3 and 5 goes into both; one with group 3 on both sides goes in
        // once.
        if (left >= 0 && left != right) chains[static_cast<std::size_t>(left)].push_back(link->xy);
    }
    for (std::size_t k = 0; k < names.size(); ++k) addPolygons(g, std::move(chains[k]), withoutBars(names[k]));
}

void TlinksLite::SaveLineStyles(TgobArray& g) {
    TQVini& ini = g.getIni();
    // An old section is dropped first, so styles from an earlier, deeper set of levels don't stay
    // behind. With fmaxLevel at -1 no style is added.
    if (ini.sectionExists("styles")) ini.EraseSection("styles");
    Tstylesetrec ssr(ini, true);
    const std::string word = os ? os->wd("general", "Level") : std::string("Level");
    for (int level = 0; level <= fmaxLevel; ++level) {
        Tstylerec* rec = ssr.add(2);
        rec->a.add("name=" + word + " " + std::to_string(level));
        // Seven rows cover levels 0 to 6, so level 9 takes row 6.
        const auto& lines =
            kLevelStyleLines[std::min<std::size_t>(static_cast<std::size_t>(level), kLevelStyleLines.size() - 1)];
        for (const char* line : lines) rec->a.add(line);
    }
    ssr.savetofile(ini);
}
