#pragma once
// The style preview's scales (map scale denominators): the rows of its scale list and the
// scale a style is drawn at.
//
// Rules:
// - The list runs 1, 1.25, 2.5, 5, then those four times 10, 100, … up to 500000, then
//   1000000: 25 rows, each with the id round(scale × 100).
// - A text object is drawn 15 millimetres high: its scale is its text height (metres) × 1000
//   / 15, or 2000 / 15 without text data. A style sized on the ground is drawn at its own
//   "preview scale"; any other keeps the scale shown before.
// - The list shows only for a style sized on the ground that is not a text object.
#include <vector>

class Tstyledef;

const std::vector<double>& previewScales();
int previewScaleId(double scale);
// The row of the list whose id is that of the scale; -1 when none.
int previewScaleRow(double scale);
bool previewScaleListShown(const Tstyledef* sd);
// The scale the style is drawn at, current being the scale shown before.
double previewScaleFor(const Tstyledef& sd, double current);
