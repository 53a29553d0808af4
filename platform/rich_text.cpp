/*
 * Turns RTF or plain text into a QTextDocument laid out in points, measures and paints it, and
 * writes documents back as RTF. RtfReader walks the bytes once and records text, formats and edits
 * in a RichTextBuild; makeEdits replays these into a document through a cursor. RichText keeps the
 * edits not yet made, so that drawing replays just enough paragraphs to fill the drawn height,
 * while measuring, counting and writing first make the rest. readRtfInto instead replays
 * everything at once into its caller's document, and rtfOfDocument reverses the reader's unit
 * conversions.
 */
#include "platform/rich_text.h"

#include <QAbstractTextDocumentLayout>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <unordered_map>
#include <vector>

#include "platform/qt_private.h"
#include "platform/rich_text_document.h"
#include "platform/rich_text_glyphs.h"
#include "platform/text_encoding.h"

// Declared by hand, and outside the namespace, so that it names the toolkit's own function;
// lineUnitsPerPoint needs it.
Q_GUI_EXPORT int qt_defaultDpiY();

namespace plat {

namespace {

// The layout's units are points: a device of 72 dots an inch.
constexpr double kLayoutDpi = 72;
constexpr int kMostDepth = 512;  // groups nested deeper are read as text of the outer group

// The text without its control characters (C0 but those kept, DEL and C1), which have no
// glyph of their own: the toolkit would draw them as a fallback face's symbols or boxes.
QString withoutControls(QString s, const char16_t* kept) {
    // The kept list ends at its zero, so a NUL in the text can't be kept and is removed with the
    // rest.
    s.removeIf([kept](QChar ch) {
        const char16_t u = ch.unicode();
        if (u >= 0x20 && (u < 0x7F || u > 0x9F)) return false;
        for (const char16_t* k = kept; *k; ++k)
            if (u == *k) return false;
        return true;
    });
    return s;
}

// A one-pixel image that serves for its resolution alone: 72 / 0.0254 rounds to 2835 dots a metre,
// which reads back as 72 dots an inch, making a layout unit a point.
QImage layoutDevice() {
    QImage device(1, 1, QImage::Format_RGB32);
    const int dotsPerMetre = static_cast<int>(std::lround(kLayoutDpi / 0.0254));
    device.setDotsPerMeterX(dotsPerMetre);
    device.setDotsPerMeterY(dotsPerMetre);
    return device;
}

// A character format as the reader builds it: each property unset until a control word
// sets it, so that equal states are one format of the document.
struct CharState {
    // An index rather than a font number, so that two numbers naming the same font give equal
    // states.
    int family = -1;      // in the reader's family names
    int halfPoints = 0;   // 0: unset
    bool hasColour = false;
    QRgb colour = 0;
    std::int8_t bold = -1, italic = -1, underline = -1;  // -1: unset
    bool operator==(const CharState&) const = default;
};

// Must agree with operator==: an unset colour is hashed as a value no set colour has, since those
// carry full alpha. The three flags, -1 .. 1, take two bits each: bold 1, italic unset and
// underline 0 give 2 | 0 | 1 << 4 = 18.
struct CharStateHash {
    std::size_t operator()(const CharState& c) const {
        std::size_t h = std::hash<int>()(c.family) * 31 + std::hash<int>()(c.halfPoints);
        h = h * 31 + (c.hasColour ? c.colour : 0x1000000u);
        return h * 31 + std::size_t((c.bold + 1) | (c.italic + 1) << 2 | (c.underline + 1) << 4);
    }
};

// A paragraph format likewise.
struct BlockState {
    int alignment = 0;  // 0: unset
    double top = -1, bottom = -1;  // points; negative: unset
    double line = 0;  // points between baselines: negative exactly, positive at least, 0 unset
    bool operator==(const BlockState&) const = default;
};

struct Group {
    CharState chars;
    int uc = 1;
    bool skip = false;
    enum Kind { text, fontTable, colourTable, other } kind = text;
};

bool isLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

// What the reader made of the RTF: the document's edits in their order, replayed into the
// text document only as far as a caller needs it (a page draws its first paragraphs only).
struct RichTextBuild {
    enum Kind : std::uint8_t { insertText, insertBlock, setBlockFormat };
    // The formats are indices into charFormats and blockFormats; an edit uses those its kind needs
    // and leaves the others at 0.
    struct Edit {
        Kind kind;
        int charFormat = 0, blockFormat = 0;
        qsizetype at = 0, length = 0;  // of text
    };
    QString text;
    std::vector<Edit> edits;
    std::vector<QTextCharFormat> charFormats;
    std::vector<QTextBlockFormat> blockFormats;
    std::size_t next = 0;  // the first edit not yet made
    bool complete() const { return next == edits.size(); }
    bool content = false;  // any text or paragraph among the edits
};

namespace {

// Good for one read(): position, groups and tables start fresh and are not reset. The build and
// the bytes are held by reference and must outlive the reader.
class RtfReader {
public:
    // Spacing goes into the document in units of unitsPerPoint a point.
    RtfReader(RichTextBuild& build, const std::string& bytes, double unitsPerPoint)
        : build(build), in(bytes), unitsPerPoint(unitsPerPoint) {}
    void read();

private:
    void controlWord(const std::string& word, bool hasParam, int param);
    void controlSymbol(char c);
    // Text of the document, or of a table; in the font table only a literal ";" (not an
    // escaped one) ends a name.
    void text(const QString& s, bool literal = false);
    void flushBytes();
    void newParagraph();
    void skipAfterUnicode();
    void blockChanged();
    int charFormat(const CharState& state);
    int blockFormat();
    void edit(RichTextBuild::Kind kind, int charId, int blockId, qsizetype at = 0, qsizetype length = 0);

