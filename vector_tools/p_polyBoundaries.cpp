/*
 * Copies polygon layers into one array, has the links object cut their outlines into shared
 * boundary links, and works on those in one of three ways chosen by code: levels from names (142),
 * merging of like neighbours (232), or colouring. Each link knows the polygon on its left and
 * right by index in polys, negative for none. polys refers to the objects held in ga, so a change
 * made through it is a change of ga. load must come first; edits then mark the data as changed,
 * and writeBack stores them.
 */
#include "vector_tools/p_polyBoundaries.h"

#include <algorithm>
#include <set>

#include "foundation/i_base_os.h"
#include "foundation/i_base_report.h"
#include "vector/i_Data_columns.h"
#include "vector/i_Dra_layers.h"
#include "vector/i_Dra_write.h"
#include "vector_tools/p_vecAct.h"
#include "vector_tools/p_vecFrame.h"
#include "vector_tools/p_vecOverlay.h"
#include "vector_tools/p_vecSave.h"

// Each row holds a caption, the id that levelMode takes, and the divider text. Ids 5 and 6 have no
// divider, because nextPart splits those by the characters themselves.
const TlevelDivider kLevelDividers[6] = {
    {"full stop dividers", 0, "."}, {"hyphen dividers", 1, "-"},    {"colon dividers", 2, ":"},
    {"comma dividers", 3, ","},     {"divided by case", 5, ""},     {"divided by character", 6, ""},
};

namespace {

enum class TcharClass { digit, lower, other };

// Capitals, punctuation and every byte of a character beyond ASCII count as other.
TcharClass classOf(unsigned char c) {
    if (c >= '0' && c <= '9') return TcharClass::digit;
    if (c >= 'a' && c <= 'z') return TcharClass::lower;
    return TcharClass::other;
}

// The length of the UTF-8 character starting at s[0].
std::size_t charLength(const std::string& s) {
    // Bytes after the first in a UTF-8 character have 10 as their top two bits, which the mask
    // tests.
    std::size_t n = 1;
    while (n < s.size() && (static_cast<unsigned char>(s[n]) & 0xC0) == 0x80) ++n;
    return n;
}

std::string cut(std::string& name, std::size_t n) {
    std::string part = name.substr(0, n);
    name.erase(0, n);
    return part;
}

// Whether another name than own begins with prefix; names sorted.
bool anotherBegins(const std::vector<std::string>& sorted, const std::string& prefix) {
    // The list holds the polygon's own name too, so it takes a second match to find another.
    // Sorting puts names with the same prefix side by side, so the scan can end at the first that
    // differs.
    int found = 0;
    for (auto it = std::lower_bound(sorted.begin(), sorted.end(), prefix);
         it != sorted.end() && it->compare(0, prefix.size(), prefix) == 0; ++it)
        if (++found > 1) return true;
    return false;
}

// Reads a signed link number: "+12" gives 12 with forward true, "-12" gives 12 with forward false.
// Text without a sign or number, or with a number too large for an int, gives -1.
int linkIndex(const std::string& passage, bool& forward) {
    if (passage.size() < 2 || (passage[0] != '+' && passage[0] != '-')) return -1;
    forward = passage[0] == '+';
    try {
        return std::stoi(passage.substr(1));
    } catch (const std::exception&) {
        return -1;
    }
}

}  // namespace

TpolyBoundaries::TpolyBoundaries(int code) : code(code) {
    // Both callbacks answer from levelNames, so makeNames has to run before the links object asks
    // for levels or captions.
    lil.onNeedLevel = [this](TObject* sender) {
        auto* link = static_cast<TlinkLite*>(sender);
        link->level = linkLevel(*link);
    };
    lil.onNeedCaption = [this](TObject* sender) {
        auto* face = static_cast<Tgob*>(sender);
        face->setCaption(levelCaption(sourceUnder(*face), face->state));
    };
}

TpolyBoundaries::~TpolyBoundaries() = default;

void TpolyBoundaries::load(TgobArrays& layers, const std::string& source, bool fromLive) {
    // This must run while ga and sourceName still belong to the previous load.
    writeBack();
    // gb points at an array owned by lil, which build is about to remake, and polys refers to
    // objects of ga; both are let go before ga is refilled.
    gb = nullptr;
    polys.clearObjects();
    if (layers.getcount() == 1) {
        ga.copy(*layers.getitem(0));
    } else {
        ga.clear();
        layers.saveTo(ga);
    }
    ga.updateBounds();
    for (int i = 0; i < ga.getcount(); ++i) {
        Tgob& gob = *ga.getItem(i);
        ga.getseed(gob);
        if (gob.obType() == 6) polys.place(&gob);
    }
    sourceName = source;
    // Edits can go back only to a single named layer file. Several layers joined together, or live
    // data, have no one file to return to.
    sourceIsFile = !fromLive && layers.getcount() == 1 && !source.empty();
    edited = false;
    isLoaded = true;
    build();
}

