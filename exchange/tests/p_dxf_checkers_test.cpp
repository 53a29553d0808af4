// DXF files checked against ezdxf (python3-ezdxf): drawings ezdxf makes (blocks with
// attributes, nested and turned inserts, lightweight polylines, paper space, both
// encodings) read by TReadDxf and compared with ezdxf's own decomposition of model space;
// and the files TwriteDXF writes, read and audited by ezdxf. One Python run a sweep.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "exchange/p_dxf.h"
#include "exchange_fixture.h"
#include "foundation/testing/report_recorder.h"
#include "platform/testing/checker_run.h"
#include "platform/testing/python_with.h"
#include "vector/i_Dra_layer.h"

namespace {

// Runs of blanks count as one separator and an empty line gives an empty list, so the comparison
// below ignores spacing. Two strings that differ only in the number of their blanks compare as
// equal.
std::vector<std::string> words(const std::string& line) {
    std::vector<std::string> out;
    std::istringstream in(line);
    for (std::string w; in >> w;) out.push_back(w);
    return out;
}

// Nine decimals keep the rounding of the printed number far below the 1e-6 that the comparison
// allows. A fixed notation also keeps every number one word without an exponent.
std::string fixed(double d) {
    std::ostringstream s;
    s.precision(9);
    s << std::fixed << d;
    return s.str();
}

// Lines of words compared word by word, numbers within 1e-6.
void expectSameLines(const std::vector<std::string>& seen, const std::vector<std::string>& expected, const std::string& where) {
    const auto joined = [](const std::vector<std::string>& lines) {
        std::string text;
        for (const std::string& line : lines) text += "\n  " + line;
        return text;
    };
    // A fatal assertion leaves only this function, and the caller goes on with its next check. It
    // has to come first, because the loop below uses one index for both lists.
    ASSERT_EQ(seen.size(), expected.size()) << where << "\n seen:" << joined(seen) << "\n expected:" << joined(expected);
    for (std::size_t i = 0; i < seen.size(); ++i) {
        const std::vector<std::string> a = words(seen[i]), b = words(expected[i]);
        ASSERT_EQ(a.size(), b.size()) << where << "\n seen: " << seen[i] << "\n expected: " << expected[i];
        for (std::size_t k = 0; k < a.size(); ++k) {
            char* end = nullptr;
            // The expected word decides how a pair is compared: if strtod consumes it to its end,
            // both sides are taken as numbers, otherwise as text. So "2" from a wanted list
            // matches ezdxf's "2.0", and a layer named "10000" is compared by value, while "Roads"
            // must match letter by letter.
            const double x = std::strtod(b[k].c_str(), &end);
            if (end && *end == '\0' && !b[k].empty())
                EXPECT_NEAR(std::stod(a[k]), x, 1e-6) << where << "\n seen: " << seen[i] << "\n expected: " << expected[i];
            else
                EXPECT_EQ(a[k], b[k]) << where << "\n seen: " << seen[i] << "\n expected: " << expected[i];
        }
    }
}

// Our object in the form the scripts print: PATH layer closed x y…, CIRCLE layer cx cy r,
// POINT layer x y, TEXT layer rotation height x y, then "S" and the string for a text.
// (ezdxf's decomposition of a turned insert inside an unevenly scaled one is approximate, so
// the drawings scale unevenly only at the innermost level.)
std::vector<std::string> describe(const Tgob& g, bool asCircle) {
    // Column 0 holds the layer name. An object without one is described as lying on "0", the layer
    // DXF assumes when an entity names none, which is also what ezdxf prints.
    const std::string layer = g.getcol(0).empty() ? "0" : g.getcol(0);
    const Txyvalues& xy = g.xy[0];
    if (g.obType() == 1) return {"POINT " + layer + " " + fixed(xy[0].x) + " " + fixed(xy[0].y)};
    // Rotations have opposite signs on the two sides: an object keeps -30 for a text that DXF
    // turns by 30 degrees. The string goes on a line of its own, so its blanks cannot shift the
    // numbers before it.
    if (g.obType() == 20)
        return {"TEXT " + layer + " " + fixed(-g.textrotation()) + " " + fixed(g.textheight()) + " " + fixed(xy[0].x) + " " + fixed(xy[0].y),
                "S " + g.caption()};
    // The pond at (-5, -6) with radius 4 spans y from -10 to -2, which gives back the centre -6
    // and the radius 4. Vertices stand 4 degrees apart, so 180 degrees is one of them; the width
    // would come out slightly too small.
    if (asCircle)  // from the top, which the first vertex is, and the bottom; 90 degrees is no vertex
        return {"CIRCLE " + layer + " " + fixed(xy[0].x) + " " + fixed((g.y1 + g.y2) / 2) + " " + fixed((g.y2 - g.y1) / 2)};
    const bool closed = g.obType() == 6;
    std::string line = "PATH " + layer + (closed ? " 1" : " 0");
    // A ring repeats its first vertex at the end, while ezdxf lists each vertex once and sets a
    // closed flag, so the last one is dropped: a ring of 5 prints 4 pairs. Adding to i, rather
    // than subtracting from the size, keeps an empty list from wrapping round.
    for (std::size_t i = 0; i + (closed ? 1 : 0) < xy.size(); ++i) line += " " + fixed(xy[i].x) + " " + fixed(xy[i].y);
    return {line};
}

// Per file: "FILE name", then its primitives.
std::vector<std::vector<std::string>> byFile(const std::string& output) {
    // Whatever the interpreter prints before the first "FILE" line is dropped. A text's string
    // cannot open a new group by mistake, since the scripts put "S " before it: the caption "FILE"
    // arrives as "S FILE".
    std::vector<std::vector<std::string>> files;
    std::istringstream in(output);
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("FILE", 0) == 0)
            files.emplace_back();
        else if (!files.empty())
            files.back().push_back(line);
    }
    return files;
}

