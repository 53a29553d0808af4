#pragma once
// Drag and drop inside the program only. A drag carries one private type holding a token
// made for that drag alone; a drop target answers only while that drag of this process runs
// and its token matches, so drags from other programs (and stale ones) never reach it. What
// is dragged is the program's own business: the target is told which control the drag
// started from and decides from that.
//
// One drag runs at a time. startDrag returns once it has ended; while it runs the window
// system's drag loop delivers the moves and the drop, or, when a drag hook is set (tests),
// the hook does, through dragOver and dropOn, which send the same drag events.
#include <functional>
#include <memory>

namespace plat {

class Control;

// Drags from the control until the drag ends; true when a target took the drop. False at
// once while another drag runs.
bool startDrag(Control& source);
// The control the running drag started from; none between drags.
Control* dragSource();

// Makes the control accept drops of the program's own drags.
class DropTarget {
public:
    explicit DropTarget(Control& target);
    ~DropTarget();
    DropTarget(const DropTarget&) = delete;
    DropTarget& operator=(const DropTarget&) = delete;

    // A move over the target at (x, y) in its client coordinates; accept starts false.
    std::function<void(Control* source, int x, int y, bool& accept)> onDragOver;
    // The drop at (x, y), after a move there was accepted.
    std::function<void(Control* source, int x, int y)> onDrop;

    struct Impl;

private:
    std::unique_ptr<Impl> impl_;
};

// Run in place of the window system's drag loop while set: it is called once a drag has
// started and the drag ends when it returns. An empty hook restores the window system's
// loop; the previous hook is returned.
using DragHook = std::function<void()>;
DragHook setDragHook(DragHook hook);
// While a drag runs: the drag's move over the target at (x, y) (an enter first, when the
// target had none yet), and the drop there. True when the target accepted.
bool dragOver(Control& target, int x, int y);
bool dropOn(Control& target, int x, int y);

}  // namespace plat