void TpolyBoundaries::build() {
    switch (code) {
    case 142:
        // Columns can differ between sources, so each load starts with nothing ticked and
        // therefore with empty names.
        ticked.assign(sourceItems().size(), false);
        makeNames();
        lil.MakeFromPolys2(polys);
        for (const auto& link : lil.links) link->level = 0;  // until the first refresh
        refreshPending = false;
        break;
    case 232:
        criterionChosen = true;
        mergeCode = kMergeAll;
        lil.MakeFromPolys2(polys);
        merge();
        break;
    default:
        lil.MakeFromPolys(polys);
        colour();
    }
}

// --- code 142 ---

int TpolyBoundaries::sourceAt(double x, double y) {
    ThitList hits;
    // The lower limit keeps the snap distance above zero when the links have no tolerance.
    const double snap = std::max(lil.tolerance(), 1e-9);
    return polys.doHit(hits, x, y, snap, true, true, obTypeSet({6})) ? hits.getitem(0)->index : -1;
}

int TpolyBoundaries::sourceUnder(const Tgob& face) {
    // A point known to be inside is used because the centre of a bent or ringed face can lie
    // outside it.
    const xyrec inside = interiorPoint(face.xy);
    return sourceAt(inside.x, inside.y);
}

std::vector<std::string> TpolyBoundaries::sourceItems() const {
    // The order is fixed, as makeNames reads a tick by position: 0 is the caption, 1 the style
    // number, and 2 onwards the columns from 0.
    std::vector<std::string> items{os->wd("general", "default caption"), os->wd("general", "style number")};
    if (const Tcolumns* columns = ga.columns())
        for (int i = 0; i < columns->count(); ++i) items.push_back(columns->getName(i));
    return items;
}

std::string TpolyBoundaries::divider() const {
    for (const TlevelDivider& d : kLevelDividers)
        if (d.id == levelMode) return d.divider;
    return ".";
}

// Removes the next part from the front of name and returns it, so repeated calls walk through the
// levels until name is empty.
std::string TpolyBoundaries::nextPart(std::string& name) const {
    if (name.empty()) return {};
    if (levelMode == 6) return cut(name, charLength(name));
    if (levelMode == 5) {
        // A part is a run of one class, so "AB12cd" splits into "AB", "12" and "cd". Characters of
        // the other class are stepped over whole, so that no UTF-8 character is cut in two.
        const TcharClass first = classOf(static_cast<unsigned char>(name[0]));
        std::size_t n = first == TcharClass::other ? charLength(name) : 1;
        while (n < name.size()) {
            const auto c = static_cast<unsigned char>(name[n]);
            if (classOf(c) != first) break;
            n += first == TcharClass::other ? charLength(name.substr(n)) : 1;
        }
        return cut(name, n);
    }
    return Tos::GetnextEx(name, divider()[0]);
}

void TpolyBoundaries::makeNames() {
    const std::string d = divider();
    rawNames.clear();
    for (int i = 0; i < polys.getcount(); ++i) {
        const Tgob& gob = *polys.getItem(i);
        std::string name;
        for (std::size_t item = 0; item < ticked.size(); ++item) {
            if (!ticked[item]) continue;
            const std::string value = item == 0   ? gob.caption()
                                      : item == 1 ? std::to_string(gob.styleNumber)
                                                  : gob.getcol(static_cast<int>(item) - 2);
            // Leading empty values add no divider. Trailing ones do, and the loop after this takes
            // them off again: "A" with two empty values becomes "A--" and then "A".
            name += name.empty() ? value : d + value;
        }
        while (!d.empty() && !name.empty() && d.find(name.back()) != std::string::npos) name.pop_back();
        rawNames.push_back(name);
    }
    std::vector<std::string> sorted = rawNames;
    std::sort(sorted.begin(), sorted.end());
    levelNames.clear();
    lil.levelNames.clear();
    for (std::string name : rawNames) {
        // Drops end parts that distinguish nothing. With "A.1.1", "A.1.2" and "B.3.1", the first
        // two stay whole because they share "A.1.", while the third shrinks to "B.3" and then "B".
        for (std::size_t dot = name.rfind('.'); dot != std::string::npos; dot = name.rfind('.')) {
            if (anotherBegins(sorted, name.substr(0, dot + 1))) break;
            name.erase(dot);
        }
        std::string rest = name, parts;
        for (bool first = true; !rest.empty(); first = false) parts += (first ? "" : "|") + nextPart(rest);
        // Names are added in polygon order, so the count so far is this polygon's index.
        Tgob& gob = *polys.getItem(static_cast<int>(levelNames.size()));
        gob.setLastStyleName(name);
        levelNames.push_back(std::move(name));
        lil.levelNames.add(parts);
    }
}

