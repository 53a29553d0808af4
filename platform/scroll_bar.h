#pragma once
// A vertical scroll bar; onChange fires when its position changes, by the user or in code.
#include <memory>

#include "platform/control.h"

namespace plat {

class ScrollBar : public Control {
public:
    explicit ScrollBar(Control* parent);
    ~ScrollBar() override;

    // Positions run from 0 to max - pageSize + 1 (to max for a page size of 0); the page size
    // is also the step of a click beside the thumb.
    void setRange(int max, int pageSize);
    int position() const;
    void setPosition(int value);
    // The platform's width of a vertical scroll bar, in pixels.
    static int standardWidth();

    NotifyEvent onChange;

private:
    struct Native;
    std::unique_ptr<Native> native_;
};

}  // namespace plat
