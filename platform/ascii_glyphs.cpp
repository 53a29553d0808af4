#include "platform/ascii_glyphs.h"

#include <QFontMetricsF>
#include <QGlyphRun>
#include <QTextLayout>

#include <algorithm>
#include <initializer_list>
#include <utility>

namespace plat {

namespace {

// Big-endian reads of a font table that fail, and stay failed, past its end.
class TableReader {
public:
    explicit TableReader(QByteArray table) : table_(std::move(table)) {}
    bool ok() const { return ok_; }
    bool empty() const { return table_.isEmpty(); }
    std::uint32_t u16(qsizetype at) { return read(at, 2); }
    std::uint32_t u32(qsizetype at) { return read(at, 4); }

private:
    std::uint32_t read(qsizetype at, int bytes) {
        if (at < 0 || at + bytes > table_.size()) {
            ok_ = false;
            return 0;
        }
        std::uint32_t v = 0;
        for (int i = 0; i < bytes; ++i) v = v << 8 | static_cast<unsigned char>(table_[at + i]);
        return v;
    }
    QByteArray table_;
    bool ok_ = true;
};

// Calls sub(type, offset) for each subtable of each lookup of a substitution or positioning
// table, extension subtables resolved to the ones they hold; false on the first refusal.
template <class Sub>
bool forEachSubtable(TableReader& t, std::uint32_t extensionType, Sub sub) {
    const qsizetype lookups = t.u16(8);
    const std::uint32_t count = t.u16(lookups);
    for (std::uint32_t i = 0; i < count && t.ok(); ++i) {
        const qsizetype lookup = lookups + t.u16(lookups + 2 + 2 * i);
        const std::uint32_t type = t.u16(lookup), subtables = t.u16(lookup + 4);
        for (std::uint32_t k = 0; k < subtables && t.ok(); ++k) {
            qsizetype at = lookup + t.u16(lookup + 6 + 2 * k);
            std::uint32_t own = type;
            if (type == extensionType) {
                own = t.u16(at + 2);
                at += t.u32(at + 4);
            }
            if (!sub(own, at)) return false;
        }
    }
    return t.ok();
}

// Whether every ligature of a ligature subtable joins two glyphs at most.
bool pairLigatures(TableReader& t, qsizetype at) {
    const std::uint32_t sets = t.u16(at + 4);
    for (std::uint32_t s = 0; s < sets && t.ok(); ++s) {
        const qsizetype set = at + t.u16(at + 6 + 2 * s);
        const std::uint32_t ligatures = t.u16(set);
        for (std::uint32_t l = 0; l < ligatures && t.ok(); ++l)
            if (t.u16(set + t.u16(set + 2 + 2 * l) + 2) > 2) return false;
    }
    return t.ok();
}

// Whether no lookup of the face looks at more than two glyphs together: substitutions of
// single glyphs and ligatures of pairs, positionings of single glyphs, pairs and marks; no
// contextual lookups, longer ligatures, or tables of the other shaping model.
bool lookupsWithinPairs(const QRawFont& raw) {
    for (const char* tag : {"morx", "mort", "kerx"})
        if (!raw.fontTable(tag).isEmpty()) return false;
    TableReader gsub(raw.fontTable("GSUB"));
    constexpr std::uint32_t kLigature = 4, kSubstitutionExtension = 7, kPositioningExtension = 9;
    if (!gsub.empty() && !forEachSubtable(gsub, kSubstitutionExtension, [&](std::uint32_t type, qsizetype at) {
            return type <= 3 || (type == kLigature && pairLigatures(gsub, at));
        }))
        return false;
    TableReader gpos(raw.fontTable("GPOS"));
    return gpos.empty() ||
           forEachSubtable(gpos, kPositioningExtension, [](std::uint32_t type, qsizetype) { return type <= 6; });
}

// The glyph run the toolkit shapes the text into, when it is one.
std::optional<QGlyphRun> shapedRun(const QFont& font, const QString& s) {
    QTextLayout layout(s, font);
    QTextOption option;
    option.setFlags(QTextOption::IncludeTrailingSpaces);
    layout.setTextOption(option);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    const QList<QGlyphRun> runs = layout.glyphRuns();
    if (runs.size() != 1) return std::nullopt;
    return runs.front();
}

QString asciiString(std::initializer_list<std::size_t> codes) {
    QString s;
    for (std::size_t c : codes) s += QChar(static_cast<char16_t>(AsciiGlyphs::kFirst + c));
    return s;
}

}  // namespace

AsciiGlyphs::AsciiGlyphs(QFont font, QRawFont raw, const std::array<quint32, kCount>& glyphs)
    : font_(std::move(font)), raw_(std::move(raw)), ascii_(glyphs) {
    run_.setRawFont(raw_);
}

bool AsciiGlyphs::plainCharacter(std::size_t c) {
    Shaped& shaped = characters_[c];
    if (shaped != Shaped::unknown) return shaped == Shaped::plain;
    shaped = Shaped::other;
    const quint32 glyph = ascii_[c];
    if (glyph == 0) return false;
    const QString s = asciiString({c});
    const std::optional<QGlyphRun> run = shapedRun(font_, s);
    if (!run || run->rawFont() != raw_ || run->glyphIndexes() != QList<quint32>{glyph} ||
        run->positions().front().x() != 0)
        return false;
    QPointF advance;
    if (!raw_.advancesForGlyphIndexes(&glyph, &advance, 1) || advance.y() != 0 ||
        advance.x() != QFontMetricsF(font_).horizontalAdvance(s))
        return false;
    advances_[c] = advance.x();
    shaped = Shaped::plain;
    return true;
}

bool AsciiGlyphs::plainPair(std::size_t a, std::size_t b) {
    if (pairs_.empty()) pairs_.assign(kCount * kCount, Shaped::unknown);
    Shaped& shaped = pairs_[a * kCount + b];
    if (shaped != Shaped::unknown) return shaped == Shaped::plain;
    shaped = Shaped::other;
    const QString s = asciiString({a, b});
    const std::optional<QGlyphRun> run = shapedRun(font_, s);
    if (!run || run->rawFont() != raw_ || run->glyphIndexes() != QList<quint32>{ascii_[a], ascii_[b]}) return false;
    const QList<QPointF> at = run->positions();
    if (at[0].x() != 0 || at[1].x() != advances_[a] || at[1].y() != at[0].y() ||
        QFontMetricsF(font_).horizontalAdvance(s) != advances_[a] + advances_[b])
        return false;
    shaped = Shaped::plain;
    return true;
}

bool AsciiGlyphs::layOut(std::string_view text) {
    if (laid_ && text == text_) return true;  // a text is measured, boxed and drawn in turn
    laid_ = false;
    if (text.empty()) return false;
    codes_.clear();
    for (const char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        if (c < kFirst || c >= kFirst + kCount) return false;
        codes_.push_back(c - kFirst);
    }
    if (!plainFace_) plainFace_ = lookupsWithinPairs(raw_);
    if (!*plainFace_) return false;
    for (std::size_t i = 0; i < codes_.size(); ++i)
        if (!plainCharacter(codes_[i]) || (i > 0 && !plainPair(codes_[i - 1], codes_[i]))) return false;
    glyphs_.clear();
    positions_.clear();
    double x = 0;
    for (const std::size_t c : codes_) {
        glyphs_.push_back(ascii_[c]);
        positions_.emplace_back(x, 0);
        x += advances_[c];
    }
    advance_ = x;
    run_.setRawData(glyphs_.data(), positions_.data(), static_cast<int>(glyphs_.size()));
    text_.assign(text);
    laid_ = true;
    return true;
}

std::optional<QRectF> AsciiGlyphs::ink() {
    // The toolkit's tight box joins the glyphs' boxes at their places, its right and bottom
    // edges at 0 at least; a character's own tight box gives its glyph's box with those edges
    // so held, which keeps the bottom and, but where the ink ends left of the origin, the right.
    double left = 0, top = 0, right = 0, bottom = 0;
    for (std::size_t i = 0; i < codes_.size(); ++i) {
        std::optional<QRectF>& own = inks_[codes_[i]];
        if (!own) own = QFontMetricsF(font_).tightBoundingRect(asciiString({codes_[i]}));
        if (own->right() == 0 && own->left() < 0) return std::nullopt;
        const double x = positions_[i].x();
        left = i == 0 ? x + own->left() : std::min(left, x + own->left());
        top = i == 0 ? own->top() : std::min(top, own->top());
        right = std::max(right, x + own->right());
        bottom = std::max(bottom, own->bottom());
    }
    return QRectF(left, top, right - left, std::max(0.0, bottom - top));
}

}  // namespace plat
