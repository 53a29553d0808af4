// Spaghetti clean-up: faces of overlapping polygons with their owners and overlap counts,
// uncovered holes, slithers absorbed or kept, loose lines, saving, and the tolerance given
// back.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "foundation/i_base_trig.h"
#include "topology/p_nodesLinks_spag.h"
#include "topology/tests/topology_fixture.h"

namespace {

// Each test loads polygons (type 6) and lines (type 2) into a TgobArray, hands it to a Tspag
// through setG and checks the faces that come back. Where minarea matters it is set before setG.
// facesOf sorts the result by area, so a test can address a face by index as long as its area is
// distinct. What saveTo writes is checked apart from the result, since it leaves out the faces
// that no polygon covers.
class SpagTest : public TopologyTest {};

// owner is the index of a source polygon, or -1 where none covers the face; overlap counts the
// source polygons that cover it.
struct Face {
    double area;
    int owner, overlap;
};

std::vector<Face> facesOf(Tspag& spag) {
    std::vector<Face> faces;
    TgobArray& r = spag.result();
    for (int i = 0; i < r.getcount(); ++i) {
        Tgob& face = *r.getItem(i);
        double area = 0;
        // ringArea is signed, so the sum is the net area when holes wind against the outer ring.
        for (const Txyvalues& ring : face.xy) area += ringArea(ring);
        faces.push_back({area, std::stoi(face.dataList[0]), std::stoi(face.dataList[1])});
    }
    // std::sort promises no order among equal areas, so faces of one size must be told apart by
    // owner or overlap.
    std::sort(faces.begin(), faces.end(), [](const Face& a, const Face& b) { return a.area < b.area; });
    return faces;
}

Txyvalues rectangle(double x1, double y1, double x2, double y2) {
    return {{x1, y1}, {x1, y2}, {x2, y2}, {x2, y1}, {x1, y1}};
}

// The 64 corners lie on the circle, so the area falls about 0.16 percent short: a disc meant to
// have 3 has about 2.995.
Txyvalues disc(double cx, double cy, double r) {
    Txyvalues ring;
    for (int k = 0; k < 64; ++k) {
        const double a = 2 * std::numbers::pi * k / 64;
        ring.push_back({cx + r * std::sin(a), cy + r * std::cos(a)});
    }
    // Copying the first point closes the ring exactly; computing it for k = 64 would leave a
    // rounding error in the sine.
    ring.push_back(ring.front());
    return ring;
}

TEST_F(SpagTest, TwoOverlappingSquaresMakeThreeFacesOwnedByTheSmallerWhereTheyOverlap) {
    TgobArray g;
    g.addColumn("name", "", 1);
    addObject(g, 6, square(0, 0, 10));
    addObject(g, 6, square(4, 4, 8));
    g.getItem(0)->dataList.set(0, "big");
    g.getItem(1)->dataList.set(0, "small");
    const double before = trig->equality;
    Tspag spag;
    spag.setG(&g);
    EXPECT_EQ(trig->equality, before);
    // The squares share (4,4)-(10,10), an area of 36, which leaves 64 - 36 = 28 of the small one
    // and 100 - 36 = 64 of the big one.
    const std::vector<Face> faces = facesOf(spag);
    ASSERT_EQ(faces.size(), 3u);
    EXPECT_NEAR(faces[0].area, 28, 1e-9);  // the small square only
    EXPECT_EQ(faces[0].owner, 1);
    EXPECT_EQ(faces[0].overlap, 1);
    EXPECT_NEAR(faces[1].area, 36, 1e-9);  // both
    EXPECT_EQ(faces[1].owner, 1);
    EXPECT_EQ(faces[1].overlap, 2);
    EXPECT_NEAR(faces[2].area, 64, 1e-9);
    EXPECT_EQ(faces[2].owner, 0);
    TgobArray saved;
    spag.saveTo(saved);
    ASSERT_EQ(saved.getcount(), 3);
    ASSERT_NE(saved.columns(), nullptr);
    // A saved face carries the attributes of its owner, so the shared face and the rest of the
    // small square both read "small".
    int small = 0;
    for (int i = 0; i < saved.getcount(); ++i) small += saved.getItem(i)->dataList[0] == "small";
    EXPECT_EQ(small, 2);
}

TEST_F(SpagTest, ASideCrossedAtItsMiddleIsNotTakenAsShared) {
    // The rectangle's bottom crosses the square's right side at that side's middle.
    TgobArray g;
    // The crossing at (10,5) splits the rectangle's 12 into 6 inside and 6 outside, and leaves 100
    // - 6 = 94 of the square.
    addObject(g, 6, rectangle(8, 5, 12, 8));
    addObject(g, 6, square(0, 0, 10));
    Tspag spag;
    spag.setG(&g);
    const std::vector<Face> faces = facesOf(spag);
    ASSERT_EQ(faces.size(), 3u);
    EXPECT_NEAR(faces[0].area, 6, 1e-9);  // the rectangle only and both, in either order
    EXPECT_NEAR(faces[1].area, 6, 1e-9);
    EXPECT_EQ(faces[0].overlap + faces[1].overlap, 3);
    EXPECT_NEAR(faces[2].area, 94, 1e-9);
}

TEST_F(SpagTest, AnUncoveredHoleIsLeftOutOrMergedIntoItsLargestNeighbour) {
    // A frame of four rectangles round the hole (1,1)-(2,2); the left one is the largest.
    const auto frame = [](TgobArray& g) {
        addObject(g, 6, rectangle(-1, 0, 1, 3));
        addObject(g, 6, rectangle(2, 0, 3, 3));
        addObject(g, 6, rectangle(1, 0, 2, 1));
        addObject(g, 6, rectangle(1, 2, 2, 3));
    };
    TgobArray g;
    frame(g);
    Tspag spag;
    spag.setG(&g);
    std::vector<Face> faces = facesOf(spag);
    ASSERT_EQ(faces.size(), 5u);
    // The hole and the bottom and top rectangles all have area 1, so the hole is looked up by its
    // owner.
    const auto hole = std::find_if(faces.begin(), faces.end(), [](const Face& f) { return f.owner == -1; });
    ASSERT_NE(hole, faces.end());
    EXPECT_NEAR(hole->area, 1, 1e-9);
    EXPECT_EQ(hole->overlap, 0);
    TgobArray saved;
    spag.saveTo(saved);
    EXPECT_EQ(saved.getcount(), 4);

    TgobArray g2;
    frame(g2);
    Tspag merging;
    merging.minarea = 1;
    merging.setG(&g2);
    faces = facesOf(merging);
    ASSERT_EQ(faces.size(), 4u);
    // The left rectangle, 2 by 3, takes in the hole: 6 + 1 = 7, still under owner 0.
    EXPECT_NEAR(faces.back().area, 7, 1e-9);
    EXPECT_EQ(faces.back().owner, 0);
}

TEST_F(SpagTest, AThinOverlapIsAbsorbedAndARoundOneOfTheSameAreaKept) {
    struct Case {
        const char* name;
        Txyvalues second;
        std::size_t faces;
    } cases[] = {
        // On the outer boundary, owned by polygon 0: the outside island's fid is 0 too, and
        // is no owner to merge with.
        {"thin strip of 3", rectangle(9.7, 0, 20, 10), 2},
        {"round disc of 3", disc(5, 5, std::sqrt(3 / std::numbers::pi)), 2},
    };
    for (const Case& c : cases) {
        TgobArray g;
        addObject(g, 6, square(0, 0, 10));
        addObject(g, 6, c.second);
        Tspag spag;
        spag.minarea = 1;
        spag.setG(&g);
        const std::vector<Face> faces = facesOf(spag);
        ASSERT_EQ(faces.size(), c.faces) << c.name;
        // Both cases end with two faces, so the count cannot tell them apart. The strip, 0.3 by
        // 10, must be gone as an overlap, while the disc of equal area must remain one.
        const bool overlapLeft = std::any_of(faces.begin(), faces.end(), [](const Face& f) { return f.overlap == 2; });
        // The expectation is read from the case's name, so a new round case has to start with
        // "round".
        EXPECT_EQ(overlapLeft, std::string(c.name).starts_with("round")) << c.name;
    }
}

TEST_F(SpagTest, AFaceCoveredOnceIsNeverAbsorbedNorALonePolygon) {
    TgobArray g;
    addObject(g, 6, square(0, 0, 0.1));
    addObject(g, 6, square(5, 5, 10));
    Tspag spag;
    spag.minarea = 1;
    spag.setG(&g);
    const std::vector<Face> faces = facesOf(spag);
    ASSERT_EQ(faces.size(), 2u);
    EXPECT_NEAR(faces[0].area, 0.01, 1e-12);
    EXPECT_EQ(faces[0].owner, 0);
}

TEST_F(SpagTest, ALooseLineSplitsAPolygonIntoTwoFacesOfOneOwner) {
    TgobArray g;
    addObject(g, 6, square(0, 0, 10));
    addObject(g, 2, {{-1, 5}, {11, 5}});
    Tspag spag;
    spag.setG(&g);
    const std::vector<Face> faces = facesOf(spag);
    ASSERT_EQ(faces.size(), 2u);
    for (const Face& f : faces) {
        EXPECT_NEAR(f.area, 50, 1e-9);
        EXPECT_EQ(f.owner, 0);
        EXPECT_EQ(f.overlap, 1);
    }
}

TEST_F(SpagTest, WithoutMinareaNothingIsAbsorbedAndAnEmptyLayerGivesNothing) {
    TgobArray g;
    addObject(g, 6, square(0, 0, 10));
    addObject(g, 6, rectangle(9.7, 0, 20, 10));
    Tspag spag;
    spag.setG(&g);
    EXPECT_EQ(facesOf(spag).size(), 3u);
    TgobArray empty;
    // A second setG on the same object must replace the earlier faces, not add to them.
    spag.setG(&empty);
    EXPECT_EQ(spag.result().getcount(), 0);
    TgobArray saved;
    spag.saveTo(saved);
    EXPECT_EQ(saved.getcount(), 0);
}

}  // namespace
