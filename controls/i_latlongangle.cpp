/*
 * Keeps a signed angle together with its unsigned parts, which setAngle alone derives. A typed
 * field is first made into a whole new angle and then passed through setAngle, so the parts stay
 * in step; setHemisphere changes only the sign.
 */
#include "controls/i_latlongangle.h"

#include <cmath>
#include <cstdint>

#include "foundation/i_base_os.h"

namespace {

constexpr std::int64_t kMilliSecondsPerDegree = 3600000, kMilliSecondsPerMinute = 60000;

}  // namespace

void TlatLongAngle::setAngle(double value) {
    fdecdegrees = value;
    fpositive = !(value < 0);
    // Rounding once to whole thousandths of a second, before splitting, keeps the parts consistent
    // and the seconds below 60. For 12.5125, b is 45045000, which gives 12 degrees, 30 whole or
    // 30.75 decimal minutes, and 45 seconds.
    const auto b = static_cast<std::int64_t>(std::llround(std::fabs(value) * kMilliSecondsPerDegree));
    fdegrees = static_cast<int>(b / kMilliSecondsPerDegree);
    fminutes = static_cast<int>((b / kMilliSecondsPerMinute) % 60);
    fdecMinutes = static_cast<double>(b % kMilliSecondsPerDegree) / kMilliSecondsPerMinute;
    fseconds = static_cast<double>(b % kMilliSecondsPerMinute) / 1000.0;
}

bool TlatLongAngle::type(Field field, const std::string& text, bool ticked) {
    double v = 0;
    if (!os->StrToDouble(text, v) || !std::isfinite(v)) return false;
    double value = 0;
    switch (field) {
        case Field::Degrees:
            if (std::fabs(v) > (northSouth ? 90 : 180)) return false;
            value = v;
            break;
        case Field::Minutes:
            if (v < 0 || v >= 60) return false;
            // Typed minutes replace the old minutes and seconds; only the whole degrees are kept.
            // Typed seconds below keep the whole minutes as well.
            value = fdegrees + v / 60;
            break;
        case Field::Seconds:
            if (v < 0 || v >= 60) return false;
            value = fdegrees + fminutes / 60.0 + v / 3600;
            break;
    }
    setAngle(ticked ? -value : value);
    return true;
}

void TlatLongAngle::setHemisphere(bool ticked) {
    // Set directly rather than through setAngle, which would call a zero angle positive even with
    // the box ticked.
    fpositive = !ticked;
    fdecdegrees = ticked ? -std::fabs(fdecdegrees) : std::fabs(fdecdegrees);
}

double TlatLongAngle::fieldValue(Field field) const {
    switch (field) {
        case Field::Degrees: return std::fabs(fdecdegrees);
        case Field::Minutes: return fdecMinutes;
        case Field::Seconds: return fseconds;
    }
    return 0;
}

int TlatLongAngle::fieldDecimals(Field field, int decplaces) {
    if (decplaces < 1) return field == Field::Degrees ? 6 : field == Field::Minutes ? 5 : 3;
    return field == Field::Degrees ? decplaces + 1 : decplaces;
}

std::string TlatLongAngle::fieldText(Field field, int decplaces) const {
    return os->DoubleToStr(fieldValue(field), fieldDecimals(field, decplaces));
}
