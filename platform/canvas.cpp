#include "platform/canvas.h"

#include <QFontMetricsF>
#include <QGlyphRun>
#include <QPen>
#include <QTextLayout>
#include <QtMath>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <span>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/channel_mix.h"
#include "platform/metafile_device.h"
#include "platform/outline_shift.h"
#include "platform/qt_private.h"
#include "platform/region_polygon.h"

namespace plat {

namespace {

// Printable ASCII, measured and drawn through tables of each font.
constexpr char32_t kFirstAscii = 0x20, kLastAscii = kFirstAscii + Canvas::Impl::kPrintableAscii - 1;

// a * b / c rounded, halves away from zero.
int mulDiv(int a, int b, int c) { return static_cast<int>(std::lround(static_cast<double>(a) * b / c)); }

QTransform toQTransform(const Transform& t) { return QTransform(t.m11, t.m12, t.m21, t.m22, t.dx, t.dy); }

// The Qt font of the canvas font with the canvas's extra character space.
QFont textFont(const Canvas::Impl& impl) {
    QFont font = toQFont(impl.font);
    if (impl.characterExtra != 0) font.setLetterSpacing(QFont::AbsoluteSpacing, impl.characterExtra);
    return font;
}

// The toolkit shapes text in items of at most this many characters, each on its own; plain
// ASCII text without tabs is one item after another of this length from its start.
constexpr qsizetype kShapedItem = 4096;

bool plainAscii(const QString& s) {
    return std::all_of(s.begin(), s.end(), [](QChar c) { return c.unicode() < 0x80 && c != u'\t'; });
}

bool withLetter(QStringView s) {
    return std::any_of(s.begin(), s.end(), [](QChar c) { return c.isLetter(); });
}

// A run of whole items of a long line, and its advance.
struct Run {
    qsizetype from = 0, size = 0;
    double advance = 0;
};

// Plain ASCII text longer than an item as runs of whole items, each holding a letter when
// the text holds one (so that it keeps the text's script), with their advances: the items
// shape as in the whole, and the runs' advances add up to its own, without the toolkit's
// layout of the whole text. None for other text.
std::vector<Run> runsOf(const QFontMetricsF& metrics, const QString& s) {
    std::vector<Run> runs;
    if (s.size() <= kShapedItem || !plainAscii(s)) return runs;
    const bool letters = withLetter(s);
    qsizetype from = 0;
    for (qsizetype end = kShapedItem;; end += kShapedItem) {
        end = std::min(s.size(), end);
        if (!letters || withLetter(QStringView(s).mid(from, end - from))) {
            runs.push_back({from, end - from, 0});
            from = end;
        }
        if (end == s.size()) break;
    }
    if (runs.empty()) return runs;
    runs.back().size = s.size() - runs.back().from;  // items without a letter at the end join the last run
    for (Run& run : runs) run.advance = metrics.horizontalAdvance(s.mid(run.from, run.size));
    return runs;
}

double advanceOf(const QFontMetricsF& metrics, const QString& s) {
    const std::vector<Run> runs = runsOf(metrics, s);
    if (runs.empty()) return metrics.horizontalAdvance(s);
    double sum = 0;
    for (const Run& run : runs) sum += run.advance;
    return sum;
}

// The text font and its line's metrics, kept while font and spacing stay.
const Canvas::Impl::TextFont& keptText(const Canvas::Impl& impl) {
    auto& f = impl.textFont;
    if (!f || f->font != impl.font || f->characterExtra != impl.characterExtra) {
        QFont font = textFont(impl);
        const QFontMetricsF metrics(font);
        f = Canvas::Impl::TextFont{impl.font, impl.characterExtra, std::move(font), metrics.ascent(), metrics.descent()};
    }
    return *f;
}

const QFont& keptFont(const Canvas::Impl& impl) { return keptText(impl).qfont; }

// The face the painter draws the text font with, as it sets the font for textOut.
Canvas::Impl::GlyphFont& glyphFontOf(Canvas::Impl& impl) {
    auto& fonts = impl.glyphFonts;
    const auto at = std::find_if(fonts.begin(), fonts.end(), [&](const auto& f) { return f->font == impl.font; });
    if (at != fonts.end()) {
        std::rotate(fonts.begin(), at, at + 1);
        return *fonts.front();
    }
    if (fonts.size() == Canvas::Impl::kGlyphFonts) fonts.pop_back();
    QPainter& painter = *impl.painter;
    painter.save();
    painter.setFont(keptFont(impl));
    fonts.insert(fonts.begin(), std::make_unique<Canvas::Impl::GlyphFont>(
                                    Canvas::Impl::GlyphFont{impl.font, QRawFont::fromFont(painter.font()), {}, {}, {}}));
    painter.restore();
    auto& kept = fonts.front();
    for (char32_t c = kFirstAscii; c <= kLastAscii; ++c) {
        const QChar ch(static_cast<char16_t>(c));
        int found = 1;
        quint32 glyph = 0;
        if (kept->raw.glyphIndexesForChars(&ch, 1, &glyph, &found) && found == 1) kept->ascii[c - kFirstAscii] = glyph;
    }
    return *kept;
}

// The text laid out from its glyphs' advances in the text font on an image, where that is
// how the toolkit shapes it: printable ASCII without extra space or underline.
AsciiGlyphs* asciiLayout(Canvas::Impl& impl, const std::string& text) {
    if (!impl.image || impl.characterExtra != 0 || impl.font.underline || text.size() > kShapedItem) return nullptr;
    Canvas::Impl::GlyphFont& face = glyphFontOf(impl);
    if (!face.text) face.text.emplace(keptFont(impl), face.raw, face.ascii);
    return face.text->layOut(text) ? &*face.text : nullptr;
}

// The text measured in the text font: one of the last texts measured, the latest looked at
// first, or measured now in place of the oldest. None moves: a hit costs its comparisons.
Canvas::Impl::Measured& measuredText(Canvas::Impl& impl, const std::string& text) {
    auto& kept = impl.measured;
    std::size_t& latest = impl.latestMeasured;
    for (std::size_t k = 0; k < kept.size(); ++k) {
        Canvas::Impl::Measured& m = kept[(latest + kept.size() - k) % kept.size()];
        if (m.text == text && m.characterExtra == impl.characterExtra && m.font == impl.font) return m;
    }
    Canvas::Impl::Measured made{impl.font, impl.characterExtra, text,
                                advanceOf(QFontMetricsF(keptFont(impl)), QString::fromStdString(text)), {}};
    if (kept.size() < Canvas::Impl::kMeasuredTexts) {
        kept.push_back(std::move(made));
        latest = kept.size() - 1;
    } else {
        latest = (latest + 1) % kept.size();
        kept[latest] = std::move(made);
    }
    return kept[latest];
}

// The text's advance in the text font, from its glyphs where it is laid out so.
double textAdvance(Canvas::Impl& impl, const std::string& text) {
    if (const AsciiGlyphs* laid = asciiLayout(impl, text)) return laid->advance();
    return measuredText(impl, text).advance;
}

QPolygon toQPolygon(const std::vector<Point>& points, std::size_t first, std::size_t count) {
    QPolygon polygon;
    polygon.reserve(static_cast<qsizetype>(std::min(count, points.size() - std::min(first, points.size()))));
    for (std::size_t i = first; i < first + count && i < points.size(); ++i) polygon << QPoint(points[i].x, points[i].y);
    return polygon;
}

// Calls part(first, n) for the parts of the counts in turn, cut to the points there are.
template <class Part>
void forEachPart(const std::vector<Point>& points, std::span<const int> counts, Part part) {
    std::size_t used = 0;
    for (int c : counts) {
        const std::size_t n = std::min<std::size_t>(std::max(c, 0), points.size() - used);
        part(used, n);
        used += n;
    }
}

// The toolkit pen of the canvas pen, made again only when it changes, and the brush of its
// brush colour, one of the last colours' brushes: making either allocates.
const QPen& keptPen(Canvas::Impl& impl) {
    auto& kept = impl.keptPen;
    if (!kept || kept->pen != impl.pen) kept = Canvas::Impl::KeptPen{impl.pen, toQPen(impl.pen)};
    return kept->qpen;
}

// The pen text is drawn with, in the font colour: the painter's own while it stays.
const QPen& keptTextPen(Canvas::Impl& impl) {
    auto& kept = impl.textPen;
    if (!kept || kept->colour != impl.fontColour)
        kept = Canvas::Impl::KeptTextPen{impl.fontColour, QPen(toQColor(impl.fontColour))};
    return kept->qpen;
}

const QBrush& keptBrush(Canvas::Impl& impl) {
    auto& kept = impl.keptBrushes;
    const auto at = std::find_if(kept.begin(), kept.end(),
                                 [&](const Canvas::Impl::KeptBrush& b) { return b.colour == impl.brushColour; });
    if (at != kept.end()) return at->brush;
    Canvas::Impl::KeptBrush made{impl.brushColour, QBrush(toQColor(impl.brushColour))};
    if (kept.size() < Canvas::Impl::kKeptBrushes) {
        kept.reserve(Canvas::Impl::kKeptBrushes);
        return kept.emplace_back(std::move(made)).brush;
    }
    return (kept[impl.nextKeptBrush++ % kept.size()] = std::move(made)).brush;
}

// Prepares the painter for one drawing call: pen, brush and raster mode of the canvas.
// Pen and brush stay set afterwards and are set again only when they change: saving and
// restoring the whole painter state for every call costs more than most lines do.
class DrawScope {
public:
    DrawScope(Canvas::Impl& impl, bool fill) : painter_(*impl.painter) {
        setPen(keptPen(impl));
        if (!fill || impl.brushStyle == BrushStyle::Clear) {
            setBrush(Qt::NoBrush);
        } else if (impl.brushStyle == BrushStyle::Cross) {
            modes_ = true;
            painter_.save();
            painter_.setBackgroundMode(Qt::OpaqueMode);
            painter_.setBackground(toQColor(impl.hatchBackground));
            setBrush(QBrush(toQColor(impl.brushColour), Qt::CrossPattern));
        } else if (impl.brushStyle == BrushStyle::BackwardDiagonal) {
            modes_ = true;
            painter_.save();
            painter_.setBackgroundMode(Qt::TransparentMode);
            setBrush(QBrush(toQColor(impl.brushColour), Qt::BDiagPattern));
        } else {
            setBrush(keptBrush(impl));
        }
        if (impl.invert) {
            if (!modes_) painter_.save();
            modes_ = true;
            painter_.setCompositionMode(QPainter::RasterOp_NotDestination);
        }
    }
    ~DrawScope() {
        if (modes_) painter_.restore();
    }
    DrawScope(const DrawScope&) = delete;
    DrawScope& operator=(const DrawScope&) = delete;

private:
    void setPen(const QPen& pen) {
        if (painter_.pen() != pen) painter_.setPen(pen);
    }
    void setBrush(const QBrush& brush) {
        if (painter_.brush() != brush) painter_.setBrush(brush);
    }