    RichTextBuild& build;
    const std::string& in;
    double unitsPerPoint;
    std::size_t at = 0;
    // The first entry is never popped, so groups.back() is valid even with more closing braces
    // than opening ones.
    std::vector<Group> groups{Group{}};
    // Kept outside the groups: a closing brace restores character formats but leaves the paragraph
    // format as it is, until \pard resets it.
    BlockState block;
    std::map<int, QString> fonts;
    std::vector<QString> families;  // of the character formats
    // An entry without colour components is empty, and choosing it leaves the text's colour unset.
    std::vector<std::optional<QRgb>> colours;
    std::unordered_map<CharState, int, CharStateHash> charIds;
    // Runs parallel to build.blockFormats: the same index means the same format in both, so the
    // two must grow together.
    std::vector<BlockState> blockStates;
    QColor nextColour;
    bool colourSet = false;
    int fontIndex = -1;
    QString fontName;
    std::string codePage = "CP1252";
    std::string pendingBytes;  // \'hh bytes waiting to be decoded together
    char16_t highSurrogate = 0;
    // Until the first text or paragraph, format changes are just remembered in block; the
    // document's opening paragraph then gets them in one edit.
    bool firstBlock = true;
};

// Gives the index of the state's format, making it on first use. Unset properties are left out of
// the format, so that the document's defaults show through and the writer doesn't write them.
int RtfReader::charFormat(const CharState& state) {
    const auto found = charIds.find(state);
    if (found != charIds.end()) return found->second;
    QTextCharFormat f;
    if (state.family >= 0) f.setFontFamilies({families[static_cast<std::size_t>(state.family)]});
    // Half points allow sizes such as 23, which is 11.5 points.
    if (state.halfPoints > 0) f.setFontPointSize(state.halfPoints / 2.0);
    if (state.hasColour) f.setForeground(QColor::fromRgb(state.colour));
    if (state.bold >= 0) f.setFontWeight(state.bold ? QFont::Bold : QFont::Normal);
    if (state.italic >= 0) f.setFontItalic(state.italic != 0);
    if (state.underline >= 0) f.setFontUnderline(state.underline != 0);
    build.charFormats.push_back(f);
    const int id = static_cast<int>(build.charFormats.size() - 1);
    charIds.emplace(state, id);
    return id;
}

// A linear search over the distinct paragraph formats seen so far; index 0 is the unset one that
// read() puts in first.
int RtfReader::blockFormat() {
    for (std::size_t i = 0; i < blockStates.size(); ++i)
        if (blockStates[i] == block) return static_cast<int>(i);
    QTextBlockFormat f;
    if (block.alignment) f.setAlignment(Qt::Alignment(block.alignment));
    if (block.top >= 0) f.setTopMargin(block.top * unitsPerPoint);
    if (block.bottom >= 0) f.setBottomMargin(block.bottom * unitsPerPoint);
    // The layout scales line heights by its resolution over the default one, so they are scaled up
    // here to cancel that: \sl-240 is 12 points exactly, stored at a default of 96 dpi as 12 * 96
    // / 72 = 16. Margins are not scaled so and take unitsPerPoint instead.
    if (block.line != 0)
        f.setLineHeight(std::abs(block.line) * lineUnitsPerPoint(),
                        block.line < 0 ? QTextBlockFormat::FixedHeight : QTextBlockFormat::MinimumHeight);
    blockStates.push_back(block);
    build.blockFormats.push_back(f);
    return static_cast<int>(blockStates.size() - 1);
}

// Appends an edit; text of one format after text of the same format joins it, and a block
// format set again replaces the one just set.
void RtfReader::edit(RichTextBuild::Kind kind, int charId, int blockId, qsizetype textAt, qsizetype length) {
    std::vector<RichTextBuild::Edit>& edits = build.edits;
    if (!edits.empty()) {
        RichTextBuild::Edit& last = edits.back();
        if (kind == RichTextBuild::insertText && last.kind == kind && last.charFormat == charId &&
            last.at + last.length == textAt) {
            last.length += length;
            return;
        }
        if (kind == RichTextBuild::setBlockFormat && last.kind == kind) {
            last.blockFormat = blockId;
            return;
        }
    }
    edits.push_back({kind, charId, blockId, textAt, length});
    // The early returns above need no mark: they extend text that has set it already, or just
    // change a format.
    if (kind != RichTextBuild::setBlockFormat) build.content = true;
}

// One pass over the bytes: braces push and pop groups, a backslash starts a control word or
// symbol, line ends are dropped and the rest is text. Collected \'hh bytes are flushed before
// anything that could change their group, format or code page.
void RtfReader::read() {
    // Paragraph formats with no property set: the document's own.
    blockStates.push_back(BlockState{});
    build.blockFormats.push_back(QTextBlockFormat());
    while (at < in.size()) {
        const char c = in[at];
        if (c == '{') {
            flushBytes();
            if (groups.size() < kMostDepth) groups.push_back(groups.back());
            // A group inside a table doesn't add to the table by itself; controlWord claims the
            // groups of font entries.
            if (groups.back().kind != Group::text) groups.back().kind = Group::other;
            ++at;
        } else if (c == '}') {
            flushBytes();
            if (groups.size() > 1) groups.pop_back();
            ++at;
        } else if (c == '\\') {
            ++at;
            if (at >= in.size()) break;
            if (isLetter(in[at])) {
                std::string word;
                while (at < in.size() && isLetter(in[at]) && word.size() < 32) word += in[at++];
                bool negative = false, hasParam = false;
                long long value = 0;
                if (at < in.size() && in[at] == '-') negative = true, ++at;
                while (at < in.size() && isDigit(in[at])) {
                    hasParam = true;
                    // The cap at 2^40 keeps any number of digits from overflowing, as ten times it
                    // still fits 64 bits; the clamp below then brings the value into int.
                    value = std::min<long long>(value * 10 + (in[at++] - '0'), 1LL << 40);
                }
                // One space after a control word belongs to the word: "\b bold" yields "bold"
                // without a leading space. A second space would be text.
                if (at < in.size() && in[at] == ' ') ++at;
                const long long clamped = std::clamp<long long>(negative ? -value : value, INT32_MIN, INT32_MAX);
                if (word != "'") flushBytes();
                controlWord(word, hasParam, static_cast<int>(clamped));
            } else {
                controlSymbol(in[at++]);
            }
        } else if (c == '\r' || c == '\n') {
            // Pending bytes are not flushed here, so a multi-byte character whose \'hh halves fall
            // on two lines is still decoded whole.
            ++at;
        } else {
            flushBytes();
            std::size_t end = at;
            bool ascii = true;
            while (end < in.size() && in[end] != '\\' && in[end] != '{' && in[end] != '}' && in[end] != '\r' &&
                   in[end] != '\n') {
                if (static_cast<unsigned char>(in[end]) >= 0x80) ascii = false;
                ++end;
            }
            const std::string_view run(in.data() + at, end - at);
            at = end;
            // Raw bytes beyond ASCII are UTF-8 when they form it (text put in by our own
            // substitutions), else bytes of the code page.
            if (ascii) {
                text(QString::fromLatin1(run.data(), static_cast<qsizetype>(run.size())), true);
                continue;
            }
            std::string utf8(run);
            if (!isValidUtf8(utf8)) {
                std::string decoded;
                utf8 = codePageToUtf8(utf8, codePage, decoded) ? decoded : win1252ToUtf8(utf8);
            }
            text(QString::fromStdString(utf8), true);
        }
    }
    flushBytes();
}

// Bytes are decoded as a run because a character may take several: under CP932 \'82\'a0 is one
// character. The text goes on as not literal, so \'3b, a ";", stays within a font's name instead
// of ending it.
void RtfReader::flushBytes() {
    if (pendingBytes.empty()) return;
    std::string utf8;
    if (!codePageToUtf8(pendingBytes, codePage, utf8)) utf8 = win1252ToUtf8(pendingBytes);
    pendingBytes.clear();
    text(QString::fromStdString(utf8));
}

// Sends text where the current group wants it: to a font's name, to the end of a colour entry, or
// into the document as an edit. Text of skipped groups and of groups of kind other is dropped.
void RtfReader::text(const QString& s, bool literal) {
    Group& g = groups.back();
    if (g.skip || s.isEmpty()) return;
    if (g.kind == Group::fontTable) {
        for (const QChar ch : s) {
            if (!literal || ch != ';') {
                fontName += ch;
                continue;
            }
            // A name is stored at its ";", under the number last given by \f; before any \f there
            // is no number and the name is lost.
            if (fontIndex >= 0) fonts[fontIndex] = fontName.trimmed();
            fontName.clear();
        }
        return;
    }
    if (g.kind == Group::colourTable) {
        for (const QChar ch : s)
            if (literal && ch == ';') {
                // An entry is stored even when empty, as \cf counts entries: in
                // "{\colortbl;\red255;}" entry 0 is unset and entry 1 is red. The reset to black
                // makes components left out of the next entry 0.
                colours.push_back(colourSet ? std::optional<QRgb>(nextColour.rgb()) : std::nullopt);
                nextColour = QColor(0, 0, 0);
                colourSet = false;
            }
        return;
    }
    if (g.kind != Group::text) return;
    const QString shown = withoutControls(s, u"\t");
    if (shown.isEmpty()) return;
    // The document already has its opening paragraph, which no insertBlock made, so its format has
    // to be set before the first text.
    if (firstBlock) {
        edit(RichTextBuild::setBlockFormat, 0, blockFormat());
        firstBlock = false;
    }
    // The text goes to the end of build.text and the edit notes its range, so runs in one format
    // sit side by side and edit() can join them.
    const qsizetype textAt = build.text.size();
    build.text += shown;
    edit(RichTextBuild::insertText, charFormat(g.chars), 0, textAt, shown.size());
}

// \par opens the next paragraph in the same format, since paragraph properties last until changed.
// If nothing came before it, the opening paragraph is empty but still gets its format first.
void RtfReader::newParagraph() {
    const int blockId = blockFormat();
    if (firstBlock) edit(RichTextBuild::setBlockFormat, 0, blockId);
    firstBlock = false;
    edit(RichTextBuild::insertBlock, charFormat(groups.back().chars), blockId);
}

// Applies the state to the paragraph being read. In a run such as \pard\qc\sb120 each word comes
// here, and edit() keeps the last format alone.
void RtfReader::blockChanged() {
    if (!firstBlock) edit(RichTextBuild::setBlockFormat, 0, blockFormat());
}

void RtfReader::skipAfterUnicode() {
    for (int n = groups.back().uc; n > 0 && at < in.size(); --n) {
        if (in[at] == '\\' && at + 1 < in.size() && in[at + 1] == '\'') {
            at = std::min(in.size(), at + 4);  // a byte \'hh
        } else if (in[at] == '{' || in[at] == '}') {
            // A brace ends the skipping early; swallowing it would upset the nesting of groups.
            break;
        } else if (in[at] == '\\') {
            // a control word counts as one character
            ++at;
            while (at < in.size() && isLetter(in[at])) ++at;
            while (at < in.size() && (isDigit(in[at]) || in[at] == '-')) ++at;
            if (at < in.size() && in[at] == ' ') ++at;
        } else {
            ++at;
        }
    }
}

void RtfReader::controlSymbol(char c) {
    Group& g = groups.back();
    switch (c) {
        case '\\':
        case '{':
        case '}': flushBytes(); text(QString(QChar(c))); break;
        case '~': flushBytes(); text(QString(QChar(0xA0))); break;
        // \* marks a group that a reader may ignore; its text is dropped, and that of groups
        // inside it, which copy the flag.
        case '*': g.skip = true; break;
        case '\'': {
            // Both digits must be there. A pair such as "4g" adds no byte but is still stepped
            // over, so it doesn't show as text.
            if (at + 2 <= in.size()) {
                const std::string hex = in.substr(at, 2);
                char* end = nullptr;
                const long byte = std::strtol(hex.c_str(), &end, 16);
                if (end == hex.c_str() + 2) pendingBytes += static_cast<char>(byte);
                at += 2;
            }
            break;
        }
        case '\r':
        case '\n': flushBytes(); newParagraph(); break;
        default: break;
    }
}

// The order of the tests matters: words that open tables come first, then those read inside a
// table, then formatting. So \f within the font table numbers an entry, while in text it chooses a
// font, and words such as \tab do nothing in a table.
void RtfReader::controlWord(const std::string& word, bool hasParam, int param) {
    Group& g = groups.back();
    // A switch is on without a number or with one other than 0: \b and \b1 turn bold on, \b0 off.
    const bool on = !hasParam || param != 0;
    if (word == "u" && hasParam) {
        const char16_t unit = static_cast<char16_t>(param < 0 ? param + 65536 : param);
        if (QChar::isHighSurrogate(unit)) {
            highSurrogate = unit;  // joined with the low half that follows
        } else {
            QString s;
            if (highSurrogate && QChar::isLowSurrogate(unit)) s += QChar(highSurrogate);
            s += QChar(unit);
            highSurrogate = 0;
            text(s);
        }
        skipAfterUnicode();
    } else if (word == "uc" && hasParam) {
        g.uc = std::clamp(param, 0, 10);
    } else if (word == "fonttbl") {
        g.kind = Group::fontTable;
    } else if (word == "colortbl") {
        g.kind = Group::colourTable;
    } else if (word == "stylesheet" || word == "info" || word == "pict" || word == "header" || word == "footer" ||
               word == "object") {
        g.skip = true;
    } else if (g.kind == Group::fontTable || (g.kind == Group::other && groups.size() > 2 &&
                                               groups[groups.size() - 2].kind == Group::fontTable)) {
        if (word == "f" && hasParam) fontIndex = param;
        // In "{\f0 Arial;}" the entry's group opens as other; its first control word makes it part
        // of the table, so that text() takes "Arial;" as a name.
        g.kind = Group::fontTable;
    } else if (g.kind == Group::colourTable) {
        const int v = std::clamp(param, 0, 255);
        if (word == "red") nextColour.setRed(v), colourSet = true;
        if (word == "green") nextColour.setGreen(v), colourSet = true;
        if (word == "blue") nextColour.setBlue(v), colourSet = true;
    } else if (word == "ansicpg" && hasParam) {
        codePage = "CP" + std::to_string(param);
    } else if (word == "par") {
        newParagraph();
    } else if (word == "line") {
        text(QString(QChar(QChar::LineSeparator)));
    } else if (word == "tab") {
        text(QStringLiteral("\t"));
    } else if (word == "pard") {
        // The reset must come before blockChanged, which reads block.
        block = BlockState{};
        blockChanged();
    } else if (word == "plain") {
        g.chars = CharState{};
    } else if (word == "f" && hasParam) {
        const auto font = fonts.find(param);
        if (font != fonts.end()) {
            const auto known = std::find(families.begin(), families.end(), font->second);
            // For a new name this index is one past the end, the place where push_back then puts
            // it; it has to be taken first, as push_back may invalidate the iterator.
            g.chars.family = static_cast<int>(known - families.begin());
            if (known == families.end()) families.push_back(font->second);
        }
    } else if (word == "fs" && hasParam && param > 0) {
        // Sizes are capped at 3200 half points, which is 1600 points.
        g.chars.halfPoints = std::min(param, 3200);
    } else if (word == "cf" && hasParam) {
        const bool valid = param >= 0 && param < static_cast<int>(colours.size()) && colours[param];
        g.chars.hasColour = valid;
        // Kept at 0 when unset, so that all states without a colour compare equal.
        g.chars.colour = valid ? *colours[param] : 0;
    } else if (word == "b") {
        // Off is stored as 0, not as unset: \b0 asks for normal weight explicitly.
        g.chars.bold = on;
    } else if (word == "i") {
        g.chars.italic = on;
    } else if (word == "ul") {
        g.chars.underline = on;
    } else if (word == "ulnone") {
        g.chars.underline = 0;
    } else if (word == "ql" || word == "qc" || word == "qr" || word == "qj") {
        const Qt::Alignment a = word == "qc" ? Qt::AlignHCenter : word == "qr" ? Qt::AlignRight
                                : word == "qj"                  ? Qt::AlignJustify
                                                                : Qt::AlignLeft;
        block.alignment = static_cast<int>(a);
        blockChanged();
    } else if (word == "sb" || word == "sa") {
        // Twentieths of a point: \sb120 is 6 points.
        const double points = std::clamp(param, 0, 31680) / 20.0;
        (word == "sb" ? block.top : block.bottom) = points;
        blockChanged();
    } else if (word == "sl") {
        // The sign is kept to tell the two rules apart: \sl-240 is exactly 12 points, \sl240 at
        // least 12, and \sl0 unsets the height.
        block.line = std::clamp(hasParam ? param : 0, -31680, 31680) / 20.0;
        blockChanged();
    }
}

// Makes the build's edits through the cursor until upTo paragraphs are made, counting them.
void makeEdits(QTextCursor& cursor, RichTextBuild& build, std::size_t& paragraphs, std::size_t upTo) {
    // Resumes at build.next. It stops straight after the insertBlock that reaches upTo, so the
    // last paragraph may still lack its text and its final format.
    while (!build.complete() && paragraphs < upTo) {
        const RichTextBuild::Edit& e = build.edits[build.next++];
        switch (e.kind) {
            case RichTextBuild::insertText:
                cursor.insertText(build.text.mid(e.at, e.length), build.charFormats[std::size_t(e.charFormat)]);
                break;
            case RichTextBuild::insertBlock:
                cursor.insertBlock(build.blockFormats[std::size_t(e.blockFormat)],
                                   build.charFormats[std::size_t(e.charFormat)]);
                ++paragraphs;
                break;
            case RichTextBuild::setBlockFormat:
                cursor.setBlockFormat(build.blockFormats[std::size_t(e.blockFormat)]);
                break;
        }
    }
}

// --- the writer ---

std::string colourKey(const QColor& c) { return std::to_string(c.rgb() & 0xFFFFFF); }

// Text as RTF; in a table's entry its ";" (which would end the entry) and its control
// characters (whose control words a table does not read) are written by their numbers.
void writeEscaped(std::string& out, const QString& s, bool tableEntry = false) {
    for (qsizetype i = 0; i < s.size(); ++i) {
        const char16_t u = s[i].unicode();
        if (tableEntry && (u == ';' || u < 0x20 || u == QChar::LineSeparator)) {
            // in a table, control words of text are not read: the character by its number
            out += "\\u" + std::to_string(static_cast<int16_t>(u)) + "?";
        } else if (u == '\\' || u == '{' || u == '}') {
            out += '\\';
            out += static_cast<char>(u);
        } else if (u == '\t') {
            out += "\\tab ";
        } else if (u == QChar::LineSeparator || u == '\n') {
            out += "\\line ";
        } else if (u >= 0x20 && u < 0x80) {
            out += static_cast<char>(u);
        } else {
            out += "\\u" + std::to_string(static_cast<int16_t>(u)) + "?";
        }
    }
}

}  // namespace

// The order of the members counts: the layout holds a pointer to device, so device is declared
// before doc and outlives it, and cursor goes before the document it points into. An Impl must
// stay where it was built, as the pointer is to its own member.
struct RichText::Impl {
    Impl() : device(layoutDevice()) {
        doc.documentLayout()->setPaintDevice(&device);
        doc.setDocumentMargin(0);
        doc.setUndoRedoEnabled(false);
    }
    // The layout at the width, or unwrapped; a layout in place is kept.
    void layOut(double widthTwips) {
        const QTextOption::WrapMode mode =
            widthTwips > 0 ? QTextOption::WrapAtWordBoundaryOrAnywhere : QTextOption::NoWrap;
        QTextOption option = doc.defaultTextOption();
        // Setting the option or the width again would make the toolkit lay the text out anew, so
        // both are compared first.
        if (option.wrapMode() != mode) {
            option.setWrapMode(mode);
            doc.setDefaultTextOption(option);
        }
        // A point is 20 twips: 9000 twips are 450 units. A width of -1 sets no limit.
        const double width = widthTwips > 0 ? widthTwips / 20 : -1;
        if (doc.textWidth() != width) doc.setTextWidth(width);
    }
    // A document of the reader's edits, none made yet.
    void start(RichTextBuild read) {
        // Each load goes through here, as replacing build drops edits left from earlier content,
        // which would otherwise be replayed into the new text.
        build = std::move(read);
        doc.clear();
        cursor = QTextCursor(&doc);
        paragraphs = 0;
    }
    // Makes the edits up to the paragraph of that number (all with SIZE_MAX), in one edit.
    void buildParagraphs(std::size_t upTo) {
        if (build.complete()) return;
        // Grouping the edits lets the layout take in the whole batch once, at the end, rather than
        // after each edit.
        cursor.beginEditBlock();
        makeEdits(cursor, build, paragraphs, upTo);
        cursor.endEditBlock();
        // Frees the text and formats once replayed. An empty build counts as complete and has no
        // content, so from here on isEmpty() asks the document.
        if (build.complete()) build = RichTextBuild{};
    }
    void buildAll() { buildParagraphs(SIZE_MAX); }
    // Makes paragraphs until those complete reach the height (points) in the layout in
    // place: every paragraph but the last is complete while edits are left.
    void buildTo(double height) {
        // Batches double: paragraph counts of 32, 96 and 224 are reached in turn, so a tall page
        // needs few rounds and a short one little text. The top of the last paragraph is tested
        // because that paragraph may still be unfinished.
        for (std::size_t step = 32; !build.complete(); step *= 2) {
            const QTextBlock last = doc.lastBlock();
            if (doc.documentLayout()->blockBoundingRect(last).top() >= height) return;
            buildParagraphs(paragraphs + step);
        }
    }
    // The largest font size of the text made, in points (the layout's pixels).
    double largestPoints() const {
        double largest = doc.defaultFont().pointSizeF();
        for (const QTextFormat& f : doc.allFormats())
            if (f.isCharFormat()) largest = std::max(largest, f.toCharFormat().fontPointSize());
        // Formats without a size report 0, so the default font's size is the least this returns.
        return largest;
    }
    QImage device;
    QTextDocument doc;
    DocumentGlyphs glyphs;
    RichTextBuild build;
    QTextCursor cursor;
    std::size_t paragraphs = 0;  // made
};

RichText::RichText() : impl(std::make_unique<Impl>()) {}
RichText::~RichText() = default;

// RTF is known by its opening bytes and is read at once, but its edits wait until a method needs
// the document. A point is one unit here, as the layout's device has 72 dots an inch.
void RichText::load(const std::string& bytes) {
    if (bytes.rfind("{\\rtf", 0) == 0) {
        RichTextBuild build;
        RtfReader(build, bytes, 1).read();
        impl->start(std::move(build));
        return;
    }
    setPlainText(isValidUtf8(bytes) ? bytes : win1252ToUtf8(bytes));
}

void RichText::setPlainText(const std::string& text) {
    // An empty build is complete, so later calls add nothing to the text set below.
    impl->start(RichTextBuild{});
    impl->doc.setPlainText(withoutControls(QString::fromStdString(text), u"\t\n\r"));
}

std::string RichText::plainText() const {
    // The method is const, yet makes the outstanding edits: const covers the pointer to Impl and
    // not what it points to.
    impl->buildAll();
    return impl->doc.toPlainText().toStdString();
}

// Edits left to make hold text, or the document does.
bool RichText::isEmpty() const { return !impl->build.content && impl->doc.isEmpty(); }

// Writes the body first, since the font and colour lists fill up as its fragments ask for numbers;
// the tables, which must come before the body, are put together afterwards. unitsPerPoint has to
// be the one the document was read with, or the margins change.
std::string rtfOfDocument(const QTextDocument& doc, double unitsPerPoint) {
    std::vector<QString> fontList;
    std::vector<QColor> colourList;
    const auto fontNumber = [&](const QString& name) {
        const auto it = std::find(fontList.begin(), fontList.end(), name);
        if (it != fontList.end()) return static_cast<int>(it - fontList.begin());
        fontList.push_back(name);
        return static_cast<int>(fontList.size() - 1);
    };
    const auto colourNumber = [&](const QColor& c) {
        for (std::size_t i = 0; i < colourList.size(); ++i)
            if (colourKey(colourList[i]) == colourKey(c)) return static_cast<int>(i + 1);
        colourList.push_back(c);
        // Numbers start at 1, because the table opens with an empty entry 0 for unset colour.
        return static_cast<int>(colourList.size());
    };
    std::string body;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        const QTextBlockFormat f = b.blockFormat();
        // Paragraph properties would carry over from the paragraph before, so each starts from a
        // reset and writes what differs.
        body += "\\pard";
        const Qt::Alignment a = f.alignment() & Qt::AlignHorizontal_Mask;
        if (a & Qt::AlignHCenter) body += "\\qc";
        else if (a & Qt::AlignRight) body += "\\qr";
        else if (a & Qt::AlignJustify) body += "\\qj";
        const auto twips = [unitsPerPoint](double units) { return std::to_string(std::lround(units / unitsPerPoint * 20)); };
        if (f.topMargin() > 0) body += "\\sb" + twips(f.topMargin());
        if (f.bottomMargin() > 0) body += "\\sa" + twips(f.bottomMargin());
        // The reverse of blockFormat(): 16 units at a default of 96 dpi give 12 points, or 240. A
        // fixed height is written negative, a minimum height positive.
        const std::string line = std::to_string(std::lround(f.lineHeight() / lineUnitsPerPoint() * 20));
        if (f.lineHeightType() == QTextBlockFormat::FixedHeight) body += "\\sl-" + line + "\\slmult0";
        if (f.lineHeightType() == QTextBlockFormat::MinimumHeight) body += "\\sl" + line + "\\slmult0";
        // Fragments whose formats write alike go into one group, as they read back.
        std::string open;
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (!fragment.isValid()) continue;
            const QTextCharFormat c = fragment.charFormat();
            std::string prefix = "{\\plain";
            const QStringList families = c.fontFamilies().toStringList();
            if (!families.isEmpty()) prefix += "\\f" + std::to_string(fontNumber(families.front()));
            // Written if set and not merely in effect, so that text in the default size or colour
            // still follows the defaults when read back.
            if (c.hasProperty(QTextFormat::FontPointSize))
                prefix += "\\fs" + std::to_string(std::lround(c.fontPointSize() * 2));
            if (c.hasProperty(QTextFormat::ForegroundBrush))
                prefix += "\\cf" + std::to_string(colourNumber(c.foreground().color()));
            if (c.fontWeight() >= QFont::Bold) prefix += "\\b";
            if (c.fontItalic()) prefix += "\\i";
            if (c.fontUnderline()) prefix += "\\ul";
            if (prefix != open) {
                if (!open.empty()) body += '}';
                body += prefix + ' ';
                open = prefix;
            }
            writeEscaped(body, fragment.text());
        }
        if (!open.empty()) body += '}';
        // The reader opens a new paragraph at each \par, so one after the last paragraph would add
        // an empty paragraph on every round trip.
        if (b.next().isValid()) body += "\\par";
        body += "\r\n";
    }
    std::string out = "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl";
    for (std::size_t i = 0; i < fontList.size(); ++i) {
        out += "{\\f" + std::to_string(i) + " ";
        // Escaped as a table entry, as a plain ";" in a font's name would end the entry early.
        writeEscaped(out, fontList[i], true);
        out += ";}";
    }
    out += "}{\\colortbl;";
    for (const QColor& c : colourList)
        out += "\\red" + std::to_string(c.red()) + "\\green" + std::to_string(c.green()) + "\\blue" +
               std::to_string(c.blue()) + ";";
    out += "}\r\n" + body + "}";
    return out;
}

