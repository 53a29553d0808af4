/*
 * Tests the Tos services that deal with the desktop: opening files and addresses, running
 * programs, shortcuts, the Escape key, sounds, and pictures of cursors and icons. Most tests call
 * startOs first and then use the fixture's os object, with their files under the fixture's root
 * folder. Where a request would reach the shell, a recording hook takes it, and the test inspects
 * the recorded target and arguments. Sound tests also replace the search path, so that the choice
 * of player does not depend on the machine. Tests of waiting use real timers and the platform's
 * event loop, with bounds on the time taken.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <memory>

#include "foundation/testing/foundation_fixture.h"
#include "platform/application.h"
#include "platform/bitmap.h"
#include "platform/event_loop.h"
#include "platform/event_hooks.h"
#include "platform/message_box.h"
#include "platform/form.h"
#include "platform/shell.h"
#include "platform/timer.h"

namespace fs = std::filesystem;

namespace {

// Records what the program asks of the shell, and answers it.
class ShellRecorder {
public:
    // The hook keeps a pointer to this recorder, so it must not outlive it; the destructor puts
    // the earlier hook back. Every request gets the same answer, whatever its kind.
    explicit ShellRecorder(bool answer = true)
        : previous_(plat::setShellHook([this, answer](const plat::ShellRequest& r) {
              seen.push_back(r);
              return answer;
          })) {}
    ~ShellRecorder() { plat::setShellHook(previous_); }
    // Declared before previous_, whose initialiser installs the hook: members are built in this
    // order, so the vector exists before a request can be added to it.
    std::vector<plat::ShellRequest> seen;

private:
    plat::ShellHook previous_;
};

// Fake sound players on the search path for the test's life; the shell hook sees their requests.
class PlayersOnPath {
public:
    // Replaces the whole search path instead of adding to it, so that players installed on the
    // machine cannot be found in place of the listed ones.
    PlayersOnPath(const fs::path& dir, std::initializer_list<const char*> players) {
        const char* path = std::getenv("PATH");
        // Copied at once, because the pointer from getenv may no longer be valid after setenv.
        previous_ = path ? path : "";
        fs::create_directories(dir);
        for (const char* player : players) {
            writeFileBytes(dir / player, "#!/bin/sh\n");
            fs::permissions(dir / player, fs::perms::owner_all);
        }
        setenv("PATH", dir.c_str(), 1);
    }
    ~PlayersOnPath() { setenv("PATH", previous_.c_str(), 1); }

private:
    std::string previous_;
};

// A resource folder holding every sound file of the program.
void writeSoundFiles(Tos& services, const fs::path& dir) {
    fs::create_directories(dir);
    // Ends in a slash because file names are appended to it directly.
    services.resourcedir = dir.string() + "/";
    for (const char* name : {"sound_snap", "sound_delete", "sound_tada", "sound_minibeep", "sound_tap", "sound_backup",
                             "sound_bigdelete", "sound_beep"})
        writeFileBytes(dir / (std::string(name) + ".wav"), "RIFF");
}

int elapsedMs(std::chrono::steady_clock::time_point start) {
    using namespace std::chrono;
    return static_cast<int>(duration_cast<milliseconds>(steady_clock::now() - start).count());
}

// The steady clock in milliseconds, cut to 32 bits, so it wraps after about 49.7 days. The Escape
// tests use it to set EscapeFlag to a moment in the past.
std::uint32_t nowTicks() {
    using namespace std::chrono;
    return static_cast<std::uint32_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

}  // namespace

// The cases show codes that add up: 1 for the top edge, 2 for the left, 8 for the right and 512
// for a point inside the box. So (102, 102), inside and near the top and left, gives 512 + 1 + 2 =
// 515, while (303, 150), just outside the right edge, gives 8 alone.
TEST(Shell, HitboxEdgesAndCursors) {
    const plat::Rect box{100, 100, 300, 200};
    struct Case {
        int x, y, code;
        plat::Cursor cursor;
    } const cases[] = {
        {102, 102, 515, plat::Cursor::SizeFDiag},  // top-left corner
        {200, 150, 512, plat::Cursor::SizeAll},
        {303, 150, 8, plat::Cursor::SizeHor},
        {200, 98, 1, plat::Cursor::SizeVer},
        {298, 102, 521, plat::Cursor::SizeBDiag},  // top-right
        {50, 50, 0, plat::Cursor::Default},
        {304, 150, 0, plat::Cursor::Default},  // the grown box is half-open
    };
    for (const auto& c : cases) {
        // Starts at a shape that no case expects, so a call that left the cursor unset would fail.
        plat::Cursor cursor = plat::Cursor::Wait;
        EXPECT_EQ(Tos::hitbox(box, c.x, c.y, 4, cursor), c.code) << c.x << "," << c.y;
        EXPECT_EQ(cursor, c.cursor) << c.x << "," << c.y;
    }
    plat::Cursor cursor;
    // At x = 102 the point is within 4 of both 100 and 104, which gives 512 + 2 + 8. Opposite
    // edges together suit no sizing cursor.
    EXPECT_EQ(Tos::hitbox({100, 100, 104, 200}, 102, 150, 4, cursor), 522);  // a narrow box: both sides
    EXPECT_EQ(cursor, plat::Cursor::Default);
}

TEST_F(FoundationTest, OpeningFilesLinksAndImages) {
    startOs();
    ShellRecorder shell;
    // The line ending is there on purpose: the recorded target must come without it.
    writeFileBytes(root / "site.qvlink", "http://example.invalid/map\r\n");
    // The result is false although the recorder answers true and the link's target was requested.
    // Of the three calls, only the one for the text file returns true.
    EXPECT_FALSE(os->ViewFile((root / "site.qvlink").string()));
    EXPECT_FALSE(os->ViewFile((root / "photo.JPG").string()));
    EXPECT_TRUE(os->ViewFile((root / "notes.txt").string()));
    ASSERT_EQ(shell.seen.size(), 3u);
    EXPECT_EQ(shell.seen[0].target, "http://example.invalid/map");
    EXPECT_EQ(shell.seen[1].target, (root / "photo.JPG").string());
    EXPECT_EQ(shell.seen[2].kind, plat::ShellRequest::Kind::Open);
}

TEST_F(FoundationTest, ProgramsOpenOnlyWhenTheUserAgrees) {
    startOs();
    ShellRecorder shell;
    writeFileBytes(root / "tool.sh", "#!/bin/sh\n");
    writeFileBytes(root / "launch.qvlink", (root / "tool.sh").string() + "\n");
    std::vector<std::string> asked;
    // The hook refers to a local vector, so the previous hook has to be back in place before the
    // test ends.
    auto previous = plat::setMessageBoxHook([&](const plat::MessageBoxRequest& r) {
        asked.push_back(r.text);
        return plat::MsgResult::No;
    });
    EXPECT_FALSE(os->ViewFile((root / "tool.sh").string()));
    // The link leads to a program, so it must raise the same question as the program itself: two
    // files, two questions, and nothing started.
    EXPECT_FALSE(os->ViewFile((root / "launch.qvlink").string()));
    EXPECT_TRUE(shell.seen.empty());
    EXPECT_EQ(asked.size(), 2u);
    plat::setMessageBoxHook([&](const plat::MessageBoxRequest&) { return plat::MsgResult::Yes; });
    EXPECT_TRUE(os->ViewFile((root / "tool.sh").string()));
    EXPECT_EQ(shell.seen.size(), 1u);
    // Only EXPECT checks stand between setting the hook and this line, so a failure among them
    // cannot skip the restoring.
    plat::setMessageBoxHook(previous);
    // Leaves no request: the count goes from 1 to 2 over these two calls, and the second entry is
    // the HTTPS address, its capitals kept.
    os->gotoWeb("javascript:alert(1)");
    os->gotoWeb("HTTPS://example.invalid/");
    ASSERT_EQ(shell.seen.size(), 2u);
    EXPECT_EQ(shell.seen[1].target, "HTTPS://example.invalid/");
}

TEST_F(FoundationTest, WebAddressesOfLocalFiles) {
    startOs();
    ShellRecorder shell;
    // The file scheme and the part after # are dropped and %20 becomes a space, which leaves a
    // plain path.
    os->gotoWeb("file:///home/me/My%20Maps/help.htm#part2");
    os->gotoWeb("http://example.invalid/", "page.htm");
    ASSERT_EQ(shell.seen.size(), 2u);
    EXPECT_EQ(shell.seen[0].target, "/home/me/My Maps/help.htm");
    EXPECT_EQ(shell.seen[1].target, "http://example.invalid/page.htm");
}

TEST_F(FoundationTest, AssociationsFromTheDesktopsDefaults) {
    setenv("XDG_CONFIG_HOME", (root / "config").c_str(), 1);
    setenv("XDG_DATA_HOME", (root / "share").c_str(), 1);
    startOs();
    fs::create_directories(root / "config");
    fs::create_directories(root / "share" / "applications");
    // The lookup runs in two steps: the type text/csv names viewer.desktop here, and that entry's
    // Exec line gives the program, without its %f placeholder.
    writeFileBytes(root / "config" / "mimeapps.list", "[Default Applications]\ntext/csv=viewer.desktop;\n");
    writeFileBytes(root / "share" / "applications" / "viewer.desktop", "[Desktop Entry]\nExec=/bin/cat %f\n");
    EXPECT_EQ(os->GetAssociation("table.csv"), "/bin/cat");
    EXPECT_EQ(os->GetAssociation("csv"), "/bin/cat");  // a bare extension
    EXPECT_EQ(os->GetAssociation("nothing.qqqzz"), "");
    unsetenv("XDG_CONFIG_HOME");
}

TEST_F(FoundationTest, StartingPrograms) {
    startOs();
    EXPECT_TRUE(os->ExecAndWait("/bin/true", ""));
    EXPECT_FALSE(os->ExecAndWait((root / "no-such-program").string(), ""));
    // Installed only now, because the two ExecAndWait calls above are meant to reach real
    // programs.
    ShellRecorder shell;
    // The quotes group words into one argument and are then removed, so "a b" and c arrive as two
    // arguments.
    os->Launch("/usr/bin/env", "\"a b\" c", true);
    ASSERT_EQ(shell.seen.size(), 1u);
    EXPECT_EQ(shell.seen[0].arguments, (std::vector<std::string>{"a b", "c"}));  // never through a shell
    EXPECT_TRUE(shell.seen[0].hidden);
    EXPECT_FALSE(os->RegisterOCX("anything.dll"));
}

TEST_F(FoundationTest, ExecAndWaitWaitsForTheProgram) {
    startOs();
    const auto start = std::chrono::steady_clock::now();
    EXPECT_TRUE(os->ExecAndWait("/bin/sleep", "0.3"));
    // Only a lower bound, so a slow machine cannot fail the test.
    EXPECT_GE(elapsedMs(start), 300);
}

TEST_F(FoundationTest, ExecAndWaitStopsWaitingWhenTheApplicationEnds) {
    startOs();
    // Stays negative if the timer's callback never runs, which the check after the loop would
    // catch.
    int waited = -1;
    plat::Timer::singleShot(10, [&] {
        // Asked for before the wait begins, so ExecAndWait has to notice an end already under way.
        // It still returns true, since the program did start.
        plat::quitApplication();
        const auto start = std::chrono::steady_clock::now();
        EXPECT_TRUE(os->ExecAndWait("/bin/sleep", "5"));  // the program runs on
        waited = elapsedMs(start);
    });
    plat::Application::run();
    EXPECT_GE(waited, 0);
    // Far below the five seconds the program sleeps, so the wait cannot have lasted until its end.
    EXPECT_LT(waited, 1000);
    EXPECT_FALSE(plat::Application::terminating());  // the event loop has ended
}

TEST_F(FoundationTest, FoldersAndShortcuts) {
    startOs();
    EXPECT_EQ(os->LocationOf(9999), "");
    // The expected folder is the parent of appDataDir(), found by cutting off the last folder name
    // with its slash.
    EXPECT_EQ(os->LocationOf(28), os->appDataDir().substr(0, os->appDataDir().size() - std::string("Quorvale/").size()));
    EXPECT_EQ(os->LocationOf(37).back(), '/');
    const std::string link = (root / "maps.desktop").string();
    os->MakeShortcut(link, "/opt/quorvale/Quorvale4", "blank");
    EXPECT_EQ(os->GetShortcutTarget(link), "/opt/quorvale/Quorvale4");
    // The target need not exist: the link is read, not followed to a file.
    fs::create_symlink("/opt/target", root / "linked");
    EXPECT_EQ(os->GetShortcutTarget((root / "linked").string()), "/opt/target");
    EXPECT_EQ(os->GetShortcutTarget((root / "none").string()), "");
}

TEST_F(FoundationTest, EscapeHoldsForTwoSeconds) {
    startOs();
    os->EscapeFlag = nowTicks() - 100;
    // Asked twice, as a query within the two seconds must not use up the press.
    EXPECT_TRUE(os->Escape());
    EXPECT_TRUE(os->Escape());
    // Past two seconds the query returns false and also clears the flag, so the call after it
    // depends on the key alone.
    os->EscapeFlag = nowTicks() - 2100;
    EXPECT_FALSE(os->Escape());
    EXPECT_EQ(os->EscapeFlag, 0u);
    EXPECT_FALSE(os->Escape());  // Escape is not down
}

TEST_F(FoundationTest, OneEscapePressHoldsForTwoSeconds) {
    startOs();
    plat::Form form;
    plat::Control control(&form);
    plat::sendKey(control, 27, true);  // the first key event of the run is seen too
    // Taken just after the key event, so the measured time can fall slightly short of two seconds;
    // the lower bound of 1990 ms allows for that.
    const auto pressed = std::chrono::steady_clock::now();
    EXPECT_TRUE(os->Escape());
    // The key is already up from here on, so the loop below runs on the remembered press, handling
    // events until it lapses.
    plat::sendKey(control, 27, false);
    while (os->Escape()) plat::Application::processEvents(10);
    const auto held = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - pressed);
    EXPECT_GE(held.count(), 1990);
    EXPECT_LT(held.count(), 3000);  // room for a loaded machine
    EXPECT_EQ(os->EscapeFlag, 0u);
    EXPECT_FALSE(os->Escape());  // until it is pressed again
    plat::sendKey(control, 27, true);
    EXPECT_TRUE(os->Escape());
    plat::sendKey(control, 27, false);
}

TEST_F(FoundationTest, MenuChecksAndTopics) {
    startOs();
    // The first query returns true and the one right after it false, so asking changes the state.
    EXPECT_TRUE(os->checkmenu());
    EXPECT_FALSE(os->checkmenu());
    std::string seen;
    // The sender is the Tos object itself, which lets the handler read the new topic from it.
    os->onHelpTopic = [&](TObject* sender) { seen = static_cast<Tos*>(sender)->HelpTopic(); };
    os->setTopic("layers");
    EXPECT_EQ(seen, "layers");
}

TEST_F(FoundationTest, ColoursAndSilentSounds) {
    startOs();
    TColor colour = 0;
    int tint = 0;
    EXPECT_TRUE(os->colourFromName("red:50", colour, tint));
    EXPECT_EQ(colour, 255);
    EXPECT_EQ(tint, 50);
    // Red sits in the low byte, then green, then blue: 12 + 34 * 256 + 56 * 65536 = 3678732.
    EXPECT_EQ(os->colourFromName("12,34,56"), 12 | (34 << 8) | (56 << 16));
    EXPECT_EQ(os->colourFromCode(os->colourCodeFromName("red")), 255);
    os->nosounds = true;
    os->sound(1);  // nothing at all
    // Nothing is checked after these calls; they only have to return, even for a file that does
    // not exist.
    os->sound((root / "missing.wav").string(), 50);
}

TEST_F(FoundationTest, SoundChoicesPlayTheirFiles) {
    startOs();
    writeSoundFiles(*os, root / "res");
    PlayersOnPath players(root / "bin", {"paplay"});
    ShellRecorder shell;
    // A null name marks the choice that must make no shell request. Choices 0, 9 and -1 all fall
    // to the same beep file.
    const std::pair<int, const char*> cases[] = {
        {1, "sound_snap"}, {2, "sound_delete"},    {3, nullptr},          {4, "sound_tada"},
        {5, "sound_minibeep"}, {6, "sound_tap"}, {7, "sound_backup"}, {8, "sound_bigdelete"},
        {0, "sound_beep"},  {9, "sound_beep"},     {-1, "sound_beep"},
    };
    for (const auto& [choice, name] : cases) {
        shell.seen.clear();
        os->sound(choice);
        if (!name) {
            EXPECT_TRUE(shell.seen.empty()) << choice;  // the plain beep
            continue;
        }
        ASSERT_EQ(shell.seen.size(), 1u) << choice;
        EXPECT_EQ(shell.seen[0].kind, plat::ShellRequest::Kind::StartAndWait);
        // Without a volume the player is asked for 65536, twice the 32768 that a volume of 50
        // gives in the next test.
        EXPECT_EQ(shell.seen[0].arguments,
                  (std::vector<std::string>{"--volume=65536", os->resourcedir + name + ".wav"}))
            << choice;
    }
    fs::remove(root / "res" / "sound_tap.wav");
    shell.seen.clear();
    os->sound(6);  // a missing file gives the plain beep
    EXPECT_TRUE(shell.seen.empty());
}

TEST_F(FoundationTest, SoundsAtAVolumeAndWithSoundsOff) {
    startOs();
    writeSoundFiles(*os, root / "res");
    PlayersOnPath players(root / "bin", {"paplay"});
    ShellRecorder shell;
    const std::string own = (root / "res" / "sound_tada.wav").string();
    os->sound(2, 50);
    // The same choice without a volume plays the beep file; with one it makes no request, so only
    // two are expected.
    os->sound(-1, 50);  // names no file: nothing
    os->sound(own, 25);
    ASSERT_EQ(shell.seen.size(), 2u);
    // The volume is a percentage of 65536: 50 gives 32768 and 25 gives 16384.
    EXPECT_EQ(shell.seen[0].arguments, (std::vector<std::string>{"--volume=32768", os->resourcedir + "sound_delete.wav"}));
    EXPECT_EQ(shell.seen[1].arguments, (std::vector<std::string>{"--volume=16384", own}));
    shell.seen.clear();
    os->nosounds = true;
    os->sound(2);
    os->sound(2, 50);
    EXPECT_TRUE(shell.seen.empty());
    os->sound(own, 50);  // the file form plays even with sounds off
    EXPECT_EQ(shell.seen.size(), 1u);
}

TEST_F(FoundationTest, APlayerThatSetsTheVolumeIsPreferred) {
    startOs();
    struct Case {
        std::initializer_list<const char*> installed;
        const char* player;
        const char* firstArgument;
    };
    // Each row removes the player preferred in the row before. The volume of 50 is written in each
    // player's own scale, and aplay gets no volume at all.
    const Case cases[] = {
        {{"paplay", "pw-play", "aplay"}, "paplay", "--volume=32768"},
        {{"pw-play", "aplay"}, "pw-play", "--volume=0.5"},
        {{"aplay"}, "aplay", "-q"},  // the last resort plays at full volume
    };
    const std::string file = (root / "tone.wav").string();
    writeFileBytes(file, "RIFF");
    int folder = 0;
    for (const Case& c : cases) {
        // A new folder for each case, since players left by an earlier one would still be found in
        // a shared folder.
        const fs::path bin = root / ("bin" + std::to_string(++folder));
        PlayersOnPath players(bin, c.installed);
        ShellRecorder shell;
        os->sound(file, 50);
        ASSERT_EQ(shell.seen.size(), 1u) << c.player;
        EXPECT_EQ(shell.seen[0].target, (bin / c.player).string());
        EXPECT_EQ(shell.seen[0].arguments, (std::vector<std::string>{c.firstArgument, file}));
    }
}

TEST_F(FoundationTest, BitmapsInTheBmpFormat) {
    startOs();
    plat::Bitmap bm(3, 2);
    bm.fill(0xFFFFFF);
    bm.setPixel(0, 0, 0x0000FF);  // red at the top left
    std::vector<std::uint8_t> mem;
    Tos::SaveBitmap(bm, mem);
    // A header of 54 bytes, then two rows of three pixels at four bytes each: 54 + 24 = 78.
    ASSERT_EQ(mem.size(), 54u + 2 * 12);
    EXPECT_EQ(mem[0], 'B');
    EXPECT_EQ(mem[28], 32);
    const std::size_t topLeft = 54 + 12;  // the second stored row is the top one
    // Pixels are stored as blue, green, red, so the red value is the third byte and the first,
    // blue, is 0.
    EXPECT_EQ(mem[topLeft + 2], 255);
    EXPECT_EQ(mem[topLeft], 0);
    std::unique_ptr<plat::Bitmap> cursor(Tos::CursorToBitmap(1));
    EXPECT_EQ(cursor->width(), 32);
    EXPECT_EQ(cursor->pixelFormat(), plat::PixelFormat::pf24bit);
    // The far corner lies outside the arrow's shape and so shows the red background, red being the
    // low byte of a colour.
    EXPECT_EQ(cursor->pixel(31, 31), 0x0000FF);
}

TEST_F(FoundationTest, CursorPicturesShowTheThemesShapeOnRed) {
    startOs();
    for (const plat::Cursor shape : {plat::Cursor::Default, plat::Cursor::HandPoint, plat::Cursor::Cross}) {
        // One table entry is set to each shape in turn, so the picture must follow the table's
        // present content.
        plat::setCursorTableEntry(9000, shape);
        std::unique_ptr<plat::Bitmap> picture(Tos::CursorToBitmap(9000));
        int drawn = 0;
        // Counts the pixels that differ from the red background; a picture with no shape on it
        // would give 0.
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x) drawn += picture->pixel(x, y) != 0x0000FF;
        EXPECT_GT(drawn, 20) << static_cast<int>(shape);
    }
    plat::setCursorTableEntry(9000, plat::Cursor::Default);
}

TEST_F(FoundationTest, AbsorbingTheNextMouseRelease) {
    startOs();
    plat::Form form;
    plat::Control control(&form);
    control.setBounds(0, 0, 20, 20);
    int downs = 0, ups = 0;
    control.onMouseDown = [&](TObject*, plat::MouseButton, plat::ShiftState, int, int) { ++downs; };
    control.onMouseUp = [&](TObject*, plat::MouseButton, plat::ShiftState, int, int) { ++ups; };
    // The click arrives while absorbMouseUp is waiting, so that call must handle events itself.
    // Its 5000 ms limit is only an upper bound.
    plat::Timer::singleShot(20, [&] { control.sendLeftClick(5, 5); });
    EXPECT_TRUE(os->absorbMouseUp(control, 5000));
    EXPECT_EQ(downs, 1);
    EXPECT_EQ(ups, 0);  // the release never reached the control
    EXPECT_FALSE(os->absorbMouseUp(control, 50));  // nothing came: the wait ends
}

TEST_F(FoundationTest, NoServiceListOnLinux) {
    startOs();
    TStringList list;
    list.add("kept");
    // A refusal must also leave the caller's list as it was, hence the entry added beforehand.
    EXPECT_FALSE(os->windowsServices(list));
    EXPECT_EQ(list.count(), 1);
}

TEST_F(FoundationTest, IconsOfFileTypes) {
    startOs();
    // The caller owns the returned pictures, so they go straight into unique_ptr.
    std::unique_ptr<plat::Bitmap> large(Tos::getIcon(5)), small(Tos::getSmallIcon(5));
    ASSERT_TRUE(large && small);
    EXPECT_EQ(large->width(), 32);
    EXPECT_EQ(small->height(), 16);
}
