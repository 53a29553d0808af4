#pragma once
// The furniture manager's tests: a project with its map and an A4 landscape page, the
// manager bound to the project and raised by its events.
#include <memory>
#include <string>

#include "foundation/i_File.h"
#include "foundation/i_base_os.h"
#include "foundation/testing/foundation_fixture.h"
#include "foundation/testing/report_recorder.h"
#include "layout/p_furniture.h"
#include "project/p_map.h"
#include "project/p_pageItem.h"
#include "project/p_project.h"

class PageFixture : public FoundationTest {
protected:
    void SetUp() override {
        FoundationTest::SetUp();
        startOs();
        project = std::make_unique<Tproject>();
        map = std::make_unique<Tmap>(project.get());
        page = std::make_unique<TpageItem>(project.get());
        page->widthmm = 297;
        page->heightmm = 210;
        page->setType(TpageItem::page);
        project->page = page.get();
        project->onNeedFurniture = [this](TObject* sender) { manager.doNeedFurniture(sender); };
        project->onSaveFurniture = [this](TStringList& list) { manager.doSaveFurniture(list); };
        manager.proj = project.get();
    }
    void TearDown() override {
        delete recent;  // the file buttons' recent files, made on first need
        recent = nullptr;
        project->page = nullptr;
        project->mapBox = nullptr;
        page.reset();
        map.reset();
        project.reset();
        FoundationTest::TearDown();
    }
    std::string path(const std::string& name) const { return (root / name).string(); }

    TreportRecorder reports;
    Tfurniture manager;
    std::unique_ptr<Tproject> project;
    std::unique_ptr<Tmap> map;
    std::unique_ptr<TpageItem> page;
};
