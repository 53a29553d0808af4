/*
 * A dialogue page on which the user sets reference points on an image, gives their map positions
 * or other values, and saves a calibration or a changed copy. openFile loads the image and fills
 * pt and values; the edit boxes and mouse handlers then change those two, and updateSaveButtons
 * offers the save that fits. Saving hands them to calibrationOf or TcalibImage. Points are kept in
 * file pixels, and ppp, set when the preview redraws, turns screen distances into file pixels.
 * With asVector set, openFile just records the name, and the image and point handlers do nothing.
 */
#include "raster_tools/p_calibPage.h"

#include <cmath>

#include "controls/i_button.h"
#include "controls/i_checkbox.h"
#include "controls/i_messages.h"
#include "controls/i_preview.h"
#include "controls/i_textedit.h"
#include "exchange/p_vecFile_picker.h"
#include "foundation/i_Font.h"
#include "foundation/i_base_os.h"
#include "foundation/i_base_report.h"
#include "foundation/i_base_units.h"
#include "platform/bitmap.h"
#include "platform/canvas.h"
#include "platform/image_limits.h"
#include "raster/i_BitBase.h"
#include "raster/i_BitCalibrate.h"
#include "raster/i_BitMan.h"
#include "raster_tools/p_bitmapOps.h"
#include "raster_tools/p_calibImage.h"
#include "raster_tools/p_reducedView.h"
#include "vector/i_Dra_layer.h"

namespace {

// Colours hold red in the low byte and blue in the high one.
constexpr int kRed = 0x0000FF, kNavy = 0x800000, kWhite = 0xFFFFFF;

}  // namespace

TcalibPage::TcalibPage(bool vector)
    : TbitmapPage("calibrate"),
      asVector(vector),
      option(vector ? 3 : 2),
      rawbm(std::make_unique<plat::Bitmap>()),
      openbut(vector ? new TvecOpenFileButton(this, "vector", 1, fileTypes({1, 6, 7}))
                     : new TvecOpenFileButton(this, "raster", 4, fileTypes({3, 4, 5}))),
      dEdit(new Tedit(this)),
      dpiEdit(new Tedit(this)),
      xEdit(new Tedit(this)),
      yEdit(new Tedit(this)),
      delBut(new Tbutton(this)),
      saveFileBut(vector ? new TvecSaveFileButton(this, "vector", 1, fileTypes({1}))
                         : new TvecSaveFileButton(this, "raster", 4, fileTypes({3, 4, 5}))) {
    openbut->setCaption(wd("Choose file to calibrate"));
    openbut->onResult = [this](TObject*) { openFile(openbut->filename()); };
    // The boxes stay hidden until there is a file or a point for them to describe. Each handler
    // copies its own e, so typed can tell which box changed.
    for (Tedit* e : {dEdit, dpiEdit, xEdit, yEdit}) {
        e->setVisible(false);
        e->onChange = [this, e](TObject*) { typed(e); };
    }
    delBut->setVisible(false);
    delBut->onClick = [this](TObject*) { deletePoint(); };
    saveFileBut->setCaption(wd(vector ? "Save modified file as" : "Save modified image as"));
    saveFileBut->setVisible(false);
    saveFileBut->onResult = [this](TObject*) { saveModified(saveFileBut->filename()); };
    // saveBut and qvBox exist on the raster page alone, so code that both kinds of page reach has
    // to test for them or leave early when asVector is set.
    if (!vector) {
        qvBox = new TcheckBox(this);
        qvBox->setCaption(wd("Use Quorvale calibration"));
        qvBox->setHint(wd("Use \"Quorvale calibration\" rather than a separate world file"));
        qvBox->setColour(dlgColour);
        qvBox->setEnabled(false);
        saveBut = new Tbutton(this);
        saveBut->setCaption(wd("Save calibration"));
        saveBut->setEnabled(false);
        saveBut->onClick = [this](TObject*) { saveCalibration(); };
    }
    // Splits the controls on the left from the preview, and widens when a long caption makes the
    // open button wider than the usual column.
    xdivide = std::max(os->gp(300), openbut->width() + os->gp(8));
}

