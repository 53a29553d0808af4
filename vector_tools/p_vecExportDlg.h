#pragma once
// The vector export dialog's page (TvecExportDlg) on the utility frame: drawings, the live
// layer or its selection as source; the styles to export with "Select all" and "De-select
// all", for shapefiles the object kind and lowercase field names, for CSV the attributes,
// for DXF, KML and GPX the name of the layers or features, for MapInfo, KML, GPX and OSM the
// projection of the source's coordinates; "Save result as" writes the first source and
// closes the dialog, "Save files to directory" writes every source. Its state is TvecExport's.
#include <functional>
#include <memory>

#include "vector_tools/p_vecDlg.h"
#include "vector_tools/p_vecExport.h"

class TcheckBox;
class TcomboBox;
class Tedit;
class TlistBox;
class TprojPanel;
class TProjParams;

class TvecExportDlg : public TvecDlg {
public:
    // mapDefinition: the project map's coordinate system's definition, which the panel starts
    // from and lat/long sources take.
    TvecExportDlg(int fType, const std::string& mapDefinition);
    ~TvecExportDlg() override;

    TvecExport state;
    TlistBox* featureBox = nullptr;
    TlistBox* attBox = nullptr;
    TQVbutton *selBut = nullptr, *deselBut = nullptr, *dirBut = nullptr;
    TcheckBox *polyBox = nullptr, *lineBox = nullptr, *pointBox = nullptr, *lowerBox = nullptr;
    TcomboBox* layerBox = nullptr;
    Tedit* layerEdit = nullptr;
    TprojPanel* projBox = nullptr;

protected:
    void Paint(plat::Canvas& canvas) override;

private:
    void doClick2(TObject* sender);
    void doResize2();
    void sourceOpened();
    void showStyles();
    void readLists();
    void chooseKind(TcheckBox* box);
    void saveFile();
    void saveToDirectory();
    void showEnabled2();
    std::string panelDefinition() const;

    std::string mapDefinition_;
    std::unique_ptr<TProjParams> pp_;
    bool opened_ = false;
};

// Registers the page as the maker of "TvecExportDlg" (the export codes of the Utilities
// menu); mapDefinition gives the map's coordinate system at each opening.
void registerVecExportDialog(std::function<std::string()> mapDefinition);
