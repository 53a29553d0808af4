#pragma once
// The font manager (global fontman): fonts measured by the outline of their capitals, and
// text placed by those capitals, so that text of 5 mm has capitals 5 mm tall in any font.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "foundation/i_base_types.h"
#include "platform/bitmap.h"
#include "platform/canvas.h"
#include "platform/control.h"
#include "platform/font.h"
#include "platform/rect.h"

namespace plat {
class Control;
}  // namespace plat

// The measures of one font, per point of font size.
class TfontRec : public TObject {
public:
    double top = 0;          // cell top to the top of the capital "A", reference pixels
    double baseline = 0;     // cell top to the bottom of the "A", reference pixels
    double pttomm = 0;       // height of the "A", millimetres
    double pttommLower = 0;  // height of the "m", millimetres
    double height = 1.0;     // the font factor: capital height of Arial over this font's
};

struct TSize {
    int cx = 0;
    int cy = 0;
    bool operator==(const TSize&) const = default;
};

class TfontMan : public TObject {
public:
    // Lists the installed fonts.
    TfontMan();
    ~TfontMan() override;
    TfontMan(const TfontMan&) = delete;
    TfontMan& operator=(const TfontMan&) = delete;

    // Installed font names, sorted; each entry's object is its TfontRec once measured.
    const TStringList& fonts() const { return ffonts; }

    // --- font list and metrics; operations taking a font name leave the reference canvas in it ---
    // Makes the font file usable under name; false when the file is missing or no font.
    bool addTTF(const std::string& filename, const std::string& name);
    // The installed font to use for a requested name.
    std::string getFontName(const std::string& name) const;
    double fontfactor(const std::string& fontname);
    double fontfactor(const std::string& fontname, double& topgap);
    double fontfactor(const std::string& fontname, double& topgap, double& baseline, double& pttomm,
                      double& pttommLower);
    // The point size whose capitals are mms millimetres tall.
    double fontsize(const std::string& fontname, double mms);
    int fontsizePx(const std::string& fontname, double mms);
    // Capital height in millimetres of a font of points points.
    double fontsizemm(const std::string& fontname, double points);
    double ppmm(const plat::Canvas& canvas) const;
    // Font heights (negative: character heights) giving capitals of a size on the canvas.
    int fontHeight(const plat::Canvas& canvas, const std::string& fontname, double mms);
    int fontHeight(const plat::Canvas& canvas, const std::string& fontname, double ppmm, double mms);
    int fontHeight(const plat::Canvas& canvas, double visualHeight);
    // Capital height in pixels of the canvas's current font.
    double VisualFontHeight(const plat::Canvas& canvas);
    plat::Canvas& refCanvas(const std::string& fontname, int fontsize);
    int TextWidth(const std::string& fontname, int fontsize, const std::string& s);
    TSize TextExtent(const std::string& fontname, int fontsize, const std::string& s);
    TSize TextExtent(const plat::Canvas& canvas, const std::string& s);
    // The ink box of s drawn at (x, y) by the canvas's alignment; the background is left
    // transparent. Text without ink gives an empty box at (x, y).
    void TextExtent(plat::Canvas& canvas, int x, int y, const std::string& s, plat::Rect& box);
    // The same with the text turned by rotation (radians, clockwise on screen).
    void TextExtent(plat::Canvas& canvas, int x, int y, const std::string& s, double rotation, plat::Rect& box);
    // Fills charsInFont with the characters the canvas's font holds; returns their number.
    int CharactersInFont(const plat::Canvas& canvas);
    // A font of character height height, turned by angle10 tenths of a degree clockwise.
    plat::Font anglefont(int height, int angle10, bool bold, bool italic, const std::string& font) const;
    void DisableAntiAliasing(plat::Font& font) const;
    // Extra space between characters of percent of the font height.
    void fontSpace(plat::Canvas& canvas, double percent) const;
    // 8 (bottom) changes the vertical part only; any other value sets the horizontal part
    // and the top.
    void align(plat::Canvas& canvas, int value) const;
    // Repaints, on c's parent, the strip left of c where its left caption is drawn.
    void InvalidateL(plat::Control* c) const;

    // --- text placed by its capitals; capitals of 2 pixels or less are not drawn ---
    // y is the top of the capitals.
    void TopTextOut(plat::Canvas& canvas, int x, int y, const std::string& s);
    // A highLightColour of 0 or more outlines the text in that colour first.
    void TopTextOut(plat::Canvas& canvas, int x, int y, const std::string& s, TColor highLightColour);
    // y is the baseline.
    void BaseTextOut(plat::Canvas& canvas, int x, int y, const std::string& s);
    void BaseTextOut(plat::Canvas& canvas, int x, int y, const std::string& s, TColor highLightColour);
    // y is the middle of the capitals.
    void VCentredText(plat::Canvas& canvas, int x, int y, const std::string& text);
    void VCentredText(plat::Canvas& canvas, int x, int y, const std::string& text, TColor highlightcolour);
    void VCentredText(plat::Canvas& canvas, int x, int y1, int y2, const std::string& text);
    // Lines separated by "|", one below the other; returns the height used.
    int TopMultiTextOut(plat::Canvas& canvas, int x, int y, const std::string& bartext);
    // Top-placed text with a black halo; the pen is left black.
    void ShadowTopTextOut(plat::Canvas& canvas, int x, int y, const std::string& s);
    // Text centred on (x, y) by its ink.
    void drawCentredText(plat::Canvas& canvas, const std::string& text, int x, int y);
    // hAlign 0: ink starts at x; 2: ends at x; 6: centred on x. Vertically centred on y.
    void drawVerticallyCentredText(plat::Canvas& canvas, const std::string& text, int x, int y, int hAlign);
    // One character scaled to fill the box, turned by degrees.
    void drawCharInBox(plat::Canvas& canvas, char32_t ch, const std::string& fontname, const plat::Rect& box);
    void drawCharInBox(plat::Canvas& canvas, char32_t ch, const std::string& fontname, const plat::Rect& box,
                       double degrees);

