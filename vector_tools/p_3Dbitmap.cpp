/*
 * Shades a terrain surface from its heights, either as a relief bitmap of its own (option 0) or by
 * darkening a map image with it (option 1). The controls' values go into `state.settings` through
 * `clicked`, and `toRenderer` copies them to the renderer that both the preview and the saved file
 * use. A changed setting does not redraw anything by itself: it enables the refresh button, which
 * redraws the preview. Saving needs a loaded surface, and with option 1 a loaded image as well.
 * Both results are combined in 24-bit bitmaps, because the darkening works byte by byte over three
 * bytes a pixel.
 */
#include "vector_tools/p_3Dbitmap.h"

#include <algorithm>

#include "controls/i_button.h"
#include "controls/i_checkbox.h"
#include "controls/i_colourbutton.h"
#include "controls/i_combobox.h"
#include "controls/i_filebutton.h"
#include "controls/i_forms.h"
#include "controls/i_preview.h"
#include "controls/i_slider.h"
#include "controls/i_textedit.h"
#include "exchange/p_vecFile_picker.h"
#include "foundation/i_base_os.h"
#include "foundation/i_base_report.h"
#include "foundation/i_base_view.h"
#include "platform/application.h"
#include "platform/canvas.h"
#include "raster/i_BitMan.h"
#include "raster/p_3d.h"
#include "raster/p_3d_render.h"
#include "vector_tools/p_vecAct.h"
#include "vector_tools/p_vecActCodes.h"

namespace {

constexpr int kStyleSet = 181, kBmp = 3, kTiff = 4, kJpeg = 5, kGreyText = 0x808080;

// Each code becomes a position in the set. The cast makes a negative code a huge position, so the
// codes must be zero or more and within the set's size.
bSet types(std::initializer_list<int> codes) {
    bSet set;
    for (const int c : codes) set.set(static_cast<std::size_t>(c));
    return set;
}

// Within the rectangle, each colour byte the darker of the two images' (both 24-bit, one size).
void darkerImage(plat::Bitmap& into, const plat::Bitmap& other, plat::Rect r) {
    // An image larger than the view gives a rectangle reaching past the bitmap, and the scan lines
    // below are plain pointers. Left -20 and right 900 over a bitmap 640 wide become 0 and 640, so
    // 1920 bytes are compared in each row.
    r.left = std::max(0, r.left), r.top = std::max(0, r.top);
    r.right = std::min({r.right, into.width(), other.width()});
    r.bottom = std::min({r.bottom, into.height(), other.height()});
    // A rectangle wholly beside the bitmap would give a negative width, which the cast below would
    // turn into a huge byte count. An empty height needs no test, as the loop then does not run.
    if (r.right <= r.left) return;
    const auto bytes = static_cast<std::size_t>(r.right - r.left) * 3;
    for (int y = r.top; y < r.bottom; ++y)
        T3dShading::darker(into.scanLine(y) + r.left * 3, other.scanLine(y) + r.left * 3, bytes);
}

}  // namespace

