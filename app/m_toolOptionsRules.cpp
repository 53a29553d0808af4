/*
 * Keeps the values behind the tool options and carries each change to the preferences and to the
 * editing interface. Two tables drive it: one describes the settings, the other gives each tool
 * its words and its rows. Construction loads the saved values and applies those marked for it;
 * setTool then reloads the ones that belong to the new tool. Changes arrive through setTicked,
 * setMode and setText, which save the value, pass it on where something listens, and finish with
 * enableRules so that dependent rows follow.
 */
#include "app/m_toolOptionsRules.h"

#include <algorithm>
#include <cmath>

#include "editing/e_rgnUI.h"
#include "foundation/i_base_log.h"
#include "foundation/i_base_os.h"
#include "foundation/i_base_units.h"
#include "project/p_preferences.h"

namespace {

// These are tool codes, not object types: the line tool is 7 here, while ruleTabs gives object
// type 2 for it.
constexpr int kPolygon = 6, kLine = 7, kPoint = 8, kText = 11, kEdit = 12, kTape = 15, kCutter = 16, kJoin = 56;

// Looked up by the option's index, so the entries must stay in the order of Topt. An empty key
// means that keyOf builds it from the tool or that nothing is saved under a fixed name. The last
// flag marks settings applied at construction. The two join styles share one key because they are
// two faces of one choice.
const std::array<ToptSetting, kOptCount> kSettings = {{
    {Topt::mode, "Drawing mode", "drawing mode", "new", true},
    {Topt::trim, "Trim polygons to existing polygons", "trim to existing", "no", true},
    {Topt::overlap, "Allow new polygons to overlap", "allow overlaps", "no", true},
    {Topt::highlight, "Highlight areas where polygons overlap", "highlight overlaps", "no", false},
    {Topt::oneObject, "Only select one object", "select one object", "no", false},
    {Topt::length, "Show length of new link", "show length", "no", true},
    {Topt::palette, "", "", "no", false},
    {Topt::cursorBox, "Show cursor buffer zone", "show cursor buffer", "no", true},
    {Topt::cursorDistance, "", "cursor buffer", "20", true},
    {Topt::rightAngle, "Show right-angle guides", "", "no", false},
    {Topt::snap, "Snap to guides", "", "yes", false},
    {Topt::proximity, "Show proximity to live layer objects", "show proximity", "no", true},
    {Topt::objectDialogue, "Show dialogue box on new object", "show object dialogue", "yes", false},
    {Topt::editDialogue, "Show dialogue box on edit", "show edit dialogue", "yes", false},
    {Topt::fixedHeight, "Fixed height for new text objects", "fixed height text", "no", false},
    {Topt::textHeight, "", "text height", "20", false},
    {Topt::bearings, "Show bearing of each link", "show angles", "no", true},
    {Topt::starTape, "Use \"star\" tape measure", "star tape", "no", true},
    {Topt::discardIslands, "Discard new islands", "discard new islands", "no", true},
    {Topt::newIslands, "Treat new islands as new polygons", kIslandsKey, "no", true},
    {Topt::firstStyle, "Use style of first clicked polygon", "join style", "largest", false},
    {Topt::largestStyle, "Use style of largest polygon", "join style", "largest", false},
}};

// The caption, palette word and guide word of each tool with options.
struct TtoolView {
    int tool;
    const char* caption;
    const char* paletteWord;  // "show <word> palette"
    const char* guideWord;    // "right angle guides for <word>"; null without guides
    bool tabs;
    // In display order. The panel relies on two neighbours: cursorDistance must come straight
    // after cursorBox, whose line it shares, and snap straight after rightAngle, under which it is
    // tucked.
    std::vector<Topt> rows;
};

const std::vector<TtoolView>& toolViews() {
    using O = Topt;
    // Built on first use and never changed afterwards, so the pointers viewOf hands out stay
    // valid.
    static const std::vector<TtoolView> views = {
        {kPolygon, "Polygon", "polygon", "polygons", true,
         {O::mode, O::trim, O::overlap, O::highlight, O::length, O::palette, O::cursorBox, O::cursorDistance,
          O::rightAngle, O::snap, O::proximity, O::objectDialogue}},
        {kLine, "Line", "line", "lines", true,
         {O::length, O::palette, O::cursorBox, O::cursorDistance, O::rightAngle, O::snap, O::proximity,
          O::objectDialogue}},
        {kPoint, "Point", "point", nullptr, true,
         {O::palette, O::cursorBox, O::cursorDistance, O::proximity, O::objectDialogue}},
        {kText, "Text", "text", nullptr, true, {O::fixedHeight, O::textHeight, O::palette}},
        {kEdit, "Edit", "edit", nullptr, false,
         {O::highlight, O::oneObject, O::palette, O::proximity, O::editDialogue}},
        {kTape, "Tape measure", "edit", "tape", false,
         {O::bearings, O::starTape, O::rightAngle, O::snap, O::proximity}},
        {kCutter, "Cutter", "edit", nullptr, true, {O::discardIslands, O::newIslands}},
        {kJoin, "Join", "edit", nullptr, true, {O::firstStyle, O::largestStyle}},
    };
    return views;
}

// Null means that the tool has no options; callers must allow for it.
const TtoolView* viewOf(int tool) {
    for (const TtoolView& v : toolViews())
        if (v.tool == tool) return &v;
    return nullptr;
}

std::string yesNo(bool value) { return value ? "yes" : "no"; }

// A number in the current locale, finite; false for anything else.
bool readNumber(const std::string& text, double& value) {
    return os->StrToDouble(text, value);
}

}  // namespace

