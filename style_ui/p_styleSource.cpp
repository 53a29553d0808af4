// Style sets read from style-set files, settings files, drawings and style tables.
#include "style_ui/p_styleSource.h"

#include "foundation/i_base_ini.h"
#include "foundation/i_base_os.h"
#include "foundation/i_base_report.h"
#include "style/i_style.h"
#include "style/i_styleset.h"
#include "vector/i_Dra_read.h"

namespace {

// Turns a file into a settings store or a style set, choosing the reader by the file's type.
// Tables go through the style manager's import; for other types storeOf takes the settings out of
// a drawing or opens the file as a store, and the section "styles" decides whether there is a set.
// Refusals go through refused, which reports the text and returns null.
constexpr int drawingType = 1;
constexpr int tableType = 27;
const char* const kStyles = "styles";

std::unique_ptr<TQVini> storeOf(const std::string& filename) {
    if (os->getFileType(filename) == drawingType) return drawingSettings(filename);
    return std::make_unique<TQVini>(filename, true);
}

std::unique_ptr<Tstylesetrec> refused(const std::string& text) {
    reportError(text);
    return nullptr;
}

}  // namespace

std::unique_ptr<TQVini> drawingSettings(const std::string& filename) {
    TreadDraIni reader;
    reader.setFilename(filename);
    if (!reader.ini()) return std::make_unique<TQVini>();
    // The settings are passed on as text lines, so the store returned does not depend on the
    // reader, which ends with this function.
    TStringList lines;
    reader.ini()->saveToList(lines);
    return std::make_unique<TQVini>(lines);
}

bool fileContainsStyles(const std::string& filename) {
    if (!os->FileExists(filename)) return false;
    return storeOf(filename)->sectionExists(kStyles);
}

std::unique_ptr<Tstylesetrec> readStyleSource(const std::string& filename) {
    if (os->getFileType(filename) == tableType) {
        auto set = std::make_unique<Tstylesetrec>();
        if (!styleman->importStyles(filename, *set)) return refused(os->wd("general", "Invalid format"));
        // The import fills a new set; clearing the flag keeps a set that was only read from
        // counting as edited.
        set->changed = false;
        return set;
    }
    // A missing file leaves the store null and gets the same refusal as a file without the
    // section.
    const std::unique_ptr<TQVini> store = os->FileExists(filename) ? storeOf(filename) : nullptr;
    if (!store || !store->sectionExists(kStyles))
        return refused(os->wd("styles", "This file does not contain a style set"));
    TStringList lines;
    store->saveToList(lines);
    TQVini copy(lines);  // a store without a file: the set keeps no name
    return std::make_unique<Tstylesetrec>(copy, true);
}
