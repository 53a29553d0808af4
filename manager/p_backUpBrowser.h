#pragma once
// The back-up browser (TBackUpBrowser): the live layer's undo back-ups listed newest first
// with their age and time, the selected one drawn in a preview in the live layer's style
// set, "Save as" for it, and "Clear all back-ups". The list is read again every second
// (the ages change), keeping the selected row; the preview is not reloaded then.
//
// Rules:
// - execute is true only for OK with a back-up selected (findex its number); "Clear all
//   back-ups" deletes them and gives false; the caller restores.
// - "Save as" writes the loaded back-up through the drawing writer's temporary and rename.
#include <memory>
#include <string>
#include <vector>

#include "foundation/i_base_control.h"

class Tlivelayer;
class TgobArray;
class TlistBox;
class TpreviewBox;
class TQVdlg;
class TvecSaveFileButton;
namespace plat {
class Timer;
}

class TBackUpBrowser : public TqvControl {
public:
    TBackUpBrowser(plat::Control* aowner, Tlivelayer& live);
    ~TBackUpBrowser() override;

    bool execute();
    // The list read again from the back-ups; with keep, the same row selected again.
    void fill(bool keep);
    // Selects the row (-1 none): findex, the loaded back-up and the preview follow.
    void select(int row);
    bool saveAs(const std::string& filename);
    // What execute does with the dialog's result (1 OK, 7 "Clear all back-ups").
    bool finish(int result);
    const TgobArray& loaded() const { return *g; }

    TQVdlg* dlg = nullptr;
    std::unique_ptr<TgobArray> g;
    TpreviewBox* preview;
    TlistBox* listBox;
    int findex = -1;
    TvecSaveFileButton* saveBut;
    std::unique_ptr<plat::Timer> timer;

protected:
    void Paint(plat::Canvas& canvas) override;
    void Resize() override;

private:
    void drawPreview(plat::Canvas& canvas);
    Tlivelayer& live_;
    std::vector<int> numbers_;  // the back-up number of each row
};
