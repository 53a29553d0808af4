/*
 * Keeps folder nodes in step with the disk and tracks the current path among them. Restart builds
 * the top levels, where a node with subfolders gets a placeholder child; RefreshNode later
 * replaces the children of one node with what the disk holds. setPath walks down to a path,
 * refreshing levels on the way, while choose starts from a node and works upwards. roots owns the
 * nodes, and selected_, parentNode and pathNd point into them, so these must be cleared whenever
 * the nodes they point to are destroyed.
 */
#include "controls/i_dirtree.h"

#include <algorithm>

#include "controls/i_dirlisting.h"
#include "foundation/i_base_log.h"
#include "foundation/i_base_os.h"
#include "foundation/i_base_text.h"

namespace {

// A node is not below itself, so refreshing a selected node keeps it selected. A null node is
// below nothing.
bool isBelow(const TdirNode* node, const TdirNode& ancestor) {
    for (const TdirNode* n = node ? node->parent : nullptr; n; n = n->parent)
        if (n == &ancestor) return true;
    return false;
}

std::string joined(std::string parent, const std::string& name) {
    Tos::appendBackslash(parent);
    return parent + name;
}

}  // namespace

TdirNode* TdirNode::root() {
    TdirNode* n = this;
    while (n->parent) n = n->parent;
    return n;
}

TdirNode* TdirTree::addNode(TdirNode* parent, TdirNode::Kind kind, const std::string& text) {
    auto node = std::make_unique<TdirNode>();
    node->kind = kind;
    node->text = text;
    node->parent = parent;
    auto& siblings = parent ? parent->children : roots;
    siblings.push_back(std::move(node));
    return siblings.back().get();
}

void TdirTree::addPlaceholder(TdirNode& node, const std::string& path) {
    if (hasSubDir(path)) addNode(&node, TdirNode::placeholder, "");
}

void TdirTree::Restart() {
    log("restart");
    roots.clear();
    thisNd = docNd = selected_ = parentNode = nullptr;
    pathNd.clear();
    thisNd = addNode(nullptr, TdirNode::thisPC, os->wd("general", "This PC"));
    if (withDocs) {
        docNd = addNode(nullptr, TdirNode::documents, os->wd("general", "Documents"));
        docPath = os->LocationOf(5);
        Tos::appendBackslash(docPath);
        addPlaceholder(*docNd, docPath);
    }
    for (const TnetDrive& d : net_.drives) {
        if (!isUseableDir(d.root)) continue;
        log("restart F " + d.root);
        addPlaceholder(*addNode(thisNd, TdirNode::drive, d.root), d.root);
    }
    // Both pointers are dropped before the erase below destroys the roots without children; later
    // calls read null as a root that is not there.
    if (thisNd->children.empty()) thisNd = nullptr;
    if (docNd && docNd->children.empty()) docNd = nullptr;
    std::erase_if(roots, [](const auto& node) { return node->children.empty(); });
    for (auto& node : roots) node->expanded = node->kind == TdirNode::thisPC || RefreshNode(*node);
    fpath.clear();
    log("restart end");
}

bool TdirTree::RefreshNode(TdirNode& node) {
    const std::string p = getPath(node);
    if (node.kind == TdirNode::thisPC) return true;
    // Must come before the clear, since it follows the parent links of the nodes about to be
    // destroyed.
    forgetBelow(node);
    node.children.clear();
    const std::vector<TsubFolder> subs = subFolders(p);
    for (const TsubFolder& sub : subs) {
        const std::string full = joined(p, sub.name);
        if (sub.hidden || !isUseableDir(full)) continue;
        addPlaceholder(*addNode(&node, TdirNode::folder, sub.name), full);
    }
    node.expanded = !subs.empty();
    return node.expanded;
}

void TdirTree::forgetBelow(const TdirNode& node) {
    if (isBelow(selected_, node)) selected_ = nullptr;
    if (isBelow(parentNode, node)) parentNode = nullptr;
    std::erase_if(pathNd, [&node](const TdirNode* n) { return isBelow(n, node); });
}

std::string TdirTree::getPath(const TdirNode& node) const {
    switch (node.kind) {
    case TdirNode::documents: return docPath;
    case TdirNode::drive: return node.text;
    // The parent's path comes first: a drive /media/usb/ with folder a and its child b gives
    // /media/usb/a/b. A folder's path has no closing separator.
    case TdirNode::folder: return joined(getPath(*node.parent), node.text);
    default: return "";
    }
}

