#pragma once
// The pages of the three text-list utilities on the utility frame: "Extract objects based on
// a text list" (TvecText: a list typed, pasted or read from a text file; the objects whose
// value stands in it are kept), "Set style numbers from text list of format name=style
// number" (TvecStyleNum) and "Set a DRA attribute field to the style name" (TvecStyleNames:
// a style set chosen, its names written into the caption or a column). Each works on the
// first loaded layer; the rules are those of p_vecTextList.
#include <string>

#include "vector_tools/p_vecDlg.h"
#include "vector_tools/p_vecTextList.h"

class TcomboBox;
class Tedit;
class Tmemo;

class TvecText : public TvecDlg {
public:
    TvecText();

    TvecTextRules rules;
    TvecOpenFileButton* openBut2;
    Tmemo* memo;
    TcomboBox* fieldBox;

protected:
    void Paint(plat::Canvas& canvas) override;

private:
    void doResize2();
    void doClick2(TObject* sender);
    void doObject(TObject* sender);
    void refreshList();
};

class TvecStyleNum : public TvecDlg {
public:
    TvecStyleNum();

    TvecStyleNumRules rules;
    TvecOpenFileButton* openBut2;
    Tmemo* memo;
    TcomboBox* fieldBox;

protected:
    void Paint(plat::Canvas& canvas) override;

private:
    void doResize2();
    void doClick2(TObject* sender);
    void renumber();
};

class TvecStyleNames : public TvecDlg {
public:
    TvecStyleNames();

    TvecStyleNamesRules rules;
    TvecOpenFileButton* openBut2;
    TcomboBox* fieldBox;
    Tedit* newEdit;

protected:
    void Paint(plat::Canvas& canvas) override;

private:
    void doResize2();
    void doClick2(TObject* sender);
    void saveNames();
    void showSaveEnabled();
    TStringList fields;
    bool updating = false;
};

// Registers the pages as the makers of "TvecText" (234), "TvecStyleNum" (3008) and
// "TvecStyleNames" (3009).
void registerVecTextListDialogs();
