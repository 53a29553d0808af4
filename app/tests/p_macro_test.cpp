// The macro processor: items, keys, the routing of codes, its own commands on the main
// window, and scripts (lines, brackets, encodings, held redraws, nesting).
#include "app/p_macro.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "app_fixture.h"
#include "foundation/i_base_os.h"
#include "foundation/testing/report_recorder.h"

namespace {

std::vector<std::string> linesOf(const TStringList& list) {
    std::vector<std::string> out;
    for (int i = 0; i < list.count(); ++i) out.push_back(list[i]);
    return out;
}

// The main window's side, as a log of what it was asked; layers by name in drawing order.
class RecordingHost : public TmacroHost {
public:
    // Tests compare this whole list, so the order of the calls counts as well as their number. The
    // const queries add nothing to it.
    std::vector<std::string> calls;
    // Index 0 is the first layer drawn. Moving a layer up swaps it with the next higher index, so
    // "towns" cannot go up and "roads" cannot go down.
    std::vector<std::string> layers{"roads", "rivers", "towns"};
    std::vector<std::string> vectorLayers{"roads"};
    std::string projectFile = "/maps/p.geo";
    std::vector<std::string> printers{"Office"};
    std::string printer = "Default";

    void say(const std::string& s) { calls.push_back(s); }
    void closeMainWindow() override { say("close"); }
    void selectTool(int code) override { say("tool " + std::to_string(code)); }
    void loadProject(const std::string& file) override { say("load " + file); }
    void clearProject() override { say("clear"); }
    void bringToFront() override { say("front"); }
    std::string projectFileName() const override { return projectFile; }
    void saveProject(const std::string& file) override { say("save " + file); }
    int layerCount() const override { return static_cast<int>(layers.size()); }
    // Gives the first match, ignoring case, or -1. That is how "name=RIVERS" finds "rivers".
    int findLayer(const std::string& name) const override {
        for (std::size_t i = 0; i < layers.size(); ++i)
            if (Tos::StrEqual(layers[i], name)) return static_cast<int>(i);
        return -1;
    }
    void addLayer(const std::vector<std::string>& files) override {
        std::string s = "add";
        for (const std::string& f : files) s += " " + f;
        say(s);
        // The layer goes on the end, so with three layers present the new one has index 3, the
        // index the settings that follow must name.
        layers.push_back("new");
    }
    void applyLayerSettings(int layer, const TStringList& list) override {
        // Only the index and the number of items are logged: "settings 2 3" means layer 2 was
        // handed three items, the command itself among them.
        say("settings " + std::to_string(layer) + " " + std::to_string(list.count()));
    }
    void deleteLayer(int layer) override {
        // Logged before the erase, since afterwards the index stands for the next layer or for
        // none.
        say("delete " + layers[layer]);
        layers.erase(layers.begin() + layer);
    }
    void swapLayers(int a, int b) override {
        // The names are logged as they stood before the swap, so the layer being moved comes first
        // in "swap towns rivers".
        say("swap " + layers[a] + " " + layers[b]);
        std::swap(layers[a], layers[b]);
    }
    void toggleHidden(int layer) override { say("hide " + layers[layer]); }
    bool holdsVectorFiles(int layer) const override {
        return std::find(vectorLayers.begin(), vectorLayers.end(), layers[layer]) != vectorLayers.end();
    }
    void appendFilesToLiveLayer(int layer) override { say("to live " + layers[layer]); }
    void updateLayerPage() override { say("page"); }
    bool printerInstalled(const std::string& name) const override {
        return std::find(printers.begin(), printers.end(), name) != printers.end();
    }
    std::string currentPrinter() const override { return printer; }
    void setPrinter(const std::string& name) override {
        printer = name;
        say("printer " + name);
    }
    void printPage(const std::string& file) override { say("page print [" + file + "] on " + printer); }
    void printView(const std::string& file) override {
        // Thrown before anything is logged, so a failed print leaves no print call, only the
        // printer changes round it.
        if (failPrint) throw std::runtime_error("out of paper");
        say("view print [" + file + "] on " + printer);
    }
    bool failPrint = false;
    void saveViewImage(const std::string& file, int factor) override { say("image " + file + " x" + std::to_string(factor)); }
    void viewInGoogleEarth(bool live, const std::string& file) override {
        say(std::string("earth ") + (live ? "live" : "view") + " [" + file + "]");
    }
    void runUtility(int code, const TStringList&) override { say("utility " + std::to_string(code)); }
};

class MacroTest : public AppTest {
protected:
    // The base set-up and startOs come before the macro is built, and the handlers are attached
    // last. A test may replace a handler afterwards, as several do.
    void SetUp() override {
        AppTest::SetUp();
        startOs();
        macro = std::make_unique<TMapMacro>(host);
        macro->onMapViewMacro = [this](int code, const TStringList& list) {
            // Logs the code and the first item only. For "factor=2, command = zoom relative" that
            // is "map 3 factor=2", which also shows that the items keep their order.
            host.say("map " + std::to_string(code) + " " + list[0]);
        };
        macro->onHoldRedraws = [this](bool held) { host.say(held ? "hold" : "release"); };
        macro->onFullRedraw = [this] { host.say("full redraw"); };
        macro->onLiveRedraw = [this] { host.say("live redraw"); };
    }
    // Clears the log first, so each result holds the calls of one macro alone. If processMacro
    // throws, nothing is returned, but host.calls still holds what was logged until then.
    std::vector<std::string> run(const std::string& text) {
        host.calls.clear();
        macro->processMacro(text);
        return host.calls;
    }
    std::string script(const std::string& name, const std::string& text) {
        writeFileBytes(root / name, text);
        return path(name);
    }
    // Declared before the macro that is built on it: members are destroyed in reverse order, so
    // the host outlives the macro.
    RecordingHost host;
    std::unique_ptr<TMapMacro> macro;
};

using Calls = std::vector<std::string>;

// A comma outside quotes ends an item, and blanks round the item are trimmed. An empty item is
// kept at the start or between commas but not after the last one, so ",a" gives two items and "a,"
// one. A quote opens only at the start of an item or directly after "=", and an unclosed one runs
// to the end of the text.
TEST(MacroItems, TextsAreSplitIntoItems) {
    const struct {
        std::string text;
        std::vector<std::string> items;
    } cases[] = {
        {"command=goto, caption = Cardiff ", {"command=goto", "caption = Cardiff"}},
        {"a,,b", {"a", "", "b"}},
        {",a", {"", "a"}},
        {"a,", {"a"}},
        {"", {}},
        {"name=\"Smith, John\",x=1", {"name=Smith, John", "x=1"}},
        {"\"c:\\maps, old\\a.txt\",x=1", {"c:\\maps, old\\a.txt", "x=1"}},
        {"k= \"v,w\"", {"k= v", "w"}},  // the quote does not follow the "=" directly
        {"k=a\"b,c", {"k=ab", "c"}},    // a quote inside a value opens nothing
        {"k=\"open, to the end", {"k=open, to the end"}},
    };
    for (const auto& c : cases) {
        TStringList items;
        TMapMacro::splitItems(c.text, items);
        EXPECT_EQ(linesOf(items), c.items) << c.text;
    }
}

TEST_F(MacroTest, KeysIgnoreCaseAndBlanksTheFirstWins) {
    // The command has no code, so nothing runs, yet the items stay readable through value and
    // hasKey after processMacro returns.
    run("Command = nothing known, FileName = a.geo ,filename=b.geo, x");
    EXPECT_EQ(macro->value("filename"), "a.geo");
    EXPECT_EQ(macro->value("COMMAND"), "nothing known");
    EXPECT_EQ(macro->value("x"), "");
    EXPECT_FALSE(macro->hasKey("x"));
    // The list keeps what the key lookup passes over: the second filename and the bare "x", which
    // has no "=" and so is no key.
    EXPECT_EQ(macro->list.count(), 4);
}

// The command may stand anywhere among the items. Its key ignores case and blanks, but its name
// must match exactly, so "Zoom relative" does nothing. Codes without a runner, such as 4 and 120,
// still reach the map view's handler.
TEST_F(MacroTest, CodesGoToTheirRunners) {
    const struct {
        std::string text;
        Calls calls;
    } cases[] = {
        {"command=zoom relative,factor=2", {"map 3 command=zoom relative"}},
        {"factor=2, command = zoom relative", {"map 3 factor=2"}},
        {"command=Zoom relative", {}},
        {"command=zoom  relative", {}},
        {"command=", {}},
        {"zoom relative", {}},
        {"command=clear live", {"map 12 command=clear live"}},
        {"command=vector action tidy", {"map 120 command=vector action tidy"}},  // no runner: the map view drops it
        {"command=track", {"map 4 command=track"}},
        {"command=edit styles", {"utility 22"}},
        {"command=inherit attributes", {"utility 44", "live redraw"}},
        {"command=inherit attributes,filename=a.csv", {"utility 44"}},
        {"command=exit", {"close"}},
        {"command=bring to front", {"front"}},
        {"command=tool,tool=LINE", {"tool 7"}},
        {"command=tool,tool=no such tool", {}},
    };
    // "inherit attributes" asks for a live redraw only when no filename is given. The tool's name
    // is turned into a number, LINE into 7, and an unknown name makes no call.
    for (const auto& c : cases) EXPECT_EQ(run(c.text), c.calls) << c.text;
}

// An absent filename differs from one that cannot be used. Without the key, loading clears the
// project and saving uses the project's own file; with a missing file to load, or an empty name to
// save to, nothing is called.
TEST_F(MacroTest, ProjectCommands) {
    const std::string existing = script("a.geo", "[version 4 project]\n");
    const struct {
        std::string text;
        Calls calls;
    } cases[] = {
        {"command=load project,filename=" + existing, {"load " + existing}},
        {"command=load project", {"clear"}},
        {"command=load project,filename=" + path("missing.geo"), {}},
        {"command=save project", {"save /maps/p.geo"}},
        {"command=save project,filename=/maps/t.geo", {"save /maps/t.geo"}},
        {"command=save project,filename=", {}},
    };
    for (const auto& c : cases) EXPECT_EQ(run(c.text), c.calls) << c.text;
    // With neither a filename item nor a project file there is nowhere to save, and no call is
    // made.
    host.projectFile.clear();
    EXPECT_EQ(run("command=save project"), Calls{});
}

TEST_F(MacroTest, LayerCommands) {
    // Only a.dra and b.dra are created; c.dra is named in the rows below but does not exist.
    const std::string a = script("a.dra", "a"), b = script("b.dra", "b");
    // Appending an empty path leaves a separator at the end, so the directory item has the form
    // with a final slash.
    const std::string dir = (root / "").string();
    const struct {
        std::string text;
        Calls calls;
    } cases[] = {
        {"command=add layer,filename=/x/never.dra,name=n", {"add /x/never.dra", "settings 3 3", "page"}},
        {"command=add layer,directory=" + dir + ",file 1=a.dra,FILE 2=b.dra,file 3=c.dra,file4=a.dra",
         {"add " + a + " " + b, "settings 3 6", "page"}},
        {"command=add layer,directory=" + dir + ",file 1=c.dra", {}},
        {"command=remove layer,name=RIVERS", {"delete rivers", "page"}},
        {"command=remove layer,name=lakes", {}},
        {"command=move layer up,name=roads", {"swap roads rivers", "page"}},
        {"command=move layer up,name=towns", {}},
        {"command=move layer down,name=towns", {"swap towns rivers", "page"}},
        {"command=move layer down,name=roads", {}},
        {"command=hide layer,name=towns", {"hide towns", "page"}},
        {"command=modify layer,name=towns,colour=red", {"settings 2 3", "page"}},
        {"command=move layer to live layer,name=roads", {"to live roads", "delete roads", "page"}},
        {"command=move layer to live layer,name=towns", {}},
    };
    // A single filename is passed on without a check that it exists, but numbered files are
    // filtered: c.dra is dropped, and if no file is left, no layer is added. The settings get all
    // items, hence "settings 3 6" for the row with six. Moving to the live layer copies the files
    // before deleting the layer, and refuses "towns", which holds no vector files.
    for (const auto& c : cases) {
        // The host really deletes, swaps and adds layers, so each row needs the starting order
        // back, or the indexes it expects would be off.
        host.layers = {"roads", "rivers", "towns"};
        EXPECT_EQ(run(c.text), c.calls) << c.text;
    }
    host.layers = {"roads", "rivers", "towns"};
    // The command asks for a toggle and the host keeps no hidden state, so the equal calls show
    // that the second run is carried out like the first.
    EXPECT_EQ(run("command=hide layer,name=towns"), Calls({"hide towns", "page"}));
    EXPECT_EQ(run("command=hide layer,name=towns"), Calls({"hide towns", "page"}));  // shown again
}

// An installed printer is set for one print and then set back; an unknown one is ignored. With a
// filename the printer is left alone. High resolution multiplies the image by 3. For Google Earth,
// any filename selects the live layer, and the word "Live" does so without being taken as a file.
TEST_F(MacroTest, PrintImagesAndGoogleEarth) {
    const struct {
        std::string text;
        Calls calls;
    } cases[] = {
        {"command=print", {"view print [] on Default"}},
        {"command=print,printer=Office", {"printer Office", "view print [] on Office", "printer Default"}},
        {"command=print,printer=Nowhere", {"view print [] on Default"}},
        {"command=print,printer=Office,filename=v.pdf", {"view print [v.pdf] on Default"}},
        {"command=print,with furniture=YES", {"page print [] on Default"}},
        {"command=print,with furniture=yes,filename=p.pdf", {"page print [p.pdf] on Default"}},
        {"command=save screen", {}},
        {"command=save screen,filename=v.png", {"image v.png x1"}},
        {"command=save screen,filename=v.png,resolution=high", {"image v.png x3"}},
        {"command=google earth", {"earth view []"}},
        {"command=google earth,filename=Live", {"earth live []"}},
        {"command=google earth,filename=k.kml", {"earth live [k.kml]"}},
    };
    for (const auto& c : cases) EXPECT_EQ(run(c.text), c.calls) << c.text;
    // The named printer is already set when printView throws, so the check on host.printer proves
    // that it is put back on the way out of an exception too.
    host.failPrint = true;
    EXPECT_THROW(run("command=print,printer=Office"), std::runtime_error);
    EXPECT_EQ(host.printer, "Default");  // set back when the print fails
}

// A line starts a command if it begins with "[" or with "command=" in its first column. "stray=1"
// comes before any command, and " command = redraw " is indented, so it joins the command above
// it. "[goto" has its last letter cut as if it were the bracket, which leaves "got", a name
// without a code.
TEST_F(MacroTest, ScriptsStartCommandsAtCommandLinesOnly) {
    const std::string file = script("s.txt",
                                    "; a comment\r\n"
                                    "stray=1\r\n"
                                    "[zoom relative]\r\n"
                                    "  factor=2  \r\n"
                                    "\r\n"
                                    ". dot\r\n"
                                    "/ slash\r\n"
                                    "command=zoom relative\r\n"
                                    " command = redraw \r\n"
                                    "[goto\r\n"
                                    "[redraw]\r\n");
    const Calls expected{"hold", "map 3 command=zoom relative", "map 3 command=zoom relative", "map 13 command=redraw",
                         "release", "full redraw"};
    // A macro text that is just the path of an existing file runs as a script, with the same calls
    // as the explicit script command below.
    EXPECT_EQ(run(file), expected);
    // The bracketed and the plain command line gave the same items; " command = " joined the second.
    EXPECT_EQ(run("command=script,filename=" + file), expected);
    // Not even a hold is logged, so redraws are not held for a file that is not there.
    EXPECT_EQ(run(path("missing.txt")), Calls{});
    EXPECT_EQ(run(file + ",command="), expected);  // an empty command is none
    // A real command beside the path wins: the file is not run, and its path is merely the first
    // item handed to the map view.
    EXPECT_EQ(run(file + ",command=redraw"), Calls({"map 13 " + file}));
}

TEST_F(MacroTest, TheGatheredItemsOfEachScriptCommand) {
    std::vector<std::vector<std::string>> seen;
    // Replaces the logging handler, because here the whole list matters and not just its first
    // item.
    macro->onMapViewMacro = [&](int, const TStringList& list) { seen.push_back(linesOf(list)); };
    run(script("s.txt", "[zoom relative]\nfactor=2\ncommand=zoom relative\n command = redraw \nfactor=3\n[goto\n[redraw]\n"));
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0], std::vector<std::string>({"command=zoom relative", "factor=2"}));
    // The indented line is trimmed and kept as an ordinary item. Since the first key wins, the
    // command is still "zoom relative".
    EXPECT_EQ(seen[1], std::vector<std::string>({"command=zoom relative", "command = redraw", "factor=3"}));
    EXPECT_EQ(seen[2], std::vector<std::string>({"command=redraw"}));  // "[goto" lost its last letter: no code
}

