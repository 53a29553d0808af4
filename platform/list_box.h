#pragma once
// A list of items to choose one from; onClick fires when the user clicks an item.
#include <memory>
#include <string>
#include <vector>

#include "platform/control.h"

namespace plat {

class ListBox : public Control {
public:
    explicit ListBox(Control* parent);
    ~ListBox() override;

    std::vector<std::string> items() const;
    // Replaces the items; none is chosen afterwards.
    void setItems(const std::vector<std::string>& items);
    // The chosen item; -1 when none.
    int itemIndex() const;
    void setItemIndex(int index);
    // The height of each item in pixels; it follows the font until set.
    int itemHeight() const;
    void setItemHeight(int pixels);

private:
    struct Native;
    std::unique_ptr<Native> native_;
};

}  // namespace plat
