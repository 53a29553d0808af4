#pragma once
// The legend's "Legend style" tab, widget-free (TlegendStyleRules): what its controls show of
// a legend item's title, fonts, graphic width and columns, what each change writes into the
// legend data, and which controls are enabled.
//
// Rules:
// - The title's font and "Centre aligned title" are open only while there is a title.
// - The graphic width is typed in the paper unit and stored only when above 5 mm.
// - "Lines between columns" is open only with more than one column and keeps its tick.
#include <string>

#include "layout/p_pageControl.h"

class TlegData;

class TlegendStyleRules {
public:
    // The column list's entries.
    static constexpr int maxColumns = 4;

    // Fills the controls from the legend data (not owned).
    explicit TlegendStyleRules(TlegData& data);

    void fill();

    void typeTitle(const std::string& text);
    void setCentred(bool ticked);
    void setTitleFont(const TpageFont& font);
    void setEntryFont(const TpageFont& font);
    void typePatch(const std::string& text);
    // index: the column list's entry, 0 for one column.
    void chooseColumns(int index);
    void setColumnLines(bool ticked);

    TlegData& data() const { return data_; }

    TpageControl titleEdit, centreBox, fp, fpsmall, patchedit, colBox, colLinesBox;
    TpageFont titleFont, entryFont;

private:
    void updateButtons();

    TlegData& data_;
};
