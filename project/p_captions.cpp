/*
 * Builds the label texts of map objects, places and draws them with arrows or in circles, and lets
 * the user move, turn and point them. setlay or setlive binds the style link and external data;
 * draw then appends a TcaptionRec with the label's pixel boxes, and hit, Highlight, drag and
 * enddrag work on those records through hitIndex and hitType. For grouped circles, addCircle
 * collects the areas by text and DrawCircles paints the groups afterwards. View, style, line count
 * and sizes are members shared between these steps, so the order of calls matters.
 */
#include "project/p_captions.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "foundation/i_Font.h"
#include "foundation/i_base_log.h"
#include "foundation/i_base_os.h"
#include "foundation/i_base_round.h"
#include "foundation/i_base_trans.h"
#include "foundation/i_base_trig.h"
#include "foundation/i_base_units.h"
#include "foundation/i_base_view.h"
#include "geometry/i_Geom.h"
#include "platform/canvas.h"
#include "project/p_dataLink.h"
#include "project/p_layer.h"
#include "project/p_livelayer.h"
#include "project/p_map.h"
#include "project/p_project.h"
#include "project/p_styleLink.h"
#include "raster/i_Render.h"
#include "style/i_arrowdraw.h"
#include "style/i_captiondraw.h"
#include "style/i_style.h"
#include "style/i_styledef.h"
#include "style/i_styleset.h"
#include "vector/i_Dra_layer.h"

namespace {

constexpr double kRadian = std::numbers::pi / 180;
constexpr int kWhite = 16777215, kYellow = 65535, kRed = 255, kBlack = 0;
// An hjustify of this value means the object sets none, and draw leaves the style's own
// justification.
constexpr int kNoJustify = 9999;
constexpr int kExternalChoice = 22, kMultipleChoice = 23;

// Right and bottom are exclusive, as in inRect, so the square is 7 pixels wide: around(10, 10)
// covers 7 to 13.
plat::Rect around(int x, int y) { return {x - 3, y - 3, x + 4, y + 4}; }
bool inRect(const plat::Rect& r, int x, int y) { return x >= r.left && x < r.right && y >= r.top && y < r.bottom; }
plat::Point centreOf(const plat::Rect& r) { return {(r.left + r.right) / 2, (r.top + r.bottom) / 2}; }
// The project's measurement units for areas and lengths.
const TunitsRec& projectUnits() {
    static const TunitsRec defaults;
    return project && project->fmap ? project->fmap->units : defaults;
}

// (x, y) turned about (cx, cy) as the hit test turns a pixel into a label's own frame.
plat::Point intoFrame(double x, double y, double cx, double cy, double rotation) {
    const double d = std::hypot(x - cx, y - cy);
    // The angle is a bearing from the y axis, hence sin for x and cos for y below. The distance
    // from the centre is kept.
    const double bearing = trig->arcTan(x - cx, y - cy) + rotation;
    return {static_cast<int>(std::lround(cx + d * std::sin(bearing))), static_cast<int>(std::lround(cy + d * std::cos(bearing)))};
}

}  // namespace

Tcaptions::Tcaptions() : ownSd_(std::make_unique<Tstyledef>()) {}

Tcaptions::~Tcaptions() = default;

void Tcaptions::setlay(Tlayer* layer) {
    g = nullptr;
    styleLink = layer ? layer->styleLink.get() : nullptr;
    externalData = layer ? layer->externalData : nullptr;
    // Links the data back to this object; the last Tcaptions bound is the one it points to.
    if (externalData) externalData->captions = this;
}

void Tcaptions::setlive(Tlivelayer* live) {
    // Unlike setlay, sets g at once, so objectOf can find objects before anything is drawn.
    g = live;
    styleLink = live ? live->styleLink.get() : nullptr;
    externalData = live ? live->externalData : nullptr;
    if (externalData) externalData->captions = this;
}

// draw and addCircle only append, so old records stay until this runs. circles and circleOf_ must
// be emptied together, as the map holds positions in the vector, and hitIndex would point into
// captions that are gone.
void Tcaptions::clear() {
    circles.clear();
    circleOf_.clear();
    captions.clear();
    lastRotation = 0;
    if (ssr) ssr->lastIndex = -1;
    hitIndex = -1;
}

// --- texts ---

