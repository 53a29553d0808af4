/*
 * Parses macro texts and carries out their commands one at a time. processMacro splits a text into
 * the shared item list, looks up its command and gives the code to run, which calls the host or
 * forwards code and list to the map view. The handlers read their arguments from that same list,
 * so it must stay unchanged until they are done with it. A script feeds its lines back into
 * processMacro, which replaces the list; scriptDepth_ counts the scripts under way and tells the
 * outermost one apart.
 */
#include "app/p_macro.h"

#include "app/p_macroCommands.h"
#include "foundation/i_base_os.h"
#include "foundation/i_base_report.h"
#include "foundation/i_base_text.h"

namespace {

std::string trim(std::string_view s) { return std::string(trimmedView(s)); }

// A string shorter than the prefix simply compares unequal, so callers need no length check.
bool startsWith(const std::string& s, std::string_view prefix) { return s.compare(0, prefix.size(), prefix) == 0; }

}  // namespace

TMapMacro::TMapMacro(TmacroHost& host, Lookup commandCode) : host_(host), commandCode_(std::move(commandCode)) {}

// Commas split the text except between quotes, and the quotes are dropped: command=add layer,file
// 1="a,b.shp" gives the items command=add layer and file 1=a,b.shp. An unclosed quote takes the
// rest of the text into its item. The items are added after those the list already holds.
void TMapMacro::splitItems(const std::string& text, TStringList& items) {
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::string item;
        bool quoted = false;
        for (; pos < text.size(); ++pos) {
            const char c = text[pos];
            if (c == ',' && !quoted) break;
            if (c == '"') {
                // A quote opens a value at the item's start or right after an "=".
                if (quoted)
                    quoted = false;
                else if (trimmedView(item).empty() || (!item.empty() && item.back() == '='))
                    quoted = true;
            }
            item += c;
        }
        // At the end of the text this steps one beyond it, which still ends the loop. A trailing
        // comma therefore adds no empty item, while two commas in a row do.
        ++pos;  // past the comma
        std::erase(item, '"');
        items.add(trim(item));
    }
}

// Cuts each item at its first "=", so a value may hold more of them: a=b=c gives b=c for the key
// a. A missing key and an empty value both come back empty; hasKey tells them apart.
std::string TMapMacro::value(const std::string& key) const {
    for (int i = 0; i < list.count(); ++i) {
        const std::string& item = list[i];
        const std::size_t equals = item.find('=');
        if (equals == std::string::npos) continue;
        if (Tos::StrEqual(trim(std::string_view(item).substr(0, equals)), key)) return trim(std::string_view(item).substr(equals + 1));
    }
    return {};
}

bool TMapMacro::hasKey(const std::string& key) const {
    for (int i = 0; i < list.count(); ++i) {
        const std::size_t equals = list[i].find('=');
        if (equals != std::string::npos && Tos::StrEqual(trim(std::string_view(list[i]).substr(0, equals)), key)) return true;
    }
    return false;
}

void TMapMacro::processMacro(const std::string& text) {
    list.clear();
    splitItems(text, list);
    const std::string command = value("command");
    if (command.empty() && list.count() >= 1 && !list[0].empty() && os->FileExists(list[0])) {
        doScript(list[0]);
        return;
    }
    // An empty lookup function makes every command unknown, and an unknown command ends here
    // without effect.
    const int code = commandCode_ ? commandCode_(command) : -1;
    if (code < 0) return;
    run(code);
}

void TMapMacro::run(int code) {
    if (macroCommandRunner(code) == TmacroRunner::utilities) {
        host_.runUtility(code, list);
        if (code == mcInheritAttributes && !hasKey("filename") && onLiveRedraw) onLiveRedraw();
        return;
    }
    switch (code) {
        case mcExit: host_.closeMainWindow(); return;
        case mcTool:
            if (const int tool = Tos::toolcode(value("tool")); tool != 0) host_.selectTool(tool);
            return;
        // No filename clears the project, but the name of a file that does not exist leaves the
        // open project alone.
        case mcLoadProject: {
            const std::string file = value("filename");
            if (file.empty())
                host_.clearProject();
            else if (os->FileExists(file))
                host_.loadProject(file);
            return;
        }
        case mcScript:
            // The name is held in a copy because the script's commands replace the list it came
            // from.
            if (const std::string file = value("filename"); !file.empty() && os->FileExists(file)) doScript(file);
            return;
        case mcBringToFront: host_.bringToFront(); return;
        case mcAddLayer: addLayer(); return;
        case mcSaveProject: {
            // Only a missing key falls back on the project's own name; a filename key with an
            // empty value saves nothing.
            const std::string file = hasKey("filename") ? value("filename") : host_.projectFileName();
            if (!file.empty()) host_.saveProject(file);
            return;
        }
        case mcRemoveLayer: case mcMoveLayerToLiveLayer: case mcMoveLayerUp: case mcMoveLayerDown: case mcHideLayer:
        case mcModifyLayer:
            layerCommand(code);
            return;
        case mcPrint: print(); return;
        case mcSaveScreen:
            if (const std::string file = value("filename"); !file.empty())
                host_.saveViewImage(file, Tos::StrEqual(value("resolution"), "high") ? 3 : 1);
            return;
        case mcGoogleEarth: googleEarth(); return;
        // Codes whose runner is none, such as mcTrack, arrive here along with the map view's own.
        default:
            if (onMapViewMacro) onMapViewMacro(code, list);
    }
}

