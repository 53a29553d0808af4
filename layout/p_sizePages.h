#pragma once
// The two size pages: TpagePage, the custom paper's width and height in the modal dialog
// "Custom page size", and TsizePage, the "Size and position" tab of every page item. Both
// show their lengths in the paper unit and hand every change to their state
// (p_sizePagesState), which writes it at once.
#include "controls/i_Edit.h"
#include "layout/p_sizePagesState.h"

#include <string>

class TQVdlg;
class TcheckBox;
class Tedit;
class TpageItem;

// Shared by the item pages: the page filled in the dialog colour with the interface font set,
// and a length edit's captions, its term of the group left of it and the paper unit right.
void fillPage(plat::Control& page, plat::Canvas& canvas);
void lengthCaptions(plat::Canvas& canvas, const plat::Control* edit, const std::string& group,
                    const std::string& caption);

class TpagePage : public TownedControl {
public:
    // 240 × 60 design pixels.
    explicit TpagePage(TObject* aowner);

    double widthmm() const { return st.widthmm; }
    void setWidthmm(double mm);
    double heightmm() const { return st.heightmm; }
    void setHeightmm(double mm);
    // Modal just below the button; true for OK.
    bool execute(plat::Control& button);
    void doClick(TObject* sender);

    Tedit *widE, *heiE;
    TpagePageState st;
    TQVdlg* dlg = nullptr;  // while execute runs

protected:
    void Paint(plat::Canvas& canvas) override;
    void Resize() override;
};

class TsizePage : public TownedControl {
public:
    explicit TsizePage(TObject* aowner);

    // Fills the page from the item (kept, not owned); the legend's controls only for a legend.
    void setSelected(TpageItem* item);
    void doClick(TObject* sender);

    Tedit *leftE, *topE, *widthE, *heightE, *fixedE;
    TcheckBox *Hbox, *Vbox, *autoBox, *maxBox;
    TsizePageState st;

protected:
    void Paint(plat::Canvas& canvas) override;
    void Resize() override;

private:
    // The edits' enabled states and the boxes' ticks from the state.
    void sync();
    Tedit* editOf(TsizePageState::Field f) const;
};