// Defined in this file, where types held by unique_ptr, such as plat::Bitmap, are complete, as
// deleting them requires.
TcalibPage::~TcalibPage() = default;

TqvDialogue* TcalibPage::display() {
    const plat::Rect area = os->workarea();
    return TbitmapPage::display(area.width() - 100, area.height() - 150,
                                os->wd("raster", "Calibrate bitmap") + ": " + BitOpName(option),
                                area.width() - os->gp(200), area.height() - os->gp(200));
}

// top runs down the left column, and a row is used up just for the boxes the current method has.
// Methods that have no use for dEdit or dpiEdit leave its bounds alone, as setLast keeps it hidden
// there.
void TcalibPage::doLayout() {
    const int x = os->gp(4), row = os->gp(24), editX = os->gp(80), editW = os->gp(80), rowH = os->gp(20);
    openbut->setBounds(x, x, openbut->width(), rowH);
    int top = x + row;
    dEdit->leftCaption = option == 1 ? wd("Scale") + "  1:" : option == 2 ? wd("Distance AB") : wd("Image width");
    dpiEdit->leftCaption = os->wd("units", "d.p.i.");
    xEdit->leftCaption = option == 4 ? wd("Left X") : os->wd("units", "X ordinate");
    yEdit->leftCaption = option == 4 ? wd("Bottom Y") : os->wd("units", "Y ordinate");
    if (option == 1 || option == 2) {
        dEdit->setBounds(editX, top, editW, rowH);
        top += row;
    }
    if (option == 1) {
        dpiEdit->setBounds(editX, top, editW, rowH);
        top += row;
    }
    top += os->gp(8);
    if (option != 4) {
        const int side = xdivide - 1 - 2 * x;
        // The magnifier is square: with xdivide 300 and x 4 its side is 291. Method 4 has no
        // points and gets an empty box, which drawMagnifier, Paint and MouseDown take as no
        // magnifier.
        detailBox = {x, top + os->gp(16), x + side, top + os->gp(16) + side};
        top = detailBox.bottom + os->gp(8);
    } else {
        detailBox = {};
    }
    xEdit->setBounds(editX, top, editW, rowH);
    yEdit->setBounds(editX, top + row, editW, rowH);
    top += 2 * row;
    // For method 4 the width goes below the left and bottom edges instead of at the top.
    if (option == 4) {
        dEdit->setBounds(editX, top, editW, rowH);
        top += row;
    }
    delBut->setBounds(os->gp(24), top, delBut->width(), rowH);
    top += row;
    rotateBox = {x, top, xdivide - x, top + row};
    const int foot = height() - 2 * row;
    if (qvBox) qvBox->setBounds(x, foot, qvBox->getNwidth(), rowH);
    if (saveBut) saveBut->setBounds(x, foot + row, saveBut->width(), rowH);
    // Takes the same place as saveBut, since updateSaveButtons shows one or the other.
    saveFileBut->setBounds(x, foot + row, saveFileBut->width(), rowH);
    // Method 4 has no point to select, so setLast will not bring these boxes up.
    if (option == 4 && !fname.empty())
        for (Tedit* e : {xEdit, yEdit, dEdit}) e->setVisible(true);
    reenter();
}

