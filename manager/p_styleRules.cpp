/*
 * Keeps the style choices of one map layer or live layer and writes them into it. Binding reads
 * the layer's current choice into display fields and lists, which the pages copy to their
 * controls; later choices go back through setSource or the style link. A style source is plain
 * text: empty means the project's set, "self" the live layer's own, and other text a file path.
 * The states borrow the layer and its objects by pointer, so these must outlive the binding.
 */
#include "manager/p_styleRules.h"

#include <algorithm>

#include "database/i_sql_core.h"
#include "foundation/i_base_ini.h"
#include "foundation/i_base_os.h"
#include "foundation/i_base_text.h"
#include "project/p_dataLink.h"
#include "project/p_layer.h"
#include "project/p_livelayer.h"
#include "project/p_styleLink.h"
#include "style/i_styleset.h"
#include "vector/i_Dra_layer.h"
#include "vector/i_Dra_read.h"
#include "vector/i_Dra_styleband.h"

namespace {

constexpr int kDraType = 1;
// One id range serves both kinds of item, which holds while an external table has fewer than 10000
// fields.
constexpr int kColumnIds = 10000;
constexpr const char* kExternal = "external:";

std::string internalCaption() { return os->wd("layers", "Use internal style set"); }

bool isDra(const std::string& file) { return os->getFileType(file) == kDraType; }

// A file the style-set page takes as a style set: a drawing with embedded styles, a project
// file with a "styles" section, or any other file as it stands.
bool holdsStyleSet(const std::string& file) {
    if (isDra(file)) return DRAhasStyles(file);
    if (lowerAscii(Tos::ExtractFileExt(file)) == ".geo") {
        const TQVini ini(file);
        return ini.getSection("styles") != nullptr;
    }
    return true;
}

}  // namespace

std::vector<std::string> externalFieldNames(const TdataLink* link) {
    std::vector<std::string> names;
    // A link can exist without an open table, which counts as having no fields.
    if (!link || !link->sc) return names;
    const TStringList& fields = link->sc->fields();
    for (int i = 0; i < fields.count(); ++i) names.push_back(fields[i]);
    return names;
}

TgobArray* singleDrawing(const Tlayer* layer) {
    // The count is tested first, so index 0 is valid below.
    if (!layer || layer->fileType != kDraType || layer->getcount() != 1) return nullptr;
    return layer->drawingOf(0);
}

// --- the style-set page ---

void TstyleSetState::resetIntCaption() { intCaption = internalCaption(); }

void TstyleSetState::fire() const {
    if (onSetChange) onSetChange();
}

std::string TstyleSetState::source() const {
    if (flay) return flay->fstyleFile;
    return flive ? flive->fstylefile : std::string();
}

// The map layer takes precedence, as in source(); with neither bound the value is dropped.
void TstyleSetState::setSource(const std::string& value) {
    if (flay) flay->setstylefile(value);
    else if (flive) flive->setstylefile(value);
}

void TstyleSetState::setLay(Tlayer* layer) {
    flay = layer;
    // Null only clears flay; flive and the display fields stay as they were.
    if (!layer) return;
    flive = nullptr;
    resetIntCaption();
    // The order matters: the count is checked before fileNames[0] is read, and the drawing is
    // examined last, only if the cheaper tests pass.
    intEnabled = layer->fileType == kDraType && layer->getcount() == 1 && DRAhasStyles(layer->fileNames[0]);
    ticked = TsetBox::project;
    editShown = true;
    editEnabled = false;
    const std::string file = layer->fstyleFile;
    if (!file.empty()) {
        // A drawing is asked for embedded styles, while any other file only has to exist.
        if (!isDra(file) ? !os->FileExists(file) : !DRAhasStyles(file)) {
            layer->setstylefile("");
        } else if (isDra(file) && layer->getcount() == 1 && layer->fileNames[0] == file) {
            // Nothing stored says "internal" for a map layer; it is recognised by the style file
            // being the layer's only drawing. A layer of a.dra with style file a.dra ticks
            // internal, with b.dra it ticks file.
            ticked = TsetBox::internal;
            intCaption += " - " + Tos::ExtractFileName(file);
            editEnabled = true;
        } else {
            ticked = TsetBox::file;
        }
    }
    chooseEnabled = ticked == TsetBox::file;
}

