#pragma once
// The WMS dialogue "Import WMS image" (TwmsTabs): the site page (TwmsPage, tab "Create or
// edit site") that makes and edits site files over TwmsSite with the WMS client Twms, and
// the tile page (TwmsTilePage, tab "Import tile") that asks the site's server for a map of
// 1024 x 1024 pixels round a centre and saves it as a georeferenced image.
//
// Rules:
// - Requests go through the client (and Thttp with its time-outs); a failed one beeps and
//   shows "Failed to connect to the Web Map Server", writes nothing and leaves no row of a
//   dropped layer.
// - The tile save whitens every pixel whose three channels all exceed 240 and places the
//   tile's lower-left corner half its ground width west and south of the centre, at the
//   ground width / 1024 a pixel.
#include <memory>
#include <string>

#include "controls/i_tabs.h"
#include "foundation/i_base_control.h"
#include "platform/bitmap.h"
#include "raster_tools/p_wmsSite.h"

class TcomboBox;
class Tedit;
class TlistBox;
class Tmemo;
class Tbutton;
class Twms;
class Tview;
class TqvDialogue;
class TvecOpenFileButton;
class TvecSaveFileButton;

// The rows, leaves and codes of the client's layer tree.
TwmsService serviceOf(const Twms& wms);
// Pixels whose three channels all exceed 240 become white.
void whitenTile(plat::Bitmap& bm);
// The lower-left corner of a tile of the bitmap's size centred on (cx, cy) at mp a pixel.
void tileCorner(const plat::Bitmap& bm, double cx, double cy, double mp, double& x1, double& y1);

class TwmsPage : public TqvControl {
public:
    explicit TwmsPage(plat::Control* owner);
    ~TwmsPage() override;

    // Loads the site file; an empty name starts a new site.
    void setFile(const std::string& name);
    // Asks the server of the URL edit for its capabilities.
    bool update();
    bool saveAs(const std::string& target);
    // A click on a row of the layer list.
    void rowClicked(int index);
    void projectionChosen(const std::string& code);

    TwmsSite site;
    std::unique_ptr<Twms> wms;
    TvecOpenFileButton* openBut;
    TvecSaveFileButton* saveBut;
    Tbutton* updateBut;
    Tedit* urledit;
    TcomboBox* projList;
    TlistBox* listBox;
    Tmemo* memo;

protected:
    void Paint(plat::Canvas& canvas) override;
    void Resize() override;

private:
    void showRows();
    void drawRow(plat::Canvas& canvas, int index, const plat::Rect& rect, bool selected);
    // A code of the projection list with the name it is known by, in silver.
    void drawProjection(plat::Canvas& canvas, const std::string& code, const plat::Rect& rect, bool selected);
    int measureRow(int index);
    bool quiet = false;
};

class TwmsTilePage : public TqvControl {
public:
    explicit TwmsTilePage(plat::Control* owner);
    ~TwmsTilePage() override;

    void setFile(const std::string& name);
    // The view of the edits and the site's map drawn into the tile.
    bool update();
    bool saveTile(const std::string& target);

    std::string ffile;
    TvecOpenFileButton* openBut;
    TvecSaveFileButton* saveBut;
    Tbutton* updateBut;
    Tedit *xedit, *yedit, *wedit;
    std::unique_ptr<plat::Bitmap> bm;
    std::unique_ptr<Tview> vw;

protected:
    void Paint(plat::Canvas& canvas) override;
    void Resize() override;
};

class TwmsTabs : public TtabPage {
public:
    TwmsTabs();
    ~TwmsTabs() override;

    // The dialogue, 1000 by 800, captioned "Import WMS image"; the caller keeps it.
    TqvDialogue* display();
    // The tile tab chosen: its page made on first use.
    void showTile();

    TwmsPage* wp = nullptr;
    TwmsTilePage* tileP = nullptr;
    Ttab* siteTab = nullptr;
    Ttab* tileTab = nullptr;
};