    QPainter& painter_;
    bool modes_ = false;  // background or raster mode changed: the painter state is saved
};

QImage* imageOf(const Canvas::Impl& impl) { return impl.image; }

// Sides up to which 16.16 pixel coordinates fit in 32 bits.
constexpr int kMostDirectSide = 32767;

// The painter maps user coordinates to device ones unchanged; the product of the world and
// view transforms is worked out only when the view's is on.
bool untransformed(const QPainter& painter) {
    if (!painter.viewTransformEnabled()) return painter.worldTransform().isIdentity();
    return painter.combinedTransform().isIdentity();
}

// Plain painting, untransformed, of an image whose pixels are numbered in 16.16 coordinates.
bool plainPainting(const Canvas::Impl& impl) {
    const QImage* image = imageOf(impl);
    if (!image || impl.invert || impl.recordingPath) return false;
    const QPainter& painter = *impl.painter;
    return painter.compositionMode() == QPainter::CompositionMode_SourceOver && painter.opacity() == 1 &&
           !painter.testRenderHint(QPainter::Antialiasing) && untransformed(painter) &&
           image->devicePixelRatio() == 1 && image->width() <= kMostDirectSide && image->height() <= kMostDirectSide;
}

// Where the painter only copies the colour it draws in into the pixels of the image: plain
// painting within the one rectangle of the clip, or the whole image. None otherwise.
std::optional<QRect> plainClip(const Canvas::Impl& impl) {
    if (!plainPainting(impl)) return std::nullopt;
    const QImage* image = imageOf(impl);
    const QPainter& painter = *impl.painter;
    if (!painter.hasClipping()) return image->rect();
    // A painter lent by others may clip where the canvas does not know.
    if (!impl.ownPainter || impl.clip.rectCount() != 1) return std::nullopt;
    return impl.clip.boundingRect() & image->rect();
}

// The image's pixels in the colour where the painter would only copy that colour into them
// within the box: plain painting of an RGB32, ARGB32 premultiplied or BGR888 image,
// untransformed, the box inside the image and inside the one rectangle of the clip. None
// (no bits) otherwise.
SolidPixels directSolid(Canvas::Impl& impl, const QRect& box, int colour) {
    const std::optional<QRect> clip = plainClip(impl);
    if (!clip || box.isEmpty() || !clip->contains(box)) return {};
    return solidPixelsOf(*imageOf(impl), toQRgb(colour));
}

// The box of the points with a pixel of margin on every side; an empty one for points
// beyond any image drawn on directly.
QRect marginBox(const Point* points, std::size_t count) {
    int left = points[0].x, right = left, top = points[0].y, bottom = top;
    for (std::size_t i = 1; i < count; ++i) {
        left = std::min(left, points[i].x), right = std::max(right, points[i].x);
        top = std::min(top, points[i].y), bottom = std::max(bottom, points[i].y);
    }
    const auto within = [](int v) { return v >= -kMostDirectSide && v <= kMostDirectSide; };
    if (!within(left) || !within(right) || !within(top) || !within(bottom)) return {};
    return QRect(QPoint(left - 1, top - 1), QPoint(right + 1, bottom + 1));
}

// Where the text starts and its baseline lies, seen from the reference point.
QPointF alignedOrigin(int flags, const Canvas::Impl::TextFont& line, double width) {
    const int horizontal = flags & taHorizontal;
    const double x = horizontal == taCenter ? -width / 2 : (horizontal == taRight ? -width : 0);
    const int vertical = flags & taVertical;
    const double y = vertical == taBaseline ? 0 : (vertical == taBottom ? -line.descent : line.ascent);
    return {x, y};
}

// Whether text whose line box runs from top to bottom (in the coordinates that device maps
// to the image) may leave ink inside the clip. Glyphs keep to their line box but for
// accents and tails, so the box is widened by its own height above and below; marks, which
// stack beyond any such box, and surrogate pairs are not judged and always count.
bool lineMayShow(const Canvas::Impl& impl, const QTransform& device, double top, double bottom, const QString& s) {
    const QImage* image = imageOf(impl);
    if (!image || device.type() > QTransform::TxScale) return true;
    for (const QChar c : s)
        if (c.isMark() || c.isSurrogate()) return true;
    const double reach = bottom - top;
    const double y1 = device.m22() * (top - reach) + device.dy(), y2 = device.m22() * (bottom + reach) + device.dy();
    const QRect box = impl.painter->hasClipping() ? impl.clip.boundingRect() & image->rect() : image->rect();
    return !box.isEmpty() && std::max(y1, y2) >= box.top() && std::min(y1, y2) < box.bottom() + 1;
}

// What of a line is drawn: the part from whose start (at left, the place's x, when it is
// cut from a centred line, else by the alignment) its glyphs stand where the whole line's do,
// and the whole line's advance where it was measured on the way.
struct Reaching {
    explicit Reaching(QString whole, bool isCut = false, double from = 0, double measured = -1)
        : part(std::move(whole)), cut(isCut), left(from), advance(measured) {}
    QString part;
    bool cut;
    double left;     // of a centred line cut
    double advance;  // below 0: not measured
};

// The part of a long transparent line that can reach the clip of an image: the whole items
// from its start, back from its end or about its middle that cover the clip (and a line
// height more) as seen from where it starts, ends or is centred, and the whole line
// otherwise. Only plain ASCII lines are cut, at the seams of their items: the items kept
// shape as they did, in the same script (the part keeps a letter when the line has one) and
// direction, their glyphs in the same places (a centred line only when its half advance is
// a whole unit of the toolkit's fixed-point positions, 1/64 pixel).
Reaching reachingPart(const Canvas::Impl& impl, const QTransform& device, const QFontMetricsF& metrics,
                      const QString& s) {
    const QImage* image = imageOf(impl);
    const int horizontal = impl.textAlign & taHorizontal;
    if (s.size() <= kShapedItem || !image || impl.opaqueText || device.type() > QTransform::TxScale ||
        device.m11() <= 0 || !plainAscii(s))
        return Reaching(s);
    const QRect box = impl.painter->hasClipping() ? impl.clip.boundingRect() & image->rect() : image->rect();
    const double margin = metrics.ascent() + metrics.descent();
    // The clip, widened by the margin, in the place's x.
    const double clipLeft = (box.left() - device.dx()) / device.m11() - margin,
                 clipRight = (box.right() + 1 - device.dx()) / device.m11() + margin;
    if (horizontal == taCenter) {
        const std::vector<Run> runs = runsOf(metrics, s);
        double width = 0;
        for (const Run& run : runs) width += run.advance;
        if (runs.empty()) return Reaching(s);
        if (std::fmod(width * 64, 2) != 0) return Reaching(s, false, 0, width);
        double at = -width / 2;
        std::size_t first = 0;
        while (first + 1 < runs.size() && at + runs[first].advance <= clipLeft) at += runs[first++].advance;
        std::size_t last = first;
        for (double end = at + runs[first].advance; last + 1 < runs.size() && end < clipRight; ++last)
            end += runs[last + 1].advance;
        if (first == 0 && last + 1 == runs.size()) return Reaching(s, false, 0, width);
        const qsizetype from = runs[first].from;
        return Reaching(s.mid(from, runs[last].from + runs[last].size - from), true, at);
    }
    // The advance the part must cover, from the line's start or its end.
    const double need = horizontal == taRight ? -clipLeft : clipRight;
    const bool letters = withLetter(s);
    const qsizetype items = (s.size() + kShapedItem - 1) / kShapedItem;
    for (qsizetype k = 1; k < items; k *= 2) {
        QString part = horizontal == taRight ? s.mid((items - k) * kShapedItem) : s.left(k * kShapedItem);
        if (letters && !withLetter(part)) continue;
        if (advanceOf(metrics, part) >= need) return Reaching(std::move(part), true);
    }
    return Reaching(s);
}

// Whether the raster engine fills the text as outlines rather than from its glyph cache: an
// em of the cache's largest glyphs or more on the image.
bool filledAsOutlines(const Canvas::Impl& impl, const QFont& font, const QTransform& device) {
    const double em = font.pixelSize(), most = GlyphBlit::kMostPixelSize;
    return imageOf(impl) && em * em * std::abs(device.determinant()) >= most * most;
}

}  // namespace

Canvas::Canvas(Bitmap& bitmap) : impl_(std::make_unique<Impl>()) {
    QImage* surface = &bitmap.impl().image;
    if (isIndexedFormat(surface->format())) {
        impl_->indexedImage = surface;
        impl_->paintedCopy = surface->convertToFormat(QImage::Format_RGB32);
        surface = &impl_->paintedCopy;
    }
    const QImage& image = *surface;
    impl_->ownPainter.emplace(surface);
    impl_->painter = &*impl_->ownPainter;
    impl_->image = surface;
    impl_->clip = QRegion(image.rect());
    setFontSize(8);
}

// A lent painter gets back the state it came with: drawing leaves pen and brush set.
Canvas::Canvas(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {
    impl_->painter->save();
    if (impl_->font.height == 0) setFontSize(8);
}

Canvas::~Canvas() {
    if (!impl_->ownPainter) impl_->painter->restore();
    if (!impl_->indexedImage) return;
    impl_->ownPainter.reset();
    QImage& image = *impl_->indexedImage;
    image = convertedImage(impl_->paintedCopy, image.format(), image.colorTable());
}

Canvas::Impl& Canvas::impl() const { return *impl_; }

int Canvas::pixelsPerInch() const { return impl_->painter->device()->logicalDpiY(); }

const Font& Canvas::font() const { return impl_->font; }
void Canvas::setFont(const Font& font) { impl_->font = font; }

std::string Canvas::fontName() const { return impl_->font.name; }
void Canvas::setFontName(const std::string& name) { impl_->font.name = name; }

int Canvas::fontSize() const { return -mulDiv(impl_->font.height, 72, pixelsPerInch()); }
void Canvas::setFontSize(int points) { impl_->font.height = -mulDiv(points, pixelsPerInch(), 72); }

int Canvas::fontHeight() const { return impl_->font.height; }
void Canvas::setFontHeight(int height) { impl_->font.height = height; }

int Canvas::fontColour() const { return impl_->fontColour; }
void Canvas::setFontColour(int colour) { impl_->fontColour = colour; }

int Canvas::brushColour() const { return impl_->brushColour; }
void Canvas::setBrushColour(int colour) { impl_->brushColour = colour; }

int Canvas::penColour() const { return impl_->pen.colour; }
void Canvas::setPenColour(int colour) { impl_->pen.colour = colour; }

int Canvas::penWidth() const { return impl_->pen.width; }
void Canvas::setPenWidth(int width) {
    impl_->pen.width = width;
    impl_->pen.cosmetic = width <= 1 && impl_->pen.cosmetic;
}

const Pen& Canvas::pen() const { return impl_->pen; }
void Canvas::setPen(const Pen& pen) { impl_->pen = pen; }

BrushStyle Canvas::brushStyle() const { return impl_->brushStyle; }
void Canvas::setBrushStyle(BrushStyle style) { impl_->brushStyle = style; }
int Canvas::hatchBackground() const { return impl_->hatchBackground; }
void Canvas::setHatchBackground(int colour) { impl_->hatchBackground = colour; }

bool Canvas::invertMode() const { return impl_->invert; }
void Canvas::setInvertMode(bool invert) { impl_->invert = invert; }

int Canvas::textAlign() const { return impl_->textAlign; }
void Canvas::setTextAlign(int flags) { impl_->textAlign = flags & (taHorizontal | taVertical); }

bool Canvas::opaqueText() const { return impl_->opaqueText; }
void Canvas::setOpaqueText(bool opaque) { impl_->opaqueText = opaque; }

int Canvas::characterExtra() const { return impl_->characterExtra; }
void Canvas::setCharacterExtra(int pixels) { impl_->characterExtra = pixels; }

namespace {

// The widths of printable ASCII characters alone in the text font, found or made.
std::array<int, Canvas::Impl::kPrintableAscii>& characterWidthsOf(const Canvas::Impl& impl) {
    auto& kept = impl.characterWidths;
    std::size_t& last = impl.lastCharacterWidths;
    const auto matches = [&](const Canvas::Impl::CharacterWidths& w) {
        return w.characterExtra == impl.characterExtra && w.font == impl.font;
    };
    if (last < kept.size() && matches(kept[last])) return kept[last].widths;
    const auto at = std::find_if(kept.begin(), kept.end(), matches);
    if (at != kept.end()) {
        last = std::size_t(at - kept.begin());
        return at->widths;
    }
    if (kept.size() < Canvas::Impl::kCharacterWidthFonts) {
        kept.emplace_back();
        last = kept.size() - 1;
    } else {
        last = impl.replacedCharacterWidths++ % kept.size();
    }
    Canvas::Impl::CharacterWidths& made = kept[last];
    made.font = impl.font;
    made.characterExtra = impl.characterExtra;
    made.widths.fill(-1);
    return made.widths;
}

}  // namespace

int Canvas::textWidth(const std::string& text) const {
    const unsigned char first = text.empty() ? 0 : static_cast<unsigned char>(text[0]);
    if (text.size() == 1 && first >= kFirstAscii && first <= kLastAscii) {
        int& width = characterWidthsOf(*impl_)[first - kFirstAscii];
        if (width < 0) width = qRound(textAdvance(*impl_, text));
        return width;
    }
    return qRound(textAdvance(*impl_, text));
}

TextMetrics Canvas::textMetrics() const {
    const QFont font = textFont(*impl_);
    const QFontMetricsF metrics(font);
    const int ascent = qRound(metrics.ascent()), descent = qRound(metrics.descent());
    return {ascent, descent, std::max(0, ascent + descent - font.pixelSize())};
}

int Canvas::drawToolkitWrappedText(int x, int y, int width, const std::string& text) {
    QTextLayout layout(QString::fromStdString(text), textFont(*impl_));
    layout.beginLayout();
    double height = 0;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        line.setPosition(QPointF(0, height));
        height += line.height();
    }
    layout.endLayout();
    QPainter& painter = *impl_->painter;
    painter.save();
    painter.setPen(keptTextPen(*impl_));
    layout.draw(&painter, QPointF(x, y));
    painter.restore();
    return qRound(height);
}

namespace {

// The laid text's glyphs from at blended straight into a 32- or 24-bit image where the painter
// would blend them plainly, untransformed but for a move by whole pixels, within a clip the
// canvas knows: the same pixels. False, nothing drawn, elsewhere.
bool blendGlyphs(Canvas::Impl& impl, QPointF at, const AsciiGlyphs& laid) {
    const QPainter& painter = *impl.painter;
    const QTransform& world = painter.worldTransform();
    if (!impl.image || painter.device() != impl.image || painter.compositionMode() != QPainter::CompositionMode_SourceOver ||
        painter.opacity() != 1 || world.type() > QTransform::TxTranslate || (!impl.ownPainter && painter.hasClipping()))
        return false;
    Canvas::Impl::GlyphFont& face = glyphFontOf(impl);
    return face.blit.draw(*impl.image, painter.hasClipping() ? &impl.clip : nullptr, face.raw, painter.renderHints(),
                          at + QPointF(world.dx(), world.dy()), laid.glyphs(), laid.positions(),
                          toQRgb(impl.fontColour));
}

}  // namespace

void Canvas::textOut(int x, int y, const std::string& text) {
    QString s = QString::fromStdString(text);
    const Impl::TextFont& line = keptText(*impl_);
    const QFont font = line.qfont;
    const QFontMetricsF metrics(font);
    QTransform place;
    place.translate(x, y);
    place.rotate(-impl_->font.escapement / 10.0);
    QPainter& painter = *impl_->painter;
    // Text is shaped, the dearest step, only where it can show: left-aligned transparent
    // text needs no measuring, a line wholly above or below the clip is not drawn, and of a
    // long line only the part that can reach the clip is.
    const double baseline = alignedOrigin(impl_->textAlign, line, 0).y();
    Reaching drawn(s);
    if (!impl_->recordingPath) {
        const QTransform device = place * painter.worldTransform();
        if (!lineMayShow(*impl_, device, baseline - line.ascent, baseline + line.descent, s)) return;
        drawn = reachingPart(*impl_, device, metrics, s);
        s = drawn.part;
    }
    const bool centredCut = drawn.cut && (impl_->textAlign & taHorizontal) == taCenter;
    const bool measured = !centredCut && ((impl_->textAlign & taHorizontal) != taLeft || impl_->opaqueText);
    double width = 0;
    if (measured && drawn.cut) width = advanceOf(metrics, s);
    else if (measured) width = drawn.advance >= 0 ? drawn.advance : textAdvance(*impl_, text);
    const QPointF origin = centredCut ? QPointF(drawn.left, baseline) : alignedOrigin(impl_->textAlign, line, width);
    if (impl_->recordingPath) {
        // Outlines moved only are made in place, and the first text of a path becomes it:
        // captions turned into outlines in bulk copy no path.
        const QTransform t = place * painter.worldTransform();
        clearOutlineShift(QRawFont::fromFont(font));
        QPainterPath outline;
        if (t.type() <= QTransform::TxTranslate) {
            outline.addText(origin + QPointF(t.dx(), t.dy()), font, s);
        } else {
            outline.addText(origin, font, s);
            outline = t.map(outline);
        }
        if (impl_->path.elementCount() == 0)
            impl_->path = std::move(outline);
        else
            impl_->path.addPath(outline);
        return;
    }
    // Where logical y runs up the surface (a metafile's page) the text still hangs from its
    // top and stands on its bottom as the surface shows it: the baseline goes the other way.
    const bool upward = paintsUpward(painter.device());
    QPointF at(origin.x(), upward ? -origin.y() : origin.y());
    // Unturned text on an image shifted by whole pixels at most is placed by its point alone,
    // the same glyph positions to the bit: the painter's state is not saved round it (its pen
    // and font stay; shapes set their own).
    const QTransform world = painter.worldTransform();
    const bool placed = imageOf(*impl_) && impl_->font.escapement == 0 && world.type() <= QTransform::TxTranslate &&
                        world.dx() == std::floor(world.dx()) && world.dy() == std::floor(world.dy());
    if (filledAsOutlines(*impl_, font, place * world)) clearOutlineShift(QRawFont::fromFont(font));
    if (placed) {
        at += QPointF(x, y);
    } else {
        painter.save();
        painter.setWorldTransform(place * world);
    }
    if (impl_->opaqueText)
        painter.fillRect(QRectF(at.x(), at.y() - (upward ? line.descent : line.ascent), width, line.ascent + line.descent),
                         toQColor(impl_->brushColour));
    painter.setPen(keptTextPen(*impl_));
    // Where the glyphs of printable ASCII stand at the sums of their advances, as shaped,
    // they go as one run from a point the toolkit keeps exact (whole 64ths of a pixel).
    const auto exact = [](double v) { return std::floor(v * 64) == v * 64; };
    AsciiGlyphs* laid = placed && !drawn.cut && exact(at.x()) && exact(at.y()) ? asciiLayout(*impl_, text) : nullptr;
    if (laid) {
        if (!blendGlyphs(*impl_, at, *laid)) painter.drawGlyphRun(at, laid->run());
        return;
    }
    painter.setFont(font);
    painter.drawText(at, s);
    if (!placed) painter.restore();
}

namespace {

// Whether textOut of a lone character comes to the painter drawing its glyph with the
// baseline through the point: transparent, left-aligned, unturned and not underlined text,
// not recorded into a path, on an image (other devices record the characters, not glyphs)
// shifted by whole pixels at most.
bool drawsGlyphsInPlace(const Canvas::Impl& impl) {
    const QTransform& world = impl.painter->worldTransform();
    return imageOf(impl) && !impl.recordingPath && !impl.opaqueText && impl.font.escapement == 0 &&
           !impl.font.underline && (impl.textAlign & taHorizontal) == taLeft &&
           world.type() <= QTransform::TxTranslate && world.dx() == std::floor(world.dx()) &&
           world.dy() == std::floor(world.dy());
}

}  // namespace

void Canvas::charactersOut(const std::vector<PlacedChar>& chars) {
    const auto alone = [this](const PlacedChar& c) {
        textOut(c.x, c.y, QString::fromUcs4(&c.ch, 1).toStdString());
    };
    if (chars.empty()) return;
    if (!drawsGlyphsInPlace(*impl_)) {
        for (const PlacedChar& c : chars) alone(c);
        return;
    }
    const Impl::GlyphFont& face = glyphFontOf(*impl_);
    const double baseline = alignedOrigin(impl_->textAlign, keptText(*impl_), 0).y();
    std::vector<quint32>& glyphs = impl_->runGlyphs;
    std::vector<QPointF>& positions = impl_->runPositions;
    QPainter& painter = *impl_->painter;
    painter.save();
    painter.setPen(keptTextPen(*impl_));
    // Glyphs go in the order of their characters, those of characters drawn alone between.
    const auto drawRun = [&] {
        if (glyphs.empty()) return;
        QGlyphRun run;
        run.setRawFont(face.raw);
        run.setRawData(glyphs.data(), positions.data(), static_cast<int>(glyphs.size()));
        painter.drawGlyphRun(QPointF(0, 0), run);
        glyphs.clear();
        positions.clear();
    };
    glyphs.clear();
    positions.clear();
    for (const PlacedChar& c : chars) {
        const quint32 glyph = c.ch >= kFirstAscii && c.ch <= kLastAscii ? face.ascii[c.ch - kFirstAscii] : 0;
        if (glyph == 0) {
            drawRun();
            alone(c);
            continue;
        }
        glyphs.push_back(glyph);
        positions.emplace_back(c.x, c.y + baseline);
    }
    drawRun();
    painter.restore();
}

std::optional<Rect> Canvas::textInkBox(int x, int y, const std::string& text) const {
    AsciiGlyphs* laid = asciiLayout(*impl_, text);
    std::optional<QRectF> ink = laid ? laid->ink() : std::nullopt;
    double advance = ink ? laid->advance() : 0;
    if (!ink) {
        Impl::Measured& measured = measuredText(*impl_, text);
        if (!measured.ink)
            measured.ink = QFontMetricsF(keptFont(*impl_)).tightBoundingRect(QString::fromStdString(text));
        ink = measured.ink;
        advance = measured.advance;
    }
    if (ink->isEmpty()) return std::nullopt;
    const double width = (impl_->textAlign & taHorizontal) != taLeft ? advance : 0;
    QTransform place;
    place.translate(x, y);
    place.rotate(-impl_->font.escapement / 10.0);
    const QPointF origin = alignedOrigin(impl_->textAlign, keptText(*impl_), width);
    const QRectF box = (place * impl_->painter->worldTransform()).mapRect(ink->translated(origin));
    // Held inside the 32-bit range for text at its edge, far off the page.
    const auto held = [](double v) {
        return std::clamp(v, double(std::numeric_limits<int>::min()), double(std::numeric_limits<int>::max()));
    };
    return Rect{qFloor(held(box.left())), qFloor(held(box.top())), qCeil(held(box.right())), qCeil(held(box.bottom()))};
}

void Canvas::beginPath() {
    impl_->path = QPainterPath();
    impl_->recordingPath = true;
    impl_->hasPath = false;
}

void Canvas::endPath() {
    impl_->hasPath = impl_->recordingPath;
    impl_->recordingPath = false;
}

void Canvas::strokePath() {
    if (!impl_->hasPath) return;
    QPainter& painter = *impl_->painter;
    painter.save();
    painter.resetTransform();
    painter.setPen(QPen(toQColor(impl_->pen.colour), impl_->pen.width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(impl_->path);
    painter.restore();
    impl_->path = QPainterPath();
    impl_->hasPath = false;
}

std::optional<Rect> Canvas::pathToRegionBox() {
    if (!impl_->hasPath) return std::nullopt;
    const QRectF bounds = impl_->path.boundingRect();
    impl_->path = QPainterPath();
    impl_->hasPath = false;
    const Rect box{qRound(bounds.left()), qRound(bounds.top()), qRound(bounds.right()), qRound(bounds.bottom())};
    if (box.width() <= 0 || box.height() <= 0) return std::nullopt;
    return box;
}

namespace {

// Appends the cubic Bézier from the figure's last point through c1 and c2 to end, as lines of
// equal parameter steps, as many as keep them within half a pixel of the curve (Wang's bound),
// as close as the toolkit's own flattening keeps them.
void flattenCubic(std::vector<PointF>& figure, QPointF c1, QPointF c2, QPointF end) {
    constexpr double kFlatness = 0.5;
    constexpr int kMostSteps = 1000;
    const QPointF start(figure.back().x, figure.back().y);
    const QPointF d1 = start - 2 * c1 + c2, d2 = c1 - 2 * c2 + end;
    const double m = std::max(std::hypot(d1.x(), d1.y()), std::hypot(d2.x(), d2.y()));
    const double steps = std::ceil(std::sqrt(0.75 * m / kFlatness));
    const int n = steps >= 1 && steps <= kMostSteps ? static_cast<int>(steps) : steps > kMostSteps ? kMostSteps : 1;
    for (int i = 1; i < n; ++i) {
        const double t = double(i) / n, u = 1 - t;
        const double a = u * u * u, b = 3 * u * u * t, c = 3 * u * t * t, d = t * t * t;
        figure.push_back({a * start.x() + b * c1.x() + c * c2.x() + d * end.x(),
                          a * start.y() + b * c1.y() + c * c2.y() + d * end.y()});
    }
    figure.push_back({end.x(), end.y()});
}

}  // namespace

std::vector<std::vector<PointF>> Canvas::flattenedPath() const {
    std::vector<std::vector<PointF>> figures;
    if (!impl_->hasPath) return figures;
    const QPainterPath& path = impl_->path;
    const auto close = [&figures] {
        if (figures.empty()) return;
        std::vector<PointF>& figure = figures.back();
        if (figure.size() < 2)
            figures.pop_back();  // a move without a line draws nothing
        else if (figure.front() == figure.back())
            figure.pop_back();
    };
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element& e = path.elementAt(i);
        if (e.isMoveTo() || figures.empty()) {
            close();
            figures.emplace_back().push_back({e.x, e.y});
        } else if (e.isLineTo()) {
            figures.back().push_back({e.x, e.y});
        } else if (e.isCurveTo() && i + 2 < path.elementCount()) {
            const QPainterPath::Element& c2 = path.elementAt(i + 1);
            const QPainterPath::Element& end = path.elementAt(i + 2);
            flattenCubic(figures.back(), QPointF(e.x, e.y), QPointF(c2.x, c2.y), QPointF(end.x, end.y));
            i += 2;
        }
    }
    close();
    return figures;
}

Transform Canvas::worldTransform() const {
    const QTransform t = impl_->painter->worldTransform();
    return {t.m11(), t.m12(), t.m21(), t.m22(), t.dx(), t.dy()};
}

void Canvas::setWorldTransform(const Transform& transform) {
    impl_->painter->setWorldTransform(toQTransform(transform));
}

void Canvas::modifyWorldTransform(const Transform& transform) {
    impl_->painter->setWorldTransform(toQTransform(transform) * impl_->painter->worldTransform());
}

namespace {

// A solid rectangle written straight into the pixels of a 32-bit or 24-bit image, within the
// clip, where the painter would only copy the colour (shifted, plainly composed, opaque): the
// painter converts every span of a 24-bit image to and fro. False where it would do more.
bool fillInPlace(Canvas::Impl& impl, const QRect& rect, int colour) {
    QImage* device = imageOf(impl);
    const QPainter& painter = *impl.painter;
    const QImage::Format format = device ? device->format() : QImage::Format_Invalid;
    if ((format != QImage::Format_RGB32 && format != QImage::Format_BGR888) ||
        painter.worldTransform().type() > QTransform::TxTranslate ||
        painter.compositionMode() != QPainter::CompositionMode_SourceOver || painter.opacity() != 1)
        return false;
    const QTransform& shift = painter.worldTransform();
    const QRect area = rect.translated(qRound(shift.dx()), qRound(shift.dy())).intersected(device->rect());
    const QRgb pixel = toQRgb(colour);
    const std::uint8_t bgr[3] = {static_cast<std::uint8_t>(qBlue(pixel)), static_cast<std::uint8_t>(qGreen(pixel)),
                                 static_cast<std::uint8_t>(qRed(pixel))};
    std::uint8_t* const bits = device->bits();
    const qsizetype stride = device->bytesPerLine();
    const auto fill = [&](const QRect& part) {
        if (part.isEmpty()) return;
        if (format == QImage::Format_RGB32) {
            for (int y = part.top(); y <= part.bottom(); ++y)
                std::fill_n(reinterpret_cast<QRgb*>(bits + y * stride) + part.left(), part.width(), pixel);
            return;
        }
        // 24-bit rows: the first byte by byte, the others copied from it.
        std::uint8_t* const first = bits + part.top() * stride + 3 * part.left();
        const std::size_t bytes = 3 * std::size_t(part.width());
        for (std::uint8_t *d = first, *end = first + bytes; d < end; d += 3) d[0] = bgr[0], d[1] = bgr[1], d[2] = bgr[2];
        for (int y = part.top() + 1; y <= part.bottom(); ++y) std::memcpy(first + (y - part.top()) * stride, first, bytes);
    };
    // Small rectangles come by the thousand (dashes): a clip of one rectangle or none is met
    // without making a region.
    if (!painter.hasClipping())
        fill(area);
    else if (impl.clip.rectCount() == 1)
        fill(area & impl.clip.boundingRect());
    else
        for (const QRect& part : impl.clip.intersected(area)) fill(part);
    return true;
}

}  // namespace

void Canvas::fillRect(const Rect& rect) {
    if (rect.width() <= 0 || rect.height() <= 0) return;
    QPainter& painter = *impl_->painter;
    switch (impl_->brushStyle) {
        case BrushStyle::Clear: break;
        case BrushStyle::Cross:
            painter.fillRect(toQRect(rect), toQColor(impl_->hatchBackground));
            painter.fillRect(toQRect(rect), QBrush(toQColor(impl_->brushColour), Qt::CrossPattern));
            break;
        case BrushStyle::BackwardDiagonal:
            painter.fillRect(toQRect(rect), QBrush(toQColor(impl_->brushColour), Qt::BDiagPattern));
            break;
        case BrushStyle::Solid:
            if (!fillInPlace(*impl_, toQRect(rect), impl_->brushColour))
                painter.fillRect(toQRect(rect), toQColor(impl_->brushColour));
            break;
    }
}

void Canvas::rectangle(const Rect& r) {
    fillRect(r);
    polyline({{r.left, r.top}, {r.right - 1, r.top}, {r.right - 1, r.bottom - 1}, {r.left, r.bottom - 1}, {r.left, r.top}});
}

namespace {

// Inside a path bracket polylines become open figures of the path, in device pixels.
void recordPolylines(Canvas::Impl& impl, const std::vector<Point>& points, std::span<const int> counts) {
    const QTransform transform = impl.painter->worldTransform();
    forEachPart(points, counts, [&](std::size_t first, std::size_t n) {
        if (n < 2) return;
        QPainterPath figure;
        figure.addPolygon(toQPolygon(points, first, n));
        impl.path.addPath(transform.map(figure));
    });
}

// A round-ended pen strokes a line of no length as a round dot of its width, as GDI does:
// the pixels whose centres lie inside the circle, its rim pulled in a little so that small
// dots come out round rather than square.
bool drawRoundDot(QPainter& painter, const Pen& pen, const Point* line, std::size_t count) {
    if (pen.shape != PenShape::Round || pen.cosmetic || pen.width <= 1 || pen.style == PenStyle::Clear) return false;
    if (std::any_of(line, line + count, [&](const Point& p) { return p != line[0]; })) return false;
    const int w = pen.width;
    const double centre = w % 2 == 0 ? -0.5 : 0, rim = w * w / 4.0 - 0.5;
    const QColor colour = toQColor(pen.colour);
    for (int j = -w / 2; j <= (w - 1) / 2; ++j) {
        int i = -w / 2;
        while (i <= (w - 1) / 2 && (i - centre) * (i - centre) + (j - centre) * (j - centre) > rim) ++i;
        const int last = (w % 2 == 0 ? -1 : 0) - i;  // the row is symmetric about the centre
        if (i <= last) painter.fillRect(QRect(line[0].x + i, line[0].y + j, last - i + 1, 1), colour);
    }
    return true;
}

// The 32-bit image drawn on as it stands: untransformed, opaque, neither inverted nor
// smoothed, its pixels numbered in 32 bits.
QImage* directTarget(const Canvas::Impl& impl) {
    if (impl.invert) return nullptr;
    const QPainter& painter = *impl.painter;
    if (!painter.worldTransform().isIdentity() || painter.compositionMode() != QPainter::CompositionMode_SourceOver ||
        painter.opacity() != 1.0 || painter.testRenderHint(QPainter::Antialiasing))
        return nullptr;
    QImage* image = imageOf(impl);
    const QImage::Format format = image ? image->format() : QImage::Format_Invalid;
    const bool rgb32 = format == QImage::Format_RGB32 || format == QImage::Format_ARGB32 ||
                       format == QImage::Format_ARGB32_Premultiplied;
    const bool numbered = rgb32 && image->sizeInBytes() / 4 <= std::numeric_limits<std::int32_t>::max();
    return numbered ? image : nullptr;
}

// A solid line one pixel wide drawn straight into the pixels, as the painter would draw it.
bool strokeDirect(Canvas::Impl& impl, const Point* line, std::size_t n) {
    const Pen& pen = impl.pen;
    if (pen.style != PenStyle::Solid || pen.width > 1) return false;
    const SolidPixels pixels = directSolid(impl, marginBox(line, n), pen.colour);
    if (!pixels.bits) return false;
    // The toolkit pen's ends: square for cosmetic pens, round or flat for the others.
    impl.hairline.polyline(pixels, line, n, pen.cosmetic || pen.shape == PenShape::Round);
    return true;
}

// A solid pen wider than a pixel with flat ends and mitred joins along a polyline of the
// axes, straight into the pixels as the painter would stroke it.
bool strokeAxisDirect(Canvas::Impl& impl, const Point* line, std::size_t n) {
    const Pen& pen = impl.pen;
    if (pen.style != PenStyle::Solid || pen.cosmetic || pen.shape != PenShape::Standard ||
        !impl.axisStroke.plan(line, n, pen.width))
        return false;
    const SolidPixels pixels = directSolid(impl, impl.axisStroke.box(), pen.colour);
    if (!pixels.bits) return false;
    impl.axisStroke.draw(pixels);
    return true;
}

// A solid pen wider than a pixel with flat ends and mitred joins along any polyline,
// straight into the pixels of an unclipped image moved by whole pixels, as the painter would
// stroke it.
bool strokeWideDirect(Canvas::Impl& impl, const Point* line, std::size_t n) {
    const Pen& pen = impl.pen;
    QImage* image = imageOf(impl);
    if (pen.style != PenStyle::Solid || pen.cosmetic || pen.shape != PenShape::Standard || pen.width < 2 || !image ||
        impl.invert || impl.recordingPath)
        return false;
    const QPainter& painter = *impl.painter;
    const QTransform move = painter.combinedTransform();
    const auto whole = [](qreal v) { return std::abs(v) <= WideStroke::kMostCoordinate && v == std::round(v); };
    if (painter.hasClipping() || painter.compositionMode() != QPainter::CompositionMode_SourceOver ||
        painter.opacity() != 1 || painter.testRenderHint(QPainter::Antialiasing) ||
        move.type() > QTransform::TxTranslate || !whole(move.dx()) || !whole(move.dy()) ||
        image->devicePixelRatio() != 1 || image->width() > kMostDirectSide || image->height() > kMostDirectSide)
        return false;
    const SolidPixels pixels = solidPixelsOf(*image, toQRgb(pen.colour));
    return pixels.bits &&
           impl.wideStroke.stroke(pixels, image->rect(), line, n, pen.width, int(move.dx()), int(move.dy()));
}

// A solid pen wider than a pixel with flat ends and round joins along any polyline on an
// untransformed 24-bit image, within the one rectangle of the clip, straight into the pixels:
// there the painter would send every batch of its spans through conversions and worker
// threads. 32-bit images lend their pixels to the style tier's wide lines instead.
bool strokeRoundDirect(Canvas::Impl& impl, const Point* line, std::size_t n) {
    const Pen& pen = impl.pen;
    const QImage* image = imageOf(impl);
    if (pen.style != PenStyle::Solid || pen.cosmetic || pen.shape != PenShape::FlatRound || pen.width < 2 || !image ||
        image->format() != QImage::Format_BGR888)
        return false;
    const std::optional<QRect> clip = plainClip(impl);
    if (!clip) return false;
    const SolidPixels pixels = solidPixelsOf(*imageOf(impl), toQRgb(pen.colour));
    return pixels.bits && impl.wideStroke.stroke(pixels, *clip, line, n, pen.width, 0, 0, true);
}

// A geometric pen's polyline on a 24-bit image stroked on the scratch and laid back, where
// the painter would send every batch of spans through conversions and worker threads.
bool strokeOnScratch(Canvas::Impl& impl, const Point* line, std::size_t n, const QPolygon& polygon) {
    const Pen& pen = impl.pen;
    QImage* image = imageOf(impl);
    if (pen.cosmetic || pen.style == PenStyle::Clear || !image || image->format() != QImage::Format_BGR888 ||
        marginBox(line, n).isEmpty())
        return false;
    const std::optional<QRect> clip = plainClip(impl);
    return clip && impl.scratchStroke.stroke(*image, *clip, toQPen(pen), polygon, impl.painter->renderHints());
}

// Each part of two points or more outlined as a closed ring, as the painter strokes the
// closed figures of a path.
void outlineDirect(Canvas::Impl& impl, const SolidPixels& pixels, const std::vector<Point>& points,
                   std::span<const int> counts) {
    std::vector<Point>& ring = impl.outlineRing;
    forEachPart(points, counts, [&](std::size_t first, std::size_t n) {
        if (n < 2) return;
        ring.assign(points.begin() + std::ptrdiff_t(first), points.begin() + std::ptrdiff_t(first + n));
        if (ring.back() != ring.front()) ring.push_back(ring.front());
        impl.hairline.polyline(pixels, ring.data(), ring.size(), true);
    });
}

// A shape filled with a solid brush, with no pen or outlined by a solid one a pixel wide,
// straight into the pixels as the painter would draw it.
bool fillDirect(Canvas::Impl& impl, const std::vector<Point>& points, std::span<const int> counts) {
    const Pen& pen = impl.pen;
    const bool outlined = pen.style != PenStyle::Clear;
    if (impl.brushStyle != BrushStyle::Solid || points.empty() || (outlined && (pen.style != PenStyle::Solid || pen.width > 1)))
        return false;
    const QRect box = marginBox(points.data(), points.size());
    const SolidPixels pixels = directSolid(impl, box, impl.brushColour);
    if (!pixels.bits) return false;
    impl.aliasedFill.fill(pixels, points.data(), counts.data(), counts.size(), points.size());
    if (outlined) outlineDirect(impl, directSolid(impl, box, pen.colour), points, counts);
    return true;
}

// One polyline with the pen per count of consecutive points.
void strokePolylines(Canvas::Impl& impl, const std::vector<Point>& points, std::span<const int> counts) {
    if (impl.recordingPath) {
        recordPolylines(impl, points, counts);
        return;
    }
    const Pen& pen = impl.pen;
    std::optional<DrawScope> scope;
    forEachPart(points, counts, [&](std::size_t first, std::size_t n) {
        const Point* line = points.data() + first;
        if (n < 2 || drawRoundDot(*impl.painter, pen, line, n)) return;
        if (strokeDirect(impl, line, n) || strokeAxisDirect(impl, line, n) || strokeWideDirect(impl, line, n) ||
            strokeRoundDirect(impl, line, n))
            return;
        const QPolygon polygon = toQPolygon(points, first, n);
        if (strokeOnScratch(impl, line, n, polygon)) return;
        if (!scope) scope.emplace(impl, false);
        impl.painter->drawPolyline(polygon);
    });
}

}  // namespace

void Canvas::polyline(const std::vector<Point>& points) {
    const int count = static_cast<int>(points.size());
    strokePolylines(*impl_, points, {&count, 1});
}

void Canvas::polyPolyline(const std::vector<Point>& points, const std::vector<int>& counts) {
    strokePolylines(*impl_, points, counts);
}

namespace {

// One ring drawn by the painter onto an image from points it takes as they are, kept in the
// canvas: a path would be made, and allocated, for every shape. Other devices record a path
// and a polygon differently.
void paintRing(Canvas::Impl& impl, const std::vector<Point>& points, int count) {
    const std::size_t n = std::min<std::size_t>(std::max(count, 0), points.size());
    if (n < 2) return;
    std::vector<QPoint>& ring = impl.paintedRing;
    ring.clear();
    for (std::size_t i = 0; i < n; ++i) ring.emplace_back(points[i].x, points[i].y);
    DrawScope scope(impl, true);
    impl.painter->drawPolygon(ring.data(), static_cast<int>(n), Qt::OddEvenFill);
}

// One part filled as one per count of consecutive points, and outlined with the pen.
void fillPolygons(Canvas::Impl& impl, const std::vector<Point>& points, std::span<const int> counts) {
    if (fillDirect(impl, points, counts)) return;
    if (counts.size() == 1 && imageOf(impl) && !impl.recordingPath) {
        paintRing(impl, points, counts[0]);
        return;
    }
    QPainterPath path;
    path.setFillRule(Qt::OddEvenFill);
    forEachPart(points, counts, [&](std::size_t first, std::size_t n) {
        if (n >= 2) path.addPolygon(QPolygonF(toQPolygon(points, first, n)));
        path.closeSubpath();
    });
    if (impl.recordingPath) {
        impl.path.addPath(impl.painter->worldTransform().map(path));
        return;
    }
    DrawScope scope(impl, true);
    impl.painter->drawPath(path);
}

}  // namespace

void Canvas::polygon(const std::vector<Point>& points) {
    const int count = static_cast<int>(points.size());
    fillPolygons(*impl_, points, {&count, 1});
}

void Canvas::polyPolygon(const std::vector<Point>& points, const std::vector<int>& counts) {
    fillPolygons(*impl_, points, counts);
}

bool Canvas::fillsRingsOutlined() const {
    const QImage* image = imageOf(*impl_);
    return image && image->format() == QImage::Format_BGR888;
}

bool Canvas::filledRingOutlined(const std::vector<Point>& ring) {
    Impl& impl = *impl_;
    const Pen& pen = impl.pen;
    QImage* image = imageOf(impl);
    if (impl.brushStyle != BrushStyle::Solid || ring.size() < 2 || pen.style != PenStyle::Solid || pen.cosmetic ||
        pen.shape != PenShape::FlatRound || pen.width < 2 || !fillsRingsOutlined())
        return false;
    const std::optional<QRect> clip = plainClip(impl);
    const QRect box = marginBox(ring.data(), ring.size());
    if (!clip || box.isEmpty() || !clip->contains(box)) return false;
    // The pixels of each colour made again only where the image or the colour changed.
    const auto kept = [&](SolidPixels& pixels, int colour) -> const SolidPixels& {
        const QRgb pixel = toQRgb(colour) | 0xFF000000u;
        if (pixels.bits != image->bits() || pixels.stride != image->bytesPerLine() || pixels.pixel != pixel)
            pixels = solidPixelsOf(*image, pixel);
        return pixels;
    };
    return impl.wideStroke.strokeOverFill(kept(impl.ringOutline, pen.colour), kept(impl.ringFill, impl.brushColour),
                                          *clip, ring.data(), ring.size(), pen.width);
}

void Canvas::ellipse(const Rect& rect) {
    DrawScope scope(*impl_, true);
    impl_->painter->drawEllipse(QRect(rect.left, rect.top, rect.width() - 1, rect.height() - 1));
}

void Canvas::stretchDraw(const Rect& target, const Bitmap& bitmap, const Rect& source, int stretchMode) {
    QPainter& painter = *impl_->painter;
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform, stretchMode == stretchHalftone);
    painter.drawImage(toQRect(target), bitmap.impl().image, toQRect(source));
    painter.restore();
}

void Canvas::drawTransparent(int x, int y, const Bitmap& bitmap, int seeThrough) {
    QImage image = bitmap.impl().image.convertToFormat(QImage::Format_ARGB32);
    const QRgb clear = toQColor(seeThrough).rgb() & 0xFFFFFF;
    for (int row = 0; row < image.height(); ++row) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(row));
        for (int col = 0; col < image.width(); ++col)
            if ((line[col] & 0xFFFFFF) == clear) line[col] = 0;
    }
    impl_->painter->drawImage(QPoint(x, y), image);
}

