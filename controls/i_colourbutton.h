#pragma once
// The colour button TcolourButton: a caption button with a round swatch of its colour at its
// right end; a click opens the colour chooser under it, and a choice made there with OK
// becomes the button's colour and fires onSelect. In the "various" look (several different
// colours of a multiple selection) the caption carries " - Various" in maroon and the swatch
// a cross-hatch.
#include <memory>
#include <string>

#include "controls/i_button.h"

class Tcolour;

class TcolourButton : public TQVbutton {
public:
    static constexpr TColor variousMaroon = 128;

    explicit TcolourButton(plat::Control* owner);
    ~TcolourButton() override;

    // Stores both and repaints; the colour text stays as it was.
    void setcolour(TColor colour, int tint);
    // The tinted colour; writing sets the base colour at tint 100.
    TColor colourI() const;
    void setColourI(TColor value);
    // The base colour and tint, in the button's own colour object.
    const Tcolour& getColour() const;
    void setColour(const Tcolour& value);
    const std::string& colourstr() const { return fstr; }
    // Reads a colour text ("none", a number, three numbers, or a name, with ":" and a tint).
    void setstr(const std::string& value);
    bool various() const { return fvarious; }
    void setVarious(bool value);
    // Opens the chooser under the button, as a click does.
    void choose();

    bool withNoColour = false;
    TNotifyEvent onSelect;
    // The button's base colour (-1 none) and tint, apart from TQVbutton's selectedColour.
    TColor selectedColour = 0;
    int selectedTint = 50;

protected:
    void Paint(plat::Canvas& canvas) override;

private:
    void repaint();
    void drawSwatch(plat::Canvas& canvas) const;

    std::string fstr;
    std::string fcaption;
    std::unique_ptr<Tcolour> fcol;
    bool fvarious = false;
};
