/*
 * Selects the objects of one set by how they lie to those of another, and collects them for
 * saving. setA and setB fill the two layers; refreshSelection stores the condition and sends the
 * tested layer through selectFrom, which asks meetsCriteria about each object. That passes to the
 * in, range or contains test, which look only at candidates found through a box tree of the other
 * layer. The outcome is kept in each object's state, and resultTo later copies by that state and
 * the stored choice, so it must follow a selection run.
 */
#include "vector_tools/p_vecSpatial.h"

#include "foundation/i_base_trig.h"
#include "geometry/i_Geom.h"
#include "vector/i_Dra_layers.h"
#include "vector/i_Dra_read.h"

namespace {

constexpr int kPoint = 1, kLine = 2, kPolygon = 6, kText = 20;

// Growing a alone is enough to bridge the gap: with grow 5, a box ending at 10 meets one that
// starts at 14.
bool boxesMeet(const Tgob& a, const Tgob& b, double grow) {
    return trig->BoxesIntersect(a.x1 - grow, a.y1 - grow, a.x2 + grow, a.y2 + grow, b.x1, b.y1, b.x2, b.y2);
}

bool hasParts(const Tgob& g) { return !g.xy.empty() && !g.xy[0].empty(); }
// Needs an object that passed hasParts; meetsCriteria checks the tested object and the range and
// contains tests check the other.
const xyrec& firstVertex(const Tgob& g) { return g.xy[0][0]; }

bool pointIn(double x, double y, const Tgob& polygon) {
    return sharedToolbox().inPolygon(x, y, polygon.xy, polygon.x1, polygon.y1, polygon.x2, polygon.y2);
}

// A chain comes closer than d to one of the chains: crossing counts as distance 0.
bool chainCloser(const Txyvalues& a, TpolyXyView chains, double d) {
    if (d <= 0) return false;
    TlineMan& man = sharedToolbox();
    for (const Txyvalues& b : chains)
        if (man.linescross(a, b) || man.DistanceLessThan(a, b, d)) return true;
    return false;
}
bool partsCloser(TpolyXyView a, TpolyXyView b, double d) {
    for (const Txyvalues& chain : a)
        if (chainCloser(chain, b, d)) return true;
    return false;
}
bool pointCloser(const xyrec& p, TpolyXyView chains, double d) {
    return d > 0 && sharedToolbox().DistanceLessThan(p.x, p.y, chains, d);
}

// RANGE of o against q by their types; other types never match.
bool inRange(const Tgob& o, const Tgob& q, double d) {
    // A text is measured as a line, through its chain of vertices.
    const int ot = o.obType() == kText ? kLine : o.obType();
    const int qt = q.obType() == kText ? kLine : q.obType();
    const TpolyXyValues first{o.xy[0]};
    if (ot == kPoint) {
        const xyrec& p = firstVertex(o);
        if (qt == kPoint) return d > 0 && trig->getdistance(p.x, p.y, firstVertex(q).x, firstVertex(q).y) < d;
        if (qt == kLine) return pointCloser(p, {q.xy[0]}, d);
        // The inside test is needed besides the distance to the edge: a point 50 units inside with
        // d = 10 is far from the edge but still in range.
        if (qt == kPolygon) return pointIn(p.x, p.y, q) || pointCloser(p, q.xy, d);
    } else if (ot == kLine) {
        if (qt == kPoint) return pointCloser(firstVertex(q), first, d);
        if (qt == kLine) return chainCloser(o.xy[0], q.xy, d);
        if (qt == kPolygon) return pointIn(firstVertex(o).x, firstVertex(o).y, q) || chainCloser(o.xy[0], q.xy, d);
    } else if (ot == kPolygon) {
        if (qt == kPoint) return pointIn(firstVertex(q).x, firstVertex(q).y, o) || pointCloser(firstVertex(q), o.xy, d);
        if (qt == kLine) return pointIn(firstVertex(q).x, firstVertex(q).y, o) || chainCloser(o.xy[0], q.xy, d);
        // Either polygon may enclose the other with their edges far apart, so both are tested
        // before the edges are compared.
        if (qt == kPolygon)
            return pointIn(firstVertex(o).x, firstVertex(o).y, q) || pointIn(firstVertex(q).x, firstVertex(q).y, o) ||
                   partsCloser(first, q.xy, d);
    }
    return false;
}

}  // namespace

