#pragma once
// The style link of a layer or of the live layer (TstyleLink): which style of the style set
// each object is drawn with, how the layer is labelled, which style properties vary by data
// (seven property modifiers, p_modRec), whether it draws as smart boundaries, its selection
// criteria, and the style numbers met in the last draw.
//
// Style options ("style option" key): "internal" (the stored number), "one style:" + number
// (every object of that number's type), "number by data:" + field and "name by data:" +
// field (field a column of the layer or "external:" + a column of the external table), and
// "mastermap" (as internal). A style number is the number found modulo 10000 plus the band
// of the object's type: 20000 points, 10000 lines, 30000 texts, 0 any other. A "one style"
// number the set lacks turns the link internal for good; a name the set lacks, and an empty
// one, give the set's first style; a value that is no number gives 0 in the band.
//
// Keys of the layer's section, as saveToIni writes them and in this order: "style option"
// (always), "smart boundary" (when set), "label option" (unless "default caption"),
// "multi-label centred" (after a "multiple" option), then only with labels: "label drop in",
// "label drop out", "x offset", "y offset" (two decimals, each when not its default),
// "label hidden", "label style"; the six modifier definitions and "modify hide edge=yes";
// then the criteria lines. Numbers use a point; colours the style manager's names.
// Opacities are held to 0..100 as they are read.
//
// External data: the link reads the external table through the owner's data link only; the
// members of p_styleLink_external.cpp are that seam, and answer as for a layer without one
// (no field, no row, no value) until the data link is built.
//
// applyStyle loads a style only when the number or the type changes (texts always reload);
// the style numbers met in view are kept in stylesUsed, decimal texts in order of meeting.
// The id-to-style list's answer for an object is kept by the object's position while its link
// value stays; a list made again and a new style option forget every kept answer.
#include <array>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "foundation/i_base_ini.h"
#include "foundation/i_base_object.h"
#include "foundation/i_base_types.h"
#include "project/p_criteria.h"
#include "project/p_idStyles.h"
#include "project/p_modRec.h"

class TdataLink;
class Tgob;
class TgobArray;
class Tlayer;
class Tlivelayer;
class Tstyledef;
class Tstylesetrec;
class Tview;

// The file of a data link's table; empty for none (part of the seam).
std::string dataLinkFile(const TdataLink* link);

class TstyleLink : public TqvObject {
public:
    // Style options.
    static constexpr int internal = 0, oneStyle = 1, numberByData = 2, nameByData = 3, mastermap = 4;
    // Label style options.
    static constexpr int ownCaption = 0, labelStyle = 1, labelCircles = 2;
    static constexpr double defaultDropOut = 10000000;

    TstyleLink();
    ~TstyleLink() override;
    TstyleLink(const TstyleLink&) = delete;
    TstyleLink& operator=(const TstyleLink&) = delete;

    // Empties the modifiers, criteria, caches and label lists and resets the options; the
    // offsets, multi-label centring, boundary definition and label style stay.
    void clear();
    // Forgets the external id-to-style cache.
    void refresh() { IdStyleList.clear(); }
    // The values of the external column labelField, empty without external data or column.
    void refreshExternalCaptions(TStringList& list, const std::string& labelField);
    // Labels show at the project map's scale: drop in <= scale < drop out, unless hidden.
    bool getlabelvis() const;
    // The objects' own labels are drawn: visible at the scale, with a label option.
    bool labelsShown() const { return getlabelvis() && labelOption != 0; }
    // The name of style number id in ssr; empty when the set has no such number.
    std::string stylename(int id) const;
    int getStyleNumber(Tgob& g);
    // The style's name, or the unknown-style text and the number in brackets.
    std::string getStyleName(Tgob& g) { return styleNameOf(getStyleNumber(g)); }
    std::string styleNameOf(int n) const;
    // The distinct styles of the owner's objects with their numbers as objects and their
    // counts in styleCnt.
    void getStyleNames(TStringList& list, bool selectedOnly);
    void prepareToDraw(TgobArray& g);
    // Loads the object's style into fsd; false when the object is not to be drawn.
    bool applyStyle(Tgob& g, bool forLabels, bool inView);
    // Records in stylesUsed the styles of the objects of g in the view, drawing nothing.
    void getInView(Tview& view, TgobArray& g);

    void saveToIni(TStringList& list) const;
    void loadFromIni(const std::string& group, const TQVini& ini);
    // Keys it does not know are ignored.
    void setProperty(const std::string& key, const std::string& value);
    void setProperties(const TStringList* list);

