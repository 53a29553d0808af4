// Images and pages printed through the printer manager to the tests' own CUPS queue
// (furniture/testing/cups_queue.h), read back by pdfinfo: a quick print turned landscape on
// one sheet, and the page on one sheet.
#include <cstdio>
#include <filesystem>
#include <sstream>

#include "app/m_imagePrint.h"
#include "app/testing/print_recorders.h"
#include "app/tests/map_view_fixture.h"
#include "furniture/i_Print.h"
#include "furniture/testing/cups_queue.h"
#include "platform/testing/checker_run.h"

namespace fs = std::filesystem;

namespace {

struct Printed {
    int pages = 0;
    std::string pageSize;  // "595 x 842"
    std::string image;     // the first image's pixels, "1407x995"
};

// pdfinfo's page count and size and pdfimages' first image of the queue's last job.
Printed printed(const std::string& file) {
    std::string out;
    plat::testing::runChecker("sh",
                              {"-c",
                               "pdfinfo \"$1\" | sed -n 's/^Pages: *//p;s/^Page size: *\\([0-9.]* x [0-9.]*\\).*/\\1/p'; "
                               "pdfimages -list \"$1\" | sed -n 3p | awk '{print $4 \"x\" $5}'",
                               "sh", file},
                              out);
    std::istringstream lines(out);
    Printed p;
    std::string pages;
    std::getline(lines, pages);
    p.pages = std::atoi(pages.c_str());
    std::getline(lines, p.pageSize);
    std::getline(lines, p.image);
    return p;
}

class CupsPrintTest : public MapViewTest {
protected:
    static void SetUpTestSuite() { CupsQueue::shared(); }
    void SetUp() override {
        MapViewTest::SetUp();
        ASSERT_TRUE(queue().started()) << queue().failure;
        fs::remove(queue().output());
        target = printManagerTarget();
        jobs = std::make_unique<TimagePrint>(*map, view, *target);
        jobs->page = &page;
    }
    void TearDown() override {
        jobs.reset();
        target.reset();
        freePrint();
        MapViewTest::TearDown();
    }
    static CupsQueue& queue() { return CupsQueue::shared(); }
    Printed lastJob() const {
        EXPECT_TRUE(queue().waitForJobs());
        if (!fs::exists(queue().output())) return {};
        return printed(queue().output());
    }
    std::unique_ptr<TprintTarget> target;
    std::unique_ptr<TimagePrint> jobs;
    RecordingPage page;
};

TEST_F(CupsPrintTest, QuickPrintAndThePageGoToTheQueue) {
    ASSERT_EQ(makePrint().printername(), CupsQueue::kQueue);
    // The map view three times finer, wider than high: one landscape sheet.
    ASSERT_TRUE(jobs->saveImage("", 3));
    const Printed quick = lastJob();
    EXPECT_EQ(quick.pages, 1);
    // The paper goes through portrait, the landscape sheet (1200 x 900 pixels at
    // d = 900 / 190: about 1407 x 995) turned onto it whole.
    EXPECT_EQ(quick.pageSize, "595 x 842");
    int w = 0, h = 0;
    ASSERT_EQ(std::sscanf(quick.image.c_str(), "%dx%d", &w, &h), 2) << quick.image;
    EXPECT_NEAR(w, 1407, 2);
    EXPECT_NEAR(h, 995, 2);
    EXPECT_TRUE(print->landscape);
    // The page on one sheet as one job.
    print->setlandscape(false);
    fs::remove(queue().output());
    ASSERT_TRUE(jobs->printpage(0, ""));
    const Printed sheet = lastJob();
    EXPECT_EQ(sheet.pages, 1);
    EXPECT_EQ(sheet.pageSize, "595 x 842");
    EXPECT_FALSE(printing);
}

}  // namespace