void Canvas::copyTo(const Rect& source, Bitmap& bitmap) const {
    QImage& target = bitmap.impl().image;
    const QImage* image = imageOf(*impl_);
    if (!image) {
        bitmap.fill(0xFFFFFF);
        return;
    }
    // A piece inside a 32-bit surface, of the bitmap's size, is copied as it stands.
    const QRect from = toQRect(source);
    if (image->format() == QImage::Format_RGB32 && image->rect().contains(from) && from.size() == target.size()) {
        target = convertedImage(image->copy(from), target.format(), target.colorTable());
        return;
    }
    // A piece far larger than the bitmap (a symbol of tens of thousands of pixels) is not
    // copied whole first: the surface's part is drawn scaled straight into the bitmap's size.
    constexpr qint64 kLargestWholeCopy = qint64(1) << 24;
    if (source.width() > 0 && source.height() > 0 && qint64(source.width()) * source.height() > kLargestWholeCopy) {
        QImage scaled(target.size(), QImage::Format_RGB32);
        scaled.fill(Qt::white);
        QPainter copier(&scaled);
        copier.scale(double(target.width()) / source.width(), double(target.height()) / source.height());
        copier.drawImage(QPointF(0, 0), *image, QRectF(from));
        copier.end();
        target = convertedImage(scaled, target.format(), target.colorTable());
        return;
    }
    QImage part(source.width(), source.height(), QImage::Format_RGB32);
    part.fill(Qt::white);
    QPainter copier(&part);
    copier.drawImage(QPoint(0, 0), *image, from);
    copier.end();
    target = convertedImage(part.scaled(target.size()), target.format(), target.colorTable());
}

