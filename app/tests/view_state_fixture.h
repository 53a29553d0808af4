#pragma once
// The widget-free map-view rules' tests: the services object and a view of 1000 × 800 pixels
// at 1:10,000 centred on (5000, 5000).
#include <gtest/gtest.h>

#include <memory>

#include "foundation/i_base_view.h"
#include "foundation/testing/foundation_fixture.h"

class ViewStateTest : public FoundationTest {
protected:
    void SetUp() override {
        FoundationTest::SetUp();
        startOs();
        view = std::make_unique<Tview>();
        view->box = {0, 0, 1000, 800};
        view->setscale(10000);
        view->centrex = 5000;
        view->centrey = 5000;
    }
    std::unique_ptr<Tview> view;
};
