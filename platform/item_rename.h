#pragma once
// Renaming the items of a tree widget in place (the text of the first column), for the tree
// and the list views; included by platform sources only.
#include <QString>

#include <functional>
#include <string>

class QTreeWidget;
class QTreeWidgetItem;

namespace plat {

class ItemRename {
public:
    // accept hears each text the user ends an edit with; its false puts the old text back.
    // quiet is the view's flag for changes made in code, set while the rename changes items.
    using Accept = std::function<bool(QTreeWidgetItem*, const std::string&)>;
    ItemRename(QTreeWidget& widget, bool& quiet, Accept accept);

    void edit(QTreeWidgetItem* item);
    bool editing() const { return edited_ != nullptr; }
    // The item is about to go.
    void forget(const QTreeWidgetItem* item) {
        if (!item || item == edited_) edited_ = nullptr;
    }
    // Every item is about to go.
    void forgetAll() { edited_ = nullptr; }

private:
    void changed(QTreeWidgetItem* item);
    void closed();

    QTreeWidget& widget_;
    bool& quiet_;
    Accept accept_;
    QTreeWidgetItem* edited_ = nullptr;
    QString before_;  // the text of the edited item when the edit began
};

}  // namespace plat