// The option decides which controls exist: `openBut2` is made for option 1 only and `resBox` for
// the others, so other methods test these two pointers before use. The ticks, slider positions and
// colours set here are not copied to `state.settings`. They must agree with its defaults, or the
// first drawing differs from what the controls show.
T3Dbitmap::T3Dbitmap(int option) : state(option) {
    caption = os->wd("actions", option == 0 ? "Create bitmap representation of 3D surface"
                                            : "Apply surface shading to bitmap image");
    // One handler serves nearly all controls and tells them apart by the sender. The helpers below
    // set a control's starting value before attaching the handler, so that value cannot call
    // `clicked` while the page is half built.
    const auto onClick = [this](TObject* sender) { clicked(sender); };
    const auto box = [&](const std::string& text, bool ticked, bool radio) {
        auto* b = new TcheckBox(this);
        b->setCaption(os->wd("actions", text));
        b->setchecked(ticked);
        b->asRadio = radio;
        b->onClick = onClick;
        return b;
    };
    const auto slider = [&](int value) {
        auto* s = new Tslider(this);
        s->setpos(value);
        s->onChange = onClick;
        return s;
    };
    if (option == 1) {
        openBut2 = new TvecOpenFileButton(this, "surface", kTiff, types({kBmp, kTiff, kJpeg}));
        openBut2->setCaption(os->wd("clip", "Choose bitmap image"));
        openBut2->onResult = [this](TObject*) { openImage(openBut2->filename()); };
    } else {
        resBox = new TcomboBox(this);
        resBox->setItems({"1", "2", "3", "4", "5", "6", "7", "8"});
        resBox->setItemIndex(0);
        resBox->onClick = onClick;
        resBox->onCloseUp = [this](TObject*) { clicked(resBox); };
    }
    openBut->onResult = [this](TObject*) { openSurface(openBut->filename()); };
    altBox = box("Show altitude", true, false);
    altSlider = slider(40);
    slopeBox = box("Show slope", true, false);
    slopeSlider = slider(40);
    directionBox = box("Show direction", true, false);
    directionSlider = slider(7);
    standardBox = box("Default colours (0 - 1000m)", true, true);
    defaultbox = box("Default colours (0 - max)", false, true);
    simpleBox = box("Simple colour range", false, true);
    rangeBox = box("Colour range from style set", false, true);
    minZedit = new Tedit(this);
    maxZedit = new Tedit(this);
    for (Tedit* e : {minZedit, maxZedit}) e->onChange = onClick;
    minColBut = new TcolourButton(this);
    maxColBut = new TcolourButton(this);
    minColBut->setcolour(0, 100);
    maxColBut->setcolour(0xFFFFFF, 100);
    for (TcolourButton* b : {minColBut, maxColBut}) {
        b->setCaption(os->wd("general", "Colour"));
        b->onSelect = onClick;
    }
    styleBut = new TvecOpenFileButton(this, "styles", kStyleSet, types({kStyleSet}));
    styleBut->setCaption(os->wd("clip", "Choose style set"));
    styleBut->onResult = onClick;
    styleBut->onAbort = [this](TObject*) {
        state.styleSetCancelled();
        showEnabled();
    };
    rangeCombo = new TcomboBox(this);
    rangeCombo->onClick = onClick;
    rangeCombo->onCloseUp = [this](TObject*) { clicked(rangeCombo); };
    // The button stays off until `clicked` enables it again after another change.
    refreshBut->onClick = [this](TObject*) {
        refreshBut->setEnabled(false);
        preview->redraw();
    };
    saveBut->onResult = [this](TObject*) {
        if (saveTo(saveBut->filename()) && vecActor().showDone) vecActor().showDone();
    };
    preview->onRedraw = [this](plat::Canvas& canvas) { drawPreview(canvas); };
    preview->onCoord = [this](TObject*) {
        if (Tview* view = preview->View()) view->coordstr2 = state.heightReadout(view->worldx, view->worldy);
    };
    onResize2 = [this] { doResize2(); };
    toRenderer();
    showEnabled();
}

T3Dbitmap::~T3Dbitmap() = default;

bool T3Dbitmap::openSurface(const std::string& file) {
    if (!state.loadSurface(file)) {
        fname.clear();
        showEnabled();
        return false;
    }
    fname = file;
    minZedit->settext(state.minZtext);
    maxZedit->settext(state.maxZtext);
    const Tgrid& g = *state.grid();
    // With option 0 the surface is the whole picture, so the view is fitted to its extent. Over an
    // image the view stays as it is and only the shading is drawn anew.
    if (state.option == 0) fitPreview(g.minx(), g.miny(), g.maxx(), g.maxy());
    else preview->redraw();
    showEnabled();
    invalidate();
    return true;
}

bool T3Dbitmap::openImage(const std::string& file) {
    plat::Bitmap image;
    if (!sharedBitman().GetAsBmp(image, file, x1, y1, mp) || image.width() <= 0) {
        reportError(os->wd("actions", "The file could not be read") + ": " + file);
        return false;
    }
    bm = image;
    bm.setPixelFormat(plat::PixelFormat::pf24bit);
    // `x1`, `y1` is the lower left corner in world coordinates and `mp` the metres per pixel. An
    // image 1000 pixels wide at 0.5 ends 500 metres to the right of `x1`.
    x2 = x1 + bm.width() * mp;
    y2 = y1 + bm.height() * mp;
    fname2 = file;
    state.imageLoaded = true;
    fitPreview(x1, y1, x2, y2);
    showEnabled();
    invalidate();
    return true;
}

