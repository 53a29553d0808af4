#pragma once
// The style manager (TstyleMan, global styleman): the one object through which the program
// looks up and draws styles: the colour texts, the keyword tables and the property schema of the
// style model, and the current style. Its colour-text and keyword-table members forward to the
// free functions of i_style_colour.h and i_style_keywords.h.
//
// Colours are Windows colour values, 0x00BBGGRR (red in the low byte); -1 is none. A tint is
// a percentage that fades a colour toward white: 100 the colour itself, 0 white.
//
// Property schema: the value type of a style key (PropertyType, a column field-type code: 1
// text, 3 integer, 5 yes/no, 6 number, 51 colour), its default text for a style of a given
// object type (defProp), and its current text in a resolved style (getProperty). Types and
// defaults are those of the keys' rows (style/i_style_keys.h); a key whose last word no row
// holds is typed by the words it contains. The standard values below are the defaults of
// new parts.
//
// The current style is the resolved style that drawing reads; it is the default style
// unless a caller sets one (setStyleDef) or a set applies one. The default style and the
// default parts read the manager's standard values, so they are made on first use, after
// the manager itself.
//
// The folder, unit by unit:
// - The manager: this unit with i_style_keywords, i_style_properties, i_style_lookup (styles by name,
//   number or type, the styles one may be based on, range styles), i_style_export and i_style_import (the
//   style table, the default styles of a new store), i_style_metafile (metafiles fitted into boxes),
//   i_draw_scale (sizes in pixels) and i_draw_failures (at most one failure box per draw).
// - The model: i_style_colour (Tcolour), i_style_parts with the rows of their keys i_style_keys, i_styledef (Tstyledef), i_styleset (Tstylesetrec)
//   with i_styleset_resolve and i_styleset_images, i_stylesetman (TstyleSetMan), i_style_linekeys; symbols
//   in i_symbol, i_symbol_element, i_symbolman (TsymbolMan) and i_symbol_basic; i_colour_range
//   (TcolourRange), i_legend (Tlegend), i_def_items; i_style_scanfill (the fill under the rasteriser).
// - style_gui, the manager's drawing: i_style_drawers (its drawers), i_style_objects (objects drawn
//   by their style through a view in a draw context, with TobjectDrawers), i_style_captions (captions
//   likewise, giving their box and angle), i_style_patch (style and range patches), i_style_canvas,
//   i_style_preview (previews of style records), i_symbolman_bitmaps (a set's images decoded, image
//   files read into it). The manager's object and caption calls build one context per call and forward.
// - style_gui, the drawers (each takes the draw's context, i_draw_context: TdrawContext, and those whose
//   starting values depend on it are made from it; i_style_forwards holds their constructors and calls
//   without one): i_symboldraw (TsymbolDraw), i_style_simpleline (TSimplelineDraw), i_style_linedraw
//   (TlineDraw) with i_style_lineeffect, i_style_lineend (TlineEnd) and i_style_frame, i_filldraw
//   (TfillDraw), i_textdraw (TtextDraw), i_captiondraw (TcaptionDraw) on i_rectpanel (TrectPanel),
//   i_arrowdraw (TarrowDraw), i_colour_range_draw (TrangeDraw), i_hierarchylines (ThierarchyLines),
//   i_gradient (Tgradient), i_style_random, i_style_rgnmake (TrgnMake, TMaskMake).
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "foundation/i_base_object.h"
#include "foundation/i_base_ondemand.h"
#include "foundation/i_base_records.h"
#include "foundation/i_base_types.h"
#include "platform/rect.h"
#include "style/i_draw_failures.h"
#include "style/i_draw_scale.h"
#include "style/i_style_colour.h"
#include "style/i_style_keywords.h"

