/*
 * Keeps the choices for buffer zones and turns them into settings of the engine, which reads the
 * source layer and puts its zones in gb. Each setter stores its value and ends in refresh, while a
 * typed width is only noted until refresh runs. Nothing is computed before load has supplied a
 * source, though choices made earlier are kept. Storing in the live layer applies a waiting width
 * first.
 */
#include "vector_tools/p_vecBufZones.h"

#include <algorithm>

#include "foundation/i_base_os.h"
#include "foundation/i_base_units.h"
#include "vector/i_Dra_layers.h"
#include "vector_tools/p_vecSave.h"

// The position in this table is the index used by the type list, and the engine's code differs
// from it: index 2 is code 3 and index 3 is code 4.
const TbufferType kBufferTypes[4] = {
    {0, "internal buffers"},
    {1, "external buffers"},
    {3, "external buffers plus the original polygon"},
    {4, "original polygon minus the internal buffer - the residue"},
};

namespace {
constexpr double kDefaultWidth = 10;  // metres
constexpr int kTextColumn = 1;
}  // namespace

TbufZones::TbufZones() {
    buf.mergeBuffers = true;
    buf.asPolygons = false;
    // The engine keeps the address of gb, so this object has to stay where it was constructed.
    buf.g1 = &gb;
    // LinearValue("1") is the length of one user unit in metres. With a unit of 0.3048 metres, the
    // default 10 metres appear as about 32.81.
    widthText = os->DoubleToStr(kDefaultWidth / units->LinearValue("1"), 2);
    width = kDefaultWidth;
}

void TbufZones::load(TgobArrays& layers) {
    ga.clear();
    layers.saveTo(ga);
    ga.updateBounds();
    fields.clear();
    fields.add(kCaptionField);
    if (const Tcolumns* columns = ga.columns())
        for (int c = 0; c < columns->count(); ++c) fields.add(columns->getName(c));
    fieldIndex = 0;
    loaded = true;
    linesEnabled = kBufferTypes[typeIndex].code != 4;
    width = units->LinearValue(widthText);
    refresh();
}

void TbufZones::setFixed() {
    fixed = true;
    buf.dataField.clear();
    if (os->IsNumeric(widthText)) width = units->LinearValue(widthText);
    refresh();
}

void TbufZones::setFromData() {
    fixed = false;
    chooseField(fieldIndex);
}

void TbufZones::chooseField(int index) {
    // An index outside the list, such as -1 for no selection, falls back to the caption entry.
    fieldIndex = index >= 0 && index < fields.count() ? index : 0;
    buf.dataField = fieldIndex == 0 ? std::string(kCaptionField) : fields[fieldIndex];
    refresh();
}

void TbufZones::chooseNumber(int index) {
    // The list index starts at 0, so 0 means one zone and 19 means 20. An index of -1 also gives
    // one zone.
    numOfBuffers = std::clamp(index + 1, 1, kMaxZones);
    refresh();
}

void TbufZones::chooseType(int index) {
    typeIndex = std::clamp(index, 0, 3);
    const int code = kBufferTypes[typeIndex].code;
    buf.bufferType = code;
    mergeEnabled = loaded && (code == 1 || code == 3);
    if (code == 4) {
        linesTicked = false;
        linesEnabled = false;
        buf.asPolygons = true;
    } else {
        // Leaving code 4 makes the lines option available again but does not tick it: the result
        // stays polygons until the user asks for lines.
        linesEnabled = loaded;
    }
    refresh();
}

void TbufZones::setLines(bool ticked) {
    linesTicked = ticked;
    buf.asPolygons = !ticked;
    refresh();
}

void TbufZones::setMerge(bool ticked) {
    mergeTicked = ticked;
    buf.mergeBuffers = ticked;
    refresh();
}

void TbufZones::typeWidth(const std::string& text) {
    // The text is kept even when it is not a number, while the width and the pending mark then
    // stay as they were.
    widthText = text;
    if (!os->IsNumeric(text)) return;
    width = units->LinearValue(text);
    refreshPending = true;
}

void TbufZones::applyPending() {
    if (refreshPending) refresh();
}

bool TbufZones::storeLive(TvecLiveSite& site, const std::string& word) {
    applyPending();
    TgobArray* live = site.liveLayer();
    // The leading colons call the free function, as the member of the same name would otherwise
    // hide it.
    if (!live || !::storeLive(site, gb, word, 0)) return false;
    live->updateBounds();
    site.redrawLive();
    return true;
}

void TbufZones::refresh() {
    refreshPending = false;
    if (!loaded) return;
    buf.bufwidth = width;  // a data width of the last run replaced it
    // Captions serve as widths only if the source has no column of that name. In that case the
    // engine runs on a copy that has been given one.
    const bool byCaption = buf.dataField == kCaptionField && (!ga.columns() || ga.columns()->indexOf(kCaptionField) < 0);
    if (!byCaption) {
        buf.execute(&ga, numOfBuffers);
    } else {
        TgobArray work;
        captionWidths(work);
        buf.execute(&work, numOfBuffers);
    }
    gb.updateBounds();
}

// Works on a copy so that the extra column never reaches the source. With a fixed width of 10, an
// object captioned "25" gets 25 and one captioned "Main road" gets 10.
void TbufZones::captionWidths(TgobArray& work) const {
    work.copy(ga);
    const int col = work.addColumn(kCaptionField, "", kTextColumn);
    const std::string fixedWidth = os->DoubleToStr(width);
    for (int i = 0; i < work.getcount(); ++i) {
        Tgob& g = *work.getItem(i);
        const std::string caption = g.caption();
        g.setcol(col, os->IsNumeric(caption) ? caption : fixedWidth);
    }
}
