#pragma once
// The fixture of the style editor's tests: the services started, global ids fixed, and a
// set loaded from the text of a store.
#include <memory>
#include <string>

#include "foundation/i_File.h"
#include "foundation/i_base_ini.h"
#include "foundation/i_base_os.h"
#include "foundation/testing/foundation_fixture.h"
#include "style/i_style.h"
#include "style/i_styleset.h"

class StyleUiTest : public FoundationTest {
protected:
    void SetUp() override {
        FoundationTest::SetUp();
        startOs();
        styleman->seedGlobalUids(1);
    }
    void TearDown() override {
        delete recent;  // the file buttons' recent files, made on first use
        recent = nullptr;
        FoundationTest::TearDown();
    }
    std::string file(const std::string& name) const { return (root / name).string(); }
    // A set without a file, of the store text's lines.
    static std::unique_ptr<Tstylesetrec> setOf(const std::string& text) {
        TStringList lines;
        lines.setText(text);
        TQVini ini(lines);
        return std::make_unique<Tstylesetrec>(ini, true);
    }
    static std::string nameAt(Tstylesetrec& set, int index) { return Tos::ReadS(&set.getrec(index)->a, "name", ""); }
};
