// The Basics tab's choices, changes and revert over one resolved style and its record.
#include "style_ui/p_styleBasicsState.h"

#include "foundation/i_base_os.h"
#include "style/i_style.h"
#include "style/i_styledef.h"
#include "style/i_styleset.h"
#include "style_ui/p_propEdit.h"
#include "vector/i_Dra_styleband.h"

namespace {

// Line breaks of any kind as "|".
std::string barred(const std::string& text) {
    // Keeps the "Basics" data of one resolved style and writes changes to its record. load()
    // stores the two borrowed pointers and builds the "based on" choices; the setters then change
    // the resolved style and pass the same value to the shared property editor, so both stay in
    // step. Choosing another base or reverting affects inherited values too, so those two end in
    // reloaded(), which rebuilds the choices and then tells the owner. Without a loaded style the
    // setters do nothing.
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // The "\r" of a pair is skipped and its "\n" gives the bar, so "a\r\nb\rc" becomes "a|b|c"
        // and not "a||b|c".
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
        out += text[i] == '\n' || text[i] == '\r' ? '|' : text[i];
    }
    return out;
}

// Finds the record by address, not by number or name; -1 when the set does not hold it.
int positionIn(Tstylesetrec& ssr, const Tstylerec* rec) {
    for (int i = 0; i < ssr.getcount(); ++i)
        if (reinterpret_cast<const Tstylerec*>(ssr.list.object(i)) == rec) return i;
    return -1;
}

}  // namespace

TstyleBasicsState::TstyleBasicsState(TpropEdit& ed) : ed(ed) {}
TstyleBasicsState::~TstyleBasicsState() = default;

void TstyleBasicsState::load(Tstyledef* sd, Tstylerec* rec) {
    fsd = sd;
    sr = rec;
    refreshBasedOn();
}

std::string TstyleBasicsState::unclassifiedNumber() const {
    return fsd ? std::to_string(styleBand::defaultNumber(fsd->obType)) : std::string();
}

void TstyleBasicsState::refreshBasedOn() {
    entries.clear();
    // Reset together with the entries, as it is an index into them; -1 means no choice.
    fchosen = -1;
    if (!fsd || !fsd->ssr) return;
    TStringList allowed;
    styleman->getAllowableBasedOn(*fsd->ssr, fsd->uid, allowed);
    const std::string none = unclassifiedNumber();
    if (styleBand::hasDefault(fsd->obType) && allowed.indexOf(none) < 0) {
        // Created once and reused, so the pointer stored in the entry stays valid across
        // refreshes; its lines are cleared below to avoid piling up names.
        if (!nonesr) nonesr = std::make_unique<Tstylerec>(nullptr);
        nonesr->obType = fsd->obType;
        nonesr->a.clear();
        const std::string name = os->wd("general", unclassifiedName(fsd->obType));
        nonesr->a.add("name=" + name);
        entries.push_back({name, nonesr.get(), true});
    }
    for (int i = 0; i < allowed.count(); ++i)
        entries.push_back({allowed[i], reinterpret_cast<Tstylerec*>(allowed.object(i)), false});
    for (std::size_t i = 0; i < entries.size(); ++i)
        if (!entries[i].unclassified && entries[i].text == fsd->basedon) fchosen = static_cast<int>(i);
    if (fchosen < 0 && !entries.empty() && entries.front().unclassified) fchosen = 0;
}

bool TstyleBasicsState::groundBoxShown() const { return fsd && fsd->obType != 20; }

std::string TstyleBasicsState::previewCaption() const {
    if (!fsd) return "";
    if (fsd->obType == 2) return "Straight line preview in legends";
    if (fsd->obType == 6) return "Rectangular preview in legends";
    return "";
}

bool TstyleBasicsState::previewChecked() const {
    if (!fsd) return false;
    // Kinds other than polygons read the straight-line flag, the same split that setPreviewShape()
    // writes by.
    return fsd->obType == 6 ? fsd->rectangularPreview : fsd->straightPreview;
}

// --- changes ---

void TstyleBasicsState::setName(const std::string& text) {
    if (!fsd) return;
    fsd->name = text;
    ed.setProperty("name", text);
}

void TstyleBasicsState::setCategory(const std::string& text) {
    if (!fsd) return;
    fsd->category = text;
    ed.setProperty("category", text);
}

void TstyleBasicsState::setDescription(const std::string& text) {
    if (!fsd) return;
    fsd->description = text;
    // The resolved style keeps the real line breaks; the stored property gets bars, because a
    // record holds one key per line.
    ed.setProperty("description", barred(text));
}

void TstyleBasicsState::setSizeOnTheGround(bool value) {
    if (!fsd) return;
    fsd->sizeOnTheGround = value;
    ed.setProperty("size on ground", Tos::BoolAsStr(value));
}

void TstyleBasicsState::setPreviewShape(bool value) {
    if (!fsd) return;
    if (fsd->obType == 6) {
        fsd->rectangularPreview = value;
        ed.setProperty("rectangular preview", Tos::BoolAsStr(value));
    } else {
        fsd->straightPreview = value;
        ed.setProperty("straight preview", Tos::BoolAsStr(value));
    }
}

void TstyleBasicsState::reloaded() {
    refreshBasedOn();
    if (onRefresh) onRefresh(this);
}

void TstyleBasicsState::chooseBasedOn(int index) {
    if (!fsd || index < 0 || index >= static_cast<int>(entries.size())) return;
    // Copied into a string of its own, since reloaded() clears the entries before this method
    // ends.
    const std::string s = entries[static_cast<std::size_t>(index)].unclassified ? "" : entries[static_cast<std::size_t>(index)].text;
    fsd->basedon = s;
    ed.setProperty("based on", s);
    // The style is refreshed after its new base is stored and before the owner is told, so pages
    // reload from the updated values.
    if (fsd->ssr) fsd->refresh();
    reloaded();
}

void TstyleBasicsState::revert() {
    if (!fsd || !sr || !fsd->ssr) return;
    // Copies are taken because fsd is passed to getStyleDef() below, after the record has been
    // emptied.
    const std::string n = fsd->name, d = fsd->description;
    // The stand-in entry reads as no "based on", and the set's own unclassified style leaves a blank style.
    const TbasedOnEntry* chosen = fchosen >= 0 ? &entries[static_cast<std::size_t>(fchosen)] : nullptr;
    const bool based = chosen && !chosen->unclassified && chosen->text != unclassifiedNumber();
    // The update bracket groups the clearing and the new lines into one change of the record.
    sr->a.beginUpdate();
    sr->a.clear();
    sr->a.add("name=" + n);
    if (!d.empty()) sr->a.add("description=" + barred(d));
    if (based) sr->a.add("based on=" + chosen->text);
    sr->a.endUpdate();
    Tstylesetrec& ssr = *fsd->ssr;
    const int at = positionIn(ssr, sr);
    // Resolves the rewritten record into the same Tstyledef, so pointers to it held elsewhere stay
    // usable. Skipped when the record is not in the set.
    if (at >= 0) ssr.getStyleDef(*fsd, at);
    reloaded();
}
