#pragma once
// The "Fill" tab's forms over their states (p_fillTabsState): ThatchLines, the hatch kind
// and one or two hatch lines; TdotEdit, a dot fill's colour, size, spacing and randomness;
// TfilldataEdit, the fill type, colour, opacity, edge band and the owner-drawn overlay list;
// TfillEdit, the tab strip "Type", "Hatch", "Symbol", "Dot" of a polygon style's fill.
//
// Loading fills the controls without writing; each control's change is one call on its
// state. Overlay list entries are drawn by the renderer with the style manager's fill-only
// switch set, so each shows only its fill. Failures while updating or painting are reported
// in the page's error box with the step reached.
#include <string>
#include <vector>

#include "foundation/i_base_control.h"
#include "style_ui/p_fillTabsState.h"

class TcheckBox;
class TcolourButton;
class TcomboBox;
class Tedit;
class TlineSymbols;
class TpropEdit;
class TsimpleLineEdit;
class Tslider;
class Ttab;
class Ttabs;

class ThatchLines : public TqvControl {
public:
    ThatchLines(plat::Control* aowner, const std::string& key, TpropEdit& ed);
    void setsd(Tstyledef* sd);

    ThatchState state;
    TcheckBox* bothbox;
    TcomboBox* typebox;
    TsimpleLineEdit *line1, *line2;

protected:
    void Paint(plat::Canvas& canvas) override;
    void Resize() override;

private:
    bool loading = false;
};

class TdotEdit : public TqvControl {
public:
    TdotEdit(plat::Control* aowner, const std::string& key, TpropEdit& ed);
    void setsd(Tstyledef* sd);

    TdotState state;
    TcolourButton* dotColourBut;
    Tslider *random, *dotrandom;
    Tedit *sizeedit, *spaceEdit;

protected:
    void Paint(plat::Canvas& canvas) override;

private:
    bool loading = false;
};

class TfilldataEdit : public TqvControl {
public:
    TfilldataEdit(plat::Control* aowner, const std::string& key, TpropEdit& ed);
    void setsd(Tstyledef* sd);
    void updatebuttons();

    TfillDataState state;
    TdotEdit* dot = nullptr;  // the dot page of the same tabs
    bool suppress = false;
    TcomboBox* Typebox;
    TcomboBox* secondBox;
    TcolourButton *colourBut, *edgeColourBut;
    Tslider *opacity, *edgeOpacity;
    TcheckBox *edgeGradedBox, *edgeOutBox;
    Tedit* edgeEdit;
    TNotifyEvent onTypeChange;

protected:
    void Paint(plat::Canvas& canvas) override;

private:
    void drawOverlay(TcomboBox& box, plat::Canvas& canvas, int index, const plat::Rect& rect, bool selected);
    bool filled = false;
};

class TfillEdit : public TqvControl {
public:
    TfillEdit(plat::Control* aowner, TpropEdit& ed);
    // Loads a polygon style; other kinds leave the page untouched.
    void setsd(Tstyledef* sd);
    void updateButtons();
    Ttab* tabOf(TfillPage page) const;

    Tstyledef* fsd = nullptr;
    Ttabs* tabs;
    TfilldataEdit* fill;
    TdotEdit* dot;
    ThatchLines* hatch;
    TlineSymbols* symbolP;

protected:
    void Resize() override;

private:
    std::vector<Ttab*> ftabs;  // in the order of TfillTabsState::tabs()
};
