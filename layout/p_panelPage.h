#pragma once
// The "Panel style" tab (TpanelStylePage) of every page item but a map box: the four internal
// margins, the border's colour and width, the background colour and the opacity, each
// change handed to its state (p_panelPageState), which writes it into the item at once. (The
// button panel's page record already holds the name TpanelPage.)
#include "controls/i_Edit.h"
#include "layout/p_panelPageState.h"

class TcolourButton;
class Tedit;
class Tslider;

class TpanelStylePage : public TownedControl {
public:
    explicit TpanelStylePage(TObject* aowner);

    void setSelected(TpageItem* item);
    void doClick(TObject* sender);

    Tedit *leftME, *topME, *rightME, *bottomME, *borderE;
    TcolourButton *borderBut, *colBut;
    Tslider* opacityBox;
    TpanelPageState st;

protected:
    void Paint(plat::Canvas& canvas) override;
    void Resize() override;

private:
    Tedit* editOf(TpanelPageState::Field f) const;
};
