// Survey notes from any bytes: every run ends, its error fields lie within the text, its
// objects have points and all reach the layer; the layer written back as notes runs again
// (names that read as commands may make it fail, but never crash it).
#include <cstdint>
#include <string>

#include "foundation/i_base_os.h"
#include "foundation/testing/fuzz_support.h"
#include "raster_tools/i_Survey.h"
#include "vector/i_Dra_layer.h"

namespace {

constexpr std::size_t kMaxInput = 8192;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string bytes;
    if (!fuzzInput(data, size, kMaxInput, bytes)) return 0;
    startFuzzServices();
    dropReports();
    TStringList lines;
    for (const std::string& line : fuzzLines(bytes)) lines.add(line);
    Tsurvey survey;
    const bool ok = survey.execute(lines);
    fuzzCheck(ok == (survey.errorLine < 0) || lines.empty(), "the result and the error line disagree");
    fuzzCheck(survey.errorLine < lines.count(), "the error line lies past the text");
    fuzzCheck(survey.errorstart >= 0 && survey.errorstart <= static_cast<int>(bytes.size()) + lines.count(),
              "the error start lies past the text");
    for (const TsurveyObject& o : survey.things) fuzzCheck(!o.xy.empty(), "an object without points is kept");

    TgobArray g;
    survey.saveto(g);
    fuzzCheck(g.getcount() == static_cast<int>(survey.things.size()), "an object was lost in the layer");
    TStringList notes;
    survey.SaveToXY(g, notes);
    Tsurvey again;
    again.execute(notes);
    return 0;
}
