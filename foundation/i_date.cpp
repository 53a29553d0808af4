#include "foundation/i_date.h"

TdateMan* dateman = nullptr;

namespace {

// The date manager outlives os; it is freed when the program ends.
struct DateUnitEnd {
    ~DateUnitEnd() {
        delete dateman;
        dateman = nullptr;
    }
} dateUnitEnd;

}  // namespace
