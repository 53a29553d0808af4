#pragma once
// The fixture of the property editors' tests: a set bound to the item editor's routing, with
// every line written recorded in order on its way to the record.
#include <memory>
#include <string>
#include <vector>

#include "foundation/i_base_units.h"
#include "style/i_styledef.h"
#include "style_ui/p_styleItemState.h"
#include "style_ui/tests/style_ui_fixture.h"

class StyleEditorTest : public StyleUiTest {
protected:
    // Records each line and hands it on to the item editor's routing.
    struct Recorder : TpropReceiver {
        explicit Recorder(TstyleItemState& item) : item(item) {}
        void setproperty(const std::string& key, const std::string& value) override {
            lines.push_back(key + "=" + value);
            item.setproperty(key, value);
        }
        TstyleItemState& item;
        std::vector<std::string> lines;
    };

    void SetUp() override {
        StyleUiTest::SetUp();
        units->PaperUnits = 4;  // millimetres
        item.ed.ed = &recorder;
    }
    // Binds the style of that number of a set of the store text.
    Tstyledef* open(const std::string& text, int number) {
        set = setOf(text);
        item.setSSR(set.get());
        item.setSR(set->getrec(set->IndexOf(number)));
        recorder.lines.clear();
        return item.sd;
    }
    std::string stored(const std::string& key) const {
        return Tos::ReadS(&item.fsr->a, key, "");
    }
    bool holds(const std::string& key) const { return Tos::IndexOfKey(&item.fsr->a, key) >= 0; }
    const std::vector<std::string>& written() const { return recorder.lines; }

    std::unique_ptr<Tstylesetrec> set;
    TstyleItemState item;
    Recorder recorder{item};
};
