// "gps.txt" of any bytes, read by the status bar's poll onto a latitude/longitude system and
// onto the National Grid: a position taken lies on the earth with finite map coordinates and
// its text; one refused leaves no text, and a file that does not read keeps the last one.
#include <cmath>
#include <cstdint>
#include <string>

#include "app/m_statusState.h"
#include "foundation/testing/fuzz_support.h"
#include "geometry/i_LL.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string bytes;
    if (!fuzzInput(data, size, 4096, bytes)) return 0;
    startFuzzServices();
    static TlatLong* wgs = [] {
        auto* ll = new TlatLong();
        ll->setdef("lat/long (wgs84)");
        return ll;
    }();
    static TlatLong* uk = new TlatLong();
    const std::string file = inputFile("gps.txt", bytes);
    const std::string folder = file.substr(0, file.size() - 7);
    for (TlatLong* ll : {wgs, uk, static_cast<TlatLong*>(nullptr)}) {
        TgpsPosition gps;
        gps.text = "last";
        switch (gps.poll(folder, ll)) {
            case TgpsPosition::Tread::fixed:
                fuzzCheck(std::fabs(gps.lon) <= 180 && std::fabs(gps.lat) <= 90, "a position off the earth");
                fuzzCheck(std::isfinite(gps.x) && std::isfinite(gps.y), "map coordinates not finite");
                fuzzCheck(gps.text.rfind("GPS: ", 0) == 0, "no GPS text");
                break;
            case TgpsPosition::Tread::cleared: fuzzCheck(gps.text.empty(), "a refused position shown"); break;
            case TgpsPosition::Tread::kept: fuzzCheck(gps.text == "last", "the last position lost"); break;
        }
    }
    return 0;
}
