/*
 * Checks the text of the system information list, working from strings handed in and not from the
 * machine the test runs on. The parsers for the operating system's name, the processors and the
 * memory are first tried alone, with truncated and absurd input among the cases. Then a fixture
 * fills one TsysFacts with a believable computer, and systemLines turns it into the finished list.
 * One test there changes the facts in stages and builds the list again, so its later checks
 * include the earlier changes.
 */
#include "app/m_sysInfo.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "foundation/testing/foundation_fixture.h"

namespace {

std::vector<std::string> linesOf(const TStringList& list) {
    std::vector<std::string> lines;
    for (int i = 0; i < list.count(); ++i) lines.push_back(list[i]);
    return lines;
}

bool holds(const std::vector<std::string>& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

std::size_t startingWith(const std::vector<std::string>& lines, const std::string& head) {
    return std::count_if(lines.begin(), lines.end(), [&](const std::string& l) { return l.rfind(head, 0) == 0; });
}

const char* kCpuinfo2 =
    "processor\t: 0\nvendor_id\t: GenuineIntel\ncpu MHz\t\t: 2394.454\n\n"
    "processor\t: 1\nvendor_id\t: GenuineIntel\ncpu MHz\t\t: 2394.454\n";

TEST(SysInfoTest, OsNameFromOsRelease) {
    // PRETTY_NAME wins; without it NAME and VERSION are joined by a space. Single and double
    // quotes are stripped, and a text that breaks off inside the quotes gives what was there, or
    // nothing.
    const struct {
        const char* text;
        const char* name;
    } cases[] = {
        {"NAME=\"Debian GNU/Linux\"\nPRETTY_NAME=\"Debian GNU/Linux 12 (bookworm)\"\n", "Debian GNU/Linux 12 (bookworm)"},
        {"NAME=Fedora\nVERSION='39'\n", "Fedora 39"},
        {"NAME=Arch\n", "Arch"},
        {"", ""},
        {"PRETTY_NAME=\"\nNAME", ""},  // truncated
        {"PRETTY_NAME=\"Debian GNU", "Debian GNU"},
    };
    for (const auto& c : cases) EXPECT_EQ(osName(c.text), c.name) << c.text;
}

TEST(SysInfoTest, ProcessorsAndTheirLines) {
    // A "processor" line begins an entry, so a vendor without one counts for nothing. A speed that
    // is no usable number is left out while the entry stays.
    const struct {
        const char* text;
        std::size_t count;
        const char* first;
    } cases[] = {
        {kCpuinfo2, 2, "GenuineIntel  2394MHz"},
        {"processor : 0\nvendor_id : AuthenticAMD\n", 1, "AuthenticAMD"},
        {"processor : 0\ncpu MHz : 1e400\n", 1, ""},    // too large: left out
        {"vendor_id : X\ncpu MHz : 100\n", 0, ""},      // no processor line
        {"processor : 0\ncpu MHz : -x\n", 1, ""},
    };
    for (const auto& c : cases) {
        const auto found = processors(c.text);
        ASSERT_EQ(found.size(), c.count) << c.text;
        if (c.count) {
            EXPECT_EQ(processorText(found[0]), c.first);
        }
    }
}

TEST(SysInfoTest, MemoryFromMeminfo) {
    // Used is 8388608 - 5242880 = 3145728 kB, which is 3.00 Gb, and 3 of 8 is 37.5 %, rounded to
    // 38. MemAvailable is taken ahead of MemFree, whose 100 kB would give nearly 8 Gb.
    const Tmemory m = memoryOf("MemTotal:       8388608 kB\nMemFree:  100 kB\nMemAvailable:   5242880 kB\n");
    ASSERT_TRUE(m.known);
    EXPECT_EQ(memoryUsedText(m), "Memory used: 3.00 Gb   (38%)");
    EXPECT_TRUE(memoryOf("MemTotal: 1000 kB\nMemFree: 250 kB\n").known);  // older kernels
    // A total of zero cannot give a percentage, and more available than total would make the used
    // part negative; such readings count as unknown, and unknown memory gives an empty text.
    for (const char* odd : {"", "MemTotal: 0 kB\nMemFree: 0 kB\n", "MemTotal: 1e300 kB\nMemFree: 1 kB\n",
                            "MemTotal: 100 kB\nMemAvailable: 200 kB\n", "MemTotal:", "MemTotal: abc\n"})
        EXPECT_FALSE(memoryOf(odd).known) << odd;
    EXPECT_EQ(memoryUsedText(Tmemory{}), "");
}

TEST(SysInfoTest, ZoneAndAdministrator) {
    EXPECT_EQ(zoneText("EST", -5 * 3600), "EST  (GMT -5.00)");
    EXPECT_EQ(zoneText("CET", 3600), "CET  (GMT +1.00)");
    EXPECT_EQ(zoneText("UTC", 0), "UTC  (GMT +0.00)");
    // The offset is shown in decimal hours: 19800 / 3600 = 5.50, not 5:30.
    EXPECT_EQ(zoneText("IST", 19800), "IST  (GMT +5.50)");
    EXPECT_TRUE(isAdministrator(0, {}));
    EXPECT_TRUE(isAdministrator(1000, {"users", "sudo"}));
    EXPECT_TRUE(isAdministrator(1000, {"wheel"}));
    EXPECT_TRUE(isAdministrator(1000, {"admin"}));
    // Group names must match whole; "sudoers" is not "sudo".
    EXPECT_FALSE(isAdministrator(1000, {"users", "sudoers", "adm"}));
}

class SystemLinesTest : public FoundationTest {
protected:
    void SetUp() override {
        FoundationTest::SetUp();
        startOs();
        facts.program = "/opt/q/Quorvale4";
        facts.programDate = "2026-12-17 10:00:00";
        facts.osRelease = "PRETTY_NAME=\"Debian GNU/Linux 12 (bookworm)\"\n";
        facts.kernel = "6.1.0-18-amd64";
        facts.user = "ann";
        facts.cpuinfo = "processor : 0\nvendor_id : GenuineIntel\ncpu MHz : 2400.0\n";
        facts.meminfo = "MemTotal: 8388608 kB\nMemAvailable: 4194304 kB\n";
        facts.zoneName = "EST";
        facts.zoneOffsetSeconds = -5 * 3600;
        facts.printer = {true, "Office", 210, 297, 600, false, {"Office"}};
    }
    TsysFacts facts;
};

TEST_F(SystemLinesTest, LinesInOrder) {
    const auto lines = linesOf(systemLines(facts));
    const std::vector<std::string> head{"Program: /opt/q/Quorvale4", "Program date: 2026-12-17 10:00:00", "",
                                        "Operating System: Debian GNU/Linux 12 (bookworm) 64 bit",
                                        "Kernel release: 6.1.0-18-amd64", "User name: ann",
                                        "Processor: GenuineIntel  2400MHz"};
    ASSERT_GE(lines.size(), head.size());
    EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + head.size()), head);
    // 8388608 kB / 1024 = 8192 Mb.
    EXPECT_TRUE(holds(lines, "8192 Mb of memory"));
    EXPECT_TRUE(holds(lines, "Current Printer: Office"));
    EXPECT_TRUE(holds(lines, "Paper width: 210 mm"));
    EXPECT_TRUE(holds(lines, "Paper orientation: Portrait"));
    // These two close the list, so they are found from its end, whatever the number of printer and
    // processor lines.
    EXPECT_EQ(lines[lines.size() - 2], "Not logged on with administrator access");
    EXPECT_EQ(lines.back(), "Time zone: EST  (GMT -5.00)");
}