const std::array<ToptSetting, kOptCount>& toolOptSettings() { return kSettings; }

// Draw is saved as "new", and that word has no test of its own: like a missing or unknown value it
// falls through to draw.
int drawingMode::fromKey(const std::string& value) {
    if (value == "erase") return erase;
    if (value == "modify") return modify;
    return draw;
}

std::string drawingMode::toKey(int id) {
    if (id == erase) return "erase";
    if (id == modify) return "modify";
    return "new";
}

TtoolOptionsState::TtoolOptionsState(Tpreferences& prefs, TrgnUI& ui, TStringList* projectPrefer)
    : prefs_(prefs), ui_(ui), prefer_(projectPrefer) {
    // enableRules sets only five of these flags, so the rest depend on this fill to be enabled at
    // all.
    enabled_.fill(true);
    readAll();
    // Must come after readAll, which loads the ticks, and before enableRules, which looks at
    // trimPolygons and addMode as set here.
    applyAtCreation();
    enableRules();
}

bool TtoolOptionsState::hasOptions(int tool) { return viewOf(tool) != nullptr; }

bool TtoolOptionsState::hasTabs(int tool) {
    const TtoolView* v = viewOf(tool);
    return v && v->tabs;
}

// Each entry gives the kind of caption page, the object type for that page and the operation for
// the data rules. The line tool gets {newObjects, 2, 5}: captions for type 2 and the rules of
// operation 5. Cutter and join pages take no object type, so theirs is 0, and the text tool's
// operation of 0 means no data rules.
TruleTabs TtoolOptionsState::ruleTabs(int tool) {
    using C = TruleTabs;
    switch (tool) {
        case kPolygon: return {C::newObjects, 6, 4};
        case kLine: return {C::newObjects, 2, 5};
        case kPoint: return {C::newObjects, 1, 6};
        case kText: return {C::newObjects, 20, 0};
        case kCutter: return {C::cut, 0, 1};
        case kJoin: return {C::join, 0, 2};
        default: return {};
    }
}

std::string TtoolOptionsState::toolCaption(int tool) {
    const TtoolView* v = viewOf(tool);
    return v ? v->caption : "";
}

// The line tool gives "show line palette". Tools without options fall back to the edit tool's key.
std::string TtoolOptionsState::paletteKey(int tool) {
    const TtoolView* v = viewOf(tool);
    return std::string("show ") + (v ? v->paletteWord : "edit") + " palette";
}

// Most keys are the same for each tool; the palette and guide keys carry the tool's word. For the
// line tool rightAngle gives "right angle guides for lines", while for the point tool, which has
// no guide word, it gives an empty string.
std::string TtoolOptionsState::keyOf(Topt o, int tool) const {
    const TtoolView* v = viewOf(tool);
    const char* guide = v ? v->guideWord : nullptr;
    switch (o) {
        case Topt::palette: return paletteKey(tool);
        case Topt::rightAngle: return guide ? std::string("right angle guides for ") + guide : "";
        case Topt::snap: return guide ? std::string("right angle guides snap for ") + guide : "";
        default: return kSettings[index(o)].key;
    }
}

