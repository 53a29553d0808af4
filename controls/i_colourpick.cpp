/*
 * Runs the chooser as one control whose children and mouse areas all feed a single state. A
 * child's event enters changed, which picks the action by sender; most actions end in setcolour or
 * setintensity, which alter the state, write it back to sliders and edits with supress raised, and
 * ask for a repaint. Mouse clicks call the same two setters directly. Painting uses two bitmaps:
 * bm holds the palette and is redrawn only by drawPalette, while basebm is composed anew for each
 * Paint.
 */
#include "controls/i_colourpick.h"

#include <algorithm>
#include <exception>

#include "controls/i_button.h"
#include "controls/i_checkbox.h"
#include "controls/i_dlg.h"
#include "controls/i_filebutton.h"
#include "controls/i_slider.h"
#include "controls/i_sliderlite.h"
#include "controls/i_textedit.h"
#include "foundation/i_Font.h"
#include "foundation/i_base_msgbox.h"
#include "foundation/i_base_os.h"
#include "foundation/i_base_round.h"
#include "platform/bitmap.h"
#include "platform/canvas.h"
#include "platform/popup_menu.h"
#include "style/i_gradient.h"
#include "style/i_style.h"

namespace {

constexpr TColor kWhite = 0xFFFFFF, kBlack = 0, kSilver = 0xC0C0C0, kBlue = 0xFF0000;
constexpr TColor kRed = 0x0000FF, kLime = 0x00FF00, kFace = 0xDCDCDC;
constexpr int kColourFileType = 130;

int channel(TColor c, int shift) { return (c >> shift) & 0xFF; }
TColor rgb(int r, int g, int b) { return r | (g << 8) | (b << 16); }
// Maps 0..255 onto the slider's 0..100 with rounding: 200 / 2.55 = 78.4 gives position 78, and
// channelOf turns that into 198.9, hence 199.
int sliderOf(TColor c, int shift) { return roundEven(channel(c, shift) / 2.55); }
int channelOf(const Tslider& s) { return std::clamp(roundEven(s.getposi() * 2.55), 0, 255); }

bSet colourFiles() {
    bSet set;
    set.set(kColourFileType);
    return set;
}

void fill(plat::Canvas& c, const plat::Rect& r, TColor colour) {
    c.setBrushStyle(plat::BrushStyle::Solid);
    c.setBrushColour(colour);
    c.fillRect(r);
}

// The clear brush leaves the inside as it is, so only the frame is drawn; the solid brush is put
// back for the drawing that follows.
void outline(plat::Canvas& c, const plat::Rect& r) {
    c.setPen(plat::solidPen(kBlack));
    c.setBrushStyle(plat::BrushStyle::Clear);
    c.rectangle(r);
    c.setBrushStyle(plat::BrushStyle::Solid);
}

}  // namespace

template <class T>
T* TcolourPick::child(T* control, int left, int top, int width, int height) {
    control->setBounds(left, top, width, height);
    return control;
}

TcolourPick::TcolourPick(plat::Control* aowner)
    : TqvControl(aowner), grad(std::make_unique<Tgradient>()), bm(std::make_unique<plat::Bitmap>()),
      basebm(std::make_unique<plat::Bitmap>()) {
    setBounds(0, 0, os->gp(560), os->gp(228));
    setColour(kFace);
    basebm->setSize(width(), height());
    palBox = {os->gp(4), os->gp(24), os->gp(4) + os->gp(354), os->gp(24) + os->gp(152)};
    bm->setSize(palBox.width(), palBox.height());
    // Needed before buildSliders, which starts the two palette sliders at the stored whiteness and
    // blackness.
    state.readPreferences();
    buildSliders();
    buildTexts();
    buildFileButtons();
    noBox = child(new TcheckBox(this), os->gp(190), os->gp(182), os->gp(120), os->gp(20));
    noBox->setCaption(os->wd("styles", "No colour"));
    noBox->setHandpoint(true);
    noBox->onClick = [this](TObject* s) { changed(s); };
    drawPalette();
    // Comes last: setcolour writes to the sliders, the edits, noBox and both file buttons, so all
    // of them must exist by now.
    setcolour(0);
}

// Defined here, where Tgradient and plat::Bitmap are complete types, as the unique_ptr members
// need for deleting them.
TcolourPick::~TcolourPick() = default;