// The Python counterpart of describe above; the two must keep the same words in the same order.
// Kinds without a branch print nothing, so attribute definitions, for one, leave no line to
// compare. Elevations are not printed, and the closed flag is turned into 1 or 0 to match.
constexpr const char* kDescribe = R"(
def describe(e):
    t = e.dxftype()
    layer = e.dxf.layer
    if t == "LINE":
        s, f = e.dxf.start, e.dxf.end
        print("PATH", layer, 0, s.x, s.y, f.x, f.y)
    elif t == "LWPOLYLINE":
        print("PATH", layer, 1 if e.closed else 0, *[c for p in e.get_points("xy") for c in p])
    elif t == "POLYLINE":
        print("PATH", layer, 1 if e.is_closed else 0, *[c for v in e.vertices for c in (v.dxf.location.x, v.dxf.location.y)])
    elif t == "CIRCLE":
        print("CIRCLE", layer, e.dxf.center.x, e.dxf.center.y, e.dxf.radius)
    elif t == "POINT":
        print("POINT", layer, e.dxf.location.x, e.dxf.location.y)
    elif t == "TEXT":
        print("TEXT", layer, e.dxf.rotation, e.dxf.height, e.dxf.insert.x, e.dxf.insert.y)
        print("S", e.dxf.text)
)";

// Shared by the tests that need a Python interpreter with ezdxf. The fixture looks for one before
// each test and skips the test where there is none, so a machine without it reports skips and not
// failures.
class DxfCheckersTest : public ExchangeTest {
protected:
    void SetUp() override {
        ExchangeTest::SetUp();
        python = plat::testing::pythonWith("ezdxf");
        // A skip raised in SetUp also keeps the test body from running, so run is not reached with
        // an empty interpreter name.
        if (python.empty()) GTEST_SKIP() << "no Python with ezdxf (python3-ezdxf)";
    }
    // Runs one script made of three parts: the preamble, the shared describe function and the
    // caller's text. The files follow as sys.argv[1:], because Python puts "-c" itself into
    // sys.argv[0]. A failing run marks the test as failed but still returns the output, so callers
    // check the number of groups before they index them.
    std::string run(const std::string& script, const std::vector<std::string>& files) {
        // Python would otherwise choose the encoding of its output from the locale. The strings
        // are compared byte by byte with captions in UTF-8, so "Café" has to arrive in that
        // encoding everywhere.
        std::vector<std::string> arguments{"-c", "import sys\nsys.stdout.reconfigure(encoding='utf-8')\n" + std::string(kDescribe) + script};
        arguments.insert(arguments.end(), files.begin(), files.end());
        std::string output;
        EXPECT_TRUE(plat::testing::runChecker(python, arguments, output)) << output;
        return output;
    }
    std::string python;
};

