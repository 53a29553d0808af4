#pragma once
// The scale bar's "Style" tab (TscaleBarPage): the five designs as live samples drawn at the
// map's scale, the colour, font, font height, bold and italic, the minor and numeric scale,
// and the sizing mode with its step and unit, over TscaleBarRules. Every change writes at
// once into the item's bar.
#include <memory>

#include "controls/i_Edit.h"

class TcheckBox;
class TcolourButton;
class TcomboBox;
class Tedit;
class TfontPick;
class TlistBox;
class ToptionBox;
class TpageItem;
class TscaleBarRules;

namespace plat {
struct Rect;
}

class TscaleBarPage : public TownedControl {
public:
    explicit TscaleBarPage(TObject* aowner);
    ~TscaleBarPage() override;

    void setSelected(TpageItem* item);
    TscaleBarRules* rules() const { return rules_.get(); }

    TlistBox* listbox;
    TcolourButton* colBut;
    TfontPick* fontPick;
    TcheckBox *boldbox, *italicbox, *minorBox, *numericBox;
    ToptionBox* fixedBox;
    Tedit* sizeEdit;
    TcomboBox *stepBox, *unitsBox;

protected:
    void Paint(plat::Canvas& canvas) override;
    void Resize() override;

private:
    void doClick(TObject* sender);
    void show();
    void drawDesign(plat::Canvas& canvas, int index, const plat::Rect& rect, bool selected);

    TpageItem* fselected = nullptr;
    std::unique_ptr<TscaleBarRules> rules_;
};
