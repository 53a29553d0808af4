#pragma once
// The utilities manager (TutilityMan, the one utilityMan the program makes): it builds the
// Utilities menu and the live layer's context menu (p_utilityMenu), turns a click on one of
// their items into the command of the code's group, runs the live layer's own actions and
// the small commands that need no dialog (data templates, style sets to and from CSV, a
// gridded surface to a terrain file, the text editor), and hands every other code to the page
// the program has for it or to the vector action dispatcher.
//
// Rules:
// - Codes route by range: 1 to 999 vector, 1000 to 1999 bitmap, 2001 to 2999 database, 3001
//   to 3999 styles, 4001 to 4999 surfaces, 5001 to 5999 latitude and longitude, 9990 the text
//   editor, 9991 the sibling program; a recent-file entry (tag 0) runs its parent's code on
//   its file. Other codes do nothing.
// - A code opens here when the manager runs it itself, the program has a page for it
//   (TutilityDesk::hasPage) or the dispatcher opens it; the menus enable just those.
// - Every file choice goes through TutilityDesk::chooseFile; a cancelled choice ends the
//   command without change. Files are written through the atomic savers.
// - Live actions back the live layer up first when it holds objects.
#include <functional>
#include <string>
#include <vector>

#include "foundation/i_base_object.h"
#include "foundation/i_base_types.h"
#include "vector_tools/p_utilityMenu.h"

class TQVini;
class TrasterCalibration;
class Tstylesetrec;

// A file to choose: the recent-file group, the caption (a term of the group "utilities"),
// save or open (with orNew a new name is allowed), the file types allowed and the default.
struct TfileChoice {
    std::string group, caption;
    bool save = false, orNew = false;
    std::vector<int> types;
    int defaultType = 0;
};

// The live layer and the project as the manager acts on them; made by the program over its
// map (vector_tools_gui: TmapUtilitySite).
class TutilitySite {
public:
    virtual ~TutilitySite() = default;
    virtual int liveCount() = 0;
    // Objects selected or being edited.
    virtual int liveSelected() = 0;
    virtual void backUpLive() = 0;
    virtual void deleteSelected() = 0;
    virtual void clearLive() = 0;
    virtual void loadLive(const std::string& file) = 0;
    virtual void saveLive(const std::string& file, bool selectedOnly) = 0;
    // The live layer's box; false when it holds nothing.
    virtual bool liveExtent(double& x1, double& y1, double& x2, double& y2) = 0;
    virtual void zoomToBox(double x1, double y1, double x2, double y2) = 0;
    virtual bool blueDots() = 0;
    virtual void setBlueDots(bool on) = 0;
    // The project's preference list; none without a project.
    virtual TStringList* projectPreferences() = 0;
    virtual void writeProgramPreference(const std::string& key, const std::string& value) = 0;
    virtual void redrawLive() = 0;
    virtual void redraw() = 0;
    // The project map's own style set; none without a map.
    virtual Tstylesetrec* mapStyles() = 0;
};

// The desktop's part, set by the program; a missing hook leaves its commands closed.
struct TutilityDesk {
    std::function<bool(const TfileChoice& choice, std::string& fname)> chooseFile;
    // The program's page for a code (bitmap pages, the table editor and the like).
    std::function<bool(int code)> hasPage;
    std::function<void(int code, const std::string& fname)> openPage;
    // The style editor over a drawing, project or style-set file.
    std::function<void(const std::string& file)> editStyleSet;
    // The desktop's program for text on the file.
    std::function<void(const std::string& file)> editText;
    // Raises the sibling program, starting it when it does not run.
    std::function<void()> showSibling;
    std::function<void(bool busy)> showBusy;
    std::function<void()> showDone;
    // The raster manager's conversion of an image, keeping its georeference.
    std::function<bool(const std::string& source, const std::string& target)> convertImage;
};

class TutilityMan : public TqvObject {
public:
    // --- the menus ---
    // The Utilities menu (initMenu), kept for checkmenu.
    std::vector<TutilityItem>& initMenu(bool siblingPresent);
    // The recent-file sub-lists refreshed (the Utilities menu opens).
    std::vector<TutilityItem>& checkmenu();
    std::vector<TutilityItem>& menu() { return menu_; }
    std::vector<TutilityItem> initLiveMenu(bool hasLive, bool hasSelection);
    // Whether the code opens here.
    bool opens(int code) const;

    // --- the clicks ---
    // A Utilities menu item; parentCode is the code of the item it hangs under.
    void doClick(const TutilityItem& item, int parentCode);
    // A live context item.
    void doLiveClick(int code) { LiveAction(code, site && site->liveSelected() > 0); }
    void LiveAction(int code, bool hasSelection);

    // --- the groups ---
    void doVector(int choice, const std::string& fname);
    void doRaster(int choice, const std::string& fname);
    void doData(int choice, std::string fname);
    void doStyles(int choice, const std::string& fname);
    // The style macro (code 22).
    void doStyles(int code, const TStringList& list);
    // A utility macro by its code (p_utilityMacro.cpp): 22 edit styles, 38 convert file, 44
    // inherit, 46 get calibration, 53 import and 54 export attributes, 55 to 57 add, delete
    // and set attributes, 58 select. False for another code, for "select" when nothing was
    // selected and for "get calibration" when it wrote no file.
    bool runMacro(int code, const TStringList& list);
    void do3d(int choice, const std::string& fname);
    void doLL(int choice, const std::string& fname);

    // The common file chooser: the caption looked up, the file recorded as recent.
    bool choosefile(const TfileChoice& choice, std::string& fname);
    // The caption of a utility code.
    static std::string str(int code) { return utilityCaption(code); }

    TQVini* ini = nullptr;           // the program's settings store, not owned
    TutilitySite* site = nullptr;    // not owned
    TStringList* options = nullptr;  // the interface options (options.txt), not owned
    TrasterCalibration* calibration = nullptr;  // the raster manager's, not owned; none: no image is calibrated
    std::function<TdataPresence()> probeDataSources;
    TutilityDesk desk;

private:
    bool runsItself(int code) const;
    void textEditor();
    void templateFromDra();
    void applyTemplate();
    void importStyleSet(std::string file);
    void exportStyleSet(std::string file);
    void importSurface();
    bool getfile(std::string& fname);
    void openPage(int code, const std::string& fname);
    // The surface or latitude-longitude dialog of the code, made ready as a vector utility.
    void groupDialogue(int choice);

    std::vector<TutilityItem> menu_;
};
