#pragma once
// Layers of vector objects drawn outside the project's own draw (TdrawFile): the previews of
// the utilities' dialogs and of the file pickers.
//
// - A full draw is a pass: startDraw(view), Draw once per layer, EndDraw. Each object is
//   drawn in its style from a style set (or in direct colours), with vertex and end marks;
//   captions are queued and drawn by EndDraw over everything. Counters and style lists of
//   the pass accumulate over its layers and stay until the next startDraw.
// - A quick draw draws in one pen and one brush colour: points as circles, lines as
//   polylines, polygons tinted at half strength, texts as text objects. It resolves no
//   style, queues no caption and calls none of onStyle, styleOf and onPoint.
// - Draw with a bitmap places an image by its top-left map corner into the pass's view.
//
// Style numbers are put into the band of the object's type before lookup (points 20000 + n,
// lines 10000 + n, polygons n, texts 30000 + n, n the number within its band), and a style is
// resolved only when the number or the type changes from one drawn object to the next.
//
// Drawing goes through a draw context (style/i_draw_context.h) and drawers of the drawer's
// own, with a compositor and a failure sink of its own: one drawer draws one thing at a time,
// and drawers on several threads draw at once, each from a style set of its own (a set
// resolves its styles on one thread at a time). Resolving builds symbols through the style
// manager's shared symbol, so drawers resolve one at a time, and the interface thread
// resolves no style while they draw. A pass started with the style manager's
// context (startDraw(view)) also makes each resolved style the manager's current style and
// leaves the last one current, which callers read for captions; a pass started with a
// context of its own leaves the manager alone.
//
// Failures: an error while drawing a polygon, tinting one or drawing an unrotated caption
// leaves that object undrawn and the pass goes on; the number of such objects and the first
// one's index are reported once, at the end of the pass (EndDraw, or the quick draw).
// Coordinates that are not numbers give boxes that meet no view, and far ones are held to
// the pixel range; a view or a fitted extent without size draws nothing.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "foundation/i_base_blend.h"
#include "foundation/i_base_object.h"
#include "foundation/i_base_records.h"
#include "foundation/i_base_types.h"
#include "geometry/i_Geom.h"
#include "platform/rect.h"
#include "raster/i_Draw_stamp.h"
#include "style/i_draw_context.h"
#include "style/i_draw_failures.h"
#include "style/i_style_scanfill.h"
#include "style/i_style_stroke.h"
#include "style/i_styledef.h"

class TBitmapRead;
class Tgob;
class TgobArray;
class Tstylesetrec;
class Tview;
struct TobjectDrawers;
namespace plat {
class Bitmap;
class Canvas;
}  // namespace plat

// One queued caption: the map position of its reference point and the captioned object.
struct Tcap {
    double x = 0, y = 0;
    int styleNum = 0;
    Tgob* g = nullptr;  // not owned
};

// The map units a point's caption of `lines` lines moves down: (0.7 x lines + 1) caption
// font heights plus half the symbol size (millimetres), at ppmm pixels per millimetre and
// mp map units per pixel.
double pointCaptionDrop(int lines, double fontHeightMm, double symbolSizeMm, double ppmm, double mp);
// The lines of a caption: one more than its line breaks (CR LF, LF or CR alone).
int captionLines(const std::string& caption);
// The style number looked up for an object: n, the number within its band, put into the
// band of a point, line, polygon or text; other types keep their number.
int bandedStyleNumber(int obType, int styleNumber);

// Where an image of w x h pixels, its top-left corner at map (x1, y2) and mp map units a
// pixel, falls in the view: the source pixels shown and the view pixels they fill. False,
// both untouched, when the image lies wholly outside the view or mp is not above 0.
bool placeImage(const Tview& view, int w, int h, double x1, double y2, double mp, plat::Rect& source,
                plat::Rect& target);

class TdrawFile : public TqvObject {
public:
    TdrawFile();
    ~TdrawFile() override;
    TdrawFile(const TdrawFile&) = delete;
    TdrawFile& operator=(const TdrawFile&) = delete;

    // Replaces the own style set by the set of the named file.
    void setStylefile(const std::string& filename);

