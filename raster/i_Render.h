#pragma once
// The renderer (Trender, global renderMan): the program's one renderer object. It lends the
// rest of the program its working bitmap baseBM, its gradient painter grad and its
// point-symbol renderer symbolRender (i_Render_symbol.h), plots every point symbol of the
// style model (its creation installs the handler of styleman's onSymbolDraw), and draws
// the layers of SQLite drawing databases (".QVdra", file type 101) row by row, and lays out
// and draws legends (i_Render_legend.h), the samples of division styles and charts
// (i_Render_chart.h).
//
// A layer is one table: column 1 the object kind ("point", "symbol", "line", "polygon",
// "text"), "qv_x" and the column after it a point, "qv_xy" the parts of lines, polygons and
// texts (an XY blob), "qv_style" the style value, "qv_minx" .. "qv_maxy" the row's box, and
// for texts "qv_labely" (height in map units), "qv_labelx" (the largest character gap),
// "qv_hjustify", "qv_vjustify", "qv_rotation" (degrees) and "qv_caption".
//
// Rules:
// - Draw selects only rows whose box meets the view's map extent (viewCondition), in the
//   order SQLite returns them; the table name is quoted by the reader, backticks doubled.
// - Rows are drawn in the style manager's current style, which the caller sets; the style
//   value is only remembered (laststyle) and filters rows.
// - A filter of two or more values draws only rows whose filter column holds one of them;
//   one value filters nothing.
// - Text of 4 pixels or less is not drawn.
// - Below opacity 100 the view's background is kept at StartDraw and blended back over the
//   layer at the end, so the layer shows at opacity percent; at 100 nothing is copied.
// - Calling order: StartDraw, then Draw (which blends itself), or StartDraw, DrawCurrentObject
//   per row, FinishDraw. A failure drawing one row leaves it undrawn and the draw goes on;
//   their number and the first reason are reported once, at the end of the draw.
// - Interface thread only: renderMan and the style manager's current style are shared.
#include <memory>
#include <string>
#include <vector>

#include "foundation/i_base_blend.h"
#include "foundation/i_base_object.h"
#include "foundation/i_base_records.h"
#include "foundation/i_base_types.h"
#include "raster/i_Render_symbol.h"

class Tchart;
class TchartPainter;
class TcolourRange;
class TcomboBox;
class Tgradient;
class Tlegend;
class TlistBox;
class TliteIni;
class TliteRead;
class Tstyledef;
class TwordWrapLite;
class Tstylerec;
class Tstylesetrec;
class Tview;
namespace plat {
class Bitmap;
class DecodedImage;
}

class Trender : public TqvObject {
public:
    static constexpr int kDrawingFileType = 101;

    // Makes the style manager when missing and routes its point symbols to symbolRender.
    Trender();
    ~Trender() override;
    Trender(const Trender&) = delete;
    Trender& operator=(const Trender&) = delete;

    // --- layers of drawing databases ---
    void StartDraw(Tview& vw);
    // Every row of the reader's table whose box meets the view; nothing unless ftype is 101.
    void Draw(Tview& view, int ftype, TliteRead& lt);
    // Opens the file and its table and draws them; nothing for a file of another type or a
    // missing one (which is not made).
    void Draw(Tview& view, const std::string& filename, const std::string& table);
    // The reader's current row.
    void DrawCurrentObject(Tview& vw, TliteRead& lt);
    void DrawCurrentCaption(Tview&, TliteRead&) {}
    void FinishDraw(Tview& vw);
    // The condition of the rows whose box meets the view's map extent.
    static std::string viewCondition(const Tview& view);

    // --- legends and divisions ---
    static constexpr double kMeasurePpmm = 10;
    // The legend's size in millimetres, laid out at kMeasurePpmm; an empty legend (fempty)
    // is 0 high and keeps widthmm. The legend's columns and hidden marks may change.
    void MeasureLegend(plat::Canvas& canvas, double& widthmm, double& heightmm, Tlegend& legend, Tstylesetrec& ssR);
    // Draws the legend with its top-left at (leftx, topy); mp as map units per pixel, 0 or
    // less for each style's own preview scale. The pixel box it covers; the empty rectangle,
    // nothing drawn, for ppmm 0 or below.
    plat::Rect DrawLegend(plat::Canvas& canvas, int leftx, int topy, double ppmm, double mp, Tlegend& legend,
                          Tstylesetrec& ssR);
    // A division style's sample in box: the fill of its "polygon" style, the outline in its
    // "level 1" line style, a vertical line through the middle in "level 2", a line from the
    // centre to the right edge in "level 3" ("none" or unknown names: nothing). Disabled, the
    // fill is silver and the lines mid gray. Nothing without a record or at ppmm 0 or below.
    void drawDivisions(plat::Canvas& canvas, const plat::Rect& box, Tstylesetrec& ssr, const Tstylerec* sr,
                       bool enabled);

