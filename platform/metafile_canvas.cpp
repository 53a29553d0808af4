/*
 * Turns painting on a Canvas into an enhanced metafile. A QPainter runs on a MetafileDevice, whose
 * engine, EmfEngine, maps each figure to the metafile's logical units and writes records through
 * one MetafileWriter. The engine remembers the pen, brush, font and modes last written and writes
 * new ones only when a figure needs a change. Units are hundredths of a millimetre over the frame,
 * or the caller's own when a mapping is given. finish closes the painter and loads the writer's
 * bytes into a Metafile, after which canvas() must not be called.
 */
#include "platform/metafile_canvas.h"

#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainterPath>
#include <QTextItem>

#include <algorithm>
#include <cmath>

#include "platform/metafile_device.h"
#include "platform/metafile_writer.h"
#include "platform/qt_private.h"

namespace plat {

using namespace emf;

namespace {

// The pen as the records express it. Comparing these values, not the QPens, lets pens that come
// out alike share one metafile object.
struct PenKey {
    bool none = false;
    int style = 0, width = 0, colour = 0;
    bool geometric = false;
    bool operator==(const PenKey&) const = default;
};

struct BrushKey {
    bool none = false;
    int style = 0, colour = 0, hatch = 0;
    bool operator==(const BrushKey&) const = default;
};

// Red goes in the lowest byte and alpha is dropped: red 255, green 128, blue 0 gives 255 + 128 *
// 256 = 33023.
int colourRef(const QColor& c) { return c.red() | c.green() << 8 | c.blue() << 16; }

// Custom dash patterns fall to the default and become solid.
int psStyleOf(Qt::PenStyle style) {
    switch (style) {
        case Qt::DashLine: return psDash;
        case Qt::DotLine: return psDot;
        case Qt::DashDotLine: return psDashDot;
        case Qt::DashDotDotLine: return psDashDotDot;
        default: return psSolid;
    }
}

// Qt's hatches as metafile hatch styles; -1 for other patterns.
int hatchOf(Qt::BrushStyle style) {
    switch (style) {
        case Qt::HorPattern: return 0;
        case Qt::VerPattern: return 1;
        case Qt::FDiagPattern: return 2;
        case Qt::BDiagPattern: return 3;
        case Qt::CrossPattern: return 4;
        case Qt::DiagCrossPattern: return 5;
        default: return -1;
    }
}

// A metafile brush or pen here has a single colour, so a gradient is reduced to that of its first
// stop.
QColor brushColour(const QBrush& brush) {
    if (const QGradient* g = brush.gradient(); g && !g->stops().isEmpty()) return g->stops().front().second;
    return brush.color();
}

class EmfEngine : public QPaintEngine {
public:
    // Claiming all features makes QPainter hand figures over untransformed, with the transform as
    // state, instead of emulating what an engine lacks.
    EmfEngine(MetafileWriter& writer, double kx, double ky)
        : QPaintEngine(QPaintEngine::AllFeatures), writer(writer), kx(kx), ky(ky) {}

    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    Type type() const override { return QPaintEngine::User; }

    // Takes over only what is flagged as changed and writes no record; the next figure does that
    // through usePen and useBrush.
    void updateState(const QPaintEngineState& s) override {
        const DirtyFlags flags = s.state();
        if (flags & DirtyPen) pen = s.pen();
        if (flags & DirtyBrush) brush = s.brush();
        if (flags & DirtyTransform) transform = s.transform();
    }