void TstyleSetState::setLive(Tlivelayer* live) {
    flive = live;
    if (!live) return;
    flay = nullptr;
    intCaption = os->wd("layers", "Use the live layer's own style set");
    intEnabled = true;
    editShown = editEnabled = false;
    // Compared as text: empty ticks project, "self" internal, and any other value is taken as a
    // file path.
    ticked = live->fstylefile.empty() ? TsetBox::project : live->fstylefile == "self" ? TsetBox::internal : TsetBox::file;
    chooseEnabled = ticked == TsetBox::file;
}

void TstyleSetState::clickProject() {
    setSource("");
    ticked = TsetBox::project;
    // Only a map layer's caption carries a drawing's name and needs resetting; the live layer's
    // caption is fixed.
    if (flay) {
        editEnabled = false;
        resetIntCaption();
    }
    chooseEnabled = false;
    fire();
}

void TstyleSetState::clickInternal() {
    if (flive) {
        setSource("self");
    } else if (flay && flay->getcount() > 0) {
        // Storing the drawing's own path is what lets setLay recognise the internal set at the
        // next binding.
        setSource(flay->fileNames[0]);
        resetIntCaption();
        intCaption += " - " + Tos::ExtractFileName(flay->fileNames[0]);
        editEnabled = true;
    }
    ticked = TsetBox::internal;
    chooseEnabled = false;
    fire();
}

void TstyleSetState::clickFile() {
    // The layer is not written here: its old source stays in force until fileChosen or abort
    // settles the choice.
    ticked = TsetBox::file;
    if (flay) {
        resetIntCaption();
        editEnabled = false;
    }
    chooseEnabled = true;
    fire();
}

bool TstyleSetState::fileChosen(const std::string& path, std::string& message) {
    message.clear();
    if (holdsStyleSet(path)) {
        setSource(path);
        return true;
    }
    // A style file in use survives the refused one, and the call then succeeds with an empty
    // message. A live layer on "self" shows no file, so it goes on to the message and the project
    // set.
    if (!shownFile().empty()) return true;
    message = os->wd("styles", "This file does not contain a style set") + ": \"" + path + "\"";
    clickProject();
    return false;
}

std::string TstyleSetState::shownFile() const {
    const std::string file = source();
    return flive && file == "self" ? std::string() : file;
}

// --- the choice page ---

int styleFieldIndex(const std::vector<TidItem>& items, const std::string& styleField) {
    const bool external = styleField.starts_with(kExternal);
    const std::string name = external ? styleField.substr(std::string(kExternal).size()) : styleField;
    int found = -1;
    for (int i = 0; i < static_cast<int>(items.size()); ++i) {
        const TidItem& item = items[static_cast<std::size_t>(i)];
        // The loop runs on after a match. With column Width (id 10000) at 0 and field Width (id 0)
        // at 1, "external:Width" gives 1, while a bare "Width" gives 0 because the field is barred
        // by its id.
        if ((external || item.id >= kColumnIds) && item.text == name) found = i;
    }
    return found;
}

bool TstyleChoiceState::boxTicked(int option) const { return styleLink && styleLink->styleOption == option; }

void TstyleChoiceState::setLay(Tlayer* layer) {
    flay = layer;
    if (!layer) return;
    flive = nullptr;
    externalData = layer->externalData;
    styleLink = layer->styleLink.get();
    ssr = layer->fssr;
    // The first drawing is taken whatever the count; init uses its columns only for a layer of one
    // file.
    g = layer->getcount() > 0 ? layer->drawingOf(0) : nullptr;
    init();
}

void TstyleChoiceState::setLive(Tlivelayer* live) {
    flive = live;
    if (!live) return;
    flay = nullptr;
    externalData = live->externalData;
    styleLink = live->styleLink.get();
    ssr = live->getSSR();
    // The live layer is itself the drawing whose columns are listed.
    g = live;
    init();
}

void TstyleChoiceState::reenter() {
    // Binding again fetches the link, set and table pointers anew instead of relying on those
    // stored earlier.
    if (flay) setLay(flay);
    if (flive) setLive(flive);
}