void TcolourPick::buildSliders() {
    const int q = palBox.width() / 4;
    whiteSlide = child(new TsliderLite(this), q + os->gp(34), os->gp(4), q, os->gp(12));
    blackSlide = child(new TsliderLite(this), palBox.left + palBox.width() - q, os->gp(4), q, os->gp(12));
    for (auto [slide, most, value] : {std::tuple{whiteSlide, 75, state.whiteness}, std::tuple{blackSlide, 20, state.blackness}}) {
        slide->max = most;
        slide->units = "%";
        slide->backColour = kFace;
        slide->setPos(value);
        // Attached after setPos, so the starting value is not written back to the settings.
        // Tracking and change share the handler, so the palette follows the drag.
        slide->onChange = slide->onTrack = [this](TObject* s) { changed(s); };
    }
    const int left = os->gp(368);
    Tslider** rgbSlides[] = {&rslide, &gslide, &bslide};
    const TColor bars[] = {kRed, kLime, kBlue};
    for (int i = 0; i < 3; ++i) {
        Tslider* s = child(new Tslider(this), left, os->gp(20) + i * os->gp(36), os->gp(180), os->gp(24));
        s->barcolour = bars[i];
        *rgbSlides[i] = s;
    }
    islide = child(new Tslider(this), left, os->gp(20) + 3 * os->gp(36), os->gp(180), os->gp(20));
    for (Tslider* s : {rslide, gslide, bslide, islide}) {
        s->format = 2;
        s->layout();
        s->onChange = [this](TObject* sender) { changed(sender); };
    }
}

void TcolourPick::buildTexts() {
    const plat::Rect i = islide->boundsRect();
    rgbEdit = child(new Tedit(this), i.left - os->gp(74), i.bottom + os->gp(46), os->gp(70), os->gp(16));
    hexedit = child(new Tedit(this), i.left - os->gp(74), i.bottom + os->gp(60), os->gp(70), os->gp(16));
    for (Tedit* e : {rgbEdit, hexedit}) {
        e->setColour(kFace);
        e->setFontColour(kBlue);
        e->setFontSize(8);
        e->onChange = [this](TObject* s) { changed(s); };
    }
    // The buttons are placed in plain pixels below the slider, with a gap of one between them: 26
    // + 25 = 51, and the second starts at 52. selbox begins at their right edge.
    upBut = child(new Tbutton(this), i.left, i.bottom + 26, 13, 25);
    downBut = child(new Tbutton(this), i.left, i.bottom + 52, 13, 25);
    upBut->option = 5;
    downBut->option = 6;
    upBut->setHint(os->wd("general", "lighter"));
    downBut->setHint(os->wd("general", "darker"));
    for (Tbutton* b : {upBut, downBut}) {
        b->autoSize = false;
        b->onClick = [this](TObject* s) { changed(s); };
    }
    const int end = i.left + barEnd();
    selbox = {i.left + upBut->width(), i.bottom + os->gp(28), end, i.bottom + os->gp(75)};
    oldBox = {end + 8, i.bottom + os->gp(28), i.right - 4, i.bottom + os->gp(55)};
    intensityBox = {i.left, i.bottom + os->gp(6), end, i.bottom + os->gp(12)};
}

void TcolourPick::buildFileButtons() {
    openBut = new TopenFileButton(this, "colours", kColourFileType, colourFiles());
    saveBut = new TsaveFileButton(this, "colours", kColourFileType, colourFiles());
    openBut->setCaption(os->wd("styles", "Load saved colour"));
    saveBut->setCaption(os->wd("styles", "Save colour to file"));
    // The entry is offered only if a map colour exists while the chooser is built; fileChosen and
    // drawMenuSwatch rely on that when they take lastcolour for it.
    if (styleman && styleman->lastcolour >= 0)
        openBut->files.customList.add(os->wd("styles", "Colour selected from map"), mapColourEntry);
    const int w = std::max(openBut->width(), saveBut->width());
    int top = os->gp(184);
    for (TopenFileButton* b : {static_cast<TopenFileButton*>(openBut), static_cast<TopenFileButton*>(saveBut)}) {
        b->indent = 20;
        b->setBounds(os->gp(4), top, w, os->gp(20));
        top += os->gp(22);
        b->onResult = [this](TObject* s) { changed(s); };
        b->onDrawItem = [this](plat::Object* item, plat::Canvas& c, const plat::Rect& r, bool) {
            drawMenuSwatch(item, c, r);
        };
    }
}

// Measured from islide's left edge, not from the chooser's; callers add the left themselves.
int TcolourPick::barEnd() const { return islide->barRight(); }