    void drawPath(const QPainterPath& path) override;
    void drawPolygon(const QPointF* points, int count, PolygonDrawMode mode) override;
    void drawRects(const QRectF* rects, int count) override;
    void drawEllipse(const QRectF& r) override;
    void drawPixmap(const QRectF& r, const QPixmap& pm, const QRectF& sr) override {
        drawImage(r, pm.toImage(), sr, Qt::AutoColor);
    }
    void drawImage(const QRectF& r, const QImage& image, const QRectF& sr, Qt::ImageConversionFlags) override;
    void drawTextItem(const QPointF& p, const QTextItem& item) override;

private:
    // Takes a point already mapped by the transform. At 2540 units over 96 pixels, pixel 48
    // becomes 1270.
    Point logical(const QPointF& devicePoint) const {
        return {static_cast<int>(std::lround(devicePoint.x() * kx)), static_cast<int>(std::lround(devicePoint.y() * ky))};
    }
    // Unlike the overload for one point, this applies the painter's transform itself.
    std::vector<Point> logical(const QPolygonF& polygon) const {
        std::vector<Point> points;
        points.reserve(static_cast<std::size_t>(polygon.size()));
        for (const QPointF& p : polygon) points.push_back(logical(transform.map(p)));
        return points;
    }
    // Whether the transform keeps rectangles upright.
    bool upright() const { return transform.m12() == 0 && transform.m21() == 0; }
    // mapRect returns a bounding box, which is the rectangle itself only while upright() holds.
    Rect logicalBox(const QRectF& r) const {
        const QRectF d = transform.mapRect(r);
        const Point a = logical(d.topLeft()), b = logical(d.bottomRight());
        return {a.x, a.y, b.x, b.y};
    }
    void usePen(bool stroke);
    void useBrush(bool fill);
    void useFillMode(Qt::FillRule rule);

