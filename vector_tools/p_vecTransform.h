#pragma once
// Coordinate transforms of a whole layer (TvecTransform) and the state of the calibration
// page without a widget (TvecCalibState): the source, the control points, the typed values
// and the transformed copy it stores.
//
// Rules:
// - Every operation visits the objects in order with progress index * 100 / count, moves
//   every vertex of every part, then (all but Shift) unsets the label seed and remakes the
//   object's box; the layer's box is remade last (Shift moves it instead).
// - Bearings run clockwise from +y: atan2(dx, dy). Rotations of points (when not 0) and
//   texts are degrees, brought into 0..360.
// - TwoPoint with coincident source or target points changes nothing.
// - The calibration state stores a transformed copy; its source changes only through the
//   shift buttons of code 105, which move the loaded layer at once.
#include <array>
#include <memory>
#include <string>

#include "foundation/i_base_object.h"
#include "foundation/i_base_types.h"

class TgobArray;

class TvecTransform : public TqvObject {
public:
    ~TvecTransform() override;
    // The similarity that moves s1 onto t1 and s2 onto t2.
    void TwoPoint(TgobArray& g, double sx1, double sy1, double sx2, double sy2, double tx1, double ty1, double tx2,
                  double ty2);
    // Scales about s1 by factor and moves s1 onto t1; text heights scale too.
    void PointAndFactor(TgobArray& g, double sx1, double sy1, double tx1, double ty1, double factor);
    void Multiply(TgobArray& g, double factor) { PointAndFactor(g, 0, 0, 0, 0, factor); }
    // Clockwise by angle degrees about (x0, y0).
    void Rotate(TgobArray& g, double x0, double y0, double angle);
    void Shift(TgobArray& g, double dx, double dy);

private:
    template <class Move>
    void eachVertex(TgobArray& g, Move move, bool remakeBoxes);
};

// The unit factor of the multiply option: millimetres, centimetres, kilometres, feet, yards,
// US survey feet (1200/3937 m, the import's factor); custom (6) is the typed value.
double calibUnitFactor(int option);
constexpr int kCalibOptions = 7;
// The option captions, group "actions".
extern const char* const kCalibOptionTerms[kCalibOptions];

struct TcalibPoint {
    double sx = 0, sy = 0;  // source, map units
    double tx = 0, ty = 0;  // target, map units
};

class TvecCalibState {
public:
    explicit TvecCalibState(int code);
    ~TvecCalibState();

    // The layer taken over as source: its box remade when not valid, the control points
    // placed (101: A and B at a quarter and three quarters of the width, mid height; the
    // others A at the centre), each target its source.
    void setSource(std::unique_ptr<TgobArray> layer);
    // Loads "live", "select" or the files (two or more merged) through TvecSave.
    void load(const std::string& name, const TStringList& chosen);
    bool loaded() const { return g != nullptr; }
    TgobArray* layer() const { return g.get(); }

    // A typed coordinate of the current point's target in the user's linear unit; text
    // that is no number is ignored. For 103 and 104 the source follows.
    void typeX(const std::string& text);
    void typeY(const std::string& text);
    // The current point dragged to a map position (source moves, for 103-105 target too).
    void dragTo(double x, double y);
    // Point A snapped to the nearest vertex within snap (103-105), target := source; true
    // when a vertex was found.
    bool snapA(double snap);
    // The shift buttons of 105: the loaded layer moved at once, point A with it.
    void shiftRight(const std::string& text);
    void shiftUp(const std::string& text);
    void chooseOption(int option) { opt = option; }
    // A copy of the source transformed by the code's rule.
    std::unique_ptr<TgobArray> transformed(TvecTransform& transform) const;
    // Stores the transformed copy at a target; false when the store failed.
    bool save(const std::string& target);

    int code;
    int opt = 6;
    std::array<TcalibPoint, 2> pt{};
    int hitindex = 0;
    std::string value;  // the value field: factor (102, 103) or angle (104)
    TNotifyEvent onPercent;

private:
    void shift(double dx, double dy);
    void typed(const std::string& text, bool isX);
    std::unique_ptr<TgobArray> g;
};
