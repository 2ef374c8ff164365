/*
 * Builds a bare model with the PolygonModel calls and checks several behaviours: how it merges
 * shared vertices and edges, drops repeated points and refuses bad point counts; how it spreads
 * default words onto vertices and edges; and how it walks its polygons and lines. Every call works
 * on the global Model pointer. The fixture aims that pointer at a zeroed MODEL of its own before
 * PolygonModelInit and clears it after PolygonModelDiscard, so no scene is needed.
 */
#include <gtest/gtest.h>

#include "field/field.h"
#include "internal.h"

namespace {

// A model of its own, outside any scene.
class ModelTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Model = &model;
        ASSERT_TRUE(PolygonModelInit());
    }
    void TearDown() override
    {
        PolygonModelDiscard();
        Model = nullptr;
    }
    MODEL model{};
};

// Corners of a 10 by 10 square in the z = 0 plane, taken in the order A, B, C, D.
const VERTEX3D A{0, 0, 0, 0}, B{10, 0, 0, 0}, C{10, 10, 0, 0}, D{0, 10, 0, 0};

TEST_F(ModelTest, SharesVerticesAndEdgesBetweenPolygons)
{
    const VERTEX3D sq[4] = {A, B, C, D};
    ASSERT_EQ(PolygonModelAdd(4, sq), 1);
    // Adding the same square again reuses its four vertices and four edges, so only the polygon
    // count grows.
    ASSERT_EQ(PolygonModelAdd(4, sq), 1);
    EXPECT_EQ(model.iNumPolygons, 2);
    EXPECT_EQ(model.iNumVerts, 4);
    EXPECT_EQ(model.iNumEdges, 4);
    EXPECT_EQ(PolygonModelCurrentSurface(), 1);
}

TEST_F(ModelTest, DropsRepeatedPoints)
{
    // The repeated B is dropped, leaving three points and a closing edge back to the first.
    const VERTEX3D abbc[4] = {A, B, B, C};
    ASSERT_EQ(PolygonModelAdd(4, abbc), 1);
    const POLYGONLIST& p = model.PolygonList[0];
    EXPECT_EQ(p.numv, 3);
    EXPECT_EQ(model.EdgeList[p.e[2]].a, p.v[2]);  // the closing edge joins C and A
    EXPECT_EQ(model.EdgeList[p.e[2]].b, p.v[0]);
    const VERTEX3D caac[4] = {C, A, B, C};  // last repeats the first
    ASSERT_EQ(PolygonModelAdd(4, caac), 1);
    EXPECT_EQ(model.PolygonList[1].numv, 3);
    const VERTEX3D same[2] = {D, D};
    // Two copies of one point still add a polygon, but one with no points left.
    ASSERT_EQ(PolygonModelAdd(2, same), 1);
    EXPECT_EQ(model.PolygonList[2].numv, 0);
}

TEST_F(ModelTest, RefusesPolygonsOfTooFewOrTooManyPoints)
{
    const VERTEX3D many[8] = {A, B, C, D, {5, 20, 0, 0}, {-5, 20, 0, 0}, {-9, 9, 0, 0}, {-9, 2, 0, 0}};
    // Seven points would need an eighth slot when the near plane cuts them.
    for (int n : {0, 1, 7, 8}) EXPECT_EQ(PolygonModelAdd(n, many), 0) << n;
    // Refused adds leave nothing behind, and six points is the most that is taken.
    EXPECT_EQ(model.iNumPolygons, 0);
    EXPECT_EQ(model.iNumVerts, 0);
    EXPECT_EQ(PolygonModelAdd(6, many), 1);
}

TEST_F(ModelTest, LayersAndActionsFollowTheDefaults)
{
    PolygonModelSetDefaultVisibility(0x9001);
    // Vertices take the default word with its lowest bit cleared, so 0x9001 gives 0x9000. Edges
    // take the code, but their high links come out 1, 2, 3 rather than the 16 given.
    PolygonModelSetDefaultAction(EDGE_DEPENDENT | 16);
    const VERTEX3D tri[3] = {A, B, C};
    ASSERT_EQ(PolygonModelAdd(3, tri), 1);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(model.VertexList[i].visible, 0x9000u);
        EXPECT_EQ(EDGE_CODE(model.EdgeList[i].act), uint32_t(EDGE_DEPENDENT));
        EXPECT_EQ(EDGE_HIGH(model.EdgeList[i].act), uint32_t(i + 1));  // a chain
    }
    PolygonModelSetDefaultVisibility(0x80001);
    const VERTEX3D tri2[3] = {A, C, D};
    ASSERT_EQ(PolygonModelAdd(3, tri2), 1);
    // A shares its vertex with the first triangle, so the new word is ORed in: 0x9000 | 0x80000 =
    // 0x89000, while the polygon keeps the whole 0x80001.
    EXPECT_EQ(model.VertexList[0].visible, 0x89000u);
    EXPECT_EQ(model.PolygonList[1].visible, 0x80001u);
}

