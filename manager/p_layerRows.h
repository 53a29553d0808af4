#pragma once
// The rules of the Project manager's layer list that need no widget (TlayerRows): row 0 is
// the live layer, rows 1..n the map's layers from the top of the drawing order down (row r
// is layer n - r); which buttons a selected row enables; which row a refill selects; the
// files of a multiple choice; the cap of the first view of a new first layer; the file
// types that can become layers.
//
// Rules:
// - A refill keeps the selected row by its text (the first row of that text), except that
//   the live layer's row is selected when the live layer gains its first objects and
//   dropped when it has just been emptied; without a row kept, row 0, or row 1 when the
//   live layer is empty and there are layers.
#include <cstdint>
#include <string>
#include <vector>

// What a selected row enables.
struct TlayerButtons {
    bool remove = false, up = false, down = false, copy = false;
    bool setUpShown = false;      // the layer set-up beside the list
    bool livePagesShown = false;  // the live-layer pages beside the list
};

class TlayerRows {
public:
    // The layer index of a row: -1 for row 0 (the live layer), n - row for the others.
    static int layerOfRow(int row, int layers) { return row <= 0 ? -1 : layers - row; }
    static int rowOfLayer(int index, int layers) { return layers - index; }
    // The buttons for the selected row of a list of rows (the live-layer row included);
    // isVector: the row's layer is of file class 1.
    static TlayerButtons buttons(int row, int rows, bool isVector);

    // The row a refill selects from the new row texts (row 0 the live layer), the text of
    // the row selected before (empty with none) and whether the live layer has objects now;
    // remembers whether the live layer was empty for the next refill.
    int refill(const std::vector<std::string>& rows, const std::string& selectedText, bool hadSelection,
               bool liveHasObjects);
    // As after a new project: the live layer counted as empty.
    void clear() { lastLiveEmpty = true; }
    bool lastLiveEmpty = true;

    // The files of a file button's result: "folder|name|name..." for a multiple choice, each
    // name joined to the folder; else the one file.
    static std::vector<std::string> pendingFiles(const std::string& result);
    // The largest scale of the first view of a new first layer whose files take bytes: the
    // cap maxScale beyond 20 MiB, else 0 (no cap).
    static double firstViewCap(std::uint64_t bytes, double maxScale);
    static constexpr std::uint64_t bigLayerBytes = 20971520;
    // The file-type codes a layer can be made of; ECW and MrSID only while their libraries load.
    static std::vector<int> layerTypes(bool ecwLoaded, bool mrsidLoaded);
};
