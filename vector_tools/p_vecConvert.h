#pragma once
// The rules of the object conversions without a widget (TvecConvert): the options of one
// object type and one run of the chosen option over copies of the untouched source layers.
//
// Rules:
// - Each run starts from the source (g1): the working layers are replaced by copies first,
//   so switching back to "No change" restores every object.
// - Only objects of the type worked on change; the others pass as they are. An object
//   "removed" gets state 2, which every store leaves out.
// - Joined lines, polygons from lines and the line through points go to the last layer,
//   triangles to the first; objects made from chains carry no attributes.
// - Typed values that are not numbers count as 0; values from data are metres as they
//   stand, 0 when missing or not numbers.
// - Outlines of texts go to the layer of their own (g2); the texts stay as they are.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "foundation/i_base_object.h"
#include "foundation/i_base_records.h"
#include "vector/i_Dra_layers.h"

class Tbubbles;
class Tgob;
class TgobArray;

// One text to draw as outlines: at (x1, y1) with the placement codes of the outline maker
// (horizontal 6 centre, 2 right, 0 left; vertical 6 middle, 8 bottom, 0 top), or stretched
// from (x1, y1) to (x2, y2).
struct TtextOutline {
    std::string caption;
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    double height = 0, rotation = 0;
    int horizontal = 0, vertical = 0;
    bool stretched = false;
};
// Makes the rings of a text in the font named, bold and italic as asked.
using TtextOutliner = std::function<void(const TtextOutline& text, const std::string& font, bool bold, bool italic,
                                         TpolyXyValues& rings)>;

struct TconvertOption {
    int number;
    const char* term;  // group "actions"
};

// The options of an object type in the order they are shown; "No change" first.
std::vector<TconvertOption> convertOptions(int obType);
// The title of an object type's dialog, group "actions".
std::string convertTitle(int obType);

namespace convertOption {
constexpr int noChange = 0, polygonsToLines = 1, seedPoints = 2, explodePolygons = 3;
constexpr int explodeLines = 11, stitchLines = 12, linesToPolygons = 13;
constexpr int circles = 21, pointsToLine = 22, triangles = 23;
constexpr int textToPoints = 31, textHeight = 32, justify = 33, rotation = 34, textToLines = 35;
}  // namespace convertOption

class TvecConvert : public TqvObject {
public:
    explicit TvecConvert(int obType);
    ~TvecConvert() override;

    // The untouched source, copied from the layers opened.
    void setSource(const TgobArrays& layers);
    // One run of the chosen option: g becomes copies of the source, then converted.
    void apply(TgobArrays& g);

    // The field list: "default caption" then the first source layer's columns.
    TStringList fieldNames() const;
    bool saveEnabled() const { return opt != convertOption::noChange; }
    bool valueEnabled() const { return opt == convertOption::circles || opt == convertOption::textHeight; }

    const int obType;
    int opt = convertOption::noChange;
    bool asBubbles = false;
    bool keepPoints = true;
    bool fromData = false;  // radius or height from data rather than the fixed value
    int field = 0;          // 0 the caption, k the k-th column of the first source layer
    std::string valueText = "1.00";     // radius or height, in the user's linear unit
    std::string rotationText = "0.0";   // degrees, clockwise
    int justification = 1;              // 1 left, 2 right, 0 centre
    std::string fontName = "Arial";
    bool bold = false, italic = false;
    TtextOutliner outliner;  // the drawing tier's; without one texts give no outlines
    TgobArrays g1;     // the source, its own
    TgobArray* g2 = nullptr;  // the outlines of "Text to lines"; made on first use

private:
    void prepare(TgobArrays& g);
    void process(Tgob& gob, int counter);
    void complete(TgobArrays& g);
    void triangulate(TgobArrays& g);
    void circle(Tgob& gob, int counter);
    void outline(Tgob& gob);
    void explode(Tgob& gob);
    double getValue(const Tgob& gob) const;

    double d = 0;
    std::vector<Txyvalues> chains;
    std::unique_ptr<TgobArray> outlines;
    std::unique_ptr<Tbubbles> bubbles;
    std::string firstColumnName;
};
