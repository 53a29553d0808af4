#pragma once
// The folder tree on screen: the nodes of TdirTree in a tree view, expanded a level at a time
// as the user opens them, the current folder selected and the folders on its path drawn
// white on the selection colour, clicks handed to the nodes, each node's path as its hint,
// folder names renamed in place.
#include <memory>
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
    // Opens the selected folder's name for editing; the typed name renames the folder.
    void editSelected();

    TdirTree tree;

protected:
    bool Expanding(NodeId id) override;
    void NodeClicked(NodeId id) override;
    void NodeHovered(NodeId id) override;
    bool NodeRenamed(NodeId id, const std::string& text) override;

private:
    // Shows the model's nodes again, the current folder selected.
    void rebuild();
    void showChildren(NodeId id, const TdirNode& node);
    // Drops the entries of every node below id, whose model nodes are about to go.
    void forgetChildren(NodeId id);
    NodeId show(NodeId parent, const TdirNode& node);
    void paintPath();

    std::unordered_map<NodeId, TdirNode*> nodes_;
    NodeId overNd = 0;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};