// The ids do not follow the position in the list: the third item has id 7. Work with the id, not
// the index.
const TspatialCondition kSpatialConditions[10] = {
    {"\"A\" and \"B\"", 0},
    {"\"A\" in \"B\" polygons", 1},
    {"\"A\" totally in \"B\" polygons", 7},
    {"\"A\" not in \"B\" polygons", 3},
    {"\"A\" within range of \"B\"", 5},
    {"\"A\" contains \"B\" points", 9},
    {"\"B\" in \"A\" polygons", 2},
    {"\"B\" totally in \"A\" polygons", 8},
    {"\"B\" not in \"A\" polygons", 4},
    {"\"B\" within range of \"A\"", 6},
};

// Id 0 is even but has no tested set, so the lower bound keeps it out.
bool testsSetB(int id) { return id >= 2 && id % 2 == 0; }
bool isRangeCondition(int id) { return id == 5 || id == 6; }

TspatialSelect::TspatialSelect() = default;
TspatialSelect::~TspatialSelect() = default;

void TspatialSelect::setA(TgobArrays& layers) {
    // ga keeps its address when refilled and may have the same count as before, so candidates
    // could not tell that its tree is out of date.
    treeOf_ = nullptr;
    if (layers.getcount() == 1) {
        ga.copy(*layers.getitem(0));
    } else {
        ga.clear();
        layers.saveTo(ga);
    }
    ga.updateBounds();
}

bool TspatialSelect::setB(const std::string& drawing, const std::string& setAFile) {
    if (drawing == setAFile) return false;
    auto layer = std::make_unique<TgobArray>();
    TreadDra reader;
    reader.read(*layer, drawing);  // an unreadable file is an empty set B
    layer->updateBounds();
    setB(std::move(layer));
    return true;
}

bool TspatialSelect::typeAllowed(int obType) const {
    switch (obType) {
    case kPoint: return selectPoints;
    case kLine: return selectLines;
    case kPolygon: return selectPolygons;
    case kText: return selectTexts;
    // The four switches do not affect other types, which go on to the test.
    default: return true;
    }
}

bool TspatialSelect::meetsCriteria(Tgob& o, TgobArray* other, int percent) {
    // These cases fail under the "not in" conditions too, so an object without vertices or a
    // missing other set does not count as lying outside.
    if (!other || !typeAllowed(o.obType()) || !hasParts(o)) return false;
    setpercent(percent);
    switch (choice) {
    case 1:
    case 2: return inTest(o, *other, false);
    case 7:
    case 8: return inTest(o, *other, true);
    case 3:
    case 4: return !inTest(o, *other, false);
    case 5:
    case 6: return rangeTest(o, *other);
    case 9: return containsTest(o, *other);
    default: return false;
    }
}

// Returns found_, which the next call overwrites, so a caller must be done with one list before it
// asks for another.
const TiList& TspatialSelect::candidates(TgobArray& other, const Tgob& o, double grow) {
    // One tree serves a whole run over the tested set; it is rebuilt only for another layer or a
    // changed count.
    if (treeOf_ != &other || treeCount_ != other.getcount()) {
        tree_ = TboxTree();
        for (int i = 0; i < other.getcount(); ++i) {
            const Tgob& q = *other.getItem(i);
            tree_.add(q.x1, q.y1, q.x2, q.y2);
        }
        tree_.finish();
        treeOf_ = &other;
        treeCount_ = other.getcount();
    }
    tree_.search(o.x1 - grow, o.y1 - grow, o.x2 + grow, o.y2 + grow, found_);
    return found_;
}