    // --- what the modifiers and the labels read of the external table (the seam) ---
    // The index of a field of the external table; -1 without one.
    int externalField(const std::string& name) const;
    // Positions the object's external row, once per applyStyle (externalFound: the row was
    // reached in this call); false without one.
    bool externalRow(Tgob& g);
    // The value of column col in the object's external row; empty without a row.
    std::string externalRowValue(Tgob& g, int col);
    // The object's position in the data link's index of link values; -1 without one.
    int externalIndexRow(Tgob& g) const;

    // --- owner and style set ---
    Tlayer* layer = nullptr;          // the owning layer, not owned
    Tlivelayer* livelayer = nullptr;  // the owning live layer, not owned
    Tstylesetrec* ssr = nullptr;      // not owned
    TdataLink* externalData = nullptr;  // the owner's, not owned
    Tcriteria criteria;

    // --- style option ---
    int styleOption = internal;
    std::string styleField;
    int styleValue = 0;
    int styleValueType = 6;
    bool styleExternal = false;
    int idcol = -1;
    TStringList IdStyleList;  // link value=style value

    // --- labels ---
    int labelOption = 0;
    std::string labelField;
    TStringList labelFields;  // "multiple": text with the choice code as object
    std::vector<TStringList> ExtLabelFields;
    bool multiLabelCentred = false;
    int labelStyleOption = ownCaption;
    std::unique_ptr<Tstyledef> labelSd;
    bool labelHidden = false;
    double labeldropin = 0, labeldropOut = defaultDropOut;
    double offsetXmm = 0, offsetYmm = 0;
    double labelDiameter = 10;
    TColor labelCircleColour = 16777215, labelCircleColour2 = 16777215;
    int labelCircleopacity = 100;
    TStringList ExternalCaptions;

    // --- modifiers and boundaries ---
    std::array<std::unique_ptr<TmodRec>, kModSlots> fmods;
    bool usesMods = false;
    std::string boundaryDef;  // "smart boundary=" + definition, or empty

    // --- drawing caches ---
    Tstyledef* fsd = nullptr;  // the owner's
    int lastStyle = -1, lastType = -1;
    double lastrotation = -1, lastTextHeight = 0, lastPointHeight = 0;
    TStringList stylesUsed;
    std::vector<int> styleNumbersPresent;
    std::vector<int> styleCnt;
    bool notDraw = false;
    bool externalFound = false;
    std::string unknownStr;
    std::string importedStyles;

private:
    // The number before the band: stored, fixed or read from data. Listing positions the
    // external row for the number itself and takes the stored number for every other option.
    int bareStyleNumber(Tgob& g, bool listing);
    // What the id-to-style list answers for a link value: its entry (-1 for none) and the
    // entry's style value as a number.
    struct TlistAnswer {
        int entry = -1;
        int number = 0;
    };
    // An answer kept for the object at a position, while its link value stays the same.
    struct TkeptAnswer {
        bool valid = false;
        std::string linkValue;
        TlistAnswer answer;
    };
    // A data value of the object for options 2 and 3 (empty when it has none): from its own
    // column, the external row itself (viaRow) or the id-to-style list.
    std::string styleData(Tgob& g, bool viaRow);
    // The id-to-style list's answer for the object, kept by its position for later draws.
    TlistAnswer listAnswer(Tgob& g);
    TlistAnswer answerOf(const std::string& linkValue) const;
    // The table of IdStyleList, made again; every kept answer forgotten.
    void indexIdStyles();
    void noteUsed(int n);
    // The label keys of the current and the version-3 form.
    void loadLabelKeys(const std::string& group, const TQVini& ini);
    void loadOldLabelKeys(const std::string& group, const TQVini& ini);
    void setStyleOption(const std::string& value);
    void setLabelOption(const std::string& value);
    void setLabelStyle(const std::string& value);
    void setModifier(int slot, const std::string& value);
    std::string labelOptionText() const;
    std::string labelStyleText() const;
    // Step 3 and 5 of prepareToDraw for the external table: the index and the style cache;
    // true when the id-to-style list was made again.
    bool prepareExternal();
    std::string externalLinkValue(Tgob& g) const;

    std::unordered_set<int> used_;  // the numbers in stylesUsed
    int lastUsed_ = -1;             // the number last noted
    TidStyles idStyles_;
    int indexedIdStyles_ = 0;  // the lines of IdStyleList that idStyles_ was made from
    std::vector<TkeptAnswer> kept_;  // by the objects' positions (Tgob::index)
};
