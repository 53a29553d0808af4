#pragma once
// The criterion operator codes shared by the attribute filter, the spatial predicates and the
// style keyword tables, whose criteria texts name them. Codes below 20 compare attribute
// values; 20 to 24 name spatial relations.
namespace criterionOp {

constexpr int none = 0;
constexpr int contains = 1;  // "LIKE" in a filter line
constexpr int equal = 4;
constexpr int notEqual = 5;
constexpr int greater = 11;
constexpr int greaterOrEqual = 12;
constexpr int less = 13;
constexpr int lessOrEqual = 14;
constexpr int notNone = 15;
constexpr int inside = 20;
constexpr int allInside = 21;
constexpr int closerThan = 22;
constexpr int notCloserThan = 23;
constexpr int intersects = 24;

}  // namespace criterionOp
