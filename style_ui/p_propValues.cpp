// Keyword lists, lengths and flags of the property pages.
#include "style_ui/p_propValues.h"

#include "foundation/i_base_os.h"
#include "style/i_style.h"

// With duplicate codes the first entry wins.
int indexOfCode(const std::vector<TcodeItem>& items, int code) {
    for (std::size_t i = 0; i < items.size(); ++i)
        if (items[i].code == code) return static_cast<int>(i);
    return -1;
}

std::string lengthShown(double mms) { return styleman->FromMetric(mms); }

bool typedLength(const std::string& text, std::string& out) {
    double value = 0;
    // The parsed number serves only as the test; the conversion reads the text itself, and out is
    // written after the test has passed.
    if (!os->StrToDouble(text, value)) return false;
    out = styleman->ToMetric(text);
    return true;
}