    // --- charts (i_Render_chart.h) ---
    // The chart with its reference point at (x, y): a table's outline rectangle, the empty
    // rectangle for the other kinds and for ppmm 0 or below (nothing drawn).
    plat::Rect DrawChart(plat::Canvas& canvas, int x, int y, double ppmm, const Tchart& chart);
    // Sets the chart's size in millimetres; (0, 0, its pixel width, height) at ppmm.
    plat::Rect MeasureChart(plat::Canvas& canvas, double ppmm, double& widthmm, double& heightmm,
                            const Tchart& chart);
    // The chart's legend box with its top-left at (x, y).
    void DrawChartLegend(plat::Canvas& canvas, int x, int y, double ppmm, const Tchart& chart);
    // Fills box and draws the chart in it, its missing values filled with samples; a
    // failure is reported ("PreviewChart").
    void PreviewChart(plat::Canvas& canvas, const plat::Rect& box, TColor backColour, Tchart& chart);

    // --- style lists (i_Render_list.cpp) ---
    // Sizes in px are interface pixels (os.gp). A style item: the sample column of 12 px + w
    // (w = 60 px) with the style's patch at (6 px, 6 px)-(6 px + w, 34 px), the name at
    // 20 px + w, 6 px down, the category (withCategory) and an integer key in silver at the
    // right, the description wrapped below the name. Disabled items are grey on
    // kDisabledItem whatever their selection; highlit ones white on os.selColour. Items are
    // composed on one work bitmap that only grows and copied in one step.
    static constexpr TColor kDisabledItem = 14474460;
    // The style current and its patch in box, shrunk by 6 pixels with withMargin.
    void DrawItem(plat::Canvas& canvas, const plat::Rect& box, Tstyledef& sd, bool withMargin = true);
    // One style item at the style's preview scale; the style manager's ppmm and map units
    // per pixel are restored, its current style stays sd.
    void DrawItem(plat::Canvas& canvas, const plat::Rect& box, Tstyledef& sd, const std::string& name, bool highlit,
                  bool enabled, bool withDescription);
    // A colour-range item: the name at (4 px, 4 px), the bands in the box (24 px, 16 px) to
    // (width - 4 px, height - 2 px) on white (light grey when disabled), inset by 2 px, and
    // "Numeric values" or "String values" in silver right-aligned on the box's top line.
    void DrawItem(plat::Canvas& canvas, const plat::Rect& box, Tstylesetrec& ssr, const TcolourRange& cr,
                  const std::string& name, bool highlit, bool enabled);
    // 40 px, or 20 px + the wrapped description's height when that exceeds 20 px; sets the
    // style's listheight.
    int DrawitemHeight(plat::Canvas& canvas, Tstyledef& sd, int width);
    // The set's styles whose type is in obTypes (key and record), in set order; with none,
    // polygons, lines, points and texts, group by group. A set without styles leaves items.
    void refreshList(TStringList& items, Tstylesetrec& ssr, const std::vector<int>& obTypes);
    // Makes the list drawn by doDrawItem and measured by doMeasureItem (40 px an item at
    // least), with the set in its Tag, and fills it.
    void refreshList(TlistBox& list, Tstylesetrec* ssr, const std::vector<int>& obTypes);
    // A style item of the list's set (a range item for colour ranges); an item without a
    // record is its text at the corner.
    void doDrawItem(TlistBox& list, plat::Canvas& canvas, int index, const plat::Rect& rect, bool selected);
    // The same for combo boxes, tag2 (from 0) as the colour of the styles' symbol parts; an
    // item without a record is its text, vertically centred 8 pixels in (grey on light grey
    // when the box is disabled). Draw failures leave the item as the box left it.
    void refreshList(TcomboBox& combo, Tstylesetrec* ssr, const std::vector<int>& obTypes);
    void doDrawItem(TcomboBox& combo, plat::Canvas& canvas, int index, const plat::Rect& rect, bool selected);
    // The height of the item of the control's set (Tag), 40 px for items without a record;
    // width the control's.
    int doMeasureItem(plat::Canvas& canvas, std::intptr_t tag, const std::string& key, std::intptr_t object,
                      int width);
    // The same measured on the renderer's work bitmap: the handler refreshList installs.
    int doMeasureItem(std::intptr_t tag, const std::string& key, std::intptr_t object, int width);

