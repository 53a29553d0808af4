/*
 * Picks the close action from the first case that matches and sets the flags that go with it,
 * touching no file or window itself.
 */
#include "app/m_closeRules.h"

TcloseDecision closeDecision(const TcloseState& s, bool unattended) {
    TcloseDecision d;
    if (s.named) {
        d.action = s.saveOnClose ? TcloseAction::saveToFile : TcloseAction::discard;
        d.deleteTemp = true;
    } else if (s.startProject == "last" || !s.lastingChanges) {
        d.action = TcloseAction::saveToTemp;
    } else if (s.empty) {
        d.action = TcloseAction::drop;
        d.hideFirst = false;
    } else if (unattended) {
        d.action = TcloseAction::saveToTemp;
        d.keepCrashCopy = true;
    } else {
        d.action = TcloseAction::ask;
        // The window stays up while the user decides.
        d.hideFirst = false;
    }
    return d;
}