// The text layout scales line heights by the layout's resolution over the default one.
double lineUnitsPerPoint() { return qt_defaultDpiY() / 72.0; }

std::string RichText::rtf() const {
    impl->buildAll();
    return rtfOfDocument(impl->doc, 1);
}

// Replaces the document's content. There is no later call to finish the work, so the whole build
// is replayed here; unitsPerPoint scales the margins for documents not laid out in points.
void readRtfInto(QTextDocument& doc, const std::string& bytes, double unitsPerPoint) {
    doc.clear();
    if (bytes.rfind("{\\rtf", 0) != 0) {
        doc.setPlainText(QString::fromStdString(isValidUtf8(bytes) ? bytes : win1252ToUtf8(bytes)));
        return;
    }
    RichTextBuild build;
    RtfReader(build, bytes, unitsPerPoint).read();
    QTextCursor cursor(&doc);
    cursor.beginEditBlock();
    std::size_t paragraphs = 0;
    makeEdits(cursor, build, paragraphs, SIZE_MAX);
    cursor.endEditBlock();
}

SizeF RichText::idealSize(double dpi) const {
    impl->buildAll();
    // Laid out without wrapping, so the width is that of the longest line. The document is shared
    // with lineCount and draw, which therefore set their own width before using it.
    impl->layOut(0);
    const QSizeF size = impl->doc.size();
    // From points to pixels: 144 points at 96 dpi are 192 pixels.
    return {size.width() * dpi / kLayoutDpi, size.height() * dpi / kLayoutDpi};
}

