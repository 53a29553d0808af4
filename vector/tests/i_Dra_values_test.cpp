/*
 * Checks TgobValues, a list of strings that also holds a fixed number of extra strings, by making
 * the same changes to it and to plain standard containers and comparing the two. The random tests
 * use seeded generators and compare after each step, so a failure names the run and step that
 * broke the list. Other tests take fixed cases: texts viewed in the list itself, line splitting,
 * indexes out of range, copies and moves, and total lengths around the limits where the storage
 * widens. Two tests also look at blockBytes(), which ties the contents to the memory taken.
 */
#include "vector/i_Dra_values.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// Reads back through count() and operator[] into plain strings, so a whole list can be compared
// with its model at once and a failure prints both.
std::vector<std::string> valuesOf(const TgobValues& values) {
    std::vector<std::string> out;
    for (int i = 0; i < values.count(); ++i) out.push_back(values[i]);
    return out;
}

// Texts of every size class: empty, short, one past a small block, long.
std::string textOf(std::mt19937& random) {
    static const std::size_t sizes[] = {0, 1, 3, 15, 16, 40, 300};
    // The empty text is one of the seven sizes, so about one draw in seven tests a value that
    // exists but has no bytes.
    const std::size_t size = sizes[random() % std::size(sizes)];
    std::string text(size, ' ');
    for (char& c : text) c = static_cast<char>('a' + random() % 26);
    return text;
}

}  // namespace

// Every change, in long random runs, leaves the same values as a plain list of strings.
TEST(GobValuesTest, ChangesMatchAListOfStrings) {
    // A fixed seed repeats the same changes on each run of the test, so a reported run and step
    // can be reached again.
    std::mt19937 random(7);
    for (int run = 0; run < 40; ++run) {
        TgobValues values;
        std::vector<std::string> model;
        for (int step = 0; step < 200; ++step) {
            const int n = static_cast<int>(model.size());
            // An empty list gets index 0, which avoids a remainder by zero. Otherwise the index is
            // 0 to n - 1, so insert goes before an existing value and growth at the end is left to
            // add.
            const int at = n ? static_cast<int>(random() % static_cast<unsigned>(n)) : 0;
            const std::string text = textOf(random);
            // Half of the draws add or insert and a sixth remove, so lists tend to grow. The
            // default case clears only once in eight, about one step in 48, or some four times in
            // a run of 200.
            switch (random() % 6) {
                case 0:
                case 1:
                    values.add(text);
                    model.push_back(text);
                    break;
                case 2:
                    values.insert(at, text);
                    model.insert(model.begin() + at, text);
                    break;
                case 3:
                    if (n) {
                        values.set(at, text);
                        model[static_cast<std::size_t>(at)] = text;
                    }
                    break;
                case 4:
                    if (n) {
                        values.remove(at);
                        model.erase(model.begin() + at);
                    }
                    break;
                default:
                    if (random() % 8 == 0) {
                        values.clear();
                        model.clear();
                    }
            }
            // ASSERT ends the test at the first difference, since later steps would only repeat
            // the damage.
            ASSERT_EQ(valuesOf(values), model) << "run " << run << " step " << step;
        }
        // The copy is compared only after its source was moved from and added to, which shows that
        // it shares nothing with it. The moved-from list must be empty and still usable: it ends
        // with just the one new value.
        const TgobValues copy = values;
        TgobValues moved = std::move(values);
        values.add("after the move");
        EXPECT_EQ(valuesOf(copy), model);
        EXPECT_EQ(valuesOf(moved), model);
        EXPECT_EQ(valuesOf(values), std::vector<std::string>{"after the move"});
    }
}

