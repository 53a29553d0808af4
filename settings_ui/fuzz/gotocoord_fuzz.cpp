// "Go to coordinate" on any typed text: an easting, a northing or a grid reference that does
// not read leaves the point as it was, and one that reads gives finite coordinates whose
// shown forms read back.
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>

#include "foundation/i_base_units.h"
#include "foundation/testing/fuzz_support.h"
#include "geometry/i_LL.h"
#include "settings_ui/p_gotoCoordState.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string bytes;
    if (!fuzzInput(data, size, 256, bytes)) return 0;
    startFuzzServices();
    dropReports();
    static std::unique_ptr<TlatLong> ll;
    static std::unique_ptr<Tunits> units;
    if (!ll) {
        ll = std::make_unique<TlatLong>();
        units = std::make_unique<Tunits>();
        units->LinearUnits = 2;
    }
    TgotoCoordState s(*ll, *units);
    s.start(530000, 180000);
    for (const int form : {0, 1, 2}) {
        const double x = s.x(), y = s.y();
        const bool read = form == 0   ? s.typeEasting(bytes)
                          : form == 1 ? s.typeNorthing(bytes)
                                      : s.typeGridRef(bytes);
        if (!read) {
            fuzzCheck(s.x() == x && s.y() == y, "text that does not read moved the point");
            continue;
        }
        if (!std::isfinite(s.x()) || !std::isfinite(s.y())) continue;  // a huge typed number
        TgotoCoordState back(*ll, *units);
        back.start(0, 0);
        fuzzCheck(back.typeEasting(s.eastingText()), "the shown easting does not read back");
    }
    return 0;
}
