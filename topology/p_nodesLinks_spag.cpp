/*
 * Cuts the polygons and lines of a layer into faces and finds for each face the source polygon
 * that owns it. setG turns the layer into chains, nd traces them into loops, and remakePolys makes
 * a face of each loop with positive area. It also leaves the owner and the overlap count in the
 * loop's fid and tag, which absorbSlithers reads, so it must run first. Absorbing switches links
 * off and then remakes loops and faces. The layer is held by pointer and read again by saveTo, so
 * it must outlive that call.
 */
#include "topology/p_nodesLinks_spag.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "foundation/i_base_trig.h"
#include "geometry/i_Geom.h"

namespace {

constexpr int kIntegerColumn = 3;
constexpr double kNoArea = 2147483647;
// Owners of areas equal within this margin: the last hit.
constexpr double kAreaMargin = 0.00001;
// A slither up to four times the area is absorbed when its plumpness is below this.
constexpr double kThinPlumpness = 0.1;
constexpr double kThinFactor = 4;

}  // namespace

Tspag::Tspag() = default;

Tspag::~Tspag() = default;

void Tspag::setG(TgobArray* layer) {
    source = layer;
    fresult.clear();
    nd.clear();
    sourceBoxes = TboxTree();
    if (!layer) return;
    lil.MakeFromPolys(*layer);
    ftolerance = lil.tolerance();
    const TequalityGuard guard(ftolerance);
    TpolyXyValues chains;
    chains.reserve(lil.links.size());
    for (const auto& link : lil.links) chains.push_back(link->xy);
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    bool any = false;
    for (int i = 0; i < layer->getcount(); ++i) {
        const Tgob& ob = *layer->getItem(i);
        // Line objects join the polygons' links as chains, so lines can cut the faces too.
        if (ob.obType() == 2 && !ob.xy.empty()) chains.push_back(ob.xy[0]);
        // An object without points is added as well, before the continue, to keep box numbers
        // equal to positions in the layer, which ownerAt relies on.
        sourceBoxes.add(ob.x1, ob.y1, ob.x2, ob.y2);
        if (ob.xy.empty()) continue;
        x1 = any ? std::min(x1, ob.x1) : ob.x1;
        y1 = any ? std::min(y1, ob.y1) : ob.y1;
        x2 = any ? std::max(x2, ob.x2) : ob.x2;
        y2 = any ? std::max(y2, ob.y2) : ob.y2;
        any = true;
    }
    sourceBoxes.finish();
    nd.checkforcuts = nd.CheckForInternalCuts = nd.checkends = true;
    nd.endSnap = any ? trig->DefaultSnap(x1, y1, x2, y2) : 0;
    nd.make(chains);
    remakePolys();
    setpercent(0);
    if (minarea > 0) absorbSlithers(minarea);
}

// The owner is the smallest polygon at the point, and overlap is the number of polygons there;
// with none they are -1 and 0. Of two polygons with area 50 the later hit wins. Objects with state
// -1 don't count.
void Tspag::ownerAt(double x, double y, int& owner, int& overlap) {
    owner = -1;
    overlap = 0;
    TlineMan& man = sharedToolbox();
    TiList near;
    sourceBoxes.search(x - ftolerance, y - ftolerance, x + ftolerance, y + ftolerance, near);
    double smallest = kNoArea;
    for (const std::int32_t i : near) {
        Tgob& ob = *source->getItem(i);
        if (ob.obType() != 6 || ob.state == -1 || !man.inPolygon(x, y, ob.xy)) continue;
        ++overlap;
        const double area = std::fabs(ob.area());
        if (area < smallest + kAreaMargin) {
            smallest = area;
            owner = i;
        }
    }
}

