#pragma once
// TeditPlus: a Tedit with a small "A" button at its right that opens the character picker;
// the picked character is typed into the edit at the caret (the clipboard is not used).
//
// onChange fires on every change, focus entry and key release, unless onFinish is set;
// onFinish fires when the edit loses the focus, and Return then moves the focus away.
#include <string>

#include "controls/i_Edit.h"
#include "foundation/i_base_types.h"

class Tedit;
class TQVbutton;

class TeditPlus : public TownedControl {
public:
    explicit TeditPlus(TObject* aowner);

    std::string getText() const;
    // Fires no onChange.
    void setText(const std::string& value);
    int fontsize() const { return ffontsize; }
    void setSize(int points);
    bool enabled() const { return fenabled; }
    void setenabled(bool value);

    Tedit* edit;
    TQVbutton* button;
    TNotifyEvent onChange, onClick, onFinish;

protected:
    void Resize() override;

private:
    void change();
    void pickCharacter();

    int ffontsize = 0;
    bool fenabled = true;
};
