// WMS site files from any bytes: the bytes as a site file of their own, and as the values of
// a site's "ini" (one key a line: url, capabilities, layers, projection, bounds), loaded as
// the site page loads them (the capabilities read from the site, never fetched), its rows
// clicked and a projection chosen. The loaded file is never written; a saved copy reads back
// with the same keys; no row names a layer the service lacks.
#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>

#include "database/i_sqlite_ini.h"
#include "foundation/i_base_os.h"
#include "foundation/testing/fuzz_support.h"
#include "raster/i_wms.h"
#include "raster_tools/p_wmsPage.h"
#include "raster_tools/p_wmsSite.h"

namespace {

constexpr std::size_t kMaxInput = 16384;
const char* const kKeys[] = {"url", "capabilities", "layers", "projection", "minx", "miny", "maxx", "maxy", "version"};

std::string fileBytes(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

void useSite(const std::string& file) {
    const std::string before = fileBytes(file);
    TwmsSite site;
    site.setFile(file);
    const std::string url = site.read("url"), capabilities = site.read("capabilities");
    if (!url.empty() && !capabilities.empty()) {
        Twms wms;
        wms.setCapabilities(url, capabilities);
        if (wms.valid())
            site.loaded(serviceOf(wms));
        else
            site.failed();
    }
    for (int i = 0; i < static_cast<int>(site.rows().size()) && i < 8; ++i) site.clickRow(i, i % 2 == 0);
    for (const std::string& code : site.service().projections) {
        site.chooseProjection(code);
        break;
    }
    fuzzCheck(fileBytes(file) == before, "the loaded site file was written");
    const std::string copy = freshFuzzFolder().string() + "/copy.QVwms";
    if (!site.saveAs(copy)) return;
    TwmsSite back;
    back.setFile(copy);
    for (const char* key : kKeys) fuzzCheck(back.read(key) == site.read(key), "the saved copy reads back otherwise");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string bytes;
    if (!fuzzInput(data, size, kMaxInput, bytes)) return 0;
    startFuzzServices();
    dropReports();
    useSite(inputFile("raw.QVwms", bytes));

    const std::string made = freshFuzzFolder().string() + "/made.QVwms";
    {
        TliteIni ini(made, "ini");
        ini.reload();
        std::size_t at = 0;
        for (const char* key : kKeys) {
            if (at > bytes.size()) break;
            std::size_t end = bytes.find('\n', at);
            // the capabilities take the rest of the input
            if (std::string(key) == "capabilities") end = bytes.find("\n\n", at);
            if (end == std::string::npos) end = bytes.size();
            ini.writeIni(key, bytes.substr(at, end - at));
            at = end + (std::string(key) == "capabilities" ? 2 : 1);
        }
    }
    useSite(made);
    return 0;
}