std::string TtoolOptionsState::read(Topt o, int tool) {
    return prefs_.read(keyOf(o, tool), kSettings[index(o)].defaultValue);
}

// Only the exact word "yes" counts as ticked; other text reads as no.
bool TtoolOptionsState::readB(Topt o, int tool) { return read(o, tool) == "yes"; }

void TtoolOptionsState::writeB(Topt o, bool value) {
    const std::string key = keyOf(o, ftool_);
    // Written under the current tool's key, so guides and palette are remembered separately for
    // the tools that have them. An empty key means there is nowhere to save, and the write is
    // skipped.
    if (!key.empty()) prefs_.write(key, yesNo(value));
}

std::string TtoolOptionsState::readJoinStyle() const {
    // The join style belongs to the project's own list, not to the preferences; without a project
    // the answer is "largest".
    return prefer_ ? Tos::ReadS(prefer_, "join style", "largest") : "largest";
}

// The polygon tool is passed for settings whose key does not depend on the tool. The guide ticks
// do depend on it, so they wait for setTool.
void TtoolOptionsState::readAll() {
    mode_ = drawingMode::fromKey(read(Topt::mode, kPolygon));
    for (Topt o : {Topt::trim, Topt::overlap, Topt::highlight, Topt::oneObject, Topt::length, Topt::cursorBox,
                   Topt::proximity, Topt::objectDialogue, Topt::editDialogue, Topt::fixedHeight, Topt::bearings,
                   Topt::starTape, Topt::discardIslands})
        ticked_[index(o)] = readB(o, kPolygon);
    // One key for the islands box: the older key's value moves over once.
    if (!prefs_.exists(kIslandsKey) && prefs_.exists(kOldIslandsKey))
        prefs_.write(kIslandsKey, prefs_.read(kOldIslandsKey, "no"));
    // Read after the move above, so a value carried over from the older key already counts in this
    // session.
    ticked_[index(Topt::newIslands)] = readB(Topt::newIslands, kCutter);
    ticked_[index(Topt::palette)] = prefs_.readB(paletteKey(kPolygon), true);
    double metres = 20;
    // The distance is saved in metres in a fixed number format, so a change of locale or unit does
    // not alter it. Text that does not parse gives 20, set again in case the failed call touched
    // the variable.
    if (!Tos::StrToDoubleUK(read(Topt::cursorDistance, kPolygon), metres)) metres = 20;
    text_[index(Topt::cursorDistance)] = units->LinearDim(metres, 2);
    // The sign is dropped for the buffer only: a saved -15 gives a buffer of 15, while the text
    // still shows the minus.
    ui_.cursorBuffer = std::fabs(metres);
    text_[index(Topt::textHeight)] = read(Topt::textHeight, kText);
    // One key feeds both boxes: "first" ticks the first, and whatever else is saved ticks the
    // second.
    const bool first = readJoinStyle() == "first";
    ticked_[index(Topt::firstStyle)] = first;
    ticked_[index(Topt::largestStyle)] = !first;
}

void TtoolOptionsState::applyAtCreation() {
    // Skips the cursor distance because readAll has already set the buffer. The highlight setting
    // is not marked for creation; it acts through a hook, and no hook is set yet while the
    // constructor runs.
    for (const ToptSetting& s : kSettings)
        if (s.atCreation && s.id != Topt::cursorDistance) apply(s.id);
    // These two preferences have no row in the settings table, so they are read straight from
    // their keys.
    ui_.brush.discardNewIslands = prefs_.readB("discard islands", false);
    ui_.showVertices = prefs_.readB("show vertices", false);
}

// Folds two boxes into one number: 1 discards new islands, 2 makes them polygons, 0 does neither.
// Discard wins, so with both ticked the result is 1.
void TtoolOptionsState::applyIslands() {
    if (ticked(Topt::discardIslands))
        ui_.islandChoice = 1;
    else
        ui_.islandChoice = ticked(Topt::newIslands) ? 2 : 0;
}