std::string Tcaptions::optionText(Tgob& ob, int option, const std::string& field, TStringList* external) {
    const TunitsRec& u = projectUnits();
    const auto seedText = [&](int format) {
        // The coordinates are meaningful only once the object has a seed, so it is made here on
        // demand. A negative format selects the overload that takes none.
        seed(ob);
        return format < 0 ? units->CoordStr(ob.seedx(), ob.seedy(), false) : units->CoordStr(ob.seedx(), ob.seedy(), format, false);
    };
    switch (option) {
        case 1: return Tos::deBarText(ob.caption());
        case 2: return std::to_string(ob.uid);
        case 3: return units->areaStrEx(ob.area(), u.areaDecPlaces, u.AreaUnits, true);
        case 4: return units->LengthStrEx(ob.lineLength(), u.LinearDecPlaces, u.LinearUnits, true);
        case 9: return ob.lastStyleName();
        case 10: return seedText(-1);
        case 11: return seedText(83);
        case 12: return seedText(82);
        case 13: return seedText(81);
        case 14: return seedText(80);
        case 16: return os->wd("general", styleman->ObjectName(ob.obType()));
        case 19: return os->DoubleToString(ob.z(), 2);
        case 20: return ob.id();
        case 21: {
            const int col = ob.g && ob.g->columns() ? ob.g->columns()->indexOf(field) : -1;
            return col < 0 ? std::string() : ob.getcol(col);
        }
        case kExternalChoice: {
            if (!externalData || !styleLink || !external) return {};
            // The list is a cache filled at the first object that needs it; it has to be emptied
            // before changed data is read again.
            if (external->count() == 0) styleLink->refreshExternalCaptions(*external, field);
            const int row = styleLink->externalIndexRow(ob);
            return row >= 0 && row < external->count() ? (*external)[row] : std::string();
        }
        default: return {};
    }
}

std::string Tcaptions::getCaption(Tgob& ob) {
    std::string text;
    if (!styleLink) {
        text = Tos::deBarText(ob.caption());
    } else if (styleLink->labelOption == kMultipleChoice) {
        TStringList& fields = styleLink->labelFields;
        // Each field has its own external list, so two external columns do not mix. Sized before
        // the loop because addresses of the elements are handed out in it.
        styleLink->ExtLabelFields.resize(static_cast<std::size_t>(fields.count()));
        for (int i = 0; i < fields.count(); ++i) {
            // draw counts the '\r' characters to get the number of lines: three fields give two
            // breaks and linecnt 3.
            if (i > 0) text += "\r\n";
            text += optionText(ob, Tos::ListID(&fields, i), fields[i], &styleLink->ExtLabelFields[static_cast<std::size_t>(i)]);
        }
    } else {
        text = optionText(ob, styleLink->labelOption, styleLink->labelField, &styleLink->ExternalCaptions);
    }
    // Only a text that starts with a quote loses its quotes, and then all of them; 5" pipe keeps
    // its mark.
    if (!text.empty() && text[0] == '"') text.erase(std::remove(text.begin(), text.end(), '"'), text.end());
    return Tos::Trim(text);
}

// --- places ---

void Tcaptions::seed(Tgob& ob) {
    // A seed already present is kept, so this may be called repeatedly. An object without
    // coordinates stays without a seed.
    if (ob.hasSeed() || ob.xy.empty() || ob.xy[0].empty()) return;
    TlineMan& lines = sharedToolbox();
    switch (ob.obType()) {
        case 2: {
            double x = Tgob::noSeed, y = 0;
            // A line is seeded halfway along. The call also writes the members dx and dy, which
            // getLabelXY sets again for its own point.
            lines.LinePercentPoint(x, y, dx, dy, ob.xy[0], 50);
            ob.setSeed(x, y);
            break;
        }
        case 6: {
            double x = Tgob::noSeed, y = 0;
            if (lines.seedPoint(x, y, ob.xy)) {
                ob.setSeed(x, y);
                break;
            }
            // When no seed point is found for the area, its first vertex serves, as for the
            // remaining types.
            [[fallthrough]];
        }
        default: ob.setSeed(ob.xy[0][0].x, ob.xy[0][0].y);
    }
}

// Turns millimetres into world units: times ppmm gives pixels, times mp world units, so 3 mm at 4
// pixels per mm and mp 10 is 120. With sizeOnTheGround the value is used unchanged.
double Tcaptions::worldOf(double mm) const {
    if (sd && sd->sizeOnTheGround) return mm;
    return mm * styleman->ppmm * (view ? view->mp() : 1);
}

bool Tcaptions::symbolIsNone() const { return sd && sd->Symbol && sd->Symbol->symbolType == "none"; }

