#pragma once
// The tool chooser (TQVtools): a column of state buttons, one per tool, each showing its
// tool's cursor as its icon; the button of the selected tool is down. A tool id that
// matches no button shows none selected.
#include <memory>
#include <string>
#include <vector>

#include "foundation/i_base_control.h"

namespace plat {
class Bitmap;
}
class Tbutton;

class TQVtools : public TqvControl {
public:
    explicit TQVtools(plat::Control* aowner);
    ~TQVtools() override;

    // A button for the tool, placed at the next resize.
    void add(int tool, const std::string& caption);
    int tool() const { return ftool; }
    // Selects by id; fires nothing.
    void setTool(int value);
    int Naturalheight() const;
    Tbutton* button(int index) const { return tools.at(static_cast<std::size_t>(index)).button; }

    TNotifyEvent onTool;
    int itemHeight;

protected:
    void Resize() override;

private:
    struct Ttool {
        std::string caption;
        Tbutton* button;
        int tool;
        std::unique_ptr<plat::Bitmap> icon;
    };
    std::vector<Ttool> tools;
    int ftool = 0;
};
