// The live-layer option pages' state: where values are read and written, and each page's
// reading and writing of its stored forms.
#include "settings_ui/p_liveOpts.h"

#include <gtest/gtest.h>

#include "foundation/i_base_os.h"
#include "prefs_fixture.h"

namespace {

// Tests the live-layer option pages' states over a ToptStore, which joins the global preferences
// with an optional project list. Most tests put a stored form into the list, build a state on the
// store, make choices as the page would, and read the text written back through inList. onDisk
// shows the global side, so a test can tell which of the two places took a write.
class LiveOptsTest : public PrefsTest {
protected:
    std::string inList(const std::string& key) const {
        // The key is looked up first, so that a missing key differs from one stored with an empty
        // value.
        return Tos::IndexOfKey(&list, key) < 0 ? "<missing>" : Tos::ReadS(&list, key, "");
    }
    TStringList list;
};

TEST_F(LiveOptsTest, AProjectListReadsFirstFallsBackToTheGlobalValueAndTakesTheWrites) {
    prefs->write("Highlight vertices", "yes");
    ToptStore store(*prefs, &list);
    int changed = 0;
    store.onChanged = [&] { ++changed; };
    EXPECT_TRUE(store.readB("Highlight vertices", false));
    // With a list present the write goes there alone, and the global "yes" remains for other
    // projects.
    store.write("Highlight vertices", "no");
    EXPECT_EQ(inList("Highlight vertices"), "no");
    EXPECT_EQ(onDisk("preferences", "Highlight vertices"), "yes");
    EXPECT_FALSE(store.readB("Highlight vertices", false));
    // The two reads before this did not count as changes; only the write did.
    EXPECT_EQ(changed, 1);
    // A key missing from both is written globally with its default, not into the list.
    EXPECT_EQ(store.read("Show centre of view", "no"), "no");
    EXPECT_EQ(onDisk("preferences", "Show centre of view"), "no");
    EXPECT_EQ(inList("Show centre of view"), "<missing>");
}

TEST_F(LiveOptsTest, AStoreWithoutAListEditsTheGlobalPreferences) {
    // Without a list both reads and writes go to the global preferences.
    ToptStore store(*prefs, nullptr);
    store.write("Make background pale", "yes");
    EXPECT_EQ(onDisk("preferences", "Make background pale"), "yes");
    EXPECT_TRUE(store.readB("Make background pale", false));
}

TEST_F(LiveOptsTest, JoinCaptionsReadEveryStoredForm) {
    // Only the first colon divides rule from text, so "fixed:a:b" keeps "a:b". "empty" is the
    // fixed rule with no text, and an unknown word is taken as 13, the largest.
    const struct {
        const char* stored;
        int rule;
        const char* edit;
        bool enabled;
    } cases[] = {{"sum:;", 3, ";", true},       {"sum: ", 3, "", true},   {"fixed:a:b", 7, "a:b", true},
                 {"empty", 7, "", true},        {"first", 12, "", false}, {"largest", 13, "", false},
                 {"something else", 13, "", false}};
    for (const auto& c : cases) {
        Tos::WriteS(&list, "join caption", c.stored);
        // Compared with what the list holds rather than with c.stored, since a last blank may
        // already be lost there.
        const std::string before = inList("join caption");
        ToptStore store(*prefs, &list);
        const TjoinCaptionState state(store);
        EXPECT_EQ(state.rule(), c.rule) << c.stored;
        EXPECT_EQ(state.editText(), c.edit) << c.stored;
        EXPECT_EQ(state.editEnabled(), c.enabled) << c.stored;
        EXPECT_EQ(inList("join caption"), before) << "nothing is rewritten on reading";
    }
}

TEST_F(LiveOptsTest, JoinCaptionChoicesWriteTheirForms) {
    ToptStore store(*prefs, &list);
    TjoinCaptionState state(store);
    EXPECT_EQ(state.rule(), 13);  // the default "largest"
    state.choose(3);
    EXPECT_EQ(std::string(state.editCaption()), "Separator");
    // Each edit is written at once in the form of the rule then chosen.
    state.setEditText(" + ");
    EXPECT_EQ(inList("join caption"), "sum: +");  // a value's last blank does not keep
    state.choose(7);
    state.setEditText("joined");
    EXPECT_EQ(inList("join caption"), "fixed:joined");
    state.choose(3);  // the separator is kept beside the fixed text
    EXPECT_EQ(inList("join caption"), "sum: +");
    state.choose(12);
    EXPECT_EQ(inList("join caption"), "first");
    state.choose(99);  // no such rule: nothing
    EXPECT_EQ(inList("join caption"), "first");
}

TEST_F(LiveOptsTest, CutCaptionsTickTheirOptionAndTheFixedTextEnablesTheEdit) {
    Tos::WriteS(&list, "cut caption", "fixed:abc");
    ToptStore store(*prefs, &list);
    TcutCaptionState state(store);
    EXPECT_EQ(state.option(), TcutCaptionState::kFixed);
    EXPECT_EQ(state.fixedText(), "abc");
    EXPECT_TRUE(state.editEnabled());
    state.choose(1);
    EXPECT_EQ(inList("cut caption"), "empty");
    EXPECT_FALSE(state.editEnabled());
    // The text is still remembered, and it is written when the fixed option is chosen again below.
    state.setFixedText("xyz");  // the edit is off: nothing written
    EXPECT_EQ(inList("cut caption"), "empty");
    state.choose(TcutCaptionState::kFixed);
    EXPECT_EQ(inList("cut caption"), "fixed:xyz");
    // The marks in angle brackets are stored as they stand; nothing is filled in here.
    state.setFixedText("<parent> <#>");
    EXPECT_EQ(inList("cut caption"), "fixed:<parent> <#>");

    Tos::WriteS(&list, "cut caption", "halves");
    const TcutCaptionState odd(store);
    // An unknown word ticks no option and stays stored, unlike join captions, where it counts as
    // the largest.
    EXPECT_EQ(odd.option(), -1);
    EXPECT_FALSE(odd.editEnabled());
    EXPECT_EQ(inList("cut caption"), "halves");
}

TEST_F(LiveOptsTest, NewObjectCaptionsKeepTheirKeysByTypeAndUnknownSeparatorsShowAsSpace) {
    Tos::WriteS(&list, "line caption prefix separator", "tab");
    ToptStore store(*prefs, &list);
    // The object type picks the start of the keys: 2 gives "line caption", 6 gives "polygon
    // caption".
    TnewCaptionState line(store, 2);
    EXPECT_EQ(line.key(TnewCaptionState::prefix), "line caption prefix");
    // "tab" is not a known separator, so it shows as the space at index 1, but the stored word is
    // left alone.
    EXPECT_EQ(line.separatorIndex(TnewCaptionState::prefixSeparator), 1);
    EXPECT_EQ(inList("line caption prefix separator"), "tab");
    EXPECT_EQ(line.text(TnewCaptionState::number), "1");
    EXPECT_FALSE(line.numbered());
    line.chooseSeparator(TnewCaptionState::prefixSeparator, 2);
    EXPECT_EQ(inList("line caption prefix separator"), "dash");
    line.setNumbered(true);
    EXPECT_EQ(inList("line caption numbers"), "yes");
    line.setText(TnewCaptionState::number, "x7");  // stored as typed
    EXPECT_EQ(inList("line caption number"), "x7");
    EXPECT_EQ(TnewCaptionState(store, 6).key(TnewCaptionState::suffixSeparator), "polygon caption suffix separator");
}

TEST_F(LiveOptsTest, JoinStyleAndIslandChoices) {
    ToptStore store(*prefs, &list);
    Tos::WriteS(&list, "join style", "first");
    EXPECT_EQ(TjoinStyleState(store).choice(), 12);
    Tos::WriteS(&list, "join style", "odd");
    TjoinStyleState style(store);
    // As with join captions, an unknown word counts as 13.
    EXPECT_EQ(style.choice(), 13);
    style.choose(12);
    EXPECT_EQ(inList("join style"), "first");

    TislandState islands(store);
    EXPECT_EQ(islands.choice(), 0);
    islands.setAsNew(true);
    EXPECT_EQ(islands.choice(), 2);
    // Discarding outranks adding as new: the earlier tick is not undone, yet the choice becomes 1
    // and the other box is disabled.
    islands.setDiscard(true);
    EXPECT_FALSE(islands.asNewEnabled());
    EXPECT_EQ(islands.choice(), 1);
    EXPECT_EQ(inList("Discard the contents of a new hole"), "yes");
}

}  // namespace
