// The style editor's owner-drawn style rows and number rows.
#include "style_ui/p_styleRows.h"

#include <cstdint>

#include "controls/i_listbox.h"
#include "foundation/i_Font.h"
#include "foundation/i_base_os.h"
#include "platform/canvas.h"
#include "raster/i_Render.h"
#include "style/i_styleset.h"
#include "style/i_symbolman.h"

namespace {

// Fills list boxes with style rows and paints them, either through the render manager or as
// numbers on a pale colour of the style's kind. The ownerDraw functions install the draw and
// measure callbacks; the show functions turn the row items into texts and record pointers and pass
// both to showRows, which leaves a list with the same rows alone. The callbacks find their data
// through the list itself, the record in the item's object and the set in Tag, so the records must
// outlive the rows that point at them.
constexpr TColor kWhite = 0xFFFFFF, kBlack = 0;

// The face colour and how far it is faded towards white, by kind.
struct TkindColour {
    int obType;
    TColor colour;
    int fade;  // percent
};

constexpr TkindColour kKindColours[] = {
    {1, 65535, 90},       // point: yellow
    {2, 65280, 90},       // line: green
    {6, 15386796, 80},    // polygon: light blue
    {20, 16776960, 90},   // text: cyan
};

const Tstylerec* recordOf(const TlistBox& list, int index) {
    return reinterpret_cast<const Tstylerec*>(list.itemObject(index));
}

bool isSymbol(const Tstylerec* rec) { return rec && rec->obType == TsymbolMan::kSymbolType; }

int rowHeight(TlistBox& list, int index) {
    if (isSymbol(recordOf(list, index))) return 0;  // the list's item height
    return renderMan->doMeasureItem(list.Tag, list.item(index), list.itemObject(index), list.width());
}

// Compares the keys and the record addresses, not what the records hold, so a style edited in
// place counts as the same row. The counts are compared first, which keeps the indexes below
// inside texts and rows.
bool sameRows(const TlistBox& list, const std::vector<std::string>& texts, const std::vector<TstyleRowItem>& rows) {
    if (list.count() != static_cast<int>(rows.size())) return false;
    for (int i = 0; i < list.count(); ++i)
        if (list.item(i) != texts[static_cast<std::size_t>(i)] ||
            list.itemObject(i) != reinterpret_cast<std::intptr_t>(rows[static_cast<std::size_t>(i)].rec))
            return false;
    return true;
}

bool showRows(TlistBox& list, Tstylesetrec* ssr, const std::vector<std::string>& texts,
              const std::vector<TstyleRowItem>& rows) {
    // Tag is set before the comparison because another set can bring equal rows, as two empty sets
    // do, and rowHeight hands Tag to the renderer.
    list.Tag = reinterpret_cast<std::intptr_t>(ssr);
    if (sameRows(list, texts, rows)) return false;
    TStringList lines;
    lines.reserve(static_cast<int>(rows.size()));
    for (std::size_t i = 0; i < rows.size(); ++i) lines.add(texts[i], reinterpret_cast<std::intptr_t>(rows[i].rec));
    list.setLines(lines);
    return true;
}

}  // namespace

// A row without a record is passed in as kind 0, which matches no entry and so comes out white.
TColor numberRowColour(int obType) {
    for (const TkindColour& kind : kKindColours)
        if (kind.obType == obType) return Tos::FadeColour(kind.colour, kWhite, kind.fade);
    return kWhite;
}

void ownerDrawStyleRows(TlistBox& list) {
    // The callbacks below use renderMan without a test, so it has to exist before the list draws
    // or measures a row.
    makeRenderMan();
    list.setItemHeight(os->gp(40));
    list.onDrawItem = [](TlistBox& l, plat::Canvas& canvas, int index, const plat::Rect& rect, bool selected) {
        if (isSymbol(recordOf(l, index))) renderMan->symbolRender.doDrawItem(l, canvas, index, rect, selected);
        else renderMan->doDrawItem(l, canvas, index, rect, selected);
    };
    list.onMeasureItem = rowHeight;
}

bool showStyleRows(TlistBox& list, Tstylesetrec* ssr, const std::vector<TstyleRowItem>& rows) {
    std::vector<std::string> texts;
    texts.reserve(rows.size());
    for (const TstyleRowItem& row : rows) texts.push_back(row.number);
    return showRows(list, ssr, texts, rows);
}

// The item height is copied once, so the style list should have its own height set before this
// call.
void ownerDrawNumberRows(TlistBox& numbers, TlistBox& styles) {
    numbers.setItemHeight(styles.itemHeight());
    numbers.onDrawItem = [](TlistBox& l, plat::Canvas& canvas, int index, const plat::Rect& rect, bool selected) {
        const Tstylerec* rec = recordOf(l, index);
        canvas.setBrushColour(selected ? os->selColour : numberRowColour(rec ? rec->obType : 0));
        canvas.fillRect(rect);
        canvas.setFontName(os->fontname());
        canvas.setFontSize(os->fontsize());
        canvas.setFontColour(selected ? kWhite : kBlack);
        canvas.setOpaqueText(false);
        fontman->VCentredText(canvas, rect.left + 4, (rect.top + rect.bottom) / 2, l.item(index));
    };
    // The style list is captured by reference and must live as long as this callback can run.
    // Heights come from its rows, so it should be filled before the number list; an index beyond
    // its end gives 0.
    numbers.onMeasureItem = [&styles](TlistBox&, int index) {
        return index < styles.count() ? rowHeight(styles, index) : 0;
    };
}

bool showNumberRows(TlistBox& numbers, Tstylesetrec* ssr, const std::vector<TstyleRowItem>& rows) {
    std::vector<std::string> texts;
    texts.reserve(rows.size());
    for (const TstyleRowItem& row : rows) texts.push_back(std::to_string(styleNumberOf(row.number)));
    return showRows(numbers, ssr, texts, rows);
}
