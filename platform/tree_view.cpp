/*
 * Shows text nodes in a QTreeWidget and hides its items behind integer ids. A map leads from id to
 * item and each item keeps its id under Qt::UserRole, so calls look items up and signals translate
 * back before a virtual handler runs. Methods that change nodes raise the shared quiet flag
 * meanwhile, which keeps the expansion handler from taking the change for the user's.
 */
#include "platform/tree_view.h"

#include <QIcon>
#include <QTreeWidget>

#include <unordered_map>

#include "platform/item_rename.h"
#include "platform/qt_private.h"
#include "platform/theme_icons.h"

namespace plat {

struct TreeView::Native {
    QTreeWidget* tree;
    std::unordered_map<NodeId, QTreeWidgetItem*> items;
    NodeId lastId = 0;
    bool quiet = false;  // changes made in code, not by the user
    std::unique_ptr<ItemRename> rename;

    // Null for an id not in the map: 0, since ids start at 1, or a removed node.
    QTreeWidgetItem* item(NodeId id) const {
        const auto found = items.find(id);
        return found == items.end() ? nullptr : found->second;
    }
    NodeId idOf(const QTreeWidgetItem* item) const { return item ? item->data(0, Qt::UserRole).toInt() : 0; }
    // Takes the whole subtree out, or ids would go on pointing at deleted descendants. The item
    // must still be alive, as its id is read from it.
    void forget(QTreeWidgetItem* item) {
        for (int i = 0; i < item->childCount(); ++i) forget(item->child(i));
        items.erase(idOf(item));
        rename->forget(item);
    }
};

namespace {

QIcon imageIcon(TreeView::Image image) {
    return themeIcon(image == TreeView::computerImage ? "computer" : "folder");
}

}  // namespace

TreeView::TreeView(Control* parent) : Control(parent), native_(std::make_unique<Native>()) {
    auto* tree = new QTreeWidget;
    native_->tree = tree;
    tree->setHeaderHidden(true);
    tree->setIconSize(QSize(16, 16));
    tree->setSelectionBehavior(QAbstractItemView::SelectRows);
    tree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    setColour(0xFFFFFF);
    hostNativeWidget(*this, tree, {QPalette::Base});
    QObject::connect(tree, &QTreeWidget::itemExpanded, tree, [this](QTreeWidgetItem* item) {
        if (native_->quiet) return;
        guardedHandler(native_->tree, [&] {
            // The item is already open when the signal comes, so a refusal has to collapse it.
            if (Expanding(native_->idOf(item))) return;
            native_->quiet = true;
            item->setExpanded(false);
            native_->quiet = false;
        });
    });
    QObject::connect(tree, &QTreeWidget::itemClicked, tree, [this](QTreeWidgetItem* item) {
        guardedHandler(native_->tree, [&] { NodeClicked(native_->idOf(item)); });
    });
    // Without tracking, itemEntered comes only while a mouse button is held.
    tree->setMouseTracking(true);
    QObject::connect(tree, &QTreeWidget::itemEntered, tree, [this](QTreeWidgetItem* item) {
        guardedHandler(native_->tree, [&] { NodeHovered(native_->idOf(item)); });
    });
    native_->rename = std::make_unique<ItemRename>(*tree, native_->quiet, [this](QTreeWidgetItem* item, const std::string& text) {
        return NodeRenamed(native_->idOf(item), text);
    });
}

// Runs before native_ is released, which the connected handlers reach through this.
TreeView::~TreeView() { native_->tree->blockSignals(true); }

TreeView::NodeId TreeView::addNode(NodeId parent, const std::string& text, Image image) {
    auto* item = new QTreeWidgetItem;
    // Not reset by clear(), so an old id cannot name a new node: after three nodes and a clear()
    // the next is 4.
    const NodeId id = ++native_->lastId;
    native_->quiet = true;
    item->setText(0, QString::fromStdString(text));
    item->setIcon(0, imageIcon(image));
    item->setData(0, Qt::UserRole, id);
    if (QTreeWidgetItem* above = native_->item(parent))
        above->addChild(item);
    else
        native_->tree->addTopLevelItem(item);
    native_->quiet = false;
    native_->items[id] = item;
    return id;
}

void TreeView::clear() {
    native_->quiet = true;
    // Has to come before the tree deletes the items.
    native_->rename->forgetAll();
    native_->tree->clear();
    native_->items.clear();
    native_->quiet = false;
}

void TreeView::removeChildren(NodeId node) {
    QTreeWidgetItem* item = native_->item(node);
    if (!item) return;
    native_->quiet = true;
    // takeChildren() hands over ownership, so each child is deleted here, its subtree with it;
    // forget() goes first because it reads the items.
    for (QTreeWidgetItem* child : item->takeChildren()) {
        native_->forget(child);
        delete child;
    }
    native_->quiet = false;
}

void TreeView::setExpanded(NodeId node, bool value) {
    if (QTreeWidgetItem* item = native_->item(node)) {
        native_->quiet = true;
        item->setExpanded(value);
        native_->quiet = false;
    }
}

bool TreeView::expanded(NodeId node) const {
    const QTreeWidgetItem* item = native_->item(node);
    return item && item->isExpanded();
}

void TreeView::select(NodeId node) {
    QTreeWidgetItem* item = native_->item(node);
    // A null item leaves nothing current, so selected() then returns 0.
    native_->tree->setCurrentItem(item);
    if (item) native_->tree->scrollToItem(item);
}

TreeView::NodeId TreeView::selected() const { return native_->idOf(native_->tree->currentItem()); }

bool TreeView::hasImage(NodeId node) const {
    const QTreeWidgetItem* item = native_->item(node);
    return item && !item->icon(0).isNull();
}

std::string TreeView::text(NodeId node) const {
    const QTreeWidgetItem* item = native_->item(node);
    return item ? item->text(0).toStdString() : std::string();
}

int TreeView::childCount(NodeId node) const {
    const QTreeWidgetItem* item = native_->item(node);
    // An id that isn't found counts the roots, just as 0 does.
    return item ? item->childCount() : native_->tree->topLevelItemCount();
}

TreeView::NodeId TreeView::child(NodeId node, int index) const {
    const QTreeWidgetItem* item = native_->item(node);
    // An index out of range gives a null item and so id 0.
    return native_->idOf(item ? item->child(index) : native_->tree->topLevelItem(index));
}

Rect TreeView::nodeRect(NodeId node) const {
    QTreeWidget& tree = *native_->tree;
    QTreeWidgetItem* item = native_->item(node);
    if (!item) return {};
    // visualItemRect() answers in the viewport's coordinates, so the viewport's offset within the
    // control's widget is added.
    const QRect r = tree.visualItemRect(item).translated(tree.viewport()->mapTo(widgetOf(*this), QPoint()));
    return fromQRect(r);
}

Point TreeView::expandButtonAt(NodeId node) const {
    const Rect r = nodeRect(node);
    const int indent = native_->tree->indentation();
    // The button lies in the indentation step left of the row: with indentation 20 and a row at
    // left 40, top 36, bottom 52, the point is (30, 44).
    return {r.left - indent / 2, (r.top + r.bottom) / 2};
}

void TreeView::setNodeColours(NodeId node, int text, int background) {
    QTreeWidgetItem* item = native_->item(node);
    if (!item) return;
    native_->quiet = true;
    item->setForeground(0, toQColor(text));
    item->setBackground(0, toQColor(background));
    native_->quiet = false;
}

int TreeView::nodeBackground(NodeId node) const {
    const QTreeWidgetItem* item = native_->item(node);
    return item ? fromQColor(item->background(0).color()) : 0xFFFFFF;
}

void TreeView::editNode(NodeId node) { native_->rename->edit(native_->item(node)); }

bool TreeView::editing() const { return native_->rename->editing(); }

}  // namespace plat
