#pragma once
// The live-layer pages (TlivePage) shown beside the layer list for the live layer's row:
// "File" (TliveFilePage: add, clear and save the live layer, its back-ups, markers and
// summary), "Styles" (the vector Style page of p_stylePages), "Data" (the layer data page,
// TlayDataPage, over the live layer), "Select" (TselectPage2: the live layer's selection by
// criteria, with its summary), "Actions" (TliveActPage: the live layer's menu commands as one
// list, captioned by the selection) and "Options" (the project's editing options).
//
// Rules:
// - The project's editing preferences reach the editing controller and the live layer on
//   every change of the Options page (TlivePageRules::editPrefs).
// - "Save the live layer" with "After saving the live layer add the file as a new layer"
//   moves the contents into a new top layer with the live layer's styles and data link only
//   after the file was written; a failed save leaves the live layer as it was.
// - Restoring a back-up keeps the live layer's last loaded file name.
// - An edit on the Styles or Data page marks the map changed while the live layer holds
//   objects, else records a change that needs no redraw; the Data page's "Select extract on
//   map" selects the objects of the table's rows and no others.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "controls/i_forms.h"

class TcheckBox;
class TlayDataPage;
class TselectPage2;
class Tlivelayer;
class TliveOptEditPage;
class TlistBox;
class TManager;
class Tmemo;
class TPopUpMenu;
class Tproject;
class TQVbutton;
class TstylePage;
class TsaveFileButton;
class Ttab;
class TutilityMan;
class TvecOpenFileButton;
class TvecSaveFileButton;

class TliveFilePage : public TqvControl {
public:
    TliveFilePage(plat::Control* aowner, TManager* manager);
    ~TliveFilePage() override;

    void setLive(Tlivelayer* live);
    void updateButtons();

    // The buttons' actions, as their clicks and results run them.
    void addFiles(const std::string& result);
    void clearLive();
    bool saveLive(const std::string& filename);
    void makeBackUp();
    void restoreBackUp(int number);
    // The menu of back-ups, newest first: captions and back-up numbers.
    void backUpEntries(TStringList& list) const;
    void saveSummaryCsv(const std::string& filename);
    void loadMarkers(const std::string& filename);
    void saveMarkers(const std::string& filename);
    void clearMarkers();

    TvecOpenFileButton* addBut;
    TQVbutton* clearBut;
    TvecSaveFileButton* saveBut;
    TcheckBox* saveBox;
    Tmemo* summaryBox;
    TQVbutton *refreshBut, *backUpBut, *restoreBut, *clearMbut;
    TsaveFileButton* csvBut;
    TvecOpenFileButton* loadMbut;
    TvecSaveFileButton* saveMbut;
    std::unique_ptr<TPopUpMenu> menu;
    Tproject* fproject = nullptr;
    TNotifyEvent onSave;

protected:
    void Paint(plat::Canvas& canvas) override;
    void Resize() override;

private:
    void commonRefresh();
    void popUpBackUps();
    void fillSummary();
    Tlivelayer* flive = nullptr;
    TManager* manager_;
};

class TliveActPage : public TqvControl {
public:
    TliveActPage(plat::Control* aowner, TManager* manager);
    void setLive(Tlivelayer* live);
    void updateButtons();

    TlistBox* listBox;
    std::vector<int> codes;            // the command code of each row
    TutilityMan* utilities = nullptr;  // the program's, set by the main window

protected:
    void Resize() override;

private:
    Tlivelayer* flive = nullptr;
    TManager* manager_;
};

class TlivePage : public TqvTabPage {
public:
    TlivePage(plat::Control* aowner, TManager* manager);

    void setProj(Tproject* project);
    void doClick(TObject* sender) override;
    void doChanged();
    void doedit();
    void doSelectExtract();
    void livelayerChanged();

    Ttab *fileT, *styleT, *dataT, *findT, *actT, *optT;
    TliveFilePage* fileP;
    TliveActPage* actP;
    TliveOptEditPage* optP;
    TlayDataPage* dataP;
    TselectPage2* findP;
    TstylePage* styleP;
    Ttab* lastTab;
    std::function<void(Ttab* tab)> onsizeForPage;

private:
    Tproject* fproject = nullptr;
    Tlivelayer* livelayer = nullptr;
    TManager* manager_;
};
