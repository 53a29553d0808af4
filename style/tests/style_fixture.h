#pragma once
// The fixture of style tests: the services started, the sequence of global ids fixed, and
// sets loaded from the text of a store.
#include <string>

#include "foundation/i_base_ini.h"
#include "foundation/testing/foundation_fixture.h"
#include "style/i_style.h"
#include "style/i_styleset.h"

class StyleTest : public FoundationTest {
protected:
    void SetUp() override {
        FoundationTest::SetUp();
        startOs();
        styleman->seedGlobalUids(1);
    }
    std::string file(const std::string& name) const { return (root / name).string(); }
    // A store of the text's lines.
    static void load(Tstylesetrec& set, const std::string& text) {
        TStringList lines;
        lines.setText(text);
        TQVini ini(lines);
        set.loadFromFile(ini);
    }
};
