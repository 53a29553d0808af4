#pragma once
// The location map's "Files" tab, drawing nothing (TlocPageState): the calibrated images of
// the item's location data, its scale option with the fixed scale, and the style of the area
// beyond the main map; every change is written into the data at once. It works on the
// location data, which is furniture_gui's.
//
// Rules:
// - An image that is not calibrated (no world file, no georeference) is left out silently:
//   nothing of it remains in the data or the list.
// - The fixed scale is open only for the "fixed" option; a typed scale that is not a number
//   above 0 is ignored. Another option keeps the typed scale, which the data then does not
//   write.
// - Reopened on images, the picker is preset to the first image's folder and type, with the
//   images chosen.
#include <string>
#include <vector>

#include "layout/p_pageControl.h"

class TlocData;

class TlocPageState {
public:
    static const std::vector<std::string>& scaleOptions();  // stored values by entry
    static const std::vector<std::string>& styles();
    // The English terms of the entries.
    static const std::vector<std::string>& scaleTexts();
    static const std::vector<std::string>& styleTexts();

    // Fills the controls from the data (not owned).
    explicit TlocPageState(TlocData& data);
    void fill();

    void chooseRow(int index);
    void chooseScale(int index);
    void chooseStyle(int index);
    void typeScale(const std::string& text);
    // The names chosen in the folder, in order; returns how many were calibrated and added.
    int addFiles(const std::string& folder, const std::vector<std::string>& names);
    // Removes the chosen row's image and its tile.
    void removeFile();

    TlocData& data() const { return data_; }

    std::vector<std::string> rows;  // the list's full paths
    TpageControl list, delBut, scaleBox, styleBox, scaleE;
    int defaultType = 3;    // the picker's default file type
    std::string multiname;  // the picker's preset choice: folder, then "|" and each name
    std::string dir;        // the folder last chosen from

private:
    TlocData& data_;
};
