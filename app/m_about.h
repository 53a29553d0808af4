#pragma once
// The About dialogue (TaboutTabs): the tabs "About Quorvale" (the program's name and
// version, TaboutPage) and "About your computer" (TsysPage: the facts of m_sysInfo in a text
// box that can be saved, the memory in use once a second in TmemPanel, and the buttons that
// move the configuration and temporary folders through the start-up settings file).
//
// Rules:
// - The facts are gathered once, when the system page is first laid out (gatherSystemFacts
//   reads /etc/os-release, /proc/cpuinfo, /proc/meminfo, the kernel, the groups, CUPS).
// - The memory timer runs exactly while "About your computer" is chosen.
// - A chosen folder goes to the start-up settings file (Tsession::registryFile); one that
//   cannot be written is reported, and "You must restart the program for this change to
//   take effect" follows all the same.
#include <memory>
#include <string>

#include "app/m_sysInfo.h"
#include "controls/i_Edit.h"
#include "controls/i_forms.h"
#include "platform/bitmap.h"

class TQVdlg;
class TQVbutton;
class TsaveFileButton;
class Tmemo;
namespace plat {
class Timer;
}

// The facts of this computer and run.
TsysFacts gatherSystemFacts();

class TmemPanel : public TownedControl {
public:
    explicit TmemPanel(TObject* aowner);
    // Refreshes the memory text from /proc/meminfo.
    void MemoryStatus(TObject* sender);
    int defheight;
    plat::Bitmap bm;
    std::string fused;

protected:
    void Paint(plat::Canvas& canvas) override;
};

class TaboutPage : public TownedControl {
public:
    explicit TaboutPage(TObject* aowner) : TownedControl(aowner) {}

protected:
    void Paint(plat::Canvas& canvas) override;
};

class TsysPage : public TownedControl {
public:
    explicit TsysPage(TObject* aowner);
    ~TsysPage() override;
    const TStringList& getSystemData();
    void doResize();
    // The buttons' clicks.
    void doClick(TObject* sender);

    Tmemo* memo;
    TsaveFileButton* saveBut;
    TQVbutton* tempBut;
    TQVbutton* configBut;
    TStringList lines;
    TmemPanel* memPanel;
    std::string tempstr, configstr;
    std::unique_ptr<plat::Timer> timer;

protected:
    void Paint(plat::Canvas& canvas) override;
    void Resize() override;

private:
    void chooseFolder(TQVbutton* button);
};

class TaboutTabs : public TqvTabPage {
public:
    explicit TaboutTabs(plat::Control* aowner);
    ~TaboutTabs() override;
    // Modal at the screen point; true when closed with OK ("Close").
    bool execute(int x, int y);
    void doClick(TObject* sender) override;

    std::unique_ptr<TQVdlg> dlg;
    TsysPage* sysP = nullptr;
    TaboutPage* aboutP = nullptr;
    Ttab* aboutT = nullptr;
    Ttab* sysT = nullptr;
};
