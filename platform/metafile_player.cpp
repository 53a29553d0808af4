// The metafile player: each record of the subset drawn through the canvas's painter, under
// the transform of its logical units (world transform, then window to viewport) to the
// reference device, and of the frame to the destination box.
#include <QFontMetricsF>
#include <QPainterPath>

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

#include "platform/image_limits.h"
#include "platform/metafile.h"
#include "platform/metafile_bands.h"
#include "platform/metafile_pixels.h"
#include "platform/qt_private.h"

namespace plat {

using namespace emf;

namespace {

// Cap on how deep saveDC may stack states. Each entry is a whole DcState, so the cap bounds the
// memory a file of nothing but save records can claim; a save past it is ignored.
constexpr std::size_t kMostSavedStates = 1024;

// Pen values kept as the records give them. Whether the line ends up one pixel wide is decided
// later, in prepare and plainDraw, because that depends on the transform in force when the pen
// draws.
struct PenObject {
    Qt::PenStyle style = Qt::SolidLine;
    double width = 0;  // logical units; 0 is one device pixel
    bool cosmetic = true;
    Qt::PenCapStyle cap = Qt::RoundCap;
    Qt::PenJoinStyle join = Qt::RoundJoin;
    QColor colour = Qt::black;
};

struct BrushObject {
    Qt::BrushStyle style = Qt::SolidPattern;
    QColor colour = Qt::white;
};

// A height of 0 means no size was given and text then uses 12 pixels. Escapement is in tenths of a
// degree, counter-clockwise.
struct FontObject {
    std::int32_t height = 0, escapement = 0, weight = 400;
    bool italic = false, underline = false, strikeOut = false;
    QString face;
};

// One slot of the handle table. Kind says which of the three values counts; a slot of kind none is
// empty, and selecting it changes nothing.
struct Object {
    enum Kind { none, pen, brush, font } kind = none;
    PenObject penValue;
    BrushObject brushValue;
    FontObject fontValue;
};

// What saveDC copies and restoreDC brings back. Pen, brush and font are held by value, not by
// handle, so deleting or replacing an object in the table leaves the selected one usable.
struct DcState {
    int mapMode = mmText;
    QPointF windowOrg, viewportOrg;
    QSizeF windowExt{1, 1}, viewportExt{1, 1};
    QTransform world;
    PenObject pen;
    BrushObject brush;
    FontObject font;
    QColor textColour = Qt::black, bkColour = Qt::white;
    int bkMode = bkOpaque, textAlign = 0, fillMode = fillAlternate;
    QPointF current;
};

// The lowest byte is red, then green, then blue: 0x000000FF gives pure red and 0x00FF0000 pure
// blue. The top byte is ignored. The shifts bind tighter than the masks, so no brackets are
// needed.
QColor colourOf(std::uint32_t ref) { return QColor(ref & 0xFF, ref >> 8 & 0xFF, ref >> 16 & 0xFF); }

// Guards the stored transforms: one NaN or infinity taken from a file would spread through each
// later product of matrices.
bool finite(const QTransform& t) {
    for (double v : {t.m11(), t.m12(), t.m21(), t.m22(), t.dx(), t.dy()})
        if (!std::isfinite(v)) return false;
    return true;
}

Qt::PenStyle penStyleOf(std::uint32_t style) {
    switch (style & psStyleMask) {
        case psDash: return Qt::DashLine;
        case psDot: return Qt::DotLine;
        case psDashDot: return Qt::DashDotLine;
        case psDashDotDot: return Qt::DashDotDotLine;
        case psNull: return Qt::NoPen;
        // Unlisted styles fall back to a solid line, so an odd style still leaves something
        // visible.
        default: return Qt::SolidLine;
    }
}

Qt::BrushStyle hatchOf(std::uint32_t hatch) {
    switch (hatch) {
        case 0: return Qt::HorPattern;
        case 1: return Qt::VerPattern;
        case 2: return Qt::FDiagPattern;
        case 3: return Qt::BDiagPattern;
        case 4: return Qt::CrossPattern;
        // Takes 5 and also numbers beyond the known hatches, so a hatched brush still gets a
        // pattern.
        default: return Qt::DiagCrossPattern;
    }
}

// Builds a predefined object from its number, which the caller has already stripped of the stock
// flag. An unknown number gives nullopt, and selectObject then leaves the current state alone.
std::optional<Object> stockObject(std::uint32_t number) {
    Object o;
    const auto brush = [&](Qt::BrushStyle style, QColor colour) {
        o.kind = Object::brush;
        o.brushValue = {style, colour};
    };
    const auto pen = [&](Qt::PenStyle style, QColor colour) {
        o.kind = Object::pen;
        o.penValue.style = style;
        o.penValue.colour = colour;
    };
    switch (number) {
        case whiteBrush: brush(Qt::SolidPattern, Qt::white); break;
        case ltGrayBrush: brush(Qt::SolidPattern, QColor(192, 192, 192)); break;
        case grayBrush: brush(Qt::SolidPattern, QColor(128, 128, 128)); break;
        case dkGrayBrush: brush(Qt::SolidPattern, QColor(64, 64, 64)); break;
        case blackBrush: brush(Qt::SolidPattern, Qt::black); break;
        case nullBrush: brush(Qt::NoBrush, Qt::black); break;
        case whitePen: pen(Qt::SolidLine, Qt::white); break;
        case blackPen: pen(Qt::SolidLine, Qt::black); break;
        case nullPen: pen(Qt::NoPen, Qt::black); break;
        // The FontObject keeps its defaults: an empty face, weight 400 and height 0, which the
        // text method turns into 12 pixels.
        case 10: case 11: case 12: case 13: case 14: case 16: case 17:
            o.kind = Object::font;  // the system fonts: the default face
            break;
        default: return std::nullopt;
    }
    return o;
}

// A label laid out, drawn by a painter under the canvas's own transform.
struct TextRun {
    // The reference point. The offsets x and y, the width and the ascent and descent are measured
    // from it along the label's own turned axes, so alignment needs no trigonometry.
    QPointF origin;
    double angle = 0, x = 0, y = 0, width = 0, ascent = 0, descent = 0;
    bool opaque = false;
    QColor background, colour;
    QString s;
    // One entry for each UTF-16 unit of s, so a surrogate pair owns two entries. Empty means the
    // font's own spacing.
    std::vector<double> advances;  // of each character, when the record gives them
    void draw(QPainter& painter, const QTransform& base, const QFont& font) const;
};

void TextRun::draw(QPainter& painter, const QTransform& base, const QFont& font) const {
    painter.setTransform(base);
    painter.translate(origin);
    // The turn comes after the translation, so the label turns about its reference point and not
    // about the surface's corner.
    if (angle != 0) painter.rotate(angle);
    // The background goes down before the characters. Since y is the baseline, the box starts one
    // ascent above it.
    if (opaque) painter.fillRect(QRectF(x, y - ascent, width, ascent + descent), background);
    painter.setFont(font);
    painter.setPen(colour);
    if (advances.empty()) return painter.drawText(QPointF(x, y), s);
    double at = x;
    for (qsizetype i = 0; i < s.size(); ++i) {
        // A character outside the basic plane takes two units that must be drawn together, as half
        // of a pair has no glyph. The length test comes before the look at the next unit.
        const bool pair = s[i].isHighSurrogate() && i + 1 < s.size() && s[i + 1].isLowSurrogate();
        painter.drawText(QPointF(at, y), pair ? s.mid(i, 2) : QString(s[i]));
        at += advances[static_cast<std::size_t>(i)];
        // The pair's second advance is added too and its unit stepped over, which keeps the index
        // in line with the advances. With advances {10, 0, 8} and a pair first, the next character
        // starts at x + 10.
        if (pair) at += advances[static_cast<std::size_t>(++i)];
    }
}

// Metafiles of fewer records are drawn on one thread: a second costs more than it saves.
constexpr std::uint32_t kFewestSplitRecords = 2000;

// Reads the records in order and keeps the drawing state. Shapes take one of two routes: plainDraw
// writes simple ones straight into lent pixels, and the rest go through the painter after flush
// and prepare. The painter's transform, pen and brush are set lazily, so code that changes them
// behind prepare's back must reset painterFull, penSet or brushSet. It holds references to the
// metafile and the painter and must not outlive them.
class Player {
public:
    // A second thread draws the rows from split down (none when split is 0). split < 0: below
    // the box's upper three eighths for a play of many records, the thread reading them
    // drawing the fewer rows.
    Player(const Metafile& meta, Canvas& canvas, QPainter& painter, const QRect& box, int split)
        : head(meta.header()), data(meta.bytes()), painter(painter), box(box), base(painter.transform()) {
        // Sized from the header, so a handle is a plain index. Slot 0 exists even when the header
        // counts no handles, but createObject refuses to fill it.
        objects.resize(std::max<std::size_t>(head.handles, 1));
        Canvas::DirectPixels lent;
        // Lines and fills written straight into the pixels have hard edges, so this route is taken
        // when the painter isn't smoothing its own.
        direct = !painter.testRenderHint(QPainter::Antialiasing) && canvas.directPixels(lent);
        if (!direct) return;
        const Rect target = fromQRect(box);
        // A box from row 0 to row 800 splits at row 300: this thread, which also decodes the
        // records, draws 300 rows and the other 500. Below the record threshold the split is 0,
        // which means one thread.
        if (split < 0) split = head.records >= kFewestSplitRecords ? target.top + (target.bottom - target.top) * 3 / 8 : 0;
        QPaintDevice* device = painter.device();
        // The device type is tested before the cast to QImage, which would be undefined for
        // another kind of device. If bands.begin declines, the next line sets up the
        // single-threaded pixel painter for the whole box instead.
        banded = split > 0 && device && device->devType() == QInternal::Image &&
                 bands.begin(lent, target, split, painter, *static_cast<QImage*>(device));
        if (!banded) pixels.begin(lent, target, target.top, target.bottom);
    }
    void run();

private:
    bool placeFrame();
    void record(std::uint32_t type, const std::uint8_t* r, std::uint32_t n);
    void createObject(std::uint32_t type, const std::uint8_t* r, std::uint32_t n);
    void selectObject(std::uint32_t handle);
    void points(std::uint32_t type, const std::uint8_t* r, std::uint32_t n);
    void polyPoints(std::uint32_t type, const std::uint8_t* r, std::uint32_t n);
    void text(const std::uint8_t* r, std::uint32_t n);
    void bitmap(const std::uint8_t* r, std::uint32_t n);
    void modifyWorld(const QTransform& t, int mode);
    void restore(int relative);

