#pragma once
// The state of a map box's "Margin text" tab (TmarginTextState): the six texts printed in
// the collar's margins, stored exactly as typed (tokens are replaced only when the collar
// draws them), and the font they are printed in, all five of its fields written at once.
#include <string>

class TcollarData;
class TpageItem;

struct TmarginFont {
    std::string name;
    double size = 0;  // character height, mm
    bool bold = false, italic = false;
    std::string colour;  // the colour chooser's text
};

class TmarginTextState {
public:
    // Top left, middle, right; bottom left, middle, right.
    static constexpr int kTexts = 6;
    // The captions above the edits (group "publish"), in that order.
    static const char* const kCaptions[kTexts];

    void select(TpageItem* value);
    TpageItem* selected() const { return item_; }
    std::string text(int i) const;
    void typed(int i, const std::string& text);
    TmarginFont font() const;
    void setFont(const TmarginFont& font);

private:
    std::string* field(int i) const;
    TcollarData* data() const;
    TpageItem* item_ = nullptr;
};
