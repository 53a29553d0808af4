#pragma once
// What the text object page of the selection panel shows and changes, without widgets
// (TtextObjectState): the shown text object's justification, height and clockwise rotation,
// copied to the other selected text objects of its layer.
//
// Rules:
// - Loading a text that is not stretched, with at least two points, sets its rotation from
//   its baseline (first point to second, degrees clockwise from east); nothing else changes.
// - A height is taken when it reads as a number above 0 (in the ground unit, kept in
//   metres); a rotation when it reads as a number from -360 to 360. Anything else is ignored
//   and the object stays as it was.
// - A new rotation turns the shown object's baseline about its first point, keeping its
//   length; the other objects take the values only, their points stay.
// - Copying reaches the selected (state 3) text objects of fga other than the shown one;
//   without fga only the shown object changes.
#include <functional>
#include <string>
#include <vector>

#include "style_ui/p_propValues.h"

class Tgob;
class TgobArray;

class TtextObjectState {
public:
    static constexpr int kStretched = 1000;

    TtextObjectState();

    void setG(Tgob* value);
    const std::vector<TcodeItem>& hItems() const { return fh; }
    const std::vector<TcodeItem>& vItems() const { return fv; }
    int hIndex() const;
    int vIndex() const;
    std::string heightShown() const;
    std::string rotationShown() const;
    bool rotationEnabled() const;

    // Each returns whether the objects changed.
    bool chooseH(int index);
    bool chooseV(int index);
    bool setHeight(const std::string& text);
    bool setRotation(const std::string& text);

    Tgob* fg = nullptr;
    TgobArray* fga = nullptr;
    // A height taken: the live layer keeps it for its next new text.
    std::function<void(double metres)> onHeight;

private:
    void propagate();
    std::vector<TcodeItem> fh, fv;
};
