#pragma once
// TsliderLite, a compact slider drawn into its own bitmap: arrow boxes at both ends that
// step the value, a track with its filled part and a thumb, and the value with its units at
// the right. Every value is rounded to `step`. A drag fires onTrack at each move and
// onChange once at the release; an arrow click fires onChange, even when the value stays.
#include <memory>
#include <string>

#include "foundation/i_base_control.h"
#include "foundation/i_base_types.h"
#include "platform/rect.h"

namespace plat {
class Bitmap;
}

class TsliderLite : public TqvControl {
public:
    static constexpr int thumbWidth = 8;

    explicit TsliderLite(plat::Control* aowner);
    ~TsliderLite() override;

    // Clamps the value to the range, rounds it to the step, stores it and draws.
    void setPos(double value);
    double getPos() const { return fposition; }
    double position() const { return fposition; }
    int getPosi() const;
    int positioni() const { return getPosi(); }
    bool getEnable() const { return fenabled; }
    void setEnable(bool value);
    // The track x of a value, clamped to the range.
    int getX(double value) const;

    double step = 1.0;
    int decplaces = 0;
    double min = 0, max = 100;
    TColor backColour;
    std::string units;
    TNotifyEvent onChange, onTrack;
    plat::Rect box, thumb, upBox, downBox;

protected:
    void Paint(plat::Canvas& canvas) override;
    void Resize() override;
    void MouseDown(plat::MouseButton button, plat::ShiftState shift, int x, int y) override;
    void MouseMove(plat::ShiftState shift, int x, int y) override;
    void MouseUp(plat::MouseButton button, plat::ShiftState shift, int x, int y) override;

private:
    double valueAt(int x) const;
    void draw(plat::Canvas& canvas);
    void drawArrows(plat::Canvas& canvas, TColor fill);

    std::unique_ptr<plat::Bitmap> bm;
    double fposition = 0;
    bool dragging = false;
    bool fenabled = true;
};
