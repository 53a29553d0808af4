#pragma once
// The "Actions" tab of the Data tool's record panel (TdataActionPage): the actions that suit
// the selection described by its inputs, each item carrying its action code; a click hands
// the page to onAction, whose owner carries the action out. The list is p_selectState's.
#include "data_ui/p_selectState.h"
#include "foundation/i_base_control.h"

class TlistBox;

class TdataActionPage : public TqvControl {
public:
    explicit TdataActionPage(plat::Control* aowner);
    // Rebuilds the list from the inputs; nothing to offer without an object.
    void reenter();
    int naturalHeight() const { return fheight; }
    // The chosen action's code; 0 when none.
    int chosenAction() const;

    TactionInputs inputs;
    TlistBox* listBox;
    TNotifyEvent onAction;

protected:
    void Resize() override;

private:
    int fheight = 0;
};
