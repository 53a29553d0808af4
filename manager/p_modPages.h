#pragma once
// The "Modify style" tab: one page per object kind ("polygons", "lines", "points":
// TstyleModTabs), each with a colour and a size button that open the modifier editor
// (TstyleModBox, shown modally below the button; its OK writes the modifier) and, for
// polygons, "Hide polygon boundaries". Beside each button a framed summary of its modifier.
// The editor's state, defaults and writing are TmodEditState's (p_modRules); its list of
// colour ranges shows each range's name over its bands.
#include <functional>
#include <string>

#include "controls/i_forms.h"
#include "manager/p_modRules.h"

class TcheckBox;
class TcolourButton;
class TcomboBox;
class Tedit;
class TQVbutton;
class TQVdlg;

class TstyleModBox : public TqvControl {
public:
    explicit TstyleModBox(plat::Control* aowner);
    void setType(Tlayer* layer, Tlivelayer* live, int objType, bool asSize);
    // Shows the editor below the button; true when confirmed (the modifier then written).
    bool execute(plat::Control& but);
    // The controls from the state, and back.
    void show();
    void take();

    TmodEditState state;
    TcheckBox *defBox, *fixedBox, *rangeBox = nullptr, *dataBox;
    Tedit *fixedEdit = nullptr, *maxSizeEdit = nullptr, *minSizeEdit = nullptr, *maxEdit, *minEdit;
    TcolourButton *fixedBut = nullptr, *maxBut = nullptr, *minBut = nullptr;
    TcomboBox *dataCombo = nullptr, *rangeCombo = nullptr, *datacombo2;
    TQVdlg* dlg = nullptr;  // while shown
    // Runs the dialog; the default shows it modally (tests answer it).
    std::function<int(TQVdlg& dlg, plat::Control& but)> onShow;

protected:
    void Paint(plat::Canvas& canvas) override;
    void Resize() override;

private:
    void doClick(TObject* sender);
    int laidHeight = 0;
};

class TstyleModPage : public TqvControl {
public:
    explicit TstyleModPage(plat::Control* aowner);
    void setType(int objType);
    void setLay(Tlayer* layer);
    void setLive(Tlivelayer* live);
    void reEnter();
    // Opens the editor of a button.
    void edit(bool sizeButton);

    int ftype = 0;
    TQVbutton *colBut, *sizeBut;
    TcheckBox* hideBox = nullptr;
    Tlayer* flay = nullptr;
    Tlivelayer* flive = nullptr;
    TNotifyEvent onChanged;
    // Made for each edit; tests answer its dialog through it.
    std::function<void(TstyleModBox& box)> onEditor;

protected:
    void Paint(plat::Canvas& canvas) override;
    void Resize() override;

private:
    TstyleLink* link() const;
    void showHide();
};

class TstyleModTabs : public TqvTabPage {
public:
    explicit TstyleModTabs(plat::Control* aowner);
    void setLay(Tlayer* layer);
    void setLive(Tlivelayer* live);
    void reEnter();
    void doClick(TObject*) override {}

    TstyleModPage *polyP, *lineP, *pointP;
    Ttab *polyT, *lineT, *pointT;
    TNotifyEvent onChanged;
};
