#pragma once
// The legend's "Legend items" tab (TlegendPage): the layer and selection option combos, the
// style check list with a preview of each style, and the type and sort boxes, over
// TlegendItemsRules.
#include <memory>
#include <vector>

#include "controls/i_Edit.h"

class TcheckBox;
class TcomboBox;
class TlegendItemsRules;
class TlistStyle;
class TpageItem;
class Tmap;

class TlegendPage : public TownedControl {
public:
    explicit TlegendPage(TObject* aowner);
    ~TlegendPage() override;

    void setSelected(TpageItem* item, Tmap* map);
    TlegendItemsRules* rules() const { return rules_.get(); }

    TcomboBox *layerBox, *optionBox;
    TlistStyle* styleBox;
    std::vector<TcheckBox*> flagBoxes;  // by TlegendItemsRules::flags()

protected:
    void Paint(plat::Canvas& canvas) override;
    void Resize() override;

private:
    void doClick(TObject* sender);
    void show();

    std::unique_ptr<TlegendItemsRules> rules_;
    int x0_ = 0;
};
