#pragma once
// The modify page (TmodPage) over TmodifyImage: operation 15 removes specks ("Clean"), 17
// sharpens with a grey-scale file, 16 and 18 load their files and change nothing. The page
// builds the operation's buttons, shows the image, and saves the result.
#include <memory>
#include <string>

#include "controls/i_previewstate.h"
#include "raster_tools/p_bitmapPage.h"

class Tbutton;
class TmodifyImage;
class TvecOpenFileButton;
class TvecSaveFileButton;

class TmodPage : public TbitmapPage {
public:
    TmodPage();
    ~TmodPage() override;

    // Builds the operation's buttons and shows the page, 1000 x 800, captioned by its name.
    TqvDialogue* display(int code);
    void setOption(int code);
    void doLayout() override;

    // The buttons' results.
    bool openFirst(const std::string& filename);
    bool openGrey(const std::string& filename);
    bool openChannel(int channel, const std::string& filename);  // 1 green, 2 blue
    bool runAction();
    bool saveTo(const std::string& filename);

    int option = 0;
    TvecOpenFileButton* openBut = nullptr;
    TvecOpenFileButton* openBut1 = nullptr;
    TvecOpenFileButton* openBut2 = nullptr;
    Tbutton* execBut = nullptr;
    TvecSaveFileButton* saveFileBut;
    std::unique_ptr<TmodifyImage> work;
    std::string fname1, fname2;

protected:
    void Paint(plat::Canvas& canvas) override;

private:
    void reenter();
    void redrawImage(plat::Canvas& canvas);
    void updateSave();

    TPreviewState state;
};