    // --- the full draw ---
    // Starts a pass on the view in the style manager's context: the queued captions, the
    // counters and the style lists are cleared.
    void startDraw(Tview& view);
    // The same in a context of the caller's (a worker thread's), made on its thread.
    void startDraw(Tview& view, const TdrawContext& dc);
    // Draw(g, ssr) with the own style set.
    void Draw(TgobArray& g);
    // Every visible object of g on the pass's view; without a set in the default style. An
    // empty layer only makes the default style current.
    void Draw(TgobArray& g, Tstylesetrec* set);
    // The queued captions, in queue order, in the caption part of the last style resolved
    // (the style manager's current style in its context).
    void EndDraw();

    // --- quick draws ---
    // On the pass's view: every object (whatever its state) inside the view; the pen dotted
    // with dottedpen; the percent reported as it goes.
    void QuickDraw(TgobArray& g);
    // On a view: objects inside it, only selected ones with selectedOnly; onObject hears of
    // each (its answer is not read); polygons filled solidly in a paled brush colour with
    // quickFill. Percents, and 0 at the end, only with onPercent.
    void QuickDraw(Tview& view, TgobArray& g);
    // On a canvas of width x height pixels, the map point (centrex, centrey) at its centre, mp
    // map units a pixel: every object (only selected ones with selectedOnly); polygons tinted
    // with an edge band inside their outline; vertex marks of 3 x 3 pixels. Clears quickFill.
    void QuickDraw(plat::Canvas& canvas, int width, int height, TgobArray& g, double centrex, double centrey,
                   double mp);
    // The layer's extent fitted into the canvas with 5 % to spare, centred, and drawn as
    // above; gives the map units a pixel. An extent of no width and height counts as one map
    // unit square; an extent that is not finite, or a canvas without pixels, draws nothing
    // and gives 0.
    double QuickDraw(plat::Canvas& canvas, int width, int height, TgobArray& g);

    // --- images placed by their top-left map corner (x1, y2), mp map units an image pixel ---
    // Into the pass's view, smoothed; nothing, and sourceBox and targetBox kept, when the
    // image lies outside the view.
    void Draw(TBitmapRead& br, double x1, double y2, double mp);
    void Draw(plat::Bitmap& bm, double x1, double y2, double mp);
    const plat::Rect& sourceBox() const { return sbox; }
    const plat::Rect& targetBox() const { return tbox; }

    // --- the pass ---
    std::unique_ptr<Tstylesetrec> ssr;  // the own style set
    Tstyledef fsd;                      // the resolved style of the object drawn
    Tview* view = nullptr;              // not owned
    struct Tqueued {
        std::string text;
        Tcap cap;
    };
    std::vector<Tqueued> captions;  // in queue order

    // --- events; the sender of onStyle and onObject is the object ---
    TNotifyEvent onStyle;   // before the object's style is resolved; may set the pending values
    TNotifyEvent onObject;  // for each object that passed the visibility tests
    TcanvasEvent onPoint;   // draws a point at (pendingX, pendingY) in place of its symbol
    // A style of the caller's own for the object (not owned), asked after onStyle: the object
    // is drawn in it, none is resolved, and it becomes current as a resolved one does; with
    // nullptr (or no hook) the object's style is resolved.
    std::function<Tstyledef*(const Tgob&)> styleOf;

    // --- colours and switches ---
    TColor pencolour = 0;
    bool dottedpen = false;
    TColor brushcolour = 12632256;  // silver
    TColor selectColour = -1;       // of selected polygons in direct colours; -1: none
    bool highlightVertices = false;  // red marks on every vertex; lines and polygons draw pendingXY
    bool highlightEnds = false;      // blue marks on the ends of each part
    bool broadedge = false;          // kept for callers; no draw reads it
    bool quickFill = false;
    bool withCaptions = true;
    bool selectedOnly = false;  // only objects of state 3
    bool directColour = false;  // points, lines and polygons in pencolour and brushcolour

