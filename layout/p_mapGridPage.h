#pragma once
// The map box's "Grid" tab (TMapGridPage): the grid and lat/long grid switches, colours,
// widths and spacings, and the grid font, over TmapGridRules. The edits report 500 ms after
// typing pauses; every change writes at once into the collar data.
#include <memory>

#include "controls/i_Edit.h"

class TcheckBox;
class TcolourButton;
class Tedit;
class TFontPickEx;
class TmapGridRules;
class TpageItem;

class TMapGridPage : public TownedControl {
public:
    explicit TMapGridPage(TObject* aowner);
    ~TMapGridPage() override;

    void setSelected(TpageItem* item);
    TmapGridRules* rules() const { return rules_.get(); }

    TcheckBox *gridBox, *autoGridBox, *llgridBox, *autoLLbox;
    TcolourButton *colBut, *LLcolBut;
    Tedit *widedit, *gridedit, *widLLedit, *lledit;
    TFontPickEx* fe;

protected:
    void Paint(plat::Canvas& canvas) override;
    void Resize() override;

private:
    void doClick(TObject* sender);
    void show();

    std::unique_ptr<TmapGridRules> rules_;
};