namespace plat {
class Canvas;
class Control;
class Region;
}  // namespace plat
class TarrowData;
class Tblend;
class TcaptionDraw;
class TcolourRange;
struct TdrawContext;
class TfillDraw;
class ThierarchyLines;
class TlineDraw;
struct TobjectDrawers;
class TrgnMake;
class Tview;
class TQVini;
class TFillData;
class TFontData;
class TLineData;
class TSymbolData;
class Tstyledef;
class Tstylerec;
class Tstylesetrec;
class TstyleSetMan;
class Tsymbol;
class TsymbolDraw;
class TsymbolMan;
class TtextDraw;

class TstyleMan : public TqvObject {
public:
    TstyleMan();
    ~TstyleMan() override;

    // The registry of open style sets.
    std::unique_ptr<TstyleSetMan> styleSetMan;

    // --- the current style and the defaults ---
    // The current style; none selects the default style. The style stays its caller's.
    void setStyleDef(Tstyledef* value) { fstyleDef = value; }
    Tstyledef& styleDef() { return fstyleDef ? *fstyleDef : defStyleDef(); }
    bool isDefaultStyleDef() const { return fstyleDef == nullptr; }
    Tstyledef& defStyleDef();
    TLineData& defLine();
    // Line type 19: drawn without line.
    TLineData& defBlankLine();
    TFillData& defFill();
    TSymbolData& defSymbol();
    TFontData& defFont();
    TarrowData& defArrow();
    // Every fill keyword of codes 0 to 15, with its code as object.
    TStringList ffillTypes;
    // The line keyword of code 19, then those of codes 20 to 30, with their codes as objects.
    TStringList flineTypes;

    // --- sizes ---
    // A style size in pixels: metres on the ground over currentMp (0 read as 1) for a
    // ground-sized current style, else millimetres times ppmm; a positive size is at least min.
    double PixelWidthD(double mms, double min = 1);
    // Rounded, halves to even.
    int PixelWidth(double mms);
    double ppmm = 4.0;       // pixels per millimetre of the output drawn
    double currentMp = 1.0;  // metres on the ground per pixel of the view drawn
    int lastcolour = -1;
    // Two-pass road drawing: 1 draws back lines (and end outlines) only, 2 everything else.
    int roadstatus = 0;
    // The box of the view drawn, in pixels; translucent lines stay inside it.
    plat::Rect viewBox;
    TColor ghostcolour = 14474460;
    bool ghost = false;  // draw objects greyed out

    // The symbol plotter: draws the sender's symbol on its canvas; the renderer sets it.
    // Unset, a symbol draws as a silver disc.
    std::function<void(TsymbolDraw& sender)> onSymbolDraw;
    std::string defaultStylefile;

    // --- objects drawn by the current style (drawing tier, style_gui) ---
    // Callers select the style, set the switches below and convert the object's points with
    // the view (which leaves their screen box in its xyBox); drawing goes onto the view's
    // canvas. a holds the screen points of all rings one after the other, polys the number
    // of points of each ring. Each operation first takes the view's ppmm.
    // One polygon (ring 0 the boundary, then holes): filled by the style's fill part, each
    // ring outlined by its line part. Up to 3 points draw one black pixel.
    void Polygon(Tview& view, const Tpoints& a, const TiList& polys);
    // With more than one ring count each ring is an open line of its own.
    void Polyline(Tview& view, const Tpoints& a, const TiList& polys);
    void Polyline(Tview& view, const Tpoints& a) { Polyline(view, a, false); }
    // closed: the last point repeats the first. Fewer than 2 points draw nothing.
    void Polyline(Tview& view, const Tpoints& a, bool closed);
    // The style's point symbol centred on the pixel. False when the style's symbol part
    // holds no measurable symbol (no elements, and not a font, bitmap or split-circle one);
    // true with no current style.
    bool Point(Tview& view, int x, int y);
    // A text object in the style's text part, anchored at a[0]; a second point turns straight
    // text toward it, and stretched text (hJustify 1000) follows original, world points
    // through the view. TextHeight in pixels, rotation in radians clockwise, maxgap a letter
    // spacing in percent of the height. The object's selection shows for this draw only.
    void TextObject(Tview& view, const Tpoints& a, int TextHeight, int hJustify, int Vjustify, double rotation,
                    const std::string& value, double maxgap, const Txyvalues& original);
    // One line centred on the pixel, upright.
    void TextObject(Tview& view, int x, int y, int TextHeight, const std::string& value);