void TpolyBoundaries::refresh() {
    // The names come first, because the callbacks that supply levels and captions read them.
    makeNames();
    lil.Remake();
    refreshPending = false;
}

// The level is the position of the first part in which the two names differ. Split by case,
// "AB12cd" and "AB12ef" give 3. When one name runs out with all parts equal, the result is one
// more than the parts compared: "AB" and "AB12" give 2. A link with no polygon on one side is an
// outer boundary and gets 0.
int TpolyBoundaries::linkLevel(const TlinkLite& link) const {
    const auto nameOf = [this](std::int32_t id) {
        return id >= 0 && static_cast<std::size_t>(id) < levelNames.size() ? &levelNames[static_cast<std::size_t>(id)]
                                                                            : nullptr;
    };
    const std::string *left = nameOf(link.leftid), *right = nameOf(link.rightid);
    if (!left || !right) return 0;
    std::string a = *left, b = *right;
    int level = 0;
    bool equal = true;
    do {
        ++level;
        equal = nextPart(a) == nextPart(b);
    } while (equal && !a.empty() && !b.empty());
    return equal ? level + 1 : level;
}

// Joins the first parts of the name, as many as the level says. Split by case, "AB12cd" at level 2
// gives "AB12". Level 0 gives an empty text, and a name with fewer parts is used whole.
std::string TpolyBoundaries::levelCaption(int index, int level) const {
    if (index < 0 || static_cast<std::size_t>(index) >= levelNames.size()) return {};
    std::string rest = levelNames[static_cast<std::size_t>(index)], caption;
    for (int i = 0; i < level; ++i) {
        const std::string part = nextPart(rest);
        if (i == 0) caption = part;
        else if (!part.empty()) caption += divider() + part;
    }
    return caption;
}

std::vector<TlevelButton> TpolyBoundaries::levelButtons() const {
    const bool anyTicked = std::find(ticked.begin(), ticked.end(), true) != ticked.end();
    std::vector<TlevelButton> buttons;
    if (!anyTicked) {
        if (asPolygons) return {{os->wd("actions", "Save external polygons"), 100, true}};
        return {{os->wd("actions", "Save external boundaries"), 100, true},
                {os->wd("actions", "Save internal and external boundaries"), 99, true},
                {os->wd("actions", "Save internal boundaries"), 98, true}};
    }
    const std::string pattern =
        os->wd("actions", asPolygons ? "Save as level 0 polygons" : "Save as level 0 boundaries");
    // levelPolys is not a const method, hence the cast; a level without a face array counts as 0.
    const auto countOf = [this](int level) {
        TgobArray* faces = const_cast<TlinksLite&>(lil).levelPolys(level);
        return faces ? faces->getcount() : 0;
    };
    for (int level = 0; level <= lil.maxLevel(); ++level) {
        std::string caption = pattern;
        if (const std::size_t zero = caption.find('0'); zero != std::string::npos)
            caption.replace(zero, 1, std::to_string(level));
        // A level is offered only if it divides the area further than the one before. With 1, 4
        // and 4 faces on levels 0 to 2, the buttons 100 and 101 are enabled and 102 is not.
        buttons.push_back({caption, 100 + level, level == 0 || countOf(level) > countOf(level - 1)});
    }
    return buttons;
}