TEST_F(DxfCheckersTest, WeReadTheDrawingsEzdxfMakes) {
    // Each pair of name and version gives a file and, in the same run, its decomposition. R12 has
    // no lightweight polylines, hence the switch lw. Nested case: Inner's line becomes (2,0)-(2,2)
    // in Outer, (1.5,0)-(1.5,2) from its base point, (3,0)-(3,4) after scaling by 2, and about
    // (102.598,101.5)-(100.598,104.964) after the turn by 30 degrees and the move to (100,100).
    // Attributes are skipped because the reader stores them in columns, not as objects.
    constexpr const char* kMake = R"(
import ezdxf
from ezdxf.disassemble import recursive_decompose

def fill(doc, lw):
    msp = doc.modelspace()
    tree = doc.blocks.new("Tree", base_point=(1, 1))
    tree.add_circle((1, 1), 0.5, dxfattribs={"layer": "Trees"})
    tree.add_attdef("KIND", (1, 2), dxfattribs={"height": 0.2})
    inner = doc.blocks.new("Inner")
    inner.add_line((0, 0), (1, 0), dxfattribs={"layer": "Edges"})
    outer = doc.blocks.new("Outer", base_point=(0.5, 0))
    outer.add_blockref("Inner", (2, 0), dxfattribs={"rotation": 90, "xscale": 2, "yscale": 1})
    if lw:
        outer.add_lwpolyline([(0, 0), (1, 0), (1, 1)], close=True, dxfattribs={"layer": "Frame"})
    else:
        outer.add_polyline2d([(0, 0), (1, 0), (1, 1)], close=True, dxfattribs={"layer": "Frame"})
    ref = msp.add_blockref("Tree", (10, 10), dxfattribs={"xscale": 2, "yscale": 2})
    ref.add_auto_attribs({"KIND": "Eiche"})
    msp.add_blockref("Outer", (100, 100), dxfattribs={"rotation": 30, "xscale": 2, "yscale": 2})
    msp.add_blockref("Inner", (-100, 50), dxfattribs={"rotation": 30, "xscale": 1.5, "yscale": 3})
    if lw:
        msp.add_lwpolyline([(0, 0), (5, 0), (5, 5)], dxfattribs={"layer": "Roads"})
    msp.add_polyline2d([(0, 0), (5, 0), (5, 5)], close=True, dxfattribs={"layer": "Roads"})
    msp.add_text("Caf\u00e9", dxfattribs={"insert": (3, 4), "rotation": 30, "height": 2, "layer": "Names"})
    msp.add_point((7, 8), dxfattribs={"layer": "Wells"})
    msp.add_circle((-5, -6), 4, dxfattribs={"layer": "Ponds"})
    doc.layout("Layout1").add_line((0, 0), (50, 50), dxfattribs={"layer": "Sheet"})
    doc.layout("Layout1").add_circle((0, 0), 3, dxfattribs={"layer": "Sheet"})

for name, version in zip(sys.argv[1::2], sys.argv[2::2]):
    doc = ezdxf.new(version)
    fill(doc, version != "R12")
    doc.saveas(name)
    print("FILE", name)
    for e in recursive_decompose(doc.modelspace()):
        if e.dxftype() != "ATTRIB":
            describe(e)
)";
    const std::vector<std::string> versions = {"R2018", "R2000", "R12"};
    std::vector<std::string> arguments;
    // Names and versions alternate in one flat list, which the script takes apart again with the
    // slices [1::2] and [2::2]. An argument added for one version only would shift all pairs after
    // it.
    for (const std::string& version : versions) arguments.insert(arguments.end(), {path(version + ".dxf"), version});
    const std::vector<std::vector<std::string>> expected = byFile(run(kMake, arguments));
    ASSERT_EQ(expected.size(), versions.size());
    for (std::size_t f = 0; f < versions.size(); ++f) {
        // Each version gets a fresh layer and reader, so no column or layer name found in one file
        // can make the checks of the next one pass.
        TgobArray layer;
        TReadDxf reader(layer);
        reader.filename = path(versions[f] + ".dxf");
        ASSERT_TRUE(reader.doImport()) << versions[f];
        std::vector<std::string> seen;
        for (int i = 0; i < layer.getcount(); ++i) {
            const std::size_t at = seen.size();
            // A circle is read as a polygon and has the same type as any other ring, so ezdxf's
            // line at this position tells which form to print. The position is the number of lines
            // so far, not i, because a text adds two lines. The size check covers a reader that
            // makes more objects than expected.
            const bool circle = at < expected[f].size() && expected[f][at].rfind("CIRCLE", 0) == 0;
            for (const std::string& line : describe(*layer.getItem(i), circle)) seen.push_back(line);
        }
        expectSameLines(seen, expected[f], versions[f]);
        // Tree is the first insert in model space and its circle is the only primitive it gives,
        // so item 0 is that circle. The tag KIND is asked for as "kind", since the reader names
        // its columns in lower case.
        const Tgob& tree = *layer.getItem(0);
        EXPECT_EQ(tree.getcol(0), "Trees");
        EXPECT_EQ(tree.getdata("kind"), "Eiche") << versions[f];
        EXPECT_EQ(reader.layers.indexOf("Sheet"), -1) << "paper space left out";
    }
}