QPen toQPen(const Pen& pen) {
    QPen qpen(toQColor(pen.colour));
    qpen.setCosmetic(pen.cosmetic);
    qpen.setWidth(pen.cosmetic ? 1 : std::max(1, pen.width));
    const double width = qpen.widthF();
    switch (pen.style) {
        case PenStyle::Alternate: qpen.setDashPattern({1, 1}); break;
        case PenStyle::UserDash: {
            QList<qreal> pattern;
            for (int d : pen.dashes) pattern << std::max(1, d) / width;
            if (pattern.size() % 2) pattern << pattern.back();
            if (!pattern.isEmpty()) qpen.setDashPattern(pattern);
            break;
        }
        case PenStyle::Solid: break;
        case PenStyle::Clear: qpen.setStyle(Qt::NoPen); break;
    }
    if (pen.cosmetic) {
        qpen.setCapStyle(Qt::SquareCap);
    } else {
        qpen.setCapStyle(pen.shape == PenShape::Round ? Qt::RoundCap : Qt::FlatCap);
    }
    qpen.setJoinStyle(pen.shape == PenShape::Standard ? Qt::MiterJoin : Qt::RoundJoin);
    return qpen;
}

}  // namespace plat

// --- Device-context state, clipping and bitmap transfers ---

namespace plat {

namespace {

// Sets the canvas clip region, which is kept in device coordinates; an own painter that
// holds it already keeps it.
void applyClip(Canvas::Impl& impl) {
    if (impl.appliedClip && *impl.appliedClip == impl.clip) return;
    QPainter& painter = *impl.painter;
    const QTransform transform = painter.worldTransform();
    painter.resetTransform();
    painter.setClipRegion(impl.clip);
    painter.setWorldTransform(transform);
    if (impl.ownPainter) impl.appliedClip = impl.clip;
}

// The ring's corners as whole pixels, rounded as the toolkit rounds them, those beyond int held
// at its ends and those not a number at 0; false when one lies beyond the spans' range.
bool wholeCorners(const QPolygonF& ring, std::vector<Point>& corners) {
    constexpr qreal kRange = PathRegionSpans::kRange, kLow = std::numeric_limits<int>::min(),
                    kHigh = std::numeric_limits<int>::max();
    bool near = true;
    const auto whole = [&](qreal v) {
        if (std::abs(v) <= kRange) return qRound(v);
        near = false;
        return std::isnan(v) ? 0 : static_cast<int>(std::clamp(std::round(v), kLow, kHigh));
    };
    corners.clear();
    for (const QPointF& p : ring) corners.push_back({whole(p.x()), whole(p.y())});
    return near;
}

// The region of the corners within the device, from their spans.
QRegion spansRegion(const std::vector<Point>& corners, const QRect& device) {
    PathRegionSpans spans;
    spans.makeAnyReach(corners, {static_cast<int>(corners.size())},
                       {device.left(), device.top(), device.right() + 1, device.bottom() + 1});
    std::vector<QRect> rects;
    for (const RowSpan& s : spans.spans()) {
        if (!rects.empty() && rects.back().top() == s.y && rects.back().right() + 1 == s.first)
            rects.back().setRight(s.last);
        else
            rects.emplace_back(QPoint(s.first, s.y), QPoint(s.last, s.y));
    }
    QRegion region;
    region.setRects(rects.data(), static_cast<int>(rects.size()));
    return region;
}

// The region within the device that the path encloses with alternate fill. The toolkit's
// region of a ring beyond the spans' reach loses rows, or its arithmetic overflows, and its
// making takes time growing with the square of the rows the edges cross: rings crossing more
// than kToolkitRows come from their spans.
QRegion regionOf(const QPainterPath& path, const QRect& device) {
    constexpr int kToolkitRows = 1 << 12;
    QRegion region;
    std::vector<Point> corners;
    for (const QPolygonF& ring : path.toSubpathPolygons()) {
        if (wholeCorners(ring, corners) && PathRegionSpans::withinReach(corners.data(), corners.size(), kToolkitRows))
            region ^= QRegion(ring.toPolygon(), Qt::OddEvenFill);
        else
            region ^= spansRegion(corners, device);
    }
    return region;
}

std::optional<QPainter::CompositionMode> compositionOf(std::uint32_t rop) {
    switch (rop) {
        case Canvas::srcCopy: return QPainter::CompositionMode_Source;
        case Canvas::srcAnd: return QPainter::RasterOp_SourceAndDestination;
        case Canvas::srcPaint: return QPainter::RasterOp_SourceOrDestination;
        case Canvas::srcInvert: return QPainter::RasterOp_SourceXorDestination;
        case Canvas::srcErase: return QPainter::RasterOp_SourceAndNotDestination;
        case Canvas::dstAndNotSrc: return QPainter::RasterOp_NotSourceAndDestination;
        default: return std::nullopt;
    }
}

// Draws the source part onto the target rectangle with the mode and opacity, through the
// world transform and clip; halftone stretching smooths.
void drawImagePart(Canvas::Impl& impl, const Rect& target, const QImage& source, const Rect& sourceRect,
                   QPainter::CompositionMode mode, double opacity) {
    QPainter& painter = *impl.painter;
    painter.save();
    painter.setCompositionMode(mode);
    painter.setOpacity(opacity);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, impl.stretchMode == Canvas::smHalftone);
    // A canvas transferring onto itself reads from a copy.
    if (painter.device() == &source)
        painter.drawImage(QRectF(toQRect(target)), source.copy(toQRect(sourceRect)));
    else
        painter.drawImage(QRectF(toQRect(target)), source, QRectF(toQRect(sourceRect)));
    painter.restore();
}

}  // namespace

