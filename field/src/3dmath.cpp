// View set-up: the camera turned into world-to-screen matrices, and the
// point transforms that use them.
#include <climits>
#include <cmath>

#include "field/3dmath.h"
#include "internal.h"

namespace {

// Squared length of the smallest move that counts as one. Its square root is 0.01 inch, so a
// smaller move of the camera or target is still stored but does not set its change bit.
constexpr double kMinMove2 = 0.0001;
// Below this a direction has no usable length, or a projected w counts as zero.
constexpr double kTiny = 1e-6;

struct Vec {
    double x, y, z;
};
Vec operator-(Vec a, Vec b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
Vec operator*(Vec a, double k) { return {a.x * k, a.y * k, a.z * k}; }
double Dot(Vec a, Vec b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
double Length(Vec a) { return std::sqrt(Dot(a, a)); }
Vec Cross(Vec a, Vec b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }

// The part of a reference "down" direction at right angles to the normal.
// A view straight down (or up) has none; the previous view-up, or failing
// that the direction toward the -y end of the field, stands in for it.
Vec ViewUp(const VANTAGE& vp, Vec n)
{
    // The world down direction comes first. For a level view such as n = (0,1,0), the first
    // candidate is already at right angles and gives up = (0,0,-1). For n = (0,0,1) it projects to
    // zero, so the next candidate is tried.
    const Vec candidates[] = {{0, 0, -1}, {vp.DXUP, vp.DYUP, vp.DZUP}, {0, -1, 0}};
    for (Vec ref : candidates) {
        // n is a unit vector, so Dot(ref, n) is ref's length along n. Subtracting it leaves only
        // the part of ref at right angles to the view.
        Vec up = ref - n * Dot(ref, n);
        double len = Length(up);
        if (len >= kTiny) return up * (1.0 / len);
    }
    return {0, -1, 0};  // not reached: n cannot be parallel to both axes
}

// Multiplies the row (x, y, z, 1) by a 4x3 matrix, so row 3 of the matrix acts as the translation.
void Apply(const double m[4][3], double x, double y, double z, double out[3])
{
    for (int j = 0; j < 3; ++j) out[j] = x * m[0][j] + y * m[1][j] + z * m[2][j] + m[3][j];
}

}  // namespace

// Only NaN fails v == v and gives 0. Values outside the int range clamp to INT_MAX or INT_MIN.
// Others truncate toward zero, so -2.7 gives -2.
int TruncToInt(double v)
{
    if (!(v == v)) return 0;
    if (v >= double(INT_MAX)) return INT_MAX;
    if (v <= double(INT_MIN)) return INT_MIN;
    return int(v);
}

// Returns the change bits, 0 when nothing differs from the stored state, or VIEW_DEGENERATE. A 0
// return may still follow a rebuild: moves below kMinMove2 clear their bits after the matrices are
// recomputed.
extern "C" int SetView(CAMERA* camera, VANTAGE* vp)
{
    if (!camera || !vp) return VIEW_DEGENERATE;
    // Set before any check, so it takes effect even when the call fails.
    vp->W_CLIP_INSET = 0.05;
    const RECT& r = camera->RenderRect;
    // The rectangle is inclusive: left 0 and right 639 give 640 pixels. Only the height is taken
    // as an absolute value, so a right edge left of the left edge gives resx below 1 and is
    // rejected below.
    const double resx = double(r.right) - r.left + 1;
    const double resy = std::fabs(double(r.bottom) - r.top) + 1;
    const double mag = camera->Magnification;
    // An empty rectangle (a minimised window) or a magnification that gives
    // no whole inch across the picture has no projection: the last view stands.
    if (resx < 1 || !(mag > 0) || !std::isfinite(mag)) return VIEW_DEGENERATE;
    // The picture's width in inches: 640 pixels at magnification 3 gives 213.33, truncated to 213.
    // The x scale later becomes 640 / 213, about 3.005 pixels per inch.
    const double fieldx = std::trunc(resx / mag), fieldy = std::trunc(resy / mag);
    if (fieldx < 1 || fieldy < 1 || !std::isfinite(fieldx) || !std::isfinite(fieldy)) return VIEW_DEGENERATE;

    // Exact comparisons with the values stored by the last successful call, so any difference at
    // all is seen as a change.
    int change = 0;
    if (camera->Xtarget != vp->XT || camera->Ytarget != vp->YT || camera->Ztarget != vp->ZT)
        change |= VIEW_TARGET_MOVED;
    if (resx != vp->RESX || resy != vp->RESY || fieldx != vp->FIELDX || fieldy != vp->FIELDY)
        change |= VIEW_SIZE_CHANGED;
    if (camera->Xcamera != vp->XPC || camera->Ycamera != vp->YPC || camera->Zcamera != vp->ZPC)
        change |= VIEW_CAMERA_MOVED;
    if (!change) return 0;

    if (change & VIEW_TARGET_MOVED) {
        vp->DXT = camera->Xtarget - vp->XT;
        vp->DYT = camera->Ytarget - vp->YT;
        vp->DZT = camera->Ztarget - vp->ZT;
        // The running sums take every move, including those below the threshold, so tiny moves
        // still add up.
        vp->ADXT += vp->DXT;
        vp->ADYT += vp->DYT;
        vp->ADZT += vp->DZT;
        vp->XT = camera->Xtarget;
        vp->YT = camera->Ytarget;
        vp->ZT = camera->Ztarget;
        if (vp->DXT * vp->DXT + vp->DYT * vp->DYT + vp->DZT * vp->DZT < kMinMove2) change &= ~VIEW_TARGET_MOVED;
    } else {
        // A still target reports a zero move for this call rather than keeping the last one.
        vp->DXT = vp->DYT = vp->DZT = 0;
    }
    if (change & VIEW_SIZE_CHANGED) {
        vp->RESX = resx;
        vp->RESY = resy;
        vp->FIELDX = fieldx;
        vp->FIELDY = fieldy;
    }
    if (change & VIEW_CAMERA_MOVED) {
        vp->DXPC = camera->Xcamera - vp->XPC;
        vp->DYPC = camera->Ycamera - vp->YPC;
        vp->DZPC = camera->Zcamera - vp->ZPC;
        vp->XPC = camera->Xcamera;
        vp->YPC = camera->Ycamera;
        vp->ZPC = camera->Zcamera;
        if (vp->DXPC * vp->DXPC + vp->DYPC * vp->DYPC + vp->DZPC * vp->DZPC < kMinMove2)
            change &= ~VIEW_CAMERA_MOVED;
    } else {
        vp->DXPC = vp->DYPC = vp->DZPC = 0;
    }

    const Vec target{vp->XT, vp->YT, vp->ZT};
    const Vec d = target - Vec{vp->XPC, vp->YPC, vp->ZPC};
    const double dist = Length(d);
    // The positions and moves were already stored above, so this return still leaves them updated.
    if (dist < kTiny) return VIEW_DEGENERATE;
    vp->CAMARA_DIST = dist;
    const Vec n = d * (1.0 / dist);
    // The normal is also written back into the camera.
    vp->DXN = camera->Xn = n.x;
    vp->DYN = camera->Yn = n.y;
    vp->DZN = camera->Zn = n.z;

    // The bank angle is not applied: the view-up is always world down.
    const Vec up = ViewUp(*vp, n);
    // With n and up both unit and at right angles, right is a unit vector too. For n = (0,1,0) and
    // up = (0,0,-1), right is (-1,0,0).
    const Vec right = Cross(n, up);
    vp->DXUP = up.x;
    vp->DYUP = up.y;
    vp->DZUP = up.z;
    // The columns of CM are right, up and n. The translation uses the target, so the target maps
    // to camera (0,0,0) and w is depth measured from the target's plane.
    const Vec cols[3] = {right, up, n};
    for (int j = 0; j < 3; ++j) {
        vp->CM[0][j] = cols[j].x;
        vp->CM[1][j] = cols[j].y;
        vp->CM[2][j] = cols[j].z;
        vp->CM[3][j] = -Dot(target, cols[j]);
    }

    // This gives w' = w/dist + 1, which is 0 at the camera and 1 on the target's plane. After the
    // divide, x = u*scale*dist/(w+dist) + RESX/2. The target lands at the centre of the picture:
    // (320, 240) for 640 x 480.
    const double k = 1.0 / dist;
    const double q[4][3] = {{vp->RESX / vp->FIELDX, 0, 0},
                            {0, vp->RESY / vp->FIELDY, 0},
                            {vp->RESX * k / 2, vp->RESY * k / 2, k},
                            {vp->RESX / 2, vp->RESY / 2, 1}};
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 3; ++j) vp->QM[i][j] = q[i][j];
    // TM = CM x QM for row vectors. Rows 0-2 are the product of the linear parts, and row 3 also
    // adds QM's translation, so one Apply does both steps.
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 3; ++j) {
            double s = 0;
            for (int m = 0; m < 3; ++m) s += vp->CM[i][m] * vp->QM[m][j];
            vp->TM[i][j] = s + (i == 3 ? vp->QM[3][j] : 0);
        }
    return change;
}

