#pragma once
// The map's button panel (TbuttonPanel): a control over a corner of the map view showing a
// column of buttons, each carrying a command, or a hosted web page (TlinkPage) whose links
// carry them; never both. Its section, place, layout and click rules are the widget-free
// TbuttonPanelState (p_buttonPanelState); this control shows them and runs the clicks: a
// macro command or macro script goes to onMacro (the text in key), an existing project file
// to onLoadProject (in projectToLoad), a program is started without arguments, any other
// document opens in its program. The main window binds the two events.
//
// Commands that are paths are stored against the project's folder (project->fdir).
#include <memory>
#include <string>
#include <vector>

#include "foundation/i_base_control.h"
#include "project/p_buttonPanelState.h"

class TQVini;
class Tbutton;
class TlinkPage;

class TbuttonPanel : public TqvControl {
public:
    explicit TbuttonPanel(plat::Control* aowner);
    ~TbuttonPanel() override;

    // Frees the buttons and the page, empties title and address, default corner and
    // colour, and hides the panel.
    void clear();
    int count() const { return static_cast<int>(a.size()); }
    Tbutton* getitem(int index) const { return a.at(static_cast<std::size_t>(index)); }
    // Appends a button with the caption and the command in its value; its index.
    int add(const std::string& caption, const std::string& command);
    void deleteButton(int index);
    void swap(int a, int b);
    bool hasScroll() const;

    void load(TQVini& ini);
    void save(TQVini& ini);
    void saveToList(TStringList& list);

    // Lays the panel out at the page's current size (the panel's without a page) and scroll
    // setting.
    void update();
    // Lays it out with a page of that size and scroll setting (a size of 0 gives 350 x 400;
    // one below 100 changes nothing).
    void update(int wid, int hei, bool withscroll);
    // The click of a button, or the page's followed link: what it asks for runs from the
    // event loop, unless the panel is freed first.
    void doclick(TObject* sender);

    TlinkPage* page() const { return lp; }
    const std::string& url() const { return state.furl; }
    void setUrl(const std::string& value) { state.furl = value; }
    const std::string& align() const { return state.align; }
    void setAlign(const std::string& value) { state.align = value; }
    const std::string& title() const { return state.title; }
    void setTitle(const std::string& value) { state.title = value; }
    TColor panelColour() const { return state.colour; }
    void setPanelColour(TColor value) { state.colour = value; }

    TNotifyEvent onLoadProject, onMacro;
    std::string projectToLoad;

protected:
    void Paint(plat::Canvas& canvas) override;

private:
    static std::string projectDir();
    void freeButtons();
    void freePage();
    TlinkPage* makePage();
    // The state's buttons and page taken from the controls.
    void takeControls();
    void updatePage(int wid, int hei, bool withscroll);
    void updateButtons();
    void placeAt(int w, int h);
    void run(const TpanelAction& action);

    TbuttonPanelState state;
    std::vector<Tbutton*> a;  // children of the panel, top to bottom
    TlinkPage* lp = nullptr;  // a child of the panel
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};
