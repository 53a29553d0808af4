// Criterion values and style names of any bytes (bars, quotes, NUL) through the criterion
// page: chosen, written into a criterion, its text form read back as from a file and the page
// opened on it again. No input may crash; the reopened page holds the criterion's value, its
// ticked styles are exactly the named ones, and the text form read once is read back alike.
#include <cstdint>
#include <string>

#include "data_ui/p_criterionState.h"
#include "foundation/testing/fuzz_support.h"
#include "project/p_criteria.h"

namespace {

constexpr std::size_t kMaxInput = 1 << 12;

// Input: a byte choosing the field, a byte of operator index, then lines: the value, then the
// style names of the layer (the first style ticks are the value's bar parts).
TcriterionSource sourceOf(const std::string& styles) {
    TcriterionSource s;
    s.present = true;
    s.columns = {{"name", 1}, {"pop", 3}, {"flag", 5}};
    s.external = {{"owner", 1}};
    std::size_t start = 0;
    for (int id = 1; start <= styles.size() && id < 64; ++id) {
        const std::size_t end = styles.find('\n', start);
        s.styles.push_back({styles.substr(start, end - start), id});
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return s;
}

bool named(const std::string& value, const std::string& name) {
    std::size_t start = 0;
    for (;;) {
        const std::size_t bar = value.find('|', start);
        if (value.compare(start, bar == std::string::npos ? std::string::npos : bar - start, name) == 0 &&
            (bar == std::string::npos ? value.size() - start : bar - start) == name.size())
            return true;
        if (bar == std::string::npos) return false;
        start = bar + 1;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string bytes;
    if (!fuzzInput(data, size, kMaxInput, bytes) || bytes.size() < 2) return 0;
    startFuzzServices();
    const std::string rest = bytes.substr(2);
    const std::size_t nl = rest.find('\n');
    const std::string value = rest.substr(0, nl);
    const TcriterionSource source = sourceOf(nl == std::string::npos ? std::string() : rest.substr(nl + 1));

    TcriterionState page;
    page.fill(source);
    const int fields = static_cast<int>(page.fieldItems().size());
    page.chooseField(static_cast<unsigned char>(bytes[0]) % fields);
    if (!page.operations().empty())
        page.chooseOperation(static_cast<unsigned char>(bytes[1]) % static_cast<int>(page.operations().size()));
    if (page.styleListVisible()) {
        for (std::size_t i = 0; i < page.styles().size(); ++i)
            if (named(value, page.styles()[i].text)) page.setStyleTicked(static_cast<int>(i), true);
    } else {
        page.setValueText(value);
    }
    Tcriterion written;
    page.writeInto(written);
    // The page keeps what it was given.
    if (!page.styleListVisible()) fuzzCheck(written.value == value, "the value written differs");

    Tcriterion read;
    read.setdef(written.getdef());
    Tcriterion again;
    again.setdef(read.getdef());
    fuzzCheck(again.getdef() == read.getdef(), "a criterion text read back differs");

    TcriterionState reopened;
    reopened.fill(source, &read);
    fuzzCheck(reopened.valueStr == read.value, "the reopened page lost the value");
    if (reopened.category == catStyleName)
        for (std::size_t i = 0; i < reopened.styles().size(); ++i)
            fuzzCheck(reopened.styleTicked(static_cast<int>(i)) == named(read.value, reopened.styles()[i].text),
                      "the reopened page ticks other styles");
    return 0;
}