void T3Dbitmap::clicked(TObject* sender) {
    TshadeSettings& s = state.settings;
    if (sender == altBox) s.showAltitude = altBox->checked();
    else if (sender == slopeBox) s.showSlope = slopeBox->checked();
    else if (sender == directionBox) s.showDirection = directionBox->checked();
    else if (resBox && sender == resBox) s.resolution = resBox->itemIndex() + 1;
    else if (sender == altSlider) s.altIntensity = altSlider->getposi();
    else if (sender == slopeSlider) s.slopeIntensity = slopeSlider->getposi();
    else if (sender == directionSlider) s.directionIntensity = directionSlider->getposi();
    else if (sender == minZedit) state.minZtext = minZedit->gettext();
    else if (sender == maxZedit) state.maxZtext = maxZedit->gettext();
    else if (sender == minColBut) s.mincolour = minColBut->colourI();
    else if (sender == maxColBut) s.maxcolour = maxColBut->colourI();
    else if (sender == rangeCombo) state.rangeIndex = rangeCombo->itemIndex();
    else if (sender == styleBut) {
        if (state.chooseStyleSet(styleBut->filename())) {
            rangeCombo->setItems(state.rangeNames);
            rangeCombo->setItemIndex(0);
        }
    } else {
        // The place in this array is the number `chooseColours` takes and `colourOption` holds. It
        // differs from the order on the screen and must not be rearranged to match it.
        TcheckBox* boxes[] = {defaultbox, standardBox, simpleBox, rangeBox};
        for (int i = 0; i < 4; ++i)
            if (sender == boxes[i]) state.chooseColours(i);
        // Ticking from the state leaves at most one box ticked, and clicking the box already
        // chosen cannot clear the choice.
        for (int i = 0; i < 4; ++i) boxes[i]->setchecked(state.colourOption == i);
    }
    toRenderer();
    // Without a surface there is nothing to shade, so the button stays off whatever was changed.
    refreshBut->setEnabled(state.loaded());
    showEnabled();
}

// Every setting but the colour range, which the preview sets.
void T3Dbitmap::toRenderer() {
    const TshadeSettings& s = state.settings;
    TgridRender& r = *render;
    r.showAltitude = s.showAltitude;
    r.showSlope = s.showSlope;
    r.showDirection = s.showDirection;
    r.altIntensity = s.altIntensity;
    r.slopeIntensity = s.slopeIntensity;
    r.directionIntensity = s.directionIntensity;
    r.mincolour = s.mincolour;
    r.maxcolour = s.maxcolour;
    // A combo box index of -1 gives a resolution of 0 in `clicked`; the renderer still gets at
    // least one sample.
    r.resolution = std::max(1, s.resolution);
}

// The state alone decides what is available; this only passes its answer on, so it has to run
// after every change of the state. `Paint` asks the same source for the caption colours.
void T3Dbitmap::showEnabled() {
    const T3dShading::Tenabled e = state.enabled();
    for (plat::Control* c : {static_cast<plat::Control*>(altBox), static_cast<plat::Control*>(slopeBox),
                             static_cast<plat::Control*>(directionBox)})
        c->setEnabled(e.surface);
    if (resBox) resBox->setEnabled(e.surface);
    altSlider->setEnabled(e.altSlider);
    slopeSlider->setEnabled(e.slopeSlider);
    directionSlider->setEnabled(e.directionSlider);
    for (TcheckBox* b : {standardBox, defaultbox, simpleBox, rangeBox}) b->setEnabled(e.colourChoices);
    minZedit->setenabled(e.altitudeEdits);
    maxZedit->setenabled(e.altitudeEdits);
    minColBut->setEnabled(e.colourButtons);
    maxColBut->setEnabled(e.colourButtons);
    styleBut->setEnabled(e.styleSet);
    rangeCombo->setEnabled(e.styleSet);
    saveBut->setEnabled(e.save);
    openBut->setEnabled(e.chooseSurface);
}

