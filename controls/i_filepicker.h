#pragma once
// The program's own file dialog (TfilePicker, and TfilePick under a second class name): a
// panel in its own page-dialog host with a clickable path bar, the folder tree and the
// folder listing, the file types, a name edit and the buttons New folder, Up one level,
// Delete file and REFRESH LIST. It opens a file, saves one, opens a file or names a new
// one, or chooses a folder; it starts in the folder last used for the caller's file group
// and remembers the folder of every accepted open or save. With UseWindowsFilePicker (or
// once the user ticks its check box) the same requests go to the desktop's dialogs.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "controls/i_filepickstate.h"
#include "foundation/i_base_control.h"
#include "foundation/i_base_types.h"

class TcheckBox;
class TDirList;
class TdirView;
class Tbutton;
class Tedit;
class TlistBox;
class TQVdlg;

class TfilePicker : public TqvControl {
public:
    TfilePicker();  // owned by the main form
    explicit TfilePicker(plat::Control* aowner);
    ~TfilePicker() override;

    // Each answers true on a choice; the caption text, when set, is the dialog's title.
    bool open(const std::string& group = "");
    bool openOrNew(const std::string& group = "");
    bool save(const std::string& group = "");
    bool ChooseDirectory(const std::string& group = "");
    bool ChooseSaveDirectory(const std::string& group = "");

    std::string filename();
    // Presets the chosen file.
    void setname(const std::string& value);
    const TStringList& filenames() const { return flonglist; }
    const TStringList& shortfilenames() const { return fList; }
    const std::string& multiname() const { return fMultiName; }
    void setnames(const TStringList& names);
    // The folder with its trailing "/"; empty while no valid folder is shown.
    std::string path() const;
    void setPath(const std::string& value);
    bool validPath() const { return fvalid; }
    int defaultExt() const { return st.fdef; }
    // 0 open, 1 save, 2 and 3 folder choice, 4 open or new.
    int pickMode() const { return st.pickmode; }
    void setDef(int value);
    const bSet& filter() const { return st.filter; }
    void setF(const bSet& value);
    int naturalwidth();
    // The line above the listing: how many files it shows, with their type.
    std::string countLine();
    void RefreshTree();

    TdirView* dv = nullptr;
    TDirList* dl = nullptr;
    TlistBox* typeBox = nullptr;
    Tbutton* newBut = nullptr;
    Tbutton* upBut = nullptr;
    Tbutton* delBut = nullptr;
    Tbutton* refreshBut = nullptr;
    Tedit* edit = nullptr;
    TcheckBox* winBox = nullptr;
    std::unique_ptr<TQVdlg> dlg;
    Tbutton* okBut = nullptr;  // the dialog's OK button, taken when the panel shows

    std::vector<plat::Rect> boxes;   // the path bar's segments
    std::vector<std::string> paths;  // the folder of each segment
    int hit = -1;
    plat::Rect previewBox;
    TNotifyEvent onFilePicked, onSizeChanged, onFinish, onFilter, onWinPick;
    bool multiselect = false;
    bool withPreview = false;
    bool withOverwritePrompt = true;
    std::string defaultPath;
    std::string defaultFilename;
    TStringList defaultFiles;
    int w = 340, w1 = 480;

protected:
    void Paint(plat::Canvas& canvas) override;
    void MouseDown(plat::MouseButton button, plat::ShiftState shift, int x, int y) override;
    void MouseMove(plat::ShiftState shift, int x, int y) override;
    void Click() override;
    void Resize() override;

private:
    bool openAs(const std::string& group, bool withNew);
    bool chooseFolder(const std::string& group, int mode);
    bool desktopPick(const std::string& group);
    bool refused(const std::string& name);
    void doShow();
    void doFinish();
    void prepare();
    void layout();
    void layoutFiles();
    void layoutFolders();
    void presetDefault();
    void applyFolder(const std::string& value);
    void refreshListing();
    void refreshPathname();
    void setOkEnabled();
    void selectPreset();
    void typeChosen();
    void nameTyped();
    void fileChosen();
    void makeFolder();
    void deleteFiles();
    // The path bar's segments, their folders and the left of each character of the path.
    void measurePathBar();
    void setPathBarFont(plat::Canvas& canvas) const;
    void paintPathBar(plat::Canvas& canvas);
    void paintCountLine(plat::Canvas& canvas);
    std::string typed() const;
    std::string parentFolder() const;
    int hitAt(int x, int y) const;
    // Runs the action after the delay, unless the panel is gone by then.
    void later(int milliseconds, std::function<void()> action);

    TfilePickState st;
    std::string fpath, fname, fMultiName;
    bool fvalid = false;
    bool allownew = true;
    TStringList fList, flonglist;
    std::vector<int> typeIds;
    std::vector<int> charLeft;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

using TfilePick = TfilePicker;
