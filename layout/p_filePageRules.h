#pragma once
// The rules the content pages share, widget-free: what a file page edits by the file types
// its item takes (TfilePageKind), and the inner box an item's content is drawn in, within its
// margins, with whether it is outlined (TinnerBox).
//
// Rules:
// - The kind is chosen in the order rtf (19), emf (18), bmp (3), docx (160): the first type
//   the set holds is the picker's default; only rtf edits rich-text data.
// - The inner box is outlined when any margin is not 0.
#include <string>
#include <vector>

struct TfilePageKind {
    int defaultType = 0;
    bool isRTF = false;
    std::string caption;  // the open button's English term, group "layout"
};
TfilePageKind filePageKind(const std::vector<int>& fileTypes);

struct TinnerBox {
    double left = 0, top = 0, right = 0, bottom = 0;  // image pixels
    bool outlined = false;
};
// The box of an item widthmm by heightmm with its margins, at ppmm pixels a millimetre.
TinnerBox innerBox(double widthmm, double heightmm, double leftM, double topM, double rightM, double bottomM,
                   double ppmm);

// The text page's sizes: the item holds character heights in millimetres, the editor points.
// A height of 5 points or less opens the editor at 12; others are shown to a tenth of a point
// and rounded to whole points with halves to even (3 mm, 8.5 pt, opens at 8).
int editorPoints(double fontsizeMM);
double itemMillimetres(int points);
