/*
 * Shows the nodes of tree in a tree view and passes the user's actions on to them. nodes_ links
 * view nodes to model nodes, and the id 0 stands for no node. Refreshing a level of tree destroys
 * model nodes, so their entries in nodes_ must go before they are next read: rebuild replaces them
 * all, showChildren those below one node.
 */
#include "controls/i_dirview.h"

#include "foundation/i_base_os.h"
#include "platform/timer.h"

TdirView::TdirView(plat::Control* owner, const TnetMan& net) : plat::TreeView(owner), tree(net) { Restart(); }

void TdirView::Restart() {
    tree.Restart();
    rebuild();
}

void TdirView::setPath(const std::string& value) {
    tree.setPath(value);
    rebuild();
}

TdirNode* TdirView::nodeOf(NodeId id) const {
    const auto found = nodes_.find(id);
    return found == nodes_.end() ? nullptr : found->second;
}

TdirView::NodeId TdirView::idOf(const TdirNode* node) const {
    for (const auto& [id, n] : nodes_)
        if (n == node) return id;
    return 0;
}

TdirView::NodeId TdirView::show(NodeId parent, const TdirNode& node) {
    const NodeId id = addNode(parent, node.text, node.image() == 1 ? computerImage : folderImage);
    nodes_[id] = const_cast<TdirNode*>(&node);
    for (const auto& child : node.children) show(id, *child);
    if (node.expanded) setExpanded(id, true);
    return id;
}

void TdirView::forgetChildren(NodeId id) {
    for (int i = childCount(id); i-- > 0;) {
        const NodeId c = child(id, i);
        forgetChildren(c);
        nodes_.erase(c);
    }
}

void TdirView::showChildren(NodeId id, const TdirNode& node) {
    // Walks the view's own children, so it must run before removeChildren. The model nodes may
    // already be gone, but only ids are used here.
    forgetChildren(id);
    removeChildren(id);
    for (const auto& c : node.children) show(id, *c);
}

void TdirView::rebuild() {
    clear();
    nodes_.clear();
    for (const auto& root : tree.roots) show(0, *root);
    select(idOf(tree.selected()));
    paintPath();
}

void TdirView::paintPath() {
    for (const auto& [id, node] : nodes_) {
        // Nodes off the path are coloured too, so those that have just left it return to black on
        // white.
        const bool on = tree.onPath(*node);
        setNodeColours(id, on ? 0xFFFFFF : 0, on ? os->selColour : 0xFFFFFF);
    }
}

bool TdirView::Expanding(NodeId id) {
    TdirNode* node = nodeOf(id);
    if (!node) return false;
    const bool allowed = tree.RefreshNode(*node);
    showChildren(id, *node);
    paintPath();
    return allowed;
}

void TdirView::NodeClicked(NodeId id) {
    if (TdirNode* node = nodeOf(id)) tree.choose(*node);
    paintPath();
}

void TdirView::NodeHovered(NodeId id) {
    if (id == overNd) return;
    overNd = id;
    const TdirNode* node = nodeOf(id);
    setHint(node ? tree.getPath(*node) : "");
}

void TdirView::editSelected() {
    if (const TdirNode* node = tree.selected(); node && node->kind == TdirNode::folder) editNode(idOf(node));
}

// A successful rename may have destroyed model nodes, so nodes_ is emptied at once; until the
// timer rebuilds the view, nodeOf finds nothing.
bool TdirView::NodeRenamed(NodeId id, const std::string& text) {
    TdirNode* node = nodeOf(id);
    if (!node || !tree.rename(*node, text)) return false;
    // The rename moved the model's path; the nodes are shown anew once the edit has closed.
    nodes_.clear();
    overNd = 0;
    // If the view is destroyed before the timer fires, alive_ goes with it and the expired weak
    // pointer keeps the call away from this.
    plat::Timer::singleShot(0, [this, alive = std::weak_ptr<bool>(alive_)] {
        if (!alive.expired()) rebuild();
    });
    return true;
}
