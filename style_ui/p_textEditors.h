#pragma once
// The text part's forms over their states (p_fontEditState, p_justifyState): TfontDataEdit,
// the font chooser with the preview caption box (a label's "Font" tab, a text style's "Font"
// page); ToutlineEdit, a text style's outline; TjustifyEdit, the two justification lists and
// the diagram whose nine anchor points take a click; TtextDataEdit, the item editor's "Text"
// tab with its "Font", "Justification" and "Outline" pages, the last two made on the first
// choice of their tab.
//
// Loading fills the controls without writing. A drawing failure of the diagram is reported
// in the editor's error box.
#include <memory>
#include <string>

#include "foundation/i_base_control.h"
#include "style_ui/p_fontEditState.h"
#include "style_ui/p_justifyState.h"

class TcheckBox;
class TcolourButton;
class TcomboBox;
class Tedit;
class TFontPickEx;
class TpropEdit;
class Tslider;
class Ttab;
class Ttabs;

class TfontDataEdit : public TqvControl {
public:
    TfontDataEdit(plat::Control* aowner, const std::string& key, TpropEdit& ed);
    void setsd(Tstyledef* sd);
    // The halo list's enabling again, from the label's panel as it is now.
    void reenterFont();

    TfontEditState state;
    TFontPickEx* fp;
    Tedit* caption;
    TNotifyEvent onChange;

protected:
    void Paint(plat::Canvas& canvas) override;

private:
    void doClick(TObject* sender);
};

class ToutlineEdit : public TqvControl {
public:
    ToutlineEdit(plat::Control* aowner, TpropEdit& ed);
    void setsd(Tstyledef* sd);

    ToutlineState state;
    TcheckBox* outline;
    TcolourButton* outlineColourBut;
    Tslider* outlinewidth;

protected:
    void Paint(plat::Canvas& canvas) override;

private:
    void updatebuttons();
    bool loading = false;
};

class TjustifyEdit : public TqvControl {
public:
    TjustifyEdit(plat::Control* aowner, TpropEdit& ed);
    void setsd(Tstyledef* sd);
    // The diagram's rectangle.
    plat::Rect box() const;

    TjustifyState state;
    TcomboBox *hJustifyBox, *vJustifyBox;

protected:
    void Paint(plat::Canvas& canvas) override;
    void MouseMove(plat::ShiftState shift, int x, int y) override;
    void MouseUp(plat::MouseButton button, plat::ShiftState shift, int x, int y) override;

private:
    void drawDiagram(plat::Canvas& canvas);
    bool loading = false;
    bool filled = false;
};

class TtextDataEdit : public TqvControl {
public:
    TtextDataEdit(plat::Control* aowner, TpropEdit& ed);
    void setsd(Tstyledef* sd);

    Tstyledef* fsd = nullptr;
    Ttabs* tabs;
    Ttab *fontT, *justT, *outT;
    TfontDataEdit* fontedit;
    TjustifyEdit* justEdit = nullptr;
    ToutlineEdit* outEdit = nullptr;

protected:
    void Resize() override;

private:
    void doClick(TObject* sender);
    TpropEdit& ed;
};
