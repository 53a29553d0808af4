#pragma once
// The vector Style page (TstylePage) of the layer set-up and of the live-layer page: the tabs
// "Style set" (TstyleSetPage), "Edit live layer style set" (the style-set editor, live layer
// only), "Choice of style" (TstyleChoicePage), "Modify style" (TstyleModTabs, p_modPages)
// and "Labels" (TLabelsTabs, p_labelPages). The pages bind one layer or the live layer and
// write every choice into it at once through their rules (p_styleRules); the forms only show
// those rules.
//
// Rules:
// - setLay with the layer already bound does nothing; reenter still reloads the visible tab.
// - "Modify style" is greyed for a layer of more than one file.
// - "Edit live layer style set" is selectable only while the live layer uses its own set.
// - "Apply one style" lists each style as its preview, 40 pixels high; the column lists show
//   external fields in blue while enabled.
#include <memory>
#include <string>

#include "controls/i_forms.h"
#include "manager/p_styleRules.h"

class TcheckBox;
class TcomboBox;
class TLabelsTabs;
class Tlayer;
class Tlivelayer;
class TQVbutton;
class Tstyleeditor;
class TstyleModTabs;
class TvecOpenFileButton;

class TstyleSetPage : public TqvControl {
public:
    explicit TstyleSetPage(plat::Control* aowner);
    void setLay(Tlayer* layer);
    void setLive(Tlivelayer* live);
    // The file button's result and a cancelled picker.
    void fileChosen(const std::string& path);

    TstyleSetState state;
    TcheckBox *projBox, *intBox, *fileBox;
    TvecOpenFileButton* chooseBut;
    TQVbutton* editBut;
    TNotifyEvent onSetChange, onChanged;

protected:
    void Paint(plat::Canvas& canvas) override;
    void Resize() override;

private:
    void doClick(TObject* sender);
    void show();
};

class TstyleChoicePage : public TqvControl {
public:
    explicit TstyleChoicePage(plat::Control* aowner);
    void setLay(Tlayer* layer);
    void setLive(Tlivelayer* live);
    void reenter();

    TstyleChoiceState state;
    TcheckBox* boxes[4];  // "Use internal style numbers", "Apply one style", by number, by name
    TcomboBox *oneCombo, *numCombo, *nameCombo;
    TNotifyEvent onChanged;

protected:
    void Paint(plat::Canvas& canvas) override;
    void Resize() override;

private:
    void show();
    TcomboBox* comboOf(int option) const;
    bool supress = false;
};

class TstylePage : public TqvTabPage {
public:
    explicit TstylePage(plat::Control* aowner);
    void setLay(Tlayer* layer);
    void setLive(Tlivelayer* live);
    void reenter();
    void doClick(TObject* sender) override;

    Ttab *setT, *editT, *choiceT, *modT, *labelT;
    TstyleSetPage* setP;
    TstyleChoicePage* choiceP;
    TstyleModTabs* modP;
    TLabelsTabs* labelsP;
    Tstyleeditor* styleP = nullptr;
    TNotifyEvent onchanged;
    Tlayer* flay = nullptr;
    Tlivelayer* flive = nullptr;

private:
    void doChanged();
    void grayEdit();
};