// In UTF-8 the é is C3 A9 and the euro sign E2 82 AC; in Windows-1252 they are the single bytes E9
// and 80. E9 followed by a blank is not valid UTF-8, so the second file is read the other way and
// must give the same text.
TEST_F(MacroTest, ScriptsAreReadAsUtf8WhenValidElseWindows1252) {
    std::vector<std::string> names;
    // The value is read inside the handler, while the items of the command being run are the
    // current ones.
    macro->onMapViewMacro = [&](int, const TStringList&) { names.push_back(macro->value("caption")); };
    run(script("utf8.txt", "[goto]\ncaption=Caf\xC3\xA9 \xE2\x82\xAC\n"));
    run(script("ansi.txt", "[goto]\ncaption=Caf\xE9 \x80\n"));
    EXPECT_EQ(names, std::vector<std::string>({"Caf\xC3\xA9 \xE2\x82\xAC", "Caf\xC3\xA9 \xE2\x82\xAC"}));
}

TEST_F(MacroTest, NestedScriptsHoldRedrawsToTheOutermostEndAndStopAtSixteen) {
    const std::string inner = script("inner.txt", "[redraw]\n");
    const std::string outer = script("outer.txt", "command=script,filename=" + inner + "\n[zoom relative]\n");
    // The inner script's own hold and release do not show: there is one pair round everything and
    // one full redraw at the end.
    EXPECT_EQ(run(outer), Calls({"hold", "map 13 command=redraw", "map 3 command=zoom relative", "release", "full redraw"}));

    // A script that runs itself: sixteen levels run, the seventeenth is reported.
    const std::string self = path("self.txt");
    script("self.txt", "[redraw]\ncommand=script,filename=" + self + "\n");
    TreportRecorder recorder;
    const Calls calls = run(self);
    // Each level redraws once before it calls itself, so the number of redraws is the number of
    // levels that ran.
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "map 13 command=redraw"), TMapMacro::maxScriptDepth);
    EXPECT_EQ(calls.front(), "hold");
    EXPECT_EQ(calls.back(), "full redraw");
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "full redraw"), 1);
    ASSERT_EQ(recorder.reports.size(), 1u);
    EXPECT_EQ(recorder.reports[0].text, "Macro scripts nest more than 16 deep: " + self);
    EXPECT_EQ(run("command=redraw"), Calls({"map 13 command=redraw"}));  // the depth is back at 0
}

TEST_F(MacroTest, ACommandThatThrowsReleasesTheRedraws) {
    macro->onMapViewMacro = [](int, const TStringList&) { throw std::runtime_error("boom"); };
    EXPECT_THROW(run(script("s.txt", "[redraw]\n")), std::runtime_error);
    // A failed script releases the redraws but does not ask for the full redraw that a completed
    // one ends with.
    EXPECT_EQ(host.calls, Calls({"hold", "release"}));
    macro->onMapViewMacro = nullptr;
    // The fresh "hold" shows that the exception left no depth behind; otherwise this script would
    // count as nested and log none. Exit goes to the host, so it needs no map view handler.
    EXPECT_EQ(run(script("t.txt", "[exit]\n")), Calls({"hold", "close", "release", "full redraw"}));
}

}  // namespace
