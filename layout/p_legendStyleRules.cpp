/*
 * Keeps the tab's control states and the legend data in step: fill reads the data into the
 * controls, and each setter changes both. The data is held by reference and must outlive this
 * object. updateButtons derives the enabled states from the data, so it has to run after the title
 * or the column count has been written.
 */
#include "layout/p_legendStyleRules.h"

#include "foundation/i_base_units.h"
#include "furniture/i_legdata.h"

TlegendStyleRules::TlegendStyleRules(TlegData& data) : data_(data) { fill(); }

void TlegendStyleRules::fill() {
    titleEdit.text = data_.title;
    centreBox.ticked = data_.titlecentre;
    colBox.index = data_.columns - 1;
    titleFont = {data_.titlefont, data_.titlefontsize, data_.titlebold, data_.titleitalic, data_.titlecolour};
    entryFont = {data_.fontname, data_.fontsize, data_.bold, data_.italic, data_.fontcolour};
    colLinesBox.ticked = data_.withcollines;
    // patchwidth is in millimetres while PaperDim is given metres: 12 mm goes in as 0.012.
    patchedit.text = units->PaperDim(data_.patchwidth / 1000);
    updateButtons();
}

void TlegendStyleRules::updateButtons() {
    centreBox.enabled = fp.enabled = !data_.title.empty();
    colLinesBox.enabled = data_.columns > 1;
}

void TlegendStyleRules::typeTitle(const std::string& text) {
    titleEdit.text = data_.title = text;
    updateButtons();
}

void TlegendStyleRules::setCentred(bool ticked) { centreBox.ticked = data_.titlecentre = ticked; }

void TlegendStyleRules::setTitleFont(const TpageFont& font) {
    titleFont = font;
    data_.titlefont = font.name;
    data_.titlefontsize = font.size;
    data_.titlebold = font.bold;
    data_.titleitalic = font.italic;
    data_.titlecolour = font.colour;
}

void TlegendStyleRules::setEntryFont(const TpageFont& font) {
    entryFont = font;
    data_.fontname = font.name;
    data_.fontsize = font.size;
    data_.bold = font.bold;
    data_.italic = font.italic;
    data_.fontcolour = font.colour;
}

void TlegendStyleRules::typePatch(const std::string& text) {
    patchedit.text = text;
    // The text stays as typed even when its value is refused. A value of 0.012 stores 12 mm;
    // exactly 5 mm keeps the former width.
    if (const double mm = units->PaperValue(text) * 1000; mm > 5) data_.patchwidth = mm;
}

void TlegendStyleRules::chooseColumns(int index) {
    // An index of -1, no entry chosen, changes nothing; index 3 stores four columns.
    if (index < 0 || index >= maxColumns) return;
    colBox.index = index;
    data_.columns = index + 1;
    updateButtons();
}

void TlegendStyleRules::setColumnLines(bool ticked) { colLinesBox.ticked = data_.withcollines = ticked; }