bool Tcaptions::captionSymbolShown() const {
    if (!sd || !sd->cap || !sd->cap->symbol) return false;
    const std::string& type = sd->cap->symbol->symbolType;
    return !type.empty() && type != "none";
}

// Gives the label's world position and, for lines, its direction in dx and dy. Reads linecnt,
// fontSize, symbolSize and sd as left by the caller, and sets nosymbol, which draw consults
// afterwards.
void Tcaptions::getLabelXY(Tgob& ob, double& x, double& y) {
    nosymbol = false;
    seed(ob);
    x = ob.seedx() + ob.labelx();
    y = ob.seedy() + ob.labely();
    if (ob.xy.empty() || ob.xy[0].empty()) return;
    if (ob.obType() == 1) {
        if (symbolIsNone()) {
            nosymbol = true;
            return;
        }
        // Drops the label clear of the symbol by its line count: two lines, font 3 and symbol 4
        // give (1.4 + 0.7) * 3 + 2 = 8.3 mm.
        y -= worldOf((linecnt * 0.7 + 0.7) * fontSize + symbolSize / 2);
    } else if (ob.obType() == 2) {
        const double percent = sd && sd->cap ? sd->cap->lineJustify : 50;
        TlineMan& lines = sharedToolbox();
        // Replaces the seed position computed above: a line's label sits at lineJustify percent of
        // its length, or halfway without a caption style.
        lines.LinePercentPoint(x, y, dx, dy, ob.xy[0], percent);
        if (ob.labelx() != 0 || ob.labely() != 0) {
            x += ob.labelx();
            y += ob.labely();
            double u = 0, xc = 0, yc = 0;
            // A label moved off its place follows the nearest part of the line: DistanceTo leaves
            // that direction in gx and gy.
            lines.DistanceTo(x, y, ob.xy[0], u, xc, yc);
            dx = lines.gx;
            dy = lines.gy;
        }
    } else if (captionSymbolShown()) {
        y -= worldOf((linecnt * 0.7 + 1) * fontSize);
    }
}

void Tcaptions::OffsetLabel(int& xi, int& yi) const {
    const double ppmm = view ? view->ppmm() : styleman->ppmm;
    if (xoffsetmm != 0) xi += roundEven((xoffsetmm * ppmm));
    // Pixel y grows downwards, so a positive offset is subtracted and moves the label up.
    if (yoffsetmm != 0) yi -= roundEven((yoffsetmm * ppmm));
}

// --- drawing ---

bool Tcaptions::hasTip(const Tgob& ob) const { return ob.tipx() != 0 || ob.tipy() != 0; }

Tstyledef& Tcaptions::labelStyle(Tgob& ob) {
    if (styleLink && sd) return *sd;
    Tstyledef& own = *ownSd_;
    // Without a style link the style is read again for each object, by its style number. sd is
    // then pointed at it, so that getLabelXY and drawArrow work with the same style as draw.
    if (ssr) styleman->quickGetStyle(*ssr, ob.styleNumber, own);
    else own.clear();
    sd = &own;
    return own;
}

