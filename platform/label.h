#pragma once
// A line of text on a window: the control's caption, shown on its colour.
#include "platform/control.h"

namespace plat {

class Label : public Control {
public:
    explicit Label(Control* parent);
};

}  // namespace plat
