#pragma once
// The rules of "Set objects to one style" without a widget: per object type (polygons,
// lines, points, texts, in that order) whether the preview met objects of it, its check
// box and its style number, and the number given to each object of the pass.
//
// Rules:
// - A type the last preview met none of hides its box and number; a type that is alone
//   hides its box, checked, and enables its number.
// - A number is enabled while its type's box is enabled and checked, and only then given.
// - Texts that are not numbers count as 0; numbers are rounded.
#include <array>
#include <string>

class Tgob;

constexpr int kOneStyleTypes = 4;
// The object types by row and the captions of their boxes and numbers.
extern const int kOneStyleObTypes[kOneStyleTypes];
extern const char* const kOneStyleBoxTerms[kOneStyleTypes];     // group "general"
extern const char* const kOneStyleNumberTerms[kOneStyleTypes];  // group "actions"

// The row of an object type; -1 for other types.
int oneStyleRow(int obType);

class TvecOneStyleRules {
public:
    // The counts of objects of each row the last preview drawing met.
    void seen(const std::array<int, kOneStyleTypes>& counts);
    // A row's box ticked or unticked.
    void check(int row, bool checked);
    // The four number texts.
    void typeNumbers(const std::array<std::string, kOneStyleTypes>& texts);
    // The number of a row set from a style picked.
    void pick(int row, int styleNumber) { numbers[static_cast<std::size_t>(row)] = styleNumber; }

    bool present(int row) const { return count(row) > 0; }
    bool boxVisible(int row) const { return present(row) && !alone(row); }
    bool boxEnabled(int row) const { return present(row); }
    bool numberEnabled(int row) const { return boxEnabled(row) && checked[static_cast<std::size_t>(row)]; }
    // The object's style number replaced when its row's number is enabled.
    void apply(Tgob& gob) const;

    std::array<bool, kOneStyleTypes> checked{true, true, true, true};
    std::array<int, kOneStyleTypes> numbers{};

private:
    int count(int row) const { return counts[static_cast<std::size_t>(row)]; }
    bool alone(int row) const;
    std::array<int, kOneStyleTypes> counts{};
};
