#pragma once
// The "General" page of the Preferences dialog (TGeneralPage) over TgeneralState, and the
// screen calibration page (TscrCalib) over TscrCalibState, shown modally.
#include <memory>

#include "settings_ui/p_generalState.h"
#include "settings_ui/p_prefPage.h"

class TcheckBox;
class TcomboBox;
class TopenFileButton;
class TQVbutton;
class Tedit;
class TsliderLite;
namespace plat {
class Bitmap;
}

class TGeneralPage : public TprefPage {
public:
    TGeneralPage(plat::Control* aowner, TgeneralHooks hooks);
    ~TGeneralPage() override;

    TgeneralState state;
    TcomboBox* startBox;
    TopenFileButton* openBut;
    Tedit* dragBox;
    TsliderLite* uiSlider;
    TQVbutton* calibBut;
    std::vector<TcheckBox*> boxes;  // in the order of generalBoxes()

protected:
    void layout() override;
    void Paint(plat::Canvas& canvas) override;

private:
    void startChosen(int index);
    void sync();
};

class TscrCalib : public TprefPage {
public:
    explicit TscrCalib(plat::Control* aowner);
    ~TscrCalib() override;
    // Shown modally; OK writes the correction and tells of the restart.
    bool execute();

    TscrCalibState state;
    TsliderLite* slider;

protected:
    void layout() override;
    void Paint(plat::Canvas& canvas) override;

private:
    void drawRuler();
    std::unique_ptr<plat::Bitmap> bm;
    plat::Rect box{};
};