    bool selected = false;              // highlight the object; Polygon clears it
    bool selectedShowVertices = false;  // selected while editing vertices: draw them instead
    int showvertices = 0;               // 3: direction ticks on lines and outlines
    const plat::Region* clipR = nullptr;  // a mask over every polygon clip, not owned

    // The draw objects and services of the operations above, made on first use.
    TfillDraw& fill();
    TlineDraw& line();
    TsymbolDraw& symbol();
    TtextDraw& text();  // the drawer of text objects: its opacity holds
    TrgnMake& rm();
    Tblend& blend();
    // The link lines of hierarchies, one style per level (i_hierarchylines.h).
    ThierarchyLines& LineHierarchy();

    // Failures inside the draws of these operations go to the manager's sink
    // (i_draw_failures.h): one box at most after each beginDraw.
    void beginDraw() { failures_.begin(); }
    void drawFailed(const std::string& text, const std::string& detail = "") { failures_.failed(text, detail); }
    // The context of a draw by the members here (i_draw_context.h): through view (none for
    // drawers that draw without one), at ppmm, currentMp and the current style's size rule,
    // with the manager's symbol plotter, defaults, compositor and failure sink.
    TdrawContext drawContext(const Tview* view = nullptr);

    // --- patches: samples of the current style in a box (drawing tier, style_gui) ---
    // Draws the current style in box at ppmm by its object type: the point symbol (0.8 of
    // the box height unless actualSizePointsInPatch), a sine or straight line, a fill with
    // its outline (in the inscribed ellipse for non-solid fills without rectangularPreview),
    // a text sample, or a compound style's fill and symbol. Greyed when disabled. False with
    // no current style (the canvas untouched), for another type, or when drawing failed;
    // else the canvas is left at its defaults. Edges above 4 mm and caption symbols above
    // 8 mm are drawn at those limits; the style itself is not changed.
    bool Patch(plat::Canvas& canvas, const plat::Rect& box, double ppmm, bool withborder, bool enabled);
    bool Patch(plat::Canvas& canvas, const plat::Rect& box, double ppmm) {
        return Patch(canvas, box, ppmm, !fillOnly, true);
    }
    // The bands of cr side by side across box: colours for a "colour" range, else each band's
    // style of ssr as a patch. Grey separators between bands, except for "fill" ranges. The
    // current style, actualSizePointsInPatch, ppmm and currentMp are kept.
    void RangePatch(plat::Canvas& canvas, const plat::Rect& box, Tstylesetrec& ssr, const TcolourRange& cr,
                    double ppmm, bool enabled = true);
    bool fillOnly = false;                 // the short Patch draws no outline
    bool actualSizePointsInPatch = false;  // patches keep the symbol's own size

    // --- canvases (drawn in the drawing tier, style_gui) ---
    // Pen 1 pixel, solid, black; brush solid, white; font "Arial", 9 points, plain.
    void DefaultCanvas(plat::Canvas& canvas);
    // The rectangle that a metafile fills in box, scaled equally in both directions and
    // centred. Metafiles are not drawn yet, so the canvas stays as it is. Bytes that begin
    // with no metafile header, or empty bounds, give an empty rectangle.
    plat::Rect emfToBox(plat::Canvas& canvas, const plat::Rect& box, const std::vector<std::uint8_t>& meta);
    // The caption's interface text (group "styles") left of the edit, and the unit of
    // sizes (UnitStr) right of it.
    void SizeCaption(plat::Canvas& canvas, const plat::Control& edit, const std::string& caption, bool sizeOnGround);

