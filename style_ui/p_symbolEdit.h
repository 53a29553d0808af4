#pragma once
// The custom symbol editor's forms: the "Edit" page (TsymbolEditPage) with its tool column,
// the square drawing area of the grid -100..100 with every element's frame, and the element
// page (TsymbPage) with the symbol's name and the chosen element's properties.
//
// Rules:
// - The gestures and the element commands live in TsymbolEditState and TsymbPageState; the
//   forms only hand them the pointer, keys and control changes and draw what they hold.
// - While a button is down the pointer is confined to the drawing area (X11), and positions
//   are clamped to it everywhere.
// - Errors while drawing are the renderer's to count; nothing here is reported.
#include <memory>
#include <string>
#include <vector>

#include "foundation/i_base_control.h"
#include "platform/bitmap.h"
#include "style_ui/p_symbPageState.h"
#include "style_ui/p_symbolEditState.h"

class Tbutton;
class TcheckBox;
class TcolourButton;
class TcomboBox;
class Tedit;
class TfontPick;
class TopenFileButton;
class TQVtools;
class Tslider;
class TsymbolEditPage;
class TsymbolRender;
class Tstylerec;
class Tstylesetrec;

class TsymbPage : public TqvControl {
public:
    TsymbPage(plat::Control* aowner, TsymbolEditPage& editor);
    // The editor's element into the controls, and which of them show.
    void setele(Telement* value);
    void setName(const std::string& name);

    TsymbolEditPage& se;
    Tedit* nameEdit;
    Tbutton *delBut, *copyBut, *forwardBut, *backBut, *topBut, *rearBut;
    TcolourButton *lineColBut, *fillColBut, *SymbColBut, *FontColBut, *TransColBut;
    Tslider *lineSlider, *outlineslider;
    TcheckBox *fillCheck, *boldCheck, *italicCheck, *UnderCheck, *OutlineCheck, *transparentCheck, *noditherCheck;
    TcomboBox* subSymbList;
    Tedit* textEdit;
    TfontPick* fontPick;
    TopenFileButton* pickImage;
    plat::Rect previewBox;

protected:
    void Paint(plat::Canvas& canvas) override;
    void Resize() override;

private:
    struct Tgroup {
        TsymbGroup group;
        std::vector<plat::Control*> controls;
    };
    void drawPreview(plat::Canvas& canvas);
    void populateSubSymbList();
    std::vector<Tgroup> groups;
    bool loading = false;
};

class TsymbolEditPage : public TqvControl {
public:
    explicit TsymbolEditPage(plat::Control* aowner);
    ~TsymbolEditPage() override;

    void setSsr(Tstylesetrec* ssr);
    void setSr(Tstylerec* sr);
    // The drawing area rebuilt from the symbol.
    void rebuild();
    // The drawing area's left edge and side in pixels.
    int areaLeft() const { return toolswidth; }
    int side() const { return state.side(); }

    TsymbolEditState state;
    TsymbPageState pageState{state};
    TQVtools* tools;
    TsymbPage* symbPage;
    TcheckBox* previewCheck;

protected:
    void Paint(plat::Canvas& canvas) override;
    void Resize() override;
    void MouseDown(plat::MouseButton button, plat::ShiftState shift, int x, int y) override;
    void MouseUp(plat::MouseButton button, plat::ShiftState shift, int x, int y) override;
    void MouseMove(plat::ShiftState shift, int x, int y) override;
    void MouseLeave() override;
    void KeyUp(int& key, plat::ShiftState shift) override;

private:
    void drawFrames(plat::Canvas& canvas);
    void drawRubberBand(plat::Canvas& canvas);
    void showPointer();
    bool inArea(int x, int y) const;
    int clampToArea(int v) const;

    std::unique_ptr<TsymbolRender> render;
    plat::Bitmap bm;
    int toolswidth = 100;
    bool buttonDown = false;
};
