#pragma once
// The raster-to-vector pages: a calibrated monochrome image traced into lines or polygons
// (Tr2v2Page: the whole image, result polygons picked, deleted and saved) or one white area
// at a time (Tr2vFloodPage: the area under the pointer tinted by a flood of the preview's
// copy, captured by a click). Temporary lines drawn with shift and a drag, or imported,
// take part in the tracing. The choices' rules are TtraceChoices'; the tracing Tr2v's.
//
// Rules:
// - An image that is not calibrated or not 1 bit deep is refused with the error box.
// - Opening another image clears the temporary lines and keeps the last result until the
//   next conversion.
// - The flood is our own span fill over the white pixels of the copy, without recursion.
#include <memory>
#include <string>

#include "controls/i_previewstate.h"
#include "foundation/i_base_records.h"
#include "platform/bitmap.h"
#include "raster_tools/p_bitmapPage.h"
#include "raster_tools/p_traceChoices.h"

class TcheckBox;
class Tedit;
class Tbutton;
class Tgob;
class TgobArray;
class Ttile;
class Tview;
class TvecOpenFileButton;
class TvecSaveFileButton;

// Fills the 4-connected area of pixels of the seed's colour (red, green and blue) with
// `colour` in a 24- or 32-bit bitmap, on its rows; the box of what was filled, empty when the
// seed lies outside, is of that colour already or the bitmap of another format.
plat::Rect spanFill(plat::Bitmap& bm, int x, int y, int colour);

class Tr2v2Page : public TbitmapPage {
public:
    Tr2v2Page();
    ~Tr2v2Page() override;

    // In its own dialogue, captioned "Convert calibrated monochrome raster to vector".
    TqvDialogue* display();
    void doLayout() override;

    // The buttons' results.
    bool openImage(const std::string& filename);
    bool makeVectors();
    void importTempLines(const std::string& filename);
    bool saveTempLines(const std::string& filename);
    void clearTempLines();
    void deleteSelected();
    bool saveSelected(const std::string& filename);
    bool saveVectors(const std::string& filename);
    // A box was ticked or unticked.
    void optionsChanged();

    // The preview's mouse, in its canvas pixels.
    void press(int x, int y, plat::ShiftState shift);
    void move(int x, int y);
    void release(int x, int y);

    TtraceChoices choices;
    TcheckBox *polyBox = nullptr, *selfBox, *boundsBox, *tidyBox, *dangleBox, *islandBox, *smallBox = nullptr;
    Tedit* smallEdit = nullptr;
    TvecOpenFileButton *openbut, *openTempBut;
    TvecSaveFileButton *saveFileBut, *saveTempBut, *saveSelBut = nullptr;
    Tbutton *execBut, *clearTempBut, *delBut = nullptr;
    std::string fname;
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0, mp = 1;
    Txyvalues linexy;
    std::unique_ptr<TgobArray> g;  // the result; none before the first conversion
    std::unique_ptr<TgobArray> temp;
    int hit = -1;
    Tgob* hitgob = nullptr;

protected:
    // The flood page makes its own column.
    explicit Tr2v2Page(bool floodPage);
    void Paint(plat::Canvas& canvas) override;
    // The point under the mouse in map units through the preview's current view.
    void worldAt(int x, int y, double& wx, double& wy);
    void hover(double wx, double wy);
    void deleteHitLine();
    void redrawPreview(plat::Canvas& canvas);
    void rubberBand(plat::Canvas& canvas);
    TtraceOptions traceOptions() const;
    bool tempButtonsOn() const;
    // The flood page's hover and capture; nothing here.
    virtual void floodAt(int, int) {}
    virtual void capture() {}
    virtual bool flooding() const { return false; }

    const bool floodPage;
    std::unique_ptr<Ttile> tile;
    std::unique_ptr<Tview> vw;
    TPreviewState state;
    std::vector<std::string> help;
    double pointerx = 0, pointery = 0;

private:
    void buildColumn();
    void hookPreview();
};

class Tr2vFloodPage : public Tr2v2Page {
public:
    Tr2vFloodPage();

    plat::Bitmap floodbm;  // 24-bit copy of the preview, flooded
    int floodcolour = 180;
    bool floodShown = false;

protected:
    void floodAt(int x, int y) override;
    void capture() override;
    bool flooding() const override { return floodShown; }
};