// Returns 0 and leaves the outputs untouched when w' is below the inset or is NaN. Since w' =
// (w+dist)/dist, this rejects points behind the camera and points nearer than 5% of the
// camera-to-target distance.
extern "C" int WorldToScreen(const VANTAGE* vp, int* sx, int* sy, int x, int y, int z)
{
    if (!vp) return 0;
    double s[3];
    Apply(vp->TM, x, y, z, s);
    if (!(s[2] >= vp->W_CLIP_INSET)) return 0;
    if (sx) *sx = TruncToInt(s[0] / s[2]);
    if (sy) *sy = TruncToInt(s[1] / s[2]);
    return 1;
}

// No clipping is done. The results are relative to the target, not to the camera.
extern "C" void WorldToCamera(const VANTAGE* vp, double* u, double* v, double* w, int x, int y, int z)
{
    if (!vp) return;
    double c[3];
    Apply(vp->CM, x, y, z, c);
    if (u) *u = c[0];
    if (v) *v = c[1];
    if (w) *w = c[2];
}

// No near-plane test. A w' within kTiny of zero is replaced by a reciprocal of plus or minus 1e6,
// and TruncToInt clamps whatever overflows.
extern "C" void CameraToScreen(const VANTAGE* vp, int* sx, int* sy, double u, double v, double w)
{
    if (!vp) return;
    double s[3];
    Apply(vp->QM, u, v, w, s);
    const double rec = std::fabs(s[2]) < kTiny ? (s[2] >= 0 ? 1e6 : -1e6) : 1.0 / s[2];
    if (sx) *sx = TruncToInt(s[0] * rec);
    if (sy) *sy = TruncToInt(s[1] * rec);
}

