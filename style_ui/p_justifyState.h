#pragma once
// What the justification editor shows and writes, without widgets (TjustifyState): the
// horizontal and vertical lists of a text-object style's text part, and the diagram's nine
// anchor points around the sample text's extent.
//
// Rules:
// - The lists offer "left", "centre", "right" and "top", "centre", "bottom"; a stored code
//   they lack ("stretched", "default") selects nothing.
// - A hot spot is a point of the extent's corners, edge middles or centre; the pointer is on
//   it within 3 pixels both ways, tested left, right, middle and top, bottom, middle.
// - A click on a hot spot writes "text.hjustify" and "text.vjustify"; elsewhere nothing.
#include <string>
#include <vector>

#include "platform/rect.h"
#include "style/i_style_parts.h"
#include "style_ui/p_propValues.h"

class TpropEdit;
class Tstyledef;

class TjustifyState {
public:
    explicit TjustifyState(TpropEdit& ed);

    void setsd(Tstyledef* sd) { fsd = sd; }
    const TFontData& font() const;
    const std::vector<TcodeItem>& hItems() const { return fh; }
    const std::vector<TcodeItem>& vItems() const { return fv; }
    int hIndex() const { return indexOfCode(fh, font().hJustify); }
    int vIndex() const { return indexOfCode(fv, font().vjustify); }

    void chooseH(int index);
    void chooseV(int index);

    // The extent of the sample text as last drawn, and the anchor it was drawn at.
    void setExtent(const plat::Rect& extent, plat::Point anchor);
    // Finds the hot spot under the pointer; true (the hand) when there is one.
    bool hover(int x, int y);
    bool onHotSpot() const { return hjust >= 0 && vjust >= 0; }
    // On a hot spot writes both keys; false, nothing written, elsewhere.
    bool click();
    // The centre of the red ring at the current anchor.
    plat::Point ringAt() const;

    Tstyledef* fsd = nullptr;
    int hjust = -1, vjust = -1;
    plat::Rect ex;
    plat::Point anchor;

private:
    TpropEdit& ed;
    std::vector<TcodeItem> fh, fv;
    TFontData fallback;
};
