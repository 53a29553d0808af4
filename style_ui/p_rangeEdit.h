#pragma once
// The "Edit" tab of the range tabs (TrPage): the controls over one range's band editor state
// (TrangeBands) on the left, and the owner-drawn band bar (TrangeBar) on the right, whose
// band edges and top edge drag with the mouse.
//
// Rules:
// - Loading controls fires no change; every change goes to the state, which writes the range
//   back into its record.
// - During a drag the pointer is confined to the band's strip (platform/pointer.h) and a
//   400 ms timer extends the range while the pointer is held beyond the bar.
// - Drawing and mouse failures are reported as "draw", "down" and "up" with the step reached;
//   a drag whose set-up failed is not started and the pointer stays free; the page stays
//   usable.
// - The type selector ("Range of numeric values" / "Range of strings") shows only with
//   withRangeTypes set and rangeType unspecified; the name edit only with withName.
#include <memory>
#include <string>

#include "foundation/i_base_control.h"
#include "style_ui/p_rangeBands.h"
#include "style_ui/p_rangeBar.h"

class Tbutton;
class TcolourButton;
class TcomboBox;
class TcomboStyle;
class Tedit;

namespace plat {
class Bitmap;
class Timer;
}

// What a caller fixes of the ranges the page edits; unspecified lets the user choose.
enum class TrangeType { unspecified, numeric, strings };

class TrPage : public TqvControl {
public:
    TrPage(plat::Control* aowner, TrangeBands& bands);
    ~TrPage() override;

    // The state's range shown anew (after the list chose one, or the state reloaded it).
    void showRange();
    // The selected band's values into the controls.
    void showBand();
    // Draws the bar into its bitmap and onto the page.
    void redraw();

    TrangeBands& state;
    TrangeBar bar;
    Tedit *nameEdit, *topEdit, *minEdit, *captionEdit, *minSizeEdit, *maxSizeEdit;
    TcomboBox *combo, *colCombo, *topcombo;
    Tbutton *addBut, *delBut, *clearBut;
    TcolourButton *minColBut, *maxColBut;
    TcomboStyle* cs;
    std::unique_ptr<plat::Timer> timer;
    std::unique_ptr<plat::Bitmap> bm;
    bool withName = true;
    bool withRangeTypes = false;
    TrangeType rangeType = TrangeType::unspecified;
    // The type selector is shown (withRangeTypes, rangeType unspecified).
    bool typeShown() const;

protected:
    void Paint(plat::Canvas& canvas) override;
    void Resize() override;
    void MouseMove(plat::ShiftState shift, int x, int y) override;
    void MouseDown(plat::MouseButton button, plat::ShiftState shift, int x, int y) override;
    void MouseUp(plat::MouseButton button, plat::ShiftState shift, int x, int y) override;

private:
    // The bar's geometry and bitmap for the page's size.
    void fitToSize();
    void updateButtons();
    void showEdits(const TbandEdits& edits);
    void drawBar(plat::Canvas& canvas, char& step);
    void drawBody(plat::Canvas& canvas, int index, const plat::Rect& r, int captionWidth);
    // The widest band caption with 20 to spare, 0 when no band has one.
    int captionWidth(plat::Canvas& canvas) const;
    void paintPanel(plat::Canvas& canvas);
    // Starts a drag on the edge under the pointer, the pointer confined to its strip; a
    // failure is reported with the step reached and starts nothing.
    void startDrag();
    void tick();
    plat::Rect styleBox() const;
    // The pointer is over the band's sample (ranges of styles, not of colours).
    bool overStyleBox(int x, int y) const;

    bool loading_ = false;
};
