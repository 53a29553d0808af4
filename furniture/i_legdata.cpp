/*
 * Keeps the settings of a map legend, fills a layout object with matching styles and hands that to
 * the renderer for measuring or drawing. One key table serves loading and saving. refresh turns
 * the style set's selection into legend items, and copySettings moves fonts, sizes and filters
 * into the layout just before use. Neither measuring nor drawing calls refresh, so the owner must
 * call it after changing the style set, the object types or the sort flags. A predefined legend
 * bypasses these steps and takes its definition from the style set.
 */
#include "furniture/i_legdata.h"

#include "foundation/i_base_log.h"
#include "foundation/i_base_os.h"
#include "furniture/i_furn_keys.h"
#include "raster/i_Render.h"
#include "style/i_colour_range_draw.h"
#include "style/i_style.h"
#include "style/i_styleset.h"

namespace {

using namespace furnKeys;

constexpr int kColourRangeType = 14, kLegendType = 16;

// Built on the first call and shared by load and save, so both use the same key for a field. The
// text given to when matches the value clearValues assigns, as "3.00" does for titlefontsize 3.0;
// change the two together.
const std::vector<Row<TlegData>>& rows() {
    using L = TlegData;
    static const std::vector<Row<L>> table = [] {
        // Built by hand because the field is a list: it travels as comma text, and an empty list
        // writes no line even when the option uses it.
        Row<L> styles{"styles", [](const L& l) { return l.styleList.commaText(); },
                      [](L& l, const std::string& v) { l.styleList.setCommaText(v); }, never(),
                      [](const L& l) { return l.styleList.count() > 0 && l.usesStyleList(); }};
        return std::vector<Row<L>>{
            textRow<L>("option", &L::option, never()),
            textRow<L>("layer", &L::layername, when("")),
            textRow<L>("predefined layer", &L::layerName2, when("")),
            boolRow<L>("polygons", &L::polys, when("yes")),
            boolRow<L>("lines", &L::lines, when("yes")),
            boolRow<L>("points", &L::points, when("yes")),
            boolRow<L>("text", &L::textobs, when("yes")),
            boolRow<L>("sort by type", &L::bytype, when("no")),
            boolRow<L>("sort by category", &L::byCat, when("no")),
            boolRow<L>("sort by name", &L::alpha, when("no")),
            textRow<L>("title", &L::title, when("")),
            textRow<L>("title font", &L::titlefont, whenProgramFont()),
            textRow<L>("title colour", &L::titlecolour, when("black")),
            shortRow<L>("title size", &L::titlefontsize, when("3.00")),
            boolRow<L>("title bold", &L::titlebold, when("no")),
            boolRow<L>("title italic", &L::titleitalic, when("no")),
            boolRow<L>("title centred", &L::titlecentre, when("no")),
            textRow<L>("font", &L::fontname, whenProgramFont()),
            textRow<L>("font colour", &L::fontcolour, when("black")),
            shortRow<L>("font size", &L::fontsize, when("2.00")),
            boolRow<L>("bold", &L::bold, when("no")),
            boolRow<L>("italic", &L::italic, when("no")),
            boolRow<L>("auto height", &L::autoHeight, when("yes")),
            shortRow<L>("max height", &L::maxHeightMM, when("0.00")),
            shortRow<L>("patch width", &L::patchwidth, when("15.00")),
            intRow<L>("columns", &L::columns, when("1")),
            styles,
            textRow<L>("predefined", &L::predefined, when("")),
        };
    }();
    return table;
}

}  // namespace

TlegData::TlegData() { clearValues(); }

void TlegData::clearValues() {
    // The constructor comes through here too, and os may still be null then; the font names start
    // empty in that case.
    const std::string programFont = os ? os->fontname() : std::string();
    option.clear();
    layername.clear();
    layerName2.clear();
    title.clear();
    titlefont = fontname = programFont;
    titlecolour = fontcolour = "black";
    titlefontsize = 3.0;
    fontsize = 2.0;
    titlecentre = titlebold = titleitalic = bold = italic = false;
    patchwidth = 15;
    columns = 1;
    predefined.clear();
    autoHeight = true;
    maxHeightMM = 0;
    polys = lines = points = textobs = true;
    bytype = byCat = alpha = false;
}

void TlegData::loadfromList(const TStringList& list) { load(rows(), *this, list); }

void TlegData::SaveToList(TStringList& list) const { save(rows(), *this, list); }