void T3Dbitmap::drawPreview(plat::Canvas& canvas) {
    Tview* view = preview->View();
    if (!view) return;
    plat::Application::setBusyCursor(true);
    Tgrid* grid = state.grid();
    if (grid) {
        // This comes before the copies below, since it sets the range for the colour choice now in
        // force.
        state.previewRange();
        render->mincolourZ = state.settings.mincolourZ;
        render->maxcolourZ = state.settings.maxcolourZ;
        render->cr = state.settings.cr;
        toRenderer();
    }
    if (state.option == 1 && state.imageLoaded) {
        const int w = view->width(), h = view->height();
        temp = plat::Bitmap(w, h);
        temp.setPixelFormat(plat::PixelFormat::pf24bit);
        // The parts of the view outside the image stay white.
        temp.fill(0xFFFFFF);
        std::int32_t left = 0, top = 0, right = 0, bottom = 0;
        // World y grows upwards and screen y downwards, so the image's top left corner is `x1`,
        // `y2` and its bottom right one `x2`, `y1`.
        view->screenXY(x1, y2, left, top);
        view->screenXY(x2, y1, right, bottom);
        {
            // The block ends this canvas before `darkerImage` works on the scan lines of the same
            // bitmap.
            plat::Canvas tc(temp);
            tc.stretchDraw({left, top, right, bottom}, bm, {0, 0, bm.width(), bm.height()}, plat::stretchColorOnColor);
        }
        if (grid) {
            // The shading is rendered with the view's size, centre and scale, so its pixels cover
            // the same ground as those of `temp`. The image's rectangle keeps it off the white
            // surroundings.
            const double cx = (view->leftx() + view->rightx()) / 2, cy = (view->topy() + view->bottomy()) / 2;
            darkerImage(temp, rendered(w, h, cx, cy, view->mp()), {left, top, right, bottom});
        }
        temp.draw(canvas, 0, 0);
    } else if (grid) {
        // Also reached with option 1 while no image is loaded: the surface is then drawn alone,
        // straight to the preview's canvas.
        view->canvas = &canvas;
        render->Preview(*view, *grid);
    }
    plat::Application::setBusyCursor(false);
    if (dlg) dlg->bringToFront();
}

// Draws the surface off the screen through a view of its own, leaving the preview's view as it is.
// The grid is used without a test, so callers must have checked that a surface is loaded.
plat::Bitmap T3Dbitmap::rendered(int width, int height, double cx, double cy, double metres) {
    plat::Bitmap out(width, height);
    out.setPixelFormat(plat::PixelFormat::pf24bit);
    // White is neutral for the darkening: the darker of 255 and 90 is 90, so the image shows
    // unchanged where the renderer draws nothing.
    out.fill(0xFFFFFF);
    plat::Canvas canvas(out);
    Tview view;
    view.box = plat::Rect{0, 0, width, height};
    view.centrex = cx, view.centrey = cy;
    view.setmp(metres);
    view.canvas = &canvas;
    render->Preview(view, *state.grid(), false);
    return out;
}

// Returns false without a message when the surface or the image is lacking or no relief size can
// be given; only a failed write is reported.
bool T3Dbitmap::saveTo(const std::string& file) {
    Tgrid* grid = state.grid();
    if (!grid || (state.option == 1 && !state.imageLoaded)) return false;
    int w = 0, h = 0;
    double metres = 0, cx = 0, cy = 0;
    if (state.option == 0) {
        if (!state.reliefSize(w, h, metres)) return false;
        cx = (grid->minx() + grid->maxx()) / 2, cy = (grid->miny() + grid->maxy()) / 2;
    } else {
        // An image has a fixed pixel size, so the samples follow from the cell size against it
        // instead of from a user's choice. `toRenderer` must follow, or the rendering would use
        // the former number.
        state.settings.resolution = T3dShading::samplesOverImage(grid->cellsize(), mp);
        toRenderer();
        // Taking the image's own size, centre and scale makes each row of the rendering match the
        // same row of `bm`, as the loop below requires. With `x1` 2000 and `x2` 2500 the centre
        // lies at 2250.
        w = bm.width(), h = bm.height();
        metres = mp, cx = (x1 + x2) / 2, cy = (y1 + y2) / 2;
    }
    plat::Application::setBusyCursor(true);
    plat::Bitmap out = rendered(w, h, cx, cy, metres);
    if (state.option == 1) {
        for (int r = 0; r < out.height(); ++r) {
            // Row 150 of 600 gives 25. The last row gives 99, and the 0 after the loop resets the
            // display.
            setPercent(r * 100 / out.height());
            T3dShading::darker(out.scanLine(r), bm.scanLine(r), static_cast<std::size_t>(out.width()) * 3);
        }
        setPercent(0);
    }
    const bool saved = sharedBitman().savetofile(out, file, cx, cy, metres, 0.0);
    plat::Application::setBusyCursor(false);
    if (!saved) reportError(os->wd("general", "writing file failed") + ": " + sharedBitman().err());
    return saved;
}

