#pragma once
// The selection panel (TselOptions): the floating panel at the map view's top left that
// shows and edits the properties of the live layer's selection: caption (one line, or
// several stored with "|"), justification, style, a point's rotation, z and the object id;
// it deletes the selection and saves it to a drawing file. The state and the edits are
// TselState's (m_selPanelState).
//
// Rules:
// - Caption, justification and rotation apply 1000 ms after the last change, to every
//   selected object, only the fields changed; z and a style at once, a style while isNew
//   also as the default of its type.
// - Change events are ignored while the panel fills its fields (supress).
// - A selection naming objects the live layer no longer holds is neither shown nor edited.
// - A text object shown first brings the text object page (TtextEdit) below the style list;
//   its changes redraw the live layer, and a new height becomes the live layer's height for
//   its next text.
// - With "Show more", the attribute editor (TQVgobEntry) below the fields edits the columns
//   of every selected object at once; its changes redraw the live layer.
// - Made as a child of the map view, it binds the view's selection-panel calls
//   (TmapViewPanels) and the controller's box and rotation callbacks; freed with the view.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/m_selPanelState.h"
#include "foundation/i_base_control.h"
#include "platform/rect.h"

class TMapPanel2;
class TcomboBox;
class TcomboStyle;
class Tedit;
class Tgob;
class Tmemo;
class TQVbutton;
class TQVgobEntry;
class TrgnUI;
class TtextEdit;
namespace plat {
class Canvas;
class DelayTimer;
}  // namespace plat

class TselOptions : public TqvControl {
public:
    // What the timer applies: 0 caption, justification and rotation; 2 the object id (the
    // attribute editor writes its edits itself).
    static constexpr int tagCaption = 0, tagId = 2;
    // The title-bar boxes.
    enum Box { noBox = -1, moreBox = 1, binBox = 2, closeBox = 3, saveBox = 4, multiBox = 5 };

    explicit TselOptions(TMapPanel2& view);
    ~TselOptions() override;

    // Fills the panel for the controller's selection of value objects; 0 hides it.
    void setcnt(int value);
    // The change handler of every field and of the timer.
    void doClick(TObject* sender);
    // The controller turning the selection.
    void doUpdate(Tgob& first);
    void deleteSelection();
    void saveSelection();
    // The box at the point of the panel.
    Box boxAt(int x, int y) const;
    void pressBox(Box box);

    TrgnUI& ui;
    int fcnt = 0, obType = 0;
    bool isNew = false;
    bool supress = false;
    bool showMore = true, multiLine = false;
    int timerTag = tagCaption;
    Tedit* capedit = nullptr;
    Tmemo* capMultiEdit = nullptr;
    TcomboBox* JustifyBox = nullptr;
    TcomboStyle* styleBox = nullptr;
    Tedit* rotEdit = nullptr;
    Tedit* zEdit = nullptr;
    Tedit* idEdit = nullptr;
    TQVbutton* delBut = nullptr;
    TQVbutton* styleBut = nullptr;
    TtextEdit* te = nullptr;  // the text object page
    TQVgobEntry* ge = nullptr;  // the attribute editor
    std::unique_ptr<plat::DelayTimer> timer;  // 1000 ms: the pending edits applied
    TselState state;
    std::string caption;
    // "EDIT STYLE": the style chosen in the list, by its number, to be edited.
    std::function<void(const std::string& id)> onEditStyle;
    int h0 = 22;

protected:
    void Paint(plat::Canvas& canvas) override;
    void Resize() override;

private:
    std::vector<Tgob*> selected() const;
    void fillFields();
    // Loads the text object page with the first selected object when it is a text.
    void fillTextPage(const std::vector<Tgob*>& selection);
    void place();
    void applyTimer();
    void chooseStyle();
    void editStyle();
    void redrawLive();
    int sp(double pixels) const;
    // The boxes of the title bar as they are painted.
    plat::Rect boxRect(Box box) const;

    TMapPanel2& view_;
    TselLayout layout_;
};