TdirNode* TdirTree::find(TdirNode* node, const std::string& name) const {
    // An exact match wins over one that differs in case. With the siblings Music and music in that
    // order, searching for Music gives the first, while MUSIC gives the last.
    TdirNode* exact = nullptr;
    TdirNode* likely = nullptr;
    const std::string lowerName = lowerAscii(name);
    const auto search = [&](const auto& self, const std::vector<std::unique_ptr<TdirNode>>& nodes) -> void {
        for (const auto& n : nodes) {
            if (n->text == name) exact = n.get();
            else if (lowerAscii(n->text) == lowerName) likely = n.get();
            if (!node) self(self, n->children);
        }
    };
    search(search, node ? node->children : roots);
    return exact ? exact : likely;
}

bool TdirTree::isUseableDir(const std::string& path) const {
    const TnetDrive* d = driveOf(path);
    if (asSave && d && d->readOnly) return false;
    return ::isUseableDir(path, asSave);
}

const TnetDrive* TdirTree::driveOf(const std::string& path) const {
    for (const TnetDrive& d : net_.drives)
        if (d.root == path) return &d;
    return nullptr;
}

TdirNode* TdirTree::driveNodeOf(const std::string& value) const {
    TdirNode* best = nullptr;
    if (!thisNd) return nullptr;
    for (const auto& d : thisNd->children) {
        // The second test accepts a drive root given without its closing separator. With drives /
        // and /media/usb/, the path /media/usb/a lies in both, and the longer root wins.
        const bool inside = value.starts_with(d->text) || value + "/" == d->text;
        if (inside && (!best || d->text.size() > best->text.size())) best = d.get();
    }
    return best;
}

void TdirTree::setPath(const std::string& value) {
    if (value.empty()) return;
    log("set path " + value);
    pathNd.clear();
    parentNode = nullptr;
    if (docNd && value.starts_with(docPath)) {
        followBelow(docNd, value.substr(docPath.size()));
    } else if (TdirNode* start = driveNodeOf(value)) {
        // A value shorter than the drive's text would make substr throw, hence the size test.
        followBelow(start, value.size() > start->text.size() ? value.substr(start->text.size()) : "");
    }
    fpath = value;
    if (onChangePath) onChangePath();
    log("set path end " + value);
}

// For a rest of Music//Live the names are Music, an empty one that is skipped, and Live. Each
// level is refreshed before its child is sought, which drops only nodes below current, so those
// already in pathNd survive. The last node reached is not refreshed here and keeps its
// placeholder.
void TdirTree::followBelow(TdirNode* start, const std::string& rest) {
    TdirNode* current = start;
    pathNd.push_back(current);
    std::size_t from = 0;
    while (from < rest.size()) {
        const std::size_t cut = std::min(rest.find('/', from), rest.size());
        const std::string name = rest.substr(from, cut - from);
        from = cut + 1;
        if (name.empty()) continue;
        RefreshNode(*current);
        TdirNode* next = find(current, name);
        if (!next) break;
        current = next;
        pathNd.push_back(current);
    }
    selected_ = current;
}

void TdirTree::chooseListed(const std::string& caption) { setPath(joined(fpath, caption)); }

void TdirTree::choose(TdirNode& node) {
    selected_ = &node;
    const std::string p = getPath(node);
    // This PC has no path, so clicking it moves the selection but leaves the path and the listing
    // alone.
    if (p.empty() || p == fpath) return;
    fpath = p;
    pathNd.clear();
    // The loop stops short of the root, which parentNode marks instead.
    for (const TdirNode* n = &node; n->parent; n = n->parent) pathNd.push_back(n);
    parentNode = node.root();
    if (dirList) dirList->setpath(p);
    if (onChangePath) onChangePath();
}

bool TdirTree::rename(TdirNode& node, const std::string& text) {
    if (node.kind != TdirNode::folder) return false;
    const std::string parent = getPath(*node.parent);
    if (!renameInFolder(parent, node.text, text)) return false;
    // Following the new path can refresh the parent and so destroy node, which must not be used
    // after this call.
    setPath(joined(parent, text));
    return true;
}

std::string TdirTree::parentPath() const {
    return selected_ && selected_->parent ? getPath(*selected_->parent) : "";
}

bool TdirTree::onPath(const TdirNode& node) const {
    return &node == parentNode || std::find(pathNd.begin(), pathNd.end(), &node) != pathNd.end();
}
