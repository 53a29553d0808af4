// The style set's lookups by number and by name stay those of a walk over its list through
// random edits of every kind, inside update brackets too; numbers never repeat and never
// leave their band.
#include <gtest/gtest.h>

#include <random>
#include <set>
#include <string>
#include <vector>

#include "foundation/i_base_os.h"
#include "style/i_styleset.h"
#include "style/tests/style_fixture.h"

namespace {

using StyleSetIndex = StyleTest;

const std::vector<std::string> kNames = {"road", "road (1)", "road (2)", "river", "wood", ""};
const std::vector<int> kTypes = {6, 2, 1, 20, 17};

// The answers of a walk over the list.
int walkName(const Tstylesetrec& set, int obType, const std::string& name) {
    for (int i = 0; i < set.list.count(); ++i) {
        const auto* rec = reinterpret_cast<const Tstylerec*>(set.list.object(i));
        if (obType && rec->obType != obType) continue;
        if (Tos::IndexOfKey(&rec->a, "name") >= 0 && Tos::ReadS(&rec->a, "name", "") == name) return i;
    }
    return -1;
}

int walkNumber(const Tstylesetrec& set, const std::string& number) {
    for (int i = 0; i < set.list.count(); ++i)
        if (set.list[i] == number) return i;
    return -1;
}

void expectLookupsAsWalked(const Tstylesetrec& set, const std::string& after) {
    for (const int type : {0, 6, 2, 1, 20, 17})
        for (const std::string& name : kNames)
            ASSERT_EQ(set.IndexOf(type, name), walkName(set, type, name)) << after << ": " << type << " " << name;
    for (int i = 0; i < set.list.count(); ++i)
        ASSERT_EQ(set.IndexOf(std::stoll(set.list[i])), walkNumber(set, set.list[i])) << after << ": " << set.list[i];
    for (const int absent : {7777, 19999, 40999}) {
        if (walkNumber(set, std::to_string(absent)) < 0) {
            ASSERT_EQ(set.IndexOf(absent), -1) << after;
        }
    }
}

TEST_F(StyleSetIndex, LookupsFollowRandomEditsAsAWalkOverTheListWould) {
    std::mt19937 random(20261219);
    const auto pick = [&random](int count) { return static_cast<int>(random() % static_cast<unsigned>(count)); };
    Tstylesetrec set;
    load(set, "[styles]\r\n1.type=polygon\r\n1.name=road\r\n3.type=polygon\r\n3.name=wood\r\n10001.type=line\r\n"
              "10001.name=road\r\n20002.type=point\r\n");
    int bracket = 0;
    for (int step = 0; step < 1500; ++step) {
        const int count = set.getcount();
        std::string did;
        switch (pick(10)) {
            case 0: {  // a named record appended, inserted or put in place of its namesake
                auto* rec = new Tstylerec(nullptr);
                rec->obType = kTypes[static_cast<std::size_t>(pick(5))];
                if (pick(4)) rec->a.add("name=" + kNames[static_cast<std::size_t>(pick(6))]);
                set.insert(pick(count + 1), rec, pick(2) == 0);
                did = "insert";
                break;
            }
            case 1:
                set.add(kTypes[static_cast<std::size_t>(pick(5))]);
                did = "add";
                break;
            case 2:
                if (count) set.deleteStyle(pick(count));
                did = "delete";
                break;
            case 3:
                if (count > 1) set.swap(pick(count), pick(count));
                did = "swap";
                break;
            case 4:  // renamed through the record's lines, or its name taken away
                if (count) {
                    Tstylerec* rec = set.getrec(pick(count));
                    if (pick(3)) Tos::WriteS(&rec->a, "name", kNames[static_cast<std::size_t>(pick(6))]);
                    else Tos::clearKey(&rec->a, "name");
                }
                did = "rename";
                break;
            case 5:  // renumbered in the list itself, as the style-number dialog does (outside
                     // the set's own operations, so never inside an update bracket)
                if (count && bracket == 0) set.list.set(pick(count), std::to_string(1 + pick(30)));
                did = "renumber";
                break;
            case 6:  // another record's lines and type copied over one
                if (count > 1) set.getrec(pick(count))->assign(*set.getrec(pick(count)));
                did = "assign";
                break;
            case 7:  // retyped through the set
                if (count) set.setProperty(set.list[pick(count)] + ".type", pick(2) ? "line" : "polygon");
                did = "retype";
                break;
            case 8:
                if (bracket == 0) {
                    set.list.beginUpdate();
                    ++bracket;
                } else {
                    set.list.endUpdate();
                    --bracket;
                }
                did = "bracket";
                break;
            default:
                if (pick(20) == 0) {
                    Tstylesetrec copy;
                    copy.assign(set);
                    set.assign(copy);
                }
                did = "assign set";
                break;
        }
        expectLookupsAsWalked(set, "step " + std::to_string(step) + " " + did);
        if (HasFatalFailure()) return;
    }
    if (bracket) set.list.endUpdate();
    set.changed = false;
}

TEST_F(StyleSetIndex, NumbersGivenInsideAnUpdateBracketAreNeverGivenTwice) {
    Tstylesetrec set;
    load(set, "[styles]\r\n1.type=polygon\r\n3.type=polygon\r\n");
    set.list.beginUpdate();
    std::set<std::string> numbers = {"1", "3"};
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(numbers.insert(set.add(6)->uid).second) << i;
    set.list.endUpdate();
    EXPECT_EQ(set.getcount(), 6);
    set.changed = false;
}

TEST_F(StyleSetIndex, TheSharedCounterNeverTakesANumberIntoAnotherBand) {
    Tstylesetrec set;
    for (int i = 0; i < 9000; ++i) set.add(6);
    // The counter stands at 9000: lines from 19001 on, and once past 19999 the band's free
    // numbers from its start.
    for (int i = 0; i < 1500; ++i) {
        const int number = std::stoi(set.add(2)->uid);
        ASSERT_GT(number, 10000) << i;
        ASSERT_LT(number, 20000) << i;
    }
    EXPECT_EQ(set.getrec(9000)->uid, "19001");
    EXPECT_EQ(set.getrec(9999)->uid, "10002");
    set.changed = false;
}

}  // namespace
