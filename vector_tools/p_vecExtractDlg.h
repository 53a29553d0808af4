#pragma once
// The pages of the two extract dialogs. TvecDelete: a box and a list of the style numbers
// found per kind, the length and area limits and "Inverse of selection"; the preview shows
// what is retained. TvecSQL: the names a condition may use, the condition (green when valid,
// maroon when not), "Apply" and the count found, the found objects drawn in red on top, and
// the save of only those. Their state is TsimpleCriteria's and TsqlCriteria's.
#include <array>

#include "vector_tools/p_vecDlg.h"
#include "vector_tools/p_vecExtract.h"

class TcheckBox;
class Tedit;
class TlistBox;
class Tmemo;

class TvecDelete : public TvecDlg {
public:
    TvecDelete();
    ~TvecDelete() override;

    TsimpleCriteria state;
    std::array<TcheckBox*, 4> boxes;  // in the order of kExtractKinds
    std::array<TlistBox*, 4> lists;
    Tedit *lengthEdit, *areaEdit;
    TcheckBox* inverseBox;

protected:
    void Paint(plat::Canvas& canvas) override;

private:
    void doClick2(TObject* sender);
    void doResize2();
    void doDraw2();
    void showEnabled2();
};

class TvecSQL : public TvecDlg {
public:
    TvecSQL();
    ~TvecSQL() override;

    TsqlCriteria state;
    Tmemo *critBox, *attBox;

protected:
    void Paint(plat::Canvas& canvas) override;

private:
    void doClick2(TObject* sender);
    void doResize2();
    void doDraw2(plat::Canvas& canvas);
    void conditionTyped();
};

// Registers the pages as the makers of "TvecDelete" and "TvecSQL".
void registerVecExtractDialogs();
