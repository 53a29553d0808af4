#pragma once
// The "Margin text" tab (TMapTextPage) of a map box: the six texts of the collar's margins,
// each edit reporting half a second after typing pauses, and the font panel they print in;
// every change goes into the map box's collar data through its state (p_marginTextState).
#include "controls/i_Edit.h"
#include "layout/p_marginTextState.h"

class TFontPickEx;
class Tedit;

class TMapTextPage : public TownedControl {
public:
    explicit TMapTextPage(TObject* aowner);

    void setSelected(TpageItem* item);
    void doClick(TObject* sender);

    TFontPickEx* fe;
    Tedit* edits[TmarginTextState::kTexts];  // top left, middle, right; bottom left, middle, right
    TmarginTextState st;

protected:
    void Paint(plat::Canvas& canvas) override;
    void Resize() override;
};
