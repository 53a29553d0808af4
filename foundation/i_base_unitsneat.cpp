// Neat numbers for scales, distances and cell sizes, and the grid interval, subdivisions
// and coordinate decimals suited to a map scale.
#include <algorithm>
#include <cmath>
#include <span>

#include "foundation/i_base_units.h"

namespace {

constexpr double kScaleMantissas[] = {1, 1.25, 1.5, 2, 2.5, 3, 3.5, 4, 5, 6, 7, 7.5, 8, 9};
constexpr double kCoarseMantissas[] = {1, 1.25, 1.5, 2, 2.5, 3.5, 5, 7.5};
constexpr double kQuarterMantissas[] = {1, 1.25, 2.5, 5};
constexpr double kHalfMantissas[] = {1, 2.5, 5};

// The round values mantissa × 10^exponent, walked upwards from 10^startExponent.
struct Ladder {
    std::span<const double> mantissas;
    int startExponent;
    bool lastBelow;    // the result is the last value below the number, else the first at or above it
    bool sevenPlaces;  // the result is rounded to 7 decimals
};

double ladderValue(const Ladder& ladder, std::size_t step) {
    const std::size_t count = ladder.mantissas.size();
    const int exponent = ladder.startExponent + static_cast<int>(step / count);
    const double mantissa = ladder.mantissas[step % count];
    // dividing by a whole power of ten keeps 0.0025 and the like as near as a double can be
    return exponent >= 0 ? mantissa * std::pow(10.0, exponent) : mantissa / std::pow(10.0, -exponent);
}

double walk(const Ladder& ladder, double number) {
    std::size_t step = 0;
    double value = ladderValue(ladder, 0);
    double below = 0;
    while (value < number) {
        below = value;
        value = ladderValue(ladder, ++step);
    }
    const double result = ladder.lastBelow ? below : value;
    return ladder.sevenPlaces ? std::nearbyint(result * 1e7) / 1e7 : result;
}

}  // namespace

double Tunits::NeatNumber(double number, int NeatOption) {
    switch (NeatOption) {
        case 0: return walk({kScaleMantissas, -3, false, false}, number);
        case 1: return walk({kCoarseMantissas, -3, false, false}, number);
        case 2: return walk({kQuarterMantissas, -6, false, true}, number);
        case 3:
        case 12: return walk({kQuarterMantissas, -3, true, true}, number);
        case 4: return walk({kHalfMantissas, -3, true, true}, number);
        default: return 0.001;
    }
}

double Tunits::appropriateGrid(double scale, double maxmm, int& subdivs) {
    double interval = 500000;
    subdivs = 5;
    if (!(scale > 0) || !(maxmm > 0)) return interval;
    // Each round: halved (5 subdivisions), times 4/5 (4), halved (10), halved (5).
    constexpr struct {
        double times, over;
        int subdivs;
    } kSteps[] = {{1, 2, 5}, {4, 5, 4}, {1, 2, 10}, {1, 2, 5}};
    for (int step = 0; interval / scale * 1000 > maxmm; step = (step + 1) % 4) {
        interval = interval * kSteps[step].times / kSteps[step].over;
        subdivs = kSteps[step].subdivs;
    }
    return interval;
}

int Tunits::appropriateSubDivs(double step) {
    if (!(step > 0) || !std::isfinite(step)) return 1;
    while (step < 50) step *= 10;
    while (step >= 500) step /= 10;
    switch (static_cast<int>(std::nearbyint(step))) {
        case 50:
        case 125:
        case 250: return 5;
        case 100: return 10;
        case 120:
        case 200:
        case 400: return 4;
        case 150:
        case 300: return 3;
        default: return 1;
    }
}

int Tunits::appropriateDecPlaces(double scale, bool fine) const {
    // 4 decimals below the first limit, one fewer for each limit reached
    const double limits[] = {fine ? 2.5 : 1, fine ? 25.0 : 10, fine ? 500.0 : 100, fine ? 5000.0 : 1000};
    const int b = 4 - static_cast<int>(std::count_if(std::begin(limits), std::end(limits),
                                                     [scale](double limit) { return scale >= limit; }));
    int places = b;
    switch (LinearUnits) {
        case 0: places = 3; break;
        case 1: places = b + 3; break;
        case 3: places = b - 2; break;
        case 4: places = b - 3; break;
        case 50: places = 2; break;
        case 53: places = b - 1; break;
    }
    return std::max(places, 0);
}