    // --- captions beside a box, or beside a visible control in its parent's coordinates ---
    void CaptionL(plat::Canvas& canvas, const plat::Rect& box, const std::string& caption);
    void CaptionR(plat::Canvas& canvas, const plat::Rect& box, const std::string& caption);
    void CaptionT(plat::Canvas& canvas, const plat::Rect& box, const std::string& caption);
    void CaptionB(plat::Canvas& canvas, const plat::Rect& box, const std::string& caption);
    void CaptionL(plat::Canvas& canvas, const plat::Control* c, const std::string& caption);
    void CaptionL(plat::Canvas& canvas, const plat::Control* c, const std::string& caption, TColor colour);
    void CaptionR(plat::Canvas& canvas, const plat::Control* c, const std::string& caption);
    void CaptionT(plat::Canvas& canvas, const plat::Control* c, const std::string& caption);
    void CaptionB(plat::Canvas& canvas, const plat::Control* c, const std::string& caption);
    // A left caption beside the top line of a tall control.
    void CaptionLT(plat::Canvas& canvas, const plat::Control* c, const std::string& caption);
    void CaptionLT(plat::Canvas& canvas, const plat::Control* c, const std::string& caption, TColor colour);

    // --- wrapped, bracketed and stretched text ---
    // Wraps the caption's paragraphs into width; returns the height used.
    int WordWrap(plat::Canvas& canvas, int x, int y, int width, const std::string& caption);
    int WordWrap(plat::Canvas& canvas, int x, int y, int width, const std::string& caption, bool drawit);
    int WordWrap(plat::Canvas& canvas, int x, int y, int width, const std::string& caption, bool drawit,
                 double lineSpacing);
    int BracketTextWidth(const plat::Canvas& canvas, const std::string& text, const std::string& bracketText) const;
    // text, then " [", bracketText in blue and "]".
    void BracketText(plat::Canvas& canvas, int x, int y, const std::string& text, const std::string& bracketText);
    void VcentredBracketText(plat::Canvas& canvas, int x, int y, const std::string& text,
                             const std::string& bracketText);
    // Top-placed text spread to width by space between its characters.
    void StretchText(plat::Canvas& canvas, int x, int y, int width, const std::string& s);

    // --- text along a circle round (cx, cy), centred on angle (radians clockwise from up);
    // gaps are multiples of the font size in points. It reads upright (tops outward,
    // clockwise) near the top of the circle and inverted near the bottom; invert swaps. ---
    void ArcText(plat::Canvas& canvas, int cx, int cy, double radius, double angle, double gap, const std::string& s);
    void ArcText(plat::Canvas& canvas, int cx, int cy, double radius, double angle, double gap, const std::string& s,
                 bool invert);
    // prefix is drawn first, in the font prefixfont.
    void Arctext(plat::Canvas& canvas, int cx, int cy, double radius, double angle, double gap, const std::string& s,
                 const std::string& prefix, const std::string& prefixfont);
    void Arctext(plat::Canvas& canvas, int cx, int cy, double radius, double angle, double gap, const std::string& s,
                 const std::string& prefix, const std::string& prefixfont, bool invert);
    // A gap after each character; missing entries count as 0.
    void Arctext(plat::Canvas& canvas, int cx, int cy, double radius, double angle, const std::vector<double>& gaps,
                 const std::string& s, bool invert);
    // Characters spaced by their ink widths and the font's kerning.
    void Arctext2(plat::Canvas& canvas, int cx, int cy, double radius, double angle, double gap, const std::string& s,
                  bool invert);

private:
    enum class Placement { Top, Base, Centre };
    // One character of an arc text, its font, and how far the next one moves along.
    struct ArcPiece {
        std::string ch;
        std::string fontname;
        int advance = 0;
    };

    // The cached measures of an installed font, or new measures of any other name.
    TfontRec measures(const std::string& fontname);
    TfontRec measure(const std::string& fontname);
    TfontRec* cached(int index) const;
    plat::Canvas& referenceCanvas();
    void placedText(plat::Canvas& canvas, int x, int y, const std::string& s, TColor highlight, Placement where);
    void bracketedOut(plat::Canvas& canvas, int x, int y, const std::string& text, const std::string& bracket,
                     Placement where, TColor keptGrey);
    // Right-aligned caption ending at x, centred on y; the alignment is left afterwards.
    void leftCaption(plat::Canvas& canvas, int x, int y, const std::string& caption);
    int wrapParagraph(plat::Canvas& canvas, int x, int y, int width, const std::string& paragraph, bool drawit,
                      double lineSpacing, bool last);
    void spacedArc(plat::Canvas& canvas, int cx, int cy, double radius, double angle, bool invert,
                   const std::vector<ArcPiece>& pieces, double width, double firstWidth);

    TStringList ffonts;  // entry objects: owned TfontRec pointers

public:
    bool opaque = false;  // text is drawn on an opaque background
    std::vector<std::int32_t> charsInFont;  // found by the last CharactersInFont
};

extern TfontMan* fontman;
