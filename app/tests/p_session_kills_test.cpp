// Instances killed while they register in session.ini or learn a term of the language file:
// the file reads as the old one or the new one, whole, and the next write leaves no
// temporary behind.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/p_session.h"
#include "app_fixture.h"
#include "foundation/i_base_ini.h"
#include "foundation/i_base_os.h"
#include "foundation/testing/kill_sweep.h"

namespace fs = std::filesystem;

namespace {

// Every instance runs but the new one, whose killed forms leave dead sections.
class AllLive : public TinstanceLink {
public:
    std::string ownHandle() const override { return "4242 TQuorvaleForm-new"; }
    bool live(const std::string& handle) const override { return handle != "0" && handle != ownHandle(); }
    void bringForward(const std::string&) override {}
};

// Sections with the keys of each, or "unreadable" for a file whose lines are not whole.
std::vector<std::string> iniReadings(const std::vector<fs::path>& files) {
    std::vector<std::string> readings;
    for (const fs::path& file : files) {
        const std::string text = readFileBytes(file);
        if (!text.empty() && text.back() != '\n') {
            readings.push_back("unreadable");
            continue;
        }
        TQVini ini(file.string(), true);
        std::string reading;
        for (const TQVini::Tsection& section : ini.sections()) {
            reading += "[" + section.name + "]";
            for (int i = 0; i < section.lines->count(); ++i) reading += (*section.lines)[i] + ";";
        }
        readings.push_back(reading);
    }
    return readings;
}

// Many sections, so that a write takes long enough to be cut.
std::string manySections(int n) {
    std::string text;
    for (int i = 1; i <= n; ++i)
        if (i != 40) text += "[" + std::to_string(i) + "]\r\nhandle=" + std::to_string(1000 + i) + " TQuorvaleForm-x\r\nparam=/maps/p" + std::to_string(i) + ".geo\r\n\r\n";
    return text;
}

class SessionKillsTest : public SessionFolderTest {
protected:
    void SetUp() override {
        SessionFolderTest::SetUp();
        session = std::make_unique<Tsession>("Quorvale Vantor 4", std::vector<std::string>{}, link, program);
    }
    void TearDown() override {
        session.reset();
        SessionFolderTest::TearDown();
    }
    AllLive link;
    std::unique_ptr<Tsession> session;
};

}  // namespace

TEST_F(SessionKillsTest, KilledRegistrationsAndLearnedTermsLeaveTheOldFileOrTheNew) {
    TkillSweep registering;
    registering.writer = "session.ini (Tsession::startexe)";
    registering.target = session->sessionIniFile();
    registering.putOld = [this] { writeFileBytes(session->sessionIniFile(), manySections(400)); };
    registering.save = [this] {
        session->startexe();
        return session->continues && os->sessionID == 40;
    };

    TkillSweep learning;
    learning.writer = "language file (Tsession::doTranslation)";
    learning.target = os->configdir() + "English.txt";
    learning.putOld = [this] {
        std::string text = "[general]\r\n";
        for (int i = 0; i < 4000; ++i) text += "term " + std::to_string(i) + "=text " + std::to_string(i) + "\r\n";
        writeFileBytes(os->configdir() + "English.txt", text);
    };
    learning.save = [this] {
        session->startexe();
        return os->wd("general", "a new term") == "a new term";
    };
    for (TkillSweep* sweep : {&registering, &learning}) {
        sweep->delayKills = 6;
        sweep->sizeKills = 4;
    }
    // Each target in a folder of its own: the session's configuration folder holds both, so
    // the language file's sweep runs on its own.
    const TkillFigures sessions = runKillSweep(registering, iniReadings);
    EXPECT_GT(sessions.tried, 0);
    EXPECT_EQ(sessions.cut, 0) << testing::PrintToString(sessions.cutReadings);
    EXPECT_EQ(sessions.left, 0);
    const TkillFigures terms = runKillSweep(learning, iniReadings);
    EXPECT_GT(terms.tried, 0);
    EXPECT_EQ(terms.cut, 0) << testing::PrintToString(terms.cutReadings);
    EXPECT_EQ(terms.left, 0);
}