// Draws one label and records its boxes for hit. True when text was drawn, or a circle was asked
// for; a label with only a caption symbol is recorded but gives false.
bool Tcaptions::draw(Tview& on, Tgob& ob, bool editMode) {
    if (styleLink && !styleLink->labelsShown()) return false;
    g = ob.g;
    view = &on;
    styleman->ppmm = on.ppmm();
    styleman->caption().text.highlit = editMode;
    const std::string text = getCaption(ob);
    // Must come before the test below, because captionSymbolShown reads the sd that labelStyle
    // sets.
    Tstyledef& style = labelStyle(ob);
    if (text.empty() && !captionSymbolShown()) return false;
    linecnt = 1 + static_cast<int>(std::count(text.begin(), text.end(), '\r'));
    captions.emplace_back();
    TcaptionRec& rec = captions.back();
    rec.index = static_cast<int>(ob.index);
    // The rotation property stays in the style between labels, so it is written when this label or
    // the last one is turned. For 0, 30, 0, 0 it is written at the second and third label only.
    if (ob.labelRotation() != 0 || lastRotation != 0) {
        style.setProperty("caption.rotation", Tos::DoubleToStrUK(ob.labelRotation(), 2));
        lastRotation = ob.labelRotation();
    }
    // The font size of every label (symbol drops use it), the symbol size of points.
    fontSize = style.cap && style.cap->font ? style.cap->font->height : styleman->defFont().height;
    if (ob.obType() == 1) symbolSize = style.Symbol ? style.Symbol->size : styleman->defSymbol().size;
    style.obType = ob.obType();
    styleman->setStyleDef(&style);
    if (style.cap && style.cap->location == 0) return false;

    getLabelXY(ob, rec.capx, rec.capy);
    int xi = 0, yi = 0;
    on.screenXY(rec.capx, rec.capy, xi, yi);
    // A position that is no usable pixel takes its record back, so hit never meets a label that
    // was not placed.
    if (!isPlacedPixel(xi, yi)) {
        captions.pop_back();
        return false;
    }
    OffsetLabel(xi, yi);
    if (styleLink && styleLink->labelStyleOption == TstyleLink::labelCircles) {
        drawCircle(on, text, units->areaStr(ob.area(), false), styleLink->labelCircleColour2, rec.capx, rec.capy,
                   ob.labelRotation() * kRadian);
        return true;
    }
    rec.multiLine = linecnt > 1;
    rec.blankSymbol = ob.blankSymbol();
    // The flag moves from the object into the record, where drag reads it to decide whether to
    // move the point itself.
    ob.setBlankSymbol(false);
    if (hasTip(ob)) {
        int tx = 0, ty = 0;
        on.screenXY(rec.capx + ob.tipx(), rec.capy + ob.tipy(), tx, ty);
        if (isPlacedPixel(tx, ty)) rec.tipBox = around(tx, ty);
    }
    plat::Canvas& canvas = *on.canvas;
    canvas.setFontColour(kBlack);
    const bool oldQV3point = g && g->isQV3 && nosymbol;
    if (ob.labelRotation() != 0) {
        const double r = ob.labelRotation() * kRadian;
        rec.box = styleman->MeasureCaption(on, xi, yi, TcaptionDraw::kNoTip, 0, r, text);
        if (oldQV3point) {
            subPart(subPart(style.cap, &style).font, &style).hJustify = ob.hjustify();
            if (linecnt == 1) {
                // Raises a single line by half its height along the label's own axis. With height
                // 20, no turn gives yi - 10 and a quarter turn xi + 10.
                const int h = rec.box.height();
                yi -= roundEven((h * std::cos(r) / 2));
                xi += roundEven((h * std::sin(r) / 2));
            }
        }
        TscopedValue<bool> centred(styleman->multiLineCentred, styleLink && styleLink->multiLabelCentred);
        styleman->DrawCaption(on, xi, yi, TcaptionDraw::kNoTip, 0, r, text);
    } else {
        if (ob.hjustify() != kNoJustify) subPart(subPart(style.cap, &style).font, &style).hJustify = ob.hjustify();
        if (oldQV3point && linecnt == 1)
            yi -= styleman->MeasureCaption(on, xi, yi, TcaptionDraw::kNoTip, 0, 0, text).height() / 2;
        if (ob.obType() == 2) {
            // dy is negated because world y and pixel y run in opposite directions.
            styleman->DrawLineCaption(on, xi, yi, dx, -dy, text);
        } else {
            // With a style link, lines are centred unless the label joins several fields and
            // multiLabelCentred is off.
            TscopedValue<bool> centred(styleman->multiLineCentred,
                                       styleLink && (styleLink->multiLabelCentred || styleLink->labelOption != kMultipleChoice));
            styleman->DrawCaption(on, xi, yi, TcaptionDraw::kNoTip, 0, text);
        }
        // Read straight after drawing, since the next caption drawn replaces LastCaptionBox.
        rec.box = styleman->LastCaptionBox;
    }
    initCaption(rec, ob, false);
    return !text.empty();
}