// Connects the preview to this page and puts back the view that redrawImage kept. The view must be
// restored before the redraw; an image width of 0 means that none has been kept yet.
void TcalibPage::reenter() {
    preview->onRedraw = [this](plat::Canvas& c) { redrawImage(c); };
    // The points are drawn over the image as a separate step, so RepaintImage can move them
    // without the image being stretched again.
    preview->onRepaint = [this](TObject*) { drawPoints(); };
    preview->onDown = [this](TObject*, plat::MouseButton b, plat::ShiftState, int x, int y) {
        if (b == plat::MouseButton::Left) press(x, y);
    };
    preview->onMove = [this](TObject*, plat::ShiftState, int x, int y) { move(x, y); };
    preview->onUp = [this](TObject*, plat::MouseButton b, plat::ShiftState, int x, int y) {
        if (b == plat::MouseButton::Left) release(x, y);
    };
    if (!fname.empty() && !asVector) preview->margin = w / 20;
    if (state.imagewidth > 0) preview->setState(state);
    placePreview();
    preview->redraw();
}

bool TcalibPage::openFile(const std::string& filename) {
    if (asVector) {
        fname = filename;
        if (!g) g = std::make_unique<TgobArray>();
        invalidate();
        return true;
    }
    int fw = 0, fh = 0;
    // Loads into a local bitmap, so a file that fails leaves the page's current image, points and
    // values as they were.
    auto loaded = std::make_unique<plat::Bitmap>();
    TbitMan& man = sharedBitman();
    const auto refused = [](const std::string& why) {
        reportError(why.empty() ? os->wd("general", kInvalidValues) : why);
        return false;
    };
    if (!getWidthHeight(filename, fw, fh)) return refused("");  // the manager's last error is another file's
    TreducedView view;  // an image beyond the limit shown reduced
    const bool whole = plat::fitsImageLimit(fw, fh);
    if (whole ? !man.GetAsBmp(*loaded, filename) : !view.load(filename, *loaded))
        return refused(whole ? man.err() : view.err);
    // File pixels to one pixel of the loaded bitmap. When the image is loaded whole, view.load is
    // not called and the default factor stands.
    shownFactor = view.factor;
    // The selection is dropped before pt is replaced, because lastHit indexes the old list.
    setLast(-1);
    values.dpi = 300;
    values.scale = 10000;
    fname = filename;
    // The size of the file, not of the possibly reduced bitmap: points and calibrations are
    // reckoned in file pixels.
    w = fw;
    h = fh;
    rawbm = std::move(loaded);
    preview->setWid(w);
    preview->setHei(h);
    preview->margin = static_cast<int>(std::lround(w / 20.0));
    // Method 6 keeps the user's points from one file to the next and resets their map positions to
    // the new height; other methods start from their own set.
    if (option == 6) {
        defaultMapPositions(pt, h);
    } else {
        pt = placedPoints(option, w, h);
    }
    if (option == 4) {
        values.leftX = 0;
        values.bottomY = 0;
        // A width of w metres amounts to 1 metre a pixel.
        values.distance = w;
    }
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0, mp = 0;
    // A calibration already on the file replaces the defaults just set. This comes before the
    // boxes are filled, so they show its values.
    if (getCalibration(filename, x1, y1, x2, y2, mp)) {
        calibratedMapPositions(pt, h, x1, y1, mp);
        calibratedValues(option, values, x1, y1, x2, mp);
    }
    if (option == 1) {
        dpiEdit->settext(std::to_string(static_cast<long long>(std::lround(values.dpi))));
        dEdit->settext(os->DoubleToString(values.scale, 2));
    }
    if (option == 4) {
        xEdit->settext(units->LinearDim(values.leftX, 2));
        yEdit->settext(units->LinearDim(values.bottomY, 2));
        dEdit->settext(units->LinearDim(values.distance, 2));
        for (Tedit* e : {xEdit, yEdit, dEdit}) e->setVisible(true);
    }
    // No null test is needed, as the vector page returned near the top.
    saveBut->setEnabled(true);
    qvBox->setEnabled(true);
    saveFileBut->files.defaultext = os->getFileType(filename);
    if (option == 6) {  // until a point is added or deleted, also with points kept from an earlier file
        saveBut->setVisible(false);
        saveFileBut->setVisible(true);
        saveFileBut->setEnabled(false);
    } else {
        updateSaveButtons();
    }
    // Selecting A fills the X and Y boxes, and for method 2 the distance as well, so it has to
    // follow the loading of values.
    if (!pt.empty()) setLast(0);
    preview->ZoomToExtentPlus();
    invalidate();
    return true;
}