    QTransform mapping() const;
    void ensureFull();
    // Waits for the second thread's drawing, before the painter draws.
    void flush() {
        if (banded) bands.wait();
    }
    // Sets the painter's transform, pen, brush and fill rule for geometry.
    void prepare(bool fill);
    // Draws rings of logical points straight into the pixels when the pen is solid and a
    // pixel wide (or none) and the brush solid (or none); false, nothing drawn, otherwise.
    bool plainDraw(const QPolygonF& logical, const int* counts, int rings, bool fill, bool closed);
    // Reads one point in either coordinate width: 4 bytes when small, otherwise 8. It checks no
    // bounds, so callers must first prove that the point lies within the record.
    QPointF at(const std::uint8_t* p, bool small) const {
        return small ? QPointF(i16(p), i16(p + 2)) : QPointF(i32(p), i32(p + 4));
    }

    const Header& head;
    const std::vector<std::uint8_t>& data;
    QPainter& painter;
    QRect box;
    QTransform base;   // the canvas's own transform
    QTransform frame;  // reference device to the box
    QTransform full;   // logical units to the canvas's pixels
    // Cleared by whatever changes the world transform or the mapping. The matrix is rebuilt at the
    // next drawing, so a run of mapping records costs one rebuild, not one each.
    bool fullValid = false;
    bool painterFull = false;  // the painter holds full
    double scale = 1;          // of full, for pen widths
    // Whether the painter holds the state's pen, and which brush (-1 unknown, 0 none, 1 the state's).
    bool penSet = false;
    int brushSet = -1;
    // Shared by the line, rectangle and point-list records. Each refills it before drawing, so
    // nothing in it carries over from one record to the next.
    QPolygonF work;  // the points of a record
    std::vector<PointF> device;  // and in the canvas's pixels
    std::vector<int> ringCounts;
    PixelPainter pixels;
    BandedDrawing bands;
    bool direct = false;  // the canvas lends its pixels
    bool banded = false;  // and a second thread draws the lower band
    // These 96 dots an inch, about 3.78 pixels a millimetre, stand when the header gives no usable
    // device size.
    double pxPerMmX = 96 / 25.4, pxPerMmY = 96 / 25.4;
    DcState dc;
    std::vector<DcState> saved;
    std::vector<Object> objects;
};

// Finds the reference device's resolution and the transform from its pixels to the destination
// box. It returns false when there is no area to map, and run then draws nothing.
bool Player::placeFrame() {
    if (head.devicePixelsX > 0 && head.devicePixelsY > 0) {
        // Micrometres are preferred over whole millimetres as the finer measure. A device of 1920
        // pixels and 508000 micrometres has 1920 / 508, about 3.78 pixels a millimetre.
        if (head.deviceMicrometresX > 0 && head.deviceMicrometresY > 0) {
            pxPerMmX = head.devicePixelsX / (head.deviceMicrometresX / 1000.0);
            pxPerMmY = head.devicePixelsY / (head.deviceMicrometresY / 1000.0);
        } else if (head.deviceMillimetresX > 0 && head.deviceMillimetresY > 0) {
            pxPerMmX = double(head.devicePixelsX) / head.deviceMillimetresX;
            pxPerMmY = double(head.devicePixelsY) / head.deviceMillimetresY;
        }
    }
    // The frame is in hundredths of a millimetre: at 3.78 pixels a millimetre, a frame 10000 wide
    // is 100 mm, or 378 pixels. Going to double before subtracting keeps extreme edges from
    // overflowing an int.
    double left = head.frame.left * pxPerMmX / 100, top = head.frame.top * pxPerMmY / 100;
    double width = (double(head.frame.right) - head.frame.left) * pxPerMmX / 100;
    double height = (double(head.frame.bottom) - head.frame.top) * pxPerMmY / 100;
    // An empty or reversed frame falls back to the bounds, which are in device pixels and include
    // their last row and column: 0 to 99 is 100 pixels wide, hence the + 1.
    if (!(width > 0) || !(height > 0)) {
        left = head.bounds.left;
        top = head.bounds.top;
        width = double(head.bounds.right) - head.bounds.left + 1;
        height = double(head.bounds.bottom) - head.bounds.top + 1;
    }
    if (!(width > 0) || !(height > 0) || box.width() <= 0 || box.height() <= 0) return false;
    const double sx = box.width() / width, sy = box.height() / height;
    // The offsets make the frame's left edge land on the box's left edge: left * sx + box.left() -
    // left * sx. The same holds for the top.
    frame = QTransform(sx, 0, 0, sy, box.left() - left * sx, box.top() - top * sy);
    return finite(frame);
}

void Player::run() {
    if (!placeFrame()) return;
    painter.save();
    // Set while the painter still has the canvas's own transform, in whose units box is given.
    // Intersecting keeps a clip the caller had already set.
    painter.setClipRect(box, Qt::IntersectClip);
    // Starts past the header record, whose own size is stored at byte 4.
    std::size_t at = u32(data.data() + 4);
    while (at + 8 <= data.size()) {
        const std::uint8_t* r = data.data() + at;
        const std::uint32_t type = u32(r), n = u32(r + 4);
        // A size below 8 couldn't cover the type and size fields, and 0 would loop for ever.
        // Comparing with what remains, not adding to at, can't overflow. A bad size ends the play,
        // because the start of the next record is then unknown; what was drawn before stays.
        if (n < 8 || n > data.size() - at || type == eof) break;
        record(type, r, n);
        at += n;
    }
    // The second thread's work is closed before the painter gets its old state back.
    bands.end();
    painter.restore();
}

// Builds the window-to-viewport step. The metric, English and twip modes take their scale from the
// device's resolution, with y negated because it grows upwards in them. At 96 dots an inch, 1440
// twips come to 96 pixels.
QTransform Player::mapping() const {
    double sx = 1, sy = 1;
    // A zero window extent would divide by zero, so that axis keeps a scale of 1.
    const auto ratio = [](double a, double b) { return b != 0 ? a / b : 1.0; };
    switch (dc.mapMode) {
        case mmLoMetric: sx = pxPerMmX / 10, sy = -pxPerMmY / 10; break;
        case mmHiMetric: sx = pxPerMmX / 100, sy = -pxPerMmY / 100; break;
        case mmLoEnglish: sx = pxPerMmX * 0.254, sy = -pxPerMmY * 0.254; break;
        case mmHiEnglish: sx = pxPerMmX * 0.0254, sy = -pxPerMmY * 0.0254; break;
        case mmTwips: sx = pxPerMmX * 25.4 / 1440, sy = -pxPerMmY * 25.4 / 1440; break;
        case mmIsotropic:
        case mmAnisotropic:
            sx = ratio(dc.viewportExt.width(), dc.windowExt.width());
            sy = ratio(dc.viewportExt.height(), dc.windowExt.height());
            if (dc.mapMode == mmIsotropic) {
                // Both axes take the smaller scale but keep their own signs, so a flipped axis
                // stays flipped: 2 and -0.5 become 0.5 and -0.5.
                const double m = std::min(std::abs(sx), std::abs(sy));
                sx = std::copysign(m, sx);
                sy = std::copysign(m, sy);
            }
            break;
        default: break;
    }
    // The window origin lands on the viewport origin. With a window origin of 100, a scale of 2
    // and a viewport origin of 10, the offset is -190, and 100 maps to 10.
    return QTransform(sx, 0, 0, sy, dc.viewportOrg.x() - dc.windowOrg.x() * sx,
                      dc.viewportOrg.y() - dc.windowOrg.y() * sy);
}

void Player::ensureFull() {
    if (fullValid) return;
    // Qt applies the left factor first: world, then window to viewport, then frame to box, then
    // the canvas. Another order would scale the wrong offsets.
    full = dc.world * mapping() * frame * base;
    fullValid = true;
    // The square root of the area factor is a mean of the two axis scales: 2 across and 0.5 down
    // give 1.
    scale = std::sqrt(std::abs(full.determinant()));
    painterFull = false;
    // The pen is dropped with the matrix, because whether it counts as one pixel wide depends on
    // scale.
    penSet = false;
}

// The counts must add up to the number of logical points. Each refusal comes before the first
// pixel is written, so on false the caller can draw the whole shape through the painter without
// doubling any of it.
bool Player::plainDraw(const QPolygonF& logical, const int* counts, int rings, bool fill, bool closed) {
    constexpr qsizetype kMostPlainPoints = 256;  // larger shapes go to the toolkit's edge tables
    if (!direct || logical.size() > kMostPlainPoints) return false;
    ensureFull();
    const bool stroke = dc.pen.style != Qt::NoPen;
    // Uses the same 1.5 pixel limit as prepare, so a pen counts as thin on both routes. A width of
    // 3 at scale 0.4 is 1.2 pixels and passes; at scale 1 it is refused.
    if (stroke && (dc.pen.style != Qt::SolidLine || !(dc.pen.cosmetic || dc.pen.width * scale < 1.5))) return false;
    fill = fill && dc.brush.style != Qt::NoBrush;
    if (fill && dc.brush.style != Qt::SolidPattern) return false;
    device.resize(std::size_t(logical.size()));
    if (full.isAffine()) {
        // As the transform maps them, without a call a point.
        const double m11 = full.m11(), m12 = full.m12(), m21 = full.m21(), m22 = full.m22();
        const double dx = full.dx(), dy = full.dy();
        for (qsizetype i = 0; i < logical.size(); ++i) {
            const QPointF& p = logical[i];
            device[std::size_t(i)] = {m11 * p.x() + m21 * p.y() + dx, m12 * p.x() + m22 * p.y() + dy};
        }
    } else {
        for (qsizetype i = 0; i < logical.size(); ++i) {
            const QPointF p = full.map(logical[i]);
            device[std::size_t(i)] = {p.x(), p.y()};
        }
    }
    // The fill goes before the stroke so that the outline stays on top of it.
    if (fill) {
        const bool winding = dc.fillMode == fillWinding;
        const std::uint32_t pixel = dc.brush.colour.rgb();
        banded ? bands.fillRings(device.data(), counts, rings, winding, pixel)
               : pixels.fillRings(device.data(), counts, rings, winding, pixel);
    }
    if (stroke) {
        const std::uint32_t pixel = dc.pen.colour.rgb();
        // Steps through the rings by running offset: counts of 4 and 3 start at points 0 and 4.
        // The step reads the count of the ring just drawn and then moves on.
        for (int ring = 0, first = 0; ring < rings; first += counts[ring++])
            banded ? bands.polyline(device.data() + first, counts[ring], closed, pixel)
                   : pixels.polyline(device.data() + first, counts[ring], closed, pixel);
    }
    return true;
}

// Must come right before a painter call for geometry. It waits for the other thread first, then
// refreshes the matrix, since ensureFull may clear the two flags tested below it.
void Player::prepare(bool fill) {
    flush();
    ensureFull();
    if (!painterFull) {
        painter.setTransform(full);
        painterFull = true;
    }
    // A pen no wider than a pixel on the target draws as one pixel wide, as GDI draws it.
    if (!penSet) {
        QPen pen(dc.pen.style);
        pen.setColor(dc.pen.colour);
        pen.setCapStyle(dc.pen.cap);
        pen.setJoinStyle(dc.pen.join);
        if (dc.pen.cosmetic || dc.pen.width * scale < 1.5) {
            // A cosmetic pen ignores the painter's transform, so its width of 1 is in pixels. A
            // wider pen keeps its logical width and is scaled by the transform.
            pen.setCosmetic(true);
            pen.setWidthF(1);
        } else {
            pen.setWidthF(dc.pen.width);
        }
        painter.setPen(pen);
        penSet = true;
    }
    const int brush = fill ? 1 : 0;
    if (brush != brushSet) {
        // Open lines need an empty brush: drawPath would otherwise fill the area a curve encloses.
        painter.setBrush(fill ? QBrush(dc.brush.colour, dc.brush.style) : QBrush());
        brushSet = brush;
    }
}

void Player::record(std::uint32_t type, const std::uint8_t* r, std::uint32_t n) {
    // A record too short for its value keeps the current setting. The two colour records fall back
    // to black text and a white background instead.
    const auto int1 = [&](int fallback) { return n >= 12 ? i32(r + 8) : fallback; };
    const auto pair = [&](QPointF& target) {
        if (n >= 16) target = QPointF(i32(r + 8), i32(r + 12));
        fullValid = false;
    };
    const auto rectOf = [&]() {
        // Corners may come in any order; normalising gives a positive width and height.
        return QRectF(QPointF(i32(r + 8), i32(r + 12)), QPointF(i32(r + 16), i32(r + 20))).normalized();
    };
    switch (type) {
        case setMapMode: dc.mapMode = int1(dc.mapMode), fullValid = false; break;
        case setWindowExtEx:
            if (n >= 16) dc.windowExt = QSizeF(i32(r + 8), i32(r + 12)), fullValid = false;
            break;
        case setViewportExtEx:
            if (n >= 16) dc.viewportExt = QSizeF(i32(r + 8), i32(r + 12)), fullValid = false;
            break;
        case setWindowOrgEx: pair(dc.windowOrg); break;
        case setViewportOrgEx: pair(dc.viewportOrg); break;
        case setBkMode: dc.bkMode = int1(dc.bkMode); break;
        case setPolyFillMode: dc.fillMode = int1(dc.fillMode); break;
        case setTextAlign: dc.textAlign = int1(dc.textAlign); break;
        case setTextColor: dc.textColour = colourOf(static_cast<std::uint32_t>(int1(0))); break;
        case setBkColor: dc.bkColour = colourOf(static_cast<std::uint32_t>(int1(0xFFFFFF))); break;
        case moveToEx:
            if (n >= 16) dc.current = QPointF(i32(r + 8), i32(r + 12));
            break;
        case lineTo:
            if (n >= 16) {
                const QPointF to(i32(r + 8), i32(r + 12));
                work.clear();  // keeps its storage
                work << dc.current << to;
                const int two = 2;
                if (!plainDraw(work, &two, 1, false, false)) {
                    prepare(false);
                    painter.drawLine(dc.current, to);
                }
                // The current point moves whichever route drew the line, as the next lineTo starts
                // from it.
                dc.current = to;
            }
            break;
        case saveDC:
            if (saved.size() < kMostSavedStates) saved.push_back(dc);
            break;
        case restoreDC: restore(int1(0)); break;
        case setWorldTransform:
        case modifyWorldTransform:
            if (n >= 32) {
                const QTransform t(f32(r + 8), f32(r + 12), f32(r + 16), f32(r + 20), f32(r + 24), f32(r + 28));
                // A transform with a NaN or infinity is dropped, and the world transform stays as
                // it was.
                if (!finite(t)) break;
                modifyWorld(t, type == setWorldTransform ? mwtSet : n >= 36 ? i32(r + 32) : 0);
            }
            break;
        case createPen:
        case extCreatePen:
        case createBrushIndirect:
        case extCreateFontIndirectW: createObject(type, r, n); break;
        case emf::selectObject:
            if (n >= 12) selectObject(u32(r + 8));
            break;
        case deleteObject:
            // Empties the slot for reuse. A pen, brush or font already selected is a copy in dc
            // and goes on working.
            if (n >= 12 && u32(r + 8) < objects.size()) objects[u32(r + 8)] = {};
            break;
        case rectangle:
        case ellipse:
            if (n >= 24) {
                const QRectF rect = rectOf();
                if (type == rectangle) {
                    ensureFull();
                    work.clear();
                    work << rect.topLeft() << rect.topRight() << rect.bottomRight() << rect.bottomLeft();
                    const int four = 4;
                    // The direct route is kept to boxes that stay upright; a turned or sheared one
                    // goes through the painter. The matrix was refreshed just above, so these
                    // terms are current.
                    if (full.m12() == 0 && full.m21() == 0 && plainDraw(work, &four, 1, true, true)) break;
                }
                prepare(true);
                type == rectangle ? painter.drawRect(rect) : painter.drawEllipse(rect);
            }
            break;
        case polygon: case polyline: case polyBezier: case polyBezierTo: case polylineTo:
        case polygon16: case polyline16: case polyBezier16: case polyBezierTo16: case polylineTo16:
            points(type, r, n);
            break;
        case polyPolygon: case polyPolyline: case polyPolygon16: case polyPolyline16:
            polyPoints(type, r, n);
            break;
        case extTextOutW: text(r, n); break;
        case stretchDIBits: bitmap(r, n); break;
        default: break;  // stepped over by its size
    }
}

void Player::modifyWorld(const QTransform& t, int mode) {
    switch (mode) {
        case mwtIdentity: dc.world = QTransform(); break;
        // The left factor acts first: here t applies to the logical points before the existing
        // world transform, and in the right multiply after it.
        case mwtLeftMultiply: dc.world = t * dc.world; break;
        case mwtRightMultiply: dc.world = dc.world * t; break;
        case mwtSet: dc.world = t; break;
        default: return;
    }
    fullValid = false;
}

// Negative counts back from the newest state, positive from the oldest, starting at 1. With five
// saved, -2 brings back index 3 and 1 brings back index 0. Zero or a number out of range does
// nothing.
void Player::restore(int relative) {
    const long long count = static_cast<long long>(saved.size());
    const long long keep = relative < 0 ? count + relative : relative - 1;
    if (relative == 0 || keep < 0 || keep >= count) return;
    dc = saved[static_cast<std::size_t>(keep)];
    // Drops the restored state as well as those saved after it, so it can't be restored twice.
    saved.resize(static_cast<std::size_t>(keep));
    fullValid = false;
    penSet = false;
    brushSet = -1;
}

void Player::createObject(std::uint32_t type, const std::uint8_t* r, std::uint32_t n) {
    if (n < 12) return;
    const std::uint32_t handle = u32(r + 8);
    // Slot 0 is refused, as is a handle beyond the header's count. The table doesn't grow during
    // play.
    if (handle == 0 || handle >= objects.size()) return;
    Object o;
    if (type == createPen && n >= 28) {
        o.kind = Object::pen;
        o.penValue.style = penStyleOf(u32(r + 12));
        o.penValue.width = i32(r + 16);
        o.penValue.cosmetic = o.penValue.width <= 0;
        o.penValue.colour = colourOf(u32(r + 24));
    } else if (type == extCreatePen && n >= 44) {
        const std::uint32_t style = u32(r + 28);
        o.kind = Object::pen;
        o.penValue.style = penStyleOf(style);
        o.penValue.width = i32(r + 32);
        // With no type bits set the pen is cosmetic, one pixel whatever the scale. A geometric pen
        // without a positive width is treated the same way.
        o.penValue.cosmetic = (style & 0xF0000) == 0 || o.penValue.width <= 0;
        o.penValue.colour = colourOf(u32(r + 40));
        const std::uint32_t cap = style & psEndCapMask, join = style & psJoinMask;
        o.penValue.cap = cap == psEndCapSquare ? Qt::SquareCap : cap == psEndCapFlat ? Qt::FlatCap : Qt::RoundCap;
        o.penValue.join = join == psJoinBevel ? Qt::BevelJoin : join == psJoinMiter ? Qt::MiterJoin : Qt::RoundJoin;
        if (u32(r + 36) == bsNull) o.penValue.style = Qt::NoPen;
    } else if (type == createBrushIndirect && n >= 24) {
        o.kind = Object::brush;
        const std::uint32_t style = u32(r + 12);
        o.brushValue.colour = colourOf(u32(r + 16));
        o.brushValue.style = style == bsNull ? Qt::NoBrush : style == bsHatched ? hatchOf(u32(r + 20)) : Qt::SolidPattern;
    } else if (type == extCreateFontIndirectW && n >= 104) {
        o.kind = Object::font;
        FontObject& f = o.fontValue;
        f.height = i32(r + 12);
        f.escapement = i32(r + 20);
        f.weight = i32(r + 28);
        f.italic = r[32] != 0;
        f.underline = r[33] != 0;
        f.strikeOut = r[34] != 0;
        const std::uint8_t* face = r + 40;
        // At most 32 units are read, 64 bytes from offset 40, which is why the record must hold
        // 104. A zero ends the name sooner.
        for (int i = 0; i < 32; ++i) {
            const char16_t u = static_cast<char16_t>(face[2 * i] | face[2 * i + 1] << 8);
            if (u == 0) break;
            f.face += QChar(u);
        }
    } else {
        // An unsuitable or short record leaves the slot's earlier object in place.
        return;
    }
    objects[handle] = o;
}

void Player::selectObject(std::uint32_t handle) {
    std::optional<Object> o;
    if (handle & kStockObject)
        o = stockObject(handle & ~kStockObject);
    else if (handle < objects.size())
        o = objects[handle];
    if (!o) return;
    switch (o->kind) {
        // Copies the value and marks the painter's pen stale; prepare sets it when something is
        // next drawn. A font needs no mark, because each label builds its own.
        case Object::pen: dc.pen = o->penValue, penSet = false; break;
        case Object::brush: dc.brush = o->brushValue, brushSet = -1; break;
        case Object::font: dc.font = o->fontValue; break;
        default: break;
    }
}

void Player::points(std::uint32_t type, const std::uint8_t* r, std::uint32_t n) {
    // Relies on the 16-bit types being numbered from polyBezier16 upwards among the types that
    // reach this method.
    const bool small = type >= polyBezier16;
    const std::size_t size = small ? 4 : 8;
    if (n < 28) return;
    const std::uint32_t count = u32(r + 24);
    // Dividing the room left avoids the overflow that count * size could have. A 16-bit record of
    // 48 bytes has 20 left after its 28 byte head, so 5 points at most.
    if (count == 0 || count > (n - 28) / size) return;
    QPolygonF& pts = work;
    const bool fromCurrent = type == polyBezierTo || type == polylineTo || type == polyBezierTo16 ||
                             type == polylineTo16;
    pts.resize(qsizetype(count) + fromCurrent);  // written in place: the list keeps its storage
    QPointF* out = pts.data();
    if (fromCurrent) *out++ = dc.current;
    for (std::uint32_t i = 0; i < count; ++i) out[i] = at(r + 28 + i * size, small);
    const bool bezier = type == polyBezier || type == polyBezierTo || type == polyBezier16 || type == polyBezierTo16;
    const bool filled = type == polygon || type == polygon16;
    if (!bezier) {
        const int all = static_cast<int>(pts.size());
        if (plainDraw(pts, &all, 1, filled, filled)) {
            // The list's last point becomes the current one, but just for the "To" kinds, which
            // also began there.
            if (fromCurrent) dc.current = pts.back();
            return;
        }
    }
    prepare(filled);
    if (bezier) {
        QPainterPath path(pts[0]);
        int i = 1;
        // Each curve takes three points after the start; one or two left over are dropped. With 8
        // points, curves end at points 3 and 6, i stops at 7, and pts[i - 1] is the last end
        // reached, which becomes the current point.
        for (; i + 2 < pts.size(); i += 3) path.cubicTo(pts[i], pts[i + 1], pts[i + 2]);
        painter.drawPath(path);
        if (fromCurrent) dc.current = pts[i - 1];
    } else if (filled) {
        painter.drawPolygon(pts, dc.fillMode == fillWinding ? Qt::WindingFill : Qt::OddEvenFill);
    } else {
        painter.drawPolyline(pts);
        if (fromCurrent) dc.current = pts.back();
    }
}

void Player::polyPoints(std::uint32_t type, const std::uint8_t* r, std::uint32_t n) {
    const bool small = type == polyPolygon16 || type == polyPolyline16;
    const std::size_t size = small ? 4 : 8;
    if (n < 32) return;
    const std::uint32_t parts = u32(r + 24), count = u32(r + 28);
    if (parts == 0 || parts > (n - 32) / 4) return;
    // The points follow the table of ring sizes, so where they start depends on the number of
    // parts.
    const std::size_t pointsAt = 32 + std::size_t(parts) * 4;
    if (count > (n - pointsAt) / size) return;
    const bool filled = type == polyPolygon || type == polyPolygon16;
    QPolygonF& pts = work;
    pts.clear();
    ringCounts.clear();
    for (std::uint32_t part = 0; part < parts; ++part) {
        const std::uint32_t inPart = u32(r + 32 + part * 4);
        // Compares with the points still unread, which can't wrap as a running sum could. A ring
        // that asks for too many ends the reading, and the rings before it are still drawn.
        if (inPart > count - static_cast<std::uint32_t>(pts.size())) break;
        for (std::uint32_t i = 0; i < inPart; ++i) pts.append(at(r + pointsAt + (pts.size()) * size, small));
        if (inPart) ringCounts.push_back(static_cast<int>(inPart));
    }
    if (ringCounts.empty()) return;
    if (plainDraw(pts, ringCounts.data(), static_cast<int>(ringCounts.size()), filled, filled)) return;
    prepare(filled);
    QPainterPath path;
    path.setFillRule(dc.fillMode == fillWinding ? Qt::WindingFill : Qt::OddEvenFill);
    for (std::size_t ring = 0, first = 0; ring < ringCounts.size(); first += std::size_t(ringCounts[ring++])) {
        const QPolygonF part = pts.mid(static_cast<qsizetype>(first), ringCounts[ring]);
        if (filled) {
            // Filled rings share one path, so the fill rule sees them together and an inner ring
            // can cut a hole. Open lines are drawn one by one.
            path.addPolygon(part);
            path.closeSubpath();
        } else {
            painter.drawPolyline(part);
        }
    }
    if (filled) painter.drawPath(path);
}

void Player::text(const std::uint8_t* r, std::uint32_t n) {
    constexpr std::uint32_t kEmrText = 36;
    if (n < kEmrText + 40) return;
    const QPointF reference(i32(r + 36), i32(r + 40));
    const std::uint32_t count = u32(r + 44), stringAt = u32(r + 48), options = u32(r + 52), dxAt = u32(r + 72);
    // Glyph indices are numbers within a particular font, not characters, so they can't be drawn
    // as a string. The string's offset counts from the record's start and is checked before it is
    // subtracted.
    if (count == 0 || (options & etoGlyphIndex) || stringAt > n || count > (n - stringAt) / 2) return;
    QString s;
    s.reserve(static_cast<qsizetype>(count));
    for (std::uint32_t i = 0; i < count; ++i)
        s += QChar(static_cast<char16_t>(r[stringAt + 2 * i] | r[stringAt + 2 * i + 1] << 8));
    // A spacing table that doesn't fit within the record is ignored, and the font's own advances
    // are used.
    const bool withDx = dxAt != 0 && dxAt <= n && count <= (n - dxAt) / 4;

    ensureFull();
    // The lengths in pixels of one logical unit along the text and across it. Taking the
    // hypotenuse keeps them right when turned: with m11 = 0 and m12 = 2, along is still 2.
    const double along = std::hypot(full.m11(), full.m12()), across = std::hypot(full.m21(), full.m22());
    const double largest = 2.0 * std::max(box.width(), box.height()) + 16;
    // Heights in logical units, negative for the em, positive for the cell; none: 12 pixels.
    const double pixels = dc.font.height == 0 ? 12 : std::min(std::abs(double(dc.font.height)) * across, largest);
    const int height = static_cast<int>(std::max(1.0, std::round(pixels)));
    const Font font{dc.font.face.toStdString(), dc.font.height > 0 ? height : -height,
                    std::clamp(dc.font.weight, 0, 1000), dc.font.italic, dc.font.underline};
    QFont qfont = toQFont(font);
    qfont.setStrikeOut(dc.font.strikeOut);
    const QFontMetricsF metrics(qfont);

    const int horizontal = dc.textAlign & taHorizontal, vertical = dc.textAlign & taVertical;
    std::vector<double> advances;
    double width = 0;
    if (withDx) {
        for (std::uint32_t i = 0; i < count; ++i) advances.push_back(i32(r + dxAt + 4 * i) * along);
        for (double a : advances) width += a;
    } else if (horizontal == taRight || horizontal == taCenter || dc.bkMode == bkOpaque || (dc.textAlign & taUpdateCp)) {
        width = metrics.horizontalAdvance(s);  // laid out only when something needs it
    }
    TextRun label;
    label.origin = full.map((dc.textAlign & taUpdateCp) ? dc.current : reference);
    // Qt's angles grow clockwise and the escapement counter-clockwise, hence the minus: an
    // escapement of 900 turns the label by -90 degrees.
    label.angle = std::atan2(full.m12(), full.m11()) * 180 / M_PI - dc.font.escapement / 10.0;
    if (horizontal == taRight) label.x = -width;
    if (horizontal == taCenter) label.x = -width / 2;
    // The reference point is at the text's top while drawing starts from the baseline, so the
    // label moves down by the ascent. Other settings than top and bottom leave y at 0, the
    // baseline itself.
    if (vertical == taTop) label.y = metrics.ascent();
    if (vertical == taBottom) label.y = -metrics.descent();
    label.width = width;
    label.ascent = metrics.ascent();
    label.descent = metrics.descent();
    label.opaque = dc.bkMode == bkOpaque;
    label.background = dc.bkColour;
    label.colour = dc.textColour;
    label.s = std::move(s);
    label.advances = std::move(advances);
    if (banded && bands.paints()) {
        // Upright, the label lies within its line, and a line's height either side holds
        // what reaches beyond it (underlines, slanted letters); turned, anywhere.
        const double line = label.ascent + label.descent, baseline = label.origin.y() + label.y;
        const bool upright = label.angle == 0;
        // Each thread its own font: a font keeps what it has looked up for one.
        std::array<QFont, 2> fonts{qfont, toQFont(font)};
        fonts[1].setStrikeOut(dc.font.strikeOut);
        // The first two arguments are the rows the label may touch. They may be worked out after
        // the capture has moved label, which is harmless: a move empties its string and advances
        // but leaves the plain numbers.
        bands.paint(upright ? baseline - label.ascent - line : -INFINITY, upright ? baseline + label.descent + line : INFINITY,
                    [label = std::move(label), fonts = std::move(fonts), base = base](QPainter& p, int thread) {
                        label.draw(p, base, fonts[std::size_t(thread)]);
                    });
    } else {
        flush();
        label.draw(painter, base, qfont);
    }
    // Drawing a label changes the painter's transform and pen, so both must be set again for the
    // next shape. The brush isn't touched and its mark stands.
    painterFull = false;
    penSet = false;
    // The width is in pixels and the current point in logical units: 90 pixels at 1.5 a unit move
    // it by 60. The test avoids dividing by zero when the transform flattens the text.
    if ((dc.textAlign & taUpdateCp) && along > 0) dc.current.rx() += width / along;
}

void Player::bitmap(const std::uint8_t* r, std::uint32_t n) {
    if (n < 80) return;
    const double xDest = i32(r + 24), yDest = i32(r + 28);
    // Held in 64 bits so that the sums and differences of source edges below can't overflow.
    const std::int64_t xSrc = i32(r + 32), ySrc = i32(r + 36), cxSrc = i32(r + 40), cySrc = i32(r + 44);
    const std::uint32_t infoAt = u32(r + 48), infoSize = u32(r + 52), bitsAt = u32(r + 56), bitsSize = u32(r + 60);
    const std::uint32_t rop = u32(r + 68);
    const double cxDest = i32(r + 72), cyDest = i32(r + 76);
    constexpr std::uint32_t kDstCopy = 0x00AA0029;
    // That raster operation leaves the destination as it is, so there is nothing to draw. Each
    // offset is checked before it is subtracted, because the sum of offset and size could wrap in
    // 32 bits.
    if (rop == kDstCopy || infoSize < 40 || infoAt > n || infoSize > n - infoAt || bitsAt > n || bitsSize > n - bitsAt)
        return;
    const std::uint8_t* info = r + infoAt;
    const std::uint32_t headerSize = u32(info);
    const std::int64_t width = i32(info + 4), rawHeight = i32(info + 8);
    const int bits = i16(info + 14);
    const std::uint32_t compression = u32(info + 16), used = u32(info + 32);
    const std::int64_t height = std::abs(rawHeight);
    if (headerSize < 40 || headerSize > infoSize || width <= 0 || height <= 0 || (compression != 0 && compression != 3))
        return;
    // Limits the size of the decoded picture before anything is allocated for it.
    if (std::uint64_t(width) * std::uint64_t(height) * 4 > kImageByteLimit) return;
    if (bits != 1 && bits != 4 && bits != 8 && bits != 24 && bits != 32) return;
    // Rows are padded to whole 4 byte units: 5 pixels of 24 bits are 15 bytes, stored as 16.
    const std::uint64_t stride = (std::uint64_t(width) * bits + 31) / 32 * 4;
    if (stride * std::uint64_t(height) > bitsSize) return;
    QList<QRgb> palette;
    if (bits <= 8) {
        // A count of 0 means a full table, 16 entries at 4 bits. A larger count than the depth can
        // address is cut to that number.
        const std::uint32_t entries = used ? std::min<std::uint32_t>(used, 1u << bits) : 1u << bits;
        if (std::uint64_t(headerSize) + 4ull * entries > infoSize) return;
        for (std::uint32_t i = 0; i < entries; ++i) {
            const std::uint8_t* q = info + headerSize + 4 * i;
            palette.append(qRgb(q[2], q[1], q[0]));
        }
    }
    // The source rectangle cut to the image; a bottom-up picture counts its rows from the bottom.
    const std::int64_t left = std::clamp<std::int64_t>(xSrc, 0, width);
    const std::int64_t right = std::clamp<std::int64_t>(xSrc + cxSrc, 0, width);
    const std::int64_t fromBottom = rawHeight > 0;
    // For a bottom-up picture the source rows are turned into rows from the top: height 100, ySrc
    // 10 and cySrc 30 give rows 60 to 90.
    const std::int64_t top = std::clamp<std::int64_t>(fromBottom ? height - ySrc - cySrc : ySrc, 0, height);
    const std::int64_t bottom = std::clamp<std::int64_t>(fromBottom ? height - ySrc : ySrc + cySrc, 0, height);
    if (right <= left || bottom <= top) return;
    QImage image(static_cast<int>(right - left), static_cast<int>(bottom - top), QImage::Format_RGB32);
    const std::uint8_t* pixels = r + bitsAt;
    for (std::int64_t y = top; y < bottom; ++y) {
        // The bottom-up picture's last stored row is its top one, so the row number is reversed
        // here and the image comes out upright.
        const std::uint8_t* row = pixels + stride * std::uint64_t(fromBottom ? height - 1 - y : y);
        QRgb* line = reinterpret_cast<QRgb*>(image.scanLine(static_cast<int>(y - top)));
        for (std::int64_t x = left; x < right; ++x) {
            QRgb value = 0;
            if (bits == 24) {
                value = qRgb(row[x * 3 + 2], row[x * 3 + 1], row[x * 3]);
            } else if (bits == 32) {
                value = qRgb(row[x * 4 + 2], row[x * 4 + 1], row[x * 4]);
            } else {
                const int perByte = 8 / bits;
                // The leftmost pixel sits in the highest bits. At 1 bit, x = 10 is in byte 1 with
                // a shift of 8 - 3 = 5; at 4 bits, an even x takes the high half.
                const int shift = 8 - bits * (1 + int(x % perByte));
                const int index = row[x / perByte] >> shift & ((1 << bits) - 1);
                // A short palette may not cover each index the bits can hold; those beyond it are
                // black.
                value = index < palette.size() ? palette[index] : qRgb(0, 0, 0);
            }
            line[x - left] = value;
        }
    }
    ensureFull();
    const QRectF target = QRectF(xDest, yDest, cxDest, cyDest).normalized();
    // Only the part on the box is drawn, in device pixels: the toolkit fails on pictures
    // stretched far beyond the surface.
    const QRectF device = full.mapRect(target), shownBox = base.mapRect(QRectF(box));
    const QRectF visible = device & shownBox.adjusted(-1, -1, 1, 1);
    if (visible.isEmpty() || !std::isfinite(device.width()) || !std::isfinite(device.height())) return;
    if (full.m12() != 0 || full.m21() != 0) {
        if (device.width() > 1e5 || device.height() > 1e5) return;  // turned and far larger than any page
        prepare(false);
        // Normalising the target lost the signs of its width and height, so they are put back as
        // mirroring. The turn itself comes from the painter's transform.
        painter.drawImage(target, image.mirrored(cxDest < 0, cyDest < 0));
        return;
    }
    // A picture whose box runs against the device's axes is mirrored.
    const bool mirrorX = cxDest * full.m11() < 0, mirrorY = cyDest * full.m22() < 0;
    const QImage shown = mirrorX || mirrorY ? image.mirrored(mirrorX, mirrorY) : image;
    const double sx = shown.width() / device.width(), sy = shown.height() / device.height();
    // Picks the part of the picture that falls on the visible area. A picture 100 wide shown 400
    // wide has sx = 0.25, so a visible part starting 40 pixels in begins at source column 10.
    const QRectF source((visible.left() - device.left()) * sx, (visible.top() - device.top()) * sy,
                        visible.width() * sx, visible.height() * sy);
    flush();
    // The rectangle is already in device pixels, so the transform is cleared and marked stale for
    // the next shape. This path skips prepare, which is why it waits for the second thread itself.
    painterFull = false;
    painter.resetTransform();
    painter.drawImage(visible, shown, source);
}

}  // namespace

// The player reads the header record's size straight away, so an empty metafile must stop here.
// The split of -1 leaves the choice of one or two threads to the player.
void Metafile::play(Canvas& canvas, const Rect& box) const {
    QPainter* painter = canvas.impl().painter;
    if (!painter || data.empty()) return;
    Player(*this, canvas, *painter, toQRect(box), -1).run();
}

// The same play with the split row chosen by the caller: 0 keeps to one thread, a positive row
// asks for two, and a negative value decides as play does.
void playInBands(const Metafile& meta, Canvas& canvas, const Rect& box, int split) {
    QPainter* painter = canvas.impl().painter;
    if (!painter || meta.isEmpty()) return;
    Player(meta, canvas, *painter, toQRect(box), split).run();
}

}  // namespace plat
