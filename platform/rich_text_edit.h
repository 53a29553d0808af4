#pragma once
// The rich-text editing box: a scrolling editor of formatted text, read and written as our
// RTF subset (platform/rich_text.h, with exact line spacing as \sl). Loads replace the content
// without firing onChange; typing and every format set through the box fire it. A click in
// the text fires onClick, after the caret moved. Spacing is in twips, sizes in points.
#include <memory>
#include <string>

#include "platform/control.h"

namespace plat {

// Style bits of characters.
constexpr int fsBold = 1, fsItalic = 2, fsUnderline = 4;
// Paragraph alignments.
enum class ParagraphAlign { left, centre, right };

// The format of the characters at the caret or of the selection's start.
struct RichCharFormat {
    std::string fontName;
    int points = 0;
    int colour = 0;
    int style = 0;  // fs… bits
};

// Paragraph spacing: the line height exactly, space before and after.
struct ParagraphSpacing {
    int lineTwips = 0;  // 0: the font's own line height
    int beforeTwips = 0, afterTwips = 0;
    bool operator==(const ParagraphSpacing&) const = default;
};

class RichTextEdit : public Control {
public:
    explicit RichTextEdit(Control* parent);
    ~RichTextEdit() override;

    std::string rtf() const;
    void loadRtf(const std::string& bytes);
    std::string plainText() const;

    // The default font of the content.
    std::string defaultFontName() const;
    void setDefaultFontName(const std::string& name);
    int defaultFontSize() const;
    void setDefaultFontSize(int points);
    int defaultFontColour() const;
    void setDefaultFontColour(int colour);

    RichCharFormat selectionFormat() const;
    void setSelectionFontName(const std::string& name);
    void setSelectionSize(int points);
    void setSelectionColour(int colour);
    void setSelectionStyle(int styleBit, bool on);
    // Replaces the selection, or inserts at the caret, as typing does.
    void replaceSelection(const std::string& text);
    void selectAll();
    // Selects characters from start (0 the first) for length.
    void select(int start, int length);

    // The paragraphs of the selection, or of the caret.
    void setParagraphAlign(ParagraphAlign align);
    ParagraphAlign paragraphAlign() const;
    void setParagraphSpacing(const ParagraphSpacing& spacing);
    ParagraphSpacing paragraphSpacing() const;

    void setVerticalScrollBar(bool value);
    // Gives the keyboard focus to the text.
    void focusText();
    bool textFocused() const;

    NotifyEvent onChange, onClick;

    struct Native;

private:
    std::unique_ptr<Native> native_;
};

}  // namespace plat
