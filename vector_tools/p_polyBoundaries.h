#pragma once
// The rules of the shared-boundary utilities of a polygon layer (TpolyBoundaries), without a
// widget: hierarchical names and boundary levels (code 142), the merge of neighbours that
// agree in a criterion (232) and the colouring of neighbours apart (3006), over a light link
// topology of the working copy's polygons; and the edits of the object page with their
// write-back to the source drawing.
//
// Rules:
// - ga is the working copy of the source; the topology is built over its polygons only, so
//   link side ids and level names index `polys` (a view of ga's polygons, in ga's order).
// - A level name is split into parts by the divider's splitter; a link's level is the depth at
//   which the names on its sides part (0 for the outside); a level polygon's caption is the
//   first parts of its source's level name joined with the chosen divider, its source the
//   first polygon at a point well inside it (which may lie on a shared edge).
// - Level boundaries and polygons, merged polygons and coloured layers are written whole
//   through the drawing writer's temporary file: a failed write leaves the old file.
// - The write-back of edits writes ga to the source drawing only when it was one file, not the
//   live layer or its selection; a failed write is reported and the source stays as it was.
// - Colouring draws each polygon's first try from the generator `random`, which tests seed.
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "topology/p_nodesLinks_lite.h"
#include "vector/i_Dra_layer.h"

class TgobArrays;
class TvecFrame;

// A divider of name levels: the item of the list (interface group "actions"), its id (the
// level mode) and its divider text.
struct TlevelDivider {
    const char* item;
    int id;
    const char* divider;
};
extern const TlevelDivider kLevelDividers[6];

// A level save button: its caption, tag (100 + level; 99 all, 98 internal boundaries) and
// whether it is enabled.
struct TlevelButton {
    std::string caption;
    int tag = 100;
    bool enabled = true;
};

// The merge criteria below the columns: "all", "default caption" and "style number".
constexpr int kMergeAll = -3, kMergeCaption = -2, kMergeStyle = -1;

class TpolyBoundaries {
public:
    explicit TpolyBoundaries(int code);
    ~TpolyBoundaries();
    TpolyBoundaries(const TpolyBoundaries&) = delete;
    TpolyBoundaries& operator=(const TpolyBoundaries&) = delete;

    // The write-back for the previous source, then ga a copy of the only layer (all merged),
    // seeds computed and the topology built by the code: names and levels (142), the merge by
    // the criterion chosen (232), the colouring (3006). source: the frame's file name ("live
    // layer", "live layer selection" or a drawing); fromLive: the live layer or its selection,
    // which no write-back reaches.
    void load(TgobArrays& layers, const std::string& source, bool fromLive);
    bool loaded() const { return isLoaded; }

    // --- code 142 ---
    // The items of the source list: "default caption", "style number" and ga's columns.
    std::vector<std::string> sourceItems() const;
    // The divider of levelMode; empty for the case and character splitters.
    std::string divider() const;
    // Cuts the first part off the name by the level mode and returns it.
    std::string nextPart(std::string& name) const;
    // Raw and shortened names of every polygon, and the topology's level-name list.
    void makeNames();
    // Names made again and the topology remade (link levels, the faces of every level).
    void refresh();
    // The level of a link by the names on its sides.
    int linkLevel(const TlinkLite& link) const;
    // The caption of a level-L polygon whose source polygon is index.
    std::string levelCaption(int index, int level) const;
    std::vector<TlevelButton> levelButtons() const;
    // The button's save to the drawing: level polygons when asPolygons and tag >= 100, else
    // boundaries (98 internal, 99 all, 100 + L up to level L) with the level line styles.
    // False, after "writing file failed", when the write fails.
    bool saveLevel(int tag, const std::string& file);

    // --- code 232 ---
    // Enables the links between neighbours that differ in the criterion and makes the merged
    // polygons gb, each marked outside (state -1) when its seed lies in no source polygon.
    void merge();
    // The merged polygons not outside, with the values, style and caption of their largest
    // source polygon, ga's columns.
    void mergedResult(TgobArray& result);
    // The criterion's value of the merged polygon's source polygon, as its drawn caption.
    std::string criterionText(const Tgob& merged) const;

    // --- code 3006 ---
    // Colours the polygons apart: style numbers 1 to 4 where they do, 5 and above else.
    void colour();
    // ga with styleConstant added to every style number for the length of the store.
    bool saveColoured(TvecFrame& frame, const std::string& target);

    // --- the object page ---
    // The page's values into the object (caption, style number, one text per column; trailing
    // empty values dropped), then edited and the code's follow-up (refresh pending, re-merge).
    void objectEdited(Tgob& object, const std::string& caption, const std::string& style,
                      const std::vector<std::string>& values);
    // Writes ga back to the source drawing when edited there; false when that write failed.
    bool writeBack();

    const int code;
    TgobArray ga;     // the working copy of the source
    TgobArray polys;  // a view of ga's polygons, in order
    TlinksLite lil;
    TgobArray* gb = nullptr;  // code 232: the merged polygons, lil's

    // code 142
    std::vector<bool> ticked;  // per item of sourceItems
    int levelMode = 0;
    bool asPolygons = true;
    bool refreshPending = false;
    std::vector<std::string> rawNames;  // one per polygon
    std::vector<std::string> levelNames;

    // code 232: kMergeAll, kMergeCaption, kMergeStyle or a column index; none before a choice
    bool criterionChosen = false;
    int mergeCode = kMergeAll;

    // code 3006
    int styleConstant = 0;
    std::mt19937 random{std::random_device{}()};

    bool edited = false;
    std::string sourceName;
    bool sourceIsFile = false;

private:
    void build();
    // The first source polygon holding the point or passing within the tolerance of it (a
    // seed may lie on an edge shared by two sources); -1 when none.
    int sourceAt(double x, double y);
    // The source polygon at a point well inside the face.
    int sourceUnder(const Tgob& face);
    std::vector<std::vector<int>> neighbours() const;
    bool differ(const Tgob& a, const Tgob& b) const;
    bool isLoaded = false;
};

// One page edit into the object: caption, style number as a whole number, then the column
// texts from the last to the first, an empty text in the last place removing that value.
void applyObjectEdits(Tgob& object, const std::string& caption, const std::string& style,
                      const std::vector<std::string>& values);
