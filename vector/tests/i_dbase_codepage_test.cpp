/*
 * Turns texts into dBase cell bytes and back under the code page that the shared os settings
 * choose at the time of the call, so changing useOEM or oemCodePage between calls is enough to
 * switch. A character the page lacks becomes "?" and is counted.
 */
#include "vector/i_dbase_codepage.h"

#include <gtest/gtest.h>

#include "vector_fixture.h"

class DbaseCodePageTest : public VectorTest {};

TEST_F(DbaseCodePageTest, TheOemPageWhileUseOemElseWindows1252) {
    struct Case {
        bool oem;
        const char* page;
        const char* text;
        // Literals are split after a hex escape, since "\x80a" would read the a as a further hex
        // digit.
        std::string bytes;
        int missing;
    } const cases[] = {
        {true, "CP850", "Ça ß", "\x80" "a \xE1", 0},
        {true, "CP850", "5 €", "5 ?", 1},
        {false, "WINDOWS-1252", "5 €", "5 \x80", 0},
        {false, "WINDOWS-1252", "Ω", "?", 1},
        {true, "CP850", "plain", "plain", 0},
    };
    for (const Case& c : cases) {
        os->useOEM = c.oem;
        EXPECT_EQ(dbaseCodePage(), c.page);
        std::string bytes;
        EXPECT_EQ(toDbaseBytes(c.text, bytes), c.missing) << c.text;
        EXPECT_EQ(bytes, c.bytes) << c.text;
        // A text that lost a character cannot come back, so only lossless cases are read back.
        if (c.missing == 0) {
            EXPECT_EQ(fromDbaseBytes(bytes), c.text);
        }
    }
    os->useOEM = false;
    EXPECT_EQ(fromDbaseBytes("\x81"), "\xC2\x81");  // a byte Windows-1252 leaves undefined is kept
    os->useOEM = true;
    os->oemCodePage = "CP437";
    EXPECT_EQ(fromDbaseBytes("\xE1"), "ß");
}
