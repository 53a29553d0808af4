#pragma once
// The file page (Tfilepage) of the items whose content comes from a file: rich text, a
// metafile, an image or a Word document. The open button picks the file (the shared picker
// with preview), "Embed file" keeps the file's content in the item's own definition, and the
// preview draws the item within its margins, outlined in dotted green when it has any.
//
// Rules:
// - The item's file types choose the picker's default type and the data edited
//   (filePageKind).
// - A chosen file that does not exist changes nothing; without an item, or an item without
//   the data edited, the choice is reported ("fselected", "rtfData", "imageData") and nothing
//   is loaded.
// - A Word document loads no picture and is previewed as "No preview available".
#include <string>
#include <vector>

#include "controls/i_Edit.h"
#include "layout/p_filePageRules.h"

class TcheckBox;
class TpageItem;
class TpreviewBox;
class TvecOpenFileButton;

namespace plat {
class Canvas;
struct Rect;
}  // namespace plat

// The item's inner box on the preview's canvas, outlined in dotted green when it has margins.
plat::Rect previewInnerBox(const TpreviewBox& preview, const TpageItem& item);
void outlineInnerBox(plat::Canvas& canvas, const plat::Rect& box, const TpageItem& item);
// Sizes the preview's image to the item at the screen's pixels a millimetre and redraws it.
void sizePreviewToItem(TpreviewBox& preview, const TpageItem& item);

class Tfilepage : public TownedControl {
public:
    Tfilepage(TObject* aowner, const std::vector<int>& fileTypes);
    ~Tfilepage() override;

    void setSelected(TpageItem* item);
    // Loads the file into the item, when it exists.
    void setname(const std::string& file);
    const std::string& filename() const { return fname; }
    void refreshPreview();
    const TfilePageKind& kind() const { return fkind; }

    TpreviewBox* preview;
    TcheckBox* embedBox;
    TvecOpenFileButton* openBut;

protected:
    void Paint(plat::Canvas& canvas) override;
    void Resize() override;

private:
    void embedClicked();
    void drawPreview(plat::Canvas& canvas);

    TfilePageKind fkind;
    std::string fname;
    TpageItem* fselected = nullptr;
};
