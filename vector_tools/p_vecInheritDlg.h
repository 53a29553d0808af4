#pragma once
// The page of "Inherit attributes from other file" (TvecInherit) on the utility frame: the
// frame's source button chooses the sources, a second file button the target drawings;
// the kinds of sources that may give and the snap distance. Each change runs the
// inheritance over every target (TvecInheritRules); the preview draws the sources and over
// them the targets, green where they found a source and grey where not, polygon seeds
// marked by red crosses. Saving writes the targets, also when the page was opened on the
// live layer (its save button then stays).
#include <memory>

#include "vector_tools/p_vecDlg.h"
#include "vector_tools/p_vecInherit.h"

namespace plat {
class Timer;
}
class TcheckBox;
class Tedit;

class TvecInherit : public TvecDlg {
public:
    TvecInherit();
    ~TvecInherit() override;

    TvecInheritRules rules;
    TvecOpenFileButton* openBut2;
    TcheckBox *polyBox, *lineBox, *pointBox;
    Tedit* snapEdit;

protected:
    void Paint(plat::Canvas& canvas) override;

private:
    void doResize2();
    void doClick2(TObject* sender);
    void sourcesOpened();
    void targetsChosen();
    void restart();
    void drawTargets(plat::Canvas& canvas);
    void saveTargets();
    void startOp();
    void endOp();

    std::unique_ptr<plat::Timer> snapTimer;
    bool updating = false;
};

// Registers the page as the maker of "TvecInherit" (code 200).
void registerVecInheritDialog();