// An index outside pt counts as no selection. Deselecting leaves the distance and d.p.i. boxes as
// they are.
void TcalibPage::setLast(int index) {
    lastHit = index >= 0 && index < static_cast<int>(pt.size()) ? index : -1;
    const bool selected = lastHit >= 0;
    if (option != 4) {
        // For method 2 the position of B is not asked for, since calibrationOf uses A's map
        // position and the typed distance. Method 4 keeps both boxes for its edges whatever is
        // selected.
        xEdit->setVisible(selected && !(option == 2 && lastHit == 1));
        yEdit->setVisible(xEdit->visible());
    }
    delBut->setVisible(selected && option == 6);
    if (selected) {
        xEdit->settext(units->LinearDim(pt[lastHit].wx, 2));
        yEdit->settext(units->LinearDim(pt[lastHit].wy, 2));
        dEdit->setVisible(option == 1 || option == 2 || option == 4);
        dpiEdit->setVisible(option == 1);
        if (option == 2) showDistance();
        if (option == 6) delBut->setCaption(wd("Delete reference point") + " " + pointLabel(lastHit));
    }
    invalidate();
}

void TcalibPage::showDistance() { dEdit->settext(units->LinearDim(values.distance, 2)); }

void TcalibPage::typed(Tedit* edit) {
    const std::string text = edit->gettext();
    const bool numeric = os->IsNumeric(text);
    // Text that is not a number marks the box and leaves the last good value in force.
    edit->setvalid(numeric);
    if (!numeric) return;
    if (edit == xEdit || edit == yEdit) {
        // Lengths are typed in the user's unit and converted here; the scale and d.p.i. are plain
        // numbers and are read as they stand.
        const double v = units->LinearValue(text);
        if (option == 4) (edit == xEdit ? values.leftX : values.bottomY) = v;
        else if (lastHit >= 0) (edit == xEdit ? pt[lastHit].wx : pt[lastHit].wy) = v;
        // A new map position can change the rotation, and with it the save button that method 3
        // needs.
        updateSaveButtons();
    } else if (edit == dEdit) {
        if (option == 1) values.scale = os->StrToDouble(text);
        else values.distance = units->LinearValue(text);
        // The distance is also written on the line from A to B, which has to be drawn again.
        if (option == 2) preview->RepaintImage();
    } else if (edit == dpiEdit) {
        values.dpi = os->StrToDouble(text);
    }
}

double TcalibPage::rotation() const { return pt.size() >= 2 ? calibRotation(pt[0], pt[1]) : 0; }

// Chooses between writing a calibration for the image as it is and writing a new image. Methods 1,
// 2 and 4 pass through unchanged.
void TcalibPage::updateSaveButtons() {
    if (asVector || fname.empty()) return;
    if (option == 3 && pt.size() >= 2) {
        // Exactly 0 is required: a calibration has no place for a turn, so even a slight one calls
        // for a turned copy.
        const bool turned = rotation() != 0;
        saveBut->setVisible(!turned);
        saveFileBut->setVisible(turned);
        saveFileBut->setEnabled(turned);
        invalidate(rotateBox);
    } else if (option == 5) {
        saveBut->setVisible(false);
        saveFileBut->setVisible(true);
        saveFileBut->setEnabled(true);
    } else if (option == 6) {
        // multiPointStart takes its scale and rotation from the first two points and refuses
        // fewer.
        saveFileBut->setEnabled(pt.size() >= 2);
    }
}