// A value given from the list itself is copied before the block moves under it.
TEST(GobValuesTest, TextsTakenFromTheListItself) {
    const std::string longer = "a first value long enough to move";
    TgobValues values;
    values.add(longer);
    values.add("b");
    // From {longer, b} the insert gives {b, longer, b}, the set gives {b, longer, longer} and the
    // add puts b at the end. Each argument is a view into the storage that the call is changing.
    values.insert(0, values.view(1));
    values.set(2, values.view(1));
    values.add(values.view(0));
    EXPECT_EQ(valuesOf(values), (std::vector<std::string>{"b", longer, longer, "b"}));
    // The view lies in the contents that setText replaces, so the text must outlive them; having
    // no line break, it comes back as one value.
    values.setText(values.view(1));
    EXPECT_EQ(valuesOf(values), std::vector<std::string>{longer});
}

TEST(GobValuesTest, TextLines) {
    struct Tcase {
        const char* text;
        std::vector<std::string> lines;
        const char* back;  // text() of the lines
    };
    // CR LF counts as one break, while a lone CR or LF is a break of its own, so LF CR makes two
    // with an empty line between. A break at the very end adds no empty last line.
    const Tcase cases[] = {
        {"", {}, ""},
        {"a", {"a"}, "a\r\n"},
        {"a\r\nb\r\n", {"a", "b"}, "a\r\nb\r\n"},
        {"a\nb\rc", {"a", "b", "c"}, "a\r\nb\r\nc\r\n"},
        {"\r\n\r\nx", {"", "", "x"}, "\r\n\r\nx\r\n"},
        {"a\n\rb", {"a", "", "b"}, "a\r\n\r\nb\r\n"},
    };
    for (const Tcase& c : cases) {
        TgobValues values;
        // A value already in the list shows that setText replaces rather than appends, also when
        // the text is empty.
        values.add("dropped");
        values.setText(c.text);
        EXPECT_EQ(valuesOf(values), c.lines) << c.text;
        EXPECT_EQ(values.text(), c.back) << c.text;
    }
}

TEST(GobValuesTest, IndexesOutOfRange) {
    TgobValues values;
    EXPECT_THROW(values.view(0), std::out_of_range);
    values.add("a");
    EXPECT_THROW(values.set(1, "x"), std::out_of_range);
    EXPECT_THROW(values[-1], std::out_of_range);
    // Reading or setting outside the list throws, but remove ignores a bad index and insert moves
    // it to the nearest end: {a} stays as it is, then becomes {a, end} and {start, a, end}.
    values.remove(3);
    values.insert(9, "end");
    values.insert(-2, "start");
    EXPECT_EQ(valuesOf(values), (std::vector<std::string>{"start", "a", "end"}));
}

// Extras set among every other change keep apart from the values, in long random runs.
TEST(GobValuesTest, ExtrasKeepApartFromTheValues) {
    std::mt19937 random(11);
    for (int run = 0; run < 40; ++run) {
        TgobValues values;
        std::vector<std::string> model;
        std::string extras[TgobValues::kExtras];
        for (int step = 0; step < 200; ++step) {
            const int n = static_cast<int>(model.size());
            const int at = n ? static_cast<int>(random() % static_cast<unsigned>(n)) : 0;
            const std::string text = textOf(random);
            switch (random() % 7) {
                case 0:
                    values.add(text);
                    model.push_back(text);
                    break;
                case 1:
                    values.insert(at, text);
                    model.insert(model.begin() + at, text);
                    break;
                case 2:
                    if (n) {
                        values.set(at, text);
                        model[static_cast<std::size_t>(at)] = text;
                    }
                    break;
                case 3:
                    if (n) {
                        values.remove(at);
                        model.erase(model.begin() + at);
                    }
                    break;
                case 4:
                    if (random() % 4 == 0) {
                        // Clearing drops the values alone; the model's extras stay as they were
                        // and are still expected below.
                        values.clear();
                        model.clear();
                    }
                    break;
                default: {
                    // Often back to empty, so that the extras come and go.
                    const int slot = static_cast<int>(random() % TgobValues::kExtras);
                    // With the empty texts that textOf itself draws, about three in seven of these
                    // calls empty the slot: 1/3 + 2/3 * 1/7.
                    const std::string extra = random() % 3 == 0 ? std::string() : text;
                    values.setExtra(slot, extra);
                    extras[slot] = extra;
                }
            }
            ASSERT_EQ(valuesOf(values), model) << "run " << run << " step " << step;
            for (int slot = 0; slot < TgobValues::kExtras; ++slot)
                ASSERT_EQ(values.extra(slot), extras[slot]) << "run " << run << " step " << step << " slot " << slot;
            const bool none = model.empty() && std::all_of(std::begin(extras), std::end(extras),
                                                           [](const std::string& e) { return e.empty(); });
            // The block must be gone exactly when there are no values and all extras are empty. A
            // single empty value still counts as a value and needs a block.
            ASSERT_EQ(values.blockBytes() == 0, none) << "run " << run << " step " << step;
        }
    }
}