void Tspag::remakePolys() {
    const TequalityGuard guard(ftolerance);
    fresult.clear();
    fresult.addColumn("original polygon", "", kIntegerColumn);
    fresult.addColumn("overlap", "", kIntegerColumn);
    fresult.reserveObjects(nd.loops.size());
    TpolyXyValues rings;
    for (std::size_t i = 0; i < nd.loops.size(); ++i) {
        Tloop& loop = *nd.loops[i];
        if (!(loop.area > 0)) {
            loop.tag = 0;
            continue;
        }
        nd.getPolygon(static_cast<int>(i), rings);
        Tgob& face = *fresult.getItem(fresult.add(6, rings));
        fresult.getseed(face);
        int owner = -1, overlap = 0;
        if (source && face.hasSeed()) ownerAt(face.seedx(), face.seedy(), owner, overlap);
        face.dataList.set(0, std::to_string(owner));
        face.dataList.set(1, std::to_string(overlap));
        // RemakePolys numbers the faces in fid; here that number gives way to the owner's position
        // in the source, which absorbSlithers compares.
        loop.fid = owner;
        loop.tag = overlap;
    }
}

void Tspag::absorbSlithers(double maxarea) {
    const TequalityGuard guard(ftolerance);
    TlineMan& man = sharedToolbox();
    TpolyXyValues rings;
    for (std::size_t i = 0; i < nd.loops.size(); ++i) {
        Tloop& loop = *nd.loops[i];
        // The outside of a group of faces is no slither: absorbing it would empty the faces.
        if (loop.tag == 1 || !(loop.area > 0)) continue;
        const double area = std::fabs(loop.area);
        // With maxarea 10 any shape up to 10 qualifies, from there to 40 only a thin one, and
        // above 40 none.
        bool slither = area <= maxarea;
        if (!slither && area <= kThinFactor * maxarea) {
            nd.getPolygon(static_cast<int>(i), rings);
            slither = !rings.empty() && man.plumpness(rings[0]) < kThinPlumpness;
        }
        if (!slither) continue;
        const auto farSide = [&loop](const Tlink& link) { return link.right == &loop ? link.left : link.right; };
        // An overlap is joined to its owner's other faces: links with that owner on both sides are
        // switched off.
        if (loop.tag > 1) {
            // Only faces count as sides: an island's fid is no owner.
            const auto sameOwner = [&loop](const Tloop* side) { return side && side->area > 0 && side->fid == loop.fid; };
            for (const linkrec& e : loop.links)
                if (sameOwner(e.link->left) && sameOwner(e.link->right)) e.link->enabled = false;
            continue;
        }
        // A gap, with no polygon over it, joins the neighbour of largest area: between 30 and 80
        // the 80 is taken. An outside loop has a negative area, so it loses to any face.
        const Tloop* neighbour = nullptr;
        for (const linkrec& e : loop.links) {
            const Tloop* other = e.link->enabled ? farSide(*e.link) : nullptr;
            if (other && (!neighbour || other->area > neighbour->area)) neighbour = other;
        }
        if (!neighbour) continue;
        for (const linkrec& e : loop.links)
            if (e.link->enabled && farSide(*e.link) == neighbour) e.link->enabled = false;
    }
    // The links switched off take effect only when the loops are traced again; up to here areas,
    // fid and tag are those from before. The new loops carry no owners yet, so remakePolys must
    // follow.
    nd.RemakeLoops();
    remakePolys();
}

void Tspag::saveTo(TgobArray& g) {
    g.clear();
    if (source && source->columns()) g.getColumns().assign(*source->columns());
    if (fresult.getcount() == 0 || !source) return;
    for (int i = 0; i < fresult.getcount(); ++i) {
        const Tgob& face = *fresult.getItem(i);
        const std::string& owner = face.dataList[0];
        // A face in a gap has no owner and isn't saved.
        if (owner == "-1") continue;
        const int index = std::stoi(owner);
        if (index < 0 || index >= source->getcount()) continue;
        Tgob& saved = *g.getItem(g.add(6, face.xy));
        saved.inherit(*source->getItem(index));
    }
}
