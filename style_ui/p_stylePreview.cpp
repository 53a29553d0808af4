// The style preview: the sample drawn by kind, and the preview scale list.
#include "style_ui/p_stylePreview.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "controls/i_combobox.h"
#include "foundation/i_base_os.h"
#include "foundation/i_base_report.h"
#include "foundation/i_base_units.h"
#include "foundation/i_base_view.h"
#include "geometry/i_Geom.h"
#include "platform/canvas.h"
#include "raster/i_Render.h"
#include "style/i_arrowdraw.h"
#include "style/i_style.h"
#include "style/i_styledef.h"
#include "style_ui/p_previewScales.h"
#include "style_ui/p_propEdit.h"

namespace {

// The wave across the top, down the right side and back along the bottom, in world units.
Txyvalues sampleShape(bool closed) {
    Txyvalues xy;
    // 101 points from x = -50 to 50. The factor i makes the wave swell from flat at the left, y =
    // 30, to a swing of nearly 25 at the right.
    for (int i = 0; i <= 100; ++i) xy.push_back({i - 50.0, 30 + i * std::sin(i / 5.5) / 4});
    xy.push_back({50, -40});
    xy.push_back({-50, -40});
    if (closed) xy.push_back(xy.front());
    return xy;
}

int mmToPixels(double mm) { return static_cast<int>(std::lround(mm * os->getppmm())); }

std::string labelText(const Tstyledef& sd) { return sd.caption.empty() ? styleman->defLegendCaption : sd.caption; }

}  // namespace

TStylePreview::TStylePreview(plat::Control* aowner, TpropEdit& ed)
    : TqvControl(aowner), scaleBox(new TcomboBox(this)), ed(ed), vw(std::make_unique<Tview>()) {
    setBounds(0, 0, os->gp(250), os->gp(250));
    const std::string sample = os->resourcedir + "sample.bmp";
    if (os->FileExists(sample)) {
        // A picture that fails to load is dropped, and drawLegend then draws its two words alone.
        bm1 = std::make_unique<plat::Bitmap>();
        if (!bm1->loadFromBmpFile(sample)) bm1.reset();
    }
    std::vector<std::string> rows;
    for (const double s : previewScales()) rows.push_back(units->scalestr(s));
    // The rows stand in the order of previewScales(), since doComboClick uses the row as an index
    // into it. The row chosen first matches the initial value of scale.
    scaleBox->setItems(rows);
    scaleBox->setItemIndex(previewScaleRow(10000));
    scaleBox->setVisible(false);
    scaleBox->onClick = [this](plat::Object*) { doComboClick(); };
}

TStylePreview::~TStylePreview() = default;

void TStylePreview::setsd(Tstyledef* value) {
    fsd = value;
    scaleBox->setVisible(previewScaleListShown(fsd));
    // The scale in use is passed in and may be replaced by one that suits the definition, so the
    // list's row is set after it. A scale that is not in the list leaves the row as it was.
    if (fsd) scale = previewScaleFor(*fsd, scale);
    if (scaleBox->visible()) {
        const int row = previewScaleRow(scale);
        if (row >= 0) scaleBox->setItemIndex(row);
    }
    redraw();
}

void TStylePreview::setBM(const plat::Bitmap* value) {
    // Only the picture is stored; it shows at the next redraw.
    bm1 = value ? std::make_unique<plat::Bitmap>(*value) : nullptr;
}

void TStylePreview::doComboClick() {
    const int row = scaleBox->itemIndex();
    if (row < 0 || row >= static_cast<int>(previewScales().size())) return;
    // The id counts in hundredths: 250000 stands for a scale of 2500.
    scale = previewScaleId(previewScales()[static_cast<std::size_t>(row)]) / 100.0;
    ed.setProperty("preview scale", Tos::DoubleToStrUK(scale));
}

void TStylePreview::drawLegend(plat::Canvas& canvas, Tview& view) {
    std::int32_t x = 0, y = 0;
    view.screenXY(-40, 0, x, y);
    canvas.setFontName(os->fontname());
    canvas.setFontSize(10);
    canvas.setFontColour(0);
    canvas.setOpaqueText(false);
    const plat::TextMetrics metrics = canvas.textMetrics();
    const int h = metrics.ascent + metrics.descent;
    if (bm1) bm1->draw(canvas, x - 4 - bm1->width(), y);
    // The two lines are centred on y: with h = 16 their tops are at y - 24 and y - 8.
    canvas.textOut(x, y - h * 3 / 2, os->wd("style", "Sample"));
    canvas.textOut(x, y - h / 2, os->wd("style", "Background"));
}

void TStylePreview::drawArrow(plat::Canvas& canvas, int x, int y) {
    const TcaptionData* cap = fsd->cap.get();
    // A definition without caption data still gets an arrow, loaded from null below; only an arrow
    // of type none turns it off.
    if (!showarrow || (cap && cap->arrow && cap->arrow->tipType == TarrowDraw::kNone)) return;
    const int state = canvas.saveState();
    // The label's box is cut out of the clip so that the leader stops at its edge; the saved state
    // is restored afterwards, or the label itself could not be drawn there.
    canvas.excludeClipRect(styleman->MeasureCaption(*vw, x, y, x, y, 0, labelText(*fsd)));
    TarrowDraw arrow;
    arrow.load(cap ? cap->arrow.get() : nullptr);
    arrow.Draw(canvas, Tpoints{{x + os->gp(35), y - os->gp(20)}, {x + os->gp(20), y - os->gp(5)}, {x, y}});
    canvas.restoreState(state);
}

