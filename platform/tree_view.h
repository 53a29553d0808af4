#pragma once
// A tree of text nodes with pictures, expand buttons and whole-row selection. Nodes are named
// by ids (0 is none). The user's expansion asks Expanding first, whose false closes the node
// again; a click on a node tells NodeClicked, the node under the mouse NodeHovered. A node's
// text opened for editing in place is offered to NodeRenamed when the user ends the edit.
#include <memory>
#include <string>

#include "platform/control.h"

namespace plat {

class TreeView : public Control {
public:
    using NodeId = int;
    // The pictures of the nodes, from the desktop's icon theme.
    enum Image { folderImage = 0, computerImage = 1 };

    explicit TreeView(Control* parent);
    ~TreeView() override;

    // A new last child of parent (0: a new last root).
    NodeId addNode(NodeId parent, const std::string& text, Image image);
    void clear();
    void removeChildren(NodeId node);
    // Expands or collapses without asking Expanding.
    void setExpanded(NodeId node, bool value);
    bool expanded(NodeId node) const;
    void select(NodeId node);
    NodeId selected() const;
    std::string text(NodeId node) const;
    bool hasImage(NodeId node) const;
    int childCount(NodeId node) const;
    NodeId child(NodeId node, int index) const;
    // Client coordinates of the node's row, and of its expand button's middle.
    Rect nodeRect(NodeId node) const;
    Point expandButtonAt(NodeId node) const;
    // The node's text and background colours (colour values).
    void setNodeColours(NodeId node, int text, int background);
    int nodeBackground(NodeId node) const;
    void editNode(NodeId node);
    bool editing() const;

protected:
    virtual bool Expanding(NodeId) { return true; }
    virtual void NodeClicked(NodeId) {}
    virtual void NodeHovered(NodeId) {}
    // The user ended an edit with a new text; false puts the old text back.
    virtual bool NodeRenamed(NodeId, const std::string&) { return false; }

private:
    struct Native;
    std::unique_ptr<Native> native_;
};

}  // namespace plat
