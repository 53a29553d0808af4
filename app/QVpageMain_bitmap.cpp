// The Utilities menu's bitmap items until the utilities manager comes: "Bitmap utilities"
// with "Calibrate image" (the methods of item codes 1001 to 1005) and "Clip to polygons"
// (1012), each opening its page through the bitmap pages' handler.
#include "app/QVpageMain.h"
#include "foundation/i_base_os.h"
#include "raster_tools/p_bitmapOps.h"
#include "raster_tools/p_bitmapPages.h"

void TQuorvaleForm::addBitmapUtilities() {
    plat::MenuItem* bitmaps = menuItem("Bitmaputilities1");
    if (!bitmaps) return;
    if (!bitmapPages) bitmapPages = std::make_unique<TbitmapPages>();
    auto open = [this](int code) { return [this, code](plat::Object*) { bitmapPages->open(code); }; };
    plat::MenuItem& calibrate = bitmaps->add("Calibrate image");
    for (int code = 1001; code <= 1005; ++code) calibrate.add(BitOpName(code), open(code));
    bitmaps->add(BitOpName(1012), open(1012));
}
