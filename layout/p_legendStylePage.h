#pragma once
// The legend's "Legend style" tab (TlegendStylePage): title, its centring and font, the
// entries' font, the graphic width and the number of columns over TlegendStyleRules.
#include <memory>

#include "controls/i_Edit.h"

class TcheckBox;
class TcomboBox;
class Tedit;
class TFontPickEx;
class TlegendStyleRules;
class TpageItem;

class TlegendStylePage : public TownedControl {
public:
    explicit TlegendStylePage(TObject* aowner);
    ~TlegendStylePage() override;

    void setSelected(TpageItem* item);
    TlegendStyleRules* rules() const { return rules_.get(); }

    Tedit *titleEdit, *patchedit;
    TcheckBox *centreBox, *colLinesBox;
    TFontPickEx *fp, *fpsmall;
    TcomboBox* colBox;

protected:
    void Paint(plat::Canvas& canvas) override;
    void Resize() override;

private:
    void doClick(TObject* sender);
    void show();

    std::unique_ptr<TlegendStyleRules> rules_;
};
