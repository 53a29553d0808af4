#pragma once
// The "Label" tab's forms over their states (p_labelTabsState): TpanelDataEdit, the panel
// behind a label; TpanelEdit, its "Background" and "Border" tabs; TcapLocEdit, whether and
// where the label shows; TarrowEdit, its leader arrow; TcaptionEdit, the label editor with
// the tabs "Font", "Panel", "Location", "Arrow", "Symbol", made on its first load.
//
// Loading fills the controls without writing. Every change of a page fires the label
// editor's onchanged as it is at that moment, once, a symbol type change included. Inside
// the item editor the preview shows the label's arrow while "Arrow" is open
// (onShowArrow). Failures while updating or painting are reported in the page's error box
// with the step reached.
#include <functional>
#include <string>
#include <vector>

#include "foundation/i_base_control.h"
#include "style_ui/p_labelTabsState.h"

class TcheckBox;
class TcolourButton;
class TcomboBox;
class Tedit;
class TfontDataEdit;
class TpropEdit;
class TsimpleLineEdit;
class Tslider;
class TsymboldataEdit;
class Ttab;
class Ttabs;

class TpanelDataEdit : public TqvControl {
public:
    TpanelDataEdit(plat::Control* aowner, const std::string& key, TpropEdit& ed);
    void setsd(Tstyledef* sd);
    void updatebuttons();

    TpanelState state;
    TcomboBox* panelBox;
    TcolourButton* fillColourBut;
    Tslider* opacity;
    Tedit *hedit, *vedit, *shadowEdit;
    TNotifyEvent onChanged;

protected:
    void Paint(plat::Canvas& canvas) override;

private:
    struct Tsize {
        Tedit* edit;
        TpanelSize which;
        const char* caption;
    };
    std::vector<Tsize> sizes() const;
    bool loading = false;
};

class TpanelEdit : public TqvControl {
public:
    TpanelEdit(plat::Control* aowner, const std::string& key, TpropEdit& ed);
    void setsd(Tstyledef* sd);

    std::string key;
    Ttabs* tabs;
    TpanelDataEdit* pe;
    TsimpleLineEdit* le;
    TNotifyEvent onChanged;

protected:
    void Resize() override;
};

class TcapLocEdit : public TqvControl {
public:
    TcapLocEdit(plat::Control* aowner, const std::string& key, TpropEdit& ed);
    void setsd(Tstyledef* sd);
    void updatebuttons();

    TcapLocState state;
    TcheckBox* showBox;
    TcomboBox *orientBox, *hjustifyBox, *vJustifyBox;
    Tslider* lineslider;
    TNotifyEvent onChanged;

protected:
    void Paint(plat::Canvas& canvas) override;

private:
    bool loading = false;
};

class TarrowEdit : public TqvControl {
public:
    TarrowEdit(plat::Control* aowner, const std::string& key, TpropEdit& ed);
    void setsd(Tstyledef* sd);

    TarrowState state;
    TcomboBox* arrowbox;
    Tedit *tipEdit, *widedit;
    TcolourButton* colBut;
    TNotifyEvent onChanged;

protected:
    void Paint(plat::Canvas& canvas) override;

private:
    bool loading = false;
};

class TcaptionEdit : public TqvControl {
public:
    TcaptionEdit(plat::Control* aowner, const std::string& key, TpropEdit& ed);
    void setsd(Tstyledef* sd);
    void updateButtons();
    Ttab* tabOf(TlabelPage page) const;

    std::string key;
    Tstyledef* fsd = nullptr;
    Ttabs* tabs;
    TfontDataEdit* fontedit = nullptr;
    TpanelEdit* panel = nullptr;
    TcapLocEdit* capLocE = nullptr;
    TarrowEdit* arrowE = nullptr;
    TsymboldataEdit* symbE = nullptr;
    TNotifyEvent onchanged;
    // Inside the item editor: the preview's arrow display on entering and leaving "Arrow".
    std::function<void(bool show)> onShowArrow;

protected:
    void Resize() override;

private:
    void build();
    void doClick(TObject* sender);
    void changed();
    TpropEdit& ed;
    std::vector<Ttab*> ftabs;  // in the order of TcaptionTabsState::tabs()
    bool building_ = false;    // the pages are being made (making one may let events run)
    TlabelPage current = TlabelPage::font;
};