void Tcaptions::drawArrow(plat::Canvas& canvas, const TcaptionRec& rec, bool circle) {
    Ttrans clip;
    // Keeps the arrow's line out of the label's box so it does not run through the text. A circle
    // needs no clip, as DrawCircles paints it later over the line.
    if (!circle) {
        clip.saveclip(canvas);
        if (rec.rotation != 0) {
            const plat::Point c = centreOf(rec.box);
            const double cs = std::cos(rec.rotation), sn = std::sin(rec.rotation);
            std::vector<plat::Point> corners;
            for (const auto& [x, y] : {std::pair{rec.box.left, rec.box.top}, {rec.box.right, rec.box.top},
                                       {rec.box.right, rec.box.bottom}, {rec.box.left, rec.box.bottom}}) {
                const double ddx = x - c.x, ddy = y - c.y;
                // The clip must follow the turned label, so each corner is rotated about the
                // centre: an offset of (10, 0) becomes (0, 10) at a quarter turn.
                corners.push_back({static_cast<int>(std::lround(c.x + ddx * cs - ddy * sn)),
                                   static_cast<int>(std::lround(c.y + ddx * sn + ddy * cs))});
            }
            canvas.beginPath();
            canvas.polygon(corners);
            canvas.endPath();
            clip.clipToPath(canvas, true);
        } else {
            canvas.excludeClipRect(rec.box);
        }
    }
    TarrowDraw arrow;
    const TarrowData* data = sd && sd->cap ? sd->cap->arrow.get() : nullptr;
    if (data) {
        arrow.load(data);
    } else {
        arrow.tipType = TarrowDraw::kArrow;
        arrow.linewidth = 0.4;
        arrow.size = 3;
    }
    int cx = 0, cy = 0;
    view->screenXY(rec.capx, rec.capy, cx, cy);
    const plat::Point tip = centreOf(rec.tipBox);
    // The arrow's tip comes first, then the label's position; the order decides which end carries
    // the head.
    arrow.Draw(canvas, Tpoints{{tip.x, tip.y}, {cx, cy}});
    if (!circle) clip.unclip();
}

// Needs rec.box, capx and capy already set, and for an unturned label LastCaptionBox too. Derives
// the boxes that hit tests and draws the arrow when the object has a tip.
void Tcaptions::initCaption(TcaptionRec& rec, Tgob& ob, bool circle) {
    rec.rotation = ob.labelRotation() * kRadian;
    rec.index = static_cast<int>(ob.index);
    if (rec.rotation != 0) {
        const plat::Point c = centreOf(rec.box);
        // Half the diagonal reaches every corner at any angle, and 3 more covers the handles: a 60
        // x 80 box gives 50 + 3 = 53 to each side.
        const int half = roundEven((std::hypot(rec.box.width(), rec.box.height()) / 2)) + 3;
        rec.maxBox = {c.x - half, c.y - half, c.x + half, c.y + half};
    } else {
        rec.maxBox = styleman->LastCaptionBox;
    }
    rec.rotBox = around(rec.box.right, rec.box.top);
    if (hasTip(ob) && ob.obType() != 2 && ob.obType() != 20) {
        if (view && view->canvas) drawArrow(*view->canvas, rec, circle);
    } else {
        // Without an arrow the handle rests at the lower left corner in the label's own frame,
        // whereas a real tip's box is in screen pixels. hit and Highlight treat the two
        // differently for turned labels.
        rec.tipBox = around(rec.box.left, rec.box.bottom);
    }
}

// --- label circles ---

void Tcaptions::drawCircle(Tview& on, const std::string& name, const std::string& area, TColor bottom, double x,
                           double y, double rotation) {
    // The diameter is in millimetres. Without a style link the size is 0 and nothing is drawn.
    const double size = styleLink ? styleLink->labelDiameter * on.ppmm() : 0;
    if (size <= 0 || !on.canvas) return;
    int xi = 0, yi = 0;
    on.screenXY(x, y, xi, yi);
    if (!isPlacedPixel(xi, yi)) return;
    OffsetLabel(xi, yi);
    makeRenderMan().symbolRender.SplitCircleDraw(*on.canvas, name, area, styleLink->labelCircleColour, bottom,
                                                 styleLink->labelCircleopacity, xi, yi, size, rotation);
}

