#pragma once
// The bitmap utilities' operation codes: their names (BitOpName) and what the utilities
// menu's item codes (the operation code plus 1000) open. Pages work with the operation code;
// the menu and its handler with the item code.
//
// Rules:
// - BitOpName takes the code modulo 1000; a code outside the table, negative ones among
//   them, has no name.
// - Only the item codes of the table open a page; 1016 to 1018 open nothing although their
//   codes are named (the modify page serves them, but is opened only with 15).
#include <string>

// The pages of the bitmap utilities.
enum class TbitPage { none, calibration, mergeClip, clip, modify, rasterToVector, floodFill, wms };

// What an item code opens: the page and the operation or method it is given.
struct TbitOpening {
    TbitPage page = TbitPage::none;
    int option = 0;
    bool operator==(const TbitOpening&) const = default;
};

// The English name of an operation code (modulo 1000); empty for codes outside the table.
const char* bitOpTerm(int code);
// The name in the user's language (interface-text group "raster"); empty as above.
std::string BitOpName(int code);
// The page an item code of the utilities menu opens; page none for any other code.
TbitOpening bitOpening(int itemCode);
