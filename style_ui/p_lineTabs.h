#pragma once
// The "Line" tab's forms over their states (p_lineTabsState): TlineSymbols, the symbols of a
// symbol line or of a symbol fill with the second symbol that alternates with the first;
// TlineEndEdit and TlineEnds, the shape at each end of a line; TlineEdit, the tab strip of
// the line part ("Type", "Left", "Right", "Centre", "Symbols", "Ends"), made on its first
// load for a line or polygon style.
//
// Loading fills the controls without writing; each control's change is one call on its
// state. The spacing edit reports a change once typing has paused 600 ms. Failures while
// updating or painting are reported in the page's error box with the step reached.
#include <string>
#include <vector>

#include "foundation/i_base_control.h"
#include "style_ui/p_lineTabsState.h"

class TcheckBox;
class TcomboBox;
class Tedit;
class TpropEdit;
class TsimpleLineEdit;
class Tslider;
class TsymboldataEdit;
class Ttab;
class Ttabs;

class TlineSymbols : public TqvControl {
public:
    static constexpr int spacingDelay = 600;

    TlineSymbols(plat::Control* aowner, const std::string& key, TpropEdit& ed);
    void setsd(Tstyledef* sd);

    TlineSymbolsState state;
    TcheckBox* bothbox;
    TcheckBox* spillsbox = nullptr;  // "fill" only
    TcheckBox* squareBox = nullptr;  // "fill" only
    Tslider* random = nullptr;       // "fill" only
    TcomboBox* OrientBox = nullptr;  // "line" only
    TsymboldataEdit *sym1, *sym2;
    Tedit* spaceEdit;

protected:
    void Paint(plat::Canvas& canvas) override;
    void Resize() override;

private:
    bool loading = false;
};

class TlineEndEdit : public TqvControl {
public:
    TlineEndEdit(plat::Control* aowner, const std::string& key, TpropEdit& ed);
    void setsd(Tstyledef* sd);
    void updatebuttons();

    TlineEndState state;
    std::string fcaption;
    TcomboBox* typebox;
    Tedit* sizeEdit;

protected:
    void Paint(plat::Canvas& canvas) override;

private:
    bool loading = false;
};

class TlineEnds : public TqvControl {
public:
    TlineEnds(plat::Control* aowner, TpropEdit& ed);
    void setsd(Tstyledef* sd);

    TlineEndEdit *startend, *endend;

protected:
    void Resize() override;
};

class TlineEdit : public TqvControl {
public:
    TlineEdit(plat::Control* aowner, TpropEdit& ed);
    // Loads a line or polygon style; other kinds leave the page untouched.
    void setsd(Tstyledef* sd);
    // The tab states from the style as it is now.
    void updatebuttons();
    Ttab* tabOf(TlinePage page) const;

    Tstyledef* fsd = nullptr;
    Ttabs* tabs;
    TsimpleLineEdit *base = nullptr, *leftline = nullptr, *rightline = nullptr, *centre = nullptr;
    TlineSymbols* symEdit = nullptr;
    TlineEnds* endsE = nullptr;

protected:
    void Resize() override;

private:
    void build();
    TpropEdit& ed;
    std::vector<Ttab*> ftabs;  // in the order of TlineTabsState::tabs()
};