void Tcaptions::addCircle(Tview& on, Tgob& ob) {
    if (ob.obType() != 6) return;
    view = &on;
    g = ob.g;
    const std::string text = getCaption(ob);
    if (text.empty()) return;
    // Stores the position the new group is about to take, so the push on the next line must follow
    // whenever isNew is true.
    auto [found, isNew] = circleOf_.try_emplace(text, circles.size());
    if (isNew) circles.push_back({text, {}, {}, {}, -1, 0});
    TcircleRec& group = circles[found->second];
    // The sign of the area is dropped, so it cannot reduce the group's total or hide its largest
    // member.
    const double area = std::fabs(ob.area());
    group.indices.push_back(static_cast<int>(ob.index));
    group.areas.push_back(area);
    // Strictly greater, so the first of equal areas stays the largest. If all are 0, largest stays
    // -1 and DrawCircles uses the first entry.
    if (area > group.largestArea) {
        group.largestArea = area;
        group.largest = static_cast<int>(ob.index);
    }
    double x = 0, y = 0;
    getLabelXY(ob, x, y);
    group.xy.push_back({x, y});
    int xi = 0, yi = 0;
    on.screenXY(x, y, xi, yi);
    // Only the first object of a group can get a record, so each text has at most one circle to
    // grab; the later ones add just their area and position.
    if (!isNew || !isPlacedPixel(xi, yi)) return;
    captions.emplace_back();
    TcaptionRec& rec = captions.back();
    rec.capx = x;
    rec.capy = y;
    const int half = roundEven(((styleLink ? styleLink->labelDiameter : 10) * on.ppmm() / 2));
    rec.box = {xi - half, yi - half, xi + half, yi + half};
    // initCaption takes maxBox from LastCaptionBox when the label is not turned, and no caption
    // was drawn here to set it.
    styleman->LastCaptionBox = rec.box;
    if (hasTip(ob)) {
        int tx = 0, ty = 0;
        on.screenXY(x + ob.tipx(), y + ob.tipy(), tx, ty);
        if (isPlacedPixel(tx, ty)) rec.tipBox = around(tx, ty);
    }
    initCaption(rec, ob, true);
}

// Runs after addCircle has seen the objects, with the layer they came from, because the groups
// hold only indices into it.
void Tcaptions::DrawCircles(Tview& on, TgobArray& layer) {
    if (styleLink && !styleLink->getlabelvis()) return;
    view = &on;
    const auto rotationOf = [&](int index) {
        return index >= 0 && index < layer.getcount() ? layer.getItem(index)->labelRotation() * kRadian : 0.0;
    };
    for (const TcircleRec& group : circles) {
        if (group.indices.size() == 1) {
            drawCircle(on, group.text, units->areaStr(group.areas[0], false),
                       styleLink ? styleLink->labelCircleColour2 : kWhite, group.xy[0].x, group.xy[0].y,
                       rotationOf(group.indices[0]));
            continue;
        }
        double total = 0;
        std::size_t largest = 0;
        for (std::size_t i = 0; i < group.indices.size(); ++i) {
            total += group.areas[i];
            if (group.indices[i] == group.largest) largest = i;
        }
        // The smaller members carry only the text and are drawn first; the largest comes last, on
        // top, with the sum. Areas 3, 7 and 2 put 12 in the second circle.
        for (std::size_t i = 0; i < group.indices.size(); ++i)
            if (i != largest) drawCircle(on, group.text, "", 0, group.xy[i].x, group.xy[i].y, 0);
        drawCircle(on, group.text, units->areaStr(total, false), styleLink ? styleLink->labelCircleColour2 : kWhite,
                   group.xy[largest].x, group.xy[largest].y, rotationOf(group.largest));
    }
}

// --- editing a label ---

Tgob* Tcaptions::objectOf(const TcaptionRec& rec) const {
    // Records hold an index rather than a pointer, so one outside the layer gives null, which
    // callers must expect.
    return g && rec.index >= 0 && rec.index < g->getcount() ? g->getItem(rec.index) : nullptr;
}

// Finds the label under a pixel and leaves its record number, the part hit and the turning centre
// for Highlight and drag. Where labels overlap, the first one recorded wins.
int Tcaptions::hit(int x, int y) {
    hitType = none;
    inBox = false;
    // Indices are looked up in the live layer from here on, whichever layer was drawn last.
    if (project && project->fmap) g = project->fmap->liveLayer.get();
    int result = -1;
    for (std::size_t i = 0; i < captions.size() && result < 0; ++i) {
        const TcaptionRec& rec = captions[i];
        // A rough test first; for a turned label maxBox is larger than the label, so passing it
        // does not yet mean a hit.
        if (!inRect(rec.maxBox, x, y) && !inRect(rec.rotBox, x, y) && !inRect(rec.tipBox, x, y)) continue;
        if (rec.rotation == 0) {
            inBox = inRect(rec.box, x, y);
            // Handles go before the body, since they overlap its corners and could not be grabbed
            // otherwise.
            hitType = inRect(rec.rotBox, x, y) ? rotationHandle : inRect(rec.tipBox, x, y) ? tipHandle : none;
        } else {
            const plat::Point c = centreOf(rec.box);
            // The boxes of a turned label are kept unturned, so the pixel is turned into their
            // frame instead.
            const plat::Point p = intoFrame(x, y, c.x, c.y, rec.rotation);
            inBox = inRect(rec.box, p.x, p.y);
            // Needed to tell a real tip, whose box is tested with the plain pixel, from the
            // resting handle, tested with the turned one.
            const Tgob* ob = objectOf(rec);
            if (inRect(rec.rotBox, p.x, p.y)) hitType = rotationHandle;
            else if (ob && hasTip(*ob)) hitType = inRect(rec.tipBox, x, y) ? tipHandle : none;
            else hitType = inRect(rec.tipBox, p.x, p.y) ? tipHandle : none;
        }
        if (hitType == none && inBox) hitType = body;
        if (hitType != none) result = static_cast<int>(i);
    }
    if (result >= 0) {
        const plat::Point c = centreOf(captions[static_cast<std::size_t>(result)].box);
        rotX = c.x;
        rotY = c.y;
    }
    hitIndex = result;
    return result;
}

