#pragma once
// The terrain shading dialog's page (T3Dbitmap) on the T3dDlg frame: option 0 "Create bitmap
// representation of 3D surface" renders a surface as a shaded relief image; option 1 "Apply
// surface shading to bitmap image" shades a calibrated image with it, keeping its size and
// place. Its state is T3dShading's; the renderer is the frame's.
//
// Rules:
// - Every setting goes to the renderer at once and enables "Refresh preview"; the colour
//   choice reaches it at the next preview.
// - Over an image every colour byte is the darker of the image's and the shading's; the area
//   outside the image previews white.
// - Images are saved with their world file (and GeoTIFF tags for a TIFF).
// - The preview's coordinate readout is followed by the height under the cursor.
#include <memory>
#include <string>

#include "platform/bitmap.h"
#include "vector_tools/p_3dDlg.h"
#include "vector_tools/p_3dShading.h"

class TcheckBox;
class TcolourButton;
class TcomboBox;
class Tedit;
class Tslider;
class Tview;

class T3Dbitmap : public T3dDlg {
public:
    explicit T3Dbitmap(int option);
    ~T3Dbitmap() override;

    // The surface or image chosen, as its button's result gives it.
    bool openSurface(const std::string& file);
    bool openImage(const std::string& file);
    // The result written to the file; false, after the message, when it was not.
    bool saveTo(const std::string& file);

    T3dShading state;
    TcheckBox *altBox, *slopeBox, *directionBox, *standardBox, *defaultbox, *simpleBox, *rangeBox;
    Tslider *altSlider, *slopeSlider, *directionSlider;
    TcomboBox* resBox = nullptr;
    TcomboBox* rangeCombo;
    Tedit *minZedit, *maxZedit;
    TcolourButton *minColBut, *maxColBut;
    TopenFileButton* openBut2 = nullptr;
    TopenFileButton* styleBut;
    plat::Bitmap bm;  // the loaded image, 24-bit
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0, mp = 0;

protected:
    void Paint(plat::Canvas& canvas) override;

private:
    void clicked(TObject* sender);
    void showEnabled();
    void toRenderer();
    void drawPreview(plat::Canvas& canvas);
    void doResize2();
    // The surface rendered unclipped on a 24-bit image of the size centred on (cx, cy).
    plat::Bitmap rendered(int width, int height, double cx, double cy, double metres);

    plat::Bitmap temp;
};

// Registers the page as the maker of "T3Dbitmap", its option the dialog's argument.
void registerT3DbitmapDialog();