    // --- captions of the current style (drawn in the drawing tier, style_gui) ---
    // The caption drawer, made on first use.
    TcaptionDraw& caption();
    // Draws value, without its "§" marks, as the current style's caption at (x, y) on the
    // view's canvas: tipx -1000 for no tip, rotation in radians. An empty text draws only
    // when the caption part has a symbol. Sets LastCaptionBox and LastCaptionAngle.
    void DrawCaption(Tview& vw, int x, int y, int tipx, int tipy, double rotation, const std::string& value);
    void DrawCaption(Tview& vw, int x, int y, int tipx, int tipy, const std::string& value) {
        DrawCaption(vw, x, y, tipx, tipy, 0, value);
    }
    // The box DrawCaption would give, drawing nothing; empty for an empty text.
    plat::Rect MeasureCaption(Tview& vw, int x, int y, int tipx, int tipy, double rotation, const std::string& value);
    // The caption of a line at its label point (x, y), where (dx, dy) is the line's screen
    // direction: horizontal, centred on the line, or beside it above, below, left or right,
    // turned with the line and kept upright.
    void DrawLineCaption(Tview& vw, int x, int y, double dx, double dy, const std::string& value);
    plat::Rect LastCaptionBox;    // of the last caption drawn
    double LastCaptionAngle = 0;  // radians
    double pendingArea = 0;       // square metres shown by a split-circle caption

    // --- style lookup: each resolves a style of ssr into sd ---
    // The first style of that type and name; false, sd untouched, when there is none.
    bool getStyle(Tstylesetrec& ssr, const std::string& name, int obtype, Tstyledef& sd);
    // The style of that number; false, sd untouched, when the set holds none.
    bool getStyle(Tstylesetrec& ssr, int uid, Tstyledef& sd);
    void quickGetStyle(Tstylesetrec& ssr, const std::string& name, int obType, Tstyledef& sd) {
        getStyle(ssr, name, obType, sd);
    }
    // The style of that number, else the set's first style; an empty set clears sd.
    void quickGetStyle(Tstylesetrec& ssr, int id, Tstyledef& sd);
    // With allownew, a set without that style gives a cleared sd of the set, type and name
    // (true), else the style without modifiers; without allownew, the style with modifiers.
    bool getStyle(Tstylesetrec& ssr, const std::string& name, Tstyledef& sd, const TStringList* modifiers,
                  int obtype, bool allownew);
    // The first style of that type in sd's set with no name, else sd cleared with that type.
    void getDefaultStyle(int obType, Tstyledef& sd);
    // The styles of uid's type that uid may be based on without a loop through uid: number
    // and record, in set order. Empty when the set holds no uid.
    void getAllowableBasedOn(Tstylesetrec& ssr, const std::string& uid, TStringList& list);
    // A new style of the type keyword under the next free number, with the definition's lines.
    Tstylerec* addRange(const std::string& typestr, Tstylesetrec& ssr, const TStringList& definition);

    // --- symbols ---
    // The symbol manager with the built-in symbols, made on first use.
    TsymbolMan& symbolMan();
    // Builds the shared symbol fsym from the lines of a symbol style record, bound to ssr and
    // named by the record's "name"; image elements get the pictures of the set's images they
    // name (the set's, decoded by the symbol manager). sym is set to it. Always true.
    bool getSymbol(Tstylesetrec& ssr, Tstylerec& sr, Tsymbol*& sym);
    // A name that is the style number or global id of a style of ssr gives the symbol of that
    // record; any other name the built-in symbol of that name, or the second built-in symbol
    // when there is none. Bound to ssr. Always true: the lookup never fails.
    bool getSymbol(Tstylesetrec& ssr, const std::string& name, Tsymbol*& sym);
    // The shared symbol that getSymbol builds from records; the next call overwrites it.
    std::unique_ptr<Tsymbol> fsym;

