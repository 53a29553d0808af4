#pragma once
// The colour chooser TcolourPick, shown for one choice in a page dialog of its own: the
// palette of 125 colours with its whiteness and blackness, red, green and blue sliders, the
// intensity slider and its strip, the colour as RGB and hexadecimal text, lighter and darker
// steps, the previous colour, colour files to load and save, the colour last picked from the
// map, and, when the owner offers it, "No colour". Its state is a TcolourChoice; every child
// reports to one change handler, which is switched off while the chooser sets its children.
#include <functional>
#include <memory>
#include <string>

#include "controls/i_colourchoice.h"
#include "foundation/i_base_control.h"

namespace plat {
class Bitmap;
class Canvas;
}  // namespace plat
class Tbutton;
class TcheckBox;
class Tedit;
class Tgradient;
class TQVdlg;
class TopenFileButton;
class TsaveFileButton;
class Tslider;
class TsliderLite;

class TcolourPick : public TqvControl {
public:
    static constexpr int mapColourEntry = 10;
    static constexpr TColor rgbMaroon = 128;

    explicit TcolourPick(plat::Control* aowner);
    ~TcolourPick() override;

    // Shows the chooser modally, centred on the screen, at the rectangle's bottom-left
    // (screen coordinates) or under the control; true when closed with OK.
    bool execute();
    bool execute(const plat::Rect& ownerBox);
    bool execute(plat::Control& ownerBut);

    TColor colour() const { return state.fcolour; }
    void setcolour(TColor value);
    int intensity() const { return state.fintensity; }
    void setintensity(int value);
    std::string colourStr() const { return state.colourStr(); }
    void setColourStr(const std::string& text);
    bool NoColour() const { return state.fNoColour; }
    void setNoColour(bool value);
    TColor fadedColour() const { return state.fadedColour(); }
    const TcolourChoice& choice() const { return state; }

    bool withNoColour = false;
    TColor oldColour = -1;
    int oldIntensity = 100;
    plat::Rect palBox, intensityBox, oldBox, selbox;
    TcheckBox* noBox;
    TopenFileButton* openBut;
    TsaveFileButton* saveBut;
    Tbutton *upBut, *downBut;
    Tedit *rgbEdit, *hexedit;
    TsliderLite *whiteSlide, *blackSlide;
    Tslider *rslide, *gslide, *bslide, *islide;

protected:
    void Paint(plat::Canvas& canvas) override;
    void MouseMove(plat::ShiftState shift, int x, int y) override;
    void MouseUp(plat::MouseButton button, plat::ShiftState shift, int x, int y) override;

private:
    template <class T>
    T* child(T* control, int left, int top, int width, int height);
    void buildSliders();
    void buildTexts();
    void buildFileButtons();
    void changed(TObject* sender);
    void typed(Tedit& edit, bool (*read)(const std::string&, TColor&));
    void fileChosen(TopenFileButton& button);
    void showColour();
    void showTexts();
    void drawPalette();
    void paintChooser(plat::Canvas& c);
    void drawSliderCaptions(plat::Canvas& c);
    void drawIntensityStrip(plat::Canvas& c);
    void drawMenuSwatch(plat::Object* item, plat::Canvas& canvas, const plat::Rect& r);
    int barEnd() const;
    bool execute(const std::function<int(TQVdlg&)>& show);

    TcolourChoice state;
    std::unique_ptr<Tgradient> grad;
    std::unique_ptr<plat::Bitmap> bm, basebm;
    bool supress = false;
};
