#pragma once
// Utility pages headless: a project with a map whose live layer the dispatcher reaches, the
// flashes counted, files chosen on file buttons as the picker would leave them, and the
// pages freed after each test.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "controls/i_filebutton.h"
#include "controls/i_forms.h"
#include "exchange/p_vecFile_picker.h"
#include "foundation/i_File.h"
#include "platform/application.h"
#include "project/p_livelayer.h"
#include "project/p_map.h"
#include "project/p_project.h"
#include "vecact_fixture.h"
#include "vector/i_Dra_read.h"
#include "vector_tools/p_vecDlg.h"
#include "vector_tools/p_vecLive.h"

class VecPageTest : public VecActTest {
protected:
    void SetUp() override {
        VecActTest::SetUp();
        project = std::make_unique<Tproject>();
        map = std::make_unique<Tmap>(project.get());
        connectVecAct(*map);
        vecActor().showDone = [this] { ++dones; };
    }
    void TearDown() override {
        plat::Application::processEvents(20);
        disconnectVecAct();
        delete recent;
        recent = nullptr;
        map.reset();
        project.reset();
        VecActTest::TearDown();
    }
    // The file chosen on the button, its result handled.
    static void choose(TopenFileButton& button, const std::string& file) {
        button.files.fname = file;
        button.onResult(&button);
    }
    // The page shown with the drawing as its source.
    template <class Page>
    static Page& shown(Page* page, const std::string& source) {
        page->display();
        choose(*page->openBut, source);
        return *page;
    }
    static void close(TvecDlg& page) {
        if (page.dlg) page.dlg->close();
    }
    static TgobArray& read(TgobArray& g, const std::string& file) {
        EXPECT_TRUE(readDra(g, file));
        return g;
    }

    std::unique_ptr<Tproject> project;
    std::unique_ptr<Tmap> map;
    int dones = 0;
};