    MetafileWriter& writer;
    // Both are 1 under a caller's mapping, whose logical units the painter already uses.
    double kx, ky;  // hundredths of a millimetre a pixel
    QPen pen;
    QBrush brush;
    QTransform transform;
    PenKey penKey{true};
    BrushKey brushKey{true};
    // 0 means that no object made here is selected, so the deletions below skip stock objects.
    std::uint32_t penHandle = 0, brushHandle = 0, fontHandle = 0;
    MetafileFont font;
    bool fontSet = false;
    // Black text and alternate filling are what a fresh GDI device context starts with, so these
    // values need no record at first.
    int textColour = 0, fillMode = fillAlternate;
};

void EmfEngine::usePen(bool stroke) {
    PenKey key;
    if (!stroke || pen.style() == Qt::NoPen || pen.brush().style() == Qt::NoBrush) {
        key.none = true;
    } else {
        key.colour = colourRef(brushColour(pen.brush()));
        // Cosmetic pens and pens of width 0 become plain pens of width 0, which GDI draws one
        // pixel wide at any scale.
        key.geometric = !pen.isCosmetic() && pen.widthF() > 0;
        key.style = psStyleOf(pen.style());
        if (key.geometric) {
            // One width must serve both axes, so the geometric mean of the scales is used: scaling
            // by 2 and 8 has determinant 16 and widens the pen 4 times.
            const double scale = std::sqrt(std::abs(transform.determinant()));
            key.width = std::max(1, static_cast<int>(std::lround(pen.widthF() * scale * (kx + ky) / 2)));
            // Round caps and joins add no bits, being the zero value of their fields.
            key.style |= pen.capStyle() == Qt::FlatCap ? psEndCapFlat : pen.capStyle() == Qt::SquareCap ? psEndCapSquare : 0;
            key.style |= pen.joinStyle() == Qt::BevelJoin ? psJoinBevel
                         : pen.joinStyle() == Qt::RoundJoin ? 0
                                                             : psJoinMiter;
        }
    }
    if (key == penKey) return;
    const std::uint32_t old = penHandle;
    if (key.none) {
        writer.selectObject(kStockObject | nullPen);
        penHandle = 0;
    } else {
        penHandle = key.geometric ? writer.extCreatePen(key.style, key.width, key.colour)
                                  : writer.createPen(key.style, 0, key.colour);
        writer.selectObject(penHandle);
    }
    // The old pen goes only after its successor is selected, because GDI does not delete an object
    // still selected.
    if (old) writer.deleteObject(old);
    penKey = key;
}

void EmfEngine::useBrush(bool fill) {
    BrushKey key;
    if (!fill || brush.style() == Qt::NoBrush) {
        key.none = true;
    } else {
        key.colour = colourRef(brushColour(brush));
        // Dense patterns, gradients and textures give -1 and are written as solid brushes.
        key.hatch = hatchOf(brush.style());
        key.style = key.hatch >= 0 ? bsHatched : bsSolid;
        // Keeps -1 out of the record, where a solid brush carries hatch 0.
        key.hatch = std::max(key.hatch, 0);
    }
    if (key == brushKey) return;
    const std::uint32_t old = brushHandle;
    if (key.none) {
        writer.selectObject(kStockObject | nullBrush);
        brushHandle = 0;
    } else {
        brushHandle = writer.createBrush(key.style, key.colour, key.hatch);
        writer.selectObject(brushHandle);
    }
    if (old) writer.deleteObject(old);
    brushKey = key;
}

void EmfEngine::useFillMode(Qt::FillRule rule) {
    const int mode = rule == Qt::WindingFill ? fillWinding : fillAlternate;
    if (mode == fillMode) return;
    writer.setPolyFillMode(mode);
    fillMode = mode;
}

// Curves are flattened to line segments here, so only polygon and polyline records are written.
// Parts of fewer than two points are dropped, and a path with nothing else writes no record.
void EmfEngine::drawPath(const QPainterPath& path) {
    const QList<QPolygonF> parts = path.toSubpathPolygons();
    if (parts.isEmpty()) return;
    std::vector<Point> points;
    std::vector<int> counts;
    bool allClosed = true;
    for (const QPolygonF& part : parts) {
        if (part.size() < 2) continue;
        const std::vector<Point> p = logical(part);
        points.insert(points.end(), p.begin(), p.end());
        counts.push_back(static_cast<int>(p.size()));
        allClosed = allClosed && part.isClosed();
    }
    if (counts.empty()) return;
    const bool fill = brush.style() != Qt::NoBrush, stroke = pen.style() != Qt::NoPen;
    // A polygon record closes its parts, and its pen would draw that closing edge too. If any part
    // is open, the fill is therefore written without a pen and the outline follows as polylines:
    // an open path of three points gets a filled triangle but only two drawn sides.
    if (fill) {
        useFillMode(path.fillRule());
        usePen(stroke && allClosed);
        useBrush(true);
        writer.polyPolygon(points, counts);
    }
    // A closed part repeats its first point at the end, so it is drawn closed here as well.
    if (stroke && (!fill || !allClosed)) {
        usePen(true);
        writer.polyPolyline(points, counts);
    }
}

void EmfEngine::drawPolygon(const QPointF* points, int count, PolygonDrawMode mode) {
    if (count < 2) return;
    const std::vector<Point> p = logical(QPolygonF(QList<QPointF>(points, points + count)));
    if (mode == PolylineMode) {
        usePen(true);
        writer.polyline(p);
        return;
    }
    // Convex polygons take the odd-even rule too; for them both rules fill the same area.
    useFillMode(mode == WindingMode ? Qt::WindingFill : Qt::OddEvenFill);
    usePen(true);
    useBrush(true);
    writer.polygon(p);
}

void EmfEngine::drawRects(const QRectF* rects, int count) {
    for (int i = 0; i < count; ++i) {
        // A rectangle record holds only an upright box, so a turned or sheared one is written as a
        // path.
        if (!upright()) {
            QPainterPath path;
            path.addRect(rects[i]);
            drawPath(path);
            continue;
        }
        usePen(true);
        useBrush(true);
        writer.rectangle(logicalBox(rects[i]));
    }
}

void EmfEngine::drawEllipse(const QRectF& r) {
    // An ellipse record is likewise bound to an upright box; otherwise the outline goes through
    // drawPath, flattened.
    if (!upright()) {
        QPainterPath path;
        path.addEllipse(r);
        return drawPath(path);
    }
    usePen(true);
    useBrush(true);
    writer.ellipse(logicalBox(r));
}

void EmfEngine::drawImage(const QRectF& r, const QImage& image, const QRectF& sr, Qt::ImageConversionFlags) {
    // The source is widened to whole pixels: from 0.5 to 2.5 it takes pixels 0 to 3. An empty
    // result writes nothing.
    QImage part = image.copy(sr.toAlignedRect());
    if (part.isNull()) return;
    // The 24-bit rows written below have no alpha, so transparent images are blended onto white
    // first.
    if (part.hasAlphaChannel()) {
        QImage flat(part.size(), QImage::Format_RGB32);
        flat.fill(Qt::white);
        QPainter over(&flat);
        over.drawImage(0, 0, part);
        over.end();
        part = flat;
    }
    // Blue, green, red is the byte order of 24-bit device-independent bitmaps.
    part = part.convertToFormat(QImage::Format_BGR888);
    const int w = part.width(), h = part.height();
    std::vector<std::uint8_t> rows;
    rows.reserve(static_cast<std::size_t>(w) * 3 * h);
    // Copied row by row because QImage pads its rows to 4 bytes: 5 pixels fill 15 of 16 bytes, and
    // only those 15 go on, top row first.
    for (int y = 0; y < h; ++y) rows.insert(rows.end(), part.constScanLine(y), part.constScanLine(y) + w * 3);
    writer.stretchDIBits(logicalBox(r), w, h, rows);
}

void EmfEngine::drawTextItem(const QPointF& p, const QTextItem& item) {
    const QString text = item.text();
    if (text.isEmpty()) return;
    const QFont f = item.font();
    // The lengths of the transformed unit vectors: along scales the advances on the baseline,
    // across the height of the letters, so uneven scaling and rotation are both covered.
    const double along = std::hypot(transform.m11(), transform.m12());
    const double across = std::hypot(transform.m21(), transform.m22());
    // pixelSize is -1 for a font set in points; 12 points at 96 dpi then give 16 pixels.
    const double em = f.pixelSize() > 0 ? f.pixelSize() : f.pointSizeF() * paintDevice()->logicalDpiY() / 72.0;

    MetafileFont wanted;
    // A negative height asks GDI for the em height instead of the cell height. 16 pixels at 26.458
    // units each give -423.
    wanted.height = -std::max(1, static_cast<int>(std::lround(em * across * ky)));
    wanted.weight = f.weight();
    wanted.italic = f.italic();
    wanted.underline = f.underline();
    wanted.strikeOut = f.strikeOut();
    // Escapement counts tenths of a degree anticlockwise, while Qt's angle runs clockwise with y
    // downwards, hence the sign: a clockwise quarter turn gives -900.
    wanted.escapement = -static_cast<int>(std::lround(std::atan2(transform.m12(), transform.m11()) * 1800 / M_PI));
    const QString family = f.families().isEmpty() ? f.family() : f.families().front();
    wanted.faceName = family.toStdU16String();
    // fontSet makes the first text write its font even if it equals a default MetafileFont.
    if (!fontSet || !(wanted == font)) {
        const std::uint32_t old = fontHandle;
        fontHandle = writer.createFont(wanted);
        writer.selectObject(fontHandle);
        if (old) writer.deleteObject(old);
        font = wanted;
        fontSet = true;
    }
    // QPainter draws text in the pen's colour, not the brush's.
    const int colour = colourRef(brushColour(pen.brush()));
    if (colour != textColour) {
        writer.setTextColor(colour);
        textColour = colour;
    }
    // Each unit's advance in hundredths of a millimetre, the rounding carried along so that
    // the sum is the item's width.
    const QFontMetricsF metrics(f, paintDevice());
    std::vector<double> advances;
    double total = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        // A surrogate pair is one character in two UTF-16 units. The first takes the whole advance
        // and the second 0, so dx keeps one entry for each unit of the text.
        const bool pair = text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate();
        advances.push_back(metrics.horizontalAdvance(pair ? text.mid(i, 2) : QString(text[i])));
        total += advances.back();
        if (pair) advances.push_back(0), ++i;
    }
    // Units measured singly miss kerning and shaping, so the difference is spread over them: 10
    // and 10 in an item 19 wide are scaled by 0.95.
    const double factor = total > 0 ? item.width() / total : 1;
    std::vector<std::int32_t> dx;
    double sum = 0;
    long previous = 0;
    // Three advances of 2.4 sum to 2.4, 4.8 and 7.2 and give 2, 3 and 2, together 7; rounded
    // singly they would give only 6.
    for (double a : advances) {
        sum += a * factor * along * kx;
        const long now = std::lround(sum);
        dx.push_back(static_cast<std::int32_t>(now - previous));
        previous = now;
    }
    const Point at = logical(transform.map(p));
    writer.extTextOut(at.x, at.y, text.toStdU16String(), dx);
}

}  // namespace