// The public overloads differ only in the showModal call they hand in, and withNoColour has to be
// set before. Changes stay in the state whatever the result, so false is the caller's sign not to
// use them.
bool TcolourPick::execute(const std::function<int(TQVdlg&)>& show) {
    TQVdlg dlg(this);
    dlg.setCaption(os->wd("general", "Choose colour"));
    // Qualified, because colour() of this class is the chosen colour and hides the control's own.
    dlg.setColour(plat::Control::colour());
    noBox->setVisible(withNoColour);
    return show(dlg) == 1;
}

bool TcolourPick::execute() {
    return execute([this](TQVdlg& dlg) { return dlg.showModal(this); });
}

bool TcolourPick::execute(const plat::Rect& ownerBox) {
    return execute([this, ownerBox](TQVdlg& dlg) { return dlg.showModal(ownerBox, this); });
}

bool TcolourPick::execute(plat::Control& ownerBut) {
    return execute([this, &ownerBut](TQVdlg& dlg) { return dlg.showModal(ownerBut, this); });
}

void TcolourPick::setcolour(TColor value) {
    // While it is raised, changed ignores events that the writes to the children may cause. The
    // catch lets the code reach the line that lowers it.
    supress = true;
    try {
        state.setColour(value);
        setNoColour(value == -1);
        showColour();
    } catch (const std::exception&) {
        errmsg("TcolourPick, set colour failed");
    }
    supress = false;
    invalidate();
}

void TcolourPick::setintensity(int value) {
    // The former value is put back at the end, so a call made while events are already suppressed
    // does not let them through again.
    const bool was = supress;
    supress = true;
    try {
        state.setIntensity(value);
        islide->setposi(state.fintensity);
        showColour();
    } catch (const std::exception&) {
        errmsg("TcolourPick, set intensity failed");
    }
    supress = was;
    invalidate();
}

void TcolourPick::setColourStr(const std::string& text) {
    TcolourChoice read;
    read.setColourStr(text);
    setintensity(read.fintensity);
    setcolour(read.fcolour);
}

// Leaves fcolour alone, so ticking and unticking the box brings the same colour back. The edits
// stay enabled: a valid typed colour runs through setcolour, which clears the flag and enables the
// sliders again.
void TcolourPick::setNoColour(bool value) {
    state.fNoColour = value;
    noBox->setchecked(value);
    for (Tslider* s : {rslide, gslide, bslide, islide}) {
        s->setEnabled(!value);
        s->invalidate();
    }
    openBut->setEnabled(!value);
    saveBut->setEnabled(!value);
    invalidate();
}

// The sliders' bars and positions and the texts for the state's colour.
void TcolourPick::showColour() {
    // With -1 all three channels would read 255; taken as 0, the sliders stand at black instead.
    const TColor c = std::max(state.fcolour, 0);
    const int r = channel(c, 0), g = channel(c, 8), b = channel(c, 16);
    // Each bar runs over its own channel while the other two keep their value: for 255:128:0 the
    // green bar goes from 255:0:0 to 255:255:0.
    const std::pair<TColor, TColor> ends[] = {{rgb(0, g, b), rgb(255, g, b)},
                                              {rgb(r, 0, b), rgb(r, 255, b)},
                                              {rgb(r, g, 0), rgb(r, g, 255)}};
    Tslider* slides[] = {rslide, gslide, bslide};
    for (int i = 0; i < 3; ++i) {
        slides[i]->bargrad1 = ends[i].first;
        slides[i]->bargrad2 = ends[i].second;
        slides[i]->barIntensity = state.fintensity;
        slides[i]->setposi(sliderOf(c, 8 * i));
    }
    islide->setposi(state.fintensity);
    islide->barcolour = c;
    showTexts();
}

void TcolourPick::showTexts() {
    rgbEdit->settext(state.rgbText());
    hexedit->settext(state.hexText());
    // Clears the maroon that typed sets for a text it could not read.
    for (Tedit* e : {rgbEdit, hexedit}) e->setFontColour(kBlue);
}

