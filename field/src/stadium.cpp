// The stadium, built polygon by polygon into the shared model. There is no
// depth sort, so it is laid down back to front: stands and sky, ground,
// field, lines and marks, numbers, goal posts, pylons.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <vector>

#include "internal.h"
#include "plat/kernel.h"

int FldCmpPolyNum[116];

namespace {

// Field picture loaded with the model; nothing draws from it.
BITMAPINFOHEADER* pdibBackground = nullptr;

// Materials: palette indices of the master palette.
enum Material {
    kGrassA = 32,
    kEndZoneMinusY = 34,
    kGrassB = 35,
    kGround = 36,
    kLines = 37,
    kPosts = 38,
    kGold = 43,
    kHash = 44,
    kSky = 51,
    kNumbers = 54,
    kPostBase = 59,
    kPylons = 61,
    kStands = 63,
};

// Visibility words (bit 0 active, layer bits 12-19, carried bits 20-24).
enum Word : int {
    kStandsAndSky = 0x00040001,
    kGroundLines = 0x00080001,
    kCoarseEndZone = 0x00A10001,
    kCoarseField = 0x01910001,
    kDetail = 0x00008001,
    kAsLines = 0x00004001,
    kAsQuads = 0x00002001,
    kDetailMarks = 0x00009001,
    kPylonWord = 0x00001001,
};

constexpr int kGoalY = 1800, kEndY = 2160, kSideX = 960;
constexpr int kStripWidth = 192, kStepLength = 180, kYard = 36;

struct Builder {
    bool ok = true;
    int carriers = 0;

    void Add(std::initializer_list<VERTEX3D> vs) { Add(std::vector<VERTEX3D>(vs)); }
    void Add(std::vector<VERTEX3D> vs) { ok = PolygonModelAdd(int(vs.size()), vs.data()) && ok; }

