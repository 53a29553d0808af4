#pragma once
// Segment pairs whose boxes meet, found through monotone runs: stretches of a chain along which
// neither x nor y turns back. Runs meet runs by a sweep along x; of two runs that meet, the
// segments within each other's box are walked together in x order, and within one run a
// segment meets only the segments just after it. A chain of arcs and long sides so costs little
// more than its length; of two operands, only the segments near the other's box go into runs.
//
// Each function takes chains of at most a few hundred segments with finite coordinates and a
// grow not below 0; for any other it returns false and leaves pairs as they were. The pairs
// are those a box tree of the second operand, searched with each first segment's box grown by
// grow, would list, in ascending order.
#include <utility>
#include <vector>

#include "foundation/i_base_records.h"

// The pairs (i, j), i < j - 1, of segments of xy where segment i's box grown by grow meets
// segment j's box.
bool runSegmentPairs(const Txyvalues& xy, double grow, std::vector<std::pair<int, int>>& pairs);
// The pairs (i, n) of a segment i of a and a segment n of the chains, numbered chain after chain,
// where segment i's box grown by grow meets segment n's box.
bool runSegmentPairs(const Txyvalues& a, const std::vector<const Txyvalues*>& chains, double grow,
                     std::vector<std::pair<int, int>>& pairs);
