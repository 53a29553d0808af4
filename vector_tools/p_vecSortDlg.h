#pragma once
// The page of "Sort objects" (TvecSort) on the utility frame: the key to sort on, the check
// list of its values in the order the user arranges with the up, down and "reverse"
// buttons, and the save that writes the sorted objects (TvecSortRules). Opened on the live
// layer, its save-back writes the sorted objects too.
#include "vector_tools/p_vecDlg.h"
#include "vector_tools/p_vecSort.h"

class TcomboBox;
class TlistBox;

class TvecSort : public TvecDlg {
public:
    TvecSort();

    TvecSortRules rules;
    std::vector<TsortKey> keys;
    TcomboBox* attBox;
    TlistBox* valueBox;
    TQVbutton *upBut, *downBut, *reverseBut;

protected:
    void Paint(plat::Canvas& canvas) override;

private:
    void doResize2();
    void doClick2(TObject* sender);
    void opened();
    void loadValues();
    void readChecks();
    void showValues();
    void updateButtons();
    void saveSorted();
    void sortSource();
};

// Registers the page as the maker of "TvecSort" (code 90).
void registerVecSortDialog();
