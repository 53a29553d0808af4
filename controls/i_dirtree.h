#pragma once
// The folder tree's nodes and how they follow the file system: the root "This PC" with the
// drives, the optional root "Documents", folders expanded one level at a time, the current
// path and the nodes on it, renames in place. The tree view shows these nodes.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "controls/i_netman.h"

class TdirListing;

struct TdirNode {
    enum Kind { thisPC, documents, drive, folder, placeholder };
    Kind kind = folder;
    std::string text;
    TdirNode* parent = nullptr;
    bool expanded = false;
    std::vector<std::unique_ptr<TdirNode>> children;

    // Root nodes show the computer image (1), deeper nodes the folder image (0).
    int image() const { return parent ? 0 : 1; }
    // The top-level ancestor, or the node itself at the top.
    TdirNode* root();
    // Holds only the placeholder that gives it an expand button until it is expanded.
    bool collapsed() const { return children.size() == 1 && children.front()->kind == placeholder; }
};

class TdirTree {
public:
    explicit TdirTree(const TnetMan& net) : net_(net) {}

    // Rebuilds the top levels and clears the path.
    void Restart();
    // Fills the node's children; the result allows the expansion.
    bool RefreshNode(TdirNode& node);
    // Expands and selects down to value, takes it as the path and fires onChangePath. A
    // path that cannot be followed to its end leaves the deepest node reached selected.
    void setPath(const std::string& value);
    std::string getPath(const TdirNode& node) const;
    // With no node, the last node of the whole tree whose text is name, with a node the last
    // such child of it; a text equal to name ignoring case when none is equal.
    TdirNode* find(TdirNode* node, const std::string& name) const;
    bool isUseableDir(const std::string& path) const;
    // The user clicked the node: it becomes the current folder, listed by the paired listing.
    void choose(TdirNode& node);
    // A folder item chosen in the paired listing.
    void chooseListed(const std::string& caption);
    // Renames the folder of a folder node to text, never replacing another; false (the text
    // reverts) for the other nodes, for a name that is not a bare name and for failures.
    bool rename(TdirNode& node, const std::string& text);

    const std::string& path() const { return fpath; }
    // The path of the selected node's parent; empty when nothing is selected.
    std::string parentPath() const;
    TdirNode* selected() const { return selected_; }
    // The node is drawn as part of the current path.
    bool onPath(const TdirNode& node) const;

    std::vector<std::unique_ptr<TdirNode>> roots;
    bool withDocs = false;
    bool asSave = false;
    TdirListing* dirList = nullptr;
    std::function<void()> onChangePath;

private:
    TdirNode* addNode(TdirNode* parent, TdirNode::Kind kind, const std::string& text);
    // Gives the node a placeholder child when its folder, at path, holds a folder.
    void addPlaceholder(TdirNode& node, const std::string& path);
    void followBelow(TdirNode* start, const std::string& rest);
    // Forgets the selection and the path nodes that lie below node, before its children go.
    void forgetBelow(const TdirNode& node);
    TdirNode* driveNodeOf(const std::string& value) const;
    const TnetDrive* driveOf(const std::string& path) const;

    const TnetMan& net_;
    TdirNode* thisNd = nullptr;
    TdirNode* docNd = nullptr;
    TdirNode* selected_ = nullptr;
    TdirNode* parentNode = nullptr;
    std::vector<const TdirNode*> pathNd;
    std::string docPath;
    std::string fpath;
};
