#pragma once
// The state of the buffer zones dialog (TbufZones): the zone type, number and width with
// the engine settings they make, which controls are enabled, whether a typed width waits to
// be applied, and the run of the engine over the source into the result.
//
// Rules:
// - One row of kBufferTypes per zone type offered, with its engine code.
// - 1 to 20 zones. Type 4 unticks and disables "Result as lines" (polygons are made);
//   "Merge buffers of different objects" is enabled for types 1 and 3 only.
// - Typing a width that is a number only sets the engine's width and marks a refresh
//   pending; other text is ignored. Every other change runs the engine at once.
// - Widths from "default caption" are each object's caption read as a number, the fixed
//   width where the caption is not one; a column of that name is used as it stands.
#include <string>

#include "foundation/i_base_types.h"
#include "topology/p_buffer.h"

class TgobArrays;
class TvecLiveSite;

struct TbufferType {
    int code;
    const char* text;  // term of the group "actions"
};
extern const TbufferType kBufferTypes[4];

class TbufZones {
public:
    TbufZones();
    static constexpr int kMaxZones = 20;
    static constexpr const char* kCaptionField = "default caption";

    // The source merged into one layer: the fields list ("default caption", then the
    // columns), the controls enabled, the width read from its text (0 when not a number),
    // the engine run.
    void load(TgobArrays& layers);
    // --- the control events; each but typeWidth runs the engine ---
    void setFixed();
    void setFromData();
    void chooseField(int index);
    void chooseNumber(int index);
    void chooseType(int index);
    void setLines(bool ticked);
    void setMerge(bool ticked);
    void typeWidth(const std::string& text);
    // Runs the engine over the source into the result and clears the pending refresh.
    void refresh();
    // Runs the engine when a typed width waits, so that a destination takes it.
    void applyPending();
    // The zones into the live layer: "live append", "live" (in place of its objects) or
    // "select" (in place of its selection), a pending width applied first; redrawn.
    bool storeLive(TvecLiveSite& site, const std::string& word);

    TgobArray ga;  // the source
    TgobArray gb;  // the zones
    Tbuffer2 buf;
    int numOfBuffers = 1;
    int typeIndex = 0;
    std::string widthText;
    double width = 0;  // the fixed width in metres
    bool loaded = false;
    bool fixed = true;
    int fieldIndex = 0;
    TStringList fields;
    bool linesTicked = true, linesEnabled = false;
    bool mergeTicked = true, mergeEnabled = false;
    bool refreshPending = false;

private:
    // The source with each object's caption as its width (the fixed one where not a number)
    // in a column of the caption field's name.
    void captionWidths(TgobArray& work) const;
};