// Expects the pointers to be set by the binding. The lists are built first, then the selections,
// which are positions in them.
void TstyleChoiceState::init() {
    styles.clear();
    if (ssr) {
        // One pass for each kind groups the styles in this order and keeps the set's own order
        // inside a group. oneIndex therefore counts in the grouped list, not in the set.
        for (const styleBand::Trow* row : {styleBand::rowOf(6), styleBand::rowOf(2), styleBand::rowOf(1), styleBand::rowOf(20)})
            for (int i = 0; i < ssr->getcount(); ++i)
                if (Tstylerec* rec = ssr->getrec(i); rec && rec->obType == row->obType)
                    styles.push_back({rec->uid, static_cast<int>(styles.size())});
    }
    oneIndex = styles.empty() ? -1 : 0;
    columns.clear();
    dataEnabled = flive || (flay && flay->getcount() == 1);
    if (dataEnabled) {
        if (const Tcolumns* cols = g ? g->columns() : nullptr)
            for (int i = 0; i < cols->count(); ++i) columns.push_back({cols->getName(i), kColumnIds + i});
        const std::vector<std::string> fields = externalFieldNames(externalData);
        for (std::size_t i = 0; i < fields.size(); ++i) columns.push_back({fields[i], static_cast<int>(i)});
        // Stays true only if something was listed, which in turn enables the two data options.
        dataEnabled = !columns.empty();
    }
    // Item 0 is the default that a stored name without a match falls back to; -1 marks an empty
    // list.
    numIndex = nameIndex = columns.empty() ? -1 : 0;
    if (!styleLink) return;
    const std::string& field = styleLink->styleField;
    switch (styleLink->styleOption) {
        case TstyleLink::oneStyle:
            for (std::size_t i = 0; i < styles.size(); ++i)
                if (styles[i].text == field) oneIndex = static_cast<int>(i);
            break;
        case TstyleLink::numberByData:
        case TstyleLink::nameByData:
            if (const int i = styleFieldIndex(columns, field); i >= 0) indexOf(styleLink->styleOption) = i;
            break;
        default: break;
    }
}

// Returns a reference so that callers can assign the selection; any option but nameByData means
// the number list.
int& TstyleChoiceState::indexOf(int option) { return option == TstyleLink::nameByData ? nameIndex : numIndex; }

void TstyleChoiceState::applyColumn(int option) {
    const int i = indexOf(option);
    if (i < 0 || i >= static_cast<int>(columns.size())) return;
    const TidItem& item = columns[static_cast<std::size_t>(i)];
    // A field Width chosen for numbers is stored as "number by data:external:Width", a column
    // Width as "number by data:Width".
    styleLink->setProperty("style option", std::string(option == TstyleLink::nameByData ? "name by data:" : "number by data:") +
                                               (item.id < kColumnIds ? kExternal : "") + item.text);
    styleLink->refresh();
}

void TstyleChoiceState::fire() const {
    if (onChanged) onChanged();
}

void TstyleChoiceState::applyOne() {
    if (oneIndex >= 0 && oneIndex < static_cast<int>(styles.size()))
        styleLink->setProperty("style option", "one style:" + styles[static_cast<std::size_t>(oneIndex)].text);
    else
        styleLink->styleOption = TstyleLink::oneStyle;  // an empty set: the stored number stays
}

void TstyleChoiceState::clickBox(int option) {
    // Options outside 0 to 3 are turned away before the enabling is asked.
    if (!styleLink || option < 0 || option > TstyleLink::nameByData || !boxEnabled(option)) return;
    if (option == TstyleLink::internal) styleLink->setProperty("style option", "internal");
    else if (option == TstyleLink::oneStyle) applyOne();
    else applyColumn(option);
    // Set explicitly because applyColumn writes nothing when its list has no valid selection, and
    // the clicked option must still hold.
    styleLink->styleOption = option;
    fire();
}

void TstyleChoiceState::pickOne(int index) {
    if (!styleLink) return;
    // Remembered even while another option is active; clickBox applies it once "Apply one style"
    // is chosen.
    oneIndex = index;
    if (styleLink->styleOption == TstyleLink::oneStyle) applyOne();
    fire();
}

void TstyleChoiceState::pickColumn(int option, int index) {
    if (!styleLink) return;
    indexOf(option) = index;
    // The number and name lists keep separate selections, and only the one belonging to the active
    // option reaches the link.
    if (styleLink->styleOption == option) applyColumn(option);
    fire();
}
