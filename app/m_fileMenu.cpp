/*
 * Turns a click on a File menu item, or on an entry of a recent-file sub-menu, into a call on
 * TfileActions. Two constant tables pair captions with small functions, and the two click
 * functions search them from the top and run the first match. What an action returns is dropped:
 * the answer says only that a row matched, so a cancelled picker still counts as handled.
 */
#include "app/m_fileMenu.h"

#include "app/m_fileActions.h"

namespace {

struct TfileRow {
    const char* caption;
    void (*run)(TfileActions& actions);
};

// An empty name makes an action ask for its file. The captions are compared letter by letter, so
// they must equal the menu's exactly.
const TfileRow kFileRows[] = {
    {"Clear (create blank project)", [](TfileActions& a) { a.newBlankProject(); }},
    {"Open project", [](TfileActions& a) { a.doPickProject(); }},
    {"Add layer", [](TfileActions& a) { a.doPickLayer(); }},
    {"Import map layers", [](TfileActions& a) { a.doImportLayers(); }},
    {"Save project", [](TfileActions& a) { a.saveProject(); }},
    {"Save project as", [](TfileActions& a) { a.doSaveProject(); }},
    {"Save layout as page template", [](TfileActions& a) { a.doSavePageTemplate(); }},
    {"Import page template", [](TfileActions& a) { a.importPageTemplate(""); }},
    {"Clear live layer", [](TfileActions& a) { a.clearLiveLayer(); }},
    {"Load file into live layer", [](TfileActions& a) { a.doLoadLive(""); }},
    {"Save live layer", [](TfileActions& a) { a.doSaveLive(""); }},
    {"View in Google Earth", [](TfileActions& a) { a.viewInGoogleEarth(); }},
    {"Exit", [](TfileActions& a) { if (a.host.closeWindow) a.host.closeWindow(); }},
};

struct TrecentRow {
    const char* parent;
    void (*run)(TfileActions& actions, const std::string& entry);
};

// Each parent here is also a caption in kFileRows, so a renamed item has to change in both tables.
// These rows pass the entry as the file name, which skips the picker.
const TrecentRow kRecentRows[] = {
    {"Add layer", [](TfileActions& a, const std::string& file) { a.addRecentLayer(file); }},
    {"Open project", [](TfileActions& a, const std::string& file) { a.openRecentProject(file); }},
    {"Import map layers", [](TfileActions& a, const std::string& file) { a.importRecentLayers(file); }},
    {"Save live layer", [](TfileActions& a, const std::string& file) { a.doSaveLive(file); }},
    {"Load file into live layer", [](TfileActions& a, const std::string& file) { a.doLoadLive(file); }},
    {"Import page template", [](TfileActions& a, const std::string& file) { a.importPageTemplate(file); }},
};

}  // namespace

bool fileMenuClick(TfileActions& actions, const std::string& caption) {
    for (const TfileRow& row : kFileRows)
        if (caption == row.caption) {
            row.run(actions);
            return true;
        }
    // False leaves the click to the caller's other rows.
    return false;
}

bool fileRecentClick(TfileActions& actions, const std::string& parentCaption, const std::string& entry) {
    for (const TrecentRow& row : kRecentRows)
        if (parentCaption == row.parent) {
            row.run(actions, entry);
            return true;
        }
    return false;
}
