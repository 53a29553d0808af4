/*
 * Walks a laid-out document by block, fragment and glyph run, and decides for each run whether the
 * painter draws it or pictures from a map do. A picture is looked up by face, drawn size, glyph
 * and colour, and made on the first miss; it is then placed in device pixels. The map and its byte
 * count last as long as the object, so later draws reuse what earlier ones made.
 */
#include "platform/rich_text_glyphs.h"

#include <QAbstractTextDocumentLayout>
#include <QGlyphRun>
#include <QPainter>
#include <QPainterPath>
#include <QRawFont>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

#include <cmath>

#include "platform/outline_shift.h"

namespace plat {

namespace {

constexpr std::size_t kMostPictureBytes = 64 << 20;  // the cache starts again beyond it

}  // namespace

// Mixes the same four fields that equality compares, so equal keys hash alike; a field added to
// the key belongs here too.
std::size_t DocumentGlyphs::KeyHash::operator()(const Key& k) const {
    std::size_t h = qHash(k.face);
    h = h * 31 + std::size_t(k.sixteenths);
    h = h * 31 + k.glyph;
    return h * 31 + k.colour;
}

// The reference holds until a later miss empties the map, so use it before asking for the next
// picture. Adding other pictures does not move it.
const DocumentGlyphs::Picture& DocumentGlyphs::picture(const Key& key, const QRawFont& font, std::uint32_t glyph,
                                                       double scale) {
    const auto found = pictures.find(key);
    if (found != pictures.end()) return found->second;
    // Tested before the new picture is added, so the total can pass the limit by one picture: at
    // 63 MB a 2 MB picture still goes in, and the next miss clears. Clearing has to precede the
    // insertion below, or the new reference would dangle.
    if (pictureBytes >= kMostPictureBytes) {
        pictures.clear();
        pictureBytes = 0;
    }
    Picture& made = pictures[key];
    clearOutlineShift(font);
    const QPainterPath outline = QTransform::fromScale(scale, scale).map(font.pathForGlyph(glyph));
    // Rounded outwards, plus a pixel each side for the antialiased edge: an outline from x 0.4 to
    // 30.2 gives columns -1 to 31, an image 33 wide with offset -1.
    const QRect box = outline.boundingRect().toAlignedRect().adjusted(-1, -1, 1, 1);
    // A glyph without an outline, such as a space, stays in the map with a null image, so it is
    // not looked into again.
    if (outline.isEmpty() || box.isEmpty()) return made;
    made.image = QImage(box.size(), QImage::Format_ARGB32_Premultiplied);
    made.image.fill(Qt::transparent);
    made.offset = box.topLeft();
    pictureBytes += static_cast<std::size_t>(made.image.sizeInBytes());
    QPainter fill(&made.image);
    fill.setRenderHint(QPainter::Antialiasing);
    fill.translate(-box.topLeft());
    fill.fillPath(outline, QColor::fromRgba(key.colour));
    return made;
}

bool DocumentGlyphs::draw(QPainter& painter, const QTextDocument& doc, const QRectF& clip) {
    const QTransform toTarget = painter.transform();
    // Mirroring scales are refused as well. This comes before the save, so the painter is
    // untouched on false.
    if (toTarget.type() > QTransform::TxScale || toTarget.m11() <= 0 || toTarget.m22() <= 0) return false;
    const double scale = toTarget.m22();
    painter.save();
    painter.setClipRect(clip, Qt::IntersectClip);
    QAbstractTextDocumentLayout* layout = doc.documentLayout();
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
        const QRectF bounds = layout->blockBoundingRect(block);
        if (bounds.bottom() < clip.top()) continue;
        // Blocks follow each other downwards, so the first one below the clip ends the walk.
        if (bounds.top() > clip.bottom()) break;
        const QPointF at = block.layout()->position();
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const QTextCharFormat format = fragment.charFormat();
            const QColor colour = format.hasProperty(QTextFormat::ForegroundBrush) ? format.foreground().color()
                                                                                    : QColor(Qt::black);
            for (const QGlyphRun& run : fragment.glyphRuns()) {
                // A run without glyphs draws nothing: the toolkit's drawing of one fails when it
                // is underlined.
                if (run.glyphIndexes().isEmpty() || run.positions().isEmpty()) continue;
                const QRawFont font = run.rawFont();
                const double pixels = font.pixelSize() * scale;
                // A 12-pixel font at scale 6.25 is drawn at 75 pixels and uses pictures; a
                // 10-pixel one comes to 62.5 and goes to the toolkit.
                if (pixels < kToolkitCachedPixels || pixels > kMostPicturePixels) {
                    // An earlier run may have left the transform reset.
                    painter.setTransform(toTarget);
                    painter.setPen(colour);
                    painter.drawGlyphRun(at, run);
                    continue;
                }
                // The pictures are already at device size and would be scaled twice under the
                // transform. The clip set above keeps its place on the device.
                painter.resetTransform();
                const Key base{font.familyName() + QLatin1Char('/') + font.styleName(),
                               static_cast<int>(std::lround(font.pixelSize() * scale * 16)), 0, colour.rgba()};
                const QList<quint32> glyphs = run.glyphIndexes();
                const QList<QPointF> positions = run.positions();
                for (qsizetype i = 0; i < glyphs.size() && i < positions.size(); ++i) {
                    Key key = base;
                    key.glyph = glyphs[i];
                    const Picture& p = picture(key, font, glyphs[i], scale);
                    if (p.image.isNull()) continue;
                    // The glyph's origin is rounded to a whole pixel, then the offset applied: an
                    // origin at 100.6 with offset -1 puts the picture at 101 - 1 = 100.
                    const QPointF target = toTarget.map(at + positions[i]);
                    painter.drawImage(QPoint(static_cast<int>(std::lround(target.x())) + p.offset.x(),
                                             static_cast<int>(std::lround(target.y())) + p.offset.y()),
                                      p.image);
                }
                // Pictures hold no underline, so it is filled here in device pixels, from the
                // first glyph's origin to the last one's plus its advance, at least a pixel thick.
                if (run.underline() && !glyphs.isEmpty()) {
                    const QList<QPointF> last = font.advancesForGlyphIndexes({glyphs.back()});
                    const QPointF from = toTarget.map(at + positions.front() + QPointF(0, font.underlinePosition()));
                    const QPointF to = toTarget.map(at + positions.back() + QPointF(last.isEmpty() ? 0 : last[0].x(), 0));
                    const double thickness = std::max(1.0, font.lineThickness() * scale);
                    painter.fillRect(QRectF(from.x(), from.y(), to.x() - from.x(), thickness), colour);
                }
            }
        }
    }
    painter.restore();
    return true;
}

}  // namespace plat
