#pragma once
// The light link topology (TlinksLite): links (chains from one node to another, each knowing
// the source polygon on either side and a level) and nodes (where link ends meet, their
// spokes in ascending bearing). It is built from polygons or lines, and traces the faces of
// the network level by level: the faces of level L ignore the links above L, so a higher
// level subdivides a lower one. Callers read and write the public fields of links, nodes
// and spokes (side ids, face indices, levels, enabled, spokes, bearings) directly.
//
// Rules the operations keep:
// - every attached link has a forward spoke at its start node and a backward one at its
//   finish node; spokes run clockwise from grid north, a new spoke ahead of equal bearings;
//   no two nodes are equal within the topology's tolerance, and link ends lie exactly on
//   their nodes;
// - a face is a polygon (type 6) of a level's face array: ring 0 clockwise, holes
//   anticlockwise; its dataid the source id of the traced side (-1 kept as 0xFFFFFFFF), its
//   dataList one "+<link>" (followed start to finish, face on the link's right) or "-<link>"
//   (followed backwards) per link passage round the outer ring, in walk order;
// - the topology keeps its own coordinate tolerance: the polygon builders compute it from
//   the extent of their input, the line builders take trig.equality as they find it. Every
//   public call runs with trig.equality set to it and gives the value it found back on
//   return, so callers elsewhere never see it changed;
// - face arrays, outer, captions and the links' face indices describe the last face pass;
//   edits leave them stale until the next. Face arrays are handed out by reference and
//   refilled by later passes of their level.
//
// The polygon builders also end links where outlines touch at a vertex without sharing a
// side (polygons meeting corner to corner beside a gap), so that the faces there close.
// Coordinates that are not finite are refused: a builder given one clears the topology,
// sets err and makes nothing.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "foundation/i_base_object.h"
#include "foundation/i_base_records.h"
#include "vector/i_Dra_layer.h"

class TlinkLite;
class TnodeGrid;

// One link end at a node.
struct TspokeLite {
    TlinkLite* link = nullptr;
    double bearing = 0;         // radians 0..2pi, clockwise from +y, the way the link leaves the node
    bool goingForward = false;  // the link starts here
};

class TnodeLite : public TObject {
public:
    TnodeLite(double x, double y) : x(x), y(y) {}

    // Inserts the spoke of the link's start (goingForward) or finish before the first spoke
    // of equal or greater bearing.
    void add(TlinkLite* link, bool goingForward);
    // Removes the last spoke of the link in that direction (reported when there is none),
    // then detaches the link from this node and removes its spoke at its other node.
    void Delete(TlinkLite* link, bool goingForward);
    // The position of the link's spoke in that direction, the last one such; -1 when none.
    int spokeOf(const TlinkLite* link, bool goingForward) const;

    double x = 0, y = 0;
    std::vector<TspokeLite> spokes;
};

class TlinkLite : public TObject {
public:
    // Stores the points and their box.
    void setxy(Txyvalues points);
    void updateBounds();

    TnodeLite* start = nullptr;                    // the node at the first point; none when detached
    TnodeLite* finish = nullptr;                   // the node at the last point
    std::int32_t leftid = -1, rightid = -1;        // source polygons on either side, -1 none
    std::int32_t rightIndex = -1, leftIndex = -1;  // faces of the last pass on either side
    std::int32_t index = 0;                        // position in links, set by each face pass
    bool leftUsed = false, rightUsed = false;      // tracing flags: the side is done or ignored
    bool enabled = true;                           // a disabled link is absent to tracing
    std::int32_t level = 0;
    Txyvalues xy;
    double minx = 0, miny = 0, maxx = 0, maxy = 0;
};

// The seed point of a face made above level 0, with its area, level and caption.
struct TcaptionLite {
    double x = 0, y = 0;
    double area = 0;
    std::int32_t level = 0;
    std::string caption;
};

// The seed point and caption of a captioned source polygon.
struct TSeedLite {
    double x = 0, y = 0;
    std::string caption;
};

class TlinksLite : public TqvObject {
public:
    TlinksLite();
    ~TlinksLite() override;
    TlinksLite(const TlinksLite&) = delete;
    TlinksLite& operator=(const TlinksLite&) = delete;

    // Frees links, nodes, captions and seeds and empties levelNames; the face arrays,
    // outer, indices and maxLevel stay.
    void clear();

    // --- building; each clears first ---
    // From the polygons of g, boundaries shared where they lie on each other; the tolerance
    // is max(width, height) / 10,000 of g's objects, at most 0.01. Link ends are written back
    // into g's rings. Makes no faces.
    void MakeFromPolys(TgobArray& g);
    // From a clean coverage whose shared boundaries have identical vertices (every object
    // takes part); the tolerance is max(width, height) / 1,000,000, at most 0.01. Joins
    // redundant nodes and makes levels 0 (the outlines of the union) and 1 (a copy of g).
    void MakeFromPolys2(TgobArray& g);
    // One link from the first part of each line of g, after onNeedNodes.
    void MakeFromLines(TgobArray& g);
    // One link from each chain, whose repeated points are merged in place first.
    void MakeFromLines(TpolyXyValues& lines);

    // --- editing ---
    // Removes the link's spokes and frees it; a link not in links changes nothing. Nodes stay.
    void deleteLink(TlinkLite* link);
    // Joins the two links at every node with one link ending and another starting there.
    void DeleteRedundantNodes();
    // Deletes links with a free end until none is left, and the nodes left without spokes.
    void DeleteDangles();

