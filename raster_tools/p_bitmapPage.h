#pragma once
// What every bitmap utility page shares: its life in a non-modal dialogue of its own, sized
// and captioned by the page, and the page's column of controls left of its preview.
//
// Rules:
// - display makes the dialogue, which the caller keeps (TbitmapPages): the dialogue is the
//   page's parent and frees it with itself, so closing a dialogue frees its page and leaves
//   every other page as it was.
// - Texts go through os.wd with the page's group; messages through the reporting seam.
#include <initializer_list>
#include <string>

#include "foundation/i_base_control.h"
#include "foundation/i_base_records.h"

class TqvDialogue;
class TpreviewBox;

class TbitmapPage : public TqvControl {
public:
    explicit TbitmapPage(const std::string& textGroup);
    ~TbitmapPage() override;

    // Sizes the page (not scaled) and shows it in a new dialogue of its own size, with the
    // caption; the dialogue is the caller's to free, and frees the page with it.
    TqvDialogue* display(int width, int height, const std::string& caption, int dialogueWidth, int dialogueHeight);
    TqvDialogue* display(int width, int height, const std::string& caption) {
        return display(width, height, caption, width, height);
    }
    TqvDialogue* dialogue() const { return fdialogue; }

    // Places the controls and the preview; called on every resize.
    virtual void doLayout() = 0;

    TpreviewBox* preview;
    int xdivide = 0;  // width of the control column

protected:
    void Resize() override;
    void Paint(plat::Canvas& canvas) override;
    // The page's interface text of a term.
    std::string wd(const std::string& term) const;
    // Places the preview right of the column, 24 scaled pixels from the top.
    void placePreview();
    // The file types a file button offers, by their codes.
    static bSet fileTypes(std::initializer_list<int> types);

    std::string group;

private:
    TqvDialogue* fdialogue = nullptr;
};