    // --- thumbnails of surface databases: the "qv_thumbnail" blob of "surface-1-header" ---
    // The renderer's own, valid until the next call; none without a decodable blob.
    const plat::DecodedImage* getPreviewJpeg(TliteIni& header);
    const plat::Bitmap* getPreview(TliteIni& header);
    // None for files other than existing ".QVter" files; a read that fails is reported
    // ("fail 1") by getPreview and passed on by getPreviewJpeg.
    const plat::DecodedImage* getPreviewJpeg(const std::string& filename);
    const plat::Bitmap* getPreview(const std::string& filename);

    // --- shared resources ---
    plat::Bitmap& baseBM() { return *baseBM_; }
    Tgradient& grad() { return *grad_; }
    Tblend& blend() { return b_; }
    // The background kept by StartDraw below opacity 100; never shrinks.
    const plat::Bitmap& tempBM() const { return *tempBM_; }
    TsymbolRender symbolRender;

    // --- the layer draw ---
    int opacity = 100;           // percent
    TStringList filter;          // values of the filter column that may be drawn
    std::string filterColName;   // empty: the style column
    std::string sortField;       // not used by the draw: rows come in database order
    bool withCategory = false;   // list items show the style's category
    std::string laststyle;       // the style value of the last row drawn
    int filtercol = -1, xcol = -1, xycol = -1, styleCol = -1;
    int width = 0, height = 0;   // right and bottom of the view's box at StartDraw

private:
    void lookUpColumns(TliteRead& lt);
    bool passesFilter(TliteRead& lt);
    void drawRow(Tview& vw, TliteRead& lt, const std::string& kind);
    void drawPoint(Tview& vw, TliteRead& lt);
    void drawParts(Tview& vw, TliteRead& lt, bool polygon);
    void drawText(Tview& vw, TliteRead& lt);
    // The row's single point from "qv_x" and the column after it; false without "qv_x".
    bool singlePoint(TliteRead& lt, double& x, double& y);
    void blendBack(Tview& vw);
    void reportFailures();
    plat::Bitmap& itemBitmap(int width, int height);
    // Fills an item's work canvas with the list's colours (grey when disabled, the selection
    // colour when highlit) and gives the colour of its text.
    TColor fillItem(plat::Canvas& on, const plat::Canvas& list, bool highlit, bool enabled, int iw, int ih) const;
    void drawSample(plat::Canvas& on, Tstyledef& sd, int ih, bool enabled);
    void drawItemTexts(plat::Canvas& on, Tstyledef& sd, const std::string& name, int iw, int ih, TColor text,
                       bool highlit, bool withDescription);
    // The work style sd1 built from a list item's key and record.
    void itemStyle(Tstylesetrec& ssr, const std::string& key, const Tstylerec& rec);
    // A style or range item of a record; symbolColour from 0 replaces the symbol part's.
    void drawRecord(plat::Canvas& canvas, const plat::Rect& rect, Tstylesetrec& ssr, const std::string& key,
                    const Tstylerec& rec, bool selected, bool enabled, TColor symbolColour);
    TwordWrapLite& ww();

    std::unique_ptr<plat::Bitmap> tempBM_;
    std::unique_ptr<plat::Bitmap> baseBM_;
    std::unique_ptr<Tgradient> grad_;
    std::unique_ptr<plat::Bitmap> itembm_, thumb_;
    std::unique_ptr<plat::DecodedImage> jpeg_;
    std::unique_ptr<Tstyledef> sd1_;
    std::unique_ptr<TcolourRange> range_;
    std::unique_ptr<TwordWrapLite> ww_;
    std::unique_ptr<TchartPainter> chart_;
    Tblend b_;
    Tpoints a_;
    TiList polys_;
    TpolyXyValues xy_;
    int failed_ = 0;
    std::string firstFailure_;
};

// The renderer, none until a user makes it (makeRenderMan); freed at the end of the run.
extern Trender* renderMan;
// Set while a page or map is drawn for printing or export.
extern bool isPrinting;
// renderMan, made now when there is none.
Trender& makeRenderMan();
// Frees renderMan when there is one.
void freeRenderMan();
