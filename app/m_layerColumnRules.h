#pragma once
// The layer column's texts, the places along it and its click, which draw nothing
// (TlayerColumn, m_layerColumn, draws them). The column is a narrow strip whose text reads
// upwards: positions run along its length L from the bottom (0) to the top, across its
// thickness T from its left edge.
//
// Rules:
// - Texts are looked up in group "layers".
// - The live-layer segment's box is in column pixels (y downwards), its right and bottom
//   edges outside it.
#include <string>

#include "platform/rect.h"

struct TlayerColumnTexts {
    std::string layers;  // "No layers loaded", "One layer loaded", "N layers loaded"
    std::string live;    // "Live layer empty", "One object in the live layer", ...
    bool liveEmpty = true;
};
TlayerColumnTexts layerColumnTexts(int layers, int liveObjects);

// The live-layer segment along the length: from x1 to x2, its text from x1 + k.
struct TliveSegment {
    int x1 = 0, x2 = 0, textStart = 0;
    plat::Rect box;  // liveBox, in column pixels
};
// countStart: where the count text starts (gp(38)); gap: between the texts (gp(20)); k:
// the segment's padding (gp(4)).
TliveSegment liveSegment(int length, int thickness, int countStart, int countWidth, int gap, int liveWidth, int k);

// A click: the Project manager hidden while it shows, else shown at its live-layer page
// over the segment and at its layers page elsewhere.
struct TcolumnClick {
    bool hide = false;
    int page = 0;  // 1 live layer, 2 layers; 0 when hiding
};
TcolumnClick columnClick(bool managerVisible, bool overLive);
