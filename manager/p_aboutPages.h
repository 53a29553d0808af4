#pragma once
// The About tab of the Project manager (TprojAboutTabs): "Metadata" (TmetaPage), the
// project's fixed facts and its own key-and-value entries in an editable grid, with "Add",
// "Delete", "Import metadata" and "Export metadata"; and "Files used" (TFilesPage), every
// file the project uses, the choice of relative paths and the project saved to a zip file.
//
// Rules:
// - The grid's lines are TmetaRows'; what the user types is the project's metadata at once.
//   Only the rows after the fixed ones can be edited, selected or deleted.
// - With relative paths and a saved project, a path inside the project's folders is drawn
//   with its token ("<root>") in blue.
#include <string>

#include "controls/i_forms.h"
#include "manager/p_metaRows.h"

class TcheckBox;
class TlistBox;
class Tproject;
class TQVbutton;
class TsaveFileButton;
class TvecOpenFileButton;
namespace plat {
class StringGrid;
}

class TmetaPage : public TqvControl {
public:
    explicit TmetaPage(plat::Control* aowner);
    void setProj(Tproject* project);
    void addRow();
    void deleteRow();
    bool importMetadata(const std::string& filename);
    bool exportMetadata(const std::string& filename);

    plat::StringGrid* vle;
    TQVbutton *addBut, *delBut;
    TvecOpenFileButton* importBut;
    TsaveFileButton* exportBut;
    TmetaRows rows;
    Tproject* fproject = nullptr;
    bool changing = false;

protected:
    void Resize() override;

private:
    void showLines();
    void keep();
    void cellEdited(int col, int row);
    void rowChanged(int row);
};

class TFilesPage : public TqvControl {
public:
    explicit TFilesPage(plat::Control* aowner);
    void setProj(Tproject* project);
    // The path as drawn: the token in blue and the rest; token empty when none.
    void shownParts(const std::string& path, std::string& token, std::string& rest) const;

    TlistBox* listBox;
    TcheckBox* relativeBox;
    TsaveFileButton* zipBut;
    Tproject* fproject = nullptr;
    std::string root;

protected:
    void Paint(plat::Canvas& canvas) override;
    void Resize() override;
};

class TprojAboutTabs : public TqvTabPage {
public:
    explicit TprojAboutTabs(plat::Control* aowner);
    void setProj(Tproject* project);
    void doClick(TObject* sender) override;

    Ttab *metaT, *filesT;
    TmetaPage* metaP;
    TFilesPage* filesP;
    Tproject* fproject = nullptr;
};