// The page as QPainter sees it, reporting the size and resolution that fonts are measured by. It
// does not own its engine, which must be set before a painter begins on it.
class MetafileDevice : public QPaintDevice {
public:
    MetafileDevice(int w, int h, double widthMm, double heightMm, QPointF dpi)
        : w(w), h(h), widthMm(widthMm), heightMm(heightMm), dpi(dpi) {}
    QPaintEngine* paintEngine() const override { return engine; }
    int metric(PaintDeviceMetric m) const override {
        switch (m) {
            case PdmWidth: return w;
            case PdmHeight: return h;
            case PdmWidthMM: return static_cast<int>(std::lround(widthMm));
            case PdmHeightMM: return static_cast<int>(std::lround(heightMm));
            case PdmNumColors: return INT_MAX;
            case PdmDepth: return 32;
            case PdmDpiX:
            // A caller's mapping can bring the resolution below half a unit per inch, which would
            // round to 0.
            case PdmPhysicalDpiX: return std::max(1, static_cast<int>(std::lround(dpi.x())));
            case PdmDpiY:
            case PdmPhysicalDpiY: return std::max(1, static_cast<int>(std::lround(dpi.y())));
            case PdmDevicePixelRatio: return 1;
            case PdmDevicePixelRatioScaled: return static_cast<int>(devicePixelRatioFScale());
            default: return 0;
        }
    }
    QPaintEngine* engine = nullptr;
    bool upward = false;  // logical y runs up the picture

private:
    int w, h;
    double widthMm, heightMm;
    QPointF dpi;
};

