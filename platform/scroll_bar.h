#pragma once
// The standard vertical scroll bar: a range of positions with a page size; onScroll fires
// with the new position whenever the user or the program moves it.
#include <functional>

#include "platform/control.h"

namespace plat {

class ScrollBar : public Control {
public:
    explicit ScrollBar(Control* parent);
    // The positions run from 0 to maximum - page size.
    void setRange(int maximum, int pageSize);
    int maximum() const { return maximum_; }
    int pageSize() const;
    int position() const;
    void setPosition(int value);
    // The width of a vertical scroll bar on this desktop.
    static int systemWidth();

    std::function<void(ScrollBar* sender, int position)> onScroll;

private:
    int maximum_ = 100;
};

}  // namespace plat
