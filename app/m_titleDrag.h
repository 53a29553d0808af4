#pragma once
// The title bar of a floating panel: its top `h0` pixels, the right `h0` of them its close box.
// A left press elsewhere on the bar drags the panel with the mouse until the release.
namespace plat {
class Control;
}

class TtitleDrag {
public:
    enum class Press { outside, close, drag };

    // Where a press at (x, y) of the panel falls; a drag takes the mouse.
    Press press(plat::Control& panel, int h0, int x, int y);
    // Moves the panel with the mouse at (x, y) while dragging; false when not dragging.
    bool move(plat::Control& panel, int x, int y) const;
    // Ends a drag and gives the mouse back.
    void release(plat::Control& panel);
    bool dragging() const { return dragging_; }

private:
    bool dragging_ = false;
    int downx_ = 0, downy_ = 0;
};
