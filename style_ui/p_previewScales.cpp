// The preview's scale list and the scale a style is drawn at.
#include "style_ui/p_previewScales.h"

#include <cmath>

#include "style/i_styledef.h"

const std::vector<double>& previewScales() {
    static const std::vector<double> scales = [] {
        std::vector<double> out;
        double s = 1;
        for (int round = 0; round < 6; ++round) {
            out.push_back(s);
            s *= 1.25;
            out.push_back(s);
            s *= 2;
            out.push_back(s);
            s *= 2;
            out.push_back(s);
            s *= 2;
        }
        out.push_back(s);
        return out;
    }();
    return scales;
}

// Scales are compared by hundredths: 1.25 and 1.2504 both give the id 125 and so find the same
// row.
int previewScaleId(double scale) { return static_cast<int>(std::lround(scale * 100)); }

int previewScaleRow(double scale) {
    const int id = previewScaleId(scale);
    const std::vector<double>& scales = previewScales();
    for (std::size_t i = 0; i < scales.size(); ++i)
        if (previewScaleId(scales[i]) == id) return static_cast<int>(i);
    return -1;
}

bool previewScaleListShown(const Tstyledef* sd) { return sd && sd->sizeOnTheGround && sd->obType != 20; }

double previewScaleFor(const Tstyledef& sd, double current) {
    // A text height of 0.003 gives 0.003 × 1000 / 15 = 0.2.
    if (sd.obType == 20) return sd.Text ? sd.Text->height * 1000 / 15 : 2000.0 / 15;
    if (previewScaleListShown(&sd)) return sd.previewscale;
    return current;
}
