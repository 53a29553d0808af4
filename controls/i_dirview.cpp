#include "controls/i_dirview.h"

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

void TdirView::showChildren(NodeId id, const TdirNode& node) {
    for (int i = childCount(id); i-- > 0;) nodes_.erase(child(id, i));
    removeChildren(id);
    for (const auto& c : node.children) show(id, *c);
}

void TdirView::rebuild() {
    clear();
    nodes_.clear();
    for (const auto& root : tree.roots) show(0, *root);
    select(idOf(tree.selected()));
}

bool TdirView::Expanding(NodeId id) {
    TdirNode* node = nodeOf(id);
    if (!node) return false;
    const bool allowed = tree.RefreshNode(*node);
    showChildren(id, *node);
    return allowed;
}

void TdirView::NodeClicked(NodeId id) {
    if (TdirNode* node = nodeOf(id)) tree.choose(*node);
}
