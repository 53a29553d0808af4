// The script editor's window driven through real clicks offscreen: Load and Save through the
// file dialog's hook, and Run starting a stand-in sender beside the program.
#include "companions/script_editor/MacroTest.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "foundation/i_base_os.h"
#include "foundation/testing/foundation_fixture.h"
#include "platform/event_loop.h"
#include "platform/file_dialog.h"

namespace {

namespace fs = std::filesystem;

// Gives each test a shown form on top of the services object, which startOs sets up before the
// form is made.
class MacroTestForm : public FoundationTest {
protected:
    void SetUp() override {
        FoundationTest::SetUp();
        startOs();
        form = std::make_unique<TmacroTestForm>();
        form->show();
    }
    void TearDown() override {
        // The form goes before the base fixture takes down what it was built on.
        form.reset();
        plat::setFileDialogHook(previous);
        FoundationTest::TearDown();
    }
    // The file dialog answers the name and keeps the request.
    void answer(const std::string& name) {
        previous = plat::setFileDialogHook([this, name](const plat::FileDialogRequest& r) {
            asked = r;
            // An empty list is how the dialog reports a cancel, so answer("") stands for one.
            return name.empty() ? std::vector<std::string>{} : std::vector<std::string>{name};
        });
    }
    // Handles events until the test holds; false after five seconds.
    template <class Test>
    bool eventually(Test test) {
        // 500 rounds of 10 ms make the five seconds; the condition is asked once more after the
        // last wait.
        for (int i = 0; i < 500 && !test(); ++i) {
            plat::handleWaitingEvents(0);
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return test();
    }
    std::unique_ptr<TmacroTestForm> form;
    plat::FileDialogHook previous;
    plat::FileDialogRequest asked;
};

}  // namespace

TEST_F(MacroTestForm, SaveAndLoadGoThroughTheScriptDialogs) {
    EXPECT_EQ(form->caption(), "Quorvale script test");
    form->memo->setText("[redraw]\n");
    // The name has no extension, so the file to look for below is roads.Qvscript.
    answer((root / "roads").string());
    form->saveButton->sendLeftClick(5, 5);
    EXPECT_TRUE(asked.save);
    ASSERT_EQ(asked.filters.size(), 3u);
    EXPECT_EQ(asked.filters[0].pattern, "*.QVscript");
    EXPECT_EQ(readFileBytes(root / "roads.Qvscript"), "[redraw]\n");
    answer("");
    // Text unlike the saved file's, so that a load despite the cancel would show.
    form->memo->setText("changed");
    form->loadButton->sendLeftClick(5, 5);
    EXPECT_EQ(form->memo->text(), "changed") << "cancelled: nothing loaded";
    answer((root / "roads.Qvscript").string());
    form->loadButton->sendLeftClick(5, 5);
    EXPECT_FALSE(asked.save);
    EXPECT_EQ(form->memo->text(), "[redraw]\n");
}

TEST_F(MacroTestForm, RunStartsTheSenderBesideTheProgramWithTheScriptsPath) {
    const fs::path out = root / "sent.txt";
    // The sender here is a shell script that copies the file named by its first argument to
    // sent.txt. The sleep keeps it running a little after the copy, so the run file must outlast
    // the start and go only at the end.
    writeFileBytes(fs::path(os->basedir()) / "QVmacro4", "#!/bin/sh\ncat \"$1\" > '" + out.string() + "'\nsleep 0.2\n");
    fs::permissions(fs::path(os->basedir()) / "QVmacro4", fs::perms::owner_all);
    // The space inside the filename must survive, and the missing last line break must be added by
    // the run.
    form->memo->setText("command=add layer,filename=/maps/a b.dra\ncommand=save project");
    form->runButton->sendLeftClick(5, 5);
    // Existence alone is not enough: the shell creates sent.txt before cat has filled it.
    ASSERT_TRUE(eventually([&] { return fs::exists(out) && fs::file_size(out) > 0; }));
    EXPECT_EQ(readFileBytes(out), "command=add layer,filename=/maps/a b.dra\ncommand=save project\n");
    // Counts the .txt files left in the temporary folder, the extension runScript asks for; zero
    // means the run file has been removed.
    const auto runFiles = [&] {
        int n = 0;
        for (const auto& entry : fs::directory_iterator(os->getTempDir())) n += entry.path().extension() == ".txt";
        return n;
    };
    EXPECT_TRUE(eventually([&] { return runFiles() == 0; })) << "the run file goes once the sender has ended";
}