    // --- chart kinds: 1 "table" ... 8 "split circle"; any other code "single pie" ---
    std::string ChartName(int code) const;
    // 3 for any text that is none of the eight names.
    int ChartCode(const std::string& name) const;

    // --- standard values (millimetres, percent, colour values) ---
    double defLineWidth = 0.2;
    double defLineGap = 1.0;
    double defLineDot = 0.5;
    double defLineDash = 2.0;
    TColor defaultColour = 14483455;
    int defOpacity = 60;
    std::string defFontName = "Arial";
    std::string defLegendCaption = "Abc";
    double defFontSize = 2.0;
    double defSymbolSize = 4.0;
    int defSymbolCode = 1;
    double defPointLabelOffset = 8.0;
    // The lines of a centred block of text are centred each on its own, not left-aligned.
    bool multiLineCentred = false;

    // Progress as a fraction 0..1, through the object's percent; onPercent fires once more.
    void setProgress(double value);

    // --- the style table ---
    // Writes the styles whose type is in obtypes (all for none) as comma-separated rows:
    // a header of "id", "type" and every property key of those styles sorted in any letter
    // case, then per style its number, type keyword and values. False when not written.
    bool ExportStyles(Tstylesetrec& ssr, const std::string& filename, const std::vector<int>& obtypes = {});
    // Reads a style table into the set: a row whose number the set holds replaces that
    // style, the others are appended; the type column gives the type, every other non-empty
    // field a line under its column's key. Quoted fields keep their commas, and a doubled
    // quote reads as one. The set changes only when the whole table reads: false, the set
    // untouched, for fewer than two lines, a header not beginning with "id" and "type"
    // (exactly), or a row with another number of fields or a number that is none.
    bool importStyles(const std::string& source, Tstylesetrec& target);
    // Into the style file target (a new one when missing), saved only when the table reads.
    bool importStyles(const std::string& source, const std::string& target);
    // Replaces the store's [styles] by those of defaultStylefile, else of the default style
    // file in the program folder, else by a default polygon, line, point and text style.
    void SaveDefaultStyles(TQVini& ini);
    // The number and record of each style of the set whose type is in obTypes, in set order;
    // cleared, and empty without a set.
    void getTypeList(const std::vector<int>& obTypes, Tstylesetrec* ssr, TStringList& list);
    void getTypeList(int obType, Tstylesetrec* ssr, TStringList& list) {
        getTypeList(std::vector<int>{obType}, ssr, list);
    }

    // --- units of the style editor ---
    // A length in the paper unit, with the locale's decimal separator (0 when it is no
    // number), as millimetres with six decimals and a point.
    // The interface font, or the default font while there is none (widget-free programs).
    std::string interfaceFontName() const;
    std::string ToMetric(const std::string& s) const;
    // Millimetres as the paper unit with two decimals and the locale's separator.
    std::string FromMetric(double mms) const;
    // The short name of the ground unit, or of the paper unit.
    std::string UnitStr(bool sizeOnTheGround) const;

    // --- global ids of style records: 100000 up to 2000099999 ---
    std::uint32_t newGlobalUid();
    // Fixes the sequence of global ids.
    void seedGlobalUids(std::uint32_t seed);

    // --- property schema ---
    // Decided by the text after the last point of the key.
    int PropertyType(const std::string& key) const;
    // The default text of a full key path; empty for a key that has none.
    std::string defProp(int obtype, const std::string& key) const;
    // For a polygon style.
    std::string defProp(const std::string& key) const { return defProp(6, key); }
    // The value of key's line in basedOn when it stands after the first line, else the default.
    std::string defProp(int obtype, const std::string& key, const TStringList* basedOn) const;
    // The key's value in sd's modifiers, else its own lines, else its inherited lines, else
    // the polygon default.
    std::string getProperty(const Tstyledef& sd, const std::string& key) const;