// Polygon, line and tape each have their own pair of flags, so guides switched on for one tool do
// not appear for another. Other tools change nothing.
void TtoolOptionsState::applyGuide(Topt o) {
    const bool on = ticked(o);
    const bool isSnap = o == Topt::snap;
    switch (ftool_) {
        case kPolygon: (isSnap ? ui_.snapToGuidesPoly : ui_.withRtAngleGuidesPoly) = on; break;
        case kLine: (isSnap ? ui_.snapToGuidesLine : ui_.withRtAngleGuidesLine) = on; break;
        case kTape: (isSnap ? ui_.snapToGuidesTape : ui_.withRtAngleGuidesTape) = on; break;
        default: break;
    }
}

void TtoolOptionsState::apply(Topt o) {
    const bool on = ticked(o);
    switch (o) {
        case Topt::mode: ui_.addMode = mode_; break;
        case Topt::trim: ui_.brush.limitToLocal = on; break;
        // Stored the other way round: allowing overlaps turns trimming off.
        case Topt::overlap: ui_.trimPolygons = !on; break;
        case Topt::highlight:
            if (hooks.showOverlap) hooks.showOverlap(on);
            break;
        case Topt::oneObject: ui_.oneObjectOnly = on; break;
        case Topt::length: ui_.withLengthLabel = on; break;
        case Topt::cursorBox: ui_.withcursorBuffer = on; break;
        case Topt::rightAngle:
        case Topt::snap: applyGuide(o); break;
        case Topt::proximity: ui_.withProximity = on; break;
        case Topt::bearings: ui_.withAngleLabel = on; break;
        case Topt::starTape: ui_.withStarTape = on; break;
        case Topt::discardIslands:
        case Topt::newIslands: applyIslands(); break;
        default: break;  // read by the map view when it makes or edits objects
    }
}

// Disabling a row does not clear its tick. Modify mode disables both trim and overlap, erase mode
// only overlap. Allowing overlaps sets trimPolygons to false and so disables trim as well.
void TtoolOptionsState::enableRules() {
    enabled_[index(Topt::trim)] = ui_.trimPolygons && ui_.addMode != drawingMode::modify;
    enabled_[index(Topt::overlap)] = ui_.addMode == drawingMode::draw;
    enabled_[index(Topt::snap)] = ticked(Topt::rightAngle);
    enabled_[index(Topt::textHeight)] = ticked(Topt::fixedHeight);
    enabled_[index(Topt::newIslands)] = !ticked(Topt::discardIslands);
}

bool TtoolOptionsState::shown(Topt o) const { return std::find(rows_.begin(), rows_.end(), o) != rows_.end(); }

// For the line tool this gives "Tool options - Line", each part translated on its own; without a
// tool caption only the first part is returned.
std::string TtoolOptionsState::title() const {
    const std::string caption = toolCaption(ftool_);
    const std::string base = os->wd("edit", "Tool options");
    return caption.empty() ? base : base + " - " + os->wd("tools", caption);
}

std::string TtoolOptionsState::caption(Topt o) const {
    if (o == Topt::palette) {
        const TtoolView* v = viewOf(ftool_);
        return os->wd("tools", std::string("Show ") + (v ? v->paletteWord : "edit") + " style palette");
    }
    return os->wd("tools", kSettings[index(o)].caption);
}

void TtoolOptionsState::buildRows(int tool) {
    const TtoolView* v = viewOf(tool);
    // A tool without options gets an empty list, which makes shown answer false for each setting.
    rows_ = v ? v->rows : std::vector<Topt>{};
}

