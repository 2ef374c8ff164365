// The ray caster: the figure's pieces as spheres, capsules and ellipsoids in
// view space, one orthographic ray through each pixel centre, the nearest
// hit shaded from its normal, then the outline and the number mask.
#include <algorithm>
#include <array>
#include <cmath>

#include "figure.h"

namespace figure {

namespace {

// Plain 3-vector used for both points and directions; its members start at zero.
struct V {
    double x = 0, y = 0, z = 0;
};
V operator+(V a, V b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
V operator-(V a, V b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
V operator*(V a, double s) { return {a.x * s, a.y * s, a.z * s}; }
double Dot(V a, V b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
// Returns the vector scaled to length 1; a zero vector comes back unchanged instead of being
// divided by zero.
V Unit(V a)
{
    const double l = std::sqrt(Dot(a, a));
    return l > 0 ? a * (1.0 / l) : a;
}

// A frame of three orthonormal axes.
struct Frame {
    // Defaults to the identity frame. Apply maps coordinates given along this frame's axes into
    // the space the axes themselves are written in.
    V x{1, 0, 0}, y{0, 1, 0}, z{0, 0, 1};
    V Apply(V v) const { return x * v.x + y * v.y + z * v.z; }
};
// Rotations about a frame's own axes.
Frame RotX(const Frame& f, double deg)
{
    // Turns y and z about the frame's own x axis, using this file's Sin and Cos; at 90 degrees y
    // becomes the old z and z becomes minus the old y.
    const double c = Cos(deg * kDeg), s = Sin(deg * kDeg);
    return {f.x, f.y * c + f.z * s, f.z * c - f.y * s};
}
// Turns z and x about the frame's own y; at 90 degrees x becomes minus the old z and z becomes the
// old x.
Frame RotY(const Frame& f, double deg)
{
    const double c = Cos(deg * kDeg), s = Sin(deg * kDeg);
    return {f.x * c - f.z * s, f.y, f.z * c + f.x * s};
}
// Turns x and y about the frame's own z; at 90 degrees x becomes the old y and y becomes minus the
// old x.
Frame RotZ(const Frame& f, double deg)
{
    const double c = Cos(deg * kDeg), s = Sin(deg * kDeg);
    return {f.x * c + f.y * s, f.y * c - f.x * s, f.z};
}

// Body pieces and their colour ramps: first index and shades.
enum Piece { kHelmet, kMask, kJersey, kPants, kShoe, kSole, kSkin, kBall, kLaces, kStar, kStarText, kPieces };
struct Ramp {
    int first, shades;
};
// One entry per Piece in enum order, indexed by the piece; Shade picks an index from first to
// first + shades - 1.
constexpr Ramp kRamps[kPieces] = {{67, 3}, {153, 2}, {70, 7}, {80, 7}, {90, 4}, {95, 1},
                                  {147, 3}, {155, 3}, {158, 1}, {0, 1}, {160, 1}};

enum Shape { kSphere, kCapsule, kEllipsoid };
// b equals a for spheres and ellipsoids, so code that treats a and b alike (bounds, ground height,
// scaling) still works for them. axes and radii are read only for ellipsoids, r only for spheres
// and capsules.
struct Prim {
    Shape shape;
    Piece piece;
    V a, b;        // centre (and the capsule's other end)
    double r = 0;  // radius (capsule, sphere)
    Frame axes;    // ellipsoid axes
    V radii;
    bool numbered = false;  // carries the number decal
};

// z starts far behind anything, so the first hit on a pixel always replaces it; prim -1 marks a
// pixel that no piece covers.
struct Hit {
    double z = -1e30;
    int prim = -1;
    V normal;
    V point;
};

// Nearest intersection with a ray from (x, y, +inf) along -z.
bool Intersect(const Prim& p, double x, double y, double& z, V& n)
{
    switch (p.shape) {
    // Larger z is nearer the viewer, so the front surface is the centre plus the half-chord. For r
    // 2 hit dead centre, d2 = 4, z = centre z + 2 and the normal is (0,0,1); dividing by r gives a
    // unit normal because the offset from the centre has length r.
    case kSphere: {
        const double dx = x - p.a.x, dy = y - p.a.y, d2 = p.r * p.r - dx * dx - dy * dy;
        if (d2 < 0) return false;
        z = p.a.z + std::sqrt(d2);
        n = V{dx, dy, z - p.a.z} * (1.0 / p.r);
        return true;
    }
    case kEllipsoid: {
        // In the ellipsoid's unit-sphere space.
        const V o{x, y, 0}, d{0, 0, -1};
        // Ray start and direction are expressed along the ellipsoid's axes and divided by its
        // radii, which turns it into a unit sphere; the start sits at z 0, and t may come out
        // negative because the ray is treated as a full line.
        const V rel = o - p.a;
        const V lo{Dot(rel, p.axes.x) / p.radii.x, Dot(rel, p.axes.y) / p.radii.y, Dot(rel, p.axes.z) / p.radii.z};
        const V ld{Dot(d, p.axes.x) / p.radii.x, Dot(d, p.axes.y) / p.radii.y, Dot(d, p.axes.z) / p.radii.z};
        // B is half the linear coefficient, so the discriminant is B*B - A*C and the roots are (-B
        // ± sqrt(disc)) / A. The smaller t gives the larger z, the side facing the viewer, and z =
        // -t because the start is at z 0 and the ray runs along -z.
        const double A = Dot(ld, ld), B = Dot(lo, ld), C = Dot(lo, lo) - 1;
        const double disc = B * B - A * C;
        if (disc < 0) return false;
        const double t = (-B - std::sqrt(disc)) / A;
        const V lp = lo + ld * t;
        z = -t;
        // The normal is the ellipsoid's gradient: each unit-sphere coordinate is divided again by
        // its radius, laid along its axis, and the sum is normalised.
        n = Unit(p.axes.x * (lp.x / p.radii.x) + p.axes.y * (lp.y / p.radii.y) + p.axes.z * (lp.z / p.radii.z));
        return true;
    }
    case kCapsule: {
        // The closest approach of the vertical ray to the segment, then the
        // sphere about that point of the segment.
        const V ab = p.b - p.a;
        const double lxy = ab.x * ab.x + ab.y * ab.y;
        double best = -1e30;
        V bestN;
        bool any = false;
        // Sample the segment finely enough for a smooth silhouette.
        const int steps = 1 + int(std::sqrt(lxy + ab.z * ab.z) / 0.5);
        for (int i = 0; i <= steps; ++i) {
            const V c = p.a + ab * (double(i) / steps);
            const double dx = x - c.x, dy = y - c.y, d2 = p.r * p.r - dx * dx - dy * dy;
            if (d2 < 0) continue;
            const double zz = c.z + std::sqrt(d2);
            if (zz > best) {
                best = zz;
                bestN = V{dx, dy, zz - c.z} * (1.0 / p.r);
                any = true;
            }
        }
        // z and n are written only on a hit, as in the other cases.
        if (any) {
            z = best;
            n = bestN;
        }
        return any;
    }
    }
    return false;
}

// Screen-space (x, y) box of a piece. An ellipsoid's half-width along screen x is the root of the
// summed squares of each axis's x component times its radius, the exact extent of its outline.
// Spheres use r about the centre, and capsules use r about the box of both ends.
void Bounds(const Prim& p, double& x0, double& x1, double& y0, double& y1)
{
    double ex, ey;
    V lo = p.a, hi = p.a;
    if (p.shape == kEllipsoid) {
        auto ext = [&](auto comp) {
            const double a = comp(p.axes.x) * p.radii.x, b = comp(p.axes.y) * p.radii.y, c = comp(p.axes.z) * p.radii.z;
            return std::sqrt(a * a + b * b + c * c);
        };
        ex = ext([](V v) { return v.x; });
        ey = ext([](V v) { return v.y; });
    } else {
        ex = ey = p.r;
        if (p.shape == kCapsule) {
            lo = V{std::min(p.a.x, p.b.x), std::min(p.a.y, p.b.y), 0};
            hi = V{std::max(p.a.x, p.b.x), std::max(p.a.y, p.b.y), 0};
        }
    }
    x0 = lo.x - ex, x1 = hi.x + ex, y0 = lo.y - ey, y1 = hi.y + ey;
}

// View: x right, y up, z toward the viewer, looking down at 15 degrees.
constexpr double kElevation = 15;

// Once Build returns, prims are in view space; torso and pelvis keep the axes and origin the decal
// is measured from.
struct Scene {
    std::vector<Prim> prims;
    Frame torso;  // for the number decal
    V pelvis;
    double scale = 1;  // pixels an inch
};

// Body-space joint chain to view-space pieces.
Scene Build(const Pose& pose, int direction)
{
    Scene s;
    // Body frame after the whole-figure rotations about the pelvis.
    Frame body;
    // Yaw, pitch and roll are applied in that order, each about the frame's current axes, so each
    // later turn acts on the already-turned body.
    body = RotZ(body, pose.bodyYaw);
    body = RotX(body, -pose.bodyPitch);
    body = RotY(body, pose.bodyRoll);
    // Body-space pelvis height before the lift to the ground; at() maps an offset in the turned
    // body frame to a position.
    const V pelvis{0, 0, 38};
    auto at = [&](V local) { return pelvis + body.Apply(local); };

    Frame torso = RotZ(body, pose.spineTwist);
    torso = RotX(torso, -pose.spinePitch);
    torso = RotY(torso, pose.spineRoll);
    // up(h) is the point h along the spine from the pelvis. The neck sits at 26, and the head
    // centre is 5 beyond it along the head's pitched axis.
    auto up = [&](double h) { return pelvis + torso.z * h; };
    const V neck = up(26);
    Frame head = RotX(torso, -pose.headPitch);
    const V headC = neck + head.z * 5;

    auto add = [&](Prim p) { s.prims.push_back(p); };
    // These helpers store a sphere's or ellipsoid's centre in both a and b, and leave numbered
    // false unless it is asked for.
    auto sphere = [&](Piece pc, V c, double r) { add(Prim{kSphere, pc, c, c, r, {}, {}}); };
    auto capsule = [&](Piece pc, V a, V b, double r) { add(Prim{kCapsule, pc, a, b, r, {}, {}}); };
    auto ellipsoid = [&](Piece pc, V c, Frame f, V radii, bool numbered = false) {
        add(Prim{kEllipsoid, pc, c, c, 0, f, radii, numbered});
    };

    // Head: helmet shell, face, mask bars.
    sphere(kHelmet, headC + head.z * 0.6 - head.y * 0.4, 5.6);
    ellipsoid(kSkin, headC + head.y * 2.6 - head.z * 1.4, head, V{3.1, 2.6, 3.4});
    for (double h : {-1.2, -3.2}) capsule(kMask, headC + head.y * 5.3 + head.z * h + head.x * 3.4,
                                          headC + head.y * 5.3 + head.z * h - head.x * 3.4, 0.55);
    capsule(kMask, headC + head.y * 5.6 - head.z * 0.8, headC + head.y * 5.4 - head.z * 4.2, 0.5);
    capsule(kSkin, up(23), neck + head.z * 1.5, 2.4);

    // Trunk.
    ellipsoid(kJersey, up(13), torso, V{7.6, 5.0, 11.5}, true);
    ellipsoid(kJersey, up(21.5), torso, V{10.8, 6.4, 4.3}, true);
    ellipsoid(kPants, pelvis + torso.z * 1.0, RotX(body, 0), V{7.4, 5.3, 5.8});

    // Legs: 0 right (+x), 1 left.
    for (int i = 0; i < 2; ++i) {
        const double side = i == 0 ? 1 : -1;
        // side is +1 for index 0 and -1 for index 1; it mirrors the x offset and the sign of the
        // roll, so the same roll value acts mirrored on the two sides.
        const V hip = at(V{side * 4.3, 0, 0});
        // Limbs hang along -z: a positive pitch swings them forward.
        Frame leg = RotX(body, pose.hipPitch[i]);
        leg = RotY(leg, -side * pose.hipRoll[i]);
        // Thigh 18 and shin 17 long. Each segment's frame is its parent's frame turned about x, so
        // the knee bend adds onto the hip pitch.
        const V knee = hip - leg.z * 18;
        Frame shin = RotX(leg, -pose.knee[i]);
        const V ankle = knee - shin.z * 17;
        Frame foot = RotX(shin, -pose.ankle[i]);
        capsule(kPants, hip, knee, 3.4);
        capsule(kPants, knee, knee - shin.z * 3, 2.9);  // the pants reach below the knee
        capsule(kJersey, knee - shin.z * 3, ankle, 2.4);
        ellipsoid(kShoe, ankle + foot.y * 2.6 - foot.z * 1.4, foot, V{2.3, 5.2, 2.1});
    }

    // Arms.
    V hands[2];
    for (int i = 0; i < 2; ++i) {
        const double side = i == 0 ? 1 : -1;
        // Shoulders sit 21 up the spine and 8.6 to each side. The upper arm is 12 long, the
        // forearm 10.5, and the hand centre lies 1.6 beyond the wrist.
        const V shoulder = up(21) + torso.x * (side * 8.6);
        Frame arm = RotX(torso, pose.shoulderPitch[i]);
        arm = RotY(arm, -side * pose.shoulderRoll[i]);
        const V elbow = shoulder - arm.z * 12;
        Frame fore = RotX(arm, pose.elbow[i]);
        const V wrist = elbow - fore.z * 10.5;
        hands[i] = wrist - fore.z * 1.6;
        sphere(kJersey, shoulder, 3.2);
        capsule(kJersey, shoulder, elbow, 2.3);
        capsule(kSkin, elbow, wrist, 1.9);
        sphere(kSkin, hands[i], 1.9);
    }

    // The ball.
    if (pose.ball != Ball::None) {
        V c;
        Frame f = torso;
        // The ball is placed from the hand positions computed above, so it must follow the arm
        // loop. Overhead uses only the right hand, and Chest uses the midpoint of both.
        switch (pose.ball) {
        case Ball::RightHand: c = hands[0] + torso.y * 1.5; break;
        case Ball::LeftHand: c = hands[1] + torso.y * 1.5; break;
        case Ball::Tucked: c = up(17) + torso.x * 6.5 + torso.y * 5.5; f = RotX(torso, 60); break;
        case Ball::Chest: c = (hands[0] + hands[1]) * 0.5 + torso.y * 1.5; break;
        case Ball::Overhead: c = hands[0] + torso.z * 2.5; break;
        case Ball::None: break;
        }
        // The long axis along the frame's y.
        ellipsoid(kBall, c, f, V{3.5, 5.5, 3.5});
    }

    // Feet on the ground (or the pose's height above it).
    double low = 1e30;
    // Finds the lowest point of every piece, ball included, while still in body space where z is
    // vertical. An ellipsoid's drop below its centre uses the same support formula as Bounds with
    // the axes' z components; spheres and capsules use each end minus r.
    for (const Prim& p : s.prims) {
        if (p.shape == kEllipsoid) {
            const double a = p.axes.x.z * p.radii.x, b = p.axes.y.z * p.radii.y, c = p.axes.z.z * p.radii.z;
            low = std::min(low, p.a.z - std::sqrt(a * a + b * b + c * c));
        } else {
            low = std::min({low, p.a.z - p.r, p.b.z - p.r});
        }
    }
    // Adding lift to every z puts that lowest point at pose.air; with air 0 the figure stands on z
    // 0.
    const double lift = pose.air - low;

    // Body space to view space: the turn, then the camera's elevation.
    const double th = direction * 2.0 * kPi / 256.0;
    const V fwd{-Sin(th), -Cos(th), 0}, right{-Cos(th), Sin(th), 0};
    const double ce = Cos(kElevation * kDeg), se = Sin(kElevation * kDeg);
    // Tilts world into view: screen y is world y times the sine of the elevation plus height times
    // its cosine. toView also adds lift; dirView, used for axes, skips it because directions do
    // not move.
    auto toView = [&](V b) {
        const V w = right * b.x + fwd * b.y + V{0, 0, b.z + lift};
        return V{w.x, w.y * se + w.z * ce, -w.y * ce + w.z * se};
    };
    auto dirView = [&](V b) {
        const V w = right * b.x + fwd * b.y + V{0, 0, b.z};
        return V{w.x, w.y * se + w.z * ce, -w.y * ce + w.z * se};
    };
    for (Prim& p : s.prims) {
        p.a = toView(p.a);
        p.b = toView(p.b);
        p.axes = Frame{dirView(p.axes.x), dirView(p.axes.y), dirView(p.axes.z)};
    }
    s.torso = Frame{dirView(torso.x), dirView(torso.y), dirView(torso.z)};
    s.pelvis = toView(pelvis);
    return s;
}

uint8_t Shade(Piece piece, V n)
{
    static const V L = Unit(V{-0.4, 0.5, 0.77});
    const double I = 0.45 + 0.55 * std::max(0.0, Dot(n, L));
    const Ramp r = kRamps[piece];
    // Brighter means a lower shade index. n·L = 1 gives I = 1 and k = 0; n·L ≤ 0 gives I = 0.45,
    // so (0.55/0.55)*shades = shades, which is clamped to shades - 1, the last entry.
    const int k = std::min(r.shades - 1, int((1 - I) / 0.55 * r.shades));
    return uint8_t(r.first + std::max(0, k));
}

// The segment mask colour of a decal cell, 0 for none.
uint8_t DecalColour(int col, int row)
{
    // Cells form a 13 by 10 grid: columns 0-5 hold the tens digit, column 6 is a gap, and columns
    // 7-12 hold the units digit, each as a seven-segment figure.
    if (col < 0 || col > 12 || row < 0 || row > 9 || col == 6) return 0;
    const bool units = col > 6;
    const int c = units ? col - 7 : col;
    static constexpr uint8_t kTens[7] = {1, 4, 2, 3, 5, 7, 6};
    static constexpr uint8_t kUnits[7] = {9, 8, 246, 247, 248, 250, 249};
    // Segments run top, upper left, upper right, middle, lower left, lower right, bottom.
    // Horizontals take c 1-4 over two rows, verticals c 0-1 or 4-5. For example, col 9, row 4 is
    // units, c = 2, the middle segment, so kUnits[3].
    int seg = -1;
    if (row <= 1 && c >= 1 && c <= 4) seg = 0;
    else if (row >= 2 && row <= 3 && c <= 1) seg = 1;
    else if (row >= 2 && row <= 3 && c >= 4) seg = 2;
    else if (row >= 4 && row <= 5 && c >= 1 && c <= 4) seg = 3;
    else if (row >= 6 && row <= 7 && c <= 1) seg = 4;
    else if (row >= 6 && row <= 7 && c >= 4) seg = 5;
    else if (row >= 8 && c >= 1 && c <= 4) seg = 6;
    // Cells between segments, including the corners c 0 and 5 on horizontal rows, stay 0.
    if (seg < 0) return 0;
    return units ? kUnits[seg] : kTens[seg];
}

// Draws a scene: every piece's box gets its rays; the nearest hit stays.
Picture Draw(const Scene& s, bool outline, bool numbers)
{
    // The starting box covers x 0 and y -1 to 0, so the view origin, and with it the anchor,
    // always lies inside the picture.
    double x0 = 0, x1 = 0, y0 = -1, y1 = 0;
    for (const Prim& p : s.prims) {
        double a, b, c, d;
        Bounds(p, a, b, c, d);
        x0 = std::min(x0, a), x1 = std::max(x1, b), y0 = std::min(y0, c), y1 = std::max(y1, d);
    }
    // One extra pixel on each side leaves room for the outline.
    const int m = outline ? 1 : 0;
    const int left = int(std::floor(x0)) - m, right = int(std::ceil(x1)) + m;
    const int bottom = int(std::floor(y0)) - m, top = int(std::ceil(y1)) + m;
    Picture pic;
    pic.width = right - left;
    pic.height = top - bottom;
    // anchorX is the column of x = 0, and anchorY is the row count from the top down to y = 0.
    pic.anchorX = -left;
    pic.anchorY = top;
    const size_t n = size_t(pic.width) * size_t(pic.height);
    std::vector<Hit> hits(n);
    // Each piece is tested only over its own clipped box. The depth test keeps the largest z, so
    // drawing order matters only at equal z, where the earlier piece stays.
    for (size_t i = 0; i < s.prims.size(); ++i) {
        double a, b, c, d;
        Bounds(s.prims[i], a, b, c, d);
        const int px0 = std::max(0, int(std::floor(a)) - left), px1 = std::min(pic.width - 1, int(std::ceil(b)) - left);
        const int py0 = std::max(0, top - int(std::ceil(d))), py1 = std::min(pic.height - 1, top - int(std::floor(c)));
        for (int py = py0; py <= py1; ++py)
            for (int px = px0; px <= px1; ++px) {
                // Pixel centres; rows count downward, so y decreases as py grows.
                const double x = left + px + 0.5, y = top - py - 0.5;
                double z;
                V nrm;
                if (!Intersect(s.prims[i], x, y, z, nrm)) continue;
                Hit& h = hits[size_t(py) * size_t(pic.width) + size_t(px)];
                if (z > h.z) h = Hit{z, int(i), nrm, V{x, y, z}};
            }
    }
    // Pixel value 0 means empty, and the outline pass relies on that; the mask exists only when
    // numbers is set.
    pic.pixels.assign(n, 0);
    if (numbers) pic.mask.assign(n, 0);
    for (size_t i = 0; i < n; ++i) {
        const Hit& h = hits[i];
        if (h.prim < 0) continue;
        const Prim& p = s.prims[size_t(h.prim)];
        Piece piece = p.piece;
        // Shoe hits more than 0.45 of its z radius below its centre, along the shoe's own z, take
        // the sole ramp.
        if (piece == kShoe && Dot(h.point - p.a, p.axes.z) < -p.radii.z * 0.45) piece = kSole;
        pic.pixels[i] = Shade(piece, h.normal);
        if (!numbers || !p.numbered) continue;
        // The decal: front 55 inches up, back 53, read left to right as seen.
        const V rel = (h.point - s.pelvis) * (1.0 / s.scale);
        const double u = Dot(rel, s.torso.x), v = Dot(rel, s.torso.z), w = Dot(rel, s.torso.y);
        const double facing = Dot(h.normal, s.torso.y);
        // Skips hits whose normal is nearly edge-on to the viewer. A front hit needs both the
        // point and its normal on the torso's +y side, a back hit both on -y; hits on the sides
        // get no mask.
        if (std::abs(h.normal.z) < 0.35) continue;
        const bool front = w > 0 && facing > 0;
        const bool back = w < 0 && facing < 0;
        if (!front && !back) continue;
        const double centre = front ? 17 : 15;
        // Rows 0-9 cover v from centre + 5 down to centre - 5, so on the front v = 22 gives row 0
        // and v = 12.5 gives row 9. The front mirrors u so the digits read left to right from the
        // viewer: u = 6 gives col 0.
        const int col = int(std::floor(front ? 6.5 - u : u + 6.5));
        const int row = int(std::floor(centre + 5 - v));
        pic.mask[i] = DecalColour(col, row);
    }
    if (outline) {
        // Neighbours are read from pic while writes go to a copy, so outline pixels never count as
        // neighbours and the outline stays one pixel thick; only empty pixels with a filled
        // 4-neighbour change.
        std::vector<uint8_t> out = pic.pixels;
        for (int y = 0; y < pic.height; ++y)
            for (int x = 0; x < pic.width; ++x) {
                if (pic.pixels[size_t(y) * size_t(pic.width) + size_t(x)]) continue;
                const bool edge = (x > 0 && pic.At(x - 1, y)) || (x + 1 < pic.width && pic.At(x + 1, y)) ||
                                  (y > 0 && pic.At(x, y - 1)) || (y + 1 < pic.height && pic.At(x, y + 1));
                if (edge) out[size_t(y) * size_t(pic.width) + size_t(x)] = 160;
            }
        pic.pixels = std::move(out);
    }
    return pic;
}

// A dithered ellipse of shadow at the feet.
Picture ShadowEllipse(double rx, double ry)
{
    Picture pic;
    // Size is 2r+1 rounded down with the anchor at the middle. Pixels inside the ellipse on a
    // checkerboard (x + y even) take the shadow value, and the rest stay 0.
    pic.width = int(2 * rx) + 1;
    pic.height = int(2 * ry) + 1;
    pic.anchorX = pic.width / 2;
    pic.anchorY = pic.height / 2;
    pic.pixels.assign(size_t(pic.width) * size_t(pic.height), 0);
    for (int y = 0; y < pic.height; ++y)
        for (int x = 0; x < pic.width; ++x) {
            const double dx = (x + 0.5 - pic.width / 2.0) / rx, dy = (y + 0.5 - pic.height / 2.0) / ry;
            if (dx * dx + dy * dy <= 1 && (x + y) % 2 == 0) pic.pixels[size_t(y) * size_t(pic.width) + size_t(x)] = 159;
        }
    return pic;
}

}  // namespace

double Sin(double x)
{
    // Reduce to [-pi, pi], then to [-pi/2, pi/2], then a Taylor polynomial.
    const double twoPi = 2 * kPi;
    // Subtracting whole turns lands x in [-π, π). The next two lines fold it into [-π/2, π/2]
    // using sin(π - x) = sin x, where the series converges quickly.
    x -= twoPi * std::floor((x + kPi) / twoPi);
    if (x > kPi / 2) x = kPi - x;
    if (x < -kPi / 2) x = -kPi - x;
    const double x2 = x * x;
    // Horner form of the Taylor series through x^13: each divisor is the product of the next two
    // integers (2·3, 4·5, ..., 12·13).
    return x * (1 - x2 / 6 * (1 - x2 / 20 * (1 - x2 / 42 * (1 - x2 / 72 * (1 - x2 / 110 * (1 - x2 / 156))))));
}

// Cosine is a quarter-turn phase shift of Sin.
double Cos(double x) { return Sin(x + kPi / 2); }

Pose Mix(const Pose& a, const Pose& b, double t)
{
    // Every angle and the height get a straight linear blend. t is not clamped, so values outside
    // 0-1 extrapolate.
    auto m = [t](double x, double y) { return x + (y - x) * t; };
    Pose p;
    p.bodyPitch = m(a.bodyPitch, b.bodyPitch);
    p.bodyRoll = m(a.bodyRoll, b.bodyRoll);
    p.bodyYaw = m(a.bodyYaw, b.bodyYaw);
    p.air = m(a.air, b.air);
    p.spinePitch = m(a.spinePitch, b.spinePitch);
    p.spineRoll = m(a.spineRoll, b.spineRoll);
    p.spineTwist = m(a.spineTwist, b.spineTwist);
    p.headPitch = m(a.headPitch, b.headPitch);
    for (int i = 0; i < 2; ++i) {
        p.hipPitch[i] = m(a.hipPitch[i], b.hipPitch[i]);
        p.hipRoll[i] = m(a.hipRoll[i], b.hipRoll[i]);
        p.knee[i] = m(a.knee[i], b.knee[i]);
        p.ankle[i] = m(a.ankle[i], b.ankle[i]);
        p.shoulderPitch[i] = m(a.shoulderPitch[i], b.shoulderPitch[i]);
        p.shoulderRoll[i] = m(a.shoulderRoll[i], b.shoulderRoll[i]);
        p.elbow[i] = m(a.elbow[i], b.elbow[i]);
    }
    // Which hand holds the ball cannot be blended, so it switches at the halfway point.
    p.ball = t < 0.5 ? a.ball : b.ball;
    return p;
}

// Renders at one pixel per inch, with outline and number mask.
Picture RenderPlayer(const Pose& pose, int direction) { return Draw(Build(pose, direction), true, true); }

Picture RenderPlayer(const Pose& pose, int direction, double scale)
{
    Scene s = Build(pose, direction);
    // Positions and sizes are scaled about the view origin after Build, while the axes stay unit
    // length; s.scale lets Draw measure the decal back in inches.
    for (Prim& p : s.prims) {
        p.a = p.a * scale;
        p.b = p.b * scale;
        p.r *= scale;
        p.radii = p.radii * scale;
    }
    s.pelvis = s.pelvis * scale;
    s.scale = scale;
    return Draw(s, true, true);
}

Picture RenderBall(int direction, int frame)
{
    Scene s;
    // The ball's long axis turned in the ground plane, spinning about it.
    Frame f;
    // direction turns the long axis about the vertical, 256 steps to a full turn. Each frame spins
    // the ball 45 degrees about that axis, so eight frames complete a revolution.
    f = RotZ(f, 90.0 - direction * 360.0 / 256.0);
    f = RotY(f, frame * 45.0);
    s.prims.push_back(Prim{kEllipsoid, kBall, V{0, 0, 0}, {}, 0, f, V{3.5, 5.5, 3.5}});
    // Laces: a short bar on the ball's top seam.
    const V lace = f.x * 3.4;
    s.prims.push_back(Prim{kCapsule, kLaces, lace - f.y * 1.8, lace + f.y * 1.8, 0.5, {}, {}});
    // Only the camera elevation applies, so the ball stays centred on the view origin, and Draw
    // builds no mask for it.
    const double ce = Cos(kElevation * kDeg), se = Sin(kElevation * kDeg);
    auto view = [&](V w) { return V{w.x, w.y * se + w.z * ce, -w.y * ce + w.z * se}; };
    for (Prim& p : s.prims) {
        p.a = view(p.a);
        p.b = view(p.b);
        p.axes = Frame{view(p.axes.x), view(p.axes.y), view(p.axes.z)};
    }
    return Draw(s, true, false);
}

Picture RenderBallShadow(int direction)
{
    // End-on the shadow is round; across, long.
    const double across = Sin(direction * kPi / 128.0);
    return ShadowEllipse(4 + 2 * std::abs(across), 2.5);
}

Picture RenderPlayerShadow() { return ShadowEllipse(15, 5); }

Picture RenderStar(int kind, int frame)
{
    // Indexed by kind, so kind must be 0-6.
    static constexpr uint8_t kColours[7] = {0, 161, 58, 162, 163, 164, 165};
    // A five-pointed star 14 high, turning about the vertical: its width
    // follows the cosine of the turn.
    constexpr int size = 15;
    Picture pic;
    // A 17 by 17 box, one pixel larger on each side than the 15-pixel star area, to leave room for
    // the outline.
    pic.width = size + 2;
    pic.height = size + 2;
    pic.anchorX = pic.width / 2;
    pic.anchorY = 100 + 1;  // the box runs from 100 to 86 inches above the feet
    pic.pixels.assign(size_t(pic.width) * size_t(pic.height), 0);
    // squeeze narrows x as the star turns; at frame 4 the cosine is 0, which is held at 0.25 so
    // the star never vanishes. |cos| repeats every 8 frames.
    const double squeeze = std::max(0.25, std::abs(Cos(frame * kPi / 8.0)));
    const double cx = pic.width / 2.0, cy = pic.height / 2.0 + 0.5;
    // The test point is widened by 1/squeeze before the inside test, which narrows the drawn star;
    // py flips rows so that y counts upward.
    auto inside = [&](double x, double y) {
        // Star as the union of five triangles from the centre.
        const double px = (x - cx) / squeeze, py = cy - y;
        int crossings = 0;
        double vx[10], vy[10];
        // Ten vertices 36 degrees apart, starting from the top, alternating between tip radius 7.4
        // and notch radius 3.2.
        for (int k = 0; k < 10; ++k) {
            const double r = k % 2 ? 3.2 : 7.4, a = kPi / 2 + k * kPi / 5;
            vx[k] = r * Cos(a), vy[k] = r * Sin(a);
        }
        // Even-odd crossing test on that outline: a horizontal ray from the point crosses an odd
        // number of edges only when the point is inside.
        for (int k = 0, j = 9; k < 10; j = k++)
            if ((vy[k] > py) != (vy[j] > py) && px < (vx[j] - vx[k]) * (py - vy[k]) / (vy[j] - vy[k]) + vx[k]) ++crossings;
        return crossings % 2 == 1;
    };
    for (int y = 0; y < pic.height; ++y)
        for (int x = 0; x < pic.width; ++x)
            if (inside(x + 0.5, y + 0.5)) pic.pixels[size_t(y) * size_t(pic.width) + size_t(x)] = kColours[kind];
    // Receiver slots carry their number 1-4 in a 3 x 5 figure.
    static constexpr const char* kDigits[4][5] = {{".#.", "##.", ".#.", ".#.", "###"},
                                                  {"##.", "..#", ".#.", "#..", "###"},
                                                  {"##.", "..#", ".#.", "..#", "##."},
                                                  {"#.#", "#.#", "###", "..#", "..#"}};
    // Digits appear only for kinds 3-6 (digits 1-4), and only while the star is wide enough
    // (squeeze above 0.6). They fill rows 6-10 and columns 7-9 with the outline value 160.
    if (kind >= 3 && squeeze > 0.6) {
        for (int r = 0; r < 5; ++r)
            for (int c = 0; c < 3; ++c)
                if (kDigits[kind - 3][r][c] == '#') pic.pixels[size_t(6 + r) * size_t(pic.width) + size_t(7 + c)] = 160;
    }
    // Same one-pixel outline as in Draw, reading pic while writing a copy; digit pixels count as
    // filled, so they get no outline of their own.
    std::vector<uint8_t> out = pic.pixels;
    for (int y = 0; y < pic.height; ++y)
        for (int x = 0; x < pic.width; ++x) {
            if (pic.At(x, y)) continue;
            const bool edge = (x > 0 && pic.At(x - 1, y)) || (x + 1 < pic.width && pic.At(x + 1, y)) ||
                              (y > 0 && pic.At(x, y - 1)) || (y + 1 < pic.height && pic.At(x, y + 1));
            if (edge) out[size_t(y) * size_t(pic.width) + size_t(x)] = 160;
        }
    pic.pixels = std::move(out);
    return pic;
}

}  // namespace figure
