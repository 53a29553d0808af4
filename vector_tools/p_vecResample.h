#pragma once
// The rules of "Resample lines and polygons" without a widget: the chosen method and length,
// applied to the pending shape of each line and polygon by the frame's per-object pass.
//
// Rules:
// - Methods 0-2 work part by part with the length (metres); a length of 0 or less leaves
//   the shape; method 3 squares the whole shape and needs no length.
// - Points, texts and every other type pass unchanged.
#include <string>

#include "foundation/i_base_records.h"

constexpr int kResampleMethods = 4;
// The captions of the methods, group "actions"; the first three are followed by "...".
extern const char* const kResampleTerms[kResampleMethods];
constexpr int kMakeRightAngles = 3;

class TvecResampleRules {
public:
    // The length typed in the user's linear unit; 0 when not a number.
    void typeLength(const std::string& text);
    // Whether the length edit is usable for the method.
    bool lengthEnabled() const { return method != kMakeRightAngles; }
    // The method applied to the shape of an object of the type.
    void apply(int obType, TpolyXyValues& shape) const;

    int method = 0;
    double value = 0;
};
