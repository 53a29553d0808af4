/*
 * Turns a click action into its project-file lines and back. Writing picks the text by option
 * number, then adds the prefix; reading tries the same words in turn and fills the caller's
 * action. The words are spelled out separately on both sides, so a change to one needs the same
 * change in the other.
 */
#include "project/p_projectClick.h"

#include "foundation/i_base_text.h"

namespace {

std::string afterColon(const std::string& value) {
    const std::size_t colon = value.find(':');
    // Later colons stay in the result: "url:a:b" gives "a:b", while "url" alone gives an empty
    // field.
    return colon == std::string::npos ? std::string() : value.substr(colon + 1);
}

// The "on click" value of an action; empty for none.
std::string onClickText(const TclickAction& action, bool hasExternal) {
    switch (action.option) {
        case 1: return "internal";
        case 2: return hasExternal ? "external" : "";
        case 3: return hasExternal ? "both" : "internal";
        case 4: return hasExternal ? "access form:" + action.accessForm : "internal";
        case 5: return "exe:" + action.field;
        case 6: return "url:" + action.field;
        case 7: return "file:" + action.field;
        default: return {};
    }
}

}  // namespace

void writeClickKeys(TStringList& list, const TclickAction& action, bool hasExternal) {
    const std::string onClick = onClickText(action, hasExternal);
    if (!onClick.empty()) list.add("on click=" + onClick);
    // A prefix left in the action under another option is not written.
    if (action.urlPrefix.empty() || (action.option != 5 && action.option != 6)) return;
    list.add("url prefix=" + (action.option == 5 ? replaceAll(action.urlPrefix, " ", "~") : action.urlPrefix));
}

// Only the members of the matched option are set: reading "file:NAME" gives option 7 and field
// "NAME" but keeps an earlier urlPrefix.
void readClickKeys(const std::string& onClick, const std::string& urlPrefix, bool hasExternal, TclickAction& action) {
    const auto begins = [&](const char* word) { return onClick.starts_with(word); };
    if (onClick == "internal") {
        action.option = 1;
    } else if (onClick == "external" && hasExternal) {
        action.option = 2;
    } else if (onClick == "both" && hasExternal) {
        action.option = 3;
    } else if (begins("access form") && hasExternal) {
        action.option = 4;
        action.accessForm = afterColon(onClick);
    } else if (begins("exe")) {
        action.option = 5;
        action.field = afterColon(onClick);
        action.urlPrefix = replaceAll(urlPrefix, "~", " ");
    } else if (begins("url")) {
        action.option = 6;
        action.field = afterColon(onClick);
        action.urlPrefix = urlPrefix;
    } else if (begins("file")) {
        action.option = 7;
        action.field = afterColon(onClick);
    }
}
