#pragma once
// For tests: the path of the next drags, run in place of the window system's drag loop
// (plat::setDragHook): each drag moves over the steps in order and drops on the last one
// (or ends without a drop). What each drag reached is kept.
#include <functional>
#include <vector>

#include "platform/drag_drop.h"

class DragPath {
public:
    struct Step {
        plat::Control* target;
        int x, y;
    };
    explicit DragPath(std::vector<Step> steps, bool drop = true)
        : previous_(plat::setDragHook([this, steps = std::move(steps), drop] {
              ++drags;
              for (std::size_t i = 0; i < steps.size(); ++i) {
                  const Step& s = steps[i];
                  const bool last = i + 1 == steps.size();
                  accepted.push_back(last && drop ? plat::dropOn(*s.target, s.x, s.y)
                                                  : plat::dragOver(*s.target, s.x, s.y));
              }
          })) {}
    ~DragPath() { plat::setDragHook(previous_); }
    DragPath(const DragPath&) = delete;
    DragPath& operator=(const DragPath&) = delete;

    int drags = 0;
    std::vector<bool> accepted;  // per step of every drag

private:
    plat::DragHook previous_;
};
