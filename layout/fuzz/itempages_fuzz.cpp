// Item data of any lines (north types 13 or 200, empty fonts, files that are absent) and
// rich text of any bytes given to every tab of the item's edit dialog, which is then drawn:
// the pages take what they are given and stay usable.
#include <cstdint>
#include <memory>
#include <string>

#include "foundation/i_File.h"
#include "foundation/testing/desktop_fuzz.h"
#include "foundation/testing/fuzz_support.h"
#include "furniture/i_rtfdata.h"
#include "layout/fuzz/page_scope.h"
#include "layout/p_furnitureTabs.h"
#include "platform/bitmap.h"
#include "platform/form.h"

// Caches that the system's font library keeps for the life of the process are no leaks.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig\n"; }

namespace {

constexpr std::size_t kMaxInput = 16 * 1024;
constexpr int kTypes[] = {TpageItem::northArrow, TpageItem::scaleBarBox, TpageItem::text, TpageItem::rtf,
                          TpageItem::emf,        TpageItem::image,       TpageItem::location, TpageItem::word};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string bytes;
    if (size < 1 || !fuzzInput(data + 1, size - 1, kMaxInput, bytes)) return 0;
    startDesktopServices();
    dropReports();
    const int type = kTypes[data[0] % std::size(kTypes)];
    TpageScope scope;
    TpageItem& item = *scope.root.getItem(scope.root.add(type, 10, 10, 60, 30));
    TStringList lines;
    for (const std::string& line : fuzzLines(bytes)) lines.add(line);
    scope.manager.loadFromList(item, lines);
    if (item.TextData && (data[0] & 0x80)) item.TextData->data = bytes;  // the bytes as the text's RTF
    {
        plat::Form form;
        form.setBounds(0, 0, 500, 460);
        auto* tabs = new TfurnitureTabs(&form);
        tabs->item = &item;
        tabs->doPreShow(nullptr);
        form.show();
        plat::Bitmap bm(500, 460);
        form.renderTo(bm, true);
    }
    delete recent;  // the file buttons' recent files, made on first need, before os goes
    recent = nullptr;
    fuzzCheck(item.fType == type, "a page changed the item's type");
    return 0;
}
