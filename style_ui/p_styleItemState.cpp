// The routing of one style's changes: record first, then the resolved style, the preview,
// the tab caption and the owner.
#include "style_ui/p_styleItemState.h"

#include "foundation/i_base_os.h"
#include "style/i_style.h"
#include "style/i_styledef.h"
#include "style/i_styleset.h"

// Keeps a record of a style set bound and its resolved style in step with it. setItem finds the
// record by kind and name and hands it to setSR, which also points the shared writer ed at it;
// page edits come back through setproperty. Binding, reopening and editing all lead to resolve,
// which needs both ssr and fsr and otherwise leaves sd as it was, so the set has to be given
// before the record.
TstyleItemState::TstyleItemState() { ed.ed = this; }

void TstyleItemState::resolve() {
    if (!ssr || !fsr) return;
    sd = &ssr->apply(*fsr);
    sd->ssr = ssr;
}

void TstyleItemState::setSR(Tstylerec* value) {
    fsr = value;
    ed.sr = value;
    if (!fsr) {
        sd = nullptr;
        return;
    }
    resolve();
}

bool TstyleItemState::setItem(const std::string& name, int obtype) {
    fname = name;
    if (!ssr) return false;
    const int at = ssr->IndexOf(obtype, name);
    if (at < 0) return false;
    setSR(ssr->getrec(at));
    return true;
}

void TstyleItemState::reopen() { resolve(); }

void TstyleItemState::setproperty(const std::string& key, const std::string& value) {
    if (!ssr || !fsr || !sd) return;
    if (value.empty()) {
        sd->revert(key);
        Tos::clearKey(&fsr->a, key);
    } else {
        sd->setProperty(key, value);
        Tos::WriteS(&fsr->a, key, value);
    }
    resolve();
    if (withPreview && onPreview) onPreview();
    if (key == "name" && onNameChanged) onNameChanged(value);
    if (onChanged) onChanged(nullptr);
}

bool TstyleItemState::modified() const {
    if (!fsr) return false;
    const bool basedOnLine = Tos::IndexOfKey(&fsr->a, "based on") >= 0;
    // A "based on" line alone gives 1 > 1, not modified; with a name line added it is 2 > 1,
    // modified. Without "based on" a single line is enough.
    return fsr->a.count() > (basedOnLine ? 1 : 0);
}

bool TstyleItemState::scaleListShown() const { return sd && sd->sizeOnTheGround && sd->obType != 20; }

int TstyleItemState::obType() const { return fsr ? fsr->obType : 0; }
