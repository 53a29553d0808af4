#pragma once
// The map box's "Collar" tab (TMapCollarPage): the collar type list, colour, opacity, the
// three widths and the true-north box over TcollarRules, with the corner preview at printed
// size drawn through the page's own collar.
//
// Rules:
// - Every change writes at once and redraws the preview; the option list is filled once.
// - draw is called again whenever the tab is chosen, so the other map tabs' changes show.
#include <memory>

#include "controls/i_Edit.h"
#include "furniture/i_Collar_draw.h"
#include "platform/rect.h"

class TcheckBox;
class TcollarRules;
class TcolourButton;
class Tedit;
class Tmap;
class ToptionBox;
class TpageItem;
class Tslider;

namespace plat {
class Bitmap;
}

class TMapCollarPage : public TownedControl {
public:
    explicit TMapCollarPage(TObject* aowner);
    ~TMapCollarPage() override;

    // Fills the page from the map box; map: the project's map, or none.
    void setSelected(TpageItem* item, Tmap* map);
    // Redraws the preview bitmap and the page.
    void draw();

    TcollarRules* rules() const { return rules_.get(); }
    const plat::Bitmap* preview() const { return bm_.get(); }

    ToptionBox* optionBox;
    TcolourButton* colBut;
    Tslider* slider;
    Tedit *borderEdit, *innerEdit, *outerEdit;
    TcheckBox* trueBox;

protected:
    void Paint(plat::Canvas& canvas) override;
    void Resize() override;

private:
    void doClick(TObject* sender);
    void show();

    std::unique_ptr<TcollarRules> rules_;
    Tcollar collar_;
    std::unique_ptr<plat::Bitmap> bm_;
    plat::Rect box_;
    Tmap* map_ = nullptr;
};
