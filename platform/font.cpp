/*
 * Turns the logical font description into a QFont and answers questions about installed faces,
 * their characters and kerning. toQFont is the shared step: fontCharacters and kerningAmount
 * measure the font it builds, so a change there alters their results too. Functions that reach
 * Qt's font system first make sure the application exists, directly or through toQFont.
 */
#include "platform/font.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QRawFont>

#include <algorithm>
#include <cmath>

#include "platform/application.h"
#include "platform/qt_private.h"

namespace plat {

QFont toQFont(const Font& font) {
    Application::ensure();
    QFont qfont(QString::fromStdString(font.name));
    qfont.setWeight(static_cast<QFont::Weight>(std::clamp(font.weight, 1, 1000)));
    qfont.setItalic(font.italic);
    qfont.setUnderline(font.underline);
    // GDI draws and measures text without kerning; those who want it ask for the pairs.
    qfont.setKerning(false);
    if (!font.antialiased) qfont.setStyleStrategy(QFont::NoAntialias);
    if (font.height < 0) {
        // Widened before negating, since the lowest int has no positive counterpart; the cap then
        // brings it back into int range.
        qfont.setPixelSize(static_cast<int>(std::min<long long>(-static_cast<long long>(font.height), kMostFontPixels)));
    } else if (font.height > 0) {
        // A cell height: the em height that gives that ascent plus descent.
        const int cellHeight = std::min(font.height, kMostFontPixels);
        // Measured first with the cell height as the em, then scaled: for a cell of 20 whose
        // ascent plus descent measures 25, the em becomes 20 * 20 / 25 = 16.
        qfont.setPixelSize(cellHeight);
        const QFontMetricsF metrics(qfont);
        const double cell = metrics.ascent() + metrics.descent();
        if (cell > 0)
            qfont.setPixelSize(static_cast<int>(std::clamp(std::round(double(cellHeight) * cellHeight / cell), 1.0, double(kMostFontPixels))));
    }
    return qfont;
}

std::vector<std::string> fontFamilies() {
    Application::ensure();
    return fromQStringList(QFontDatabase::families());
}

std::string substituteFamily(const std::string& name) {
    Application::ensure();
    return QFontInfo(QFont(QString::fromStdString(name))).family().toStdString();
}

std::vector<char32_t> fontCharacters(const Font& font) {
    const QRawFont raw = QRawFont::fromFont(toQFont(font));
    QList<QChar> candidates;
    // Surrogates are left out because a single one is no character.
    for (char32_t c = 33; c <= 0xFFFF; ++c)
        if (c < 0xD800 || c > 0xDFFF) candidates.append(QChar(static_cast<char16_t>(c)));
    QList<quint32> glyphs(candidates.size());
    int count = static_cast<int>(glyphs.size());
    // count goes in as the room in glyphs and comes back as the number written.
    if (!raw.glyphIndexesForChars(candidates.constData(), count, glyphs.data(), &count)) return {};
    const QList<QPointF> advances = raw.advancesForGlyphIndexes(glyphs);
    std::vector<char32_t> found;
    // Glyph 0 is the font's missing-glyph entry, so such characters are dropped.
    for (qsizetype i = 0; i < candidates.size(); ++i)
        if (glyphs[i] != 0 && qRound(advances[i].x()) != 0) found.push_back(candidates[i].unicode());
    return found;
}

// The widths are subtracted before rounding: 17.2 kerned against 18.6 plain gives -1.4, so -1.
int kerningAmount(const Font& font, char32_t first, char32_t second) {
    const QFont plain = toQFont(font);
    QFont kerned = plain;
    kerned.setKerning(true);
    const QString pair = QString::fromUcs4(std::u32string{first, second}.c_str(), 2);
    // Both widths shape the pair alike (ligatures included); they differ by the kerning only.
    return qRound(QFontMetricsF(kerned).horizontalAdvance(pair) - QFontMetricsF(plain).horizontalAdvance(pair));
}

}  // namespace plat