// The camera position rounded to the nearest inch; truncating (value + 0.5)
// would move negative coordinates an inch toward zero.
int RoundToInt(double v) { return TruncToInt(std::floor(v + 0.5)); }

// The squared distance to the camera, rounded to whole inches, in 64 bits. Offsets of 30000 on
// each axis give 2.7e9, which is returned as INT_MAX.
extern "C" int WorldToScreenZSquare(const VANTAGE* vp, int x, int y, int z)
{
    if (!vp) return 0;
    const int64_t dx = int64_t(x) - RoundToInt(vp->XPC);
    const int64_t dy = int64_t(y) - RoundToInt(vp->YPC);
    const int64_t dz = int64_t(z) - RoundToInt(vp->ZPC);
    const int64_t sum = dx * dx + dy * dy + dz * dz;  // far points saturate rather than wrap
    return sum > INT_MAX ? INT_MAX : int(sum);
}

// For non-negative distances, adding 0.5 then truncating rounds: an offset of (3,4,0) gives 5.
extern "C" int WorldToScreenZ(const VANTAGE* vp, int x, int y, int z)
{
    if (!vp) return 0;
    const double dx = double(x) - RoundToInt(vp->XPC);
    const double dy = double(y) - RoundToInt(vp->YPC);
    const double dz = double(z) - RoundToInt(vp->ZPC);
    return TruncToInt(std::sqrt(dx * dx + dy * dy + dz * dz) + 0.5);
}
