#pragma once
// For tests: answers to the message boxes and file dialogs a test provokes, and actions run
// from inside a modal show's loop.
#include <functional>
#include <string>
#include <vector>

#include "platform/file_dialog.h"
#include "platform/message_box.h"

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

// Runs the action from the event loop once the modal show or pop-up about to start is
// running: 30 ms after a window shows modally, or pops up, that was not on top when this was
// asked, however long its show takes to start; after three seconds without one, it runs anyway.
void whenShown(std::function<void()> action);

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
