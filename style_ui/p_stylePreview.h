#pragma once
// The style preview (TStylePreview): the style being edited drawn on a sample by the style
// manager's own drawing — a wavy line or polygon over the sample background, a point symbol,
// or a text object 15 mm high — with its label, and the list of preview scales for styles
// sized on the ground (p_previewScales). Choosing a scale stores it in the style as its
// "preview scale" through the property writer.
//
// While showarrow is on (the label editor's "Arrow" tab), the label's leader arrow is drawn
// from under the label box out to its tip, unless the label's arrow is of tip type "none".
//
// Failures while drawing are reported as "redraw: " and the step reached; the panel keeps
// what was drawn.
#include <memory>

#include "foundation/i_base_control.h"
#include "platform/bitmap.h"
#include "platform/rect.h"

class TcomboBox;
class TpropEdit;
class Tstyledef;
class Tview;

class TStylePreview : public TqvControl {
public:
    TStylePreview(plat::Control* aowner, TpropEdit& ed);
    ~TStylePreview() override;

    // Shows a definition (none clears it: white, no frame, no scale list).
    void setsd(Tstyledef* value);
    void clear() { setsd(nullptr); }
    // A copy of the picture drawn left of the sample; none removes it.
    void setBM(const plat::Bitmap* value);
    // Draws the sample again and repaints.
    void redraw();

    const plat::Bitmap& picture() const { return bm; }
    double scale = 10000;  // the map scale drawn at
    bool showarrow = false;
    TcomboBox* scaleBox;

protected:
    void Paint(plat::Canvas& canvas) override;
    void Resize() override;

private:
    void doComboClick();
    void drawSample(plat::Canvas& canvas, std::string& step);
    void drawLegend(plat::Canvas& canvas, Tview& view);
    void drawArrow(plat::Canvas& canvas, int x, int y);

    TpropEdit& ed;
    Tstyledef* fsd = nullptr;
    plat::Bitmap bm;
    std::unique_ptr<plat::Bitmap> bm1;  // the sample background
    std::unique_ptr<Tview> vw;
    plat::Rect box;
};
