// The print dialog's panes over sheets, papers and overlaps of any bytes, and the texts typed
// into the overlap, image width and custom paper edits: the tiling always ends, covers the
// sheet to the 5 mm rule, and every value taken keeps its page's rule.
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "foundation/testing/fuzz_support.h"
#include "layout/p_imageSize.h"
#include "layout/p_northDial.h"
#include "layout/p_printPanes.h"
#include "layout/p_sizePagesState.h"
#include "platform/image_limits.h"

namespace {

constexpr std::size_t kMaxInput = 4096;

void checkPanes(double sheetW, double sheetH, double paperW, double paperH, double overlap) {
    TprintOut po;
    po.sheetwidth = sheetW;
    po.sheetheight = sheetH;
    po.paperwidth = paperW;
    po.paperheight = paperH;
    po.overlap = overlap;
    po.previewBox = {0, 0, 400, 300};
    po.RefreshPanes();
    fuzzCheck(po.panes == po.cols * po.rows, "panes are not the grid");
    fuzzCheck(po.cols <= TprintOut::kMostPanesASide && po.rows <= TprintOut::kMostPanesASide, "too many panes");
    if (po.panes == 0) return;
    // below half the paper, or none where half of it is too small to tell from none
    fuzzCheck(po.overlap >= 0 && (po.overlap == 0 || po.overlap < std::min(paperW, paperH) / 2),
              "the overlap was not held");
    const panerec& last = po.pane[po.cols - 1][po.rows - 1];
    fuzzCheck(last.x + paperW >= sheetW - 5 - 1e-6 * sheetW, "the columns leave the sheet uncovered");
    fuzzCheck(last.y + paperH >= sheetH - 5 - 1e-6 * sheetH, "the rows leave the sheet uncovered");
    fuzzCheck(po.printPanes(true) == po.panes, "not every pane printed");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string bytes;
    if (!fuzzInput(data, size, kMaxInput, bytes)) return 0;
    startFuzzServices();
    dropReports();
    Tbytes in{bytes};
    const double sheetW = in.take<double>(), sheetH = in.take<double>(), paperW = in.take<double>(),
                 paperH = in.take<double>(), overlap = in.take<double>();
    const int sourceW = in.take<std::int32_t>(), sourceH = in.take<std::int32_t>();
    checkPanes(sheetW, sheetH, paperW, paperH, overlap);

    const std::vector<std::string> texts = fuzzLines(in.rest());
    for (const std::string& text : texts) {
        double mm = -1;
        if (overlapFromText(text, mm)) fuzzCheck(mm >= 0 && mm <= 100, "an overlap beyond 0 to 100 was taken");
        if (overlapFromText(text, mm)) checkPanes(420, 297, 210, 297, mm);

        TimageSizeRules image(sourceW, sourceH);
        if (image.typed(text)) {
            fuzzCheck(image.wid > 50 && image.hei >= 1, "a width of 50 or less was taken");
            fuzzCheck(plat::fitsImageLimit(image.wid, image.hei), "an image beyond the limit was taken");
        }

        TpagePageState paper;
        paper.widthmm = 210;
        if (paper.typed(0, text)) fuzzCheck(std::isfinite(paper.widthmm) && paper.widthmm > 0, "a paper of no size");
        double length = 0;
        if (paperTyped(text, length)) fuzzCheck(std::isfinite(length), "a length that is no number");
    }
    const double east = sheetW, up = sheetH;
    const double d = dialDegrees(std::isfinite(east) ? east : 0, std::isfinite(up) ? up : 0);
    fuzzCheck(d >= -180 && d <= 180, "a dial angle beyond half a turn");
    const double s = sliderDegrees(overlap);
    fuzzCheck(s >= -180 && s <= 180, "a slider beyond half a turn");
    return 0;
}
