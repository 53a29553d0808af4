/*
 * Holds the content of the project's editable layer and moves it between memory and files: objects
 * are added, styled and captioned, read from drawings or tables, and written out. Reading goes
 * through editableDrawing, which picks the drawing to open or stops the call with an empty name,
 * and then through a TreadDra local to the call. New objects take their default style from the set
 * getSSR returns and their caption from the preferences. holdBackUp_ ties newObject to doChanged,
 * so that a half-made object does not reach the crash copy.
 */
#include "project/p_livelayer.h"

#include <algorithm>
#include <exception>
#include <string_view>

#include "exchange/i_csv.h"
#include "foundation/i_base_os.h"
#include "foundation/i_base_report.h"
#include "foundation/i_base_types.h"
#include "foundation/i_base_units.h"
#include "foundation/i_base_view.h"
#include "geometry/i_Geom.h"
#include "geometry/i_LL.h"
#include "platform/canvas.h"
#include "platform/pointer.h"
#include "project/p_backup.h"
#include "project/p_captions.h"
#include "project/p_drawingTwin.h"
#include "project/p_map.h"
#include "project/p_markers.h"
#include "project/p_project.h"
#include "project/p_rules.h"
#include "project/p_styleLink.h"
#include "style/i_style.h"
#include "style/i_styledef.h"
#include "style/i_styleset.h"
#include "vector/i_Dra_read.h"
#include "vector/i_Dra_write.h"

namespace {

constexpr int kDrawingType = 1, kLocationType = 2, kCsvType = 27;

// The separator a caption preference names; nothing for a word it does not know.
std::string_view separatorOf(const std::string& word) {
    static constexpr std::pair<std::string_view, std::string_view> separators[] = {
        {"space", " "}, {"dash", "-"}, {"colon", ":"}, {"dot", "."}, {"underscore", "_"}, {"comma", ","}};
    for (const auto& [name, text] : separators)
        if (word == name) return text;
    return {};
}

}  // namespace

Tlivelayer::Tlivelayer()
    : internalSSR(std::make_unique<Tstylesetrec>(getIni(), true)), captions(std::make_unique<Tcaptions>()),
      markers(std::make_unique<Tmarkers>()),
      backUp(std::make_unique<TbackUp>()), rules(std::make_unique<TliveRules>()),
      styleLink(std::make_unique<TstyleLink>()) {
    styleLink->livelayer = this;
    styleLink->labelOption = 1;
}

Tlivelayer::~Tlivelayer() {
    // clear changes the layer; with the handler gone, none of that can call out through it while
    // the layer is being destroyed.
    onChanged = nullptr;
    clear();
}

void Tlivelayer::clear() {
    // The column definitions are copied before the array is emptied and added back last. An
    // exception in between is reported and leaves the remaining steps undone, the columns
    // included.
    TStringList kept;
    if (columns() && preserveData)
        for (int i = 0; i < columns()->count(); ++i) kept.add(columns()->columnDef(i));
    try {
        TgobArray::clear();
        internalSSR->clear();
        boundaries = nullptr;
        markers->clear();
        hittest = 0;
        hits().clear();
        captions->clear();
        clickOption = 1;
        lastFileLoaded.clear();
        for (int i = 0; i < kept.count(); ++i) getColumns().Add(kept[i]);
    } catch (const std::exception&) {
        reportError(*this, "clear");
    }
}

// --- new objects ---

std::string Tlivelayer::preference(const std::string& key, const std::string& fallback) const {
    return Tos::ReadS(prefer, key, fallback);
}