TEST_F(ModelTest, SurfaceActionKeepsTheLinksGivenAsNegative)
{
    const VERTEX3D sq[4] = {A, B, C, D};
    ASSERT_EQ(PolygonModelAdd(4, sq), 1);
    PolygonModelSetSurfaceAction(0, EDGE_CARRIER, 77, 3);
    // A negative high link keeps the 77 already there, while the middle link moves from 3 to 5.
    PolygonModelSetSurfaceAction(0, EDGE_CARRIER, -1, 5);
    for (int k = 0; k < 4; ++k) {
        const uint32_t act = model.EdgeList[model.PolygonList[0].e[k]].act;
        EXPECT_EQ(EDGE_CODE(act), uint32_t(EDGE_CARRIER));
        EXPECT_EQ(EDGE_HIGH(act), 77u);
        EXPECT_EQ(EDGE_MIDDLE(act), 5u);
    }
}

TEST_F(ModelTest, IteratorsSkipInactivePolygons)
{
    const VERTEX3D tri[3] = {A, B, C}, quad[4] = {A, B, C, D}, seg[2] = {A, C};
    PolygonModelAdd(3, tri);
    PolygonModelAdd(4, quad);
    PolygonModelSetVisibility(0x80000);  // the quad is switched off
    PolygonModelAdd(2, seg);
    // Surface walks return each polygon's point count, 3 for the triangle and 2 for the segment,
    // and skip the switched-off quad. Past the end they give 0 but stay on the last polygon, since
    // the next Previous gives the segment again.
    EXPECT_EQ(PolygonModelFirstSurface(), 3);
    EXPECT_EQ(PolygonModelNextSurface(), 2);
    EXPECT_EQ(PolygonModelCurrentSurface(), 2);
    EXPECT_EQ(PolygonModelNextSurface(), 0);
    EXPECT_EQ(PolygonModelNextSurface(), 0);
    EXPECT_EQ(PolygonModelPreviousSurface(), 2);
    EXPECT_EQ(PolygonModelPreviousSurface(), 3);
    EXPECT_EQ(PolygonModelPreviousSurface(), 0);
    int line[6];
    // A line is two points of three coordinates each, and its second point's x, line[3], is 10, as
    // for the edge from A to B.
    EXPECT_EQ(PolygonModelFirstLine(line), 1);
    EXPECT_EQ(line[3], 10);
    int edges = 1;
    while (PolygonModelNextLine(line)) ++edges;
    // The line walk ignores polygon visibility: it reaches every edge, including those only the
    // switched-off quad owns.
    EXPECT_EQ(edges, model.iNumEdges);
}

TEST_F(ModelTest, AddSurfaceAndVertexCalls)
{
    PolygonModelSetDefaultVisibility(0x40001);
    int a = PolygonModelAddVertex(&A), b = PolygonModelAddVertex(&B), c = PolygonModelAddVertex(&C);
    EXPECT_EQ(c, 2);
    const int idx[3] = {a, b, c};
    // Indices name vertices already added, and the return is the new polygon's index.
    EXPECT_EQ(PolygonModelAddSurface(3, idx), 0);  // the first polygon's index
    EXPECT_EQ(model.iNumEdges, 3);
    const int bad[3] = {a, b, 99};
    // An index past the vertex count is refused and no polygon is added, though the return is the
    // same 0.
    EXPECT_EQ(PolygonModelAddSurface(3, bad), 0);
    EXPECT_EQ(model.iNumPolygons, 1);
    VERTEX3D moved{1, 2, 3, 0x40000};
    PolygonModelMoveVertex(b, &moved);
    VERTEX3D out{};
    PolygonModelFirstSurface();
    // After FirstSurface, vertex 1 of the current polygon is b, now at the moved position, and the
    // call returns its word.
    EXPECT_EQ(PolygonModelVertex(1, &out), 0x40000u);
    EXPECT_EQ(out.z, 3);
}

TEST(Vectors, IntegerHelpers)
{
    int a[3] = {1, 0, 0}, b[3] = {0, 0, 1}, out[3];
    // The result is (0, 1, 0), the reverse of a × b for these inputs, so the order of the
    // arguments matters.
    iCrossProduct(a, b, out);
    EXPECT_EQ(out[0], 0);
    EXPECT_EQ(out[1], 1);
    EXPECT_EQ(out[2], 0);
    // The entries are taken row by row: 3 × 7 − 2 × 5 = 11.
    EXPECT_EQ(iDeterminant(3, 2, 5, 7), 11);
    int p0[3] = {0, 0, 0}, p1[3] = {1, 0, 0}, p2[3] = {0, 1, 0};
    int above[3] = {0, 0, 5}, below[3] = {0, 0, -5};
    // The same triangle, seen from opposite sides of its plane, must give opposite answers.
    EXPECT_NE(FrontFacingPolygon(p0, p1, p2, above), FrontFacingPolygon(p0, p1, p2, below));
    VERTEX3D v[3] = {A, B, C};
    ReverseVertexOrder(v, 3);
    EXPECT_EQ(v[0].x, C.x);
    EXPECT_EQ(v[0].y, C.y);
}

}  // namespace
