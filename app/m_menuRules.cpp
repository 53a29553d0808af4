/*
 * Works out what the menus show and what a chosen box does to the view, from the arguments alone:
 * nothing is kept between calls. recentMenu joins the other rules, as browseHint decides whether a
 * "Browse" entry and its separator come first and entryOfFile turns each path into a caption.
 * fileOfEntry is the way back when an entry is picked. Parents are matched by exact text, so a
 * translated or altered caption finds no row.
 */
#include "app/m_menuRules.h"

#include <algorithm>
#include <numeric>

namespace {

struct TbrowseRow {
    const char* parent;
    const char* hint;  // empty: the layer extensions
};

const TbrowseRow kBrowseRows[] = {
    {"Add layer", ""},
    {"Open project", "(geo)"},
    {"Import map layers", "(geo)"},
    {"Import page template", "(geo,qvpage)"},
    {"Load file into live layer", "(dra)"},
    {"Save live layer", "(dra)"},
};

// Enabled with an empty list: always, or (the page template) only on the page tab.
bool enabledWithoutFiles(const std::string& parent, bool pageTab) {
    // "Save live layer" has a browse row but is missing here, so with no recent files it is
    // disabled.
    static const char* const kAlways[] = {"Add layer", "Open project", "Import map layers", "Load file into live layer"};
    if (std::find(std::begin(kAlways), std::end(kAlways), parent) != std::end(kAlways)) return true;
    return parent == "Import page template" && pageTab;
}

std::string withoutFolderAndExtension(const std::string& file) {
    const std::size_t slash = file.find_last_of("/\\");
    std::string name = slash == std::string::npos ? file : file.substr(slash + 1);
    const std::size_t dot = name.rfind('.');
    // The folder is already cut, so a dot in a folder name cannot match. Only the last extension
    // goes ("a.tar.gz" gives "a.tar"), and a name such as ".geo" stays whole.
    if (dot != std::string::npos && dot > 0) name.erase(dot);
    return name;
}

}  // namespace

std::string browseHint(const std::string& parent, const std::string& layerExtensions) {
    for (const TbrowseRow& row : kBrowseRows)
        if (parent == row.parent) return *row.hint ? std::string(row.hint) : "(" + layerExtensions + ")";
    return {};
}

TrecentMenu recentMenu(const std::string& parent, const std::vector<std::string>& files, bool pageTab,
                       const std::string& layerExtensions) {
    TrecentMenu menu;
    if (files.empty()) {
        // rebuild stays false here, so the caller gets no entries to put in.
        menu.enabled = enabledWithoutFiles(parent, pageTab);
        return menu;
    }
    menu.enabled = true;
    menu.rebuild = true;
    if (const std::string hint = browseHint(parent, layerExtensions); !hint.empty()) {
        menu.entries.push_back({"Browse", hint, true, false});
        menu.entries.push_back({"-", "", false, true});
    }
    for (const std::string& file : files) menu.entries.push_back({entryOfFile(file), "", false, false});
    return menu;
}

std::string entryOfFile(const std::string& file) {
    std::string caption;
    for (const char c : file) {
        caption += c;
        if (c == '&') caption += '&';
    }
    return caption;
}

std::string fileOfEntry(const std::string& caption) {
    std::string file;
    for (std::size_t i = 0; i < caption.size(); ++i) {
        file += caption[i];
        // Skips the second "&" of a pair: "R&&D" gives "R&D" and "&&&&" gives "&&". A single "&"
        // is kept.
        if (caption[i] == '&' && i + 1 < caption.size() && caption[i + 1] == '&') ++i;
    }
    return file;
}

std::vector<TmenuEntry> saveViewChoices(bool pageTab, bool liveHasObjects,
                                        const std::vector<TlayerChoice>& visibleVectorLayers) {
    if (pageTab) return {{"Save as bitmap", "bitmap"}, {"Save as PDF file", "pdf"}};
    std::vector<TmenuEntry> choices = {{"Save as bitmap", "1"}, {"Save as PDF file", "pdf 1"}};
    if (liveHasObjects) choices.push_back({"Extract of live layer as DRA", "live"});
    // A layer named Roads with index 3 gets the hint "layer 3".
    for (const TlayerChoice& layer : visibleVectorLayers)
        choices.push_back({"Extract of \"" + layer.name + "\" as DRA", "layer " + std::to_string(layer.index)});
    return choices;
}

std::vector<TmenuEntry> tutorialEntries(const std::vector<std::string>& files) {
    std::vector<TmenuEntry> entries;
    for (const std::string& file : files) entries.push_back({withoutFolderAndExtension(file), file});
    return entries;
}

std::vector<int> markersInTextOrder(const std::vector<std::string>& captions) {
    std::vector<int> order(captions.size());
    std::iota(order.begin(), order.end(), 0);
    // Sorts indices, not captions, and equal captions keep their order: "10", "9", "10" gives 0,
    // 2, 1.
    std::stable_sort(order.begin(), order.end(), [&captions](int a, int b) {
        return captions[static_cast<std::size_t>(a)] < captions[static_cast<std::size_t>(b)];
    });
    return order;
}

TboxView viewOfBox(double x1, double y1, double x2, double y2, int widthPx, int heightPx, bool zoom) {
    TboxView v;
    v.centrex = (x1 + x2) / 2;
    v.centrey = (y1 + y2) / 2;
    const double w = x2 - x1, h = y2 - y1;
    if (zoom && (w > 0 || h > 0) && widthPx > 0 && heightPx > 0) {
        v.newMp = true;
        // A box 400 by 100 in a window of 800 by 400 pixels gives max(0.25, 0.5) * 1.2 = 0.6.
        v.mp = std::max(h / heightPx, w / widthPx) * 1.2;
    }
    return v;
}
