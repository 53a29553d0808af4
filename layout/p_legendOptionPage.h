#pragma once
// The legend's "Option" tab (TlegOptPage): a dynamic legend, or a predefined range or legend
// from a layer's style set, listed as pictures with their names, over TlegendOptionRules.
// While a predefined legend is chosen the hosting tabs' "Legend items" and "Legend style"
// tabs are disabled.
#include <memory>

#include "controls/i_Edit.h"

class TcheckBox;
class TcomboBox;
class TlegendOptionRules;
class TlistBox;
class Tmap;
class TpageItem;
class Ttabs;

namespace plat {
class Bitmap;
}

class TlegOptPage : public TownedControl {
public:
    explicit TlegOptPage(TObject* aowner);
    ~TlegOptPage() override;

    void setSelected(TpageItem* item, Tmap* map);
    TlegendOptionRules* rules() const { return rules_.get(); }
    // Enables the hosting tabs' legend items and style tabs by the choice.
    void applyTabs();

    TcheckBox *customBox, *preBox;
    TcomboBox* layerBox;
    TlistBox* legBox;
    Ttabs* ft = nullptr;  // the hosting tabs, not owned

protected:
    void Paint(plat::Canvas& canvas) override;
    void Resize() override;

private:
    void doClick(TObject* sender);
    void show();
    void listEntries();
    void drawEntry(plat::Canvas& canvas, int index, const plat::Rect& rect, bool selected);

    std::unique_ptr<TlegendOptionRules> rules_;
    std::unique_ptr<plat::Bitmap> bm_;
};