int Canvas::graphicsMode() const { return impl_->graphicsMode; }

int Canvas::setGraphicsMode(int mode) { return std::exchange(impl_->graphicsMode, mode); }

int Canvas::stretchMode() const { return impl_->stretchMode; }

int Canvas::setStretchMode(int mode) { return std::exchange(impl_->stretchMode, mode); }

int Canvas::saveState() {
    const QPainter& painter = *impl_->painter;
    impl_->savedStates.push_back(
        {painter.worldTransform(), impl_->graphicsMode, impl_->stretchMode, impl_->clip, painter.hasClipping()});
    return static_cast<int>(impl_->savedStates.size());
}

bool Canvas::restoreState(int id) {
    auto& states = impl_->savedStates;
    if (id < 1 || id > static_cast<int>(states.size())) return false;
    const Impl::SavedState state = states[id - 1];
    states.resize(id - 1);
    impl_->graphicsMode = state.graphicsMode;
    impl_->stretchMode = state.stretchMode;
    impl_->clip = state.clip;
    impl_->appliedClip.reset();
    QPainter& painter = *impl_->painter;
    painter.resetTransform();
    if (state.clipping)
        painter.setClipRegion(state.clip);
    else
        painter.setClipping(false);
    painter.setWorldTransform(state.transform);
    return true;
}

