#pragma once
// TFontPickEx, the font panel: the font combo, the size edit (capital height, shown in the
// paper unit), Bold, Italic and, on request, Underlined, a colour button, an opacity slider,
// the preview, and on request horizontal and vertical justification and a halo (text
// background) box. It loads from and fills the text part of a style (TFontData). An owner
// sets the want... flags and sizeMode, sizes the panel (usually to NaturalHeight), which lays
// it out, and then loads a TFontData. Every child reports to one change handler, which fires
// onProperty with the child, then onChange with the panel.
#include <memory>
#include <string>
#include <vector>

#include "controls/i_Edit.h"

class TcheckBox;
class TcolourButton;
class Tcolour;
class TcomboBox;
class Tedit;
class TFontData;
class TfontPick;
class TfontPreview;
class Tslider;

class TFontPickEx : public TownedControl {
public:
    explicit TFontPickEx(TObject* aowner);
    ~TFontPickEx() override;

    // Loads the panel; no change event fires.
    void setFontData(const TFontData& fd);
    // The panel's record, refilled at each read; fields the panel does not show stay.
    const TFontData& fontData();
    std::string fontname() const;
    void setfontname(const std::string& name);
    // A size below 0.5 mm is ignored when written; a text that is no number or below 0.5 mm
    // reads as 2.
    double sizemm() const;
    void setsizemm(double value);
    bool bold() const;
    void setbold(bool value);
    bool italic() const;
    void setitalic(bool value);
    bool underline() const;
    void setunderline(bool value);
    int opacity() const;
    void setopacity(int value);
    Tcolour fontcolour() const;
    void setfontcolour(const Tcolour& value);
    std::string fontColourStr() const;
    void setfontColourStr(const std::string& value);
    void setColourAndTint(TColor colour, int tint);
    TColor BackColour() const { return fbackColour; }
    void setBackColour(TColor value);
    // Codes of the selected items; the halo reads 0 while its box does not exist.
    int Hjustify() const;
    void setHjustify(int code);
    int Vjustify() const;
    void setVjustify(int code);
    int halo() const;
    void sethalo(int code);
    std::string effectName() const;
    bool enabled() const { return fenabled; }
    void setenabled(bool value);
    int NaturalHeight() const;
    void refresh();

    TfontPreview* preview;
    TfontPick* fp;
    TcheckBox *boldbox, *italicbox, *underBox;
    Tslider* opacityBox;
    Tedit* htEdit;
    TcolourButton* colBut;
    TcomboBox* HjustifyBox = nullptr;
    TcomboBox* VjustifyBox = nullptr;
    TcomboBox* HaloBox = nullptr;
    TNotifyEvent onChange, onProperty;
    int sizeMode = 1;
    bool wantcolour = true, wantpreview = true, wantUnderline = false, wantOpacity = false;
    bool wantJustify = false, wantStretch = false, wantHalo = false;
    std::string fontStr;

protected:
    void Paint(plat::Canvas& canvas) override;
    void Resize() override;

private:
    // A combo box of items that carry codes.
    struct TcodeList {
        TcomboBox** box;
        std::vector<int> codes;
    };
    void layout();
    void makeBoxes();
    TcomboBox* makeBox(TcodeList& list, const std::vector<std::pair<int, std::string>>& items, int code);
    static void selectCode(const TcodeList& list, int code);
    static int codeOf(const TcodeList& list);
    void changed(TObject* sender);
    void tintText(TColor colour);
    void drawCaptions(plat::Canvas& canvas);

    bool fenabled = true;
    std::unique_ptr<TFontData> ffd;
    TColor fbackColour = 0xFFFFFF;
    TcodeList hCodes{&HjustifyBox, {}}, vCodes{&VjustifyBox, {}}, haloCodes{&HaloBox, {}};
};
