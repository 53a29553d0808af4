// The store under the dialog and the dialog's state for new projects: defaults written
// back, the units, projection and style set kept over a restart, the window's heights.
#include "settings_ui/p_prefDialog.h"

#include <gtest/gtest.h>

#include "foundation/i_base_os.h"
#include "prefs_fixture.h"
#include "settings_ui/p_prefKeys.h"
#include "style/i_styleset.h"

namespace {

using PrefDialogTest = PrefsTest;

TEST_F(PrefDialogTest, AReadWritesTheFirstDefaultAndOnlyAnExactYesIsTrue) {
    EXPECT_EQ(prefs->read("Extra margin for panning", "120"), "120");
    EXPECT_EQ(onDisk("preferences", "Extra margin for panning"), "120");
    // The first read has stored "120", so the different default given here is not used.
    EXPECT_EQ(prefs->read("Extra margin for panning", "50"), "120");
    for (const char* value : {"Yes", "YES", "true", "1"}) {
        prefs->write("Show Z attribute", value);
        // The default is the opposite of the expected result, so the answer must come from the
        // stored value.
        EXPECT_FALSE(prefs->readB("Show Z attribute", true)) << value;
    }
    prefs->write("Show Z attribute", "yes");
    EXPECT_TRUE(prefs->readB("Show Z attribute", false));
}

TEST_F(PrefDialogTest, TheKeyTableGivesTheDefaultsOfPerTypeKeysByTheirEnding) {
    const struct {
        const char* key;
        // Per-type keys need a type in front: "polygon caption number" gives "1", while "caption
        // number" alone gives nothing.
        const char* Default;
    } cases[] = {{"Extra margin for panning", "120"}, {"join caption", "largest"}, {"polygon caption number", "1"},
                 {"text caption numbers", "no"},       {"line caption suffix separator", "space"},
                 {"caption number", ""},               {"layout", ""},            {"not a key", ""}};
    for (const auto& c : cases) EXPECT_EQ(prefDefault(c.key), c.Default) << c.key;
}

TEST_F(PrefDialogTest, ShutDownKeepsUnitsProjectionAndStylesForTheNextStart) {
    const std::string app = path("app/");
    os->MakeDirectory(app);
    // The text is passed through TProjParams first, so the later comparisons are between
    // definitions in the form getdef() writes.
    const std::string projection = [] {
        TProjParams p;
        p.setdef("Transverse Mercator,lat=49,long=-2,easting=400000,northing=-100000,scaling=0.9996012717");
        return p.getdef();
    }();
    {
        // The first dialog is destroyed at the end of this block, before the second reads the same
        // settings and styles file. The projection is stored as soon as it changes; the units and
        // styles are checked after shutDown().
        TprefDialog d(*prefs, *store, app);
        EXPECT_EQ(onDisk("preferences", "projection"), "");  // read with an empty default
        d.units().LinearUnits = 53;
        d.pp().setdef(projection);
        d.projectionChanged();
        EXPECT_EQ(onDisk("preferences", "projection"), projection);  // at once
        Tos::WriteS(&d.ssr().add(1)->a, "name", "Well");
        EXPECT_TRUE(d.shutDown());
    }
    // Linear unit 53 is stored as a word, and the next dialog turns it back into the number.
    EXPECT_EQ(onDisk("units", "linear"), "feet");
    ASSERT_TRUE(os->FileExists(TprefDialog::stylesFile(app)));
    TprefDialog n(*prefs, *store, app);
    EXPECT_EQ(n.units().LinearUnits, 53);
    EXPECT_EQ(n.pp().getdef(), projection);
    EXPECT_GE(n.ssr().IndexOf(1, "Well"), 0);
}

TEST_F(PrefDialogTest, NewProjectOptionsMakeTheWindowTaller) {
    // Both heights are given before scaling; the Preferences window passes them through os->gp().
    EXPECT_EQ(TprefDialog::heightFor(TprefDialog::newProject), 516);
    for (TprefDialog::Tab t : {TprefDialog::general, TprefDialog::servers, TprefDialog::language})
        EXPECT_EQ(TprefDialog::heightFor(t), 350);
}

}  // namespace