bool TspatialSelect::inTest(const Tgob& o, TgobArray& other, bool wholly) {
    TlineMan& man = sharedToolbox();
    for (const int i : candidates(other, o, 0)) {
        const Tgob& polygon = *other.getItem(i);
        if (polygon.obType() != kPolygon || !hasParts(polygon) || !boxesMeet(o, polygon, 0)) continue;
        if (o.obType() == kPoint) {
            if (pointIn(o.x1, o.y1, polygon)) return true;
            // This polygon does not hold the point, but a later one may.
            continue;
        }
        const int overlap = man.Overlap(o.xy, polygon.xy);
        // Only the result 1 counts as wholly inside, while any result above 0 counts as in. A
        // single polygon has to hold the object, so one lying across two neighbours is not wholly
        // in.
        if (wholly ? overlap == 1 : overlap > 0) return true;
    }
    return false;
}

bool TspatialSelect::rangeTest(const Tgob& o, TgobArray& other) {
    if (range <= 0) return false;  // lying inside is distance 0, not below the range
    for (const int i : candidates(other, o, range)) {
        const Tgob& q = *other.getItem(i);
        const double d = range;
        if (!hasParts(q) || !boxesMeet(o, q, d)) continue;
        if (inRange(o, q, d)) return true;
    }
    return false;
}

bool TspatialSelect::containsTest(const Tgob& o, TgobArray& other) {
    if (o.obType() != kPolygon) return false;
    TlineMan& man = sharedToolbox();
    for (const int i : candidates(other, o, 0)) {  // what lies inside o meets its box
        const Tgob& q = *other.getItem(i);
        if (!hasParts(q)) continue;
        if (q.obType() == kPoint) {
            // The arguments are turned round compared with inTest, as here the tested object is
            // the container. The first vertex is tried before the full overlap, which is skipped
            // when that vertex lies outside.
            if (pointIn(firstVertex(q).x, firstVertex(q).y, o)) return true;
        } else if (pointIn(firstVertex(q).x, firstVertex(q).y, o) && man.Overlap(q.xy, o.xy) == 1) {
            return true;
        }
    }
    return false;
}

void TspatialSelect::selectFrom(TgobArray& tested, TgobArray* other) {
    const int count = tested.getcount();
    for (int i = 0; i < count; ++i) {
        Tgob& o = *tested.getItem(i);
        // The progress is a whole percentage: object 50 of 200 gives 25. A count of 0 is not
        // divided by, as the loop does not run.
        o.state = meetsCriteria(o, other, i * 100 / count) ? 3 : 0;
    }
    if (other)
        for (int i = 0; i < other->getcount(); ++i) other->getItem(i)->state = 0;
}

void TspatialSelect::refreshSelection(int id) {
    const auto setAll = [this](int state) {
        for (int i = 0; i < ga.getcount(); ++i) ga.getItem(i)->state = state;
        for (int i = 0; ga2 && i < ga2->getcount(); ++i) ga2->getItem(i)->state = state;
    };
    const int kept = choice;
    // Set before the run because meetsCriteria picks its test by choice.
    choice = id;
    if (id == -1) {
        setAll(0);
    } else if (id == 0) {
        setAll(3);
    } else if (id <= 9 && id % 2 == 1) {
        // Odd ids such as 5 run over set A and even ones such as 6 over set B. Without a set B
        // every object of A fails.
        selectFrom(ga, ga2.get());
    } else if (id <= 8) {
        if (ga2) selectFrom(*ga2, &ga);
        else setAll(0);
    }
    // Clearing with -1 keeps the condition chosen before, so after condition 5 the choice is still
    // 5.
    choice = id == -1 ? kept : id;
    setpercent(0);
}

void TspatialSelect::resultTo(TgobArray& out) const {
    out.clear();
    const auto take = [&out](const TgobArray& from, bool selectedOnly) {
        // The copy goes through a layer of its own, so that append can add it after what out
        // already holds.
        TgobArray part;
        part.copy(from, selectedOnly);
        out.append(part, true, false);
    };
    if (choice == 0) {
        take(ga, false);
        if (ga2) take(*ga2, false);
    } else if (testsSetB(choice)) {
        if (ga2) take(*ga2, true);
    } else {
        take(ga, true);
    }
    for (int i = 0; i < out.getcount(); ++i) out.getItem(i)->state = 3;
    out.updateBounds();
}