// A point being dragged is shown at its offset while pt keeps the old position until release. At
// zoom 0.25 ppp is 4, so 10 screen pixels move it 40 file pixels.
xyrec TcalibPage::shownAt(int index) const {
    const TcalibPt& p = pt[static_cast<std::size_t>(index)];
    if (dragging && index == hitMode) return {p.px + dragx * ppp, p.py + dragy * ppp};
    return {p.px, p.py};
}

void TcalibPage::press(int x, int y) {
    if (fname.empty() || asVector) return;
    dragging = true;
    downx = x;
    downy = y;
    dragx = dragy = 0;
    // hitMode was found by move while no button was down, so a press on a point selects it and a
    // press elsewhere keeps the selection.
    if (hitMode >= 0) setLast(hitMode);
}

void TcalibPage::move(int x, int y) {
    if (fname.empty() || asVector) return;
    if (!dragging) {
        hitMode = -1;
        double ix = 0, iy = 0;
        preview->ImageXY(ix, iy, x, y);
        // The reach is 8 screen pixels whatever the zoom: at ppp 4 that is 32 file pixels. The
        // loop stops at the first hit, so of two overlapping points the earlier one is taken.
        for (std::size_t i = 0; i < pt.size() && hitMode < 0; ++i)
            if (std::abs(pt[i].px - ix) <= 8 * ppp && std::abs(pt[i].py - iy) <= 8 * ppp) hitMode = static_cast<int>(i);
        preview->setCursor(hitMode >= 0 ? plat::Cursor::HandPoint : plat::Cursor::Default);
        return;
    }
    dragx = x - downx;
    dragy = y - downy;
    if (hitMode >= 0) {
        preview->RepaintImage();
        invalidate(detailBox);
    } else {
        // With no point under the press the entire view is dragged, and drawPoints shifts the
        // points by the same offset.
        int px = dragx, py = dragy;
        preview->Drag(px, py);
    }
}

void TcalibPage::release(int x, int y) {
    if (!dragging) return;
    dragging = false;
    dragx = x - downx;
    dragy = y - downy;
    if (hitMode >= 0) {
        // Moves the pixel position and leaves the map position alone, which is how dragging
        // changes the calibration. The offset is then cleared so that it is not counted twice.
        pt[hitMode].px += dragx * ppp;
        pt[hitMode].py += dragy * ppp;
        dragx = dragy = 0;
        if (option == 3) updateSaveButtons();
        preview->RepaintImage();
        invalidate();
        return;
    }
    // Tested before panning, so that a click with a slight shake still adds a point.
    if (option == 6 && releaseAddsPoint(dragx, dragy)) {
        TcalibPt p;
        preview->ImageXY(p.px, p.py, x, y);
        p.wx = p.px;
        p.wy = h - p.py;
        pt.push_back(p);
        // setLast checks its index against pt, so the point has to be in the list first.
        setLast(static_cast<int>(pt.size()) - 1);
        updateSaveButtons();
        dragx = dragy = 0;
        preview->RepaintImage();
        return;
    }
    // Negative because the view moves against the drag: pulling the image to the right shows what
    // lies to its left.
    preview->Pan(-dragx * ppp, -dragy * ppp);
    dragx = dragy = 0;
}

void TcalibPage::deletePoint() {
    if (option != 6 || lastHit < 0) return;
    // Later points move down one and take new labels: with B gone, C becomes B. Removing A or B
    // therefore also changes the pair that multiPointStart measures from.
    pt.erase(pt.begin() + lastHit);
    setLast(-1);
    updateSaveButtons();
    preview->RepaintImage();
}

// The vector page has no such box, and a tick on a disabled box does not count.
bool TcalibPage::ownRecord() const { return qvBox && qvBox->getenabled() && qvBox->checked(); }

bool TcalibPage::refuse(const std::string& reason) {
    // The comparison is by text, as reason is a std::string. The two known terms are looked up in
    // the interface text, and other reasons are reported as they stand.
    reportError(reason == kInvalidValues || reason == kTooLarge ? os->wd("general", reason) : reason);
    return false;
}

