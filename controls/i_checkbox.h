#pragma once
// The program's check box TcheckBox, drawn into its own bitmap: a box glyph coloured by state
// (green when ticked, dark red when not, varColour in the "various" look, silver disabled), a
// caption that sizes the control with an optional blue part from the first "[", a
// right-aligned form that keeps its right edge, a circular radio form and a word-wrapped
// form, on the background of its parent unless given a colour.
#include <memory>
#include <string>

#include "controls/i_Edit.h"
#include "foundation/i_base_types.h"

namespace plat {
class Bitmap;
}

// The symbol-font code of a box (or, for a radio, a circle) in the state.
int checkGlyph(bool asRadio, bool various, bool ticked);

// Draws the caption from x on a canvas, the part from the first "[" in blue after the rest.
void drawBracketCaption(plat::Canvas& canvas, int x, int y, const std::string& caption, bool blueBracket);

class TcheckBox : public TownedControl {
public:
    static constexpr unsigned rescaleMessage = 0x8001;
    static constexpr TColor tickedColour = 0x008000, untickedColour = 160;

    explicit TcheckBox(TObject* aowner);
    ~TcheckBox() override;

    std::string caption() const { return fcaption; }
    void setCaption(const std::string& value);
    bool checked() const { return fchecked; }
    void setchecked(bool value);
    bool getenabled() const { return fenabled; }
    void setEnabled(bool value);
    bool various() const { return fvarious; }
    void setVarious(bool value);
    // 0 takes the parent's colour at the next draw.
    TColor getColour() const { return fcolour; }
    void setColour(TColor value);
    bool autosize() const { return fautosize; }
    void setAutosize(bool value);
    // The caption's width in the interface font plus the glyph's room, at least gp(18).
    int getNwidth();
    int NaturalWidth() { return getNwidth(); }
    void redraw();

    bool rightaligned = false;
    bool asRadio = false;

protected:
    void WndProc(plat::Message& message) override;
    void Paint(plat::Canvas& canvas) override;
    void MouseUp(plat::MouseButton button, plat::ShiftState shift, int x, int y) override;
    // onClick fires from MouseUp, after the toggle, for every button.
    void Click() override {}
    void Resize() override;

private:
    void layout();
    void drawCaption(plat::Canvas& canvas);
    void drawGlyph(plat::Canvas& canvas);

    std::string fcaption;
    bool fchecked = false;
    bool fautosize = true;
    bool fenabled = true;
    bool fvarious = false;
    TColor fcolour = 0;
    std::unique_ptr<plat::Bitmap> bm;
    bool laying = false;
};
