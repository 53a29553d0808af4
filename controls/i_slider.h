#pragma once
// Tslider, the full horizontal value slider of the dialogs: a bar filled up to the value (or
// a gradient with a thumb line), an edit at its right that shows the value and takes typed
// values, a preview of the value under the pointer while hovering, a snap to the ends within
// `tolerance` percent at release, and a four-zone spin strip at the right edge (maximum, up
// a step, down a step, minimum) whose hint tells what a click there sets. While the left
// button is held after a press on the bar, the pointer is confined to the bar and the
// positions it gives are clamped to the bar.
#include <string>

#include "controls/i_Edit.h"
#include "foundation/i_base_types.h"

class Tedit;
class Tgradient;

class Tslider : public TownedControl {
public:
    static constexpr unsigned rescaleMessage = 0x8001;
    static constexpr int spinStripWidth = 8;

    explicit Tslider(TObject* aowner);
    ~Tslider() override;

    // Clamps the value to the range (min for a value that is no number) and shows it.
    void setpos(double value);
    double getpos() const { return fposition; }
    double positionD() const { return fposition; }
    void setposi(int value) { setpos(value); }
    int getposi() const;
    int position() const { return getposi(); }
    TColor getColour() const { return fcolour; }
    void setcolour(TColor value);
    int thumbWidth() const { return fstrip; }
    int getBarRight() const { return width() - fstrip; }
    int barRight() const { return getBarRight(); }
    bool dragging() const { return fdragging; }
    // Lays the bar and the edit out again, for instance after withEdit or magnify changed.
    void layout();

    TNotifyEvent onChange;
    Tedit* edit;  // owned as a child
    bool withEdit = true;
    double min = 0, max = 100;
    int tolerance = 3;
    int format = 0;  // 0 fixed decimals, 2 percent
    int decplaces = 0;
    TColor barcolour = 15386796;
    double magnify = 1.0;
    TColor bargrad1 = 0, bargrad2 = 0;
    int barIntensity = 100;
    std::string units;

protected:
    void WndProc(plat::Message& message) override;
    void Paint(plat::Canvas& canvas) override;
    void Resize() override;
    void MouseDown(plat::MouseButton button, plat::ShiftState shift, int x, int y) override;
    void MouseMove(plat::ShiftState shift, int x, int y) override;
    void MouseUp(plat::MouseButton button, plat::ShiftState shift, int x, int y) override;
    void MouseLeave() override;

private:
    std::string formatted(double value) const;
    void showInEdit(const std::string& text);
    void markValid(bool value);
    double valueAt(int x) const;
    int confinedX(int x) const;
    void pointSpin(int y);
    void typed();
    void paintBar(plat::Canvas& canvas, int x);

    int fstrip = 0;
    double fposition = 50, pending = 50, spinValue = 50;
    TColor fcolour = 0;
    bool fdragging = false;
    bool confined = false;
    bool leftHeld = false;  // since a left press on the slider
    Tgradient* gradient;
};
