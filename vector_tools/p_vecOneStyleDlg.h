#pragma once
// The page of "Set objects to one style" (TvecOneStyle) on the utility frame: per object
// type a check box and the style number, typed in an edit, or picked from the live layer's
// styles when the source is the live layer or its selection. The rules are
// TvecOneStyleRules'; the frame's per-object pass gives the numbers, to the preview and to
// the saved result. No refresh button: choices show when the preview is next drawn.
#include <array>

#include "vector_tools/p_vecDlg.h"
#include "vector_tools/p_vecOneStyle.h"

class TcheckBox;
class TcomboStyle;
class Tedit;

class TvecOneStyle : public TvecDlg {
public:
    TvecOneStyle();

    TvecOneStyleRules rules;
    std::array<TcheckBox*, kOneStyleTypes> boxes{};
    std::array<Tedit*, kOneStyleTypes> edits{};
    std::array<TcomboStyle*, kOneStyleTypes> lists{};  // only over the live layer

protected:
    void Paint(plat::Canvas& canvas) override;

private:
    void doResize2();
    void doClick2(TObject* sender);
    void initLists(bool withLists);
    void opened();
    void showRows();
    bool updating = false;
};

// Registers the page as the maker of "TvecOneStyle" (code 87).
void registerVecOneStyleDialog();