int RichText::lineCount(double widthTwips) const {
    impl->buildAll();
    impl->layOut(widthTwips);
    impl->doc.size();  // the layout of every paragraph, which the toolkit makes lazily
    int lines = 0;
    for (QTextBlock b = impl->doc.begin(); b.isValid(); b = b.next())
        lines += b.layout() ? b.layout()->lineCount() : 0;
    return lines;
}

void RichText::draw(Canvas& canvas, PointF origin, double zoom, double widthTwips, double heightTwips,
                    double dpi) const {
    QPainter* painter = canvas.impl().painter;
    // Written as negations so that a NaN is turned away as well as zero and negative values.
    if (!painter || !(zoom > 0) || !(dpi > 0)) return;
    // The width has to be set before buildTo, whose measure of how far the paragraphs reach
    // depends on the wrapping.
    impl->layOut(widthTwips);
    impl->buildTo(heightTwips / 20);
    painter->save();
    // Moved before scaling, so the origin is in the canvas's units and is not itself enlarged.
    // After the scaling a unit is a point: zoom 2 at 96 dpi makes it 2 * 96 / 72, about 2.67
    // pixels.
    painter->translate(origin.x, origin.y);
    const double scale = zoom * dpi / kLayoutDpi;
    painter->scale(scale, scale);
    // The clip is in points like the layout; unwrapped text gets a width too large to cut anything
    // in practice.
    const QRectF clip(0, 0, widthTwips > 0 ? widthTwips / 20 : 1e9, heightTwips / 20);
    // Glyph pictures serve bitmaps only: other surfaces (metafiles) keep the text as text.
    const bool bitmap = painter->device() && painter->device()->devType() == QInternal::Image;
    // The sizes are looked at after buildTo, so they are those of the text made so far. Smaller
    // text, and text that glyphs.draw turns down, is drawn by the toolkit itself.
    if (!bitmap || impl->largestPoints() * scale < DocumentGlyphs::kToolkitCachedPixels ||
        !impl->glyphs.draw(*painter, impl->doc, clip))
        impl->doc.drawContents(painter, clip);
    painter->restore();
}

}  // namespace plat