// Outlines as CAD programs store them, closed lightweight polylines, become polygons; the
// kinds the reader does not take are named in its warning with the counts ezdxf finds.
TEST_F(DxfCheckersTest, ClosedOutlinesArePolygonsAndKindsNotReadAreCounted) {
    // The entities the reader takes are described first, and the rest are counted by kind in one
    // closing line: "LEFT 5 2 ARC, 1 ELLIPSE, 1 HATCH, 1 MTEXT". The kinds are sorted because the
    // reader's warning lists them in alphabetical order too.
    constexpr const char* kMake = R"(
import ezdxf
doc = ezdxf.new("R2018")
msp = doc.modelspace()
msp.add_lwpolyline([(0, 0), (10, 0), (10, 8), (0, 8)], close=True, dxfattribs={"layer": "Buildings"})
msp.add_lwpolyline([(20, 0), (30, 0), (30, 5)], dxfattribs={"layer": "Fences"})
msp.add_arc((5, 5), 2, 0, 90, dxfattribs={"layer": "Arcs"})
msp.add_arc((6, 6), 3, 45, 180, dxfattribs={"layer": "Arcs"})
msp.add_mtext("Two\\Plines", dxfattribs={"layer": "Notes", "insert": (1, 1)})
hatch = msp.add_hatch(color=3, dxfattribs={"layer": "Parcels"})
hatch.paths.add_polyline_path([(0, 0), (4, 0), (4, 4)], is_closed=True)
msp.add_ellipse((0, 0), major_axis=(3, 0), ratio=0.5)
doc.saveas(sys.argv[1])
print("FILE", sys.argv[1])
left = {}
for e in msp:
    if e.dxftype() in ("LWPOLYLINE", "POLYLINE", "LINE", "CIRCLE", "POINT", "TEXT", "INSERT"):
        describe(e)
    else:
        left[e.dxftype()] = left.get(e.dxftype(), 0) + 1
print("LEFT", sum(left.values()), ", ".join(str(left[k]) + " " + k for k in sorted(left)))
)";
    const std::vector<std::vector<std::string>> expected = byFile(run(kMake, {path("outlines.dxf")}));
    ASSERT_EQ(expected.size(), 1u);
    std::vector<std::string> wanted = expected[0];
    ASSERT_FALSE(wanted.empty());
    // The closing line is taken off before the comparison, since it describes no object. Its
    // second word is the total, and the words from the third on are the counted kinds.
    const std::vector<std::string> left = words(wanted.back());
    wanted.pop_back();
    ASSERT_GE(left.size(), 2u);
    ASSERT_EQ(left[0], "LEFT");
    // Each word gets a blank in front, so the result can follow the colon of the warning directly
    // and ends without a stray blank.
    std::string kinds;
    for (std::size_t i = 2; i < left.size(); ++i) kinds += " " + left[i];
    TgobArray layer;
    TReadDxf reader(layer);
    reader.filename = path("outlines.dxf");
    // The recorder has to exist before the import, as the warning is raised while the file is
    // read.
    TreportRecorder recorder;
    ASSERT_TRUE(reader.doImport());
    std::vector<std::string> seen;
    for (int i = 0; i < layer.getcount(); ++i)
        for (const std::string& line : describe(*layer.getItem(i), false)) seen.push_back(line);
    expectSameLines(seen, wanted, "outlines.dxf");
    ASSERT_GE(layer.getcount(), 1);
    EXPECT_EQ(layer.getItem(0)->obType(), 6);
    EXPECT_EQ(layer.getItem(0)->xy[0].size(), 5u) << "the ring closed";
    ASSERT_EQ(recorder.reports.size(), 1u);
    EXPECT_EQ(recorder.reports[0].text, "DXF: " + left[1] + " entities were left out, of kinds that are not read:" + kinds);
}

