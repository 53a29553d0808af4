// Date texts as written to ODBC and workbook sources: whatever reads as a date gives a day
// number whose text reads again as a day number of the same text.
#include <cmath>
#include <cstdint>
#include <string>

#include "database/i_sql_core_dates.h"
#include "foundation/testing/fuzz_support.h"

namespace {

constexpr std::size_t kMaxInput = 1 << 8;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string text;
    if (!fuzzInput(data, size, kMaxInput, text)) return 0;
    double days = 0;
    if (!readDateText(text, days)) return 0;
    fuzzCheck(std::isfinite(days), "a date read as no number");
    const std::string written = dayNumberText(days, 11);
    fuzzCheck(!written.empty(), "a date read has no text");
    double again = 0;
    fuzzCheck(readDateText(written, again), "the text of a date does not read as one");
    fuzzCheck(dayNumberText(again, 11) == written, "a date changed on its way through its text");
    return 0;
}
