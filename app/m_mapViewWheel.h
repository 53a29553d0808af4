#pragma once
// The wheel zoom of the map view (TwheelZoom): a gesture from its first notch until 800 ms
// after its last. The first notch only anchors it at the cursor; each further notch divides
// (forward) or multiplies the target scale by 1.3 and previews it; the end takes the neat
// scale nearest the target, keeping the map point under the anchor where it is. The
// control owns the timer and asks this class what each notch and the end do.
//
// States: idle -> running (first notch) -> applying (timer fired) -> idle (applied, or
// dropped). A notch while applying is ignored.
#include "platform/rect.h"

class Tview;

class TwheelZoom {
public:
    static constexpr int timerMilliseconds = 800;
    static constexpr double notchFactor = 1.3;

    enum class State { idle, running, applying };
    State state() const { return state_; }
    bool active() const { return state_ != State::idle; }

    // One notch; only the sign of delta counts (above 0 zooms in). True when a preview of
    // the new target scale is wanted.
    bool notch(int delta, Tview& view);
    // The timer fired: the gesture is being applied.
    void fire() { state_ = State::applying; }
    // The neat scale of the given one when it differs from the scale last previewed (which
    // it becomes); 0 when the preview would show the same.
    double previewScale(double scale);
    // The end: the view takes the neat target scale about the anchor; the gesture ends.
    void apply(Tview& view);
    // Ends the gesture without applying it.
    void drop() { state_ = State::idle; }

    double wheelscale = 0;  // the target scale
    double lastscale = 0;   // the neat scale last previewed

    // Where the base bitmap (width x height, with the margin) goes on the screen for a
    // preview at scale s of a view at viewScale, about the anchor (ax, ay).
    static plat::Rect previewRect(int ax, int ay, int margin, int baseWidth, int baseHeight, double viewScale,
                                  double s);

private:
    State state_ = State::idle;
};
