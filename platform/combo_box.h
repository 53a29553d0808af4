#pragma once
// A drop-down list to pick one of its items from, without an edit field.
#include <memory>
#include <string>
#include <vector>

#include "platform/control.h"

namespace plat {

class ComboBox : public Control {
public:
    explicit ComboBox(Control* parent);
    ~ComboBox() override;

    std::vector<std::string> items() const;
    // Replaces the items; none is chosen afterwards.
    void setItems(const std::vector<std::string>& items);
    // The chosen item; -1 when none.
    int itemIndex() const;
    void setItemIndex(int index);
    // The chosen item's text; empty when none.
    std::string text() const;
    // The height of each item of the list in pixels; it follows the font until set.
    int itemHeight() const;
    void setItemHeight(int pixels);

    // Fires when the user picks an item.
    NotifyEvent onChange;

private:
    struct Native;
    std::unique_ptr<Native> native_;
};

}  // namespace plat
