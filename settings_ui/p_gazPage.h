#pragma once
// The "Gazetteers" tab (TgazPage): the map's gazetteers and the locations of the chosen one,
// with import (drawings, project files, CSV tables), CSV export, deleting gazetteers and
// locations, and a new gazetteer; and the column chooser of the imports (Tgazcols). The file
// rules are p_gazFiles', the names' p_gazState's.
//
// The page changes the store at once; its host binds it again (gaz) when given a project.
#include <string>
#include <vector>

#include "foundation/i_base_control.h"
#include "foundation/i_base_types.h"

class TQVdlg;
class TopenFileButton;
class TsaveFileButton;
class Tbutton;
class Tgaz;
class TlistBox;

class Tgazcols : public TqvControl {
public:
    explicit Tgazcols(plat::Control* aowner);
    ~Tgazcols() override;
    // Below the control; true on OK with a name column, and an x and a y column unless
    // nameOnly.
    bool execute(plat::Control& but);

    const TStringList* colnames = nullptr;  // the caller's
    bool nameOnly = false;
    int xcol = -1, ycol = -1;
    std::vector<int> namecol;

    TQVdlg* dlg = nullptr;
    TlistBox *xlist = nullptr, *ylist = nullptr, *nameList = nullptr;

protected:
    void Paint(plat::Canvas& canvas) override;
    void Resize() override;
};

class TgazPage : public TqvControl {
public:
    explicit TgazPage(plat::Control* aowner);
    ~TgazPage() override;

    Tgaz* gaz() const { return fgaz; }
    // Binds the page and fills it: the last used gazetteer chosen, else the first.
    void setGaz(Tgaz* value);
    // Reads one file into the store by its type; true when a gazetteer was added.
    bool ImportGaz(const std::string& filename);
    bool exportGaz(const std::string& filename);

    std::string gazName;
    TlistBox *gazBox = nullptr, *locBox = nullptr;
    TopenFileButton* importBut = nullptr;
    TsaveFileButton* exportBut = nullptr;
    Tbutton *delBut = nullptr, *delLocBut = nullptr, *newBut = nullptr;

protected:
    void Paint(plat::Canvas& canvas) override;
    void Resize() override;

private:
    void doClick(TObject* sender);
    int chosen() const;
    void fillLocations();
    void updateButtons();
    bool importCsv(const std::string& filename);
    bool importDrawing(const std::string& filename);

    Tgaz* fgaz = nullptr;
};
