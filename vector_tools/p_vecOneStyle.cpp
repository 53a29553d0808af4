/*
 * Turns the counts of the last preview, the ticks and the numbers, all held by row, into the style
 * number that apply writes to an object, with oneStyleRow leading from object type to row.
 */
#include "vector_tools/p_vecOneStyle.h"

#include <cmath>

#include "foundation/i_base_os.h"
#include "vector/i_Dra_gob.h"

const int kOneStyleObTypes[kOneStyleTypes] = {6, 2, 1, 20};
const char* const kOneStyleBoxTerms[kOneStyleTypes] = {"Modify polygon styles", "Modify line styles",
                                                       "Modify point styles", "Modify text styles"};
const char* const kOneStyleNumberTerms[kOneStyleTypes] = {"Style number for polygons", "Style number for lines",
                                                          "Style number for points", "Style number for text objects"};

int oneStyleRow(int obType) {
    for (int row = 0; row < kOneStyleTypes; ++row)
        if (kOneStyleObTypes[row] == obType) return row;
    return -1;
}

void TvecOneStyleRules::seen(const std::array<int, kOneStyleTypes>& value) {
    counts = value;
    // A lone row has its box hidden, so a tick removed earlier could not be put back by hand; it
    // is set here.
    for (int row = 0; row < kOneStyleTypes; ++row)
        if (alone(row)) checked[static_cast<std::size_t>(row)] = true;
}

bool TvecOneStyleRules::alone(int row) const {
    if (!present(row)) return false;
    for (int other = 0; other < kOneStyleTypes; ++other)
        if (other != row && present(other)) return false;
    return true;
}

void TvecOneStyleRules::check(int row, bool value) {
    if (row >= 0 && row < kOneStyleTypes) checked[static_cast<std::size_t>(row)] = value;
}

void TvecOneStyleRules::typeNumbers(const std::array<std::string, kOneStyleTypes>& texts) {
    for (std::size_t row = 0; row < texts.size(); ++row) {
        double d = 0;
        // lround takes halves away from zero: "2.5" gives 3 and "-2.5" gives -3.
        numbers[row] = os->StrToDouble(texts[row], d) ? static_cast<int>(std::lround(d)) : 0;
    }
}

void TvecOneStyleRules::apply(Tgob& gob) const {
    const int row = oneStyleRow(gob.obType());
    // The row is tested first because numberEnabled indexes its arrays unchecked.
    if (row >= 0 && numberEnabled(row)) gob.styleNumber = numbers[static_cast<std::size_t>(row)];
}
