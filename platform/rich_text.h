#pragma once
// Rich text (RichText) as the page items hold it: a document read from and written as RTF of
// one subset, measured, and drawn laid out at a width onto a canvas.
//
// The subset: the font and colour tables, fonts, sizes, colours, bold, italic, underline,
// alignment, paragraph spacing, \par, \line, \tab, \'hh by the document's \ansicpg and \u
// (with \uc); raw bytes beyond ASCII are UTF-8 when they form it, else bytes of the code
// page; other control words and the destinations marked \* are skipped. The writer writes
// the same subset, every character kept (\u beyond ASCII). Bytes that do not start as RTF
// ("{\rtf") are taken as plain text, UTF-8 when valid, else Windows-1252. Control characters
// (C0 but tabs and, in plain text, line ends; DEL and C1) have no glyph and are not read.
//
// Reading records the document's edits; they are made in the toolkit's text document only
// as far as a call needs: drawing makes the paragraphs that reach the height drawn, and
// writing, measuring and the plain text make them all. A layout in place is kept until the
// width or the wrapping changes. Glyphs drawn larger than the toolkit's glyph cache takes
// are drawn from pictures of their own (rich_text_glyphs.h).
#include <memory>
#include <string>

#include "platform/rect.h"

namespace plat {

class Canvas;

struct SizeF {
    double width = 0, height = 0;
};

class RichText {
public:
    RichText();
    ~RichText();
    RichText(const RichText&) = delete;
    RichText& operator=(const RichText&) = delete;

    // Reads RTF, or plain text when the bytes are no RTF.
    void load(const std::string& bytes);
    void setPlainText(const std::string& text);
    std::string rtf() const;
    std::string plainText() const;
    bool isEmpty() const;

    // The size the content needs without wrapping, in pixels at dpi.
    SizeF idealSize(double dpi) const;
    // The text laid out at width twips and drawn at dpi, scaled by zoom, with its top left at
    // origin; nothing past height twips is drawn.
    void draw(Canvas& canvas, PointF origin, double zoom, double widthTwips, double heightTwips, double dpi) const;
    // The lines of a layout at width twips.
    int lineCount(double widthTwips) const;

    struct Impl;

private:
    std::unique_ptr<Impl> impl;
};

}  // namespace plat
