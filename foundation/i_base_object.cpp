/*
 * Maps an object's progress into its sub-range, then notifies its own handler or, without one, os;
 * errors are passed to os too.
 */
#include "foundation/i_base_object.h"

#include <cmath>

#include "foundation/i_base_os.h"

int mapPercent(int value, int startPc, int& finishPC) {
    // The default is written back to the caller; value 50 with startPc 20 then gives 60.
    if (finishPC == 0) finishPC = 100;
    if (startPc > 0 || finishPC < 100)
        return static_cast<int>(std::nearbyint(value / 100.0 * (finishPC - startPc) + startPc));
    return value;
}

std::string objectErrorText(const TObject& object, const std::string& value) {
    return value.empty() ? std::string() : object.ClassName() + "." + value;
}

void TqvObject::setpercent(int value) {
    fpercent = mapPercent(value, startPc, finishPC);
    // Comparing with os keeps os from calling itself endlessly.
    if (onPercent)
        onPercent(this);
    else if (os && this != os)
        os->setpercent(fpercent);
}

void TqvObject::setErr(const std::string& value) {
    if (os) os->seterr(value);
    ferr = objectErrorText(*this, value);
}
