#pragma once
// TfontPreview draws "Ay" in a font and size and dimensions it like a technical drawing: the
// capital height labelled with the size, and the heights of the lower-case letter and of its
// descender labelled with what they measure. It draws into a bitmap of twice its size, which
// is smoothed down into the control. The owner sets the public fields, then calls refresh.
#include <memory>
#include <string>

#include "controls/i_Edit.h"

namespace plat {
class Bitmap;
}

class TfontPreview : public TownedControl {
public:
    explicit TfontPreview(TObject* aowner);
    ~TfontPreview() override;

    void refresh() { invalidate(); }
    // A size's label, by sizeMode: 0 the number and "%", 1 a paper dimension with the
    // paper unit, 2 the same with the linear unit.
    std::string label(double mm) const;
    // The text colour: silver disabled, dark grey for white (white would not show).
    TColor textColour() const;
    // Draws the picture into the double-size bitmap.
    void draw();
    const plat::Bitmap& bitmap() const { return *bm; }

    std::string fontname;
    double sizemm = 6;
    TColor colour = 0;
    bool bold = false, italic = false, underline = false;
    int sizeMode = 1;
    int halo = 0;
    // The measures of the last drawing, millimetres.
    double lowermm = 0, tailmm = 0;

protected:
    void Paint(plat::Canvas& canvas) override;
    void Resize() override;

private:
    struct Measures;
    static Measures measure(plat::Canvas& c, int x, int y);
    void drawDimensions(plat::Canvas& c, const Measures& m, int x, int w, TColor line);
    void drawLabels(plat::Canvas& c, const Measures& m, int x, int w);

    std::unique_ptr<plat::Bitmap> bm;
};