    // --- colour texts (i_style_colour.h) ---
    bool colourFromName(const std::string& name, TColor& colour, int& tint) const {
        return styleColours::colourFromName(name, colour, tint);
    }
    TColor colourFromName(const std::string& name) const { return styleColours::colourFromName(name); }
    int colourCodeFromName(const std::string& name) const { return styleColours::colourCodeFromName(name); }
    TColor colourFromCode(int code) const { return styleColours::colourFromCode(code); }
    std::string colourNameFromCode(int code) const { return styleColours::colourNameFromCode(code); }
    std::string colourNameFromRGB(TColor rgb) const { return styleColours::colourNameFromRGB(rgb); }
    TColor colourToGray(TColor rgb) const { return styleColours::colourToGray(rgb); }

    // --- keyword tables (i_style_keywords.h) ---
    std::string arrowName(int code) const { return styleKeywords::arrowName(code); }
    int arrowCode(const std::string& name) const { return styleKeywords::arrowCode(name); }
    std::string arrowPathName(int code) const { return styleKeywords::arrowPathName(code); }
    int arrowPathCode(const std::string& name) const { return styleKeywords::arrowPathCode(name); }
    std::string captionbackName(int code) const { return styleKeywords::captionbackName(code); }
    int captionbackCode(const std::string& name) const { return styleKeywords::captionbackCode(name); }
    std::string captionChoiceName(int code) const { return styleKeywords::captionChoiceName(code); }
    int captionChoiceCode(const std::string& name) const { return styleKeywords::captionChoiceCode(name); }
    std::string lineName(int code) const { return styleKeywords::lineName(code); }
    int lineCode(const std::string& name) const { return styleKeywords::lineCode(name); }
    std::string alignmentName(int code) const { return styleKeywords::alignmentName(code); }
    int alignmentCode(const std::string& name) const { return styleKeywords::alignmentCode(name); }
    std::string FillName(int code) const { return styleKeywords::FillName(code); }
    int FillCode(const std::string& name) const { return styleKeywords::FillCode(name); }
    bool isHatchFill(int code) const { return styleKeywords::isHatchFill(code); }
    std::string JustifyName(int code) const { return styleKeywords::JustifyName(code); }
    int JustifyCode(const std::string& name) const { return styleKeywords::JustifyCode(name); }
    std::string lineJustifyName(int code) const { return styleKeywords::lineJustifyName(code); }
    int lineJustifyCode(const std::string& name) const { return styleKeywords::lineJustifyCode(name); }
    std::string endtypeName(int code) const { return styleKeywords::endtypeName(code); }
    int endtypeCode(const std::string& name) const { return styleKeywords::endtypeCode(name); }
    std::string SymbolName(int code) const { return styleKeywords::SymbolName(code); }
    int SymbolCode(const std::string& name) const { return styleKeywords::SymbolCode(name); }
    std::string EffectFromCode(int code) const { return styleKeywords::EffectFromCode(code); }
    int EffectFromName(const std::string& name) const { return styleKeywords::EffectFromName(name); }
    std::string TextEffectFromCode(int code) const { return styleKeywords::TextEffectFromCode(code); }
    int TextEffectFromName(const std::string& name) const { return styleKeywords::TextEffectFromName(name); }
    std::string ObjectName(int code) const { return styleKeywords::ObjectName(code); }
    int ObjectCode(const std::string& name) const { return styleKeywords::ObjectCode(name); }
    std::string ObjectNames(int code) const { return styleKeywords::ObjectNames(code); }
    std::string opStr(int code) const { return styleKeywords::opStr(code); }
    int OpCode(const std::string& name) const { return styleKeywords::OpCode(name); }
    std::string toolname(int code) const { return styleKeywords::toolname(code); }
    int ToolCode(const std::string& name) const { return styleKeywords::ToolCode(name); }
    std::string captionfillName(int code) const { return styleKeywords::captionfillName(code); }
    int captionfillCode(const std::string& name) const { return styleKeywords::captionfillCode(name); }
    std::string captionName(int code) const { return styleKeywords::captionName(code); }
    int captionCode(const std::string& name) const { return styleKeywords::captionCode(name); }
    std::string textName(int code) const { return styleKeywords::textName(code); }
    int textCode(const std::string& name) const { return styleKeywords::textCode(name); }
    std::string anchorName(int code) const { return styleKeywords::anchorName(code); }
    int anchorCode(const std::string& name) const { return styleKeywords::anchorCode(name); }
    std::string borderName(int code) const { return styleKeywords::borderName(code); }
    int borderCode(const std::string& name) const { return styleKeywords::borderCode(name); }
    std::string furnitureName(int code) const { return styleKeywords::furnitureName(code); }
    int furnitureCode(const std::string& name) const { return styleKeywords::furnitureCode(name); }
    std::string paperName(int code) const { return styleKeywords::paperName(code); }
    int paperCode(const std::string& name) const { return styleKeywords::paperCode(name); }
    std::string TreeFromCode(int code) const { return styleKeywords::TreeFromCode(code); }
    int TreeFromName(const std::string& name) const { return styleKeywords::TreeFromName(name); }
    std::string ModName(int code) const { return styleKeywords::ModName(code); }
    int ModCode(const std::string& name) const { return styleKeywords::ModCode(name); }
    std::string labelName(int code) const { return styleKeywords::labelName(code); }
    int labelCode(const std::string& name) const { return styleKeywords::labelCode(name); }
    std::string sizeFromCode(int code) const { return styleKeywords::sizeFromCode(code); }
    int sizeFromName(const std::string& name) const { return styleKeywords::sizeFromName(name); }
    std::string criteriaFromCode(int code) const { return styleKeywords::criteriaFromCode(code); }
    int criteriaFromName(const std::string& name) const { return styleKeywords::criteriaFromName(name); }
    std::string RelationFromCode(int code) const { return styleKeywords::RelationFromCode(code); }
    int RelationFromName(const std::string& name) const { return styleKeywords::RelationFromName(name); }
    std::string FindFromCode(int code) const { return styleKeywords::FindFromCode(code); }
    int FindFromName(const std::string& name) const { return styleKeywords::FindFromName(name); }
    std::string NameFromCollar(int code) const { return styleKeywords::NameFromCollar(code); }
    int CollarFromName(const std::string& name) const { return styleKeywords::CollarFromName(name); }
    std::string NameFromGrid(int code) const { return styleKeywords::NameFromGrid(code); }
    int gridFromName(const std::string& name) const { return styleKeywords::gridFromName(name); }
    std::string NameFromTime(int code) const { return styleKeywords::NameFromTime(code); }
    int TimeFromName(const std::string& name) const { return styleKeywords::TimeFromName(name); }
    std::string DataRuleName(int code) const { return styleKeywords::DataRuleName(code); }
    int DataRuleCode(const std::string& name) const { return styleKeywords::DataRuleCode(name); }
    std::string TokenName(int code) const { return styleKeywords::TokenName(code); }
    int TokenCode(const std::string& name) const { return styleKeywords::TokenCode(name); }

private:
    struct Tdefaults;
    Tdefaults& defaults();

    // The generator of global ids (kept out of this header: <random> is large).
    struct TuidSource;
    std::unique_ptr<TuidSource> globalUids_;
    Tstyledef* fstyleDef = nullptr;  // none: the default style
    std::unique_ptr<Tdefaults> defaults_;
    std::unique_ptr<TsymbolMan> symbolMan_;
    // The draw objects live in the drawing tier, which hands over their deleter.
    struct Tdrawers;
    Tdrawers& drawers();
    // The drawers of the object and caption calls (i_style_objects.h).
    TobjectDrawers& objectDrawers();
    std::unique_ptr<Tdrawers, void (*)(Tdrawers*)> drawers_{nullptr, nullptr};
    TdrawFailures failures_;
};

// The style manager, made on first use.
extern TonDemand<TstyleMan> styleman;