std::string Tlivelayer::newCaption(int obType) {
    const std::string t = styleman->ObjectName(obType);
    const std::string prefix = preference(t + " caption prefix", "");
    const std::string suffix = preference(t + " caption suffix", "");
    std::string number;
    if (preference(t + " caption numbers", "no") == "yes") {
        const int n = os->StrToInt(preference(t + " caption number", "1"));
        number = std::to_string(n);
        if (prefer) Tos::WriteS(prefer, t + " caption number", std::to_string(n + 1));
    }
    std::string caption = prefix;
    // With prefix "Lot", number 7, suffix "A" and the separators space and dash the caption is
    // "Lot 7-A"; with numbers off it is "Lot A", joined by the prefix separator. A number alone
    // takes no separator.
    if (!prefix.empty() && (!number.empty() || !suffix.empty()))
        caption += separatorOf(preference(t + " caption prefix separator", "space"));
    caption += number;
    if (!suffix.empty()) {
        if (!number.empty()) caption += separatorOf(preference(t + " caption suffix separator", "space"));
        caption += suffix;
    }
    return caption;
}

int Tlivelayer::defaultStyle(std::string Tstylesetrec::*id) const {
    const Tstylesetrec* set = getSSR();
    return set ? os->StrToInt(set->*id) : 0;
}

void Tlivelayer::takeTextHeight(Tgob& g) {
    // Without a view the last scale stands in for the present one, so the height stays. Going from
    // 0.5 to 2 metres per pixel hands NeatScale 32, where 0.5 gave 8; at an unchanged scale
    // lastTextHt is used again.
    const double mp = fview ? fview->mp() : lasttextmp;
    if (lasttextmp != mp) lastTextHt = Tunits::NeatScale(16 * mp);
    g.setTextheight(lastTextHt);
    lasttextmp = mp;
    g.setTextrotation(pendingTextRotation);
}

bool Tlivelayer::newObject(int obType, const Txyvalues& xy) {
    plat::releaseCursor();
    if (obType == 99) {
        if (getcount() > 0) getItem(getcount() - 1)->styleNumber = defaultStyle(&Tstylesetrec::polystyleID);
        return true;
    }
    if (obType != 1 && obType != 2 && obType != 6 && obType != 20) return false;
    int index = 0;
    {
        // doChanged returns at once while this is held, so the steps from add to setCaption write
        // no copy. The block ends before setChanged(true), which then announces the finished
        // object.
        TscopedValue<bool> hold(holdBackUp_, true);
        // A negative area means the points run against the clockwise order polygons are stored in,
        // so they are added back to front.
        if (obType == 6 && sharedToolbox().area(xy) < 0) {
            Txyvalues reversed(xy.rbegin(), xy.rend());
            index = add(obType, reversed);
        } else {
            index = add(obType, xy);
        }
        Tgob& g = *getItem(index);
        switch (obType) {
            case 1: g.styleNumber = defaultStyle(&Tstylesetrec::pointstyleID); break;
            case 2: g.styleNumber = defaultStyle(&Tstylesetrec::linestyleID); break;
            case 6: g.styleNumber = defaultStyle(&Tstylesetrec::polystyleID); break;
            default:
                takeTextHeight(g);
                g.styleNumber = defaultStyle(&Tstylesetrec::textstyleID);
        }
        g.setCaption(newCaption(obType));
    }
    setChanged(true);
    if (fview) {
        const TiList only{index};
        Draw(*fview, false, &only);
    }
    return true;
}

// --- the style set in force ---

Tstylesetrec* Tlivelayer::getSSR() const {
    // The result can be null, for instance without a project or a map; defaultStyle then answers
    // 0.
    if (fstylefile.empty()) return project && project->fmap ? project->fmap->ssr.get() : nullptr;
    if (fstylefile == "self") return internalSSR.get();
    return fssr.get();
}

void Tlivelayer::setstylefile(const std::string& value) {
    fssr.reset();
    if (!value.empty() && value != "self" && os->FileExists(value)) {
        fstylefile = value;
        fssr = std::make_unique<Tstylesetrec>(value);
        return;
    }
    fstylefile = value == "self" ? value : std::string();
}

// --- selection states ---

int Tlivelayer::selCount() const {
    int n = 0;
    for (int i = 0; i < getcount(); ++i) n += getItem(i)->state == 1 || getItem(i)->state == 3;
    return n;
}

void Tlivelayer::deleteSelected() {
    // Runs from the end down, so that a deletion does not shift the objects still to be looked at.
    for (int i = getcount() - 1; i >= 0; --i)
        if (getItem(i)->state == 1 || getItem(i)->state == 3) Delete(i);
}

