#pragma once
// The program's file picker with a preview (TFilePickerPlus): the own file picker with a
// TfilePreview in its preview box; the one shared instance fileLinks; and the browse buttons
// (TvecOpenFileButton, TvecSaveFileButton) whose browse runs fileLinks in place of the
// desktop's dialog.
//
// - The preview is on while the allowed or default types include a type the panel shows
//   (previewMode), and off after the dialog ends.
// - A pick is previewed 20 ms later, unless another pick or the end of the dialog came first;
//   in the open modes OK stays disabled until the preview found the file valid.
// - fileLinks is made on first need and kept until the end of the run (freeFileLinks).
#include <memory>
#include <string>

#include "controls/i_filebutton.h"
#include "controls/i_filepicker.h"
#include "exchange/p_vecFile_preview.h"

class TfilePreview;

class TFilePickerPlus : public TfilePicker {
public:
    // Without owner, on the main form.
    explicit TFilePickerPlus(plat::Control* owner = nullptr);
    ~TFilePickerPlus() override;

    TfilePreview* fp;  // the preview panel, a child of the picker

private:
    void filterChanged();
    void sizeChanged();
    void filePicked();
    void finished();
    // The delayed step of a pick: the preview of the file and the OK button.
    void previewPicked();
    void enableOk();

    TpendingPreview pending;
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
};

// The shared picker, made on first need without owner.
extern TFilePickerPlus* fileLinks;
TFilePickerPlus& sharedFileLinks();
// Frees fileLinks at the end of the run (nothing when there is none).
void freeFileLinks();

// The open-file button whose browse runs fileLinks.
class TvecOpenFileButton : public TopenFileButton {
public:
    TvecOpenFileButton(plat::Control* owner, const std::string& group, int defaulttype, const bSet& filter);

private:
    // Runs the shared picker with the button's types, name and options; true on a choice.
    bool pick();
};

// The same in save mode, with the save glyph.
class TvecSaveFileButton : public TvecOpenFileButton {
public:
    TvecSaveFileButton(plat::Control* owner, const std::string& group, int defaulttype, const bSet& filter);
};
