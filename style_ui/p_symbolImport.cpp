// The symbol import dialog: outlines from a drawing or from characters made into a symbol.
#include "style_ui/p_symbolImport.h"

#include <algorithm>
#include <cmath>

#include "controls/i_checkbox.h"
#include "controls/i_filebutton.h"
#include "controls/i_fontpick.h"
#include "controls/i_forms.h"
#include "controls/i_messages.h"
#include "controls/i_textedit.h"
#include "foundation/i_Font.h"
#include "foundation/i_base_os.h"
#include "platform/canvas.h"
#include "platform/desktop.h"
#include "style_ui/p_symbolOutlines.h"

namespace {

// Lays out and paints the page, and passes pointer moves and button results on to state. The mode
// decides which controls exist, so openBut or the font controls stay null, and later code tests
// those pointers before using them. New outlines, whether loaded from a drawing or made by
// reload(), go through Resize(), which sizes the drawing bitmap, refits the view and then runs
// drawOutlines() and updatePreview(). Both bitmaps are filled by drawShapes(), each with its own
// mapping from drawing units to pixels. Paint() only copies the finished bitmaps and adds the
// marker and labels.
constexpr int kDrawing = 1, kProject = 17, kStyleSet = 181;
constexpr int kWhite = 0xFFFFFF, kGrey = 0x808080, kRed = 0x0000FF, kPageColour = 0xF0F0F0;

std::string styles(const char* text) { return os->wd("styles", text); }
std::string actions(const char* text) { return os->wd("actions", text); }
int gp(int pixels) { return os->gp(pixels); }

bSet typesOf(std::initializer_list<int> types) {
    bSet set;
    for (int t : types) set.set(std::size_t(t));
    return set;
}

}  // namespace

TsymbolImport::TsymbolImport(plat::Control* aowner, int mode)
    : TqvControl(aowner),
      state(mode),
      nameEdit(new Tedit(this)),
      saveBut(new TsaveFileButton(this, "symbols", kStyleSet, typesOf({kDrawing, kProject, kStyleSet}))),
      xdivide(gp(200)) {
    if (mode == TsymbolImportState::kFromDrawing) {
        openBut = new TopenFileButton(this, "dra", kDrawing, typesOf({kDrawing}));
        openBut->setCaption(actions("Choose DRA file"));
        openBut->onResult = [this](plat::Object*) {
            state.ms.Load(openBut->filename());
            // A repaint would not be enough: the new outlines have new bounds, so the view's
            // centre and scale must be worked out again.
            Resize();
        };
    } else {
        fp = new TfontPick(this);
        boldBox = new TcheckBox(this);
        italicBox = new TcheckBox(this);
        StrEdit = new Tedit(this);
        saveDRAbut = new TsaveFileButton(this, "dra", kDrawing, typesOf({kDrawing}));
        saveDRAbut->setCaption(actions("Save as DRA file"));
        fp->onChange = [this](plat::Object*) { reload(); };
        boldBox->onClick = italicBox->onClick = [this](plat::Object*) { reload(); };
        StrEdit->onChange = [this](plat::Object*) { reload(); };
        saveDRAbut->onResult = [this](plat::Object*) { state.ms.SaveAsDRA(saveDRAbut->filename()); };
    }
    nameEdit->settext(state.ms.name);
    // Attached after the first settext(), so filling in the initial name cannot run it.
    nameEdit->onChange = [this](plat::Object*) {
        state.setName(nameEdit->gettext());
        updatePreview();
    };
    saveBut->setCaption(actions("Add to a style set"));
    // The ids given here come back through resultID(); addTo() treats any other id as a file
    // chosen by name.
    saveBut->files.customList.add(styles("Add to current project style set"), TsymbolImportState::kProjectEntry);
    saveBut->files.customList.add(styles("Add to live layer style set"), TsymbolImportState::kLiveEntry);
    saveBut->onResult = [this](plat::Object*) { addTo(saveBut->resultID(), saveBut->filename()); };
    // Paint() covers the page itself: the left column with a fill, the rest with bm.
    withBackground = false;
    setColour(kPageColour);
}

TsymbolImport::~TsymbolImport() = default;

void TsymbolImport::display() {
    const plat::Rect area = plat::workArea();
    setBounds(0, 0, area.width() - 100, area.height() - 150);
    dlg = new TqvDialogue(nullptr, true);
    dlg->setBounds(area.left + gp(100), area.top + gp(100), area.width() - gp(200), area.height() - gp(200));
    dlg->setWin(this);
    dlg->setCaption(styles(state.mode == TsymbolImportState::kFromDrawing
                               ? "Import a DRA file of polygons and/or lines as a symbol"
                               : "Import one or more characters as a symbol"));
    // dlg is cleared before onClosed runs, so a close() made from there does nothing. Page and
    // dialog are freed later rather than here because this handler belongs to the dialog and is
    // still running; host keeps the pointer for that last step.
    dlg->onFree = [this](TObject*) {
        TqvDialogue* host = dlg;
        dlg = nullptr;
        if (onClosed) onClosed();
        Tos::freeLater(this, 0);
        Tos::freeLater(host, 0);
    };
    dlg->show();
}

