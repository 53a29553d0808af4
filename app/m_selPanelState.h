#pragma once
// The selection panel's state and edits, free of widgets (TselState): what its fields show
// for the selected objects (one value, or the various state where they differ), where they
// lie, and the edits applied to every selected object.
//
// Rules:
// - The panel's caption is the first object's type word, or the count, a blank and the word
//   with "s" ("3 polygons"); the delete button's text likewise after "Delete ".
// - A multi-line caption is stored with "|" for each line break and shown with line breaks.
// - A pending edit (caption, justification, rotation) applies only the fields the user
//   changed since the panel was filled: an untouched field in the various state leaves each
//   object's own value.
// - A style chosen while the panel was opened for a new object also becomes the style set's
//   default for that object's type.
// - A number field that does not read as a number gives 0.
#include <string>
#include <vector>

class Tgob;
class Tstylesetrec;

struct TjustifyItem {
    const char* text;  // interface text, group "style"
    int id;
    bool textOnly;
};
// The justification list in its order.
const std::vector<TjustifyItem>& justifyItems();
// The row of the id among the items (the last row when the id is not listed).
int justifyRow(int id, bool forText);

// The layout in scaled pixels, top to bottom.
struct TselLayout {
    int captionTop = 0, captionHeight = 0, justifyTop = -1;
    int styleTop = 0, styleBottom = 0;
    int textPageTop = -1;
    int buttonsTop = 0, rotationTop = -1, deleteTop = 0;
    int zTop = -1, idTop = -1;
    int dataY = 0, fullHeight = 0;
    // The height with "Show more" off: the bottom of the style list plus 4.
    int shortHeight() const { return styleBottom + 4; }
};

class TselState {
public:
    static constexpr int titleHeight = 22, width = 300, createWidth = 325, createHeight = 150;
    static constexpr int maxAttributeHeight = 300;

    // Fills the shown values from the selection; multiLine from the preference.
    void fill(const std::vector<Tgob*>& selection, bool multiLine);
    // The layout for the options; textPageHeight and attributeHeight are natural heights.
    TselLayout layout(bool showZ, bool showId, int textPageHeight, int attributeHeight) const;

    static std::string caption(int count, int obType);
    static std::string deleteCaption(int count, int obType);
    static std::string storedCaption(const std::string& memoText);
    static std::string shownCaption(const std::string& stored);
    // A number as the user typed it (0 when it does not read).
    static double number(const std::string& text);
    // At most the decimals given, without trailing zeros.
    static std::string decimals(double value, int places);
    // The rotation shown while the controller turns one point: radians as degrees plus the
    // point's own rotation, one decimal.
    static std::string rotationText(double radians, double pointRotation);

    // --- edits, each on every selected object ---
    // The pending edits of the fields touched: caption (memo text while useMemo), the
    // justification id of non-text objects, the rotation of points.
    void applyPending(const std::vector<Tgob*>& selection, const std::string& editText, const std::string& memoText,
                      int justifyId, const std::string& rotation) const;
    // The style number; with isNew, also the set's default for the first object's type.
    // True when the default changed.
    static bool applyStyle(const std::vector<Tgob*>& selection, int number, bool isNew, Tstylesetrec* set);
    static void applyZ(const std::vector<Tgob*>& selection, const std::string& text);
    static void applyId(const std::vector<Tgob*>& selection, const std::string& text);

    // --- what the fields show ---
    int count = 0, obType = 0;
    bool useMemo = false;  // the multi-line memo in place of the one-line edit
    std::string captionText;
    bool captionVarious = false;
    int justifyId = 0;
    int styleNumber = 0;
    bool styleVarious = false;  // two or more styles: "EDIT STYLE" disabled
    std::string zText, idText, rotation;
    bool zVarious = false, idVarious = false;

    // --- what the user changed since filling ---
    bool captionTouched = false, justifyTouched = false, rotationTouched = false;
};
