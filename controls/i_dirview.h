#pragma once
// The folder tree on screen: the nodes of TdirTree in a tree view, expanded a level at a time
// as the user opens them, the current folder selected, clicks handed to the nodes.
#include <string>
#include <unordered_map>

#include "controls/i_dirtree.h"
#include "platform/tree_view.h"

class TdirView : public plat::TreeView {
public:
    explicit TdirView(plat::Control* owner, const TnetMan& net = netman());

    // Rebuilds the top levels and clears the path.
    void Restart();
    void setPath(const std::string& value);
    const std::string& path() const { return tree.path(); }
    // The listing that the folders clicked here are listed in.
    void setDirList(TdirListing* listing) { tree.dirList = listing; }
    TdirNode* nodeOf(NodeId id) const;
    NodeId idOf(const TdirNode* node) const;

    TdirTree tree;

protected:
    bool Expanding(NodeId id) override;
    void NodeClicked(NodeId id) override;

private:
    // Shows the model's nodes again, the current folder selected.
    void rebuild();
    void showChildren(NodeId id, const TdirNode& node);
    NodeId show(NodeId parent, const TdirNode& node);

    std::unordered_map<NodeId, TdirNode*> nodes_;
};
