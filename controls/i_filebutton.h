#pragma once
// The open- and save-file buttons: a click browses at once or drops down the caller's entries,
// Browse, clear, the live-layer entries and the group's recent files; the choice ends in
// filename and onResult, giving up in onAbort.
#include <memory>
#include <string>
#include <vector>

#include "controls/i_button.h"
#include "controls/i_filebuttonstate.h"
#include "controls/i_menu.h"

class TopenFileButton : public TQVbutton {
public:
    TopenFileButton(plat::Control* owner, const std::string& group, int defaulttype, const bSet& filter);

    void setF(const bSet& value);
    void setFilter(const std::string& value);
    // Browses through onBrowse when set, else through the desktop's dialog; true on a choice.
    bool browse();
    int asList(std::string& dir, TStringList& list) const { return files.asList(dir, list); }

    const std::string& filename() const { return files.fname; }
    const std::string& multiname() const { return files.fmultiname; }
    int count() const { return files.fcount; }
    int resultID() const { return files.fid; }
    // The entries of the drop-down as last built.
    const std::vector<TfileEntry>& entries() const { return fentries; }

    TfileButtonState files;  // allowed types, options, the choice and the custom list
    std::unique_ptr<TPopUpMenu> menu;  // made anew at every click that drops it down
    TNotifyEvent onResult, onPreClick, onAbort, onBrowse;
    plat::MenuDrawEvent onDrawItem;  // after a recent-file or custom entry is drawn
    bool pendingResult = false;
    bool multiselect = false;
    bool allownew = false;
    std::string defaultfile;
    int indent = 0;
    bool wantOverwritePrompt = true;
    bSet TypeMustExist;

protected:
    void updateHint();

private:
    void clicked();
    void browseAtOnce();
    void buildMenu();
    void entryClicked(const TfileEntry& entry);
    void closed();
    void measureEntry(const TfileEntry& entry, plat::Canvas& canvas, int& width, int& height) const;
    void drawEntry(plat::Object* item, const TfileEntry& entry, plat::Canvas& canvas, const plat::Rect& r,
                   bool selected) const;

    std::vector<TfileEntry> fentries;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);  // ends with the button
};

class TsaveFileButton : public TopenFileButton {
public:
    TsaveFileButton(plat::Control* owner, const std::string& group, int defaulttype, const bSet& filter);
};
