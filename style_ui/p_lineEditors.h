#pragma once
// The simple line editor's forms over their states (p_simpleLineState, p_lineEffectState):
// TBackLineEdit, the base line's background line; TeffectEdit, a side line's special effect;
// TsimpleLineEdit, one plain line with the back-line panel ("line") or the effect panel (the
// side lines) below its rows.
//
// Loading fills the controls without writing; each control's change is one call on the
// state. A failure while updating the controls or painting is reported in the editor's error
// box with the step reached; the editor stays usable.
#include <functional>
#include <string>

#include "foundation/i_base_control.h"
#include "style_ui/p_lineEffectState.h"
#include "style_ui/p_simpleLineState.h"

class TcheckBox;
class TcolourButton;
class TcomboBox;
class Tedit;
class TpropEdit;
class Tslider;

class TBackLineEdit : public TqvControl {
public:
    TBackLineEdit(plat::Control* aowner, const std::string& key, TpropEdit& ed);
    void setsd(Tstyledef* sd);

    TbackLineState state;
    int fheight;
    TcolourButton* backColourBut;
    Tedit* extraEdit;
    Tslider* opacityBox;
    TcheckBox* backBox;

protected:
    void Paint(plat::Canvas& canvas) override;

private:
    void updateEnabled();
    bool loading = false;
};

class TeffectEdit : public TqvControl {
public:
    TeffectEdit(plat::Control* aowner, const std::string& key, TpropEdit& ed);
    void setsd(Tstyledef* sd);

    TeffectState state;
    TcomboBox* EffectBox;
    Tedit *efWidedit, *efSpaceedit;
    Tslider* efRandom;
    TcolourButton* colourBut;

protected:
    void Paint(plat::Canvas& canvas) override;
    void Resize() override;

private:
    void updateVisible();
    bool filled = false;
};

class TsimpleLineEdit : public TqvControl {
public:
    TsimpleLineEdit(plat::Control* aowner, const std::string& key, TpropEdit& ed);
    void setsd(Tstyledef* sd);
    void setEnabled(bool value);
    // Shows the controls the line type uses.
    void updatebuttons();

    TsimpleLineState state;
    int fheight = 0;
    TcomboBox* Typebox;
    Tedit *widEdit, *gapedit, *dashedit, *dotedit, *spaceEdit;
    TcolourButton *colourBut, *dotColourBut;
    Tslider* autoSlider = nullptr;
    TeffectEdit* effect = nullptr;
    TBackLineEdit* back = nullptr;
    TNotifyEvent onChange, onTypeChange;

protected:
    void Paint(plat::Canvas& canvas) override;
    void Resize() override;

private:
    struct Tlength {
        Tedit* edit;
        TlineLength which;
        const char* caption;
    };
    std::vector<Tlength> lengths() const;
    void typeChosen();
    bool filled = false;
};
