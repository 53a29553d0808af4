/*
 * Runs one conversion over a fresh copy of the source layers. setSource() must come first; apply()
 * then copies the source into the caller's layers and works in three phases. prepare() does what
 * needs the whole set at once (bubbles, triangles, an empty outline layer), process() changes one
 * object at a time, and complete() turns the vertices gathered in chains into new objects. The
 * phases share d, the current radius, height or angle, which process() may replace for each
 * object.
 */
#include "vector_tools/p_vecConvert.h"

#include <cmath>
#include <numbers>

#include "foundation/i_base_os.h"
#include "foundation/i_base_units.h"
#include "geometry/i_Geom.h"
#include "geometry/i_Geom_triangles.h"
#include "topology/p_nodesLinks_bubbles.h"
#include "vector/i_Dra_layer.h"

namespace {

namespace co = convertOption;

constexpr int kFitted = 1000;  // a text fitted between two points
// 90 steps of 4 degrees make the full turn; the 4.0 in circle() has to change with this count.
constexpr int kCircleSteps = 90;
const char* const kCorners[] = {"corner A", "corner B", "corner C"};
constexpr int kIntegerColumn = 3;

double numberOr0(const std::string& text) {
    double d = 0;
    return os->StrToDouble(text, d) ? d : 0;
}

// The vertical placement of outlines by the text's vertical justification.
int outlineVertical(int vjustify) {
    if (vjustify == 100) return 8;  // bottom
    if (vjustify == 500) return 0;  // top
    return 6;                       // centred, also for other values
}

// The horizontal placement of outlines: centre, left, right; -1 for no outlines.
int outlineHorizontal(int hjustify) {
    switch (hjustify) {
        case 0: return 6;
        case 1: return 0;
        case 2: return 2;
        default: return -1;
    }
}

// Adds a one-part object and sets its bounds here, because objects made this way do not pass
// through process(). The index is returned so that the caller can fetch the object and fill its
// columns.
int addChain(TgobArray& layer, int obType, const Txyvalues& chain) {
    const int index = layer.add(obType, TpolyXyValues{chain});
    layer.getItem(index)->updateBounds();
    return index;
}

}  // namespace

// A position in these lists is not the option's number: for texts, position 2 is textToLines,
// number 35. Callers that work by position must translate it through the number field before
// setting opt.
std::vector<TconvertOption> convertOptions(int obType) {
    switch (obType) {
        case 6:
            return {{co::noChange, "No change"},
                    {co::polygonsToLines, "Convert polygons to lines"},
                    {co::seedPoints, "Create seed points from polygons"},
                    {co::explodePolygons, "Explode polygon boundaries into points"}};
        case 2:
            return {{co::noChange, "No change"},
                    {co::explodeLines, "Explode lines into points"},
                    {co::stitchLines, "Stitch together lines"},
                    {co::linesToPolygons, "Lines to polygons"}};
        case 1:
            return {{co::noChange, "No change"},
                    {co::circles, "Circles from points"},
                    {co::pointsToLine, "Points to line"},
                    {co::triangles, "Points to triangles"}};
        case 20:
            return {{co::noChange, "No change"},
                    {co::textToPoints, "Text to points"},
                    {co::textToLines, "Text to lines"},
                    {co::textHeight, "Set height of text objects"},
                    {co::justify, "Set horizontal text justification"},
                    {co::rotation, "Set clockwise text rotation"}};
        default: return {{co::noChange, "No change"}};
    }
}

std::string convertTitle(int obType) {
    switch (obType) {
        case 6: return "Transform polygons";
        case 2: return "Transform lines";
        case 1: return "Transform points";
        default: return "Transform text";
    }
}

TvecConvert::TvecConvert(int type) : obType(type) { g1.owned = true; }

// Defined here because the header only declares Tbubbles, and a unique_ptr needs the full type to
// delete it.
TvecConvert::~TvecConvert() = default;

// Takes a copy, so a caller may pass the same layers here and later to apply(), which overwrites
// them.
void TvecConvert::setSource(const TgobArrays& layers) {
    g1.clear();
    g1.copy(layers);
}

// Positions match the values of field: 0 is the caption and k is column k - 1 of the first layer.
// Without a layer or columns the caption stands alone.
TStringList TvecConvert::fieldNames() const {
    TStringList names;
    names.add(os->wd("general", "default caption"));
    if (g1.getcount() > 0)
        if (const Tcolumns* columns = g1.getitem(0)->columns())
            for (int i = 0; i < columns->count(); ++i) names.add(columns->getName(i));
    return names;
}

