#pragma once
// The page template preview (TPagePreview): draws a page template without touching the open
// project. The template is read into a private project of the preview's own, with its own
// page tree, map, map view and collar; its map items draw the private map within the
// template's collar, its other items themselves, on a white page with a 12-pixel shadow.
//
// Rules:
// - Loading and drawing leave the open project, its map view and the furniture manager's
//   binding as they were.
// - A file that is missing or unreadable leaves an empty page; a project file shows the
//   furniture it holds. A failure while loading ends the load, while drawing an item skips
//   that item and its children; both are logged, nothing is shown.
//
// Use (the Preferences' layout page): make one, load(file) whenever the choice changes, and
// draw(canvas, box) into the box the page is to fill; sb.backcolour is the colour around it.
#include <memory>
#include <string>

#include "controls/i_shadowbox.h"
#include "foundation/i_base_blend.h"
#include "foundation/i_base_object.h"
#include "platform/bitmap.h"
#include "platform/rect.h"

class Tmap;
class TpageItem;
class Tproject;

namespace plat {
class Canvas;
}

class TPagePreview : public TqvObject {
public:
    TPagePreview();
    ~TPagePreview() override;

    // Empties the page: the root without children, the private project's page.
    void clear();
    // Reads the template (or project) file; false when it gave no page.
    bool load(const std::string& filename);
    // The page fitted whole and centred in the pixel box.
    void draw(plat::Canvas& canvas, const plat::Rect& box);
    // The page at ppmm pixels a millimetre, its top-left corner at pageBox's.
    void draw(plat::Canvas& canvas, double ppmm);
    void getSize(double& widthmm, double& heightmm) const;

    // The page's rectangle on the canvas and its pixels a millimetre, of the last draw.
    const plat::Rect& pageBox() const { return box; }
    double ppmm() const { return fppmm; }
    Tproject& privateProject() const { return *project; }
    TpageItem& page() const { return *root; }

    TshadowBox sb;

private:
    void drawItem(TpageItem& item);
    void screenBoxOf(TpageItem& item);
    void drawMap(TpageItem& item);

    std::unique_ptr<Tproject> project;
    std::unique_ptr<Tmap> map;
    std::unique_ptr<TpageItem> root;
    double fppmm = 0;
    plat::Canvas* cv = nullptr;
    plat::Bitmap mapbm;
    plat::Rect box;
    Tblend blend;
};