bool TpolyBoundaries::saveLevel(int tag, const std::string& file) {
    // Tags from 100 up carry the level. The special tags 98 and 99 come out negative here, which
    // sends them to the boundary branch.
    const int level = tag - 100;
    lil.Remake();
    TgobArray out;
    if (asPolygons && level >= 0) {
        lil.SavePolys(out, level);
        if (level > 0)
            for (int i = 0; i < out.getcount(); ++i) {
                Tgob& gob = *out.getItem(i);
                // Faces from the links carry no source index, so the polygon under each one
                // supplies the caption. Level 0 is passed over, as its caption would be empty.
                gob.setCaption(levelCaption(sourceUnder(gob), level));
            }
    } else {
        if (tag == 98) lil.SaveInternalBoundaries(out);
        else lil.SaveAsLines(out, tag == 99 ? 99 : level);
        lil.SaveLineStyles(out);
    }
    out.updateBounds();
    if (!TwriteDra().write(out, file)) {
        reportError("writing file failed");
        return false;
    }
    // A live site may be showing this file as a layer, so it is told to read it again.
    if (TvecLiveSite* site = vecActor().live) site->refreshLayerFile(file);
    return true;
}

// --- code 232 ---

bool TpolyBoundaries::differ(const Tgob& a, const Tgob& b) const {
    switch (mergeCode) {
    case kMergeAll: return false;
    case kMergeCaption: return a.caption() != b.caption();
    case kMergeStyle: return a.styleNumber != b.styleNumber;
    // Outside the named criteria, mergeCode is itself the column index to compare.
    default: return a.getcol(mergeCode) != b.getcol(mergeCode);
    }
}

// Switches off each link between two polygons that agree on the criterion and builds faces from
// the rest. By style, a link between styles 3 and 3 disappears and one between 3 and 5 stays;
// outer links always stay. The flags are set afresh on every link, so merging can be repeated
// after an edit or a change of criterion.
void TpolyBoundaries::merge() {
    if (!criterionChosen || !isLoaded) return;
    for (const auto& link : lil.links) {
        link->enabled = true;
        link->leftUsed = link->leftid < 0;
        link->rightUsed = link->rightid < 0;
        if (link->leftid >= 0 && link->rightid >= 0)
            link->enabled = differ(*polys.getItem(link->leftid), *polys.getItem(link->rightid));
    }
    gb = &lil.makePolys();
    for (int i = 0; i < gb->getcount(); ++i) {
        Tgob& piece = *gb->getItem(i);
        gb->getseed(piece);
        // A face whose seed lies in no source polygon is a gap between them. It is marked -1 here,
        // and mergedResult leaves it out.
        piece.state = sourceAt(piece.seedx(), piece.seedy()) < 0 ? -1 : 0;
    }
}

void TpolyBoundaries::mergedResult(TgobArray& result) {
    result.clear();
    // The columns go in first, as the data copied to each merged polygon below is laid out by
    // them.
    if (const Tcolumns* columns = ga.columns()) result.getColumns().assign(*columns);
    if (!gb) return;
    for (int i = 0; i < gb->getcount(); ++i) {
        const Tgob& piece = *gb->getItem(i);
        if (piece.state == -1) continue;
        std::vector<int> sources;
        for (int e = 0; e < piece.dataList.count(); ++e) {
            bool forward = false;
            const int l = linkIndex(piece.dataList[e], forward);
            if (l < 0 || static_cast<std::size_t>(l) >= lil.links.size()) continue;
            const TlinkLite& link = *lil.links[static_cast<std::size_t>(l)];
            // The sign tells which way the outline follows the link, and so on which side the
            // source polygon lies: right when forward, left otherwise.
            const int source = forward ? link.rightid : link.leftid;
            if (source >= 0 && std::find(sources.begin(), sources.end(), source) == sources.end())
                sources.push_back(source);
        }
        if (sources.empty()) continue;
        Tgob* largest = nullptr;
        for (const int s : sources) {
            Tgob* candidate = polys.getItem(s);
            // The merged polygon takes its data, style and caption from the largest source. The
            // comparison is strict, so of equal areas the first found wins.
            if (!largest || candidate->area() > largest->area()) largest = candidate;
        }
        Tgob& added = *result.getItem(result.add(6, piece.xy));
        added.dataList = largest->dataList;
        added.styleNumber = largest->styleNumber;
        added.setCaption(largest->caption());
        added.updateBounds();
    }
    result.updateBounds();
}

std::string TpolyBoundaries::criterionText(const Tgob& merged) const {
    // dataid is read as an index into polys; one out of range gives an empty text.
    const auto id = static_cast<std::int32_t>(merged.dataid);
    if (id < 0 || id >= polys.getcount()) return {};
    const Tgob& source = *polys.getItem(id);
    switch (mergeCode) {
    case kMergeAll: return {};
    case kMergeCaption: return source.caption();
    case kMergeStyle: return std::to_string(source.styleNumber);
    default: return source.getcol(mergeCode);
    }
}