void TvecConvert::apply(TgobArrays& g) {
    g.clear();
    g.copy(g1);
    chains.clear();
    // A rotation is a plain number of degrees; the other options read a length in the user's unit.
    d = opt == co::rotation ? numberOr0(rotationText) : units->LinearValue(valueText);
    const TStringList names = fieldNames();
    // A field beyond the list leaves the name empty, and getValue() then answers 0.
    firstColumnName = field > 0 && field < names.count() ? names[field] : std::string();
    // Has to run before the loop: circle() needs the bubbles ready, and triangles are added to the
    // first layer before its objects are counted.
    prepare(g);
    int counter = 0;
    const int layers = g.getcount();
    for (int s = 0; s < layers; ++s) {
        TgobArray& layer = *g.getitem(s);
        const int count = layer.getcount();  // objects added by the run are not run again
        for (int i = 0; i < count; ++i) {
            Tgob& gob = *layer.getItem(i);
            if (gob.obType() != obType) continue;
            // Progress over all layers: object 50 of 200 in the second of two layers gives (100 +
            // 25) / 2 = 62.
            setpercent((s * 100 + i * 100 / count) / layers);
            process(gob, counter++);
        }
    }
    // Waits until every layer has been walked, since lines from different layers may be joined.
    complete(g);
    for (int s = 0; s < g.getcount(); ++s) g.getitem(s)->updateBounds();
    g.updateBounds();
    setpercent(0);
}

void TvecConvert::prepare(TgobArrays& g) {
    if (opt == co::circles && asBubbles) {
        if (!bubbles) bubbles = std::make_unique<Tbubbles>();
        bubbles->clear();
        bubbles->onPercent = onPercent;
        Txyvalues centres;
        for (int s = 0; s < g.getcount(); ++s) {
            TgobArray& layer = *g.getitem(s);
            for (int i = 0; i < layer.getcount(); ++i) {
                Tgob& gob = *layer.getItem(i);
                if (gob.obType() != 1 || gob.xy.empty() || gob.xy[0].empty()) continue;
                // Centres and radii are pushed as pairs, so entry k of one list belongs to entry k
                // of the other.
                centres.push_back(gob.xy[0][0]);
                bubbles->radii.push_back(fromData ? getValue(gob) : d);
            }
        }
        bubbles->setRadius(d);
        bubbles->setPoints(std::move(centres));
        bubbles->presort();
    } else if (opt == co::triangles) {
        triangulate(g);
    } else if (opt == co::textToLines) {
        // The layer is made once and emptied for each run, so g2 stays valid between runs and old
        // outlines do not pile up. It also stays set when another option is chosen, so a non-null
        // g2 does not mean that outlines are wanted.
        if (!outlines) outlines = std::make_unique<TgobArray>();
        g2 = outlines.get();
        outlines->clearObjects();
    }
}

// Takes the points of all layers as one set and adds one closed polygon per triangle to the first
// layer. The points themselves stay, as process() has no case for this option.
void TvecConvert::triangulate(TgobArrays& g) {
    if (g.getcount() == 0) return;
    TgobArray& first = *g.getitem(0);
    for (const char* corner : kCorners) first.addColumn(corner, "", kIntegerColumn);
    Txyvalues nodes;
    for (int s = 0; s < g.getcount(); ++s) {
        TgobArray& layer = *g.getitem(s);
        for (int i = 0; i < layer.getcount(); ++i) {
            const Tgob& gob = *layer.getItem(i);
            if (gob.obType() == 1 && !gob.xy.empty() && !gob.xy[0].empty()) nodes.push_back(gob.xy[0][0]);
        }
    }
    Ttriangles tri;
    tri.onPercent = [this](int percent) { setpercent(percent); };
    tri.setXY(nodes);
    // Read after the corner columns were added, because the corners are written to the last three:
    // with 8 columns in all, to 5, 6 and 7. The values are positions in tri.xy().
    const int columns = first.getColumns().count();
    for (int t = 0; t < tri.count(); ++t) {
        const TriRec r = tri.item(t);
        const std::uint32_t corners[] = {r.a, r.b, r.c};
        Txyvalues ring;
        for (std::uint32_t c : corners) ring.push_back(tri.xy()[c]);
        ring.push_back(ring.front());
        Tgob& polygon = *first.getItem(addChain(first, 6, ring));
        for (int k = 0; k < 3; ++k) polygon.setcol(columns - 3 + k, std::to_string(corners[k]));
    }
}

double TvecConvert::getValue(const Tgob& gob) const {
    if (field == 0) return numberOr0(gob.caption());
    // Looked up by name rather than position, since the list came from the first layer and another
    // layer may order its columns differently.
    return firstColumnName.empty() ? 0 : numberOr0(gob.getdata(firstColumnName));
}

// Adds a point for each vertex of each part to the object's own layer, then marks the object as
// removed. A ring's closing vertex counts as well: a square stored with 5 vertices gives 5 points,
// two of them at the same place.
void TvecConvert::explode(Tgob& gob) {
    TgobArray& layer = *gob.g;
    for (const Txyvalues& part : gob.xy)
        for (const xyrec& v : part) {
            Tgob& point = *layer.getItem(layer.addPoint(v.x, v.y));
            point.inherit(gob);
            point.updateBounds();
        }
    gob.state = 2;
}

