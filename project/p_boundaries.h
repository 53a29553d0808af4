#pragma once
// Smart boundaries (Tboundaries): a layer of polygons that carry a hierarchical code (one
// column per level, or one dotted code such as A.3.12) drawn through the light topology of
// their shared edges: every edge once, in the line style of its level, with optional fills,
// edge bands inside the merged areas of each level, and one caption per merged area.
//
// - Levels: an edge with no polygon on its left is the outline of the coverage, level 0;
//   otherwise 1 + the number of leading code components the polygons on its two sides share
//   (up to five compared). Codes that agree further draw as level 5: nothing outside the six
//   level definitions (0 to 5) is ever read.
// - Definition text (the style link's boundaryDef): comma-separated key=value items, "smart
//   boundary" (the name of the division record, style type 19), "level 1" ... "level 5"
//   (the column of each level's component; "default caption" is the caption), "single
//   caption" (the column of the whole dotted code), "single level captions" and "no dots"
//   ("yes").
// - Division record keys: "polygon" ("default fills" or a style number of the set), "label"
//   ("no dots", "level"), "level n" (a style number of the set or a definition; "level 0"
//   falls back to "level 1"), "level n caption" ("none" by default, "circle,<diameter
//   mm>,<top colour>,<bottom colour>[,<opacity>]" or anything else for the level's caption
//   style), "level n edge" (items width, colour, opacity, graded).
// - The topology is built once, from the layer's polygons at creation; setDef (and so every
//   draw through Remake) recomputes levels, merged areas and captions on it.
// - The layer (fg), its style link (sk) and its data link are borrowed; the topology and the
//   drawing helpers are owned.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "foundation/i_base_object.h"
#include "foundation/i_base_types.h"
#include "style/i_hierarchylines.h"
#include "style/i_styledef.h"

class TdataLink;
class Tgob;
class TgobArray;
class TlinkLite;
class TlinksLite;
class TstyleLink;
class Tstylerec;
class Tview;

// The definition of one level of smart boundaries.
class TBoundaryDef {
public:
    void reset() { *this = TBoundaryDef(); }
    // The items of a division record's edge key: width, colour, opacity, graded.
    void setEdge(const std::string& items);

    std::string field;     // the column of this level's component (levels 1 to 5)
    std::string styledef;  // line style of the edges, caption style of the captions: key=value items
    std::string capDef;    // "none", "circle,..." or the caption style
    double edgewidth = 10;  // metres on the ground
    TColor edgecolour = 255;
    int edgeopacity = 0;  // percent; 0 draws no band
    bool edgeGraded = false;
    bool sizeOnground = false;
};

class Tboundaries : public TqvObject {
public:
    static constexpr int levels = 6;

    // Builds the topology of g's polygons, asking this object for levels and captions.
    explicit Tboundaries(TgobArray* g);
    ~Tboundaries() override;
    Tboundaries(const Tboundaries&) = delete;
    Tboundaries& operator=(const Tboundaries&) = delete;

    // Reads a definition text and remakes the levels, merged areas and captions.
    void setDef(const std::string& value);
    // setDef with the style link's boundaryDef; nothing without a style link.
    void Remake();
    // Step 0, before the layer's objects: fills and edge bands; step 1, after them: the
    // edges and captions.
    void Draw(Tview& view, int step);

    // The polygon's code of up to m components (m from 0 to 5, more reading as 5).
    std::string code(const Tgob& g, int m) const;
    // The level of an edge from the codes of the polygons on its two sides, 0 to 5.
    int levelOf(const TlinkLite& link) const;
    // The caption of a merged area of the level standing for the source polygon.
    std::string captionOf(const Tgob& source, int level) const;

    TgobArray* fg = nullptr;
    TstyleLink* sk = nullptr;
    TdataLink* externalData = nullptr;
    std::unique_ptr<TlinksLite> lk;
    Tstylerec* sr = nullptr;  // the division record, of the style link's set
    std::array<TBoundaryDef, levels> levDef;
    std::string setname;
    std::string singleCap;
    bool singleLevelCaptions = false;
    bool removeDots = false;
    bool useDefaultFills = true;
    std::string polydef;
    Tstyledef sd;  // the work style of fills and captions

private:
    // The value of a level's column ("default caption": the caption); empty without one.
    std::string columnValue(const Tgob& g, const std::string& column) const;
    // Reads the division record's keys into the flags and level definitions.
    void readDivision(Tstylerec& record);
    // A style number of the link's set as its definition lines joined with commas; any other
    // text as it stands.
    std::string styleDefinition(const std::string& value) const;
    void drawFills(Tview& view);
    void drawBands(Tview& view);
    void drawEdges(Tview& view);
    void drawCaptions(Tview& view);

    ThierarchyLines lineStyles;  // the edges' style of each level
};