void TsymbolImport::close() {
    if (dlg) dlg->close();
}

void TsymbolImport::reload() {
    // Without the font picker, in drawing mode, there are no characters to load.
    if (!fp) return;
    loadCharacters(state.ms, StrEdit->gettext(), fp->fontname(), boldBox->checked(), italicBox->checked());
    // The text box shows its text in the chosen font; the other font settings stay as they were.
    plat::Font shown = StrEdit->font();
    shown.name = fp->fontname();
    StrEdit->setFont(shown);
    Resize();
}

void TsymbolImport::addTo(int entry, const std::string& filename) {
    const bool added = entry == TsymbolImportState::kProjectEntry || entry == TsymbolImportState::kLiveEntry
                           ? state.addTo(entry)
                           : state.addToFile(filename);
    // A refused or failed add leaves the page as it is, without the confirmation.
    if (added) done();
}

void TsymbolImport::Resize() {
    const int left = gp(4), w = xdivide - gp(8);
    if (openBut) openBut->setBounds(left, gp(4), w, gp(20));
    if (fp) {
        // The picker gets its first font here, from the page's own font or else DejaVu Sans. A
        // name already chosen is kept.
        if (fp->fontname().empty()) fp->setfontname(font().name.empty() ? "DejaVu Sans" : font().name);
        int y = 18;
        fp->setBounds(left, y, w, gp(30));
        y += gp(34);
        boldBox->setBounds(left, y, gp(16), gp(16));
        y += gp(20);
        italicBox->setBounds(left, y, gp(16), gp(16));
        y += gp(20);
        StrEdit->setBounds(left + gp(60), y, gp(60), gp(30));
    }
    // The preview square hangs from the bottom edge, leaving room for one button, or two in font
    // mode. With gp() leaving sizes unchanged, a height of 800 and xdivide 200, top is 550 in font
    // mode: the square ends at 742 and the second button at 790. In drawing mode top is 574 and
    // the single button also ends at 790.
    const int top = height() - xdivide - (fp ? gp(58) : gp(34)) + gp(8);
    previewBox = {left, top, left + w, top + w};
    nameEdit->setBounds(left, top - gp(60), w, gp(20));
    saveBut->setBounds(left, previewBox.bottom + gp(4), w, gp(20));
    if (saveDRAbut) saveDRAbut->setBounds(left, previewBox.bottom + gp(28), w, gp(20));
    // A page narrower than the left column would give a width of zero or less, so both sides are
    // held to at least 1.
    bm.setSize(std::max(1, width() - xdivide), std::max(1, height()));
    bm.setPixelFormat(plat::PixelFormat::pf24bit);
    // Must come before drawOutlines(), because toPixel() uses the centre and scale computed here.
    state.setDrawingSize(bm.width(), bm.height());
    drawOutlines();
}

void TsymbolImport::drawShapes(plat::Canvas& canvas, int fill, const std::function<plat::Point(double, double)>& at) {
    canvas.setBrushColour(fill);
    canvas.setPen(plat::solidPen(fill));
    for (int i = 0; i < state.ms.g.getcount(); ++i) {
        const Tgob& gob = *state.ms.g.getItem(i);
        std::vector<plat::Point> points;
        std::vector<int> counts;
        // All rings of one object go into a single call, so a ring inside another stays part of
        // the same polygon instead of being filled on its own. Rings of 4 and 3 points give 7
        // points and the counts 4 and 3.
        for (const Txyvalues& ring : gob.xy) {
            for (const xyrec& p : ring) points.push_back(at(p.x, p.y));
            counts.push_back(int(ring.size()));
        }
        // Only type 6 is filled; objects of other types are drawn as lines.
        if (gob.obType() == 6) {
            canvas.polyPolygon(points, counts);
        } else {
            canvas.polyPolyline(points, counts);
        }
    }
}

void TsymbolImport::drawOutlines() {
    {
        plat::Canvas canvas(bm);
        canvas.setBrushColour(kWhite);
        canvas.fillRect({0, 0, bm.width(), bm.height()});
        if (!state.ms.empty()) {
            drawShapes(canvas, kGrey, [this](double x, double y) {
                double px, py;
                state.toPixel(x, y, px, py);
                return plat::Point{int(std::lround(px)), int(std::lround(py))};
            });
            double x1, y1, x2, y2, l, t, r, b;
            state.ms.bounds(x1, y1, x2, y2);
            // Drawing units grow upwards and pixels downwards, so the top left corner on screen is
            // x1 with the larger y2.
            state.toPixel(x1, y2, l, t);
            state.toPixel(x2, y1, r, b);
            // With a solid brush the bounds rectangle would cover the outlines just drawn.
            canvas.setBrushStyle(plat::BrushStyle::Clear);
            canvas.setPen(plat::alternatePen(kRed));
            canvas.rectangle({int(l), int(t), int(r) + 1, int(b) + 1});
            canvas.setBrushStyle(plat::BrushStyle::Solid);
        }
    }
    updatePreview();
}

