#pragma once
// The click action of a layer or the live layer as the project file holds it: "on click"
// and "url prefix". Options: 1 internal, 2 external, 3 both, 4 access form, 5 exe, 6 url,
// 7 file. Without an external table option 2 writes nothing and options 3 and 4 write
// "internal"; option 0 writes nothing. Blanks of an "exe:" prefix are written as "~" and
// read back as blanks.
#include <string>

#include "foundation/i_base_types.h"

struct TclickAction {
    int option = 1;
    std::string field;       // the column of options 5 to 7
    std::string urlPrefix;   // options 5 and 6
    std::string accessForm;  // option 4, the external table's
};

// Appends "on click" and "url prefix" as written.
void writeClickKeys(TStringList& list, const TclickAction& action, bool hasExternal);
// The action of an "on click" value (the live layer's reading: "internal" and "both" whole,
// "access form", "exe", "url" and "file" at the start, the text after the first ":" as form
// or field) and its "url prefix"; options 2 to 4 only with a valid external table. A value
// matching nothing leaves the action as it was.
void readClickKeys(const std::string& onClick, const std::string& urlPrefix, bool hasExternal, TclickAction& action);
