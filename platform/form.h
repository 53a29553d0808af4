#pragma once
// A top-level window built in code.
#include "platform/control.h"

namespace plat {

class Form : public Control {
public:
    explicit Form(Control* owner = nullptr);
    void show();
    void close();
};

}  // namespace plat
