/*
 * Holds what the location map's controls show and writes each valid change straight into the
 * TlocData it refers to, which must outlive it. fill reads the data into the controls and the
 * picker's presets; the choose, type, add and remove methods then update both sides. rows and the
 * data's files run in parallel, so one index serves both and every change to one must be made to
 * the other.
 */
#include "layout/p_locationState.h"

#include <algorithm>

#include "foundation/i_base_os.h"
#include "furniture/i_locdata.h"
#include "raster/i_BitTile_lite.h"

namespace {

// A value not in the list gives 0, so an unknown stored style is shown as the first entry while
// the data keeps it until a choice is made.
int indexIn(const std::vector<std::string>& values, const std::string& value) {
    const auto it = std::find(values.begin(), values.end(), value);
    return it == values.end() ? 0 : static_cast<int>(it - values.begin());
}

bool inList(const std::vector<std::string>& values, int index) {
    return index >= 0 && index < static_cast<int>(values.size());
}

}  // namespace

// The order must match scaleTexts, and "fixed" must stay first, since index 0 is what opens the
// scale edit.
const std::vector<std::string>& TlocPageState::scaleOptions() {
    static const std::vector<std::string> values = {"fixed", "double", "treble"};
    return values;
}

const std::vector<std::string>& TlocPageState::styles() {
    static const std::vector<std::string> values = {"none", "pale", "grey"};
    return values;
}

const std::vector<std::string>& TlocPageState::scaleTexts() {
    static const std::vector<std::string> texts = {"Fixed scale", "Show two times the extent of the map",
                                                   "Show three times the extent of the map"};
    return texts;
}

const std::vector<std::string>& TlocPageState::styleTexts() {
    static const std::vector<std::string> texts = {"Area beyond the map is shown normally",
                                                   "Area beyond the map is shown pale",
                                                   "Area beyond the map is shown grey"};
    return texts;
}

TlocPageState::TlocPageState(TlocData& data) : data_(data) { fill(); }

void TlocPageState::fill() {
    scaleE.text = os->DoubleToString(data_.scale, 2);
    styleBox.index = indexIn(styles(), data_.style);
    scaleBox.index = indexIn(scaleOptions(), data_.scaleStr);
    scaleE.enabled = scaleBox.index == 0;
    rows.clear();
    for (const TlocData::Image& image : data_.files) rows.push_back(image.path);
    if (!rows.empty()) {
        defaultType = os->getFileType(rows.front());
        // Images a.tif and b.tif give the folder of a.tif followed by "|a.tif|b.tif".
        multiname = Tos::ExtractFilePath(rows.front());
        for (const std::string& path : rows) multiname += "|" + Tos::ExtractFileName(path);
    }
    list.index = -1;
    delBut.enabled = false;
}

void TlocPageState::chooseRow(int index) {
    // Any index outside the rows becomes -1, which also closes "Remove file".
    list.index = index >= 0 && index < static_cast<int>(rows.size()) ? index : -1;
    delBut.enabled = list.index >= 0;
}

void TlocPageState::chooseScale(int index) {
    if (!inList(scaleOptions(), index)) return;
    scaleBox.index = index;
    data_.scaleStr = scaleOptions()[index];
    scaleE.enabled = index == 0;
}

void TlocPageState::chooseStyle(int index) {
    if (!inList(styles(), index)) return;
    styleBox.index = index;
    data_.style = styles()[index];
}

void TlocPageState::typeScale(const std::string& text) {
    scaleE.text = text;
    double value = 0;
    // A text that is no number, 0 or negative keeps the last good scale. Typing 250 digit by digit
    // stores 2, 25 and then 250.
    if (os->StrToDouble(text, value) && value > 0) data_.scale = value;
}

int TlocPageState::addFiles(const std::string& folder, const std::vector<std::string>& names) {
    dir = folder;
    int added = 0;
    for (const std::string& name : names) {
        // Joined without a separator, so the folder must already end with one.
        const std::string path = folder + name;
        auto tile = std::make_unique<TbitTile>(path);
        // The tile has one owner, so leaving this round of the loop frees it before anything
        // reaches the data or the rows.
        if (!tile->fcalib) continue;
        data_.files.push_back({path, std::move(tile)});
        rows.push_back(path);
        defaultType = os->getFileType(path);
        ++added;
    }
    return added;
}

void TlocPageState::removeFile() {
    const int i = list.index;
    if (i < 0 || i >= static_cast<int>(data_.files.size())) return;
    // Erased at the same index in both lists: after removing row 1 of three, the former row 2 is
    // row 1 in each. No row stays chosen, so a second call does nothing until chooseRow is called.
    data_.files.erase(data_.files.begin() + i);
    rows.erase(rows.begin() + i);
    list.index = -1;
    delBut.enabled = false;
}
