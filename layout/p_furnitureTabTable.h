#pragma once
// The furniture edit dialog's tabs by item type, the types the new-item menu offers, and the
// definition files of the items that export and import theirs.
//
// Rules:
// - Each type's own tabs come first, in its row's order; every type but the map then has
//   "Panel style", and every type ends with "Size and position".
// - A tab of a file page shows at 700 × 500 design pixels, every other at 450 × 400.
#include <string>
#include <vector>

// The property page a tab carries.
enum class TfurniturePage {
    collar, grid, marginText, file, north, scaleBar, text, preview, legendOption, legendItems, legendStyle,
    location, panel, size
};

struct TfurnitureTab {
    std::string caption;  // the English term, shown through the "layout" interface texts
    TfurniturePage page;
};

// The tabs of an item of the type, in order.
std::vector<TfurnitureTab> furnitureTabs(int type);
// The file types a file page of the type opens; empty when it has none.
std::vector<int> furnitureFileTypes(int type);
// The page's size in design pixels (before the interface scale).
struct TtabPageSize {
    int width, height;
};
TtabPageSize furniturePageSize(TfurniturePage page);

// The types of the new-item menu, in its order.
const std::vector<int>& newItemTypes();

// The definition file an item exports and imports: its file type and the file picker's
// group; file type 0 for types without one.
struct TdefinitionFile {
    int fileType = 0;
    std::string group;
};
TdefinitionFile definitionFile(int type);