// Returns false for a tool already set, which tells the panel that no new layout is needed.
// Otherwise it reloads the settings that the tool's rows show.
bool TtoolOptionsState::setTool(int tool) {
    if (tool == ftool_) return false;
    // Set before the reloads below, because applyGuide picks its flags by ftool_.
    ftool_ = tool;
    log("TToolOptions set tool: " + Tos::toolname(tool));
    buildRows(tool);
    // When the next text object would get an empty caption, a default prefix is written to the
    // project's list so that new texts have something to show.
    if (tool == kText && prefer_ && hooks.nextTextCaption && hooks.nextTextCaption().empty())
        Tos::WriteS(prefer_, "text caption prefix", "Text");
    // With nothing saved yet, the palette box starts ticked for the edit tool alone.
    if (shown(Topt::palette)) ticked_[index(Topt::palette)] = prefs_.readB(paletteKey(tool), tool == kEdit);
    // Tools that list the right-angle row list snap too, so one test covers both. Their defaults
    // differ: on first use the guides are off, but snap is already on and merely disabled.
    if (shown(Topt::rightAngle)) {
        ticked_[index(Topt::rightAngle)] = readB(Topt::rightAngle, tool);
        applyGuide(Topt::rightAngle);
        ticked_[index(Topt::snap)] = readB(Topt::snap, tool);
        applyGuide(Topt::snap);
    }
    if (shown(Topt::proximity)) ticked_[index(Topt::proximity)] = readB(Topt::proximity, tool);
    if (shown(Topt::objectDialogue)) ticked_[index(Topt::objectDialogue)] = readB(Topt::objectDialogue, tool);
    if (shown(Topt::editDialogue)) ticked_[index(Topt::editDialogue)] = readB(Topt::editDialogue, tool);
    if (tool == kJoin) {
        const bool first = readJoinStyle() == "first";
        ticked_[index(Topt::firstStyle)] = first;
        ticked_[index(Topt::largestStyle)] = !first;
    }
    enableRules();
    return true;
}

void TtoolOptionsState::setTicked(Topt o, bool value) {
    ticked_[index(o)] = value;
    switch (o) {
        case Topt::palette:
            writeB(o, value);
            // The palette is first given tool 0. Ticked, it then gets the current tool; unticked,
            // it is hidden and stays at 0.
            if (hooks.paletteSetTool) hooks.paletteSetTool(0);
            if (!value) {
                if (hooks.paletteHide) hooks.paletteHide();
            } else if (hooks.paletteSetTool) {
                hooks.paletteSetTool(ftool_);
            }
            break;
        case Topt::firstStyle:
        case Topt::largestStyle: {
            // Either box decides both: ticking the largest style makes first false, and unticking
            // it makes first true. One of the two is on after each click.
            const bool first = o == Topt::firstStyle ? value : !value;
            ticked_[index(Topt::firstStyle)] = first;
            ticked_[index(Topt::largestStyle)] = !first;
            if (prefer_) Tos::WriteS(prefer_, "join style", first ? "first" : "largest");
            break;
        }
        case Topt::rightAngle:
        case Topt::snap:
            writeB(o, value);
            applyGuide(o);
            break;
        default:
            writeB(o, value);
            // The fixed height box and the two dialogue boxes have no case in apply, so for them
            // only the saved value changes.
            apply(o);
            break;
    }
    // Comes last because it reads the ticks and the trimPolygons flag that the steps above have
    // just set.
    enableRules();
}

void TtoolOptionsState::setMode(int id) {
    // An unknown id becomes draw, so an unexpected number can reach neither the preferences nor
    // the interface.
    mode_ = id == drawingMode::erase || id == drawingMode::modify ? id : drawingMode::draw;
    prefs_.write(kSettings[index(Topt::mode)].key, drawingMode::toKey(mode_));
    // The interface gets the mode before the two hooks run, so whatever they redraw finds the new
    // one, and enableRules tests it too.
    apply(Topt::mode);
    if (hooks.paletteRefresh) hooks.paletteRefresh();
    if (hooks.repaintPolygonButton) hooks.repaintPolygonButton();
    enableRules();
}

// Returns false and keeps the last good value when the text is no number or the option has no
// text.
bool TtoolOptionsState::setText(Topt o, const std::string& text) {
    double value = 0;
    if (!readNumber(text, value)) return false;
    if (o == Topt::cursorDistance) {
        // The text is in the user's unit and is saved in metres: with feet chosen, 100 becomes
        // 30.48. The conversion gets its own test, since its result can fail to be finite even
        // when the text was a number.
        const double metres = units->LinearValue(text);
        if (!std::isfinite(metres)) return false;
        text_[index(o)] = text;
        prefs_.write(kSettings[index(o)].key, Tos::DoubleToStringUK(metres, 6));
        ui_.cursorBuffer = std::fabs(metres);
    } else if (o == Topt::textHeight) {
        text_[index(o)] = text;
        // Saved as typed, with no conversion, unlike the cursor distance.
        prefs_.write(kSettings[index(o)].key, text);
    } else {
        return false;
    }
    enableRules();
    return true;
}

// Takes the same path as unticking the box, so the closed palette is also remembered as off for
// the current tool.
void TtoolOptionsState::paletteClosed() { setTicked(Topt::palette, false); }
