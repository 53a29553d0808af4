/*
 * A single table gives an operation both its name and its page, so one row added there serves the
 * name lookup and the menu lookup alike.
 */
#include "raster_tools/p_bitmapOps.h"

#include "foundation/i_base_os.h"

namespace {

struct TbitOpRow {
    int code;
    const char* name;
    TbitPage page;  // what its item code opens
};

const TbitOpRow kBitOps[] = {
    {1, "Known point + known scale", TbitPage::calibration},
    {2, "Known point + known distance", TbitPage::calibration},
    {3, "Two known points", TbitPage::calibration},
    {4, "Known extent of image", TbitPage::calibration},
    {5, "Four known points near the corners", TbitPage::calibration},
    {6, "Multiple reference points", TbitPage::calibration},
    {10, "Merge and clip", TbitPage::mergeClip},
    {11, "Clip to box", TbitPage::clip},
    {12, "Clip to polygons", TbitPage::clip},
    {15, "Remove spots", TbitPage::modify},
    {16, "Smoothen", TbitPage::none},
    {17, "Sharpen", TbitPage::none},
    {18, "Multi-channel", TbitPage::none},
    {20, "Raster to vector", TbitPage::rasterToVector},
    {21, "Flood fill", TbitPage::floodFill},
    {30, "Import WMS image", TbitPage::wms},
};

const TbitOpRow* rowOf(int code) {
    for (const TbitOpRow& row : kBitOps)
        if (row.code == code) return &row;
    return nullptr;
}

}  // namespace

const char* bitOpTerm(int code) {
    // The remainder keeps its sign: 1005 and 5 both find row 5, while -5 stays -5 and matches no
    // row.
    const TbitOpRow* row = rowOf(code % 1000);
    return row ? row->name : "";
}

std::string BitOpName(int code) {
    const std::string term = bitOpTerm(code);
    return term.empty() ? term : os->wd("raster", term);
}

TbitOpening bitOpening(int itemCode) {
    // Both bounds are exclusive, so a bare operation code such as 15 opens nothing here although
    // bitOpTerm names it; 1015 finds row 15 and gives the modify page with option 15.
    const TbitOpRow* row = itemCode > 1000 && itemCode < 2000 ? rowOf(itemCode - 1000) : nullptr;
    if (!row || row->page == TbitPage::none) return {};
    return {row->page, row->code};
}
