#pragma once
// What the map's button panel keeps and decides, without a window (TbuttonPanelState): its
// buttons (caption and command, top to bottom) or the address of a hosted web page with the
// page's size and scroll bars, its corner, title and colour; the project file's section
// "[button panel]"; the panel's place in the map view, the buttons' layout, and what a click
// on a button or a link asks for. The panel itself (project_gui, p_buttonPanel) shows this
// state and runs what the clicks ask for.
//
// The section: "align" always; with a page "url", "width", "height" and "scrollbars"
// ("yes"/"no") and nothing else; with buttons "title", "colour" (a colour text) and one line
// "button <N>=<caption>|<command>" a button, N from 1. An address in "url" wins over any
// button lines. Commands that are paths are kept in the project's token form ("<root>...")
// and expanded when read.
#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "foundation/i_base_types.h"
#include "platform/rect.h"

class TQVini;

struct TpanelButton {
    std::string caption;
    std::string command;
    bool operator==(const TpanelButton&) const = default;
};

// The hosted page's settings, kept while a page is shown.
struct TpanelPage {
    int width = 250;
    int height = 350;
    bool withScrollBars = true;
    bool operator==(const TpanelPage&) const = default;
};

// What a click on a button or a followed link asks for.
struct TpanelAction {
    enum class Kind {
        none,         // an empty command or a missing project
        macro,        // a macro command or a macro script file, in text
        loadProject,  // the project file in text
        launch,       // the program in text, started without arguments
        view          // any other document, opened in its program
    };
    Kind kind = Kind::none;
    std::string text;
    bool operator==(const TpanelAction&) const = default;
};

// The buttons' bounds in the panel and the panel's inner size.
struct TpanelLayout {
    int width = 0;   // w: the widest button, or the title when wider
    int height = 0;  // h
    std::vector<plat::Rect> buttons;
};

class TbuttonPanelState {
public:
    static constexpr TColor defaultColour = 14483455;  // red 255, green 255, blue 220

    // No buttons, no title and no address, the default corner and colour, no page.
    void clear() { *this = TbuttonPanelState(); }
    // Reads the section; paths in commands are expanded against the project folder.
    void load(TQVini& ini, const std::string& projectDir);
    // Writes the section anew.
    void save(TQVini& ini, const std::string& projectDir) const;
    // Appends "[button panel]", its lines and an empty line, omitting an empty title;
    // nothing without buttons and page.
    void saveToList(TStringList& list, const std::string& projectDir) const;

    // The panel's bounds in its parent for the corner, inner size w x h and the parent's
    // client size; false, bounds untouched, for a corner of no known name.
    static bool place(const std::string& align, int w, int h, int parentWidth, int parentHeight, plat::Rect& bounds);
    // Buttons of these widths stacked from y = 4 (20 high, 24 apart, scaled by gp), below a
    // title of titleWidth when hasTitle.
    template <class Scale>
    static TpanelLayout layout(const std::vector<int>& widths, bool hasTitle, int titleWidth, Scale gp) {
        TpanelLayout l;
        for (int w : widths) l.width = std::max(l.width, w);
        int y = 4;
        if (hasTitle) {
            l.width = std::max(l.width, titleWidth);
            y += 16;
        }
        for (std::size_t i = 0; i < widths.size(); ++i) {
            l.buttons.push_back({4, y, 4 + l.width, y + gp(20)});
            y += gp(24);
        }
        l.height = y;
        return l;
    }
    // What the command of a button or the address of a link asks for: a text holding "="
    // with "command" before its first "=" is the macro from "command" on; otherwise by its
    // file type, an existing project file, a program, a macro script or any other document.
    static TpanelAction action(const std::string& s);

    std::string furl;  // the hosted page's address; empty: buttons
    std::string align = "bottom right";
    std::string title;
    TColor colour = defaultColour;
    std::vector<TpanelButton> buttons;
    std::optional<TpanelPage> page;  // present while a page is hosted

private:
    // The section's lines after "[button panel]".
    std::vector<std::string> lines(const std::string& projectDir, bool withEmptyTitle) const;
};
