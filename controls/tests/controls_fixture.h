#pragma once
// A services object for each test, the library's shared state freed after it, and the
// helpers that answer message boxes and drive modal shows from inside their loops.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "controls/i_Edit.h"
#include "foundation/testing/foundation_fixture.h"
#include "platform/file_dialog.h"
#include "platform/form.h"
#include "platform/message_box.h"
#include "platform/timer.h"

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

// Answers every message box with OK and keeps the texts asked.
class BoxAnswers {
public:
    BoxAnswers()
        : previous_(plat::setMessageBoxHook([this](const plat::MessageBoxRequest& r) {
              texts.push_back(r.text);
              return plat::MsgResult::Ok;
          })) {}
    ~BoxAnswers() { plat::setMessageBoxHook(previous_); }
    std::vector<std::string> texts;

private:
    plat::MessageBoxHook previous_;
};

// Runs the action from the event loop once the modal show about to start is running.
inline void whenShown(std::function<void()> action) { plat::Timer::singleShot(30, std::move(action)); }

// Answers the desktop's file dialogs with these files, counts the requests and keeps the last.
class DialogAnswer {
public:
    explicit DialogAnswer(std::vector<std::string> files)
        : previous_(plat::setFileDialogHook([this, files](const plat::FileDialogRequest& r) {
              request = r;
              ++asked;
              return files;
          })) {}
    ~DialogAnswer() { plat::setFileDialogHook(previous_); }
    plat::FileDialogRequest request;
    int asked = 0;

private:
    plat::FileDialogHook previous_;
};