void Canvas::excludeClipRect(const Rect& rect) {
    impl_->clip -= QRegion(toQRect(rect));
    applyClip(*impl_);
}

void Canvas::intersectClipRect(const Rect& rect) {
    impl_->clip &= QRegion(toQRect(rect));
    applyClip(*impl_);
}

void Canvas::selectClipRegion(const Region& region, int mode) {
    if (mode == rgnCopy) {
        impl_->clip = region.impl().region;
    } else {
        Region clip;
        clip.impl().region = impl_->clip;
        impl_->clip = Region::combined(clip, region, mode).impl().region;
    }
    applyClip(*impl_);
}

bool Canvas::clipToPath() {
    if (!impl_->hasPath) return false;
    const QPaintDevice& device = *impl_->painter->device();
    impl_->clip &= regionOf(impl_->path, QRect(0, 0, device.width(), device.height()));
    impl_->path = QPainterPath();
    impl_->hasPath = false;
    applyClip(*impl_);
    return true;
}

void Canvas::removeClip() {
    const QPaintDevice& device = *impl_->painter->device();
    const QRect whole(0, 0, device.width(), device.height());
    // Already the whole surface, held by the painter: no new region.
    QRegion& clip = impl_->clip;
    if (impl_->appliedClip && clip.rectCount() == 1 && clip.boundingRect() == whole && *impl_->appliedClip == clip) return;
    clip = QRegion(whole);
    applyClip(*impl_);
}

bool Canvas::ptVisible(int x, int y) const {
    const QPaintDevice& device = *impl_->painter->device();
    const QPoint point = impl_->painter->worldTransform().map(QPoint(x, y));
    return QRect(0, 0, device.width(), device.height()).contains(point) && impl_->clip.contains(point);
}

Rect Canvas::surfaceRect() const {
    const QPaintDevice& device = *impl_->painter->device();
    return {0, 0, device.width(), device.height()};
}

int Canvas::pixel(int x, int y) const {
    const QImage* image = imageOf(*impl_);
    if (!image || !image->valid(x, y)) return -1;
    return fromQColor(QColor(image->pixel(x, y)));
}

Canvas::ScanRow Canvas::scanLine(int y) {
    QImage* image = imageOf(*impl_);
    if (!image || y < 0 || y >= image->height()) return {};
    switch (image->format()) {
        case QImage::Format_RGB32:
        case QImage::Format_ARGB32: return {image->scanLine(y), 4, image->width()};
        case QImage::Format_BGR888: return {image->scanLine(y), 3, image->width()};
        default: return {};
    }
}

