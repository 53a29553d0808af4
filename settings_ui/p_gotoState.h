#pragma once
// The finders' state (TgotoList): the rows "Go to object or objects" lists for a layer,
// filtered by type and by the start of a key text, and what OK makes of the chosen rows; and
// the view a chosen box is shown in (goToBox).
//
// Rules:
// - Only points (1), lines (2) and polygons (6) are listed.
// - A row is listed when the find text is empty or its key starts with it (case matters);
//   rows sort by key as the string list sorts (no regard to case, numbers as text, so
//   "10" comes before "2"), equal keys in layer order.
// - The chosen rows' joint box is the union of their objects' boxes, in row order.
// - Selecting on OK gives every object state 3 when chosen and 0 otherwise.
#include <cstdint>
#include <string>
#include <vector>

class Tgob;
class TgobArray;
class Tview;

// The "Find on" options and their ids; attribute columns carry their index.
namespace gotoKeys {
constexpr int caption = 1000, style = 1001, qv3id = 1002, serial = 1003;
}

struct TgotoOption {
    std::string caption;  // built-in options: the English term, group "general"
    int id;
    bool builtIn;
};

// "serial number", "caption", "style", "QV3 ID" (withQV3id only), then the layer's columns.
std::vector<TgotoOption> gotoOptions(const TgobArray& layer, bool withQV3id);
// "QV3 ID" when offered, else "caption".
int initialGotoOption(bool withQV3id);
// The key text of an object for an option.
std::string gotoKey(const Tgob& g, int option);

struct TgotoRow {
    int index;        // the object's index in the layer
    std::string key;  // its key text
};

class TgotoList {
public:
    // Whether the layer holds an object of the type.
    static bool holds(const TgobArray& layer, int obType);
    // The listed rows for the ticked types, the option and the find text.
    void refresh(const TgobArray& layer, bool polygons, bool lines, bool points, int option,
                 const std::string& find);
    const std::vector<TgotoRow>& rows() const { return rows_; }
    // The row that lists an object; -1 when none.
    int rowOf(int index) const;

    // The joint box of the objects of the chosen rows (row order); false for none.
    bool boundsOf(const TgobArray& layer, const std::vector<int>& chosenRows, double& x1, double& y1, double& x2,
                  double& y2) const;
    // The object indices of the chosen rows, in row order.
    std::vector<int> indicesOf(const std::vector<int>& chosenRows) const;
    // State 3 for the chosen objects, 0 for every other.
    static void select(TgobArray& layer, const std::vector<int>& chosen);

private:
    std::vector<TgotoRow> rows_;
};

// The pick image's colour of an object, its index in 24 bits; -1 (not drawn) from white on.
int pickColour(int index);
// The object index under a pick-image pixel (its low 24 bits); -1 for white.
int pickedIndex(std::uint32_t pixel);

// Centres the view on the box; with zoom and a box of some size, metres per pixel become 1.2
// times the larger of the box's height and width over the view's in pixels.
void goToBox(Tview& view, double x1, double y1, double x2, double y2, bool zoom);
