#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "field/field.h"
#include "internal.h"

namespace {

// The model exists while a scene lives.
class Stadium : public ::testing::Test {
protected:
    void SetUp() override
    {
        scene = InitScene();
        ASSERT_NE(scene, nullptr);
        ASSERT_NE(Model, nullptr);
    }
    void TearDown() override { DestroyScene(scene); }
    const POLYGONLIST& Poly(int i) const { return Model->PolygonList[i]; }
    SCENE* scene = nullptr;
};

TEST_F(Stadium, HasItsPolygonsVerticesAndEdges)
{
    EXPECT_EQ(Model->iNumPolygons, 1414);
    int plain = 0, dependent = 0, carrier = 0;
    for (int i = 0; i < Model->iNumEdges; ++i) {
        switch (EDGE_CODE(Model->EdgeList[i].act)) {
            case EDGE_PLAIN: ++plain; break;
            case EDGE_DEPENDENT: ++dependent; break;
            case EDGE_CARRIER: ++carrier; break;
            default: ADD_FAILURE() << "edge " << i << " code " << EDGE_CODE(Model->EdgeList[i].act);
        }
    }
    EXPECT_EQ(carrier, 324);
    EXPECT_EQ(dependent, 2208);
    // Which corners the pieces share follows from their coordinates: a moved
    // piece that stops or starts sharing shows here (docs/field.md).
    EXPECT_EQ(Model->iNumVerts, 3121);
    EXPECT_EQ(Model->iNumEdges, 3843);
    EXPECT_EQ(plain, 1311);
}

struct Group {
    int first, last;
    uint32_t word;
    std::set<int> materials;
};

TEST_F(Stadium, GroupsComeInOrderWithTheirWordsAndMaterials)
{
    const Group groups[] = {
        {0, 17, 0x40001, {63, 51}},      {18, 37, 0x80001, {36}},       {38, 39, 0xA10001, {43}},
        {40, 47, 0x1910001, {32}},       {48, 49, 0xA10001, {34}},      {50, 69, 0x8001, {43}},
        {350, 369, 0x8001, {34}},        {370, 385, 0x80001, {37}},     {386, 389, 0x4001, {44}},
        {390, 469, 0x2001, {44}},        {470, 829, 0x9001, {43}},      {1312, 1365, 0x80001, {59, 38}},
        {1366, 1413, 0x1001, {61}},
    };
    for (const Group& g : groups)
        for (int i = g.first; i <= g.last; ++i) {
            EXPECT_EQ(Poly(i).visible, g.word) << "polygon " << i;
            EXPECT_TRUE(g.materials.count(Poly(i).material)) << "polygon " << i << " material " << Poly(i).material;
        }
    EXPECT_EQ(Poly(0).material, 63);
    EXPECT_EQ(Poly(1413).material, 61);
    // Bands: ten strips checkered 32/35, then a line of four pieces.
    for (int k = 0; k < 20; ++k)
        for (int j = 0; j < 14; ++j) {
            const POLYGONLIST& p = Poly(70 + 14 * k + j);
            if (j < 10) {
                EXPECT_EQ(p.visible, 0x8001u);
                EXPECT_EQ(p.material, (j + k) % 2 ? 35 : 32) << k << "," << j;
            } else {
                EXPECT_EQ(p.visible, 0x80001u);
                EXPECT_EQ(p.material, 37);
            }
        }
    // Numbers: 198 bars, 142 lines and 142 quads.
    int bars = 0, lines = 0, quads = 0;
    for (int i = 830; i <= 1311; ++i) {
        EXPECT_EQ(Poly(i).material, 54);
        bars += Poly(i).visible == 0x9001;
        lines += Poly(i).visible == 0x4001;
        quads += Poly(i).visible == 0x2001;
        if (Poly(i).visible == 0x4001) {
            EXPECT_EQ(Poly(i).numv, 2);
        }
    }
    EXPECT_EQ(bars, 198);
    EXPECT_EQ(lines, 142);
    EXPECT_EQ(quads, 142);
}

TEST_F(Stadium, RecordsTheCarrierStrips)
{
    const int head[] = {70, 73, 76, 79, 84, 86, 87, 90, 91, 93};
    const int tail[] = {336, 339, 342, 345};
    for (int i = 0; i < 10; ++i) EXPECT_EQ(FldCmpPolyNum[i], head[i]);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(FldCmpPolyNum[112 + i], tail[i]);
}

// Following the links from the carriers, or a plain edge, reaches every
// corner of every detailed mark and digit, so none of them can be lost to the edge-driven
// loader.
TEST_F(Stadium, EveryMarkAndDigitHangsOnACarrier)
{
    std::vector<int> reached(size_t(Model->iNumEdges), 0);
    std::vector<int> todo;
    auto follow = [&](uint32_t act) {
        for (uint32_t link : {EDGE_HIGH(act), EDGE_MIDDLE(act)})
            if (link && !reached[link]) {
                reached[link] = 1;
                todo.push_back(int(link));
            }
    };
    for (int i = 0; i < Model->iNumEdges; ++i)
        if (EDGE_CODE(Model->EdgeList[i].act) == EDGE_CARRIER) follow(Model->EdgeList[i].act);
    while (!todo.empty()) {
        int e = todo.back();
        todo.pop_back();
        follow(Model->EdgeList[e].act);
    }
    std::vector<int> corner(size_t(Model->iNumVerts), 0);
    for (int i = 0; i < Model->iNumEdges; ++i)
        if (reached[i] || EDGE_CODE(Model->EdgeList[i].act) == EDGE_PLAIN)  // plain edges always project
            corner[Model->EdgeList[i].a] = corner[Model->EdgeList[i].b] = 1;
    int detailed = 0;
    for (int i = 0; i < Model->iNumPolygons; ++i) {
        if (Poly(i).visible != 0x9001) continue;
        ++detailed;
        for (int k = 0; k < Poly(i).numv; ++k) EXPECT_TRUE(corner[Poly(i).v[k]]) << "polygon " << i;
    }
    EXPECT_EQ(detailed, 360 + 198);
}

// Flat pieces on the ground face up, that is their corners run clockwise
// seen from above, or the fill would skip them.
TEST_F(Stadium, GroundPiecesFaceUp)
{
    for (int i = 18; i < 1312; ++i) {
        const POLYGONLIST& p = Poly(i);
        if (p.numv < 3) continue;
        long long area = 0;
        for (int k = 0; k < p.numv; ++k) {
            const VERTEX3D& a = Model->VertexList[p.v[k]];
            const VERTEX3D& b = Model->VertexList[p.v[(k + 1) % p.numv]];
            ASSERT_EQ(a.z, 0) << "polygon " << i;
            area += (long long)a.x * b.y - (long long)b.x * a.y;
        }
        EXPECT_LT(area, 0) << "polygon " << i;
    }
}

TEST_F(Stadium, DefaultSettingsHideTheCoarseFieldAndTheSimpleMarks)
{
    const uint32_t layers = scene->SceneSettings & SCENE_LAYERS;
    for (uint32_t hidden : {0x10000u, 0x4000u, 0x2000u}) EXPECT_EQ(layers & hidden, 0u);
    EXPECT_TRUE(layers & 0x8000u);
    EXPECT_TRUE(layers & 0x1000u);
}

// The field's picture files of the fuzz target's regression folder: a
// picture is kept only when the file holds all that its header describes,
// and then as it stands in the file.
TEST(FieldPicture, IsKeptOnlyWhole)
{
    struct Case {
        const char* file;
        LONG width, height;  // 0: refused
    };
    const Case cases[] = {
        {"good.bmp", 8, 4},
        {"good_topdown_16colours.bmp", 5, -3},
        {"cut_in_rows.bmp", 0, 0},    // the last row 10 bytes short
        {"cut_in_header.bmp", 0, 0},
        {"more_rows.bmp", 0, 0},      // 100000 rows claimed
        {"many_colours.bmp", 0, 0},   // 2^30 colours claimed
        {"huge_header.bmp", 0, 0},    // a header of 4 GB claimed
        {"wide.bmp", 0, 0},           // 2^31 - 1 pixels a row claimed
        {"not_bm.bmp", 0, 0},
        {"missing.bmp", 0, 0},
    };
    for (const Case& c : cases) {
        const std::string path = std::string("data/") + c.file;
        BITMAPINFOHEADER* dib = ReadFieldPicture(path.c_str());
        if (!c.width) {
            EXPECT_EQ(dib, nullptr) << c.file;
            FreeLocked(dib);
            continue;
        }
        ASSERT_NE(dib, nullptr) << c.file;
        EXPECT_EQ(dib->biWidth, c.width) << c.file;
        EXPECT_EQ(dib->biHeight, c.height) << c.file;
        std::ifstream in(path, std::ios::binary);
        const std::vector<char> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        const size_t head = sizeof(BITMAPFILEHEADER);
        ASSERT_GT(bytes.size(), head);
        EXPECT_EQ(std::memcmp(dib, bytes.data() + head, bytes.size() - head), 0) << c.file;
        FreeLocked(dib);
    }
}

}  // namespace
