#pragma once
// The rich-text editor (TRtfEdit) of page text panels: a rich-text box under a tool area of
// font, size, colour, bold, italic, underline, three paragraph justification boxes drawn on
// the control itself, a special-character panel, and buttons that import and export RTF
// files. Its decisions (sizes, typed sizes, line spacing, layout) are TRtfEditState's.
//
// onChange fires when the text changes through typing or the tools, never on loads;
// onChangeParam fires, with the tool as sender, after the font, size, style or
// special-character tools were used. Until the first layout the font picker has no list:
// fontname and fontsize then change the box's font only.
#include <string>

#include "controls/i_Edit.h"
#include "furniture/i_RtfEdit_state.h"

namespace plat {
class RichTextEdit;
}
class TcharPickLt;
class TcheckBox;
class TcolourButton;
class TcomboBox;
class TfontPick;
class TopenFileButton;
class TQVbutton;
class TsaveFileButton;

class TRtfEdit : public TownedControl {
public:
    explicit TRtfEdit(TObject* aowner);
    ~TRtfEdit() override;

    plat::RichTextEdit& editor() const { return *re; }

    std::string fontname() const;
    void setfontname(const std::string& name);
    int fontsize() const;
    void setfontsize(int points);
    TColor fontcolour() const;
    void setfontcolour(TColor colour);
    bool bold() const;
    void setbold(bool value);
    bool italic() const;
    void setitalic(bool value);
    bool underline() const;
    void setunderline(bool value);
    TColor colour() const { return fcolour; }
    void setcolour(TColor value);

    // The content as RTF bytes; writing loads them without firing onChange.
    std::string text() const;
    void settext(const std::string& rtf);
    void loadfrommem(const std::string& mem);
    // False when the file cannot be read; the content stays.
    bool loadfromfile(const std::string& filename);
    void savetomem(std::string& mem) const;
    bool savetofile(const std::string& filename) const;

    const TRtfEditState& state() const { return fstate; }
    const TRtfEditBoxes& boxes() const { return fboxes; }
    // The tools, for the page that hosts the editor.
    TfontPick& fontPicker() const { return *fontPick; }
    TcomboBox& sizeBox() const { return *sizeCombo; }
    TcheckBox& checkBox(int index) const { return *checks[index]; }
    TcolourButton& colourButton() const { return *colourBut; }
    TQVbutton& specialButton() const { return *specialBut; }
    TcharPickLt& charPicker() const { return *charPick; }
    TopenFileButton& importButton() const { return *importBut; }
    TsaveFileButton& exportButton() const { return *exportBut; }

    TNotifyEvent onChange, onChangeParam;

protected:
    void Paint(plat::Canvas& canvas) override;
    void Resize() override;
    void MouseMove(plat::ShiftState shift, int x, int y) override;
    void MouseDown(plat::MouseButton button, plat::ShiftState shift, int x, int y) override;
    void KeyDown(int& key, plat::ShiftState shift) override;

private:
    void layOut();
    void firstLayout();
    void setLineSpacing(int points);
    void editorClicked();
    void fontPicked();
    void sizeChanged();
    void styleClicked(int index);
    void specialClicked();
    void paramChanged(TObject* tool);
    void drawJustifyBox(plat::Canvas& canvas, int index) const;

    plat::RichTextEdit* re;
    TfontPick* fontPick;
    TcomboBox* sizeCombo;
    TcheckBox* checks[3];
    TcolourButton* colourBut;
    TQVbutton* specialBut;
    TcharPickLt* charPick;
    TopenFileButton* importBut;
    TsaveFileButton* exportBut;
    TRtfEditState fstate;
    TRtfEditBoxes fboxes;
    TColor fcolour = 0;
    bool laidOut = false;
    int hover = -1;  // the justification box under the mouse
};
