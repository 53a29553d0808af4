/*
 * Answers the layer list's questions from plain numbers and strings, leaving it to the caller to
 * read the widgets and apply the results. Of the functions here only refill depends on earlier
 * calls: it compares the live layer's state with lastLiveEmpty and then stores the new one.
 */
#include "manager/p_layerRows.h"

// In a list of 4 rows, row 1 can only go down and row 3 only up; row -1, no selection, enables
// nothing.
TlayerButtons TlayerRows::buttons(int row, int rows, bool isVector) {
    TlayerButtons b;
    b.remove = row >= 1;
    b.up = row > 1;
    b.down = row >= 1 && row < rows - 1;
    b.copy = row >= 1 && isVector;
    b.setUpShown = row >= 1;
    b.livePagesShown = row == 0;
    return b;
}

int TlayerRows::refill(const std::vector<std::string>& rows, const std::string& selectedText, bool hadSelection,
                       bool liveHasObjects) {
    int row = -1;
    const bool gained = lastLiveEmpty && liveHasObjects;
    if (!gained && hadSelection) {
        for (std::size_t i = 0; i < rows.size(); ++i)
            if (rows[i] == selectedText) {
                row = static_cast<int>(i);
                break;
            }
        // With two layers below it, a selected row 0 goes to row 1 when the live layer is emptied,
        // but stays at 0 if it was empty before.
        if (row == 0 && !lastLiveEmpty && !liveHasObjects) row = -1;  // just emptied
    }
    if (row < 0 && !rows.empty()) row = !liveHasObjects && rows.size() > 1 ? 1 : 0;
    lastLiveEmpty = !liveHasObjects;
    return row;
}

std::vector<std::string> TlayerRows::pendingFiles(const std::string& result) {
    std::vector<std::string> parts;
    std::size_t from = 0;
    for (;;) {
        const std::size_t bar = result.find('|', from);
        parts.push_back(result.substr(from, bar == std::string::npos ? std::string::npos : bar - from));
        if (bar == std::string::npos) break;
        from = bar + 1;
    }
    // "maps|a.shp|b.shp" gives maps/a.shp and maps/b.shp; "maps|" gives no file.
    if (parts.size() == 1) return parts[0].empty() ? std::vector<std::string>{} : parts;
    std::string folder = parts[0];
    if (!folder.empty() && folder.back() != '/') folder += '/';
    std::vector<std::string> files;
    for (std::size_t i = 1; i < parts.size(); ++i)
        if (!parts[i].empty()) files.push_back(folder + parts[i]);
    return files;
}

double TlayerRows::firstViewCap(std::uint64_t bytes, double maxScale) { return bytes > bigLayerBytes ? maxScale : 0; }

std::vector<int> TlayerRows::layerTypes(bool ecwLoaded, bool mrsidLoaded) {
    std::vector<int> types{1, 2, 3, 4, 5, 125, 146, 186};
    if (ecwLoaded) types.push_back(14);
    if (mrsidLoaded) types.push_back(131);
    return types;
}
