// Thumbnails of surface databases from any bytes: the bytes are the "qv_thumbnail" blob of a
// key-value table in memory, read back and decoded by the renderer (as a bitmap, and as the
// decoded image). Nothing may crash or hang; the decoder's image limit holds before the
// thumbnail bitmap is sized.
#include <cstdint>
#include <string>

#include "database/i_sqlite_base.h"
#include "database/i_sqlite_db.h"
#include "database/i_sqlite_ini.h"
#include "foundation/testing/desktop_fuzz.h"
#include "foundation/testing/fuzz_support.h"
#include "platform/bitmap.h"
#include "raster/i_Render.h"

// Caches that the system's font library keeps for the life of the process are no leaks.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig\n"; }

namespace {

constexpr std::size_t kMaxInput = 256 * 1024;

TliteIni& header() {
    static TliteIni* ini = [] {
        auto* db = new TliteDB();
        db->setfile(":memory:");
        return new TliteIni(db, "surface-1-header");
    }();
    return *ini;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string bytes;
    if (!fuzzInput(data, size, kMaxInput, bytes)) return 0;
    startDesktopServices();
    makeRenderMan();
    const TmemStream blob(bytes.begin(), bytes.end());
    header().writeIniBlob("qv_thumbnail", &blob);
    if (const plat::Bitmap* bm = renderMan->getPreview(header())) (void)bm->width();
    renderMan->getPreviewJpeg(header());
    return 0;
}
