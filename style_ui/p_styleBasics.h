#pragma once
// The "Basics" tab of a style (TstyleBasics): the controls over TstyleBasicsState — name,
// category, description, sizes on the ground, the legend-preview shape, "based on" and
// "Revert to "based on"". Loading fills the controls without reporting a change.
#include <functional>

#include "foundation/i_base_control.h"
#include "style_ui/p_styleBasicsState.h"

class Tbutton;
class TcheckBox;
class TcomboBox;
class Tedit;
class Tmemo;
class TpropEdit;
class Tstyledef;
class Tstylerec;

class TstyleBasics : public TqvControl {
public:
    TstyleBasics(plat::Control* aowner, TpropEdit& ed);
    ~TstyleBasics() override;

    // Loads the resolved style of the record.
    void setsd(Tstyledef* value, Tstylerec* sr);

    TstyleBasicsState state;
    Tedit* edit;
    Tedit* catEdit;
    Tmemo* memo;
    TcheckBox* scaleBox;
    TcheckBox* previewbox;
    TcomboBox* basedBox;
    Tbutton* revertBut;
    // After "Dimensions as measurements on the ground" changed: the preview's scale list.
    std::function<void(bool ground)> onGroundChanged;

protected:
    void Paint(plat::Canvas& canvas) override;
    void Resize() override;

private:
    void fill();
    bool loading = false;
};