bool paintsUpward(const QPaintDevice* device) {
    // The cast gives null for a null pointer or another kind of device, and the answer is then
    // false.
    const auto* page = dynamic_cast<const MetafileDevice*>(device);
    return page && page->upward;
}

namespace {

// Logical units to device pixels by the mapping (GDI's text, isotropic and anisotropic modes).
QTransform deviceMapping(const MetafileMapping& m) {
    double sx = 1, sy = 1;
    if ((m.mapMode == mmIsotropic || m.mapMode == mmAnisotropic) && m.windowExt.x != 0 && m.windowExt.y != 0) {
        sx = double(m.viewportExt.x) / m.windowExt.x;
        sy = double(m.viewportExt.y) / m.windowExt.y;
        // Isotropic mapping uses the smaller scale on both axes and keeps their signs: a viewport
        // of 200 by 100 over a window of 100 by 100 gives 1 and 1, not 2 and 1.
        if (m.mapMode == mmIsotropic) {
            const double least = std::min(std::abs(sx), std::abs(sy));
            sx = std::copysign(least, sx);
            sy = std::copysign(least, sy);
        }
    }
    // A viewport extent of 0 would make the transform impossible to invert, which Impl needs for
    // its clip, and would put a zero under its dpi division.
    if (sx == 0 || sy == 0) sx = sy = 1;
    // The window origin lands on the viewport origin: with scale 2, window origin 10 and viewport
    // origin 5, x = 30 maps to 60 + 5 - 20 = 45.
    return QTransform(sx, 0, 0, sy, m.viewportOrg.x - m.windowOrg.x * sx, m.viewportOrg.y - m.windowOrg.y * sy);
}

// The default mapping: hundredths of a millimetre over the frame's pixels.
MetafileMapping frameMapping(int widthHmm, int heightHmm, int w, int h) {
    return {mmAnisotropic, {widthHmm, heightHmm}, {}, {w, h}, {}};
}

}  // namespace