void TsymbolImport::updatePreview() {
    // The box can still be empty before the first layout; the bitmap needs at least one pixel.
    const int side = std::max(1, previewBox.width());
    bm1.setSize(side, side);
    bm1.setPixelFormat(plat::PixelFormat::pf24bit);
    {
        plat::Canvas canvas(bm1);
        canvas.setBrushColour(kWhite);
        canvas.fillRect({0, 0, side, side});
        // Zero means there is nothing to scale, and it must not reach the divisions below; then
        // only the cross is drawn.
        const double upp = state.previewUnitsPerPixel(side);
        if (upp > 0)
            drawShapes(canvas, 0, [this, upp, side](double x, double y) {
                // The insertion point lands in the middle of the square. With side 192 and a
                // farthest extent of 48 units, upp is 0.5, so a point 48 units to the right falls
                // at 96 + 96 = 192, the edge.
                return plat::Point{int(std::lround(side / 2.0 + (x - state.ms.x0) / upp)),
                                   int(std::lround(side / 2.0 - (y - state.ms.y0) / upp))};
            });
        canvas.setPen(plat::alternatePen(kRed));
        canvas.polyline({{side / 2, 0}, {side / 2, side}});
        canvas.polyline({{0, side / 2}, {side, side / 2}});
    }
    invalidate();
}

void TsymbolImport::Paint(plat::Canvas& canvas) {
    canvas.setBrushColour(kPageColour);
    canvas.fillRect({0, 0, xdivide, height()});
    bm.draw(canvas, xdivide, 0);
    canvas.setOpaqueText(false);
    // The marker is painted here and not into bm, so dragging it needs a new preview but no
    // redrawing of the large outlines.
    if (!state.ms.empty()) {
        double px, py;
        state.toPixel(state.ms.x0, state.ms.y0, px, py);
        // toPixel() counts from the left edge of the drawing area, so xdivide is added here and
        // taken off again in MouseMove().
        const int xi = xdivide + int(std::lround(px)), yi = int(std::lround(py));
        canvas.setPen({true, 2, kRed, plat::PenStyle::Solid, {}});
        canvas.setBrushStyle(plat::BrushStyle::Clear);
        canvas.ellipse({xi - 9, yi - 9, xi + 9, yi + 9});
        canvas.polyline({{xi - 12, yi}, {xi + 12, yi}});
        canvas.polyline({{xi, yi - 12}, {xi, yi + 12}});
        canvas.setBrushStyle(plat::BrushStyle::Solid);
        canvas.setFontColour(kRed);
        canvas.textOut(xi + 4, yi + 12, styles("Insertion point"));
    }
    bm1.draw(canvas, previewBox.left, previewBox.top);
    canvas.setFontColour(0);
    fontman->TopTextOut(canvas, previewBox.left, previewBox.top - gp(16), styles("Symbol preview"));
    if (fp) {
        fontman->TopTextOut(canvas, fp->boundsRect().left, fp->boundsRect().top - gp(14), styles("Font"));
        fontman->TopTextOut(canvas, boldBox->boundsRect().right + gp(4), boldBox->boundsRect().top, styles("bold"));
        fontman->TopTextOut(canvas, italicBox->boundsRect().right + gp(4), italicBox->boundsRect().top, styles("italic"));
        fontman->TopTextOut(canvas, gp(4), StrEdit->boundsRect().top + gp(6), styles("text"));
    }
    if (openBut && !openBut->filename().empty())
        fontman->TopTextOut(canvas, gp(4), gp(28), os->shortenedFilename(canvas, xdivide - gp(8), openBut->filename()));
    fontman->TopTextOut(canvas, nameEdit->boundsRect().left, nameEdit->boundsRect().top - gp(16),
                        os->wd("style", "Name for new symbol"));
}

// Moves without the left button update the grab state through hover(); moves with it only use that
// state. A press that starts elsewhere therefore does not pick up the marker when it passes over
// it.
void TsymbolImport::MouseMove(plat::ShiftState shift, int x, int y) {
    const int dx = x - xdivide;
    if (shift & plat::ssLeft) {
        if (state.dragTo(dx, y)) updatePreview();
        return;
    }
    setCursor(state.hover(dx, y) ? plat::Cursor::HandPoint : plat::Cursor::Default);
}