    // A flat polygon on the ground, turned so that it faces up.
    void Flat(std::vector<std::array<int, 2>> xy, int z = 0)
    {
        long long area = 0;
        for (size_t i = 0; i < xy.size(); ++i) {
            const auto& a = xy[i];
            const auto& b = xy[(i + 1) % xy.size()];
            area += (long long)a[0] * b[1] - (long long)b[0] * a[1];
        }
        if (area > 0) std::reverse(xy.begin(), xy.end());
        std::vector<VERTEX3D> vs;
        for (auto [x, y] : xy) vs.push_back({x, y, z, 0});
        Add(vs);
    }
    void Rect(int x0, int x1, int y0, int y1, int z = 0)
    {
        Flat({{x0, y0}, {x0, y1}, {x1, y1}, {x1, y0}}, z);
    }
    // Added as given and reversed, so one face turns to the camera from
    // either side.
    void TwoSided(std::vector<VERTEX3D> vs)
    {
        Add(vs);
        ReverseVertexOrder(vs.data(), int(vs.size()));
        Add(vs);
    }
    int LastPolygon() const { return Model->iNumPolygons - 1; }
    int NextEdge() const { return Model->iNumEdges; }
};

// ---- stands and sky ----------------------------------------------------------

// The next face up from a polygon: its highest points stay, its lowest rise
// to the given height (straight up, or all to the apex over the centre), the
// rest go; the order is reversed so the new face looks inward.
void RaiseLowestPoints(int& count, VERTEX3D* v, int height, bool toApex)
{
    int lo = height, hi = 0;
    for (int i = 0; i < count; ++i) {
        lo = std::min(lo, v[i].z);
        hi = std::max(hi, v[i].z);
    }
    int n = 0;
    for (int i = 0; i < count; ++i) {
        if (v[i].z == lo)
            v[n++] = toApex ? VERTEX3D{0, 0, height, 0} : VERTEX3D{v[i].x, v[i].y, height, 0};
        else if (v[i].z == hi)
            v[n++] = v[i];
    }
    count = n;
    ReverseVertexOrder(v, count);
}

// The wall over a stand.
void DoSkyMirror(int& count, VERTEX3D* v, int height)
{
    RaiseLowestPoints(count, v, height, false);
}

// The roof over a wall.
void DoSkyPyramid(int& count, VERTEX3D* v, int height)
{
    RaiseLowestPoints(count, v, height, true);
}

void AddStands(Builder& b)
{
    PolygonModelSetDefaultVisibility(kStandsAndSky);
    PolygonModelSetDefaultMaterial(kStands);
    const VERTEX3D bottom[6] = {{1680, 3240, 0, 0},  {-1680, 3240, 0, 0}, {-2220, 0, 0, 0},
                                {-1680, -3240, 0, 0}, {1680, -3240, 0, 0}, {2220, 0, 0, 0}};
    const VERTEX3D top[6] = {{2760, 4500, 540, 0},  {-2760, 4500, 540, 0}, {-3300, 0, 540, 0},
                             {-2760, -4500, 540, 0}, {2760, -4500, 540, 0}, {3300, 0, 540, 0}};
    for (int i = 0; i < 6; ++i) {
        const int j = (i + 1) % 6;
        VERTEX3D v[4] = {top[i], bottom[i], bottom[j], top[j]};
        int count = 4;
        b.Add({v[0], v[1], v[2], v[3]});
        DoSkyMirror(count, v, 5400);
        b.Add(std::vector<VERTEX3D>(v, v + count));
        PolygonModelSetMaterial(kSky);
        DoSkyPyramid(count, v, 7200);
        b.Add(std::vector<VERTEX3D>(v, v + count));
        PolygonModelSetMaterial(kSky);
    }
}

// ---- ground, coarse field and end zones ----------------------------------------

void AddGround(Builder& b)
{
    PolygonModelSetDefaultVisibility(kGroundLines);
    PolygonModelSetDefaultMaterial(kGround);
    // Between the border and the foot of the stands, meeting both only at
    // their corners so that no seam opens between them.
    for (int sy : {1, -1}) {
        const std::array<int, 2> right{1680, sy * 3240}, left{-1680, sy * 3240};
        b.Flat({right, left, {-1032, sy * 2232}, {0, sy * 2232}});
        b.Flat({right, {0, sy * 2232}, {1032, sy * 2232}});
    }
    for (int sx : {1, -1}) {
        const std::array<int, 2> top{sx * 1680, 3240}, mid{sx * 2220, 0}, low{sx * 1680, -3240};
        auto inner = [sx](int y) { return std::array<int, 2>{sx * 1032, y}; };
        b.Flat({top, inner(2232), inner(2160)});
        b.Flat({top, inner(2160), inner(1080)});
        b.Flat({top, inner(1080), mid});
        b.Flat({mid, inner(1080), inner(0)});
        b.Flat({mid, inner(0), inner(-1080)});
        b.Flat({mid, inner(-1080), low});
        b.Flat({low, inner(-1080), inner(-2160)});
        b.Flat({low, inner(-2160), inner(-2232)});
    }
}

void AddCoarseEndZone(Builder& b, int sy, int material)
{
    PolygonModelSetDefaultVisibility(kCoarseEndZone);
    PolygonModelSetDefaultMaterial(material);
    b.Rect(-kSideX, 0, sy * kGoalY, sy * kEndY);
    b.Rect(0, kSideX, sy * kGoalY, sy * kEndY);
}

void AddCoarseField(Builder& b)
{
    PolygonModelSetDefaultVisibility(kCoarseField);
    PolygonModelSetDefaultMaterial(kGrassA);
    const std::array<int, 2> rim[8] = {{kSideX, kGoalY},  {0, kGoalY},  {-kSideX, kGoalY}, {-kSideX, 0},
                                       {-kSideX, -kGoalY}, {0, -kGoalY}, {kSideX, -kGoalY}, {kSideX, 0}};
    for (int i = 0; i < 8; ++i) b.Flat({{0, 0}, rim[i], rim[(i + 1) % 8]});
}

void AddDetailedEndZone(Builder& b, int sy, int material)
{
    PolygonModelSetDefaultVisibility(kDetail);
    PolygonModelSetDefaultMaterial(material);
    for (int row = 0; row < 2; ++row) {
        const int y0 = sy * (kGoalY + 180 * row), y1 = sy * (kGoalY + 180 * (row + 1));
        for (int i = 0; i < 10; ++i) b.Rect(-kSideX + kStripWidth * i, -kSideX + kStripWidth * (i + 1), y0, y1);
    }
}

// A line across the field in four pieces.
void AddCrossLine(Builder& b, int halfWidth, int y0, int y1)
{
    PolygonModelSetDefaultVisibility(kGroundLines);
    PolygonModelSetDefaultMaterial(kLines);
    for (int i = 0; i < 4; ++i) b.Rect(-halfWidth + halfWidth * i / 2, -halfWidth + halfWidth * (i + 1) / 2, y0, y1);
}

// Twenty ten-yard bands, five yards apart, each painted half over by the
// next: a checkerboard of five-yard squares with the goal and yard lines.
void AddBands(Builder& b)
{
    int recorded = 0;
    for (int k = 0; k < 20; ++k) {
        const int top = kGoalY - kStepLength * k, bottom = top - 2 * kStepLength;
        PolygonModelSetDefaultVisibility(kDetail);
        for (int i = 0; i < 10; ++i) {
            PolygonModelSetDefaultMaterial((i + k) % 2 ? kGrassB : kGrassA);
            b.Rect(-kSideX + kStripWidth * i, -kSideX + kStripWidth * (i + 1), bottom, top);
            const bool marks = i == 0 || i == 3 || i == 6 || i == 9;
            const bool numbers = (i == 2 || i == 7) && k >= 1 && k <= 18;
            if ((marks || numbers) && recorded < 116) FldCmpPolyNum[recorded++] = b.LastPolygon();
        }
        if (k == 0)
            AddCrossLine(b, kSideX, kGoalY - 4, kGoalY + 4);
        else
            AddCrossLine(b, 952, top - 2, top + 2);
    }
    b.carriers = recorded;
}

// ---- hash marks, ticks and try marks -------------------------------------------

// Column x ranges: sideline ticks and hash marks, from -x to +x.
constexpr std::array<int, 2> kColumns[4] = {{-952, -928}, {-264, -240}, {240, 264}, {928, 952}};
// Where each column's carrier strip sits among a band's recorded strips.
int CarrierOf(int band, int column)
{
    // Bands 1-18 record six strips (0, 2, 3, 6, 7, 9), the others four.
    static const int kSix[4] = {0, 2, 3, 5};
    int base = band == 0 ? 0 : 4 + 6 * (band - 1);
    return FldCmpPolyNum[base + (band == 0 || band == 19 ? column : kSix[column])];
}
int NumberCarrierOf(int band, bool plusX)
{
    return FldCmpPolyNum[4 + 6 * (band - 1) + (plusX ? 4 : 1)];
}

// Carriers of bands two apart share their cross edges, and a number carrier
// shares a side with a hash-mark carrier of its band: the links go into the
// high or the middle field so that no carrier's link overwrites another's.
bool MarksUseHigh(int band) { return ((band >> 1) & 1) == 0; }

void LinkCarrier(int carrier, bool high, int first)
{
    PolygonModelSetSurfaceAction(carrier, EDGE_CARRIER, high ? first : -1, high ? -1 : first);
}

void EndChain(Builder& b)
{
    PolygonModelSetDefaultAction(0);
    PolygonModelSetEdgeAction(b.NextEdge() - 1, EDGE_DEPENDENT, 0, 0);
}

void AddSimpleHashRows(Builder& b)
{
    PolygonModelSetDefaultVisibility(kAsLines);
    PolygonModelSetDefaultMaterial(kHash);
    for (int sx : {1, -1})
        for (int sy : {1, -1}) b.Rect(sx * 240, sx * 264, 0, sy * 1766);
}

void AddTaperedMarks(Builder& b)
{
    PolygonModelSetDefaultVisibility(kAsQuads);
    PolygonModelSetDefaultMaterial(kHash);
    for (int k = 0; k < 20; ++k) {
        const int top = kGoalY - kStepLength * k;
        for (const auto& c : kColumns) {
            const int mid = (c[0] + c[1]) / 2;
            b.Flat({{c[0], top - 34}, {c[1], top - 34}, {mid + 4, top - 146}, {mid - 4, top - 146}});
        }
    }
}

void AddDetailedMarks(Builder& b)
{
    PolygonModelSetDefaultVisibility(kDetailMarks);
    PolygonModelSetDefaultMaterial(kGold);
    for (int k = 0; k < 20; ++k) {
        const int top = kGoalY - kStepLength * k;
        for (int c = 0; c < 4; ++c) {
            LinkCarrier(CarrierOf(k, c), MarksUseHigh(k), b.NextEdge());
            PolygonModelSetDefaultAction(EDGE_DEPENDENT | 16);
            for (int j = 1; j <= 4; ++j) b.Rect(kColumns[c][0], kColumns[c][1], top - kYard * j - 2, top - kYard * j + 2);
            const bool hash = c == 1 || c == 2;
            if (hash && k >= 1) {
                const int mid = (kColumns[c][0] + kColumns[c][1]) / 2;
                b.Rect(mid - 2, mid + 2, top - 12, top + 12);
            }
            EndChain(b);
        }
    }
    for (int sy : {1, -1}) b.Rect(-18, 18, sy * 1726, sy * 1730);
}

// ---- yard numbers --------------------------------------------------------------

// Seven-segment bars of a digit 72 across (x) and 48 along (y), measured
// from its corner at low x (its top, toward the centre line) and high y.
struct Bar {
    int x0, x1, y0, y1;  // offsets: x from the corner upward, y from the corner downward
};
constexpr Bar kTop{0, 8, 8, 40}, kMiddle{32, 40, 8, 40}, kBottom{64, 72, 8, 40};
constexpr Bar kUpperNear{8, 32, 0, 8}, kLowerNear{40, 64, 0, 8};   // y offsets 0..8
constexpr Bar kUpperFar{8, 32, 40, 48}, kLowerFar{40, 64, 40, 48};  // y offsets 40..48

// Bars of the digits 0-5. In the pictures the renderer makes, a digit on
// the +x side read from that sideline has its right side toward low y.
const std::vector<Bar>& DigitBars(int d)
{
    static const std::vector<Bar> kBars[6] = {
        {kTop, kUpperFar, kLowerFar, kBottom, kLowerNear, kUpperNear},
        {kUpperFar, kLowerFar},
        {kTop, kUpperFar, kMiddle, kLowerNear, kBottom},
        {kTop, kUpperFar, kMiddle, kLowerFar, kBottom},
        {kUpperNear, kMiddle, kUpperFar, kLowerFar},
        {kTop, kUpperNear, kMiddle, kLowerFar, kBottom},
    };
    return kBars[d];
}

// The strokes of the line and quad drawings: a side drawn whole is one
// stroke unless the middle bar meets it. A stroke's quad covers its bars
// corner to corner, and its line runs along their centre line from joint
// to joint.
struct Stroke {
    Bar quad;
    int x0, y0, x1, y1;  // the line, in the bars' offsets
};
std::vector<Stroke> DigitStrokes(int d)
{
    const auto& bars = DigitBars(d);
    auto has = [&](const Bar& b) {
        return std::any_of(bars.begin(), bars.end(), [&](const Bar& o) { return std::memcmp(&o, &b, sizeof b) == 0; });
    };
    const bool middle = has(kMiddle);
    std::vector<Stroke> out;
    auto across = [&](const Bar& b) {
        const int x = (b.x0 + b.x1) / 2;
        out.push_back({b, x, b.y0 - 4, x, b.y1 + 4});
    };
    auto along = [&](const Bar& from, const Bar& to) {
        const int y = (from.y0 + from.y1) / 2;
        out.push_back({{from.x0, to.x1, from.y0, from.y1}, from.x0 - 4, y, to.x1 + 4, y});
    };
    auto side = [&](const Bar& upper, const Bar& lower) {
        if (has(upper) && has(lower) && !middle) {
            along(upper, lower);
            return;
        }
        if (has(upper)) along(upper, upper);
        if (has(lower)) along(lower, lower);
    };
    for (const Bar* b : {&kTop, &kMiddle, &kBottom})
        if (has(*b)) across(*b);
    side(kUpperNear, kLowerNear);
    side(kUpperFar, kLowerFar);
    return out;
}

// Places a digit: corner (cx, cy) is its low-x, high-y corner on the +x
// side; on the -x side everything is turned half a turn about (0, yard).
struct Placement {
    int cx, cy, yard;
    bool plusX;
    std::array<int, 2> At(int dx, int dy) const
    {
        const int x = cx + dx, y = cy - dy;
        return plusX ? std::array<int, 2>{x, y} : std::array<int, 2>{-x, 2 * yard - y};
    }
};

void AddBar(Builder& b, const Placement& at, const Bar& bar)
{
    b.Flat({at.At(bar.x0, bar.y0), at.At(bar.x1, bar.y0), at.At(bar.x1, bar.y1), at.At(bar.x0, bar.y1)});
}

void AddDigitBars(Builder& b, const Placement& at, int digit)
{
    for (const Bar& bar : DigitBars(digit)) AddBar(b, at, bar);
}

void AddArrow(Builder& b, int yard, bool plusX)
{
    // Beside the number on the goal-ward side, at the digits' top, pointing
    // to the nearer goal line.
    const int dir = yard > 0 ? 1 : -1, sx = plusX ? 1 : -1;
    const int base = yard + dir * 72, tip = base + dir * 35;
    b.Flat({{sx * 456, base}, {sx * 474, base}, {sx * 465, tip}});
}

void DoNumbers(Builder& b)
{
    static const int kTens[9] = {1, 2, 3, 4, 5, 4, 3, 2, 1};
    for (bool plusX : {false, true}) {
        for (int i = 0; i < 9; ++i) {
            const int yard = 1440 - 360 * i;
            const int band = 2 * (i + 1);  // the band whose top edge is this yard line
            // Reading from the sideline, the tens digit comes first: on the
            // +x side it lies at the higher y.
            const int digits[2] = {kTens[i], 0};
            const Placement places[2] = {{456, yard + 60, yard, plusX}, {456, yard - 12, yard, plusX}};
            for (int d = 0; d < 2; ++d) {
                // The digit above the yard line lies on the band before.
                const bool above = plusX ? d == 0 : d == 1;
                const int onBand = above ? band - 1 : band;
                const int carrier = NumberCarrierOf(onBand, plusX);
                PolygonModelSetDefaultVisibility(kDetailMarks);
                PolygonModelSetDefaultMaterial(kNumbers);
                LinkCarrier(carrier, !MarksUseHigh(onBand), b.NextEdge());
                PolygonModelSetDefaultAction(EDGE_DEPENDENT | 16);
                AddDigitBars(b, places[d], digits[d]);
                const bool arrowHere = yard != 0 && (yard > 0) == above;
                if (arrowHere) AddArrow(b, yard, plusX);
                EndChain(b);
            }
            for (int kind = 0; kind < 2; ++kind) {
                PolygonModelSetDefaultVisibility(kind == 0 ? kAsLines : kAsQuads);
                PolygonModelSetDefaultMaterial(kNumbers);
                for (int d = 0; d < 2; ++d)
                    for (const Stroke& s : DigitStrokes(digits[d])) {
                        const auto p0 = places[d].At(s.x0, s.y0), p1 = places[d].At(s.x1, s.y1);
                        if (kind == 0) {
                            b.Add({{p0[0], p0[1], 0, 0}, {p1[0], p1[1], 0, 0}});
                        } else {
                            const Bar& q = s.quad;
                            b.Flat({places[d].At(q.x0, q.y0), places[d].At(q.x1, q.y0), places[d].At(q.x1, q.y1),
                                    places[d].At(q.x0, q.y1)});
                        }
                    }
            }
        }
    }
}

// ---- goal posts and pylons -------------------------------------------------------

// A polygon's front is the side from which its corners run counter-clockwise
// on the screen; for a quad p that is the direction of -(p1 - p0) x (p2 - p0).
void FaceAway(std::array<VERTEX3D, 4>& q, double cx, double cy, double cz)
{
    const double ax = q[1].x - q[0].x, ay = q[1].y - q[0].y, az = q[1].z - q[0].z;
    const double bx = q[2].x - q[0].x, by = q[2].y - q[0].y, bz = q[2].z - q[0].z;
    const double nx = -(ay * bz - az * by), ny = -(az * bx - ax * bz), nz = -(ax * by - ay * bx);
    double fx = 0, fy = 0, fz = 0;
    for (const auto& v : q) {
        fx += v.x / 4.0;
        fy += v.y / 4.0;
        fz += v.z / 4.0;
    }
    if (nx * (fx - cx) + ny * (fy - cy) + nz * (fz - cz) < 0) std::reverse(q.begin(), q.end());
}

// The four sides of a bar between two end sections, each facing outward.
void BarSides(Builder& b, const std::array<VERTEX3D, 4>& s0, const std::array<VERTEX3D, 4>& s1)
{
    double cx = 0, cy = 0, cz = 0;
    for (int i = 0; i < 4; ++i) {
        cx += (s0[i].x + s1[i].x) / 8.0;
        cy += (s0[i].y + s1[i].y) / 8.0;
        cz += (s0[i].z + s1[i].z) / 8.0;
    }
    for (int i = 0; i < 4; ++i) {
        const int j = (i + 1) % 4;
        std::array<VERTEX3D, 4> side = {s0[i], s0[j], s1[j], s1[i]};
        FaceAway(side, cx, cy, cz);
        b.Add({side[0], side[1], side[2], side[3]});
    }
}

void AddGoalPost(Builder& b, int sy)
{
    PolygonModelSetDefaultVisibility(kGroundLines);
    PolygonModelSetDefaultMaterial(kPostBase);
    auto P = [sy](int x, int y, int z) { return VERTEX3D{x, sy * y, z, 0}; };
    // A horizontal section of a vertical bar at height z.
    auto level = [&](int x0, int x1, int y0, int y1, int z) {
        return std::array<VERTEX3D, 4>{P(x0, y0, z), P(x1, y0, z), P(x1, y1, z), P(x0, y1, z)};
    };
    auto upright = [&](int x0, int x1, int y0, int y1, int z0, int z1) {
        BarSides(b, level(x0, x1, y0, y1, z0), level(x0, x1, y0, y1, z1));
    };

    // Base: its bottom (facing down), its top and two crossed two-sided diagonals.
    std::array<VERTEX3D, 4> bottom = level(-12, 12, 2235, 2259, 0);
    FaceAway(bottom, 0, sy * 2247, 48);
    b.Add({bottom[0], bottom[1], bottom[2], bottom[3]});
    b.Rect(-12, 12, std::min(sy * 2235, sy * 2259), std::max(sy * 2235, sy * 2259), 96);
    b.TwoSided({P(-12, 2235, 0), P(12, 2259, 0), P(12, 2259, 96), P(-12, 2235, 96)});
    b.TwoSided({P(12, 2235, 0), P(-12, 2259, 0), P(-12, 2259, 96), P(12, 2235, 96)});

    PolygonModelSetDefaultMaterial(kPosts);
    b.Rect(-2, 2, std::min(sy * 2245, sy * 2249), std::max(sy * 2245, sy * 2249), 96);  // cap
    upright(-2, 2, 2245, 2249, 96, 110);
    // The neck leans forward from the post top to the back of the crossbar.
    BarSides(b, {P(-2, 2245, 106), P(2, 2245, 106), P(2, 2245, 110), P(-2, 2245, 110)},
             {P(-2, 2162, 118), P(2, 2162, 118), P(2, 2162, 122), P(-2, 2162, 122)});
    BarSides(b, {P(-143, 2158, 118), P(-143, 2162, 118), P(-143, 2162, 122), P(-143, 2158, 122)},
             {P(143, 2158, 118), P(143, 2162, 118), P(143, 2162, 122), P(143, 2158, 122)});
    upright(-142, -138, 2158, 2162, 120, 360);
    upright(138, 142, 2158, 2162, 120, 360);
}

void AddPylons(Builder& b)
{
    PolygonModelSetDefaultVisibility(kPylonWord);
    PolygonModelSetDefaultMaterial(kPylons);
    std::vector<std::array<int, 2>> spots;
    for (int sy : {1, -1}) {
        for (int sx : {-1, 1}) spots.push_back({sx * (kSideX + 2), sy * (kEndY + 2)});
        for (int sx : {-1, 1}) spots.push_back({sx * (kSideX + 2), sy * (kGoalY - 2)});
        for (int sx : {-1, 1}) spots.push_back({sx * 252, sy * (kEndY + 2)});
    }
    for (auto [x, y] : spots) {
        b.TwoSided({{x - 1, y - 1, 0, 0}, {x + 2, y + 2, 0, 0}, {x + 2, y + 2, 18, 0}, {x - 1, y - 1, 18, 0}});
        b.TwoSided({{x + 2, y - 1, 0, 0}, {x - 1, y + 2, 0, 0}, {x - 1, y + 2, 18, 0}, {x + 2, y - 1, 18, 0}});
    }
}

// A picture's header, colour table and rows, as its header tells them; 0 for
// a header that is not of a plain 8-bit picture.
uint64_t PictureBytes(const BITMAPINFOHEADER& bi)
{
    if (bi.biSize < sizeof(BITMAPINFOHEADER) || bi.biBitCount != 8 || bi.biCompression != BI_RGB ||
        bi.biWidth < 1 || bi.biHeight == 0 || bi.biClrUsed > 256)
        return 0;
    const uint64_t colours = bi.biClrUsed ? bi.biClrUsed : 256;
    const uint64_t rows = bi.biHeight < 0 ? uint64_t(-int64_t(bi.biHeight)) : uint64_t(bi.biHeight);
    return bi.biSize + 4 * colours + ((uint64_t(bi.biWidth) + 3) & ~uint64_t(3)) * rows;
}

// The field's picture from "field.bmp"; missing is fine.
void LoadFieldPicture()
{
    pdibBackground = ReadFieldPicture("field.bmp");
}

}  // namespace