int Tcaptions::capIndex(int gobIndex) const {
    for (std::size_t i = 0; i < captions.size(); ++i)
        if (captions[i].index == gobIndex) return static_cast<int>(i);
    return -1;
}

void Tcaptions::Highlight(plat::Canvas& canvas, int index) {
    if (index < 0 || index >= static_cast<int>(captions.size())) return;
    const TcaptionRec& rec = captions[static_cast<std::size_t>(index)];
    const Tgob* ob = objectOf(rec);
    const bool tip = ob && hasTip(*ob);
    canvas.setPen(plat::solidPen(kRed));
    canvas.setBrushStyle(plat::BrushStyle::Clear);
    // A handle filled white (grown by one pixel) while it is the one hit, else yellow.
    const auto handle = [&](const plat::Rect& r, TColor fill, bool grow) {
        canvas.setBrushStyle(plat::BrushStyle::Solid);
        canvas.setBrushColour(fill);
        canvas.rectangle(grow ? grown(r, 1) : r);
        canvas.setBrushStyle(plat::BrushStyle::Clear);
    };
    const TColor rotationFill = hitType == rotationHandle ? kWhite : kYellow;
    if (tip) {
        // Drawn before the canvas is turned below, because both centres are in screen pixels.
        canvas.polyline({centreOf(rec.box), centreOf(rec.tipBox)});
        canvas.rectangle(rec.tipBox);
    }
    if (rec.rotation != 0) {
        const plat::Point c = centreOf(rec.box);
        Ttrans trans;
        // Moves the origin to the label's centre and turns the canvas, so the box and its handles
        // can be drawn unturned, relative to that centre, until trans.clear().
        trans.move(canvas, c.x, c.y, rec.rotation);
        const plat::Rect box = moved(rec.box, -c.x, -c.y);
        canvas.rectangle(box);
        const auto square = [&](int x, int y, bool active) {
            const int half = active ? 4 : 3;
            handle({x - half, y - half, x + half, y + half}, active ? kWhite : kYellow, false);
        };
        square(box.right, box.top, hitType == rotationHandle);
        if (!tip) square(box.left, box.bottom, hitType == tipHandle);
        trans.clear();
    } else {
        // Right and bottom are exclusive, so the outline runs one pixel inside them.
        canvas.polyline({{rec.box.left, rec.box.top}, {rec.box.right - 1, rec.box.top},
                         {rec.box.right - 1, rec.box.bottom - 1}, {rec.box.left, rec.box.bottom - 1},
                         {rec.box.left, rec.box.top}});
        handle(rec.rotBox, rotationFill, hitType == rotationHandle);
        if (tip) handle(rec.tipBox, rotationFill, false);
        else handle(rec.tipBox, hitType == tipHandle ? kWhite : kYellow, hitType == tipHandle);
    }
    if ((hitType == rotationHandle || hitType == tipHandle) && view) {
        canvas.setFontName(os->fontname());
        canvas.setFontSize(os->fontsize());
        canvas.setFontColour(kBlack);
        const bool rotate = hitType == rotationHandle;
        fontman->align(canvas, rotate ? 0 : 2);
        fontman->TopTextOut(canvas, view->cursorx + (rotate ? 8 : -8), view->cursory - 8,
                            os->wd("edit", rotate ? "Rotate" : "Arrow tip"), kYellow);
        // fontman is shared, so the alignment is put back for whatever is drawn next.
        fontman->align(canvas, 0);
    }
}