    // --- faces ---
    // Link levels from onNeedLevel, then the faces of every level.
    void Remake();
    void RemakeLinkLevels();
    // All faces of the network as level 0; without dangles, dangling chains are left out
    // and end at level -1.
    TgobArray& allPolys() { return allPolys(true); }
    TgobArray& allPolys(bool withDangles);
    // Every link to level 0, then the level-0 faces with the sides that have source polygons.
    TgobArray& makePolys();
    // The faces of a level; none when level < 0 or level > maxLevel.
    TgobArray* levelPolys(int level);

    // --- queries and output into g (each clears g first) ---
    // The first link passing within snap of the point; -1 when none.
    int hitLink(double x, double y, double snap);
    // Links up to the level as lines: style 10001 + level, caption "<rightIndex>|<leftIndex>".
    void SaveAsLines(TgobArray& g, int level);
    // Links above level 0 as lines, style 10000 + level.
    void SaveInternalBoundaries(TgobArray& g);
    // Links with a face on both sides.
    void SaveInternalBoundaries2(TgobArray& g);
    // Links with a face on exactly one side.
    void SaveExternalBoundaries2(TgobArray& g);
    // Level 0: the polygons of the level-0 links. Above: per group of levelNames, the
    // polygons of the links up to the level that border the group, captioned by its name.
    void SavePolys(TgobArray& g, int level);
    // One line style per level, 10001 + level, into g's settings (section "styles" replaced).
    void SaveLineStyles(TgobArray& g);

    int maxLevel() const { return fmaxLevel; }
    // The coordinate tolerance of the last build.
    double tolerance() const { return ftolerance; }

    std::vector<std::unique_ptr<TlinkLite>> links;
    std::vector<std::unique_ptr<TnodeLite>> nodes;
    std::vector<TcaptionLite> captions;  // distinct captions of faces made above level 0
    std::vector<TSeedLite> seeds;        // of the captioned source polygons
    TiList indices;                      // the source objects of the last polygon build
    // One line per source polygon: its names per level, separated by "|".
    TStringList levelNames;
    TgobArray outer;  // the outermost boundaries of the last face pass, as polygons

    TNotifyEvent onNeedLevel;    // sender a link: set its level
    TNotifyEvent onNeedCaption;  // sender a face, state the level, dataid the side's source
    TNotifyEvent onNeedNodes;    // sender the topology, before MakeFromLines(g) makes links

    // What a face walk records of each link it passes.
    struct Tpassage {
        TlinkLite* link;
        bool forward;
    };

private:
    // A traced ring with the passages round it.
    struct Tring {
        Txyvalues xy;
        std::vector<Tpassage> passages;
    };

    // The node equal to the point (the first in list order), else a new one; p takes its
    // coordinates.
    TnodeLite* FindNode(xyrec& p);
    // Appends a link of the points, its ends snapped onto their nodes.
    TlinkLite* attach(Txyvalues xy);
    // Starts and ends the node index of a build, over the extent and number of link ends.
    void startBuild(double x1, double y1, double x2, double y2, std::size_t ends);
    void endBuild();
    // Clears for a build and checks the coordinates; false (err set) when one is not finite.
    bool beginBuild(const TgobArray& g);
    // The polygon builders' tolerance for g's extent: its size / divisor, at most 0.01.
    void setToleranceFor(const TgobArray& g, double divisor);
    // The link ends of MakeFromPolys2: runs of equal neighbour id along each part.
    void makeCoverageLinks(const TgobArray& g, const std::vector<TpolyIlist>& ids);
    // A run along no neighbour may pass a corner where another polygon touches: the links
    // of the polygon builders are split at every inner vertex that is a node or that another
    // such link passes too.
    void splitAtTouchingCorners();
    // Cuts the link at its inner vertex k, which becomes a node: the link keeps the points up
    // to it, the new link returned (with the same ids and level) the rest.
    std::unique_ptr<TlinkLite> splitLink(TlinkLite& link, std::size_t k);

    TgobArray& levelArray(int level);
    // The faces of one level; -2: level 0 with the side flags the caller prepared.
    void makepolys(int level);
    // Traces the face on one side of the start link.
    Tring trace(TlinkLite* start, bool rightSide, int level);
    // The spoke taken at node after arriving along link in the direction given.
    const TspokeLite* nextSpoke(const TnodeLite& node, const TlinkLite* link, bool forward, int level) const;
    // Keeps a traced ring as a face, or reversed in scratch, or drops it, by its area.
    void keepRing(Tring ring, std::int32_t id, TgobArray& target, TgobArray& scratch);
    void collectOuter(TgobArray& scratch);
    void attachHoles(TgobArray& target, TgobArray& scratch);
    void collectCaptions(TgobArray& target, int level);
    // Sets the own progress when its rounded value changes.
    void progress(std::size_t done, std::size_t count);

    std::string levelName(int index, int level) const;
    // The polygons of the chains stitched end to end and nested.
    void addPolygons(TgobArray& g, TpolyXyValues chains, const std::string& caption);
    void saveLines(TgobArray& g, int styleBase, bool (*wanted)(const TlinkLite&));

    // Removes the links (and nodes) marked for removal, keeping the order of the others.
    void compactLinks(const std::vector<const TlinkLite*>& gone);
    void compactNodes(const std::vector<const TnodeLite*>& gone);

    std::vector<std::unique_ptr<TgobArray>> polys;  // faces by level
    int fmaxLevel = 0;
    double ftolerance = 0;
    int lastPercent = -1;
    std::unique_ptr<TnodeGrid> grid;  // while building
};
