#pragma once
// The file preview panel (TfilePreview): for the file named to it, a drawing of its contents
// with its attributes, extent and styles under four tabs, a raster or ECW image with its
// calibration, a shaded terrain grid, an RTF page, or the lines of a text file; with asStyles
// only the file's style list, with asData only its attribute list. What it shows for each
// type is decided in p_vecFile_preview; this unit draws it.
//
// - Every preview is drawn into bm, as large as the panel, and painted at the panel's top, or
//   below the tab strip when the strip shows. A resize draws the same file again.
// - A file that is missing, too large, or of a type without preview shows its message
//   centred on bm; a file its reader or decoder refuses shows invalidText(step) centred in
//   maroon and leaves valid() false. Readers' reports during a preview go to the log.
// - Failures while drawing a layer, placing the panel's parts or painting are logged with
//   the file and the step, and the preview goes on.
// - The drawing reader, table source and style set of the last preview are kept until the
//   next one and freed with the panel.
#include <cstdint>
#include <memory>
#include <string>

#include "exchange/p_vecFile_preview.h"
#include "foundation/i_base_control.h"
#include "foundation/i_base_records.h"
#include "platform/bitmap.h"
#include "raster/i_Draw.h"

class TBitmapRead;
class TgobArray;
class TgridRender;
class TlistBox;
class TlistStyle;
class TsqlCore;
class Tstylesetrec;
class Ttab;
class Ttabs;
namespace plat {
class Canvas;
}

class TfilePreview : public TqvControl {
public:
    static constexpr TColor maroon = 0x000080;

    explicit TfilePreview(plat::Control* owner);
    ~TfilePreview() override;

    // Shows the preview of the file (an empty name: "No file selected").
    void setFilename(const std::string& name);
    const std::string& filename() const { return fname; }
    // False when the last file failed to preview.
    bool valid() const { return fvalid; }
    const bSet& formats() const { return previewFormats(); }
    // The step worked on last: "none", "filetype: " and the extension, or a layer stage.
    const std::string& step() const { return fstep; }
    // The text centred on bm by the last preview, empty when it drew one; and its colour.
    const std::string& message() const { return fmessage; }
    TColor messageColour() const { return fmessageColour; }

    std::uintmax_t limit = previewLimit;
    bool asStyles = false;  // only the style list of a file
    bool asData = false;    // only the attribute list of a file

    plat::Bitmap bm;  // 24-bit, the panel's size
    Ttabs* tabs = nullptr;
    Ttab* previewT = nullptr;
    Ttab* dataT = nullptr;
    Ttab* extentT = nullptr;
    Ttab* styleT = nullptr;
    TlistBox* ld = nullptr;    // attributes, made on first need
    TlistBox* ex = nullptr;    // extent, calibration or the lines of a text file
    TlistStyle* ls = nullptr;  // styles, made on first need
    TdrawFile df;
    std::unique_ptr<TgridRender> gr;  // made on first need
    std::unique_ptr<TgobArray> dra;   // the drawing previewed last
    std::unique_ptr<TsqlCore> sc;     // the source of the last attribute listing
    std::unique_ptr<Tstylesetrec> ssr;

protected:
    void Paint(plat::Canvas& canvas) override;
    void Resize() override;

private:
    // The preview of the named file into bm and the lists.
    void render();
    // bm made the panel's size.
    void sizeBitmap();
    // The bitmap framed and hatched, with the canvas ready for centred text.
    bool prepareBitmap(plat::Canvas& canvas);
    // The preview of the kind; false when the file does not read as its type.
    bool renderKind(plat::Canvas& canvas, TpreviewKind kind);
    bool layerPreview(plat::Canvas& canvas);
    void drawLayer(plat::Canvas& canvas, TgobArray& layer);
    bool rasterPreview(plat::Canvas& canvas);
    // The image fitted into the box; false when a 1-bit BMP does not load whole.
    bool drawImage(plat::Canvas& canvas, TBitmapRead& reader, const plat::Rect& box);
    bool ecwPreview(plat::Canvas& canvas);
    bool gridPreview(plat::Canvas& canvas);
    bool documentPreview(plat::Canvas& canvas);
    bool textLines();
    // The drawing area below which the tabs do not reach: the frame of the layer and images.
    void drawFrame(plat::Canvas& canvas);
    void centreText(plat::Canvas& canvas, const std::string& text, TColor colour);
    void showFileStyles();
    void showFileData();
    // A failure of the file in the styles or data view: the bitmap shows the maroon message.
    void invalidInView();

    void fillAttributes(const std::vector<TattrEntry>& lines, bool wholePanel);
    void fillStyles(std::unique_ptr<Tstylesetrec> set, bool wholePanel);
    void fillExtent(const std::vector<std::string>& lines);
    void makeLists();
    void placeBelowTabs(plat::Control& c);
    void placeWhole(plat::Control& c);
    void tabChosen();
    void drawAttribute(plat::Canvas& canvas, int index, const plat::Rect& rect);
    int tabHeight() const;
    bool tabsShown() const;
    // Logs a failure that the preview goes on after.
    void logFailure(const std::string& stage, const std::string& what) const;

    std::string fname;
    int ftype = 0;
    std::string fstep = "none";
    bool fvalid = true;
    bool busy = false;
    std::string fmessage;
    TColor fmessageColour = 0;
    TStringList attributes;  // the attribute entries, their types as objects
};
