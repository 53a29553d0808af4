#pragma once
// The object attribute editor (TQVgobEntry): one record-form field per attribute column of
// an object's layer, stacked in a scroll box; given the layer too, it edits every selected
// object of the layer at once, a field whose values differ showing the "various" look. Its
// rules (defaults, mixed columns, writing) are p_gobEntryState's.
#include <vector>

#include "foundation/i_base_control.h"

class TentryField;
class Tgob;
class TgobArray;
class TVscrollControl;

class TQVgobEntry : public TqvControl {
public:
    explicit TQVgobEntry(plat::Control* aowner);
    ~TQVgobEntry() override;

    Tgob* g() const { return fgob; }
    // Rebuilds the fields for the object's values (completed with the column defaults).
    void setgob(Tgob* gob);
    TgobArray* ga() const { return flayer; }
    // Marks the fields whose values differ between the layer's selected objects.
    void setga(TgobArray* layer);
    // Twice the edge plus the fields' heights; 0 without columns.
    int naturalHeight() const { return fnaturalHeight; }
    const std::vector<TentryField*>& fieldList() const { return fields; }

    TNotifyEvent onChanged;

protected:
    void Resize() override;

private:
    void clearFields();
    void edited(TentryField& field);
    void layout();

    Tgob* fgob = nullptr;
    TgobArray* flayer = nullptr;
    TVscrollControl* box;
    std::vector<TentryField*> fields;
    std::vector<int> selection;
    int fnaturalHeight = 0;
    bool inLayout = false;
};
