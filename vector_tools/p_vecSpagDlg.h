#pragma once
// The Spaghetti dialog's page (TvecSpag2): line work or well-formed polygons made into a
// coverage shown over the preview (pale polygons, slivers red, outer links red, switched-off
// links dotted orange, dangling ends circled, temporary lines maroon), the preview's presses,
// moves and releases handed to its state (Tspaghetti), and the saves of the polygons and of
// all, inner and outer boundaries to drawings, the live layer or the selection.
//
// Rules:
// - Every save first runs a pending rebuild.
// - The live-layer buttons and the save-back button close the dialogue after storing; the
//   file buttons leave it open.
// - The sliver area redraws the preview 250 ms after its last numeric change, without a rebuild.
#include <memory>

#include "vector_tools/p_spaghetti.h"
#include "vector_tools/p_vecDlg.h"

namespace plat {
class Timer;
}
class TcheckBox;
class Tedit;

class TvecSpag2 : public TvecDlg {
public:
    TvecSpag2();
    ~TvecSpag2() override;

    Tspaghetti spag;
    TvecOpenFileButton* polyBut;
    TcheckBox* dangleBox;
    TQVbutton *clearBut, *clearLastBut, *sliverBut;
    Tedit* sliverEdit;
    TvecSaveFileButton *boundsBut, *innerBut, *outerBut;
    TQVbutton *boundsLiveBut = nullptr, *innerLiveBut = nullptr, *outerLiveBut = nullptr;

protected:
    void Paint(plat::Canvas& canvas) override;

private:
    void doClick2(TObject* sender);
    void doOpenFiles();
    void openWellFormed();
    void makeLiveButtons();
    void doResize2();
    void doDraw2(plat::Canvas& canvas);
    void doPostPaint();
    void rebuild();
    void showEnabled2();
    // Stores the layer in place of the live layer (or its selection) and closes the dialogue.
    void toLive(TgobArray& result, bool wholeLayer);
    void saveLines(TvecSaveFileButton& button, void (Tspaghetti::*lines)(TgobArray&));

    std::unique_ptr<plat::Timer> timer;
    int helpTop = 0;
};

// Registers the page as the maker of "TvecSpag2".
void registerVecSpagDialog();