// `top` runs down the column, and a control that does not exist takes no space. Each option has
// one of `openBut2` and `resBox`, so everything from the altitude box down stands at the same
// height in both.
void T3Dbitmap::doResize2() {
    const int w = xdivide - x;
    int top = y;
    if (openBut2) {
        openBut2->setBounds(x, top, openBut2->width(), os->gp(20));
        top += os->gp(24);
    }
    openBut->setBounds(x, top, openBut->width(), os->gp(20));
    top += os->gp(24);
    if (resBox) {
        resBox->setBounds(os->gp(120), top, os->gp(70), os->gp(20));
        top += os->gp(24);
    }
    for (const auto& [b, s] : {std::pair{altBox, altSlider}, std::pair{slopeBox, slopeSlider},
                               std::pair{directionBox, directionSlider}}) {
        b->setBounds(x, top, w, os->gp(16));
        s->setBounds(os->gp(120), top + os->gp(18), xdivide - os->gp(128), os->gp(20));
        top += os->gp(44);
    }
    for (TcheckBox* b : {standardBox, defaultbox, simpleBox}) {
        b->setBounds(x + os->gp(20), top, w - os->gp(20), os->gp(16));
        top += os->gp(24);
    }
    for (const auto& [e, c] : {std::pair{maxZedit, maxColBut}, std::pair{minZedit, minColBut}}) {
        e->setBounds(os->gp(120), top, os->gp(50), os->gp(20));
        c->setBounds(os->gp(190), top, os->gp(80), os->gp(20));
        top += os->gp(24);
    }
    rangeBox->setBounds(x + os->gp(20), top, w - os->gp(20), os->gp(16));
    top += os->gp(24);
    styleBut->setBounds(x + os->gp(40), top, styleBut->width(), os->gp(20));
    // The gap holds two texts that `Paint` places from these controls. Counted from the button's
    // top, the button ends at 20, the file name starts at 24, the list's heading at 42 and the
    // list itself at 60.
    top += os->gp(60);
    rangeCombo->setBounds(x + os->gp(40), top, w - os->gp(48), os->gp(20));
    top += os->gp(34);
    refreshBut->setBounds(x, top, refreshBut->width(), os->gp(20));
}

void T3Dbitmap::Paint(plat::Canvas& canvas) {
    T3dDlg::Paint(canvas);
    const T3dShading::Tenabled e = state.enabled();
    // The captions are painted text, not controls. Taking their height from the control beside
    // them keeps them in line after a resize, and grey marks those whose control is off.
    const auto text = [&](const plat::Control* c, const std::string& caption, bool on) {
        canvas.setFontColour(on ? 0 : kGreyText);
        canvas.textOut(x, c->boundsRect().top + os->gp(3), os->wd("actions", caption));
    };
    if (resBox) text(resBox, "Samples per cell", e.surface);
    text(altSlider, "Altitude intensity", e.altSlider);
    text(slopeSlider, "Slope intensity", e.slopeSlider);
    text(directionSlider, "Direction intensity", e.directionSlider);
    text(maxZedit, "Maximum altitude", e.altitudeEdits);
    text(minZedit, "Minimum altitude", e.altitudeEdits);
    const plat::Rect combo = rangeCombo->boundsRect();
    canvas.setFontColour(e.styleSet ? 0 : kGreyText);
    canvas.textOut(combo.left, combo.top - os->gp(18), os->wd("actions", "Ranges available in style set"));
    if (e.styleSet && !styleBut->filename().empty())
        canvas.textOut(combo.left, styleBut->boundsRect().bottom + os->gp(4), styleBut->filename());
}

void registerT3DbitmapDialog() {
    registerVecDialog("T3Dbitmap", [](int option, const std::string& caption) {
        auto* page = new T3Dbitmap(option);
        // An empty caption keeps the translated one the constructor chose for the option.
        if (!caption.empty()) page->caption = caption;
        page->display();
    });
}
