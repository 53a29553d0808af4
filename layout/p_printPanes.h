#pragma once
// The panes of a print (TprintOut): a page (the sheet) larger than the printer's paper is
// tiled into paper-sized panes that overlap by a margin, each printed through the owner's
// onPrint event; the print dialog (p_printDlg) draws them over the page image and lets the
// user pick those to print.
//
// Rules:
// - A side of the sheet at most 5 mm longer than the paper stays one pane; a sheet of any
//   size above 0 has at least one pane a side.
// - RefreshPanes holds the overlap within 0 and just below half the smaller paper side, so
//   every pane moves the next on; paper or sheet of no size (0, negative, no number) and a
//   side needing more than kMostPanesASide panes make no panes.
// - Every rebuild selects every pane again.
// - Panes print column by column, each column from row 0 (the top) down.
#include <string>
#include <vector>

#include "foundation/i_base_object.h"
#include "foundation/i_base_types.h"
#include "platform/rect.h"

struct panerec {
    double x = 0, y = 0;  // mm from the sheet's left and top edges
    plat::Rect box;       // the outline on the dialog's page image, clipped to it
    bool selected = true;
};

class TprintOut : public TqvObject {
public:
    static constexpr int kMostPanesASide = 200;

    // The pane grid again from the sizes and the overlap; every pane selected.
    void RefreshPanes();
    // The pane in sheet millimetres, y up from the sheet's bottom edge.
    void getPane(int col, int row, double& x1, double& y1, double& x2, double& y2) const;
    // The same in pixels of previewBox, row 0 at its top.
    void getPanei(int col, int row, int& x1, int& y1, int& x2, int& y2) const;
    // pageLeftx, pageTopy := the pane's offset; then onPrint.
    void printPane(int col, int row);
    // Every selected pane, or every pane when all; the number printed.
    int printPanes(bool all);
    // Each pane whose box holds the point (right and bottom edges excluded) flips its
    // selection; their boxes.
    std::vector<plat::Rect> togglePanesAt(int x, int y);
    int selectedCount() const;

    double sheetwidth = 0, sheetheight = 0;  // the whole page, mm
    double paperwidth = 0, paperheight = 0;  // the printer's paper as turned now, mm
    double overlap = 10;                     // mm
    int copies = 1;
    int cols = 0, rows = 0, panes = 0;
    std::vector<std::vector<panerec>> pane;  // [column][row]
    plat::Rect previewBox;                   // where the page image is drawn, pixels
    double pageLeftx = 0, pageTopy = 0;      // the pane being printed, mm
    TNotifyEvent onPrint;                    // prints pageLeftx, pageTopy, paper size, copies
};

// The overlap held for paper of the size: within 0 and half the smaller side less 0.01 mm
// (0 for paper of no size or an overlap that is no number).
double heldOverlap(double mm, double paperWidth, double paperHeight);
// The sheet fits the paper turned a quarter (both sides within 1 mm): the printer's
// orientation is to be switched before the panes are made.
bool paperTurns(double sheetWidth, double sheetHeight, double paperWidth, double paperHeight);
// The overlap edit's text (the locale's number form): a number from 0 to 100; false for any
// other text, mm unchanged.
bool overlapFromText(const std::string& text, double& mm);
