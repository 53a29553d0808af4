#pragma once
// The program on a real display printing to the tests' own CUPS queue: its settings written
// before it starts, the queue's scheduler named in its environment.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "desktop_fixture.h"
#include "furniture/testing/cups_queue.h"

class PrintingDesktopTest : public DesktopTest {
protected:
    struct Setting {
        const char* section;
        const char* key;
        const char* value;
    };
    // The queue where the other tests have theirs, before the folders move to memory.
    static void SetUpTestSuite() {
        CupsQueue::shared();
        DesktopTest::SetUpTestSuite();
    }
    static CupsQueue& queue() { return CupsQueue::shared(); }

    // Writes the settings into the program's settings file, starts it asking the test's
    // scheduler, as the test itself does, and answers its channel once it has started.
    std::string startPrinting(const std::vector<Setting>& settings) {
        std::filesystem::create_directories(config);
        {
            TQVini ini(config + "Quorvale4.ini");
            for (const Setting& s : settings) ini.writestring(s.section, s.key, s.value);
            EXPECT_TRUE(ini.save());
        }
        startProgram(display.name(), {std::string("CUPS_SERVER=") + ::getenv("CUPS_SERVER"),
                                      std::string("CUPS_SERVERROOT=") + ::getenv("CUPS_SERVERROOT")});
        return channelOfRunning();
    }
};