void TStylePreview::drawSample(plat::Canvas& canvas, std::string& step) {
    step = "a";
    // Ground metres for one pixel at the preview scale: at 10000 and 4 pixels per mm, 10000 / 4000
    // = 2.5.
    const double mp = scale / (os->getppmm() * 1000);
    styleman->currentMp = mp;
    bm.fill(0xFFFFFF);
    // Without a definition the white fill is all there is, with no frame.
    if (!fsd) return;
    step = "b";
    vw->canvas = &canvas;
    vw->box = plat::Rect(0, 0, bm.width(), bm.height());
    // The view has its own scale, apart from the style's: 120 units across the shorter side, so
    // 240 pixels give 0.5 a pixel. Centred on y = 10 it spans -50 to 70, which holds the sample
    // from -40 to about 49 at any preview scale.
    vw->setmp(120.0 / std::max(1, std::min(bm.width(), bm.height())));
    vw->centrex = 0;
    vw->centrey = 10;
    styleman->setStyleDef(fsd);
    std::int32_t x = 0, y = 0;
    vw->screenXY(0, 0, x, y);
    const TcaptionData* cap = fsd->cap.get();
    step = "c";
    switch (fsd->obType) {
        case 1:
            makeRenderMan();
            styleman->Point(*vw, x, y);
            // Without caption data the label goes below the point by the default offset. With it,
            // location 0 means no label, and a positive Y offset raises the label because screen y
            // runs downwards.
            if (!cap)
                styleman->DrawCaption(*vw, x, y + mmToPixels(styleman->defPointLabelOffset), x, y, labelText(*fsd));
            else if (cap->location != 0) {
                drawArrow(canvas, x + mmToPixels(cap->labeloffsetX), y - mmToPixels(cap->pointLabelOffsetY));
                styleman->DrawCaption(*vw, x + mmToPixels(cap->labeloffsetX), y - mmToPixels(cap->pointLabelOffsetY), x,
                                      y, labelText(*fsd));
            }
            break;
        case 2:
        case 6: {
            drawLegend(canvas, *vw);
            const Txyvalues shape = sampleShape(fsd->obType == 6);
            Tpoints a;
            vw->screenXY(shape, a);
            step = "d";
            if (fsd->obType == 2) {
                styleman->Polyline(*vw, a);
                double px = 0, py = 0, dx = 0, dy = 0;
                // The label's place is found on the world shape, at 45 percent along it by
                // default, and then turned into pixels. The direction's dy is negated below since
                // screen y runs the other way.
                sharedToolbox().LinePercentPoint(px, py, dx, dy, shape, cap ? cap->lineJustify : 45);
                std::int32_t lx = 0, ly = 0;
                vw->screenXY(px, py, lx, ly);
                drawArrow(canvas, lx, ly);
                styleman->DrawLineCaption(*vw, lx, ly, dx, -dy, labelText(*fsd));
            } else {
                // The list holds the point count of each ring; here there is one, of 104 points:
                // 101 of the wave, two corners and the closing one.
                styleman->Polygon(*vw, a, TiList{static_cast<std::int32_t>(a.size())});
                styleman->pendingArea = 7300;
                const int lx = x + (cap ? mmToPixels(cap->labeloffsetX) : 0);
                const int ly = y - (cap ? mmToPixels(cap->labelOffsetY) : 0);
                drawArrow(canvas, lx, ly);
                styleman->DrawCaption(*vw, lx, ly, lx, ly, labelText(*fsd));
            }
            break;
        }
        case 20: {
            makeRenderMan();
            // A missing text part is created in the definition itself, so it stays there after the
            // preview is drawn.
            if (!fsd->Text) {
                fsd->Text = std::make_unique<TFontData>();
                fsd->Text->create(fsd);
            }
            // Ground height to pixels, with 5 as the least: at 2.5 metres a pixel, 100 gives 40,
            // while 10 would give 4 and is raised to 5.
            const int h = std::max(5, static_cast<int>(std::lround(fsd->Text->height / mp)));
            styleman->TextObject(*vw, bm.width() / 2, bm.height() / 2, h, labelText(*fsd));
            break;
        }
        default:
            break;
    }
    step = "e";
    // The frame comes last, with a clear brush so that it does not paint over the sample.
    canvas.setBrushStyle(plat::BrushStyle::Clear);
    canvas.setPenColour(0);
    canvas.setPenWidth(1);
    canvas.rectangle(plat::Rect(0, 0, bm.width(), bm.height()));
}

void TStylePreview::redraw() {
    // A panel this small keeps its last picture.
    if (height() <= 29 || width() <= 0) return;
    bm.setSize(width(), std::max(1, height() - os->gp(56)));
    // Declared outside the try so that the report can name the step reached.
    std::string step;
    try {
        plat::Canvas canvas(bm);
        drawSample(canvas, step);
    } catch (const std::exception&) {
        reportError(*this, "redraw: " + step);
    }
    // Runs after a failure too, so the style manager is not left holding this definition.
    styleman->setStyleDef(nullptr);
    invalidate();
}

void TStylePreview::Resize() {
    box = plat::Rect(0, os->gp(15), width(), height() - os->gp(40));
    scaleBox->setBounds(0, height() - scaleBox->height(), width(), scaleBox->height());
    redraw();
}

void TStylePreview::Paint(plat::Canvas& canvas) {
    TqvControl::Paint(canvas);
    canvas.setBrushColour(colour());
    canvas.fillRect(clientRect());
    // Only the finished bitmap is copied here; the style drawing itself runs in redraw, so a
    // change has to go through that to be seen.
    bm.draw(canvas, 0, box.top);
    canvas.setOpaqueText(false);
    canvas.setFontColour(0);
    canvas.textOut(os->gp(4), 0, os->wd("styles", "Style preview"));
    if (scaleBox->visible())
        canvas.textOut(os->gp(4), scaleBox->boundsRect().top - os->gp(15), os->wd("styles", "Preview scale"));
}
