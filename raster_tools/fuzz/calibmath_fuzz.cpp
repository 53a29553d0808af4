// The calibration arithmetic over points, typed values and existing calibrations from any
// bytes (not numbers, huge, equal points, no pixel size): every result is finite or refused,
// and a stretch's output keeps within the image limit.
#include <cmath>
#include <cstdint>
#include <string>

#include "foundation/i_base_os.h"
#include "foundation/i_base_units.h"
#include "foundation/testing/fuzz_support.h"
#include "platform/image_limits.h"
#include "raster_tools/p_calibMath.h"

namespace {

constexpr std::size_t kMaxInput = 4096;

bool isFinite(double v) { return std::isfinite(v); }

// A refused plan is not looked at any further: just its reason is checked, which must be empty or
// one of the two known ones.
void checkPlan(bool ok, const TwarpPlan& plan, const std::string& why) {
    if (!ok) {
        fuzzCheck(why.empty() || why == kInvalidValues || why == kTooLarge, "an unknown refusal");
        return;
    }
    fuzzCheck(isFinite(plan.mp) && plan.mp > 0 && isFinite(plan.x1) && isFinite(plan.y1) && isFinite(plan.x2) &&
                  isFinite(plan.y2),
              "a stretch's box is not finite");
    fuzzCheck(plan.width > 0 && plan.height > 0 && plat::fitsImageLimit(plan.width, plan.height),
              "a stretch's output is beyond the image limit");
    for (const TwarpTriangle& t : plan.triangles)
        for (int k = 0; k < 3; ++k)
            fuzzCheck(isFinite(t.source[k].x) && isFinite(t.source[k].y) && isFinite(t.target[k].x) && isFinite(t.target[k].y),
                      "a triangle corner is not finite");
}

}  // namespace

// The order of the take calls is the layout of an input, so moving or adding one gives stored
// inputs another meaning.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string bytes;
    if (!fuzzInput(data, size, kMaxInput, bytes)) return 0;
    startFuzzServices();
    dropReports();
    Tbytes in{bytes};
    // Methods run from 1 to 6: a byte of 7 gives 1 + 7 % 6 = 2.
    const int method = 1 + in.take<std::uint8_t>() % 6;
    // Both sizes range from 0 to 4999, so an empty image is among the cases.
    const int w = in.take<std::uint16_t>() % 5000, h = in.take<std::uint16_t>() % 5000;
    const int count = in.take<std::uint8_t>() % 8;
    // Up to seven raw points follow the placed ones, so a method can meet more points than it
    // places itself.
    TcalibPts pts = placedPoints(method, w, h);
    for (int i = 0; i < count; ++i) {
        TcalibPt p;
        p.px = in.take<double>();
        p.py = in.take<double>();
        p.wx = in.take<double>();
        p.wy = in.take<double>();
        pts.push_back(p);
    }
    const bool calibrated = in.take<std::uint8_t>() & 1;
    const double x1 = in.take<double>(), y1 = in.take<double>(), mp = in.take<double>();
    TcalibValues values;
    if (calibrated) {
        calibratedMapPositions(pts, h, x1, y1, mp);
        calibratedValues(method, values, x1, y1, x1 + w * mp, mp);
    }
    // The rest is what the user typed: one value a line, into scale, d.p.i., distance, left x, bottom y.
    const std::vector<std::string> typed = fuzzLines(in.rest());
    // The order of the typed lines. The first two are plain numbers, the other three go through
    // LinearValue.
    double* fields[] = {&values.scale, &values.dpi, &values.distance, &values.leftX, &values.bottomY};
    // A line that is not numeric leaves its field as it was but still uses up its place.
    for (std::size_t i = 0; i < typed.size() && i < 5; ++i)
        if (os->IsNumeric(typed[i])) *fields[i] = i < 2 ? os->StrToDouble(typed[i]) : units->LinearValue(typed[i]);

    std::string why;
    if (method <= 4) {
        TcalibResult r;
        // The far edges are checked as well, since finite parts can overflow together: mp = 1e305
        // over w = 4999 is beyond the largest double.
        if (calibrationOf(method, pts, w, h, values, r, why))
            fuzzCheck(isFinite(r.mp) && r.mp > 0 && isFinite(r.x1) && isFinite(r.y1) && isFinite(r.x1 + r.mp * w) &&
                          isFinite(r.y1 + r.mp * h),
                      "a calibration is not finite");
        else
            fuzzCheck(why == kInvalidValues, "a calibration refused without its reason");
        // Reads as an implication: if all eight coordinates are finite, the rotation must be
        // finite too.
        if (pts.size() >= 2) fuzzCheck(!isFinite(pts[0].px) || !isFinite(pts[1].px) || !isFinite(pts[0].wx) || !isFinite(pts[1].wx) ||
                                           !isFinite(pts[0].py) || !isFinite(pts[1].py) || !isFinite(pts[0].wy) || !isFinite(pts[1].wy) ||
                                           isFinite(calibRotation(pts[0], pts[1])),
                                       "the rotation of finite points is not finite");
        return 0;
    }
    TwarpPlan plan;
    if (method == 5) {
        // plan and why are passed by reference, so checkPlan sees what the call in its first
        // argument has filled in.
        checkPlan(fourCornerPlan(pts, w, h, plan, why), plan, why);
        return 0;
    }
    TmultiStart start;
    // The start found here feeds the plan below, so a refusal ends the run.
    if (!multiPointStart(pts, h, start, why)) {
        fuzzCheck(why == kInvalidValues, "a start refused without its reason");
        return 0;
    }
    fuzzCheck(isFinite(start.mp) && start.mp > 0 && isFinite(start.x1) && isFinite(start.y1) && isFinite(start.rotation),
              "a start is not finite");
    // The callback answers true every time, so it never asks the plan to stop.
    checkPlan(multiPointPlan(pts, w, h, start, w, h, plan, [](double) { return true; }, why), plan, why);
    return 0;
}