TEST_F(SystemLinesTest, OnePrinterOneProcessorGiveNoCountLines) {
    auto lines = linesOf(systemLines(facts));
    const auto heading = std::find(lines.begin(), lines.end(), "Installed printer drivers");
    ASSERT_NE(heading, lines.end());
    EXPECT_EQ(*(heading + 1), "");  // no printer lines
    EXPECT_EQ(startingWith(lines, "printer "), 0u);
    EXPECT_EQ(startingWith(lines, "1 processors"), 0u);

    // From here the same facts are changed in place. A second printer and a second processor bring
    // the numbered lines and the count that one alone does not.
    facts.printer.installed = {"Office", "Plotter"};
    facts.cpuinfo = kCpuinfo2;
    facts.administrator = true;
    facts.programDate.clear();
    lines = linesOf(systemLines(facts));
    EXPECT_TRUE(holds(lines, "printer 1: Office"));
    EXPECT_TRUE(holds(lines, "printer 2: Plotter"));
    EXPECT_TRUE(holds(lines, "2 processors"));
    EXPECT_EQ(startingWith(lines, "Processor: "), 2u);
    EXPECT_EQ(startingWith(lines, "Program date"), 0u);
    EXPECT_TRUE(holds(lines, "Logged on with administrator access"));

    facts.printer.present = false;
    facts.meminfo = "garbage";
    // Facts that are missing or unreadable drop their lines, except the operating system, which
    // falls back to plain Linux.
    facts.cpuinfo.clear();
    facts.osRelease.clear();
    lines = linesOf(systemLines(facts));
    EXPECT_EQ(startingWith(lines, "Current Printer"), 0u);
    EXPECT_EQ(startingWith(lines, "Processor"), 0u);
    EXPECT_EQ(startingWith(lines, "Mb of memory"), 0u);
    EXPECT_TRUE(holds(lines, "Operating System: Linux 64 bit"));
}

}  // namespace