    // --- what the hooks read and set ---
    Tgob* pendingOb = nullptr;
    plat::Canvas* pendingCanvas = nullptr;
    TpolyXyValues pendingXY;  // onObject may replace the vertices drawn
    bool pendingVisible = false;
    int pendingstyle = 0;
    int pendingX = 0, pendingY = 0;
    std::string pendingcaption;

    // --- counted in the pass: objects that passed the state test, and their style numbers ---
    int polycnt = 0, linecnt = 0, pointcnt = 0, textcnt = 0;
    TiList polyStyles, lineStyles, PointStyles, TextStyles;  // ascending, distinct

private:
    // What sets the three quick draws apart.
    struct TquickForm;
    // The failures of a pass left undrawn: how many, and the first.
    struct Tswallowed {
        int count = 0;
        int first = -1;
        std::string what;
        void note(int index, const std::string& reason);
    };

    void clear();
    void startPass(Tview& view, TdrawContext dc, bool publish);
    // The context dc set to draw on the view with the drawer's own compositor and sink.
    TdrawContext contextOn(Tview& on, TdrawContext dc);
    // Reports the pass's swallowed failures, once, and forgets them.
    void reportSwallowed();
    void swallowed(int index, const char* what);

    // --- full draw ---
    bool passesState(const Tgob& ob) const;
    void count(const Tgob& ob);
    bool handedOver(Tgob& ob, int index);
    void drawObject(Tgob& ob, Tstylesetrec* set);
    void resolve(Tstylesetrec& set, int obType);
    void useStyle(Tstyledef* style);
    Tstyledef& drawnStyle();
    void queueCaption(Tgob& ob);
    bool labelPoint(Tgob& ob, double& x, double& y);
    void drawPoint(Tgob& ob);
    // The point of the style is laid in the run of points (pointRun_), asked for once.
    bool laidInRun();
    // The run's points all laid, before anything else draws.
    void endPointRun();
    void drawLine();
    void drawPolygon(const Tgob& ob);
    void drawText(const Tgob& ob, Tview& on, const TdrawContext& dc, TobjectDrawers& drawers);
    void highlights();
    void directCircle(plat::Canvas& canvas, int x, int y);
    // A point's circle of radius 4 in the canvas's pen and brush.
    void circle(plat::Canvas& canvas, int x, int y);

    // --- quick draws ---
    void quickLayer(Tview& on, TgobArray& g, const TquickForm& form);
    void quickPen(plat::Canvas& canvas, const TquickForm& form) const;
    void quickPolygon(Tview& on, const Tgob& ob, const TquickForm& form);
    // Half-strength tint of the brush colour inside the rings of a_ within box.
    void tint(plat::Canvas& canvas, const plat::Rect& box);
    void quickMarks(plat::Canvas& canvas, const plat::Rect& box);
    // A mark round the pixel may show in the box: the pixel lies at most a few pixels outside.
    static bool nearBox(const plat::Rect& box, const TPoint& p);

    // --- the pass's drawing state, the drawer's own ---
    TdrawContext dc_;
    std::unique_ptr<TobjectDrawers> drawers_;
    std::unique_ptr<TobjectDrawers> quickDrawers_;  // texts of quick draws off the pass's view
    Tblend blend_;
    TdrawFailures failures_;
    TlineMan lines_;       // label seeds
    TscanFill scan_;       // tints
    TlineStroker stroker_;  // outlines of quick draws
    TpointStamp circle_;    // points of quick and direct-colour draws
    Tstyledef* current_ = nullptr;  // none: the default style
    bool publish_ = true;           // resolved styles become the style manager's current one
    bool resolved_ = false;         // a style was resolved in this layer
    // Points of the style laid straight into the canvas's pixels, until anything else may
    // draw on it: not yet asked, laid, or drawn one by one.
    enum class TpointRun { unasked, laid, drawn } pointRun_ = TpointRun::unasked;
    int lastStyle_ = -1, lastType_ = 0;
    Tswallowed swallowed_;
    // The object's pixels: all rings one after the other, the points of each.
    Tpoints a_;
    TiList polys_;
    std::vector<plat::Point> points_;
    std::vector<int> counts_;

    plat::Rect sbox, tbox;
};
