#pragma once
// The standard scroll bar, vertical or horizontal: a range of positions with a page size;
// onScroll fires with the new position whenever the user or the program moves it.
//
// With onScrollCode set, the bar reports what the user does instead of stepping itself: a
// click on an arrow or beside the thumb moves nothing (the handler sets the position), a
// thumb drag reports ThumbTrack while it moves, and every click and every thumb release
// ends with EndScroll.
#include <functional>

#include "platform/control.h"

namespace plat {

enum class ScrollCode { LineUp, LineDown, PageUp, PageDown, ThumbTrack, EndScroll };

class ScrollBar : public Control {
public:
    explicit ScrollBar(Control* parent, bool horizontal = false);
    // The positions run from 0 to maximum - page size.
    void setRange(int maximum, int pageSize);
    int maximum() const { return maximum_; }
    int pageSize() const;
    int position() const;
    void setPosition(int value);
    bool horizontal() const { return horizontal_; }
    // The width of a vertical scroll bar on this desktop.
    static int systemWidth();

    std::function<void(ScrollBar* sender, int position)> onScroll;
    std::function<void(ScrollBar* sender, ScrollCode code)> onScrollCode;

private:
    int maximum_ = 100;
    bool horizontal_ = false;
};

}  // namespace plat