BITMAPINFOHEADER* ReadFieldPicture(LPCSTR path)
{
    OFSTRUCT of{};
    HFILE f = OpenFile(path, &of, OF_READ);
    if (f == HFILE_ERROR) return nullptr;
    const LONG size = _llseek(f, 0, FILE_END);
    _llseek(f, 0, FILE_BEGIN);
    BITMAPFILEHEADER fh{};
    BITMAPINFOHEADER bi{};
    BITMAPINFOHEADER* dib = nullptr;
    if (size > LONG(sizeof fh + sizeof bi) && _lread(f, &fh, sizeof fh) == sizeof fh && fh.bfType == 0x4D42 &&
        _lread(f, &bi, sizeof bi) == sizeof bi) {
        // Only what the header describes is read, and only when the file
        // holds all of it: the block kept is whole for whoever reads it.
        const uint64_t bytes = PictureBytes(bi);
        if (bytes && bytes <= uint64_t(size) - sizeof fh) {
            dib = static_cast<BITMAPINFOHEADER*>(AllocLocked(size_t(bytes)));
            if (dib) {
                *dib = bi;
                const UINT more = UINT(bytes - sizeof bi);
                if (_lread(f, dib + 1, more) != more) {
                    FreeLocked(dib);
                    dib = nullptr;
                }
            }
        }
    }
    _lclose(f);
    return dib;
}

