#pragma once
// QVmacro4test's window, "Quorvale script test": a memo for the script (a monospace face),
// and Load, Save and Run (p_macroScript). The memo grows with the window; Load and Save keep
// to its bottom left, Run to its bottom right.
#include <memory>

#include "platform/check_box.h"
#include "platform/form.h"
#include "platform/label.h"
#include "platform/text_field.h"

class TmacroTestForm : public plat::Form {
public:
    TmacroTestForm();

    plat::Label* title;
    plat::Memo* memo;
    plat::PushButton* loadButton;
    plat::PushButton* saveButton;
    plat::PushButton* runButton;

    void load();
    void save();
    void run();

protected:
    void Resize() override;
};
