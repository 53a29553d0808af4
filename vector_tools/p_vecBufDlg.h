#pragma once
// The buffer zones dialog's page (TvecBuf): the width fixed or from a data field, the number
// and type of zones, result as lines, merging, the preview of the zones over the source, and
// the destinations: "Save result as", the save-back button and, for the whole live layer,
// "Append to live layer". Its state is TbufZones's.
//
// Rules:
// - Every destination first applies a width typed but not yet applied.
// - The live destinations close the dialogue; "Save result as" leaves it open.
#include "vector_tools/p_vecBufZones.h"
#include "vector_tools/p_vecDlg.h"

class TcheckBox;
class TcomboBox;
class Tedit;
class TlistBox;

class TvecBuf : public TvecDlg {
public:
    TvecBuf();
    ~TvecBuf() override;

    TbufZones state;
    TcheckBox *fixedBox, *dataBox, *lineBox, *mergeBox;
    Tedit* widEdit;
    TlistBox* fieldsBox;
    TcomboBox *numBox, *typeBox;
    TQVbutton* appendLiveBut = nullptr;

protected:
    void Paint(plat::Canvas& canvas) override;

private:
    void doClick2(TObject* sender);
    void doResize2();
    // The zones over the source, each in the style zoneStyle gives it; the style manager's
    // current style is the default again after.
    void doDraw2(plat::Canvas& canvas);
    // A line zone in red, a polygon zone filled by its style number; none for other objects,
    // which keep their own.
    Tstyledef* zoneStyle(const Tgob& zone);
    void doSave();
    void toLive(const std::string& word);
    void loaded();
    void showEnabled2();

    bool filled_ = false;
    Tstyledef zoneStyle_;  // the style of the zone being drawn
};

// Registers the page as the maker of "TvecBuf".
void registerVecBufDialog();