// The members' order carries meaning: sizes, mapping and writer are ready before the engine and
// device that use them, and destruction in reverse takes the canvas and painter first. A frame of
// 2540 units at 96 dpi is 96 pixels wide.
struct MetafileCanvas::Impl {
    // Canvas coordinates are device pixels without a mapping of the caller's, else its logical units.
    Impl(int widthHmm, int heightHmm, double dpi, const MetafileMapping* logical)
        : widthHmm(std::max(widthHmm, 1)), heightHmm(std::max(heightHmm, 1)),
          w(std::max(1, static_cast<int>(std::lround(this->widthHmm * dpi / 2540)))),
          h(std::max(1, static_cast<int>(std::lround(this->heightHmm * dpi / 2540)))),
          mapping(logical ? *logical : frameMapping(this->widthHmm, this->heightHmm, w, h)),
          toDevice(deviceMapping(mapping)), writer(this->widthHmm, this->heightHmm, dpi),
          engine(writer, logical ? 1 : double(this->widthHmm) / w, logical ? 1 : double(this->heightHmm) / h),
          device(w, h, this->widthHmm / 100.0, this->heightHmm / 100.0,
                 logical ? QPointF(dpi / std::abs(toDevice.m11()), dpi / std::abs(toDevice.m22())) : QPointF(dpi, dpi)) {
        // The mode comes first, as GDI heeds extents only in the isotropic and anisotropic modes,
        // and isotropic mapping wants the window extent before the viewport's.
        if (mapping.mapMode) writer.setMapMode(mapping.mapMode);
        writer.setWindowExt(mapping.windowExt.x, mapping.windowExt.y);
        if (logical) writer.setWindowOrg(mapping.windowOrg.x, mapping.windowOrg.y);
        writer.setViewportExt(mapping.viewportExt.x, mapping.viewportExt.y);
        if (logical) writer.setViewportOrg(mapping.viewportOrg.x, mapping.viewportOrg.y);
        writer.setBkMode(bkTransparent);
        writer.setTextAlign(taBaseline);
        // Record bounds: the logical box's corners mapped, in whole pixels round them.
        const QTransform pixels = logical ? toDevice : QTransform::fromScale(double(w) / this->widthHmm,
                                                                               double(h) / this->heightHmm);
        // The writer keeps this function after the constructor ends, so the transform is captured
        // by value. Edges round outwards: 10.2 to 20.1 becomes 10 to 21.
        writer.toDevice = [pixels](const Rect& r) {
            const QRectF d = pixels.mapRect(QRectF(QPointF(r.left, r.top), QPointF(r.right, r.bottom)));
            return Rect{static_cast<int>(std::floor(d.left())), static_cast<int>(std::floor(d.top())),
                        static_cast<int>(std::ceil(d.right())), static_cast<int>(std::ceil(d.bottom()))};
        };
        // Must precede painter.begin, which asks the device for its engine.
        device.engine = &engine;
        device.upward = toDevice.m22() < 0;
        painter.begin(&device);
        auto lent = std::make_unique<Canvas::Impl>();
        lent->painter = &painter;
        // The clip: the page, in canvas coordinates.
        const QRectF page = logical ? toDevice.inverted().mapRect(QRectF(0, 0, w, h)) : QRectF(0, 0, w, h);
        lent->clip = QRegion(page.toAlignedRect());
        canvas = std::make_unique<Canvas>(std::move(lent));
    }
    ~Impl() {
        // The canvas borrows the painter by pointer, so it goes first; the painter then ends while
        // its device and engine still exist.
        canvas.reset();
        if (painter.isActive()) painter.end();
    }

    int widthHmm, heightHmm, w, h;
    MetafileMapping mapping;
    QTransform toDevice;
    MetafileWriter writer;
    EmfEngine engine;
    MetafileDevice device;
    QPainter painter;
    std::unique_ptr<Canvas> canvas;
};

// A resolution that is zero, negative or not a number falls back to 96.
MetafileCanvas::MetafileCanvas(int widthHundredthsMm, int heightHundredthsMm, double dpi)
    : impl(std::make_unique<Impl>(widthHundredthsMm, heightHundredthsMm, dpi > 0 ? dpi : 96, nullptr)) {}

MetafileCanvas::MetafileCanvas(int widthHundredthsMm, int heightHundredthsMm, double dpi,
                               const MetafileMapping& mapping)
    : impl(std::make_unique<Impl>(widthHundredthsMm, heightHundredthsMm, dpi > 0 ? dpi : 96, &mapping)) {}

MetafileCanvas::~MetafileCanvas() = default;

Canvas& MetafileCanvas::canvas() { return *impl->canvas; }
int MetafileCanvas::width() const { return impl->w; }
int MetafileCanvas::height() const { return impl->h; }

// The missing canvas marks a finished drawing, so a second call returns an empty metafile.
Metafile MetafileCanvas::finish() {
    Metafile meta;
    if (!impl->canvas) return meta;  // finished before
    impl->canvas.reset();
    if (impl->painter.isActive()) impl->painter.end();
    // Reached only after the painter has ended, so no further painting can add records to the
    // bytes taken here.
    meta.load(impl->writer.finish());
    return meta;
}

}  // namespace plat