bool TcalibPage::saveCalibration() {
    if (fname.empty() || asVector) return false;
    TcalibResult r;
    std::string why;
    // Also turns away methods 5 and 6, for which calibrationOf has no single scale and corner.
    if (!calibrationOf(option, pt, w, h, values, r, why)) return refuse(why);
    TcalibImage work;
    if (!work.saveCalibration(fname, w, h, r, ownRecord())) return refuse(work.reason);
    done();
    return true;
}

bool TcalibPage::saveModified(const std::string& target) {
    if (fname.empty() || asVector) return false;
    TcalibImage work;
    bool ok = false;
    if (option == 3) {
        TcalibResult r;
        std::string why;
        // The turned copy needs the scale and corner as well as the angle, so the same calculation
        // runs before the image is made.
        if (!calibrationOf(3, pt, w, h, values, r, why)) return refuse(why);
        ok = work.saveTurned(fname, pt, r, rotation(), target, ownRecord());
    } else if (option == 5) {
        ok = work.saveFourCorners(fname, pt, target, ownRecord());
    } else if (option == 6) {
        ok = work.saveManyPoints(fname, pt, target, ownRecord());
        // Keeps the ground distance from A to B, as calibrationOf does for method 3.
        if (ok) values.distance = std::hypot(pt[1].wx - pt[0].wx, pt[1].wy - pt[0].wy);
    }
    // Stopping the work is the user's choice, so it returns false with no error message.
    if (!ok) return work.aborted ? false : refuse(work.reason);
    done();
    return true;
}

void TcalibPage::redrawImage(plat::Canvas& canvas) {
    if (!fname.empty() && !asVector && rawbm->width() > 0) {
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        preview->CanvasXY(0, 0, x0, y0);
        // CanvasXY takes file pixels, so the size of a reduced bitmap is scaled back up: 5000
        // pixels at factor 4 cover 20000.
        preview->CanvasXY(rawbm->width() * shownFactor, rawbm->height() * shownFactor, x1, y1);
        canvas.stretchDraw({x0, y0, x1, y1}, *rawbm, {0, 0, rawbm->width(), rawbm->height()}, plat::stretchColorOnColor);
        // File pixels to one screen pixel. Hit tests, drags and the magnifier depend on it, so it
        // is renewed whenever the image is drawn.
        ppp = preview->zoom() > 0 ? 1 / preview->zoom() : 1;
    }
    // Kept for reenter, which puts the view back.
    state = preview->getstate();
    invalidate(detailBox);
}