bool Canvas::directPixels(DirectPixels& out) {
    QImage* image = impl_->recordingPath ? nullptr : directTarget(*impl_);
    if (!image) return false;
    Impl::LentClip& lent = impl_->lentClip;
    const bool whole = !impl_->painter->hasClipping();
    if (!lent.ready || image->rect() != lent.image || whole != lent.whole || (!whole && impl_->clip != lent.region)) {
        lent.ready = true;
        lent.image = image->rect();
        lent.whole = whole;
        lent.region = whole ? QRegion() : impl_->clip;
        lent.rects.clear();
        if (whole) {
            lent.rects.push_back({0, 0, image->width(), image->height()});
        } else {
            const int width = image->width(), height = image->height();
            for (const QRect& r : impl_->clip) {
                const Rect inside{std::max(r.left(), 0), std::max(r.top(), 0), std::min(r.right(), width - 1) + 1,
                                  std::min(r.bottom(), height - 1) + 1};
                if (inside.left < inside.right && inside.top < inside.bottom) lent.rects.push_back(inside);
            }
        }
    }
    out.bits = reinterpret_cast<std::uint32_t*>(image->bits());
    out.stride = image->bytesPerLine() / 4;
    out.width = image->width();
    out.height = image->height();
    out.whole = whole;
    out.clip = &lent.rects;
    out.opaque = image->format() == QImage::Format_RGB32;
    return true;
}

void Canvas::setPixel(int x, int y, int colour) {
    QImage* image = imageOf(*impl_);
    if (!image || !image->valid(x, y)) return;
    const QRgb rgb = toQRgb(colour);
    switch (image->format()) {
        // The opaque value QImage::setPixel writes into these, without its per-call format switch;
        // scanLine detaches a shared image as setPixel does.
        case QImage::Format_RGB32:
        case QImage::Format_ARGB32:
        case QImage::Format_ARGB32_Premultiplied: reinterpret_cast<QRgb*>(image->scanLine(y))[x] = rgb; break;
        default: image->setPixel(x, y, rgb);
    }
}

bool Canvas::copyRect(const Rect& target, const Canvas& source, const Rect& sourceRect, std::uint32_t rop) {
    const QImage* image = imageOf(*source.impl_);
    const auto mode = compositionOf(rop);
    if (!image || !mode) return false;
    drawImagePart(*impl_, target, *image, sourceRect, *mode, 1);
    return true;
}

bool Canvas::copyRect(const Rect& target, const Bitmap& source, const Rect& sourceRect, std::uint32_t rop) {
    const auto mode = compositionOf(rop);
    if (!mode) return false;
    drawImagePart(*impl_, target, source.impl().image, sourceRect, *mode, 1);
    return true;
}

namespace {

// The same with premultiplied source pixels: source * alpha / 255 plus the target scaled
// by what the source's own alpha, itself scaled by alpha, leaves.
inline std::uint8_t mixedPremultiplied(int s, int d, int sourceAlpha, int alpha) {
    const int cover = by255(sourceAlpha * alpha);
    return static_cast<std::uint8_t>(std::min(255, by255(s * alpha) + by255(d * (255 - cover))));
}

// A premultiplied source pixel that covers nothing.
inline bool emptyPixel(const std::uint8_t* s) { return (s[0] | s[1] | s[2] | s[3]) == 0; }

// A row of 32-bit source pixels mixed over `pixels` target pixels of `Bytes` bytes each
// (4: 32-bit, 3: 24-bit, whose blue, green and red lie as in a 32-bit pixel).
template <int Bytes>
void blendRow(std::uint8_t* d, const std::uint8_t* s, int pixels, int alpha, bool perPixel) {
    if (!perPixel) {
        const auto a = static_cast<std::uint16_t>(alpha);
        if constexpr (Bytes == 4) {
            for (int i = 0; i < 4 * pixels; ++i) d[i] = mixed(s[i], d[i], a);
        } else {
            // The source's bytes laid out as the target's a piece at a time, so that the mix
            // runs over plain bytes, as the 32-bit one does, which the compiler vectorizes.
            // Each source pixel is copied whole, its fourth byte overwritten by the next one's.
            constexpr int kPiece = 512;
            std::uint8_t packed[3 * kPiece + 1];
            for (int from = 0; from < pixels; from += kPiece) {
                const int n = std::min(kPiece, pixels - from);
                const std::uint8_t* source = s + 4 * from;
                for (int i = 0; i < n; ++i) std::memcpy(packed + 3 * i, source + 4 * i, 4);
                std::uint8_t* target = d + 3 * from;
                for (int i = 0; i < 3 * n; ++i) target[i] = mixed(packed[i], target[i], a);
            }
        }
        return;
    }
    for (int i = 0; i < pixels; ++i, d += Bytes, s += 4) {
        const int sourceAlpha = s[3];
        // Shortcuts that give what the mix gives: an empty pixel keeps the target, a full one replaces it.
        if (emptyPixel(s)) {
        } else if (sourceAlpha == 255 && alpha == 255) {
            d[0] = s[0], d[1] = s[1], d[2] = s[2];
        } else if (alpha == 255) {
            // At full alpha the mix is the source plus what its alpha leaves of the target, exactly.
            const int leave = 255 - sourceAlpha;
            for (int c = 0; c < 3; ++c) d[c] = static_cast<std::uint8_t>(std::min(255, s[c] + by255(d[c] * leave)));
        } else {
            for (int c = 0; c < 3; ++c) d[c] = mixedPremultiplied(s[c], d[c], sourceAlpha, alpha);
        }
        if constexpr (Bytes == 4) d[3] = 255;
    }
}

// Shifted only: the source rows mixed row by row over the pixel memory.
template <int Bytes, class SourceRow>
void blendShiftedInto(Canvas::Impl& impl, const Rect& target, const QTransform& transform, SourceRow sourceRow,
                      int alpha, bool perPixelAlpha) {
    QImage* device = imageOf(impl);
    const int left = target.left + qRound(transform.dx()), top = target.top + qRound(transform.dy());
    const QRect area = QRect(left, top, target.width(), target.height()).intersected(device->rect());
    if (area.isEmpty()) return;
    // The pixel memory once: scanLine would check for sharing on every row.
    std::uint8_t* const bits = device->bits();
    const qsizetype stride = device->bytesPerLine();
    // A row's part within the columns of a clip rectangle. Empty pixels at either end of the
    // area's row leave the target as it is (that memory is not touched); those between are
    // mixed, wherever a clip rectangle ends.
    const auto blendRows = [&](const QRect& part) {
        for (int ty = part.top(); ty <= part.bottom(); ++ty) {
            std::uint8_t* d = bits + ty * stride;
            const std::uint8_t* s = sourceRow(ty - top);
            int from = area.left(), to = area.right();
            if (perPixelAlpha) {
                while (from <= to && emptyPixel(s + 4 * (from - left))) ++from;
                while (to >= from && emptyPixel(s + 4 * (to - left))) --to;
            }
            from = std::max(from, part.left());
            to = std::min(to, part.right());
            if (from > to) continue;
            blendRow<Bytes>(d + Bytes * from, s + 4 * (from - left), to - from + 1, alpha, perPixelAlpha);
        }
    };
    // Clipped: the part of the area in each rectangle of the clip.
    if (impl.painter->hasClipping()) {
        for (const QRect& r : impl.clip) blendRows(r & area);
        return;
    }
    // The target rows lie far apart: asking for all of them first lets their fetches overlap.
    for (int ty = area.top(); ty <= area.bottom(); ++ty) {
        __builtin_prefetch(bits + ty * stride + Bytes * area.left(), 1);
        __builtin_prefetch(bits + ty * stride + Bytes * area.right(), 1);
    }
    blendRows(area);
}

// Shifted only, onto a 32-bit or 24-bit device.
template <class SourceRow>
void blendShifted(Canvas::Impl& impl, const Rect& target, const QTransform& transform, SourceRow sourceRow, int alpha,
                  bool perPixelAlpha) {
    if (imageOf(impl)->format() == QImage::Format_BGR888)
        blendShiftedInto<3>(impl, target, transform, sourceRow, alpha, perPixelAlpha);
    else
        blendShiftedInto<4>(impl, target, transform, sourceRow, alpha, perPixelAlpha);
}


// maskBlt straight in the pixels for a 32-bit source and mask holding the whole rectangles
// and a 32- or 24-bit target, within the clip when there is one: the pixels QImage::pixel and
// setPixel would give.
bool maskBltDirect(QImage& target, const QRegion* clip, int left, int top, int width, int height,
                   const QImage& source, int sourceX, int sourceY, const QImage& mask, int maskX, int maskY,
                   std::uint32_t foreground, std::uint32_t background, QRgb brush) {
    const bool wide = target.format() == QImage::Format_RGB32;
    if ((!wide && target.format() != QImage::Format_BGR888) || source.format() != QImage::Format_RGB32 ||
        source.constBits() == std::as_const(target).constBits() ||
        mask.format() != QImage::Format_RGB32 || !source.rect().contains(QRect(sourceX, sourceY, width, height)) ||
        !mask.rect().contains(QRect(maskX, maskY, width, height)))
        return false;
    const QRect area = QRect(left, top, width, height) & target.rect();
    std::uint8_t* const bits = target.bits();
    const qsizetype stride = target.bytesPerLine();
    const auto transfer = [&](const QRect& part) {
        for (int ty = part.top(); ty <= part.bottom(); ++ty) {
            const int y = ty - top;
            const auto* s = reinterpret_cast<const QRgb*>(source.constScanLine(sourceY + y)) + sourceX - left;
            const auto* m = reinterpret_cast<const QRgb*>(mask.constScanLine(maskY + y)) + maskX - left;
            std::uint8_t* d = bits + ty * stride;
            for (int tx = part.left(); tx <= part.right(); ++tx) {
                const std::uint32_t rop = (m[tx] & 0xFFFFFF) == 0xFFFFFF ? foreground : background;
                if (rop == Canvas::dstCopy) continue;
                const QRgb v = rop == Canvas::srcCopy    ? s[tx]
                               : rop == Canvas::patCopy ? brush
                                                        : s[tx] & brush;
                if (wide) {
                    reinterpret_cast<QRgb*>(d)[tx] = v | 0xFF000000u;
                } else {
                    d[3 * tx] = std::uint8_t(qBlue(v));
                    d[3 * tx + 1] = std::uint8_t(qGreen(v));
                    d[3 * tx + 2] = std::uint8_t(qRed(v));
                }
            }
        }
    };
    // The rectangles of a clip region do not overlap.
    if (!clip) transfer(area);
    else
        for (const QRect& r : *clip) transfer(r & area);
    return true;
}

}  // namespace

