// The property writer: one change routed to the item editor and the bound definition list.
#include "style_ui/p_propEdit.h"

#include "foundation/i_base_os.h"

void TpropEdit::setProperty(const std::string& key, const std::string& value) {
    if (ed) ed->setproperty(key, value);
    if (!def) return;
    if (value.empty())
        Tos::clearKey(def, key);
    else
        Tos::WriteS(def, key, value);
}
