#pragma once
// The vector import dialog's page (TvecImportDlg) on the utility frame: the source button
// for the file type (several files where the type allows), the features' check list with
// "Select all" and "De-select all", "Original units", the projection panel for KML, GPX and
// OSM, "Save files to directory" for several sources, and for CSV sources the delimiter, the
// columns of the coordinates, caption and style with the format of the coordinates and
// "View csv file". Its state is TvecImport's; the page shows it and hands it the user's
// choices. Workbooks are not opened here.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "vector_tools/p_vecDlg.h"
#include "vector_tools/p_vecImport.h"

class TcomboBox;
class Tedit;
class TlistBox;
class TprojPanel;
class TProjParams;

class TvecImportDlg : public TvecDlg {
public:
    // The page of the file type; mapSystem, when given, is the map's coordinate system whose
    // parameters the projection panel starts from.
    TvecImportDlg(int fType, const TProjParams* mapSystem);
    ~TvecImportDlg() override;

    TvecImport state;
    TlistBox* featureBox = nullptr;
    TQVbutton* selBut = nullptr;
    TQVbutton* deselBut = nullptr;
    TQVbutton* dirbut = nullptr;
    TcomboBox* unitBox = nullptr;
    TprojPanel* projBox = nullptr;
    // The CSV controls, in the order of TcsvField, then the format.
    std::vector<TcomboBox*> csvBoxes;
    TcomboBox* formatBox = nullptr;
    Tedit* commaEdit = nullptr;
    TQVbutton* viewBut = nullptr;

protected:
    void Paint(plat::Canvas& canvas) override;

private:
    void doClick2(TObject* sender);
    void doResize2();
    void doObject(TObject* sender);
    void filesOpened();
    void showUnits();
    void unitChosen();
    void featuresChecked();
    void saveToDirectory();
    void showEnabled2();
    void csvOpened(TObject* sender);
    void showCsv();
    void delimiterTyped();
    char delimiter() const;

    std::unique_ptr<TProjParams> pp_;  // the projection panel's record
    bool opened_ = false;              // files were opened
};

// Registers the page as the maker of "TvecImportDlg" (the import codes of the Utilities
// menu); mapSystem gives the map's coordinate system at each opening.
void registerVecImportDialog(std::function<const TProjParams*()> mapSystem);