void TcolourPick::changed(TObject* sender) {
    // Without this test a slider just set could be read back with its rounding: channel 200 stands
    // at 78 and would return as 199.
    if (supress) return;
    if (sender == rslide || sender == gslide || sender == bslide) {
        setcolour(rgb(channelOf(*rslide), channelOf(*gslide), channelOf(*bslide)));
    } else if (sender == islide) {
        setintensity(islide->getposi());
    } else if (sender == rgbEdit) {
        typed(*rgbEdit, &TcolourChoice::readRGB);
    } else if (sender == hexedit) {
        typed(*hexedit, &TcolourChoice::readHex);
    } else if (sender == noBox) {
        setNoColour(noBox->checked());
    } else if (sender == saveBut) {
        if (!TcolourChoice::writeColourFile(saveBut->filename(), state.fcolour, state.fintensity))
            errmsg("Could not save " + saveBut->filename());
    } else if (sender == openBut) {
        fileChosen(*openBut);
    } else if (sender == upBut) {
        setcolour(state.lighter());
    } else if (sender == downBut) {
        setcolour(state.darker());
    } else if (sender == whiteSlide) {
        // The state stores the value and finds the spot; bm still holds the old shades until
        // drawPalette runs.
        state.setWhiteness(whiteSlide->getPosi());
        drawPalette();
    } else if (sender == blackSlide) {
        state.setBlackness(blackSlide->getPosi());
        drawPalette();
    }
    invalidate();
}

// Both edits share this through a pointer to the matching reader. Unreadable text only turns
// maroon, and the state keeps its colour.
void TcolourPick::typed(Tedit& edit, bool (*read)(const std::string&, TColor&)) {
    TColor c = 0;
    if (!read(edit.gettext(), c)) {
        edit.setFontColour(rgbMaroon);
        return;
    }
    // The text stands for the finished colour, so the intensity becomes 100 and adds no tint. This
    // call already rewrites both edits, which is why the text is read into c first.
    setintensity(100);
    setcolour(c);
}

void TcolourPick::fileChosen(TopenFileButton& button) {
    // The map entry is recognised by its translated caption, the same os->wd text under which
    // buildFileButtons added it.
    if (button.filename() == os->wd("styles", "Colour selected from map")) {
        setintensity(100);
        setcolour(styleman->lastcolour);
    } else {
        TColor c = 0;
        int i = 100;
        TcolourChoice::readColourFile(button.filename(), c, i);
        setintensity(i);
        setcolour(c);
    }
    drawPalette();
}

void TcolourPick::drawPalette() {
    plat::Canvas c(*bm);
    const int w = bm->width(), h = bm->height();
    // Neighbours use the same rounded edge, so no gap appears: at a width of 354, column 3 runs
    // from 42 to 57 and column 4 from 57 to 71.
    for (int col = 0; col < TcolourChoice::columns; ++col)
        for (int row = 0; row < TcolourChoice::rows; ++row)
            fill(c,
                 {roundEven(col * double(w) / 25), roundEven(row * double(h) / 5), roundEven((col + 1) * double(w) / 25),
                  roundEven((row + 1) * double(h) / 5)},
                 state.paletteColour(col, row));
    state.findSpot();
    invalidate();
}

void TcolourPick::Paint(plat::Canvas& canvas) {
    // The size follows the control at each paint. Composing the picture off screen and copying it
    // once avoids flicker.
    basebm->setSize(width(), height());
    plat::Canvas c(*basebm);
    paintChooser(c);
    canvas.copyRect(clientRect(), *basebm, clientRect(), plat::Canvas::srcCopy);
}

void TcolourPick::paintChooser(plat::Canvas& c) {
    fill(c, clientRect(), kFace);
    c.copyRect(palBox, *bm, {0, 0, bm->width(), bm->height()}, plat::Canvas::srcCopy);
    if (state.hasSpot()) {
        // The added half puts the mark in the middle of the cell: at a palette width of 354, spotx
        // 2 gives 14.16 x 2.5 = 35.4, so 35 pixels from the left.
        const int x = palBox.left + roundEven(palBox.width() / 25.0 * (state.spotx + 0.5));
        const int y = palBox.top + roundEven(palBox.height() / 5.0 * (state.spoty + 0.5));
        c.setPen(plat::solidPen(kBlack));
        c.setBrushColour(kWhite);
        c.ellipse({x - 3, y - 3, x + 4, y + 4});
    }
    outline(c, palBox);
    useInterfaceFont(c);
    drawSliderCaptions(c);
    drawIntensityStrip(c);
    fill(c, selbox, state.fNoColour ? kWhite : state.fadedColour());
    c.setFontColour(kBlack);
    fontman->CaptionT(c, selbox, os->wd("styles", "Selected colour"));
    // A negative oldColour means there is no previous colour; the mouse methods make the same
    // test, so the empty area does not react.
    if (oldColour >= 0) {
        fill(c, oldBox, Tos::FadeColour(kWhite, oldColour, oldIntensity));
        outline(c, oldBox);
        c.setFontColour(Tos::FadeColour(dlgColour, kBlack, 40));
        fontman->CaptionT(c, oldBox, os->wd("styles", "Previous"));
    }
    c.setFontColour(kBlack);
    fontman->CaptionL(c, whiteSlide->boundsRect(), os->wd("styles", "Palette whiteness"));
    fontman->CaptionL(c, blackSlide->boundsRect(), os->wd("styles", "blackness"));
}