// --- code 3006 ---

std::vector<std::vector<int>> TpolyBoundaries::neighbours() const {
    std::vector<std::vector<int>> next(static_cast<std::size_t>(polys.getcount()));
    for (const auto& link : lil.links) {
        // Outer boundaries and links with the same polygon on both sides make no neighbours.
        if (link->leftid < 0 || link->rightid < 0 || link->leftid == link->rightid) continue;
        if (link->leftid >= polys.getcount() || link->rightid >= polys.getcount()) continue;
        // Entered on both sides, so the relation is symmetric. Two polygons that share several
        // links are listed more than once, which the sets in colour absorb.
        next[static_cast<std::size_t>(link->leftid)].push_back(link->rightid);
        next[static_cast<std::size_t>(link->rightid)].push_back(link->leftid);
    }
    return next;
}

// Gives each polygon in turn a colour that no neighbour coloured before it has. The search starts
// at a random one of the first four: starting at 2 with 2 and 3 forbidden, it tries 2, 3, then 0,
// and stores style 1.
void TpolyBoundaries::colour() {
    const std::vector<std::vector<int>> next = neighbours();
    std::vector<std::set<int>> forbidden(next.size());
    std::uniform_int_distribution<int> start(0, 3);
    for (int i = 0; i < polys.getcount(); ++i) {
        const std::set<int>& no = forbidden[static_cast<std::size_t>(i)];
        const int first = start(random);
        int colour = -1;
        for (int k = 0; k < 4 && colour < 0; ++k)
            if (!no.count((first + k) % 4)) colour = (first + k) % 4;
        // Reached when all four colours are taken by neighbours. It ends because the forbidden set
        // is finite.
        for (int c = 4; colour < 0; ++c)
            if (!no.count(c)) colour = c;
        polys.getItem(i)->styleNumber = colour + 1;
        for (const int other : next[static_cast<std::size_t>(i)]) forbidden[static_cast<std::size_t>(other)].insert(colour);
    }
}

bool TpolyBoundaries::saveColoured(TvecFrame& frame, const std::string& target) {
    // The offset is added only for the write and taken off again whether or not that succeeds, so
    // the styles in memory stay as they were and a second save does not add it twice.
    for (int i = 0; i < ga.getcount(); ++i) ga.getItem(i)->styleNumber += styleConstant;
    const bool stored = frame.SaveResultAs(ga, target, 0);
    for (int i = 0; i < ga.getcount(); ++i) ga.getItem(i)->styleNumber -= styleConstant;
    // A live target is not a file, so there is no file layer to refresh.
    if (stored && !isLiveWord(target))
        if (TvecLiveSite* site = vecActor().live) site->refreshLayerFile(target);
    return stored;
}

// --- the object page ---

void applyObjectEdits(Tgob& object, const std::string& caption, const std::string& style,
                      const std::vector<std::string>& values) {
    object.setCaption(caption);
    object.styleNumber = os->StrToInt(style);
    while (object.dataList.count() < static_cast<int>(values.size())) object.dataList.add("");
    // Runs from the last value down so that empty values at the end are removed one after another:
    // "a", "", "" leaves one entry. An empty value with a filled one after it is stored, since
    // removing it would shift the later columns.
    for (int i = static_cast<int>(values.size()) - 1; i >= 0; --i) {
        if (values[static_cast<std::size_t>(i)].empty() && i == object.dataList.count() - 1) object.dataList.remove(i);
        else object.dataList.set(i, storedValue(values[static_cast<std::size_t>(i)]));
    }
    object.updateBounds(false);
}

void TpolyBoundaries::objectEdited(Tgob& object, const std::string& caption, const std::string& style,
                                   const std::vector<std::string>& values) {
    applyObjectEdits(object, caption, style, values);
    edited = true;
    // Names and levels wait for the next refresh, whereas a merge is redone at once.
    if (code == 142) refreshPending = true;
    if (code == 232) merge();
}

// Returns true also when there is nothing to write, either without edits or when the source is not
// a single file.
bool TpolyBoundaries::writeBack() {
    if (!edited) return true;
    edited = false;
    if (!sourceIsFile) return true;
    if (!TwriteDra().write(ga, sourceName)) {
        reportError("writing file failed");
        return false;
    }
    if (TvecLiveSite* site = vecActor().live) site->refreshLayerFile(sourceName);
    return true;
}
