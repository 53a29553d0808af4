/*
 * Translates terms through os->wd, which looks for "group.term" in the language list and adds the
 * term as its own translation when it is not there. An onLingua handler is asked first and can
 * replace the answer. startOs precedes each use of os, and a list with added terms is written when
 * finalizeBase runs.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "foundation/testing/foundation_fixture.h"

TEST_F(FoundationTest, WithoutEventOrListTheTermComesBack) {
    startOs();
    EXPECT_EQ(os->wd("general", "My Maps"), "My Maps");
}

TEST_F(FoundationTest, UnknownTermsAreAddedAndSavedAtExit) {
    startOs();
    const std::string file = (root / "english.txt").string();
    os->setLanguage(file);
    EXPECT_EQ(os->wd("file", "Save"), "Save");
    ASSERT_EQ(os->flingua->count(), 1);
    EXPECT_EQ((*os->flingua)[0], "file.Save=\"Save\"");
    EXPECT_EQ(os->wd("FILE", "save"), "Save");  // found, case-free
    EXPECT_EQ(os->flingua->count(), 1);
    EXPECT_EQ(os->wd("Open"), "Open");
    EXPECT_EQ((*os->flingua)[1], "Open=\"Open\"");
    // Writes the list to its file, so the file is read only after this.
    finalizeBase();
    std::ifstream in(file, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "file.Save=\"Save\"\r\nOpen=\"Open\"\r\n");
}

TEST_F(FoundationTest, FoundTextsAndQuotes) {
    startOs();
    const auto file = root / "deutsch.txt";
    // The byte FC is ü in Windows-1252, and wd must give it back as UTF-8.
    std::ofstream(file) << "file.Save=\"Speichern\"\r\n"
                        << "general.Name=Name ohne Anf\xFChrung\r\n"  // Windows-1252 bytes
                        << "empty.one=\"\r\n";
    os->setLanguage(file.string());
    EXPECT_EQ(os->wd("file", "Save"), "Speichern");
    EXPECT_EQ(os->wd("general", "Name"), "Name ohne Anführung");
    EXPECT_EQ(os->wd("empty", "one"), "");
    const std::string quoted = "This project is set to \"read only\"";
    EXPECT_EQ(os->wd("project", quoted), quoted);
    // Three lines were loaded, so the new one has index 3. Quotes enclose the stored text, so
    // those inside the term are kept as "~" and turned back on lookup.
    EXPECT_EQ((*os->flingua)[3], "project.This project is set to ~read only~=\"This project is set to ~read only~\"");
    EXPECT_EQ(os->wd("project", quoted), quoted);
}

TEST_F(FoundationTest, TheEventAnswersBeforeTheList) {
    startOs();
    os->setLanguage((root / "l.txt").string());
    os->onLingua = [](TObject* sender) {
        auto* services = static_cast<Tos*>(sender);
        // The handler answers by overwriting linguaTerm. The list stays empty, so an answered term
        // is not added.
        services->linguaTerm = services->linguaGroup + ":" + services->linguaTerm;
    };
    EXPECT_EQ(os->wd("g", "say \"hi\""), "g:say \"hi\"");
    EXPECT_TRUE(os->flingua->empty());
}