void TvecConvert::circle(Tgob& gob, int counter) {
    if (gob.xy.empty() || gob.xy[0].empty()) return;
    const xyrec centre = gob.xy[0][0];
    // The kept point is a new object of type 1, the very type being converted. It lies beyond the
    // count apply() took beforehand, so it is not made into a circle in its turn.
    if (keepPoints) {
        TgobArray& layer = *gob.g;
        Tgob& point = *layer.getItem(layer.addPoint(centre.x, centre.y));
        point.inherit(gob);
        point.updateBounds();
    }
    TpolyXyValues shape;
    if (asBubbles) {
        bubbles->getBubble(counter, shape);
    } else {
        Txyvalues ring;
        // Runs to k = 90 inclusive, which makes 91 vertices, clockwise from the top when y points
        // up.
        for (int k = 0; k <= kCircleSteps; ++k) {
            const double a = 4.0 * k * std::numbers::pi / 180;
            ring.push_back({centre.x + d * std::sin(a), centre.y + d * std::cos(a)});
        }
        // The sine of a full turn is not exactly 0 in floating point, so the last vertex is set to
        // the first to close the ring exactly.
        ring.back() = ring.front();
        shape.push_back(std::move(ring));
    }
    gob.xy = std::move(shape);
    gob.setType(6);
}

void TvecConvert::outline(Tgob& gob) {
    if (!outliner || gob.xy.empty() || gob.xy[0].empty()) return;
    const Txyvalues& at = gob.xy[0];
    TtextOutline text;
    text.caption = gob.caption();
    text.x1 = at[0].x;
    text.y1 = at[0].y;
    text.height = gob.textheight();
    text.rotation = gob.textrotation();
    text.vertical = outlineVertical(gob.vjustify());
    if (gob.hjustify() == kFitted) {
        // A fitted text is stretched to its second point and gives no outlines without one.
        if (at.size() < 2) return;
        text.stretched = true;
        text.x2 = at[1].x;
        text.y2 = at[1].y;
    } else {
        text.horizontal = outlineHorizontal(gob.hjustify());
        if (text.horizontal < 0) return;
    }
    TpolyXyValues rings;
    outliner(text, fontName, bold, italic, rings);
    for (const Txyvalues& ring : rings) addChain(*outlines, 2, ring);
}

void TvecConvert::process(Tgob& gob, int counter) {
    // Replaces the fixed value object by object. Bubbles do not depend on this, as their radii
    // were collected in prepare().
    if ((opt == co::circles || opt == co::textHeight) && fromData) d = getValue(gob);
    switch (opt) {
        case co::polygonsToLines: gob.setType(2); break;
        case co::seedPoints:
            gob.forgetSeed();
            gob.g->getseed(gob);
            // The seed is read while the object is still a polygon; only then do its rings shrink
            // to one point and its type change.
            gob.xy = {{{gob.seedx(), gob.seedy()}}};
            gob.setType(1);
            break;
        case co::explodePolygons:
        case co::explodeLines: explode(gob); break;
        case co::stitchLines:
        case co::linesToPolygons:
            for (const Txyvalues& part : gob.xy) chains.push_back(part);
            gob.state = 2;
            break;
        case co::circles: circle(gob, counter); break;
        case co::pointsToLine:
            if (!gob.xy.empty() && !gob.xy[0].empty()) {
                // All points share chains[0], so the line runs through them in the order of layers
                // and objects.
                if (chains.empty()) chains.emplace_back();
                chains[0].push_back(gob.xy[0][0]);
            }
            gob.state = 2;
            break;
        case co::textToPoints:
            // Keeps the first position only; a fitted text loses its second point.
            if (!gob.xy.empty() && !gob.xy[0].empty()) gob.xy = {{gob.xy[0][0]}};
            gob.setType(1);
            // Keeps the last four digits and puts a 2 before them: 30123 becomes 20123.
            gob.styleNumber = gob.styleNumber % 10000 + 20000;
            gob.setTextheight(0);
            break;
        case co::textHeight:
            // A height of 0, which is also what text that is no number gives, leaves the object's
            // height alone.
            if (d > 0) gob.setTextheight(d);
            break;
        case co::justify:
            // kFitted is itself a justification value, so writing another here would undo the
            // fitting.
            if (gob.hjustify() != kFitted) gob.setHjustify(justification);
            break;
        case co::rotation:
            if (gob.hjustify() != kFitted) gob.setTextrotation(d);
            break;
        case co::textToLines: outline(gob); break;
        default: break;
    }
    gob.updateBounds();
}

void TvecConvert::complete(TgobArrays& g) {
    if (g.getcount() == 0) return;
    TgobArray& last = *g.getitem(g.getcount() - 1);
    if (opt == co::stitchLines || opt == co::linesToPolygons) {
        TpolyXyValues lines(chains.begin(), chains.end());
        sharedToolbox().StitchLines(lines);
        for (const Txyvalues& chain : lines) {
            // The smallest ring is a triangle with its closing vertex, 4 in all. Chains that are
            // shorter or still open after stitching are added as lines.
            const bool ring = opt == co::linesToPolygons && chain.size() >= 4 && sharedToolbox().closed(chain);
            addChain(last, ring ? 6 : 2, chain);
        }
    } else if (opt == co::pointsToLine && !chains.empty() && chains[0].size() > 1) {
        addChain(last, 2, chains[0]);
    }
}
