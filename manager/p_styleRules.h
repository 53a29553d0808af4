#pragma once
// The rules of the vector Style pages that need no widget: the "Style set" page (which
// style set a map layer or the live layer draws from: TstyleSetState) and the "Choice of
// style" page (how each object picks its style: TstyleChoiceState). Both bind to one layer
// at a time and write every choice into it at once.
//
// Rules:
// - A map layer whose style file is gone, or is a drawing without embedded styles, is put
//   back on the project's style set when the page binds it; nothing is reported.
// - "Use internal style set" is offered only to a layer of one drawing that embeds styles;
//   ticked, its caption names the drawing and "Edit internal style set" is enabled.
// - A chosen file that holds no style set is refused with "This file does not contain a
//   style set: " and the path in double quotes, and the page falls back to the project's set,
//   unless a style file is already set, which then stays.
// - The column lists hold the drawing's columns (ids 10000 + index) then the external
//   table's fields (ids 0, 1, ...); an id below 10000 is an external field, stored as
//   "external:" + its name. A stored "external:" name matches any item, a bare name only the
//   columns; the last item matching is chosen, and a name that matches none keeps item 0.
// - The data options are enabled only for the live layer or a layer of one file, and only
//   while there is a column or field to choose.
#include <functional>
#include <string>
#include <vector>

class TdataLink;
class TgobArray;
class Tlayer;
class Tlivelayer;
class TstyleLink;
class Tstylesetrec;

// An item of an owner-drawn list: its text and the id kept with it.
struct TidItem {
    std::string text;
    int id = 0;
    bool operator==(const TidItem&) const = default;
};

// The external table's field names; none without a table.
std::vector<std::string> externalFieldNames(const TdataLink* link);
// The drawing of a map layer of one .dra file; none for any other layer.
TgobArray* singleDrawing(const Tlayer* layer);

enum class TsetBox { none, project, internal, file };

class TstyleSetState {
public:
    void setLay(Tlayer* layer);
    void setLive(Tlivelayer* live);

    // The radio boxes and the file button's result; each fires onSetChange but the file's.
    void clickProject();
    void clickInternal();
    void clickFile();
    // The picked file; false with the message when it holds no style set and none was set.
    bool fileChosen(const std::string& path, std::string& message);
    // The file picker was cancelled.
    void abort() { clickProject(); }
    // The style file shown under the file button; empty for none (and for "self").
    std::string shownFile() const;

    Tlayer* flay = nullptr;
    Tlivelayer* flive = nullptr;
    TsetBox ticked = TsetBox::none;
    bool intEnabled = true, editShown = true, editEnabled = false, chooseEnabled = false;
    std::string intCaption;
    std::function<void()> onSetChange;

private:
    void setSource(const std::string& value);
    std::string source() const;
    void resetIntCaption();
    void fire() const;
};

class TstyleChoiceState {
public:
    void setLay(Tlayer* layer);
    void setLive(Tlivelayer* live);
    void reenter();
    // Fills the lists and the selections from the style link.
    void init();

    bool boxTicked(int option) const;
    bool comboEnabled(int option) const { return boxTicked(option); }
    bool boxEnabled(int option) const { return option < 2 || dataEnabled; }
    // A radio box (option 0 to 3): the option and its list's selection applied.
    void clickBox(int option);
    void pickOne(int index);
    // A selection in the number (option 2) or name (3) list.
    void pickColumn(int option, int index);

    std::vector<TidItem> styles;   // text: the style number
    std::vector<TidItem> columns;  // the number and the name lists alike
    int oneIndex = -1, numIndex = -1, nameIndex = -1;
    bool dataEnabled = false;
    Tlayer* flay = nullptr;
    Tlivelayer* flive = nullptr;
    TstyleLink* styleLink = nullptr;
    TdataLink* externalData = nullptr;
    TgobArray* g = nullptr;
    Tstylesetrec* ssr = nullptr;
    std::function<void()> onChanged;

private:
    void applyOne();
    void applyColumn(int option);
    void fire() const;
    int& indexOf(int option);
};

// The column-list index of a stored field; -1 when none matches.
int styleFieldIndex(const std::vector<TidItem>& items, const std::string& styleField);