void Tcaptions::drag(Tview& on) {
    if (hitIndex < 0 || hitIndex >= static_cast<int>(captions.size())) return;
    TcaptionRec& rec = captions[static_cast<std::size_t>(hitIndex)];
    Tgob* ob = objectOf(rec);
    if (!ob) return;
    view = &on;
    if (hitType == body) {
        const int sx = on.cursorx - on.downx, sy = on.cursory - on.downy;
        // Moving the start point to the cursor makes each call handle just the step since the
        // previous one; otherwise earlier movement would be added again.
        on.downx = on.cursorx;
        on.downy = on.cursory;
        // The tip's world position is noted before the label moves, so that it can be held still
        // below.
        const double tipWorldX = rec.capx + ob->tipx(), tipWorldY = rec.capy + ob->tipy();
        rec.box = moved(rec.box, sx, sy);
        rec.maxBox = moved(rec.maxBox, sx, sy);
        rec.rotBox = moved(rec.rotBox, sx, sy);
        // For a label recorded with a blank symbol the point itself is moved, not the label's
        // offset, so the object's bounds must be updated as well.
        if (rec.blankSymbol) {
            if (ob->xy.empty() || ob->xy[0].empty()) return;
            int xi = 0, yi = 0;
            on.screenXY(ob->xy[0][0].x, ob->xy[0][0].y, xi, yi);
            on.worldXY(ob->xy[0][0].x, ob->xy[0][0].y, xi + sx, yi + sy);
            ob->updateBounds();
            return;
        }
        seed(*ob);
        int xi = 0, yi = 0;
        // The step is in pixels, so the label's place goes to the screen, is shifted there and
        // comes back as a world offset from the seed.
        on.screenXY(ob->seedx() + ob->labelx(), ob->seedy() + ob->labely(), xi, yi);
        double wx = 0, wy = 0;
        on.worldXY(wx, wy, xi + sx, yi + sy);
        ob->setLabelx(wx - ob->seedx());
        ob->setLabely(wy - ob->seedy());
        if (hasTip(*ob)) {
            getLabelXY(*ob, rec.capx, rec.capy);
            // The tip is stored relative to the label, so its offset shrinks as the label
            // approaches: label at 100 with offset 20, moved to 110, leaves 10 and the tip at 120.
            ob->setTipx(tipWorldX - rec.capx);
            ob->setTipy(tipWorldY - rec.capy);
        }
    } else if (hitType == rotationHandle) {
        // Turns by the change in the mouse's bearing about the label's centre, as hit left it, so
        // the label does not jump to the cursor when grabbed.
        const double a1 = trig->arcTan(on.downx - rotX, on.downy - rotY);
        const double a2 = trig->arcTan(on.cursorx - rotX, on.cursory - rotY);
        rec.rotation = trig->inPi(rec.rotation - a2 + a1);
        ob->setLabelRotation(rec.rotation / kRadian);
        on.downx = on.cursorx;
        on.downy = on.cursory;
    } else if (hitType == tipHandle) {
        double wx = 0, wy = 0;
        on.worldXY(wx, wy, on.cursorx, on.cursory);
        ob->setTipx(wx - rec.capx);
        ob->setTipy(wy - rec.capy);
        rec.tipBox = around(on.cursorx, on.cursory);
    }
}

void Tcaptions::enddrag() {
    if (hitIndex >= 0 && hitIndex < static_cast<int>(captions.size())) {
        TcaptionRec& rec = captions[static_cast<std::size_t>(hitIndex)];
        Tgob* ob = objectOf(rec);
        if (ob && hitType == rotationHandle) {
            // Rounds to whole degrees and snaps within 5 of a quarter turn: 86.7 becomes 87 and
            // then 90, 83 stays. Both ends of the range become 180, so a half turn has one value.
            double r = roundEven(ob->labelRotation());
            if (r >= -180 && r <= -175) r = 180;
            else if (r >= -95 && r <= -85) r = -90;
            else if (r >= -5 && r <= 5) r = 0;
            else if (r >= 85 && r <= 95) r = 90;
            else if (r >= 175 && r <= 180) r = 180;
            ob->setLabelRotation(r);
        } else if (ob && hitType == tipHandle && view) {
            // Saved because the call to hit below overwrites hitIndex and hitType.
            const int own = hitIndex;
            // The handle lies under the cursor, so its box is emptied first; otherwise hit could
            // report the tip instead of the label below it.
            rec.tipBox = {};
            if (hit(view->cursorx, view->cursory) == own && (hitType == body || hitType == rotationHandle)) {
                // An arrow dropped on its own label is removed: hasTip treats a zero offset as no
                // tip.
                ob->setTipx(0);
                ob->setTipy(0);
                os->sound(1);
            }
        }
    }
    hitIndex = -1;
}
