#pragma once
// The page-item tree (TpageItem): a printed page as a tree of items, the page itself at the
// root, map boxes and furniture (north arrows, scale bars, legends, location maps, texts,
// rich text, pictures, blank boxes) below it. Each item has a type, a rectangle in
// millimetres relative to its parent, margins, a background colour and tint, a border, the
// data object that draws its content, and an ordered list of children: index 0 is drawn
// first (beneath), the last on top.
//
// Rules:
// - An item owns its children, its data objects and its bitmap; it never owns its map.
// - Items know the project they belong to (the root's, handed on by add): a map box takes
//   that project's map, north arrows and location maps its folders, texts, rich text and
//   pictures its token expansion (projectTokens).
// - Ids for the page-layout files: the root -1, a child of the root its index; further down,
//   each ancestor above the parent adds -1 times 100 to the power of its distance, as the
//   files have always had it (so ids two levels down repeat across parents).
// - reparent never moves an item under itself or one of its descendants.
// - Draw draws for printing and preview into screenBox at fppmm; ScreenRedraw into the
//   item's own bitmap, which the page view has sized to visibleBox.
#include <memory>
#include <string>
#include <vector>

#include "foundation/i_base_object.h"
#include "foundation/i_base_types.h"
#include "foundation/i_base_view.h"
#include "furniture/i_RTF.h"
#include "platform/bitmap.h"
#include "platform/rect.h"

class TcollarData;
class TimageData;
class Tlayer;
class TlegData;
class TlocData;
class Tmap;
class Tnorth;
class Tproject;
class TrtfData;
class Tscalebar;
class TtextData;

namespace plat {
class Canvas;
}

class TpageItem : public TqvObject {
public:
    // Item types, as the page-layout files name them.
    static constexpr int blank = 2, mapBox = 3, rtf = 4, northArrow = 5, scaleBarBox = 6, text = 7, emf = 8,
                         page = 9, legend = 10, image = 11, location = 14, word = 15;
    // The see-through colour of every bitmap but a map box's (red, green and blue all 254).
    static constexpr TColor seeThrough = 16711422;

    // 100 x 100 mm at 0, 0, white, border colour black, no border, no tint, the screen's
    // pixels per millimetre, no type data.
    explicit TpageItem(Tproject* owner = nullptr);
    ~TpageItem() override;
    TpageItem(const TpageItem&) = delete;
    TpageItem& operator=(const TpageItem&) = delete;

    // Frees the type data and the bitmap, then makes the bitmap and the data of the type.
    void setType(int value);
    // Margins 0, white, border black and 0 wide, no tint; a map box's collar and a legend
    // reset too.
    void clearValues();
    // Frees all children.
    void clear();

    int getcount() const { return static_cast<int>(a.size()); }
    TpageItem* getItem(int index) const;
    // Appends a new child; returns its index.
    int add();
    int add(int boxType, double left, double top, double width, double height);
    // The same, the new child first (drawn beneath its siblings); returns 0.
    int addOnTop(int boxType, double left, double top, double width, double height);
    // -1 when item is not a child of this one.
    int getIndex(const TpageItem* item) const;
    int getid() const;
    // Frees the child and clears the caller's pointer; nothing when it is not a child.
    void Delete(TpageItem*& item);

    // Restacking among the siblings; each says whether the item moved.
    bool moveUp();
    bool moveDown();
    bool sendToBack();
    bool BringToFront();
    // Moves the item to the end of newparent's children, keeping its place on the page with
    // updateLocation. False, nothing changed, when the item is not in its parent's list or
    // newparent is none, the item itself or one of its descendants.
    bool reparent(TpageItem* newparent, bool updateLocation);
    // Moves the item under the deepest item that holds its top-left corner (the last of
    // overlapping siblings), when that is another parent whose screen box reaches at least as
    // far right and down as the item's own.
    bool reparent();

    // The position on the page in millimetres; a centred item is centred in its parent first.
    double actualLeft();
    double actualTop();
    // paperBox from the position at fppmm; a map box's view takes it as its box.
    void refreshView();
    // The files the item draws from, a location map's joined by "|".
    std::string filename() const;

    void Draw(plat::Canvas& cv);
    void ScreenRedraw(plat::Canvas& canvas);

    Tproject* project() const { return project_; }
    TpageItem* parent = nullptr;  // none for the root

    std::string fname;       // kept with the item, read by no operation here
    Tlayer* layer = nullptr; // a legend's layer (none: the live layer), set by the page layout
    std::unique_ptr<Tnorth> north;
    std::unique_ptr<TlocData> locData;
    std::unique_ptr<TcollarData> collarData;
    std::unique_ptr<Tscalebar> scaleBar;
    std::unique_ptr<TtextData> TextData;
    std::unique_ptr<TimageData> imageData;
    std::unique_ptr<TrtfData> rtfdata;
    std::unique_ptr<TlegData> legData;
    int tint = 0;  // background tint percent; 0 no background
    double borderwidthmm = 0;
    std::string bordercolour = "black";
    std::string colour = "white";
    double fppmm = 0;
    std::vector<std::unique_ptr<TpageItem>> a;  // the children
    int fType = 0;
    ViewRec vr;  // the map view while a location map prints
    plat::Bitmap bm;
    bool bmTransparent = false;  // bm's seeThrough pixels are left out when it is shown
    plat::Rect visibleBox, clipBox;
    bool onScreen = false;
    bool mapowned = false;
    plat::Rect paperBox;
    double leftmm = 0, topmm = 0, widthmm = 100, heightmm = 100;
    double leftM = 0, topM = 0, rightM = 0, bottomM = 0;
    bool centredH = false, centredV = false;
    double viewMp = 0;
    plat::Rect screenBox, innerBox;
    Tmap* map = nullptr;  // a map box's: the project's map, not owned

private:
    // The child's place in this item's list; a.end() when it is not there.
    std::vector<std::unique_ptr<TpageItem>>::iterator find(const TpageItem* item);
    bool isOrHolds(const TpageItem* item) const;
    // The box less the margins at ppmm.
    plat::Rect inside(const plat::Rect& t, double ppmm) const;
    void drawBorder(plat::Canvas& canvas, const plat::Rect& t, double ppmm) const;
    // The content of the type into the inner box; false for a location map that drew nothing.
    bool drawContent(plat::Canvas& canvas, const plat::Rect& inner);
    void drawNorth(plat::Canvas& canvas, const plat::Rect& inner);
    bool drawLocation(plat::Canvas& canvas, const plat::Rect& inner);
    // The content between the borders of the type: border, inner box, content, border.
    void drawItem(plat::Canvas& canvas, const plat::Rect& t);
    // The deepest item at (x, y), from this one down, other than skip.
    void deepestAt(double x, double y, const TpageItem* skip, TpageItem*& found);

    Tproject* project_ = nullptr;
};

// The token expansion of rich text on the project's pages: each raw line of the renderer
// with the project's tokens replaced, and no lines at all when none had a value.
TRtfRender::TokenHandler projectTokens(Tproject* project);
