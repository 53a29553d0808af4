/*
 * Converts the panel's state to and from its text section and holds the rules for the panel's
 * corner and for what a click means. load fills the fields from the section; save and saveToList
 * both take their text from lines, so the two outputs share one format. place and action are
 * static and use only their arguments and the file services of os.
 */
#include "project/p_buttonPanelState.h"

#include "foundation/i_base_ini.h"
#include "foundation/i_base_os.h"
#include "style/i_style_colour.h"

namespace {

const std::string kSection = "button panel";
const std::string kButton = "button ";
constexpr int kProjectFile = 17, kProgram = 47, kMacroScript = 188;

}  // namespace

void TbuttonPanelState::load(TQVini& ini, const std::string& projectDir) {
    buttons.clear();
    align = ini.readString(kSection, "align", "bottom right");
    title = ini.readString(kSection, "title", "");
    colour = styleColours::colourFromName(ini.readString(kSection, "colour", "yellow:20"));
    const TStringList* section = ini.getSection(kSection);
    if (!section || section->empty()) return;
    furl = ini.readString(kSection, "url", "");
    if (!furl.empty()) {
        TpanelPage& p = page ? *page : page.emplace();
        p.withScrollBars = ini.readString(kSection, "scrollbars", "yes") == "yes";
        p.width = ini.readInteger(kSection, "width", 250);
        p.height = ini.readInteger(kSection, "height", 350);
        return;
    }
    page.reset();
    for (int i = 0; i < section->count(); ++i) {
        const std::string& line = (*section)[i];
        const std::size_t equals = line.find('=');
        // The number after "button " is not read: the order of the lines decides the order of the
        // buttons.
        if (line.rfind(kButton, 0) != 0 || equals == std::string::npos) continue;
        const std::string text = line.substr(equals + 1);
        // Splits at the first bar, so a command may hold further bars but a caption cannot:
        // "Roads|command=a|b" gives "Roads" and "command=a|b". Without a bar the whole text is the
        // caption.
        const std::size_t bar = text.find('|');
        const std::string command = bar == std::string::npos ? std::string() : text.substr(bar + 1);
        buttons.push_back({Tos::Trim(text.substr(0, bar)), os->detoken(projectDir, command)});
    }
}

std::vector<std::string> TbuttonPanelState::lines(const std::string& projectDir, bool withEmptyTitle) const {
    std::vector<std::string> out{"align=" + align};
    if (page) {
        out.push_back("url=" + furl);
        out.push_back("width=" + std::to_string(page->width));
        out.push_back("height=" + std::to_string(page->height));
        out.push_back(std::string("scrollbars=") + (page->withScrollBars ? "yes" : "no"));
        return out;
    }
    if (withEmptyTitle || !title.empty()) out.push_back("title=" + title);
    out.push_back("colour=" + styleColours::colourNameFromRGB(colour));
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        const TpanelButton& b = buttons[i];
        const std::string command = b.command.empty() ? std::string() : os->enToken(projectDir, b.command);
        out.push_back(kButton + std::to_string(i + 1) + "=" + b.caption + "|" + command);
    }
    return out;
}

void TbuttonPanelState::save(TQVini& ini, const std::string& projectDir) const {
    // Erasing first removes old lines: after going from five buttons to three, "button 4" and
    // "button 5" would otherwise remain.
    ini.EraseSection(kSection);
    TStringList& section = *ini.getOrCreateSection(kSection);
    for (const std::string& line : lines(projectDir, true)) section.add(line);
    ini.changed = true;
}

void TbuttonPanelState::saveToList(TStringList& list, const std::string& projectDir) const {
    if (buttons.empty() && !page) return;
    list.add("[" + kSection + "]");
    for (const std::string& line : lines(projectDir, false)) list.add(line);
    list.add("");
}

bool TbuttonPanelState::place(const std::string& align, int w, int h, int parentWidth, int parentHeight,
                              plat::Rect& bounds) {
    // Leaves 8 pixels free at the right and bottom. In an 800 x 600 parent, 100 x 60 gives left
    // 684 and top 532, and bounds ending at 792 and 592.
    const int right = parentWidth - w - 16, bottom = parentHeight - h - 8;
    int left = 0, top = 0;
    if (align == "top left") {
        left = 8, top = 8;
    } else if (align == "top right") {
        left = right, top = 8;
    } else if (align == "bottom left") {
        left = 8, top = bottom;
    } else if (align == "bottom right") {
        left = right, top = bottom;
    } else {
        return false;
    }
    // The extra 8 in width is the 4 pixels on either side of the buttons, which layout starts at x
    // = 4.
    bounds = {left, top, left + w + 8, top + h};
    return true;
}

TpanelAction TbuttonPanelState::action(const std::string& s) {
    if (s.empty()) return {};
    const std::size_t equals = s.find('='), command = s.find("command");
    // A missing "command" gives npos, the largest value, so the comparison fails by itself. In "go
    // command=5" it is found at 3 and "=" at 10, and the macro is "command=5".
    if (equals != std::string::npos && command < equals) return {TpanelAction::Kind::macro, s.substr(command)};
    switch (os->getFileType(s)) {
        case kProjectFile:
            // Only project files are checked for existence; the other kinds are passed on as they
            // are.
            if (!os->FileExists(s)) return {};
            return {TpanelAction::Kind::loadProject, s};
        case kProgram: return {TpanelAction::Kind::launch, s};
        case kMacroScript: return {TpanelAction::Kind::macro, s};
        default: return {TpanelAction::Kind::view, s};
    }
}
