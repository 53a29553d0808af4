#pragma once
// The rules of "Inherit attributes from other file" without a widget: the targets read from
// drawings, their columns merged, the snap distance, the kinds of sources that may give,
// and the inheritance itself over every target on each change.
//
// Rules:
// - A target takes from the first source polygon holding its seed point, else the first
//   source point that fits it, else the first source line that fits it, each kind only
//   while allowed; sources are searched in layer and object order.
// - Every run starts from the targets as read, so a target that no longer finds a source
//   loses what it took before; every target is visited, whatever a preview shows.
// - A run searches the sources through an index of their boxes built for it.
// - Values go by column name, only where the target's own layer has the column; the style
//   number's place goes into the band of the target's type.
// - A snap distance that is no number is 0.
#include <string>
#include <vector>

#include "foundation/i_base_types.h"
#include "vector/i_Dra_layers.h"

class Tgob;
class TgobArray;

class TvecInheritRules {
public:
    TvecInheritRules();

    // The sources: references to the caller's layers (the frame's); the targets go.
    void setSources(TgobArrays& sources);
    // The targets read from the drawings: the snap distance proposed from their extent,
    // the columns merged, then a run.
    bool chooseTargets(const TStringList& files);
    // The same with layers in hand (copies are taken).
    void setTargets(const TgobArrays& targets);
    // The snap distance typed in the user's linear unit.
    void typeSnap(const std::string& text);
    // The targets restarted from tg0 and inherited anew.
    void run();
    bool hasTargets() const { return tg0.getcount() > 0; }
    bool snapEnabled() const { return useLines || usePoints; }
    // Whether the target found a source in the last run.
    bool found(int layer, int index) const;
    // The targets as one layer: the only one as it stands, else merged into result.
    TgobArray& result(TgobArray& merged);

    // Copies one source's values, caption, style and id to the target.
    static void inheritAttributes(const Tgob& source, Tgob& target);

    double snap = 0;  // metres
    std::string snapText;
    bool usePolys = true, useLines = true, usePoints = true;
    TStringList fileList2;
    TgobArrays tg0, tg;

private:
    void harmonizeAttributes();
    const Tgob* findSource(Tgob& target);
    void proposeSnap();

    TgobArrays sourcesRef;
    std::vector<std::vector<bool>> foundFlags;
};