void TlegData::refresh() {
    // Cleared before the checks, so a missing style set or no chosen type leaves an empty legend
    // instead of old entries.
    legend.clearItems();
    if (!ssr) return;
    std::vector<int> types;
    if (polys) types.push_back(6);
    if (lines) types.push_back(2);
    if (points) types.push_back(1);
    if (textobs) types.push_back(20);
    if (types.empty()) return;
    // The result is left in ssr->selection, which belongs to the style set and not to this item,
    // so anything else reading that selection sees the change.
    ssr->select(types, bytype, alpha, byCat, false, "", "");
    for (const int index : ssr->selection) {
        Tstylerec* sr = ssr->getrec(index);
        if (!sr) continue;
        TlegendItem& li = legend.getItem(legend.add());
        // list and getrec share the index, so the uid and the record describe the same style.
        li.uid = ssr->list[index];
        li.caption = Tos::ReadS(&sr->a, "name", "");
        li.subCaption = Tos::ReadS(&sr->a, "description", "");
        li.obtype = sr->obType;
        li.hidden = false;
    }
}

void TlegData::copySettings() {
    // Corrected in the item's own field, so a later save writes the corrected number.
    if (columns < 1) columns = 1;
    legend.columns = columns;
    legend.backcolour = -1;
    legend.title = title;
    legend.fontname = fontname;
    legend.titlefontname = titlefont;
    legend.bold = bold;
    legend.italic = italic;
    legend.titlebold = titlebold;
    legend.titleitalic = titleitalic;
    legend.titleCentre = titlecentre;
    legend.fontsize = fontsize;
    legend.titlefontsize = titlefontsize;
    // The replacement is 20, not the limit: 8 becomes 20, while 10 stays 10.
    if (patchwidth < 10) patchwidth = 20;
    legend.patchwidth = patchwidth;
    // The condition is the whole && expression. An empty styleList passes null, just as an option
    // without the list does, so "selected" with nothing chosen sets no style filter. The pointer
    // is to this item's own member.
    legend.setWantedStyles(styleList.count() > 0 && usesStyleList() ? &styleList : nullptr);
    legend.setUsed(option == "in view" || option == "in view and selected" ? inViewList : nullptr);
}

// Measures the items from the last refresh. The height comes back through the local variable
// handed to MeasureLegend, and the column width set here stays in the layout until Draw replaces
// it.
double TlegData::NaturalHeightMM(plat::Canvas& canvas, double widthMM) {
    if (!ssr) return 0;
    legend.columnWidth = widthMM;
    copySettings();
    double width = widthMM, height = 0;
    makeRenderMan().MeasureLegend(canvas, width, height, legend, *ssr);
    return height;
}

void TlegData::drawPredefined(plat::Canvas& canvas, const plat::Rect& box, double ppmm, double mp) {
    range.ssr = ssr;
    // If the first lookup fails, the text is sought in ssr->list, whose lines refresh uses as item
    // uids, so predefined may hold such a uid too.
    int index = ssr->IndexOf(0, predefined);
    if (index < 0) index = ssr->list.indexOf(predefined);
    Tstylerec* sr = index >= 0 ? ssr->getrec(index) : nullptr;
    if (!sr) return;
    if (sr->obType == kColourRangeType) {
        range.setdef(sr->a.text());
        TrangeDraw().DrawLegend(range, canvas, box.left, box.top, ppmm);
    } else if (sr->obType == kLegendType) {
        // copySettings is not run on this path, so the item's own fonts, columns and filters are
        // not copied over the definition.
        legend.setDef(sr->a.text());
        makeRenderMan().DrawLegend(canvas, box.left, box.top, ppmm, mp, legend, *ssr);
    }
}

void TlegData::Draw(plat::Canvas& canvas, const plat::Rect& box, double ppmm, double mp) {
    if (!ssr) return;
    // Comes before the option is looked at, so a predefined legend draws even when option is
    // empty.
    if (!predefined.empty()) return drawPredefined(canvas, box, ppmm, mp);
    // Pixels become millimetres per column: a 600 pixel box with 2 columns at 10 pixels per
    // millimetre gives 30. The max guards the division, because copySettings corrects columns only
    // afterwards. Without a positive ppmm the previous column width stays.
    if (ppmm > 0) legend.columnWidth = box.width() / (std::max(columns, 1) * ppmm);
    copySettings();
    // copySettings leaves the font colours out; they are resolved here because drawing needs them
    // and the measuring path does not set them.
    styleman->colourFromName(titlecolour, legend.titleFontColour, legend.titlefonttint);
    styleman->colourFromName(fontcolour, legend.fontcolour, legend.fonttint);
    log("legdata c " + option);
    if (!option.empty()) makeRenderMan().DrawLegend(canvas, box.left, box.top, ppmm, mp, legend, *ssr);
    log("legdata d");
}
