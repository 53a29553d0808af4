#pragma once
// The vector utility dialog frame's page (TvecDlg): the source button, "Refresh preview",
// "Save result as" or the save-back button in the left column, the preview of the loaded
// layers on the right, in a modeless, maximisable dialogue sized from the work area. The
// page shows the state of its frame (TvecFrame) and hands the clicks to it; the utility
// dialogs subclass it, fill the frame's hooks and place their controls from (x, y) down in
// onResize2.
//
// Rules:
// - Opened while useLive is set, the page hides the source button, shows the save-back
//   button in place of the save button and loads the live layer (its selection with
//   useSelect) 100 ms after it shows.
// - Closing the dialogue frees the page.
// - The preview draws every layer in one colour (pale yellow fill, the pen colour) without
//   a style set, else in the set's styles; the per-object hook decides what is drawn.
#include <memory>
#include <string>

#include "foundation/i_base_control.h"
#include "raster/i_Draw.h"
#include "vector_tools/p_vecFrame.h"

namespace plat {
class Timer;
}
class TpreviewBox;
class TQVbutton;
class TqvDialogue;
class Tstylesetrec;
class TvecOpenFileButton;
class TvecSaveFileButton;

class TvecDlg : public TqvControl {
public:
    TvecDlg();
    ~TvecDlg() override;
    TvecDlg(const TvecDlg&) = delete;
    TvecDlg& operator=(const TvecDlg&) = delete;

    // Makes the dialogue, lays the page out in it and shows it modelessly.
    void display();
    // The one click handler of the frame's controls and the live timer.
    void doClick(TObject* sender);
    // The preview fitted to the frame's box and drawn again.
    void initPreview() { frame.initPreview(); }
    // The pointer held inside the preview while a button is down on it (the window system
    // lets it only under X11), and let go at the release.
    void holdPointerInPreview();
    static void releasePointer();

    TvecFrame frame;
    TqvDialogue* dlg = nullptr;  // made by display
    TpreviewBox* preview;
    TdrawFile df;
    int xdivide;
    int x = 0, y = 0;  // the left column's layout cursor, below the source button
    Tstylesetrec* ssr = nullptr;  // the preview's style set; none: one colour
    TvecOpenFileButton* openBut;
    TvecSaveFileButton* saveBut;
    TQVbutton* refreshBut;
    TQVbutton* saveLiveBut = nullptr;  // only when opened on the live layer

protected:
    void Paint(plat::Canvas& canvas) override;

private:
    void layout();
    void drawPreview(plat::Canvas& canvas);
    void fitPreview();
    void objectSeen(TObject* sender);
    void showEnabled();
    void busy(bool on);

    std::unique_ptr<plat::Timer> livetimer;
};
