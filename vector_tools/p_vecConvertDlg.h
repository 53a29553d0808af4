#pragma once
// The page of the object conversions (TvecPolygons) on the utility frame, for one object
// type: its options as radio boxes and the controls each option uses (radius or height,
// fixed or from a data field, bubbles, keeping the points, justification, rotation, the
// font of text outlines). Every change runs the conversion (TvecConvert) from the source
// again and zooms the preview to it; typed values run it 400 ms after the last key.
// "Text to lines" saves its outlines alone, drawn red over the preview.
#include <memory>
#include <vector>

#include "vector_tools/p_vecConvert.h"
#include "vector_tools/p_vecDlg.h"

namespace plat {
class Timer;
}
class TcheckBox;
class TcomboBox;
class Tedit;
class TlistBox;
class TtextPath;

class TvecPolygons : public TvecDlg {
public:
    explicit TvecPolygons(int obType);
    ~TvecPolygons() override;

    // One run of the chosen option, the controls' states and the save button after it.
    void apply();

    TvecConvert convert;
    std::vector<TcheckBox*> optBox;
    TcheckBox *fixedBox = nullptr, *dataBox = nullptr, *bubbleBox = nullptr, *keepBox = nullptr;
    TcheckBox *boldBox = nullptr, *italicBox = nullptr;
    TlistBox* fieldsBox = nullptr;
    Tedit *valEdit = nullptr, *val2edit = nullptr;
    TcomboBox *justBox = nullptr, *fontBox = nullptr;

protected:
    void Paint(plat::Canvas& canvas) override;

private:
    void doResize2();
    void doClick2(TObject* sender);
    void opened();
    void chooseOption(int index);
    void showEnabled2();
    void outline(const TtextOutline& text, const std::string& font, bool bold, bool italic, TpolyXyValues& rings);
    void drawOutlines(plat::Canvas& canvas);
    TcheckBox* box(const std::string& caption, bool checked);

    std::unique_ptr<plat::Timer> timer;
    std::unique_ptr<TtextPath> textpath;
    bool optionsEnabled = false;
    bool updating = false;
};

// Registers the page as the maker of "TvecPolygons" (codes 110-113).
void registerVecConvertDialog();