// Copies, moves and swaps carry the values alone: each list keeps its own extras.
TEST(GobValuesTest, CopiesAndMovesLeaveEachListItsExtras) {
    struct Tlist {
        std::vector<std::string> values;
        std::vector<std::string> extras;  // kExtras of them
    };
    // The rows cover neither part, values alone, extras alone, a single extra slot and both
    // together. make indexes extras up to kExtras, so each row needs that many strings.
    const Tlist lists[] = {
        {{}, {"", "", ""}},
        {{"a", "bb"}, {"", "", ""}},
        {{}, {"caption", "", "seed bytes"}},
        {{"x"}, {"", "id", ""}},
        {{"one", "", "three"}, {"c", "i", "s"}},
    };
    const auto make = [](const Tlist& list) {
        TgobValues values;
        for (const std::string& v : list.values) values.add(v);
        for (int slot = 0; slot < TgobValues::kExtras; ++slot) values.setExtra(slot, list.extras[slot]);
        return values;
    };
    const auto extrasOf = [](const TgobValues& values) {
        std::vector<std::string> out;
        for (int slot = 0; slot < TgobValues::kExtras; ++slot) out.emplace_back(values.extra(slot));
        return out;
    };
    const std::vector<std::string> none(TgobValues::kExtras);
    enum Top { copyMade, copyAssigned, moveMade, moveAssigned, swapped };
    for (const Tlist& from : lists)
        for (const Tlist& to : lists)
            for (Top op : {copyMade, copyAssigned, moveMade, moveAssigned, swapped}) {
                // Both lists are built anew for each operation, as the moves and the swap change
                // them. Pairing a row with itself still gives two separate objects.
                TgobValues source = make(from), assigned = make(to);
                std::unique_ptr<TgobValues> made;  // a list made of the source, without extras
                // What the source must hold afterwards: its own values after a copy, none after a
                // move, and the other list's after a swap.
                std::vector<std::string> sourceValues = from.values;
                switch (op) {
                    case copyMade: made = std::make_unique<TgobValues>(source); break;
                    case copyAssigned: assigned = source; break;
                    case moveMade:
                        made = std::make_unique<TgobValues>(std::move(source));
                        sourceValues.clear();
                        break;
                    case moveAssigned:
                        assigned = std::move(source);
                        sourceValues.clear();
                        break;
                    case swapped:
                        std::swap(source, assigned);
                        sourceValues = to.values;
                        break;
                }
                const TgobValues& target = made ? *made : assigned;
                // A newly constructed list starts with empty extras, while an assigned or swapped
                // one keeps those it had before.
                const std::vector<std::string> targetExtras = made ? none : to.extras;
                const std::string what = "op " + std::to_string(op) + " from " + source.text() + " to " + target.text();
                EXPECT_EQ(valuesOf(target), from.values) << what;
                EXPECT_EQ(extrasOf(target), targetExtras) << what;
                EXPECT_EQ(valuesOf(source), sourceValues) << what;
                EXPECT_EQ(extrasOf(source), from.extras) << what;
            }
}

