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
//
// The state is the panel's own, or the map's (Tmap::buttonPanel) that the project file reads
// and writes: every change of buttons, captions, commands and page size goes into it at once,
// and reload() makes the controls anew from it after the project loads.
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
    // On its own state, or on one that outlives the panel.
    explicit TbuttonPanel(plat::Control* aowner, TbuttonPanelState* shared = nullptr);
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
    // The button's caption (its width follows) and command.
    void setButtonCaption(int index, const std::string& caption);
    void setButtonCommand(int index, const std::string& command);
    bool hasScroll() const;

    void load(TQVini& ini);
    // The buttons and the page made anew from the state (the panel left hidden until update).
    void reload();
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
    const std::string& url() const { return state_->furl; }
    void setUrl(const std::string& value) { state_->furl = value; }
    const std::string& align() const { return state_->align; }
    void setAlign(const std::string& value) { state_->align = value; }
    const std::string& title() const { return state_->title; }
    void setTitle(const std::string& value) { state_->title = value; }
    TColor panelColour() const { return state_->colour; }
    void setPanelColour(TColor value) { state_->colour = value; }

    TNotifyEvent onLoadProject, onMacro;
    std::string projectToLoad;

protected:
    void Paint(plat::Canvas& canvas) override;

private:
    static std::string projectDir();
    void freeButtons();
    void freePage();
    TlinkPage* makePage();
    void updatePage(int wid, int hei, bool withscroll);
    void updateButtons();
    void placeAt(int w, int h);
    void run(const TpanelAction& action);

    void addControl(const std::string& caption, const std::string& command);
    // The page's size and scroll bars into the state.
    void keepPage();

    TbuttonPanelState ownState_;
    TbuttonPanelState* state_;
    std::vector<Tbutton*> a;  // children of the panel, top to bottom
    TlinkPage* lp = nullptr;  // a child of the panel
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};
