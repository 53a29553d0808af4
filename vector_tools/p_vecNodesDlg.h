#pragma once
// The dialog of the shared-boundary utilities (TvecNodes): hierarchical boundaries (code 142)
// with their sources of level names, divider, "Save result as polygons" and one save button
// per level; merge by criteria (232) with its list of criteria; styles apart (3006) with its
// style constant. The preview shows the polygons and their links by level, the merged
// polygons or the colouring; a click on a polygon opens its object page (TVecHitLite). The
// rules are TpolyBoundaries'.
//
// Rules:
// - The level buttons are made after every load, refresh and click on "Save result as
//   polygons"; the earlier ones are freed.
// - Codes 232 and 3006 show their save button only once a source is loaded.
// - Closing the dialogue writes confirmed edits back to a source drawing.
#include <vector>

#include "foundation/i_base_control.h"
#include "vector_tools/p_polyBoundaries.h"
#include "vector_tools/p_vecDlg.h"

class TcheckBox;
class Tedit;
class TlistBox;

// The object page: caption, style number and one edit per column of the object's layer.
class TVecHitLite : public TqvControl {
public:
    TVecHitLite(plat::Control* owner, Tgob& object);
    ~TVecHitLite() override;
    // Shows the page modally titled "Parameters"; true when confirmed.
    bool execute();
    // The edits' texts, in order of the columns.
    std::vector<std::string> values() const;

    Tgob& g;
    Tedit* capEdit;
    Tedit* styleEdit;
    std::vector<Tedit*> ed;

protected:
    void Paint(plat::Canvas& canvas) override;
};

class TvecNodes : public TvecDlg {
public:
    explicit TvecNodes(int code);
    ~TvecNodes() override;

    TpolyBoundaries state;
    TlistBox* capBox = nullptr;
    TlistBox* levelBox = nullptr;
    TcheckBox* optBox = nullptr;
    TlistBox* critBox = nullptr;
    Tedit* numEdit = nullptr;
    std::vector<TvecSaveFileButton*> levelBut;

    // The object page's values for the object (as its OK gives them), with the code's follow-up.
    void objectConfirmed(Tgob& object, const std::string& caption, const std::string& style,
                         const std::vector<std::string>& values);

protected:
    void Paint(plat::Canvas& canvas) override;

private:
    void doClick2(TObject* sender);
    void doOpenFiles();
    void doResize2();
    void doDraw2(plat::Canvas& canvas);
    void makeLevelButtons();
    void levelSaved(TvecSaveFileButton& button, int tag);
    void refreshLevels();
    void previewClicked();
    void layoutControls();
};

// Registers the page as the maker of "TvecNodes".
void registerVecNodesDialog();
