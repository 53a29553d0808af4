// Cut captions of any rule and template, with 0 to 100 pieces at any indices (some outside
// the layer) and parent captions that hold tokens. Input: a rule byte (fixed, empty,
// largest, as new, no change, or the rule's own text), a piece count, then the template and
// the parent caption on two lines. Every expanded caption stays within a bound of the texts
// it was made from, and pieces outside the layer are passed over.
#include <algorithm>
#include <cstdint>
#include <string>

#include "app/m_captionRules.h"
#include "foundation/i_base_os.h"
#include "foundation/testing/fuzz_support.h"
#include "vector/i_Dra_gob.h"
#include "vector/i_Dra_layer.h"

namespace {

constexpr int kObjects = 120;

TgobArray& layer() {
    static TgobArray* g = [] {
        auto* made = new TgobArray();
        for (int i = 0; i < kObjects; ++i) {
            const double x = i * 3.0, side = 1 + i % 4;
            made->add(6, {{x, 0}, {x, side}, {x + side, side}, {x + side, 0}, {x, 0}});
        }
        return made;
    }();
    return *g;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string bytes;
    if (!fuzzInput(data, size, 4096, bytes) || bytes.size() < 2) return 0;
    startFuzzServices();
    const int ruleKind = static_cast<std::uint8_t>(bytes[0]) % 6;
    const int pieces = static_cast<std::uint8_t>(bytes[1]) % 101;
    const std::string rest = bytes.substr(2);
    const std::size_t cut = std::min(rest.find('\n'), rest.size());
    const std::string templ = rest.substr(0, cut);
    const std::string parent = cut < rest.size() ? rest.substr(cut + 1) : std::string();

    const char* const rules[] = {"fixed:", "empty", "largest", "as new", "no change", ""};
    const std::string rule = ruleKind == 0 ? "fixed:" + templ : ruleKind == 5 ? templ : rules[ruleKind];
    TStringList prefer;
    Tos::WriteS(&prefer, "cut caption", rule);
    TgobArray& g = layer();
    for (int i = 0; i < kObjects; ++i) g.getItem(i)->setCaption("before");
    TiList indices;
    const int stride = 1 + static_cast<std::uint8_t>(bytes[1]) / 101;
    for (int p = 0; p < pieces; ++p) indices.push_back((p * stride) % (kObjects + 4) - 2);
    int asNew = 0;
    docaptions({g, nullptr, prefer, [&] { return "new " + std::to_string(++asNew); }}, parent, indices);

    // A token of 3 bytes becomes at most 6 (a numeral, a number or a character), "<parent>"
    // the parent caption once, whose tokens then grow the same way.
    const std::size_t bound = 2 * (templ.size() + parent.size()) + 16;
    for (int i = 0; i < kObjects; ++i) {
        const std::string& caption = g.getItem(i)->caption();
        const bool listed = std::find(indices.begin(), indices.end(), i) != indices.end();
        if (!listed) fuzzCheck(caption == "before", "a caption outside the pieces changed");
        fuzzCheck(caption.size() <= bound, "a caption beyond the bound");
    }
    fuzzCheck(asNew <= pieces, "more new captions than pieces");
    fuzzCheck(captionFromTemplate(templ, parent, pieces).size() <= bound, "an expansion beyond the bound");
    return 0;
}
