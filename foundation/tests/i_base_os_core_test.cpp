// The services object without its desktop part, and the globals made on first use.
#include <gtest/gtest.h>

#include <atomic>
#include <set>
#include <thread>
#include <vector>

#include "foundation/i_base_filerecords.h"
#include "foundation/i_base_log.h"
#include "foundation/i_base_trig.h"
#include "foundation/i_base_units.h"
#include "foundation/i_base_util.h"
#include "foundation/i_date.h"
#include "foundation/testing/foundation_fixture.h"

TEST_F(FoundationTest, AWidgetFreeOsKeepsFoldersAndSettingsAndMeasuresANominalScreen) {
    startOs();
    EXPECT_FALSE(os->hasDesktop());
    EXPECT_EQ(os->configdir(), (root / "bin").string() + "/");
    EXPECT_EQ(appTitle, "Quorvale");
    EXPECT_DOUBLE_EQ(os->getdpi(), 96);
    // There are 25.4 mm to the inch, so 96 dots per inch come to about 3.78 pixels per mm.
    EXPECT_DOUBLE_EQ(os->getppmm(), 96 / 25.4);
    EXPECT_EQ(os->refbm, nullptr);
    EXPECT_EQ(os->blend, nullptr);
    EXPECT_NE(dateman, nullptr);
    EXPECT_NE(fileMan, nullptr);
    log("written without a screen");
    EXPECT_NE(readFileBytes(root / "bin" / "log.txt").find(" written without a screen\r\n"), std::string::npos);
    os->fsettings->add("kept=yes");
    // The settings list reaches the disk only during this clean-up, so the file is read after it.
    finalizeBase();
    EXPECT_EQ(readFileBytes(root / "bin" / "Quorvale4.settings"), "kept=yes\r\n");
}

TEST_F(FoundationTest, ArithmeticNeedsNoServicesObject) {
    // os must be null before and after: trig, units and util are made by their first use and must
    // not start the services along the way.
    ASSERT_EQ(os, nullptr);
    EXPECT_TRUE(trig->equal(1.0, 1.0000005));
    EXPECT_EQ(units->LinearUnits, 2);
    Txyvalues chain;
    util->add(chain, 1, 1);
    EXPECT_EQ(chain.size(), 1u);
    EXPECT_EQ(os, nullptr);
}

TEST(OnDemand, OneObjectUntilReset) {
    TonDemand<Ttrig> own;
    EXPECT_FALSE(own);
    Ttrig* first = &own.get();
    EXPECT_TRUE(own);
    EXPECT_EQ(&*own, first);
    // The changed field marks this object. Reading 0.5 back through get() shows that no second
    // object was made.
    own->equality = 0.5;
    EXPECT_EQ(own.get().equality, 0.5);
    own.reset();
    EXPECT_FALSE(own);
    EXPECT_EQ(own->equality, own->defEquality);  // a new one, with its defaults
    // The check above made another object by using it; this frees that one.
    own.reset();
}

TEST(OnDemand, ThreadsThatMeetAtTheFirstUseShareOneObject) {
    TonDemand<Tutil> own;
    std::atomic<bool> go = false;
    std::vector<Tutil*> seen(8);
    std::vector<std::thread> threads;
    // The threads spin until all eight exist, so that their first calls to get() fall as close
    // together as possible.
    for (std::size_t i = 0; i < seen.size(); ++i)
        threads.emplace_back([&, i] {
            while (!go) std::this_thread::yield();
            // Each thread writes its own slot of a vector that no longer grows, so no lock is
            // needed, and the joins come before the slots are read.
            seen[i] = &own.get();
        });
    go = true;
    for (std::thread& thread : threads) thread.join();
    EXPECT_EQ(std::set<Tutil*>(seen.begin(), seen.end()).size(), 1u);
    own.reset();
}
