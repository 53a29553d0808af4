#pragma once
// Navigation dialogs' tests: a services object of their own and the user's gestures on the
// pages' controls.
#include <gtest/gtest.h>

#include <string>

#include "controls/i_Edit.h"
#include "controls/i_listbox.h"
#include "controls/i_textedit.h"
#include "foundation/testing/foundation_fixture.h"
#include "platform/testing/native_probe.h"

namespace navtest {

inline void press(plat::Control& button) { plat::userClick(button, 3, 3); }

// Replaces the edit's text as the user would: emptied, then typed.
inline void retype(Tedit& edit, const std::string& text) {
    edit.settext("");
    plat::userFocus(edit);
    plat::userTypes(edit, text);
}

inline void clickRow(TlistBox& list, int row) {
    const plat::Rect r = plat::shownItemRect(list, row);
    plat::userClick(list, r.left + 4, (r.top + r.bottom) / 2);
}

}  // namespace navtest

class NavTest : public FoundationTest {
protected:
    void SetUp() override { startOs(); }
    void TearDown() override {
        finalizeEdit();
        FoundationTest::TearDown();
    }
};
