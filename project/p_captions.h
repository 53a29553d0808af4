#pragma once
// The labels of one layer's objects (Tcaptions): their text by the layer's label option,
// their place, their drawing, and for every label drawn in the last pass its boxes on the
// screen, so that the map view can pick a label, move it, turn it, and drag out or drop an
// arrow tip from it. It also draws label circles: a circle halved, the caption above and an
// area below; polygons that share a caption form one group, whose largest member carries the
// full circle with the group's total area and the others a plain circle.
//
// Label text and offsets live in the objects: labelx, labely (world offset from the seed),
// labelRotation (degrees), tipx, tipy (world offset of the arrow tip from the label point),
// hjustify (9999: no override). A text that begins with a double quote loses every double
// quote; every label is trimmed of blanks.
//
// Places: a point's label drops below its symbol by (0.7 x lines + 0.7) font sizes and half
// the symbol (millimetres on paper, or ground units for styles sized on the ground), none
// for a point whose symbol is "none"; a line's sits at the caption's line position (50 %
// without caption data) along its first part; any other at its seed, dropped by
// (0.7 x lines + 1) font sizes below a caption symbol. The layer's millimetre offset then
// moves the pixel (y up the screen).
//
// Boxes are pixel rectangles with right and bottom outside. A circle of no diameter is not
// drawn; circle opacities are held to 0..100 by the style link.
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "foundation/i_base_object.h"
#include "foundation/i_base_records.h"
#include "platform/rect.h"

class TdataLink;
class Tgob;
class TgobArray;
class Tlayer;
class Tlivelayer;
class TstyleLink;
class Tstyledef;
class Tstylesetrec;
class Tview;
namespace plat {
class Canvas;
}

// A pixel near enough the screen for the boxes round it (2^24 pixels each way); labels and
// marks of points beyond it are not drawn.
inline bool isPlacedPixel(int x, int y) {
    constexpr int kFar = 1 << 24;
    return x > -kFar && x < kFar && y > -kFar && y < kFar;
}

// One label on the screen.
struct TcaptionRec {
    plat::Rect box;     // the label's own, unrotated
    plat::Rect maxBox;  // what catches clicks
    plat::Rect rotBox;  // the rotation handle
    plat::Rect tipBox;  // the arrow-tip handle
    int index = -1;     // the object's
    bool multiLine = false;
    bool blankSymbol = false;  // a point drawn without symbol: the label stands for it
    double capx = 0, capy = 0;  // the label point, world
    double rotation = 0;        // radians
};

// The polygons that share one caption.
struct TcircleRec {
    std::string text;
    std::vector<int> indices;
    std::vector<double> areas;
    Txyvalues xy;  // their label points
    int largest = -1;
    double largestArea = 0;
};

class Tcaptions : public TqvObject {
public:
    // Hit types.
    static constexpr int none = 0, body = 1, rotationHandle = 2, tipHandle = 3;

    Tcaptions();
    ~Tcaptions() override;
    Tcaptions(const Tcaptions&) = delete;
    Tcaptions& operator=(const Tcaptions&) = delete;

    // Bind a layer or the live layer: its style link and external data.
    void setlay(Tlayer* layer);
    void setlive(Tlivelayer* live);
    void clear();
    std::string getCaption(Tgob& g);
    void getLabelXY(Tgob& g, double& x, double& y);
    void OffsetLabel(int& xi, int& yi) const;
    // Places and draws one label; true when one was drawn.
    bool draw(Tview& view, Tgob& g, bool editMode);
    void addCircle(Tview& view, Tgob& g);
    void DrawCircles(Tview& view, TgobArray& layer);
    // The record under the pixel, with hitType; -1 for none.
    int hit(int x, int y);
    int capIndex(int gobIndex) const;
    void Highlight(plat::Canvas& canvas, int index);
    void drag(Tview& view);
    void enddrag();

    TgobArray* g = nullptr;           // not owned
    Tstyledef* sd = nullptr;          // not owned
    Tstylesetrec* ssr = nullptr;      // not owned
    TstyleLink* styleLink = nullptr;  // not owned
    TdataLink* externalData = nullptr;
    Tview* view = nullptr;            // of the last label drawn
    int linecnt = 1;
    bool nosymbol = false;
    double lastRotation = 0;
    double dx = 0, dy = 0;
    double symbolSize = 0, fontSize = 0;
    std::vector<TcircleRec> circles;  // in order of first appearance
    std::vector<TcaptionRec> captions;
    int hitIndex = -1;
    int hitType = none;
    bool inBox = false;
    double xoffsetmm = 0, yoffsetmm = 0;
    double rotX = 0, rotY = 0;
    int startx = 0, starty = 0;

private:
    // The text of one label option, with its field.
    std::string optionText(Tgob& g, int option, const std::string& field, TStringList* external);
    // The seed, computed when not cached (a line's at half its length, with its direction).
    void seed(Tgob& g);
    // Millimetres on paper as world units, or the amount itself for a ground-sized style.
    double worldOf(double mm) const;
    bool hasTip(const Tgob& g) const;
    bool symbolIsNone() const;
    bool captionSymbolShown() const;
    // The style of the label: the caller's with a style link, else resolved here.
    Tstyledef& labelStyle(Tgob& g);
    void initCaption(TcaptionRec& rec, Tgob& g, bool circle);
    void drawArrow(plat::Canvas& canvas, const TcaptionRec& rec, bool circle);
    void drawCircle(Tview& view, const std::string& name, const std::string& area, TColor bottom, double x,
                    double y, double rotation);
    Tgob* objectOf(const TcaptionRec& rec) const;

    std::unique_ptr<Tstyledef> ownSd_;  // labels without a style link
    std::unordered_map<std::string, std::size_t> circleOf_;
};
