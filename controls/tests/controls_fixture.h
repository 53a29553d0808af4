#pragma once
// A services object for each test, the library's shared state freed after it, and the
// helpers that answer message boxes and drive modal shows from inside their loops
// (platform/testing/dialog_answers.h).
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "controls/i_Edit.h"
#include "foundation/testing/foundation_fixture.h"
#include "platform/form.h"
#include "platform/testing/dialog_answers.h"

class ControlsTest : public FoundationTest {
protected:
    void SetUp() override {
        FoundationTest::SetUp();
        startOs();
    }
    void TearDown() override {
        finalizeEdit();
        FoundationTest::TearDown();
    }
};

// The same with a shown form of width x height to put the controls on, freed before the
// services.
template <int width, int height>
class SizedFormTest : public ControlsTest {
protected:
    void SetUp() override {
        ControlsTest::SetUp();
        form = std::make_unique<plat::Form>();
        form->setBounds(0, 0, width, height);
        form->show();
    }
    void TearDown() override {
        form.reset();
        ControlsTest::TearDown();
    }
    std::unique_ptr<plat::Form> form;
};
using ControlsFormTest = SizedFormTest<400, 300>;
using FormTest = SizedFormTest<700, 400>;