void TcolourPick::drawSliderCaptions(plat::Canvas& c) {
    const std::pair<Tslider*, std::pair<const char*, TColor>> captions[] = {
        {rslide, {"Red", kRed}}, {gslide, {"Green", 0x008000}}, {bslide, {"Blue", kBlue}}, {islide, {"Intensity", kBlack}}};
    for (const auto& [slide, caption] : captions) {
        c.setFontColour(state.fNoColour ? kSilver : caption.second);
        fontman->CaptionT(c, slide->boundsRect(), os->wd("styles", caption.first));
    }
}

void TcolourPick::drawIntensityStrip(plat::Canvas& c) {
    const plat::Rect i = islide->boundsRect();
    // Taken from the slider's present bounds, so the mouse tests use the strip as last drawn.
    intensityBox = {i.left, i.bottom + os->gp(6), i.left + barEnd(), i.bottom + os->gp(12)};
    grad->gradBoxH(c, intensityBox, kWhite, std::max(state.fcolour, 0));
    // With barEnd() at 150 and an intensity of 40 the marker's tip lies 60 pixels from the left,
    // just above the strip.
    const int x = i.left + roundEven(barEnd() * state.fintensity / 100.0);
    const int y = i.bottom + os->gp(2);
    c.setPen(plat::solidPen(kBlack));
    c.polyline({{x - os->gp(3), y}, {x, i.bottom + os->gp(5)}, {x + os->gp(3), y}});
}

// The caption doubles as the file name, so each drawing reads that file; a caption that names no
// file shows as black at 100.
void TcolourPick::drawMenuSwatch(plat::Object* item, plat::Canvas& canvas, const plat::Rect& r) {
    const auto* menuItem = dynamic_cast<plat::MenuItem*>(item);
    if (!menuItem) return;
    TColor base = 0;
    int tint = 100;
    if (menuItem->caption == os->wd("styles", "Colour selected from map"))
        base = styleman->lastcolour;
    else
        TcolourChoice::readColourFile(menuItem->caption, base, tint);
    const int side = r.height() - 2;
    const plat::Rect square{r.left + 1, r.top + 1, r.left + 1 + side, r.top + 1 + side};
    // The upper half shows the base colour, the lower half its tint; a side of 17 splits into 8
    // and 9 rows.
    fill(canvas, {square.left, square.top, square.right, square.top + side / 2}, base);
    fill(canvas, {square.left, square.top + side / 2, square.right, square.bottom}, Tos::FadeColour(kWhite, base, tint));
    outline(canvas, square);
}

void TcolourPick::MouseMove(plat::ShiftState shift, int x, int y) {
    TqvControl::MouseMove(shift, x, y);
    const bool over = Tos::PtInRect(palBox, x, y) || Tos::PtInRect(intensityBox, x, y) ||
                      (oldColour >= 0 && Tos::PtInRect(oldBox, x, y));
    setCursor(over ? plat::Cursor::HandPoint : plat::Cursor::Default);
}

void TcolourPick::MouseUp(plat::MouseButton button, plat::ShiftState shift, int x, int y) {
    TqvControl::MouseUp(button, shift, x, y);
    if (Tos::PtInRect(palBox, x, y)) {
        // Reverses the cell layout: 100 pixels from the left at a width of 354 give 100 / 14.16 =
        // 7.06, column 7. The limits 24 and 4 catch a point on the far edge.
        const int column = std::min(24, int((x - palBox.left) / (palBox.width() / 25.0)));
        const int row = std::min(4, int((y - palBox.top) / (palBox.height() / 5.0)));
        setcolour(state.paletteColour(column, row));
    } else if (Tos::PtInRect(intensityBox, x, y) && intensityBox.width() > 0) {
        // Reverses the marker's placing: 60 of 150 pixels give 40. The width test above prevents a
        // division by zero.
        setintensity(roundEven((x - intensityBox.left) * 100.0 / intensityBox.width()));
    } else if (oldColour >= 0 && Tos::PtInRect(oldBox, x, y)) {
        setintensity(oldIntensity);
        setcolour(oldColour);
    }
}