void TMapMacro::addLayer() {
    std::vector<std::string> files;
    if (hasKey("filename")) {
        files.push_back(value("filename"));
    } else {
        const std::string directory = value("directory");
        for (int i = 0; i < list.count(); ++i) {
            const std::size_t equals = list[i].find('=');
            if (equals == std::string::npos) continue;
            const std::string key = lowerAscii(trim(std::string_view(list[i]).substr(0, equals)));
            if (!startsWith(key, "file ")) continue;
            // The two parts are joined as they stand, so the directory has to end with its slash:
            // /maps/ and a.shp give /maps/a.shp. Files keep the order of their items, whatever
            // number follows "file".
            const std::string file = directory + trim(std::string_view(list[i]).substr(equals + 1));
            if (os->FileExists(file)) files.push_back(file);
        }
    }
    if (files.empty()) return;
    host_.addLayer(files);
    // The new layer is the last one, hence the index layerCount() - 1.
    host_.applyLayerSettings(host_.layerCount() - 1, list);
    host_.updateLayerPage();
}

void TMapMacro::layerCommand(int code) {
    const int layer = host_.findLayer(value("name"));
    if (layer < 0) return;
    switch (code) {
        case mcRemoveLayer: host_.deleteLayer(layer); break;
        case mcMoveLayerToLiveLayer:
            // The layer is deleted after its files are appended, so one without vector files must
            // be turned away first or its content would be lost.
            if (!host_.holdsVectorFiles(layer)) return;
            host_.appendFilesToLiveLayer(layer);
            host_.deleteLayer(layer);
            break;
        case mcMoveLayerUp:
            // Up means a higher index. The topmost layer stays where it is, and the layer page is
            // not updated for it.
            if (layer + 1 >= host_.layerCount()) return;
            host_.swapLayers(layer, layer + 1);
            break;
        case mcMoveLayerDown:
            if (layer == 0) return;
            host_.swapLayers(layer, layer - 1);
            break;
        case mcHideLayer: host_.toggleHidden(layer); break;
        case mcModifyLayer: host_.applyLayerSettings(layer, list); break;
        default: return;
    }
    host_.updateLayerPage();
}

void TMapMacro::print() {
    const std::string file = value("filename");
    const std::string printer = value("printer");
    // The chosen printer stands in for the current one for the command alone.
    struct PrinterChoice {
        TmacroHost& host;
        bool chosen;
        std::string previous;
        PrinterChoice(TmacroHost& h, const std::string& printer, bool choose)
            : host(h), chosen(choose), previous(choose ? h.currentPrinter() : std::string()) {
            if (chosen) host.setPrinter(printer);
        }
        // Runs after the print call, also when that throws. The previous printer was read before
        // the new one was set, and only when a choice was made.
        ~PrinterChoice() {
            if (chosen) host.setPrinter(previous);
        }
    } choice(host_, printer, file.empty() && !printer.empty() && host_.printerInstalled(printer));
    if (Tos::StrEqual(value("with furniture"), "yes"))
        host_.printPage(file);
    else
        host_.printView(file);
}

void TMapMacro::googleEarth() {
    const std::string file = value("filename");
    if (file.empty())
        host_.viewInGoogleEarth(false, "");
    else if (Tos::StrEqual(file, "live"))
        host_.viewInGoogleEarth(true, "");
    else
        host_.viewInGoogleEarth(true, file);
}

// The name may refer to the first item of list, which the first command run clears, so it must not
// be used once the lines are being run.
void TMapMacro::doScript(const std::string& filename) {
    if (scriptDepth_ >= maxScriptDepth) {
        reportError("Macro scripts nest more than " + std::to_string(maxScriptDepth) + " deep: " + filename);
        return;
    }
    TStringList lines;
    lines.loadFromFile(filename);
    // Taken before Nesting raises the depth; afterwards no script would look outermost.
    const bool outermost = scriptDepth_ == 0;
    {
        // Held from the outermost script's start to its end, also when a command throws.
        struct Nesting {
            TMapMacro& macro;
            bool outermost;
            Nesting(TMapMacro& m, bool outer) : macro(m), outermost(outer) {
                if (outermost && macro.onHoldRedraws) macro.onHoldRedraws(true);
                ++macro.scriptDepth_;
            }
            ~Nesting() {
                --macro.scriptDepth_;
                if (outermost && macro.onHoldRedraws) macro.onHoldRedraws(false);
            }
        } nesting(*this, outermost);
        std::string gathered;
        for (int i = 0; i < lines.count(); ++i) {
            std::string line = trim(lines[i]);
            if (line.empty() || line[0] == '.' || line[0] == '/' || line[0] == ';') continue;
            // Drops the first and last characters, so "[exit]" becomes "command=exit"; the size
            // test keeps a lone "[" from wrapping the length.
            if (line[0] == '[') line = "command=" + line.substr(1, line.size() >= 2 ? line.size() - 2 : 0);
            if (startsWith(line, "command=")) {
                if (!gathered.empty()) processMacro(gathered);
                gathered = line;
            } else {
                // Lines before the first command give a text that starts with a comma. Its first
                // item is empty, so processMacro cannot take it for a script file.
                gathered += "," + line;
            }
        }
        if (!gathered.empty()) processMacro(gathered);
    }
    // Stands outside the block so that the redraws are released before the full redraw is asked
    // for.
    if (outermost && onFullRedraw) onFullRedraw();
}