// The ends take one, two or four bytes by the texts' total length; every change across 255
// and 65,535 bytes, up and down, keeps the values and extras.
TEST(GobValuesTest, EndsWidenAsTheTextsGrow) {
    enum Top { add, insert, set, remove, extra, copy, reserve };
    struct Tstep {
        Top op;
        int at;            // value index or extra slot
        std::size_t size;  // of the text
    };
    struct Tcase {
        const char* name;
        std::vector<Tstep> steps;
    };
    // The sizes land on both sides of each limit. The totals in "adds" run 255, 255, 256, 65535,
    // 65536; in the middle-value case, setting 101 over 100 takes 255 to 256, and 65381 then gives
    // 100 + 65381 + 55 = 65536.
    const Tcase cases[] = {
        {"adds", {{add, 0, 255}, {add, 0, 0}, {add, 0, 1}, {add, 0, 65279}, {add, 0, 1}, {copy, 0, 0}}},
        {"insert at the front", {{add, 0, 10}, {add, 0, 20}, {insert, 0, 226}, {insert, 0, 65280}, {copy, 0, 0}}},
        {"a middle value set longer", {{add, 0, 100}, {add, 0, 100}, {add, 0, 55}, {set, 1, 101}, {set, 1, 65381}}},
        {"a value set shorter, then removed",
         {{add, 0, 300}, {add, 0, 5}, {set, 0, 2}, {add, 0, 1}, {remove, 0, 0}, {copy, 0, 0}, {add, 0, 70000}}},
        {"extras", {{add, 0, 250}, {extra, 0, 5}, {extra, 2, 1}, {extra, 1, 65536}, {extra, 1, 0}, {extra, 0, 0},
                    {extra, 2, 0}, {add, 0, 3}}},
        {"extras without values", {{extra, 1, 255}, {extra, 0, 1}, {add, 0, 2}, {remove, 0, 0}, {extra, 1, 0}}},
        {"reserved wide", {{reserve, 3, 70000}, {add, 0, 30000}, {add, 0, 40000}, {insert, 1, 9}}},
    };
    for (const Tcase& c : cases) {
        TgobValues values;
        std::vector<std::string> model;
        std::string extras[TgobValues::kExtras];
        char letter = 'a';
        for (std::size_t step = 0; step < c.steps.size(); ++step) {
            const Tstep& s = c.steps[step];
            // Each step uses the next letter, so a stale or misplaced text differs from the
            // expected one even at equal length. An extra step of size 0 empties its slot.
            const std::string text(s.size, letter++);
            switch (s.op) {
                case add: model.push_back(text), values.add(text); break;
                case insert: model.insert(model.begin() + s.at, text), values.insert(s.at, text); break;
                case set: model[static_cast<std::size_t>(s.at)] = text, values.set(s.at, text); break;
                case remove: model.erase(model.begin() + s.at), values.remove(s.at); break;
                case extra: extras[s.at] = text, values.setExtra(s.at, text); break;
                case copy: {
                    TgobValues copied(values);
                    // The copy constructor brings no extras, so they are set on the copy by hand.
                    // The move back carries only values, and the list must still have its own
                    // extras in the check below.
                    for (int slot = 0; slot < TgobValues::kExtras; ++slot) copied.setExtra(slot, extras[slot]);
                    values = std::move(copied);
                    break;
                }
                // The model is left alone, because reserving room must not change what the list
                // holds.
                case reserve: values.reserve(s.at, s.size); break;
            }
            const std::string where = std::string(c.name) + " step " + std::to_string(step);
            ASSERT_EQ(valuesOf(values), model) << where;
            for (int slot = 0; slot < TgobValues::kExtras; ++slot) ASSERT_EQ(values.extra(slot), extras[slot]) << where;
        }
    }
}

// A shapefile point's five values (id, caption, style and two columns: 29 bytes) take the
// allocator's 48-byte step, not 64.
TEST(GobValuesTest, AShapefilePointTakesASmallBlock) {
    TgobValues values;
    for (const char* text : {"500000", "pt500000", "0", "name 976", "2499.5"}) values.add(text);
    // With 29 bytes of text, a limit of 40 leaves 11 bytes for whatever else the block stores.
    EXPECT_LE(values.blockBytes(), 40u);
}
