#pragma once
// Glyphs of a laid-out text document drawn from pictures of their own, for text larger than
// the toolkit's glyph cache takes (it fills larger glyphs as outlines at every draw, which
// makes a page of text at 600 dpi take half a second): each glyph's outline is filled once
// at its drawn size and colour, antialiased, and its picture drawn at the glyph's pixel.
// Smaller glyphs, glyphs larger than a page's text (kMostPicturePixels), and drawings under
// a transform that turns or shears go to the toolkit. The pictures take at most 64 MB.
// Platform sources only.
#include <QColor>
#include <QImage>
#include <QPoint>
#include <QRectF>
#include <QString>

#include <cstdint>
#include <unordered_map>

class QPainter;
class QRawFont;
class QTextDocument;

namespace plat {

class DocumentGlyphs {
public:
    // Pixels of the largest glyph the toolkit draws from its own cache.
    static constexpr double kToolkitCachedPixels = 64;
    // Pixels of the largest glyph drawn from a picture; larger ones are filled as outlines.
    static constexpr double kMostPicturePixels = 512;

    // The document's paragraphs within clip (layout units) drawn through the painter, whose
    // transform maps layout units to the target, as drawContents draws them; false, nothing
    // drawn, when the transform turns or shears.
    bool draw(QPainter& painter, const QTextDocument& doc, const QRectF& clip);

private:
    struct Key {
        QString face;
        int sixteenths;  // of a pixel: the drawn size
        std::uint32_t glyph;
        QRgb colour;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        std::size_t operator()(const Key& k) const;
    };
    struct Picture {
        QImage image;
        QPoint offset;  // of its top-left from the glyph's origin
    };
    const Picture& picture(const Key& key, const QRawFont& font, std::uint32_t glyph, double scale);

    std::unordered_map<Key, Picture, KeyHash> pictures;
    std::size_t pictureBytes = 0;
};

}  // namespace plat
