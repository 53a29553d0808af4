#pragma once
// The Merge and clip page (TmergePage): source tiles of one kind chosen, the extract
// rectangle set by its centre and size, by its corners or by dragging it over a guide map
// of the tiles, a preview, and the extract saved. The engine is TmergeImage's, the edits'
// rules, the drag and the summaries TmergePageState's; the page shows them.
//
// Rules:
// - Settings live in the main settings file's section of the kind ("vector extract",
//   "raster extract", "3d extract"), cleared and written at each save; opening the page
//   restores the sources the section names when their folder still holds them.
// - "as contours" of "3d extract" chooses contours or a grid when the page is made.
// - The page lives in its own non-modal dialogue, which frees it.
#include <memory>
#include <string>
#include <vector>

#include "platform/bitmap.h"
#include "raster_tools/p_bitmapPage.h"
#include "raster_tools/p_extractImage.h"
#include "raster_tools/p_extractPage.h"

class TQVini;
class Tedit;
class Ttabs;
class TvecOpenFileButton;
class TvecSaveFileButton;

class TmergePage : public TbitmapPage {
public:
    TmergePage(TQVini* ini, int fileClass);
    ~TmergePage() override;

    // In a dialogue of the work area's size less gp(200) each way, captioned "Merge and clip".
    TqvDialogue* display();
    void doLayout() override;

    // The choose button's result: the names chosen in the folder.
    void chooseSources(const std::string& dir, const TStringList& names);
    // The save button's result: the extract written to the file; false when nothing was.
    bool saveTo(const std::string& filename);
    // An edit's text changed (ignored while the page writes its edits).
    void editChanged(TmergeEdit e);
    // The tiles again; with recentre the centre moves to the union's middle.
    void refreshTiles(bool recentre);
    // Tab 0 "Extent of extract", 1 "Preview" (which runs the preview).
    void selectTab(int index);
    bool previewShown() const;

    TmergeImage mg;
    TmergePageState st{mg};
    TQVini* ini;
    std::string group;
    std::string fileStr, pixelStr;
    TvecOpenFileButton* chooseBut;
    TvecSaveFileButton* saveBut;
    Tedit* edits[kMergeEdits];  // the spacing edit only for contours
    Ttabs* tabs;
    plat::Rect imageBox, selectBox;
    plat::Bitmap guidebm;
    TguideView guide;
    bool previewTiles = false;
    int hit = 0;

protected:
    void Paint(plat::Canvas& canvas) override;
    // The part of the rectangle under the mouse is taken at a press and at each move
    // without the button; a move with it held drags that part.
    void MouseDown(plat::MouseButton button, plat::ShiftState shift, int x, int y) override;
    void MouseMove(plat::ShiftState shift, int x, int y) override;

private:
    void restoreSources();
    void writeEdits();
    void checkSize();
    void updateGuide();
    void drawTile(plat::Canvas& canvas, Tview& view, int index);
    void paintExtent(plat::Canvas& canvas);
    void paintPreview(plat::Canvas& canvas);
    void captions(plat::Canvas& canvas);
    void tabChanged();

    std::vector<std::unique_ptr<plat::Bitmap>> tileImages;
    bool supress = false;
    int lastx = 0, lasty = 0;
};