// --- files ---

void Tlivelayer::saveToFile(const std::string& filename, bool onlySelected) {
    switch (os->getFileType(filename)) {
        case kDrawingType: {
            if (project && project->fmap) projectionDef = project->fmap->LL->getdef();
            // Comes before the write, so that the layer's store holds the current styles by then;
            // load reads the set back from a drawing's store.
            internalSSR->savetofile(getIni());
            // A save of the whole layer passes state 0 to the writer, so selected objects are
            // first set back to normal. This happens on the layer itself: the selection is gone
            // afterwards. States 1 and -1 stay as they are.
            if (!onlySelected)
                for (int i = 0; i < getcount(); ++i)
                    if (getItem(i)->state == 3) getItem(i)->state = 0;
            TwriteDra writer;
            writer.writeState(*this, filename, onlySelected ? 3 : 0);
            break;
        }
        case kCsvType: SaveAttributes(filename, true, onlySelected); break;
        default: break;
    }
}

bool Tlivelayer::mayEdit(const std::string& filename) const {
    if (!os->readOnlyFile(filename)) return true;
    return reportQuestion(os->wd("version 4 project", "This file is marked as read-only. Do you really want to edit it."));
}

// A twin type skips the read-only question, since the twin is read in its place. Callers take an
// empty name as the sign to stop and need report nothing: the user refused, the type is not taken,
// or the error was shown here.
std::string Tlivelayer::editableDrawing(const std::string& filename) const {
    const int type = os->getFileType(filename);
    if (type == kDrawingType) return mayEdit(filename) ? filename : std::string();
    if (!isTwinType(type)) return {};
    std::string reason;
    const std::string twin = drawingTwin(filename, reason);
    if (twin.empty()) reportError("The file " + filename + " cannot be loaded: " + reason);
    return twin;
}

void Tlivelayer::append(const std::string& filename) {
    const bool table = os->getFileType(filename) == kLocationType;
    const std::string drawing = table ? filename : editableDrawing(filename);
    if (drawing.empty()) return;
    TreadDra reader;
    reader.readOnly = true;  // the reader never writes the file back
    if (!table) {
        reader.setFilename(drawing);
    } else {
        TreadCsv csv(reader);
        if (csv.setFilename(filename)) csv.doImport();
    }
    TgobArray::append(reader, true, false);
    lastFileLoaded = filename;
}

void Tlivelayer::load(const std::string& filename) {
    const std::string drawing = editableDrawing(filename);
    if (drawing.empty()) return;
    TreadDra reader;
    reader.readOnly = true;
    reader.setFilename(drawing);
    copy(reader);
    // The layer's own styles are replaced along with the objects; a drawing without a store leaves
    // the set empty.
    internalSSR->clear();
    if (reader.ini()) internalSSR->loadFromFile(*reader.ini());
    lastFileLoaded = filename;
    // A guess from the extent alone: x from 5 to 7 with y from 50 to 52 passes, an x2 of 250000
    // does not. A small plan in metres, 0 to 80 both ways, passes too.
    probablyLL = x1 > -181 && y1 >= -90 && x2 < 181 && y2 <= 90;
}

void Tlivelayer::getFileList(TStringList& list) const {
    // "self" names the layer's own set, kept in the layer: no file.
    for (const std::string& file : {dataLinkFile(externalData), fstylefile == "self" ? std::string() : fstylefile})
        if (!file.empty() && list.indexOf(file) < 0) list.add(file);
}

// --- the crash copy ---

void Tlivelayer::doChanged(TObject*) {
    if (holdBackUp_) return;
    // The changed state is reset even when the next line decides that no copy is written.
    setChanged(false);
    if (dontBackUp || liveLayerFileName.empty()) return;
    TwriteDra writer;
    writer.withPercent = false;
    writer.anystate = true;  // selected and edited objects are part of the layer too
    writer.durable = false;  // rewritten at each change: a kill leaves it whole, a power cut may not
    writer.write(*this, liveLayerFileName);
}
