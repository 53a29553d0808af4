#pragma once
// Calculated column values: a formula text evaluated for one row. Bracketed references are
// replaced first: [#] by the row's number counted from 1, [#+n] and [#-n] by that number moved
// by n, [name] by the value of the column called name. When what is left is purely numeric,
// a single product or quotient, or a signed sum, is worked out; any other text stands as it
// is. Numbers are read and written with the locale's separators of os.
#include <functional>
#include <optional>
#include <string>

// The value of a column of the current row, found by name without regard to case; none
// when the table has no such column.
using TcolumnValue = std::function<std::optional<std::string>(const std::string& name)>;

// The value of formula for row (counted from 0). The caller makes row its current row, so
// that column reads the values of that row. A reference to a missing column stays as
// written, brackets included; a reference still open at the end is dropped.
std::string calculated(int row, const std::string& formula, const TcolumnValue& column);
