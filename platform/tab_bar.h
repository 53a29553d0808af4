#pragma once
// The toolkit's own tab bar, for comparing the program's tab strip with it.
#include <string>

#include "platform/control.h"

namespace plat {

class TabBar : public Control {
public:
    explicit TabBar(Control* parent);
    void addTab(const std::string& caption);
    int count() const;
    void setCurrent(int index);
    // Lays the tabs out again, as a change of their sizing does; returns the last tab's right edge.
    int relayout();
};

}  // namespace plat