void FreeFieldPicture()
{
    FreeLocked(pdibBackground);
    pdibBackground = nullptr;
}

bool MakeField(MODEL* model)
{
    if (model != Model) return false;
    FreeFieldPicture();
    LoadFieldPicture();
    if (!PolygonModelInit()) return false;
    std::fill(std::begin(FldCmpPolyNum), std::end(FldCmpPolyNum), 0);

    Builder b;
    AddStands(b);                              // 0-17
    AddGround(b);                              // 18-37
    AddCoarseEndZone(b, 1, kGold);             // 38-39
    AddCoarseField(b);                         // 40-47
    AddCoarseEndZone(b, -1, kEndZoneMinusY);   // 48-49
    AddDetailedEndZone(b, 1, kGold);           // 50-69
    AddBands(b);                               // 70-349
    AddDetailedEndZone(b, -1, kEndZoneMinusY); // 350-369
    AddCrossLine(b, kSideX, -kGoalY - 4, -kGoalY + 4);  // 370-373
    PolygonModelSetDefaultVisibility(kGroundLines);     // 374-385: the border
    PolygonModelSetDefaultMaterial(kLines);
    for (int sy : {1, -1}) {
        b.Rect(-1032, 0, sy * kEndY, sy * 2232);
        b.Rect(0, 1032, sy * kEndY, sy * 2232);
    }
    for (int sx : {1, -1})
        for (int i = 0; i < 4; ++i) b.Rect(sx * 960, sx * 1032, -kEndY + 1080 * i, -kEndY + 1080 * (i + 1));
    AddSimpleHashRows(b);                      // 386-389
    AddTaperedMarks(b);                        // 390-469
    AddDetailedMarks(b);                       // 470-829
    DoNumbers(b);                              // 830-1311
    AddGoalPost(b, 1);                         // 1312-1338
    AddGoalPost(b, -1);                        // 1339-1365
    AddPylons(b);                              // 1366-1413
    PolygonModelSetDefaultAction(0);
    return b.ok && b.carriers == 116;
}
