/*
 * Builds the script window in code and links its buttons to the script functions. Load and Save
 * first get a name from a file dialog and then move text between that file and the memo, while Run
 * takes the memo's text as it stands, saved or not. A failed save or run is reported in a message
 * box.
 */
#include "companions/script_editor/MacroTest.h"

#include <string>
#include <vector>

#include "companions/script_editor/p_macroScript.h"
#include "foundation/i_base_msgbox.h"
#include "platform/file_dialog.h"

namespace {

constexpr int kClientWidth = 643, kClientHeight = 306;

plat::FileDialogRequest scriptDialog(bool save) {
    plat::FileDialogRequest request;
    request.save = save;
    request.filters = {{"Quorvale script (*.QVscript)", "*.QVscript"}, {"Text file (*.txt)", "*.txt"}, {"Any file (*.*)", "*.*"}};
    request.defaultSuffix = save ? "Qvscript" : "QVscript";
    request.overwritePrompt = save;
    return request;
}

// An empty result means the dialog gave no file; load and save then leave everything as it was.
std::string chosenFile(bool save) {
    const std::vector<std::string> chosen = plat::chooseFiles(scriptDialog(save));
    return chosen.empty() ? std::string() : chosen.front();
}

}  // namespace

TmacroTestForm::TmacroTestForm() {
    setCaption("Quorvale script test");
    setBounds(0, 0, kClientWidth, kClientHeight);
    title = new plat::Label(this);
    title->setCaption("Script");
    memo = new plat::Memo(this);
    memo->setVerticalScrollBar(true);
    plat::Font mono;
    mono.name = "monospace";
    memo->setFont(mono);
    memo->setFontSize(12);
    loadButton = new plat::PushButton(this);
    loadButton->setCaption("Load");
    loadButton->onClick = [this](plat::Object*) { load(); };
    saveButton = new plat::PushButton(this);
    saveButton->setCaption("Save");
    saveButton->onClick = [this](plat::Object*) { save(); };
    runButton = new plat::PushButton(this);
    runButton->setCaption("Run");
    runButton->onClick = [this](plat::Object*) { run(); };
    // The layout uses all five controls, so it is run only once they exist.
    Resize();
}

void TmacroTestForm::Resize() {
    plat::Form::Resize();
    const int w = clientRect().width(), h = clientRect().height();
    title->setBounds(16, 16, 100, 17);
    // In a client area of 643 x 306 the memo is 609 x 217 and ends at 257, 16 above the Load
    // button at 273; its right edge, 625, is also that of Run.
    memo->setBounds(16, 40, w - 34, h - 89);
    loadButton->setBounds(16, h - 33, 75, 25);
    saveButton->setBounds(104, h - 34, 75, 25);
    runButton->setBounds(w - 75, h - 33, 57, 25);
}

void TmacroTestForm::load() {
    const std::string file = chosenFile(false);
    if (!file.empty()) memo->setText(loadScript(file));
}

void TmacroTestForm::save() {
    const std::string chosen = chosenFile(true);
    if (chosen.empty()) return;
    // The name may differ from the one chosen, so the error message gives the name actually used.
    const std::string file = scriptFileName(chosen);
    if (!saveScript(file, memo->text())) errmsg("The file could not be written: " + file);
}

void TmacroTestForm::run() {
    if (!runScript(memo->text())) errmsg("The script could not be run");
}