bool Canvas::alphaBlend(const Rect& target, const Canvas& source, const Rect& sourceRect, int alpha,
                        bool perPixelAlpha) {
    const QImage* image = imageOf(*source.impl_);
    QImage* device = imageOf(*impl_);
    if (!image || !device) return false;
    alpha = std::clamp(alpha, 0, 255);
    const QTransform transform = impl_->painter->worldTransform();
    const bool shiftedOnly = transform.type() <= QTransform::TxTranslate && target.width() > 0 &&
                             target.height() > 0 &&
                             (device->format() == QImage::Format_RGB32 || device->format() == QImage::Format_BGR888);
    const QRect from = toQRect(sourceRect);
    // A 32-bit source of the target's size is read in place, without a copy.
    if (shiftedOnly && image->format() == QImage::Format_RGB32 && image->rect().contains(from) &&
        from.size() == QSize(target.width(), target.height())) {
        const auto row = [&](int y) { return image->constScanLine(from.top() + y) + 4 * from.left(); };
        blendShifted(*impl_, target, transform, row, alpha, perPixelAlpha);
        return true;
    }
    QImage piece = image->copy(from).convertToFormat(QImage::Format_RGB32);
    if (perPixelAlpha) piece.reinterpretAsFormat(QImage::Format_ARGB32_Premultiplied);
    if (!shiftedOnly) {
        drawImagePart(*impl_, target, piece, {0, 0, piece.width(), piece.height()},
                      QPainter::CompositionMode_SourceOver, alpha / 255.0);
        return true;
    }
    const Qt::TransformationMode smooth =
        impl_->stretchMode == smHalftone ? Qt::SmoothTransformation : Qt::FastTransformation;
    const QImage part = piece.size() == QSize(target.width(), target.height())
                            ? piece
                            : piece.scaled(target.width(), target.height(), Qt::IgnoreAspectRatio, smooth);
    blendShifted(*impl_, target, transform, [&](int row) { return part.constScanLine(row); }, alpha, perPixelAlpha);
    return true;
}

bool Canvas::maskBlt(int left, int top, int width, int height, const Canvas& source, int sourceX, int sourceY,
                     const Bitmap& mask, int maskX, int maskY, std::uint32_t foreground, std::uint32_t background) {
    const auto known = [](std::uint32_t rop) { return rop == dstCopy || rop == srcCopy || rop == patCopy || rop == mergeCopy; };
    QImage* target = imageOf(*impl_);
    const QImage* sourceImage = imageOf(*source.impl_);
    if (!target || !sourceImage || !known(foreground) || !known(background)) return false;
    const QImage& bits = mask.impl().image;
    const QRgb brush = toQColor(impl_->brushColour).rgb();
    const bool clipping = impl_->painter->hasClipping();
    if (maskBltDirect(*target, clipping ? &impl_->clip : nullptr, left, top, width, height, *sourceImage, sourceX,
                      sourceY, bits, maskX, maskY, foreground, background, brush))
        return true;
    const QImage from = sourceImage->copy(sourceX, sourceY, width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const int tx = left + x, ty = top + y;
            if (!target->valid(tx, ty) || (clipping && !impl_->clip.contains(QPoint(tx, ty)))) continue;
            const bool one = bits.valid(maskX + x, maskY + y) && (bits.pixel(maskX + x, maskY + y) & 0xFFFFFF) == 0xFFFFFF;
            const std::uint32_t rop = one ? foreground : background;
            if (rop == dstCopy) continue;
            const QRgb s = from.pixel(x, y);
            target->setPixel(tx, ty, rop == srcCopy ? s : rop == patCopy ? brush : (s & brush) | 0xFF000000u);
        }
    return true;
}

namespace {

// Bytes of a row mixed with a colour as blendRow mixes a row of it: from the colour's bytes
// already scaled by alpha and rounded (lift, one per byte) and what alpha leaves, each byte
// d becomes (t + (t >> 8)) >> 8 of t = lift + d * leave.
inline std::uint8_t tinted(std::uint8_t d, std::uint16_t lift, std::uint16_t leave) {
    const auto t = static_cast<std::uint16_t>(lift + d * leave);
    return static_cast<std::uint8_t>((t + (t >> 8)) >> 8);
}

#if defined(__SSE2__)
// Eight bytes widened to 16-bit lanes, mixed as tinted mixes each: for t = 256a + b,
// (t + (t >> 8)) >> 8 is a + ((a + b) >> 8), and so is t * 257 >> 16, as a + b + b / 256 stays
// below 256 wherever a + b does.
inline __m128i tinted8(__m128i bytes, __m128i lift, __m128i leave) {
    return _mm_mulhi_epu16(_mm_add_epi16(lift, _mm_mullo_epi16(bytes, leave)), _mm_set1_epi16(257));
}
#endif

// The first count bytes from d mixed as tinted mixes each, one at a time.
void tintEach(std::uint8_t* d, const std::uint16_t* lift, int count, std::uint16_t leave) {
    for (int i = 0; i < count; ++i) d[i] = tinted(d[i], lift[i], leave);
}

// The first count bytes from d, a row of pixels of `Bytes` bytes, mixed as tinted mixes each.
// A row of 16 bytes or more goes in blocks of 16, the last block ending at the row's end and
// mixed before any other is written: the block before it may overlap it, and writes the same
// bytes. Every block of a 32-bit row starts on a pixel, and so takes the same lifted bytes.
template <int Bytes>
inline void tintRow(std::uint8_t* d, const std::uint16_t* lift, int count, std::uint16_t leave) {
#if defined(__SSE2__)
    if (count >= 16) {
        const __m128i zero = _mm_setzero_si128(), times = _mm_set1_epi16(static_cast<short>(leave));
        const auto lifted = [&](int at) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(lift + at)); };
        const __m128i pixels = lifted(0);
        const auto block = [&](int at) {
            const __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + at));
            return _mm_packus_epi16(tinted8(_mm_unpacklo_epi8(p, zero), Bytes == 4 ? pixels : lifted(at), times),
                                    tinted8(_mm_unpackhi_epi8(p, zero), Bytes == 4 ? pixels : lifted(at + 8), times));
        };
        const __m128i last = block(count - 16);
        for (int i = 0; i < count - 16; i += 16) _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), block(i));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + count - 16), last);
        return;
    }
#endif
    tintEach(d, lift, count, leave);
}

// The lifted bytes of the colour at alpha (0..255) for rows of up to `pixels` pixels of
// `bytes` bytes as the target lays them out (a 32-bit pixel's fourth byte full): kept in the
// canvas while colour, alpha and pixel size stay, lengthened when a row is wider.
const std::uint16_t* tintLift(Canvas::Impl& impl, int colour, int alpha, int bytes, int pixels) {
    const QRgb c = toQRgb(colour) | 0xFF000000u;
    Canvas::Impl::TintRow& row = impl.tintRow;
    if (row.colour != c || row.alpha != alpha || row.bytes != bytes) {
        row.colour = c;
        row.alpha = alpha;
        row.bytes = bytes;
        row.lift.clear();  // its room kept for the next colour
    }
    std::vector<std::uint16_t>& lift = row.lift;
    const std::size_t length = std::size_t(bytes) * std::size_t(std::max(pixels, 0));
    if (lift.size() < length) {
        const std::uint16_t pixel[4] = {std::uint16_t(qBlue(c) * alpha + 128), std::uint16_t(qGreen(c) * alpha + 128),
                                        std::uint16_t(qRed(c) * alpha + 128), std::uint16_t(255 * alpha + 128)};
        lift.resize(length);
        for (std::size_t i = 0; i < length; i += std::size_t(bytes)) std::copy_n(pixel, bytes, lift.data() + i);
    }
    return lift.data();
}

// The bytes per pixel of a 32- or 24-bit image; none (0) for other formats.
int tintBytes(const QImage& image) {
    return image.format() == QImage::Format_RGB32 ? 4 : image.format() == QImage::Format_BGR888 ? 3 : 0;
}

// The box's rows tinted between the outline's sides, with the outline's pixels in its colour
// over the tint: the top and bottom rows and the pixels of the sides.
template <int Bytes>
void tintFramed(const SolidPixels& outline, const Rect& box, const std::uint16_t* lift, std::uint16_t leave) {
    const auto* pixel = Bytes == 4 ? reinterpret_cast<const std::uint8_t*>(&outline.pixel) : outline.run.data();
    const int inner = Bytes * (box.width() - 1);
    outline.span(box.top, box.left, box.right + 1);
    for (int y = box.top + 1; y < box.bottom; ++y) {
        std::uint8_t* d = outline.bits + y * outline.stride + Bytes * box.left;
        std::memcpy(d, pixel, Bytes);
        tintRow<Bytes>(d + Bytes, lift, inner, leave);
        std::memcpy(d + Bytes + inner, pixel, Bytes);
    }
    outline.span(box.bottom, box.left, box.right + 1);
}

}  // namespace

bool Canvas::tintRects(std::span<const Rect> boxes, int colour, int alpha) {
    Impl& impl = *impl_;
    // A painter lent by others may clip where the canvas does not know.
    if (!plainPainting(impl) || (!impl.ownPainter && impl.painter->hasClipping())) return false;
    QImage& image = *imageOf(impl);
    const int bytes = tintBytes(image);
    if (bytes == 0) return false;
    const Rect surface{0, 0, image.width(), image.height()};
    int widest = 0;
    for (const Rect& box : boxes) {
        const Rect part = intersect(box, surface);
        if (!isEmpty(part)) widest = std::max(widest, part.width());
    }
    if (widest == 0) return true;
    const int a = std::clamp(alpha, 0, 255);
    const std::uint16_t* const lift = tintLift(impl, colour, a, bytes, widest);
    const auto leave = static_cast<std::uint16_t>(255 - a);
    std::uint8_t* const bits = image.bits();
    const qsizetype stride = image.bytesPerLine();
    const auto lay = [&](const Rect& part) {
        if (isEmpty(part)) return;
        for (int y = part.top; y < part.bottom; ++y) {
            std::uint8_t* d = bits + y * stride + bytes * part.left;
            if (bytes == 4)
                tintRow<4>(d, lift, 4 * part.width(), leave);
            else
                tintRow<3>(d, lift, 3 * part.width(), leave);
        }
    };
    const bool clipped = impl.painter->hasClipping();
    for (const Rect& box : boxes) {
        const Rect area = intersect(box, surface);
        if (!clipped) {
            lay(area);
            continue;
        }
        for (const QRect& r : impl.clip) lay(intersect(fromQRect(r), area));
    }
    return true;
}

bool Canvas::tintFramedRect(const Rect& box, int colour, int alpha) {
    Impl& impl = *impl_;
    const Pen& pen = impl.pen;
    if (pen.style != PenStyle::Solid || pen.width > 1 || !(pen.cosmetic || pen.shape == PenShape::Round) || isEmpty(box))
        return false;
    // The outline within the margin that the direct stroke of a polyline asks for.
    const Point corners[] = {{box.left, box.top}, {box.right, box.bottom}};
    const SolidPixels outline = directSolid(impl, marginBox(corners, 2), pen.colour);
    if (!outline.bits) return false;
    const int bytes = tintBytes(*imageOf(impl));
    if (bytes == 0) return false;
    const int a = std::clamp(alpha, 0, 255);
    const std::uint16_t* const lift = tintLift(impl, colour, a, bytes, box.width() - 1);
    if (bytes == 4)
        tintFramed<4>(outline, box, lift, static_cast<std::uint16_t>(255 - a));
    else
        tintFramed<3>(outline, box, lift, static_cast<std::uint16_t>(255 - a));
    return true;
}

}  // namespace plat