void TcalibPage::drawPoints() {
    plat::Canvas* c = preview->canvas();
    if (!c || fname.empty() || asVector) return;
    c->setBrushStyle(plat::BrushStyle::Clear);
    c->setFontColour(kRed);
    std::vector<plat::Point> at;
    for (std::size_t i = 0; i < pt.size(); ++i) {
        xyrec p = shownAt(static_cast<int>(i));
        int x = 0, y = 0;
        preview->CanvasXY(p.x, p.y, x, y);
        // While the view is being dragged the points follow by the raw screen offset; a single
        // dragged point already has its offset from shownAt.
        if (dragging && hitMode < 0) {
            x += dragx;
            y += dragy;
        }
        pt[i].xi = x;
        pt[i].yi = y;
        at.push_back({x, y});
        const bool selected = static_cast<int>(i) == lastHit;
        const int r = selected ? 10 : 8;
        c->setPenColour(kRed);
        c->setPenWidth(selected ? 4 : 2);
        c->ellipse({x - r, y - r, x + r, y + r});
        c->setPenWidth(1);
        c->polyline({{x - r, y}, {x + r, y}});
        c->polyline({{x, y - r}, {x, y + r}});
        const std::string label = pointLabel(static_cast<int>(i));
        c->textOut(x - c->textWidth(label) / 2, y + r + 2, label);
    }
    if (option == 2 && at.size() >= 2) {
        const double dx = at[1].x - at[0].x, dy = at[1].y - at[0].y, d = std::hypot(dx, dy);
        // The line stops 8 pixels short of each centre, outside an unselected circle: points 100
        // apart get a line from 8 to 92. At 16 or less nothing would be left between the ends.
        if (d > 16) {
            const double ux = dx / d, uy = dy / d;
            c->setPenWidth(2);
            c->polyline({{static_cast<int>(at[0].x + 8 * ux), static_cast<int>(at[0].y + 8 * uy)},
                         {static_cast<int>(at[1].x - 8 * ux), static_cast<int>(at[1].y - 8 * uy)}});
        }
        const std::string text = units->LinearDim(values.distance, 0) + " " + units->LinearUnitStr();
        const int mx = (at[0].x + at[1].x) / 2, my = (at[0].y + at[1].y) / 2;
        const int hw = c->textWidth(text) / 2 + 2, hh = c->fontHeight() / 2 + 6;
        c->setBrushStyle(plat::BrushStyle::Solid);
        c->setBrushColour(kWhite);
        c->setPenColour(0);
        c->setPenWidth(1);
        c->rectangle({mx - hw, my - hh, mx + hw, my + hh});
        c->setFontColour(0);
        c->textOut(mx - hw + 2, my - c->fontHeight() / 2, text);
    }
    // Painting refreshes the buttons too, so they agree with the points just drawn.
    if (option == 3) updateSaveButtons();
}

void TcalibPage::drawMagnifier(plat::Canvas& canvas) {
    if (detailBox.width() <= 0 || lastHit < 0 || fname.empty() || asVector) return;
    // Shows the image at eight times the preview's size: at ppp 1 a box 291 wide covers about 36.4
    // file pixels.
    const double pp2 = ppp / 8, side = detailBox.width() * pp2;
    const xyrec p = shownAt(lastHit);
    canvas.setBrushStyle(plat::BrushStyle::Solid);
    canvas.setBrushColour(kWhite);
    canvas.fillRect(detailBox);
    // the shown pixels holding the square of file pixels about the point, placed by the file
    // pixels they cover
    TreducedView view;
    // This view loads nothing; it is used for its conversions between file pixels and shown
    // pixels.
    view.factor = shownFactor;
    const double left = p.x - side / 2, top = p.y - side / 2;
    const plat::Rect shown = view.shownBox({static_cast<int>(std::floor(left)), static_cast<int>(std::floor(top)),
                                            static_cast<int>(std::ceil(p.x + side / 2)),
                                            static_cast<int>(std::ceil(p.y + side / 2))});
    // Whole shown pixels reach beyond the square asked for, so the picture is placed by what they
    // cover, not by the box. At pp2 0.25 an overhang of half a file pixel starts 2 screen pixels
    // outside the edge.
    const plat::Rect covered = view.fileBox(shown);
    const auto at = [pp2](double from, int edge) { return edge + static_cast<int>(std::lround(from / pp2)); };
    const plat::Rect onto{at(covered.left - left, detailBox.left), at(covered.top - top, detailBox.top),
                          at(covered.right - left, detailBox.left), at(covered.bottom - top, detailBox.top)};
    canvas.saveState();
    // The stretched pixels may overhang detailBox and would otherwise paint over the controls
    // around it.
    canvas.intersectClipRect(detailBox);
    canvas.stretchDraw(onto, *rawbm, shown, plat::stretchColorOnColor);
    const int cx = (detailBox.left + detailBox.right) / 2, cy = (detailBox.top + detailBox.bottom) / 2;
    const int third = detailBox.width() / 3;
    canvas.setPenColour(kRed);
    canvas.setPenWidth(1);
    canvas.polyline({{detailBox.left, cy}, {detailBox.right, cy}});
    canvas.polyline({{cx, detailBox.top}, {cx, detailBox.bottom}});
    canvas.setPenWidth(2);
    canvas.setBrushStyle(plat::BrushStyle::Clear);
    canvas.ellipse({detailBox.left + third, detailBox.top + third, detailBox.right - third, detailBox.bottom - third});
    canvas.setPenColour(0);
    canvas.rectangle(detailBox);
    canvas.removeClip();
}