TEST_F(DxfCheckersTest, EzdxfReadsAndAuditsTheFilesWeWrite) {
    // Colours, audit errors and entities are printed in the order of the wanted lists below, which
    // are compared by position. The number of errors stands before the entities, so a failed audit
    // shows up as a different "ERRORS" line.
    constexpr const char* kRead = R"(
import ezdxf
for name in sys.argv[1:]:
    doc = ezdxf.readfile(name)
    print("FILE", name)
    for layer in doc.layers:
        if layer.dxf.name != "Defpoints":  # ezdxf's own, made on loading
            print("LAYER", layer.dxf.name, layer.dxf.color)
    print("ERRORS", len(doc.audit().errors))
    for e in doc.modelspace():
        describe(e)
)";
    // The scale picks the range of the coordinates, which decides the decimals written: six within
    // longitude and latitude, two outside. All values survive both, as 0.25 becomes 0.00025
    // degrees or 250 metres. The feature field picks what names the entities' layers.
    struct Case {
        std::string name;
        double scale;
        std::string featureField;
    };
    const std::vector<Case> cases = {{"degrees.dxf", 0.001, "use style"}, {"metres.dxf", 1000, "use caption"}};
    std::vector<std::string> files;
    std::vector<std::vector<std::string>> wanted;
    for (const Case& c : cases) {
        TgobArray layer;
        const int point = layer.addPoint(1 * c.scale, 2 * c.scale);
        layer.getItem(point)->styleNumber = 20001;
        layer.getItem(point)->setCaption("Well");
        // One line object of two parts: a POLYLINE holds a single chain, so the file must give two
        // of them on the same layer, which is why the wanted list has two PATH lines for it.
        layer.getItem(layer.add(2, TpolyXyValues{{{0, 0}, {1 * c.scale, 0}, {1 * c.scale, 1 * c.scale}}, {{5 * c.scale, 5 * c.scale}, {6 * c.scale, 5 * c.scale}}}))
            ->styleNumber = 10000;
        // No style number is set here, so with "use style" the polygon goes to layer "0".
        Tgob& polygon = *layer.getItem(layer.add(6, TpolyXyValues{{{0, 0}, {0, 1 * c.scale}, {1 * c.scale, 1 * c.scale}, {0, 0}}}));
        polygon.setCaption("Field");
        Tgob& text = *layer.getItem(layer.add(20, TpolyXyValues{{{0.5 * c.scale, 0.25 * c.scale}}}));
        text.styleNumber = 30000;
        text.setCaption("Caf\xC3\xA9");
        text.setTextheight(2);
        text.setTextrotation(-30);
        text.setHjustify(1);
        text.setVjustify(100);
        layer.updateBounds();
        TwriteDXF writer;
        writer.featureField = c.featureField;
        ASSERT_TRUE(writer.write(layer, path(c.name)));
        files.push_back(path(c.name));
        const auto n = [&](double v) { return fixed(v * c.scale); };
        const bool captions = c.featureField == "use caption";
        const std::string pointLayer = captions ? "Well" : "20001", lineLayer = captions ? "no_caption" : "10000",
                          polygonLayer = captions ? "Field" : "0", textLayer = captions ? "Caf\xC3\xA9" : "30000";
        // The table lists the style numbers in both cases, sorted as text, even where the entities
        // are named by caption; ezdxf's audit must accept layers missing from the table. The
        // polygon has four pairs and a closed flag, because the writer also writes the closing
        // vertex. The text's -30 comes back as 30.
        wanted.push_back({"LAYER 0 7", "LAYER 10000 7", "LAYER 20001 7", "LAYER 30000 7", "ERRORS 0",
                          "POINT " + pointLayer + " " + n(1) + " " + n(2),
                          "PATH " + lineLayer + " 0 0 0 " + n(1) + " 0 " + n(1) + " " + n(1),
                          "PATH " + lineLayer + " 0 " + n(5) + " " + n(5) + " " + n(6) + " " + n(5),
                          "PATH " + polygonLayer + " 1 0 0 0 " + n(1) + " " + n(1) + " " + n(1) + " 0 0",
                          "TEXT " + textLayer + " 30 2 " + n(0.5) + " " + n(0.25), "S Caf\xC3\xA9"});
    }
    const std::vector<std::vector<std::string>> seen = byFile(run(kRead, files));
    ASSERT_EQ(seen.size(), cases.size());
    for (std::size_t f = 0; f < cases.size(); ++f) expectSameLines(seen[f], wanted[f], cases[f].name);
}

}  // namespace
