#pragma once
// The selection of objects by their spatial relation to another set (TspatialSelect), the
// state of the spatial extract dialog: set A from the frame's layers, set B from a drawing,
// the object types that may be selected, the range, the condition chosen, the per-object
// test (meetsCriteria), the selection run and the result to save.
//
// Rules:
// - Odd ids test A against B, even ids from 2 up test B against A; id 0 selects every object
//   of both, -1 none. A selected object has state 3, any other 0.
// - Boxes meet when they intersect or touch. A point is its first vertex, except in IN and
//   WHOLLY-IN, where it is tested at its box's minimum corner.
// - RANGE counts distances strictly below the range only (lying inside is distance 0): a
//   range of 0 selects nothing.
//   Chains that cross are at distance 0.
// - Set B is refused (false) when its file is the file set A came from.
// - The other layer's objects are found through a tree of their boxes, in layer order, so
//   that a scan meets only those whose box meets the tested object's.
#include <cstdint>
#include <memory>
#include <string>

#include "foundation/i_base_object.h"
#include "geometry/i_Geom_boxtree.h"
#include "vector/i_Dra_layer.h"

class TgobArrays;

// A condition of the list: its item's term (interface group "actions") and its id.
struct TspatialCondition {
    const char* item;
    int id;
};
extern const TspatialCondition kSpatialConditions[10];

// Whether the condition tests the objects of set B (even ids from 2 up).
bool testsSetB(int id);
// Whether the condition is one of the range conditions (ids 5 and 6).
bool isRangeCondition(int id);

class TspatialSelect : public TqvObject {
public:
    TspatialSelect();
    ~TspatialSelect() override;
    TspatialSelect(const TspatialSelect&) = delete;
    TspatialSelect& operator=(const TspatialSelect&) = delete;

    // Set A: a copy of the only layer, or all layers merged.
    void setA(TgobArrays& layers);
    // Set B read from the drawing (empty when it yields nothing); false, set B kept, when the
    // drawing is setAFile (compared exactly). The selection is not computed.
    bool setB(const std::string& drawing, const std::string& setAFile);
    void setB(std::unique_ptr<TgobArray> layer) {
        treeOf_ = nullptr;
        ga2 = std::move(layer);
    }

    // The test of object o of the tested set against the other layer (false when absent).
    bool meetsCriteria(Tgob& o, TgobArray* other, int percent);
    // The selection run by the id (-1 clears); larger ids change nothing.
    void refreshSelection(int id);
    // What a save writes, in order: id 0 every object of A then of B; the selected objects
    // of B for even ids from 2; else the selected objects of A. Copies, all in state 3.
    void resultTo(TgobArray& out) const;

    TgobArray ga;                   // set A
    std::unique_ptr<TgobArray> ga2;  // set B; none until chosen
    bool selectPolygons = true, selectLines = true, selectPoints = true, selectTexts = true;
    double range = 0;  // map units
    int choice = 0;

private:
    bool typeAllowed(int obType) const;
    // The objects of the other layer whose box meets the box, grown by grow, ascending.
    const TiList& candidates(TgobArray& other, const Tgob& o, double grow);
    bool inTest(const Tgob& o, TgobArray& other, bool wholly);
    bool rangeTest(const Tgob& o, TgobArray& other);
    bool containsTest(const Tgob& o, TgobArray& other);
    // Each object of the tested layer in state 3 when it meets the criteria, then the other
    // layer's objects unselected.
    void selectFrom(TgobArray& tested, TgobArray* other);

    TboxTree tree_;
    const TgobArray* treeOf_ = nullptr;  // the layer of the tree, with its count then
    int treeCount_ = -1;
    TiList found_;
};