void TcalibPage::Paint(plat::Canvas& canvas) {
    TbitmapPage::Paint(canvas);
    canvas.setBrushStyle(plat::BrushStyle::Clear);
    for (Tedit* e : {dEdit, dpiEdit, xEdit, yEdit})
        if (e->visible()) fontman->CaptionL(canvas, e, e->leftCaption);
    for (Tedit* e : {xEdit, yEdit})
        if (e->visible()) fontman->CaptionR(canvas, e, units->LinearUnitStr());
    // Method 1 puts a scale in this box, a ratio with no unit.
    if (dEdit->visible() && option != 1) fontman->CaptionR(canvas, dEdit, units->LinearUnitStr());
    if (lastHit >= 0 && detailBox.width() > 0) {
        canvas.setFontColour(0);
        canvas.textOut(detailBox.left, detailBox.top - os->gp(16), wd("Reference point"));
        canvas.setFontColour(kRed);
        canvas.textOut(detailBox.left + canvas.textWidth(wd("Reference point") + " "), detailBox.top - os->gp(16),
                       pointLabel(lastHit));
    }
    drawMagnifier(canvas);
    // Uses the same exact test as updateSaveButtons, so the message goes with the button for a
    // turned copy.
    if (option == 3 && rotation() != 0) {
        canvas.setBrushStyle(plat::BrushStyle::Clear);
        canvas.setFontColour(kNavy);
        canvas.textOut(rotateBox.left, rotateBox.top,
                       wd("Requires rotation of") + " " + os->DoubleToStr(rotationDegrees(rotation()), 2) + "°");
    }
    if (!fname.empty()) {
        canvas.setFontColour(kNavy);
        fontman->VCentredText(canvas, xdivide + os->gp(4), os->gp(12), fname);
    }
}

void TcalibPage::MouseDown(plat::MouseButton button, plat::ShiftState shift, int x, int y) {
    TbitmapPage::MouseDown(button, shift, x, y);
    // Starts a drag in the magnifier, with x and y on the page. For method 4 the box is empty, and
    // this test turns each press away.
    if (button != plat::MouseButton::Left || lastHit < 0 || x < detailBox.left || x >= detailBox.right ||
        y < detailBox.top || y >= detailBox.bottom)
        return;
    detailDragging = true;
    downx = x;
    downy = y;
}

void TcalibPage::MouseMove(plat::ShiftState shift, int x, int y) {
    TbitmapPage::MouseMove(shift, x, y);
    if (!detailDragging || lastHit < 0) return;
    const double pp2 = ppp / 8;
    // The point stays in the middle while the picture follows the mouse, so the point moves the
    // opposite way: 8 screen pixels to the right at ppp 1 take 1 from px.
    pt[lastHit].px -= (x - downx) * pp2;
    pt[lastHit].py -= (y - downy) * pp2;
    // The point moves at once, unlike a drag in the preview, so the start is reset to measure the
    // next step from here.
    downx = x;
    downy = y;
    invalidate(detailBox);
}

void TcalibPage::MouseUp(plat::MouseButton button, plat::ShiftState shift, int x, int y) {
    TbitmapPage::MouseUp(button, shift, x, y);
    if (!detailDragging) return;
    detailDragging = false;
    // The position is already stored. The button choice and the preview, left alone during the
    // drag, are brought up to date here.
    if (option == 3) updateSaveButtons();
    preview->RepaintImage();
}
