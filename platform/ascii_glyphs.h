#pragma once
// Printable ASCII text in one face laid out without the toolkit's shaping: each character's
// glyph at the sum of the advances before it, where the face is found to shape the text so.
#include <QFont>
#include <QGlyphRun>
#include <QPointF>
#include <QRawFont>
#include <QRectF>

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace plat {

class AsciiGlyphs {
public:
    static constexpr char32_t kFirst = 0x20;
    static constexpr std::size_t kCount = 95;  // characters from the space on

    // The face the painter draws font with, and the glyphs of printable ASCII in its own
    // character map (0 where it has none).
    AsciiGlyphs(QFont font, QRawFont raw, const std::array<quint32, kCount>& glyphs);
    // The run points into the glyphs and their positions: they move with it, and are not copied.
    AsciiGlyphs(AsciiGlyphs&&) = default;
    AsciiGlyphs& operator=(AsciiGlyphs&&) = default;
    AsciiGlyphs(const AsciiGlyphs&) = delete;
    AsciiGlyphs& operator=(const AsciiGlyphs&) = delete;

    // Lays the text out from x 0 where every character is printable ASCII with a glyph, no
    // lookup of the face can reach beyond two characters, and the toolkit shapes each
    // character and each pair met to the plain glyphs and advances; false otherwise.
    bool layOut(std::string_view text);
    // Of the text last laid out: its glyphs at their points on the baseline, its advance, and
    // the box of its ink as the toolkit's tight bounding rectangle gives it (none where the
    // glyphs' own boxes cannot tell it).
    const QGlyphRun& run() const { return run_; }
    std::span<const quint32> glyphs() const { return glyphs_; }
    std::span<const QPointF> positions() const { return positions_; }
    double advance() const { return advance_; }
    std::optional<QRectF> ink();

private:
    enum class Shaped : std::int8_t { unknown, plain, other };
    bool plainCharacter(std::size_t c);
    bool plainPair(std::size_t a, std::size_t b);

    QFont font_;
    QRawFont raw_;
    std::array<quint32, kCount> ascii_;
    std::optional<bool> plainFace_;  // whether no lookup of the face reaches beyond a pair
    std::array<Shaped, kCount> characters_{};
    std::array<double, kCount> advances_{};
    std::array<std::optional<QRectF>, kCount> inks_{};
    std::vector<Shaped> pairs_;  // kCount by kCount, made when first asked
    bool laid_ = false;  // whether text_ is laid out
    std::string text_;
    std::vector<std::size_t> codes_;
    std::vector<quint32> glyphs_;
    std::vector<QPointF> positions_;
    QGlyphRun run_;
    double advance_ = 0;
};

}  // namespace plat
