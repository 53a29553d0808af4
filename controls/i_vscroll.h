#pragma once
// The scrolling container (TVscrollControl): its children sit at fixed positions, taken by
// UpdateSize while the container is not scrolled; when they reach below it, a scroll bar and
// the wheel (over the container or any own control in it) move them up and down.
#include "foundation/i_base_control.h"
#include "foundation/i_base_records.h"

namespace plat {
class ScrollBar;
}

class TVscrollControl : public TqvControl {
public:
    explicit TVscrollControl(plat::Control* aowner);

    // Takes the children's tops and sets the scroll bar up; run at scroll position 0.
    void UpdateSize();
    void SetBounds(int left, int top, int width, int height);
    int innerwidth() const { return fwidth; }
    plat::ScrollBar* scrollBar() const { return vscroll; }
    int vstep = 1;

    TNotifyEvent onPaint;
    int bottomMargin = 0;

protected:
    void Paint(plat::Canvas& canvas) override;
    bool MouseWheel(plat::ShiftState shift, int delta, int x, int y) override;

private:
    void scroll(int position);
    void wheel(int delta);

    plat::ScrollBar* vscroll;
    int fwidth = 0;
    TiList topList;
    bool moving = false;
};
