// The display instance (modes, size, background, the animation sets it
// loads, palette and painting) and its objects: flag requests, projection
// into the view, the choice of sequence, direction and frame, shadows and
// markers.
#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

#include "dispint.h"
#include "plat/windows.h"
#include "vimbra/palette.h"
#include "vimbra/projector.h"
#include "vimbra/scene.h"

namespace {

// Source name handed to DispContractBroken by the checks in this file.
constexpr char kSource[] = "DISP";

// Projector capacities of a drawing display.
constexpr int kAnimObjects = 100;
// With kMultiAnims, passed to InitProjector by StartDrawing. kAnimObjects is also the largest
// object count InitDispObjects accepts.
constexpr int kSequences = 512;
constexpr int kMultiAnims = 20;
// The second colour set draws the frames' colours 64..95 as 192..223.
constexpr BYTE kShiftFirst = 64, kShiftCount = 32, kShiftAdd = 128;
// Palette indices for the jersey numbers of team 0 and team 1, set once per instance in
// StartDrawing.
constexpr BYTE kNumberColour[2] = {244, 245};
// The draw callback is registered with this depth as both its lower and upper bound;
// DispDrawCallback renders the field scene there.
constexpr int kCallbackDepth = DEPTH_BACKGROUND;

// Last error values of a canvas that could not be made at the new size.
constexpr DWORD kCanvasRestored = 0x20000002;
// Restored means remaking the canvas at the old size worked after the new size failed; lost means
// that second attempt failed too.
constexpr DWORD kCanvasLost = 0x20000001;

// Height of the second point that measures a sprite's scale; the sprites
// are drawn 1 pixel to the inch at 100 percent.
constexpr int kHeadHeight = 80;
// Bounds, in percent, for the sprite scale Project derives; ChooseSequence also caps the enlarged
// ball at kMaxScale.
constexpr int kMinScale = 5, kMaxScale = 100;

// Objects 0..21 are players, with 0..10 on team 0 and 11..21 on team 1 (see TeamOf); object 22 is
// the ball.
constexpr int kPlayers = 22;
constexpr int kBallObject = 22;

// ---- The animation sets ------------------------------------------------------
struct Group {
    // Object class, animation number, and how many directions the file stores for that animation.
    int cls, animation, directions;
};

// "CHUNK1.MEN": each group one animation in ascending directions.
constexpr Group kChunkGroups[] = {
    {2, 33, 5}, {2, 2, 5},  {2, 34, 5}, {2, 3, 5},  {2, 4, 8},  {2, 7, 5},  {2, 40, 5}, {2, 41, 5}, {2, 8, 8},
    {2, 9, 8},  {2, 10, 5}, {2, 12, 5}, {2, 13, 8}, {2, 14, 9}, {2, 15, 5}, {2, 16, 8}, {2, 17, 5}, {1, 1, 5},
    {2, 0, 5},  {2, 5, 5},  {2, 18, 5}, {2, 19, 5}, {2, 6, 5},  {2, 31, 5}, {2, 35, 5}, {2, 38, 5}, {2, 48, 5},
    {2, 49, 5}, {2, 23, 8}, {2, 22, 8}, {2, 24, 8}, {2, 25, 8}, {2, 11, 5}, {2, 32, 8}, {2, 36, 5}, {2, 39, 5},
    {2, 70, 5}, {2, 71, 5}, {2, 72, 8}, {2, 73, 8}, {2, 74, 5}, {2, 27, 8}, {2, 28, 8}, {2, 29, 5}, {2, 30, 5},
    {2, 1, 9},  {2, 26, 5}, {2, 45, 5}, {2, 46, 5}, {2, 44, 5}, {2, 43, 5}, {2, 42, 5}, {2, 37, 5}, {2, 20, 5},
    {2, 21, 5}, {2, 75, 5}, {2, 76, 5}, {2, 77, 5}, {2, 78, 5}, {2, 79, 5}, {2, 80, 5}, {2, 81, 5}, {2, 82, 5},
    {2, 83, 5}, {2, 84, 5}, {2, 85, 5}, {2, 86, 5}, {2, 87, 8}, {2, 88, 5}, {2, 89, 5}, {2, 90, 5},
    {1, DANIM_SHADOW, 5}, {2, DANIM_SHADOW, 1}};

// Gives the angle, in 0..255 units, of the k-th stored direction. Nine-direction groups step by 16
// and five-direction groups by 32, so both end at 128 (k=8 and k=4). Eight-direction groups step
// by 32 and span 0..224.
constexpr int GroupDirection(const Group& g, int k)
{
    return g.directions == 9 ? 16 * k : 32 * k;
}

// Compile-time total of the ids a group list expands to, checked against kChunkIds below.
constexpr int CountIds(const Group* groups, size_t n)
{
    int total = 0;
    for (size_t i = 0; i < n; ++i) total += groups[i].directions;
    return total;
}

// Must equal the sum of the groups' directions; the static_assert stops the build if an edit to
// kChunkGroups changes the total.
constexpr int kChunkIds = 414;
// Two teams of six markers, matching the stride of 6 * nTeam that PaintShadow uses for marker ids.
constexpr int kStarIds = 12;
static_assert(CountIds(kChunkGroups, std::size(kChunkGroups)) == kChunkIds);
static_assert(std::size(kChunkGroups) == 73);

// Flat id lists in the order LoadMultiAnim receives them.
struct IdList {
    std::array<DWORD, kChunkIds> chunk{};
    std::array<DWORD, kStarIds> stars{};
};

// Runs at compile time. Each group contributes its directions consecutively, in ascending angle.
// The star ids are DANIM_MARKER_BASE + 1 through + 12, all at direction 0.
constexpr IdList MakeIds()
{
    IdList ids{};
    size_t at = 0;
    for (const Group& g : kChunkGroups)
        for (int k = 0; k < g.directions; ++k) ids.chunk[at++] = MAKE_ANIMID(g.cls, g.animation, GroupDirection(g, k));
    for (int i = 0; i < kStarIds; ++i) ids.stars[size_t(i)] = MAKE_ANIMID(2, DANIM_MARKER_BASE + 1 + i, 0);
    return ids;
}
// Static storage, so the id pointers in kAnimSets stay valid for the program's life.
constexpr IdList kIds = MakeIds();

// Arguments for one LoadMultiAnim call, in its parameter order.
struct AnimSet {
    const char* file;
    const DWORD* ids;
    int count;
    int colourSets;
    DWORD flags;
};
// The men are loaded with two colour sets (see the shift constants) and player numbers; the
// markers with one set and no flags.
const AnimSet kAnimSets[] = {
    {"CHUNK1.MEN", kIds.chunk.data(), kChunkIds, 2, MULTIANIM_NUMBERS},
    {"STARS.MEN", kIds.stars.data(), kStarIds, 1, 0},
};

// False in counting mode and whenever the vimbra32 instance is gone. Every vimbra32 call made
// outside the instance's own start and stop paths is gated on this or on pInst.
bool Drawing(const DISPLAY* d) { return d && d->nMode == DISPMODE_DRAWING && d->pInst; }

// ---- Animation sets -----------------------------------------------------------
bool LoadAnimSets(DISPLAY* d)
{
    // Appends handles in table order and silently stops at DISP_MAX_ANIMSETS. On a failed load,
    // the handles already taken stay in AnimSets for ReleaseAnimSets to free.
    for (const AnimSet& set : kAnimSets) {
        if (d->nAnimSets >= DISP_MAX_ANIMSETS) break;
        const int handle = LoadMultiAnim(d->pInst, set.file, set.ids, set.count, set.colourSets, set.flags);
        if (handle < 0) {
            char text[96];
            wsprintf(text, "pellan32: the animation file %s cannot be loaded\r\n", set.file);
            OutputDebugString(text);
            return false;
        }
        d->AnimSets[d->nAnimSets++] = handle;
    }
    return true;
}

// Destroys each live handle and marks it -1. The count is reset only if every handle went; without
// an instance nothing is destroyed and the count stays.
void ReleaseAnimSets(DISPLAY* d)
{
    bool all = true;
    for (int i = 0; i < d->nAnimSets; ++i) {
        if (d->AnimSets[i] < 0) continue;
        if (d->pInst && DestroyMultiAnim(d->pInst, d->AnimSets[i]))
            d->AnimSets[i] = -1;
        else
            all = false;
    }
    if (all) d->nAnimSets = 0;
}

// Forgets handles without destroying them. It is meant only for a fresh display, a fresh instance,
// or one already terminated.
void ClearAnimSets(DISPLAY* d)
{
    d->nAnimSets = 0;
    std::fill(std::begin(d->AnimSets), std::end(d->AnimSets), -1);
}

// ---- Background -----------------------------------------------------------------
void ReleaseBackground(DISPLAY* d)
{
    // Frees the object that the current type says pBackground holds. Scale and type are always
    // reset, so a caller wanting to keep the type must save and restore it, as StopDrawing does.
    switch (d->nBackgroundType) {
    case DISPBG_FLAT:
    case DISPBG_FLAT_DOUBLE:
        if (d->pBackground) FreeFlatBackground(static_cast<FLATBACKGROUND*>(d->pBackground), d->pInst);
        break;
    case DISPBG_FIELD:
        if (d->pBackground) DestroyScene(static_cast<SCENE*>(d->pBackground));
        break;
    default:
        break;
    }
    d->pBackground = nullptr;
    d->nScale = 1;
    d->nBackgroundType = DISPBG_NONE;
}

// ---- Objects' anim objects ---------------------------------------------------
void DropAnimObject(DISPLAY* d, DISPLAYOBJECT& o)
{
    // The index is cleared even when there is no instance to destroy it in.
    if (o.nAnimObject >= 0 && d->pInst) DestroyAnimObject(d->pInst, o.nAnimObject);
    o.nAnimObject = -1;
}

void DropAllAnimObjects(DISPLAY* d)
{
    for (int i = 0; i < d->nObjects; ++i) {
        DropAnimObject(d, d->pObjects[i]);
        // The previous-paint copy holds the same index (PaintObject copies the object into it), so
        // it is cleared without a second destroy.
        d->pPrevObjects[i].nAnimObject = -1;
    }
    for (int i = 0; i < d->nShadows; ++i) DropAnimObject(d, d->pShadows[i]);
}

// Ends drawing: the display keeps its objects, counts their frames and
// keeps its background type for a later return to drawing.
void StopDrawing(DISPLAY* d)
{
    // Anim objects, anim sets and the flat background all need pInst, so they go before the
    // projector and the instance. ClearAnimSets then drops any handle ReleaseAnimSets could not
    // destroy.
    if (!d->pInst) return;
    DropAllAnimObjects(d);
    ReleaseAnimSets(d);
    const int type = d->nBackgroundType;
    ReleaseBackground(d);
    d->nBackgroundType = type;
    TerminateProjector(d->pInst);
    TerminateAnimate(d->pInst);
    d->pInst = nullptr;
    ClearAnimSets(d);
}

// The vimbra32 instance with everything a drawing display needs.
bool StartDrawing(DISPLAY* d, int width, int height, int type)
{
    // Any false return leaves a partly built instance; InitDisp cleans up with DestroyDisp and
    // DispSetMode with StopDrawing.
    ClearAnimSets(d);
    d->pInst = InitAnimate();
    if (!d->pInst) return false;
    if (!InitProjector(d->pInst, kAnimObjects, kSequences, kMultiAnims)) return false;
    DupFHARLETableSetup(d->pInst, kShiftFirst, kShiftCount, kShiftAdd);
    SetPlayerNumbersTeamColor(d->pInst, 0, kNumberColour[0]);
    SetPlayerNumbersTeamColor(d->pInst, 1, kNumberColour[1]);
    // This is what makes the off-screen canvas. When called from InitDisp, pCamera is still null,
    // so SetDispSize skips SetView and the view is first set by DispSetCameraLocation.
    if (!SetDispSize(d, width, height)) return false;
    // The kept type was recorded without a background object; make it.
    d->nBackgroundType = DISPBG_NONE;
    if (!SetDispView(d, type, width, height)) return false;
    // The display itself is the callback's user data.
    if (RegisterDrawCallback(d->pInst, DispDrawCallback, kCallbackDepth, kCallbackDepth, d) != CB_OK) return false;
    return LoadAnimSets(d);
}

// Only player shadows get a sequence attached at InitDispObjects, so only they are reattached on
// rebuild. Other shadows wait for PaintShadow to pick theirs.
bool IsSelfShadow(int index) { return index < kPlayers; }

// Every object and shadow gets an anim object again after a return to
// drawing; the next paint attaches each object's sequence afresh.
bool RebuildAnimObjects(DISPLAY* d)
{
    // A fresh anim object per object, with its jersey number restored from nNumber and DOF_NUMBER.
    // Copying the object into the previous record gives both the same animation and team, so the
    // first paint keeps nFrame instead of restarting.
    for (int i = 0; i < d->nObjects; ++i) {
        DISPLAYOBJECT& o = d->pObjects[i];
        o.nAnimObject = GetAnimObject(d->pInst);
        if (o.nAnimObject < 0) return false;
        SetAnimObjectPlayerNumber(d->pInst, o.nAnimObject, o.nNumber, (o.dwFlags & DOF_NUMBER) != 0);
        o.idAnim = ANIMID_NONE;
        d->pPrevObjects[i] = o;
    }
    for (int i = 0; i < d->nShadows; ++i) {
        DISPLAYOBJECT& s = d->pShadows[i];
        s.nAnimObject = GetAnimObject(d->pInst);
        if (s.nAnimObject < 0) return false;
        // A shadow whose sequence cannot be reattached is left without one rather than failing the
        // rebuild.
        if (IsSelfShadow(i) && s.idAnim != ANIMID_NONE) {
            if (!SetAnimObjectAnim(d->pInst, s.nAnimObject, s.idAnim, 0, 0)) s.idAnim = ANIMID_NONE;
        } else {
            s.idAnim = ANIMID_NONE;
        }
    }
    return true;
}

// ---- Frames ---------------------------------------------------------------------
int FrameCountOf(const DISPLAY* d, const DISPLAYOBJECT& o)
{
    // When drawing, the count comes from the attached sequence. In counting mode only players
    // whose animation lacks bit 0x800 get CountingFrameCount, and everything else counts 0.
    // DOF_FRAME_FEWER then drops one frame unless that would leave none: 8 becomes 7, 1 stays 1.
    int count = 0;
    if (d->nMode == DISPMODE_DRAWING)
        count = (d->pInst && o.nAnimObject >= 0) ? FrameCount(d->pInst, o.nAnimObject) : 0;
    else if (o.nClass == DOBJ_PLAYER && !(o.nAnimation & 0x800))
        count = CountingFrameCount(o.nAnimation);
    if ((o.dwFlags & DOF_FRAME_FEWER) && count > 1) --count;
    return count;
}

void InvalidateView(DISPLAY* d)
{
    // Coordinates are inclusive, so this covers exactly width by height pixels.
    if (Drawing(d)) MakeRectInvalid(d->pInst, 0, 0, d->nWidth - 1, d->nHeight - 1);
}

bool ValidObject(const DISPLAY* d, int index) { return d && d->pObjects && index >= 0 && index < d->nObjects; }

// Requests are applied in a fixed order, so paired bits resolve as follows. Hide then show leaves
// the object shown. Number on, shadow on and hold off win over their opposites, as does
// stop-at-last off. Frame-fewer on followed by off clears the flag. The object's shadow, when it
// has one, gets the same flags and is hidden or shown with it.
DWORD ApplyRequests(DISPLAY* d, int index, DWORD req)
{
    DISPLAYOBJECT& o = d->pObjects[index];
    DISPLAYOBJECT* s = index < d->nShadows ? &d->pShadows[index] : nullptr;
    DWORD f = o.dwFlags;
    const bool drawing = Drawing(d);
    if ((req & DREQ_DISP_HIDE) && (f & DOF_SHOWN)) {
        f &= ~DWORD(DOF_SHOWN);
        InvalidateView(d);
        if (drawing) {
            HideFrame(d->pInst, o.nAnimObject);
            if (s) HideFrame(d->pInst, s->nAnimObject);
        }
    }
    if ((req & DREQ_DISP_SHOW) && !(f & DOF_SHOWN)) {
        f |= DOF_SHOWN;
        InvalidateView(d);
        if (drawing) {
            ShowFrame(d->pInst, o.nAnimObject);
            if (s) ShowFrame(d->pInst, s->nAnimObject);
        }
    }
    const DWORD numberBefore = f & DOF_NUMBER;
    if (req & DREQ_DISP_NUMBER_OFF) f &= ~DWORD(DOF_NUMBER);
    if (req & DREQ_DISP_NUMBER_ON) f |= DOF_NUMBER;
    // vimbra32 is told about the number only when the flag actually changed.
    if (drawing && (f & DOF_NUMBER) != numberBefore && o.nAnimObject >= 0)
        SetAnimObjectPlayerNumber(d->pInst, o.nAnimObject, o.nNumber, (f & DOF_NUMBER) != 0);
    if (req & DREQ_DISP_SHADOW_OFF) f &= ~DWORD(DOF_SHADOW);
    if (req & DREQ_DISP_SHADOW_ON) f |= DOF_SHADOW;
    if (req & DREQ_DISP_HOLD_ON) f |= DOF_HOLD;
    if (req & DREQ_DISP_HOLD_OFF) f &= ~DWORD(DOF_HOLD);
    if (req & DREQ_DISP_STOP_AT_LAST_ON) f |= DOF_STOP_AT_LAST;
    if (req & DREQ_DISP_STOP_AT_LAST_OFF) f &= ~DWORD(DOF_STOP_AT_LAST);
    bool recount = false;
    if ((req & DREQ_DISP_FRAME_FEWER_ON) && !(f & DOF_FRAME_FEWER)) {
        f |= DOF_FRAME_FEWER;
        recount = true;
    }
    if ((req & DREQ_DISP_FRAME_FEWER_OFF) && (f & DOF_FRAME_FEWER)) {
        f &= ~DWORD(DOF_FRAME_FEWER);
        recount = true;
    }
    o.dwFlags = f;
    if (s) s->dwFlags = f;
    // Only the count is recomputed; an nFrame now past the end is clamped by the next PaintObject.
    if (recount) o.nFrameCount = FrameCountOf(d, o);
    return f;
}

// ---- Projection ----------------------------------------------------------------
struct Placement {
    bool visible;  // in front of the camera
    int x, y;      // the feet on the screen
    // From WorldToScreenZ, passed straight to ProjectFrameScaleFlip; shadows add 2.
    int depth;
    int scale;     // percent
    int direction; // relative to the camera, 0..255
};

// Scale is measured by projecting a second point kHeadHeight inches higher. Feet at screen y 300
// and the head at y 260 give a rise of 40, or 50 percent. Direction is worked out even for
// invisible points: facing 0..31 becomes 0..248, then the bearing to the camera is subtracted and
// the result wrapped. Facing 4 against a bearing of 64 gives 32 - 64, which wraps to 224; facing
// -1 is taken as 31.
Placement Project(const DISPLAY* d, int gx, int gy, int gz, int facing)
{
    const VANTAGE& vp = d->Vantage;
    Placement p{};
    const int x = -gx;  // the field's x axis runs opposite to the game's
    double u = 0, v = 0, w = 0;
    WorldToCamera(&vp, &u, &v, &w, x, gy, gz);
    // A point nearer than the clip inset (behind the camera, or on it) has
    // no place on the screen: projected anyway it would come out mirrored.
    const double h = u * vp.QM[0][2] + v * vp.QM[1][2] + w * vp.QM[2][2] + vp.QM[3][2];
    // Nor has anything from a camera under the field: the sprites are
    // pictures of people standing on it, seen from above.
    p.visible = h >= vp.W_CLIP_INSET && vp.W_CLIP_INSET > 0 && vp.ZPC >= 0;
    if (p.visible) {
        int headX = 0, headY = 0;
        CameraToScreen(&vp, &p.x, &p.y, u, v, w);
        // The camera's vertical axis points down the screen.
        CameraToScreen(&vp, &headX, &headY, u, v - kHeadHeight, w);
        const long long rise = (long long)p.y - headY;
        p.scale = int(std::clamp<long long>(rise * 100 / kHeadHeight, kMinScale, kMaxScale));
        p.depth = WorldToScreenZ(&vp, x, gy, gz);
    }
    const int toCamera = DirectionFromPoints(x, gy, int(vp.XPC), int(vp.YPC));
    int rel = 8 * (((facing % 32) + 32) % 32) - toCamera;
    while (rel < 0) rel += 256;
    p.direction = rel % 256;
    // Doubled flat backgrounds show the picture at twice the size, so screen positions are doubled
    // after projection; depth and scale are not.
    if (d->nScale == 2) {
        p.x *= 2;
        p.y *= 2;
    }
    return p;
}

// The animation numbers whose groups in kChunkGroups hold eight directions over the full circle.
// ChooseSequence quantizes these without mirroring.
bool DrawnUnmirrored(int a)
{
    switch (a) {
    case 4: case 8: case 9: case 13: case 16: case 22: case 23: case 24: case 25: case 27: case 28: case 32:
    case 72: case 73:
        return true;
    default:
        return false;
    }
}

// Animations without sequences are shown standing.
bool ShownAsStanding(int a) { return a == 47 || (a >= 50 && a <= 69) || a > 90 || a < 0; }

struct Choice {
    int animation;  // as shown
    int direction;
    // Passed to ProjectFrameScaleFlip and kept in bMirror for the next paint.
    int mirror;
};

// The previous quantized direction is unfolded to a full-circle angle before it is handed to the
// direction helpers. A mirrored 64 becomes 192. Players with animation 1 or 14 use the
// sixteen-step choice that fits their nine-direction groups. Objects of other classes keep their
// animation at direction 0, unmirrored.
Choice ChooseSequence(const DISPLAYOBJECT& o, const DISPLAYOBJECT& prev, int& scale)
{
    const int a = o.nRelDirection, b = prev.nRelDirection;
    const int c = prev.bMirror ? 256 - prev.nQuantDirection : prev.nQuantDirection;
    Choice ch{o.nAnimation, 0, 0};
    if (o.nClass == DOBJ_BALL) {
        ch.animation = 1;
        ch.direction = MirrorDirection(a, b, c, 8, &ch.mirror);
        // Enlarges the ball by a quarter through the caller's Placement: 60 becomes 75, and 90
        // would be 112 but is capped at 100.
        scale = std::min(kMaxScale, scale * 5 / 4);
    } else if (o.nClass == DOBJ_PLAYER) {
        const int n = o.nAnimation;
        if (n == 1 || n == 14) {
            ch.direction = MirrorDirection(a, b, c, 16, &ch.mirror);
        } else if (DrawnUnmirrored(n)) {
            ch.direction = QuantizeDirection(a, b, c, 8);
        } else {
            if (ShownAsStanding(n)) ch.animation = 0;
            ch.direction = MirrorDirection(a, b, c, 8, &ch.mirror);
        }
    }
    return ch;
}

// Hidden objects report no animation and leave their previous record untouched. When the sequence
// id changes, there are three cases. Same animation and team means only the direction changed, so
// the frame is kept. Animations 1 and 26 take their frame from the shared running-start table.
// Anything else restarts at 0 and is not advanced this paint. Otherwise frames advance until the
// last, then wrap to 0, or stay on the last with DOF_STOP_AT_LAST. DOF_HOLD freezes them. With 4
// frames this gives 0,1,2,3,0, or 3,3 when stopping at the last.
void PaintObject(DISPLAY* d, int i)
{
    DISPLAYOBJECT& o = d->pObjects[i];
    DISPLAYOBJECT& prev = d->pPrevObjects[i];
    DISPLAYRESULT& r = d->pResults[i];
    r.dwStatus = 0;
    r.wAnimFrame = DRES_NO_ANIMATION;
    if (!(o.dwFlags & DOF_SHOWN)) return;

    Placement p = Project(d, o.x, o.y, o.z, o.nFacing);
    o.nRelDirection = p.direction;
    const Choice ch = ChooseSequence(o, prev, p.scale);
    const ANIMID id = MAKE_ANIMID(o.nClass, ch.animation, ch.direction);
    const bool drawing = Drawing(d);

    bool restarted = false;
    if (id != prev.idAnim) {
        if (o.nAnimation == prev.nAnimation && o.nTeam == prev.nTeam) {
            // Only the direction changed: the movement goes on.
        } else if (o.nAnimation == 1 || o.nAnimation == 26) {
            o.nFrame = NextStartFrame();
        } else {
            o.nFrame = 0;
            restarted = true;
        }
        if (drawing) {
            // The old image is erased before the new sequence is attached so it does not linger on
            // screen.
            if (id != ANIMID_NONE) ErasePreviousFramePlus(d->pInst, o.nAnimObject, FALSE);
            if (SetAnimObjectAnim(d->pInst, o.nAnimObject, id, o.nTeam, 0)) {
                o.nFrameCount = FrameCountOf(d, o);
            } else {
                o.nFrameCount = 0;
                o.nFrame = 0;
            }
        } else {
            o.nFrameCount = FrameCountOf(d, o);
        }
    }
    if (!restarted && !(o.dwFlags & DOF_HOLD)) {
        if (o.nFrame < o.nFrameCount - 1)
            ++o.nFrame;
        else if (!(o.dwFlags & DOF_STOP_AT_LAST))
            o.nFrame = 0;
    }
    // An animation without frames stays on frame 0 rather than -1.
    o.nFrame = std::max(0, std::min(o.nFrame, o.nFrameCount - 1));

    // An object out of view is erased, but its frame still advances.
    if (drawing) {
        SetFrameNum(d->pInst, o.nAnimObject, o.nFrame);
        if (p.visible)
            ProjectFrameScaleFlip(d->pInst, o.nAnimObject, p.x, p.y, p.depth, FALSE, p.scale, ch.mirror);
        else
            ErasePreviousFramePlus(d->pInst, o.nAnimObject, FALSE);
    }
    // Saving the choice and copying the object makes this paint the reference for the next one's
    // comparisons.
    o.idAnim = id;
    o.nQuantDirection = ch.direction;
    o.bMirror = ch.mirror;
    prev = o;

    // Set only when a sequence with frames is on its last frame.
    if (o.nFrameCount > 0 && o.nFrame == o.nFrameCount - 1) r.dwStatus = DRES_LAST_FRAME;
    // Low 9 bits hold the animation and the next 6 the frame, so only frames 0..63 survive.
    // Animation 33 on frame 5 gives 33 + 5 * 512 = 2593.
    r.wAnimFrame = WORD((o.nAnimation & 0x1FF) | ((o.nFrame & 0x3F) << 9));
}

// Called only while drawing. A shadow is drawn only if the display has shadows on and the shadow
// is shown and flagged for a shadow, and only for the ball or a player. It is always projected
// onto the ground.
void PaintShadow(DISPLAY* d, int i)
{
    DISPLAYOBJECT& s = d->pShadows[i];
    if (s.nAnimObject < 0) return;
    const bool wanted = (d->dwFlags & DISPF_SHADOWS) && (s.dwFlags & DOF_SHOWN) && (s.dwFlags & DOF_SHADOW) &&
                        (s.nClass == DOBJ_BALL || s.nClass == DOBJ_PLAYER);
    if (!wanted) {
        // A shadow switched off must not stay where it was last drawn.
        ErasePreviousFramePlus(d->pInst, s.nAnimObject, FALSE);
        return;
    }
    Placement p = Project(d, s.x, s.y, 0, s.nFacing);
    p.depth += 2;  // just behind its object
    ANIMID id;
    int mirror = 0;
    // The ball's shadow keeps its own direction history in its shadow record, separate from the
    // ball's.
    if (s.nClass == DOBJ_BALL) {
        const int c = s.bMirror ? 256 - s.nQuantDirection : s.nQuantDirection;
        const int q = MirrorDirection(p.direction, s.nRelDirection, c, 8, &mirror);
        s.nRelDirection = p.direction;
        s.nQuantDirection = q;
        s.bMirror = mirror;
        id = MAKE_ANIMID(DOBJ_BALL, DANIM_SHADOW, q);
    } else {
        // Players with a shadow type in 1..DSHADOW_MAX_MARKER get their team's marker; any other
        // type gets the plain shadow. Player shadows are never mirrored.
        id = (s.nShadowType >= 1 && s.nShadowType <= DSHADOW_MAX_MARKER)
                 ? MAKE_ANIMID(DOBJ_PLAYER, DANIM_MARKER_BASE + 6 * s.nTeam + s.nShadowType, 0)
                 : ANIMID_PLAYER_SHADOW;
    }
    if (id != s.idAnim) {
        // Erase before switching, as for objects; a failed attach leaves the shadow with no
        // sequence and no frames.
        if (s.idAnim != ANIMID_NONE) ErasePreviousFramePlus(d->pInst, s.nAnimObject, FALSE);
        if (SetAnimObjectAnim(d->pInst, s.nAnimObject, id, 0, 0)) {
            s.idAnim = id;
            s.nFrameCount = FrameCount(d->pInst, s.nAnimObject);
        } else {
            s.idAnim = ANIMID_NONE;
            s.nFrameCount = 0;
            s.nFrame = 0;
        }
    }
    if (!p.visible) {
        ErasePreviousFramePlus(d->pInst, s.nAnimObject, FALSE);
        return;
    }
    // Shadows and markers loop on their own.
    if (!ProjectFrameScaleFlip(d->pInst, s.nAnimObject, p.x, p.y, p.depth, FALSE, p.scale, mirror)) {
        RewindAnx(d->pInst, s.nAnimObject);
        ProjectFrameScaleFlip(d->pInst, s.nAnimObject, p.x, p.y, p.depth, FALSE, p.scale, mirror);
    }
}

// Frees only memory; anim objects must already be dropped, which DestroyDispObjects does first.
void FreeObjectArrays(DISPLAY* d)
{
    DispFree(d->pResults);
    DispFree(d->pObjects);
    DispFree(d->pPrevObjects);
    DispFree(d->pShadows);
    d->pResults = nullptr;
    d->pObjects = d->pPrevObjects = d->pShadows = nullptr;
    d->nObjects = d->nShadows = 0;
}

// Objects past the ball index get DOBJ_NONE, so they are never drawn with a shadow.
int ClassOf(int i) { return i < kPlayers ? DOBJ_PLAYER : i == kBallObject ? DOBJ_BALL : DOBJ_NONE; }
// The ball and any object past it count as team 0.
int TeamOf(int i) { return i >= 11 && i < kPlayers ? 1 : 0; }

}  // namespace

extern "C" {

// ---- Instance -------------------------------------------------------------------------
DISPLAY* InitDisp(int width, int height, int background, int mode)
{
    // Only drawing and counting modes exist; anything else is refused before any allocation.
    if (mode != DISPMODE_DRAWING && mode != DISPMODE_COUNTING) {
        DispContractBroken(kSource, __LINE__);
        return nullptr;
    }
    // DispAlloc zero-fills, so every pointer starts null and every count at 0.
    auto* d = static_cast<DISPLAY*>(DispAlloc(sizeof(DISPLAY)));
    if (!d) return nullptr;
    // Zero would look like a loaded handle; ReleaseAnimSets treats only negative slots as empty.
    ClearAnimSets(d);
    // Shadows are on by default for every new display.
    d->dwFlags = DISPF_SHADOWS;
    d->nMode = mode;
    d->nScale = 1;
    if (mode == DISPMODE_DRAWING) {
        // DestroyDisp handles a partly started instance.
        if (!StartDrawing(d, width, height, background)) {
            DestroyDisp(d);
            return nullptr;
        }
    } else {
        // A counting display only records its size and type; no background object exists until it
        // draws.
        d->nWidth = width;
        d->nHeight = height;
        d->nBackgroundType = background;
    }
    d->Camera.RenderRect = RECT{0, 0, width - 1, height - 1};
    d->Camera.Magnification = 1.0;
    d->Camera.View = CAMERA_DOLLY;
    d->pCamera = &d->Camera;
    // Sets pCamera again, turns ball following on and sets the first view.
    DispSetCameraLocation(d, 0);
    return d;
}

// Objects go first and the background next, because both need pInst, which is terminated last.
void DestroyDisp(DISPLAY* d)
{
    if (!d) return;
    DestroyDispObjects(d);
    ReleaseBackground(d);
    if (d->pInst) {
        ReleaseAnimSets(d);
        TerminateProjector(d->pInst);
        TerminateAnimate(d->pInst);
        d->pInst = nullptr;
    }
    DispFree(d);
}

// The width and height are ignored when the mode does not change.
int DispSetMode(DISPLAY* d, int mode, int width, int height, int /*unused*/)
{
    if (!d) return 0;
    if (mode != DISPMODE_DRAWING && mode != DISPMODE_COUNTING) {
        DispContractBroken(kSource, 699);
        return 0;
    }
    if (mode == d->nMode) return 1;
    if (mode == DISPMODE_COUNTING) {
        // StopDrawing keeps the objects, their frame counting and the background type.
        StopDrawing(d);
        d->nMode = DISPMODE_COUNTING;
        return 1;
    }
    const int type = d->nBackgroundType;
    d->nMode = DISPMODE_DRAWING;
    if (StartDrawing(d, width, height, type) && RebuildAnimObjects(d)) return 1;
    // A half-made drawing display is worse than none: go back to counting
    // frames, as the display was before the call.
    StopDrawing(d);
    // StartDrawing or SetDispView may have changed the type, so the one in force before the call
    // is restored.
    d->nBackgroundType = type;
    d->nMode = DISPMODE_COUNTING;
    return 0;
}

// In drawing mode the canvas is remade first. On failure the old size is tried again, the outcome
// is left in the last-error value, and the recorded size stays unchanged. A counting display just
// records the size.
int SetDispSize(DISPLAY* d, int width, int height)
{
    if (!d) return 0;
    if (d->nMode == DISPMODE_DRAWING && d->pInst) {
        if (MakeOffScreenDib(d->pInst, width, height) != 0) {
            const bool restored = MakeOffScreenDib(d->pInst, d->nWidth, d->nHeight) == 0;
            SetLastError(restored ? kCanvasRestored : kCanvasLost);
            return 0;
        }
    }
    d->nWidth = width;
    d->nHeight = height;
    if (d->pCamera) {
        d->pCamera->RenderRect = RECT{0, 0, width - 1, height - 1};
        SetView(d->pCamera, &d->Vantage);
    }
    if (Drawing(d) && (d->nBackgroundType == DISPBG_FLAT || d->nBackgroundType == DISPBG_FLAT_DOUBLE))
        ResizeFlatBackground(static_cast<FLATBACKGROUND*>(d->pBackground), width, height);
    return 1;
}

// The size is only recorded here, with no canvas resize. An existing background of the same type
// is kept.
int SetDispView(DISPLAY* d, int type, int width, int height)
{
    if (!d) return 0;
    const bool known = type == DISPBG_NONE || type == DISPBG_FLAT || type == DISPBG_FLAT_DOUBLE || type == DISPBG_FIELD;
    if (!known) {
        DispContractBroken(kSource, __LINE__);
        return 0;
    }
    d->nWidth = width;
    d->nHeight = height;
    if (d->pBackground && type == d->nBackgroundType) return 1;
    // A display that is not drawing records the type but builds nothing.
    if (!Drawing(d)) {
        ReleaseBackground(d);
        d->nBackgroundType = type;
        return 1;
    }
    if (type == DISPBG_FLAT || type == DISPBG_FLAT_DOUBLE) {
        const bool flatNow = d->pBackground &&
                             (d->nBackgroundType == DISPBG_FLAT || d->nBackgroundType == DISPBG_FLAT_DOUBLE);
        // Moving between the two flat types reuses the same picture object.
        if (flatNow) {
            SetFlatBackgroundType(static_cast<FLATBACKGROUND*>(d->pBackground), d->pInst, type);
        } else {
            ReleaseBackground(d);
            FLATBACKGROUND* bg = CreateFlatBackground(d->pInst, width, height, type);
            // On failure the old background is already released, so the type is left at
            // DISPBG_NONE.
            if (!bg) return 0;
            d->pBackground = bg;
        }
        d->nScale = type == DISPBG_FLAT_DOUBLE ? 2 : 1;
    } else if (type == DISPBG_FIELD) {
        ReleaseBackground(d);
        SCENE* scene = InitScene();
        if (!scene) return 0;
        d->pBackground = scene;
        d->nScale = 1;
    } else {
        // No background: nothing may stay behind that the type no longer names.
        ReleaseBackground(d);
    }
    d->nBackgroundType = type;
    return 1;
}

void DispSetPaletteColors(DISPLAY* d, const RGBQUAD* table, int first, int count)
{
    // The last index passed on is inclusive: first 10 with count 236 gives colours 10..245.
    if (!Drawing(d) || !table || first < 0 || count <= 0 || first + count > 256) return;
    ColorsFromTable(d->pInst, table, first, first + count - 1);
}

void DispDebugSetPalette(DISPLAY* d)
{
    if (!Drawing(d)) return;
    // Without pal.bmp the palette is left unchanged and nothing is reported.
    PDIB dib = OpenDIB("pal.bmp");
    if (!dib) return;
    ColorsFromBI(d->pInst, dib, 10, 245);
    CreateMasterPalette(d->pInst, 10, 245);
    DeleteDIB(dib);
}

void DispInvalidateRect(DISPLAY* d, const RECT* rect)
{
    if (!Drawing(d)) return;
    if (rect)
        MakeRectInvalid(d->pInst, rect->left, rect->top, rect->right, rect->bottom);
    else
        MakeRectInvalid(d->pInst, 0, 0, d->nWidth, d->nHeight);
}

void UpdateDisp(DISPLAY* d, HDC dc, const RECT* rect)
{
    if (!Drawing(d)) return;
    if (rect) MakeRectInvalid(d->pInst, rect->left, rect->top, rect->right, rect->bottom);
    SetPalette(d->pInst, dc);
    PaintSceneStretchPlus(d->pInst, dc, 1, 0, 0);
}

// Renders the field into the canvas bitmap only when the background is a scene and there is a
// camera; it returns 1 in every case.
int DispDrawCallback(HDC, LPBITMAPINFOHEADER header, LPBYTE bits, int, int, int, int, int, int, LPVOID user)
{
    auto* d = static_cast<DISPLAY*>(user);
    if (d && d->nBackgroundType == DISPBG_FIELD && d->pBackground && d->pCamera)
        RenderScene(reinterpret_cast<const BITMAPINFO*>(header), bits, d->pCamera, static_cast<SCENE*>(d->pBackground));
    return 1;
}

// ---- Objects ----------------------------------------------------------------------------
int InitDispObjects(DISPLAY* d, int count, DWORD requests)
{
    // Any existing objects are replaced. Each index gets an object, a previous record, a shadow
    // and a result, all zero-filled.
    if (!d || count <= 0 || count > kAnimObjects) return 0;
    if (d->pObjects) DestroyDispObjects(d);
    const size_t n = size_t(count);
    d->pResults = static_cast<DISPLAYRESULT*>(DispAlloc(n * sizeof(DISPLAYRESULT)));
    d->pObjects = static_cast<DISPLAYOBJECT*>(DispAlloc(n * sizeof(DISPLAYOBJECT)));
    d->pPrevObjects = static_cast<DISPLAYOBJECT*>(DispAlloc(n * sizeof(DISPLAYOBJECT)));
    d->pShadows = static_cast<DISPLAYOBJECT*>(DispAlloc(n * sizeof(DISPLAYOBJECT)));
    if (!d->pResults || !d->pObjects || !d->pPrevObjects || !d->pShadows) {
        FreeObjectArrays(d);
        return 0;
    }
    d->nObjects = d->nShadows = count;
    for (int i = 0; i < count; ++i) {
        for (DISPLAYOBJECT* rec : {&d->pObjects[i], &d->pPrevObjects[i], &d->pShadows[i]}) {
            rec->nAnimObject = -1;
            rec->idAnim = ANIMID_NONE;
        }
        DISPLAYOBJECT& o = d->pObjects[i];
        o.nClass = ClassOf(i);
        o.nTeam = TeamOf(i);
        // The ball starts with a shadow but is not shown; every other object starts with no flags.
        if (i == kBallObject) o.dwFlags = DOF_SHADOW;
        d->pPrevObjects[i].nClass = o.nClass;
        d->pPrevObjects[i].nTeam = o.nTeam;
        d->pPrevObjects[i].dwFlags = o.dwFlags;
        d->pResults[i].wAnimFrame = DRES_NO_ANIMATION;
    }
    const bool drawing = Drawing(d);
    bool ok = true;
    // Counting displays get no anim objects here; RebuildAnimObjects makes them on a switch to
    // drawing.
    for (int i = 0; i < count && ok && drawing; ++i) {
        d->pObjects[i].nAnimObject = GetAnimObject(d->pInst);
        ok = d->pObjects[i].nAnimObject >= 0;
    }
    for (int i = 0; i < count && ok; ++i) {
        DISPLAYOBJECT& s = d->pShadows[i];
        const DISPLAYOBJECT& o = d->pObjects[i];
        s.dwFlags = o.dwFlags;
        s.nClass = o.nClass;
        s.nTeam = o.nTeam;
        if (drawing) {
            s.nAnimObject = GetAnimObject(d->pInst);
            ok = s.nAnimObject >= 0;
        }
        if (ok && o.nClass == DOBJ_PLAYER) {
            s.nShadowType = DSHADOW_PLAIN;
            // In counting mode the plain shadow id is only recorded, and RebuildAnimObjects
            // attaches it later.
            if (!drawing || SetAnimObjectAnim(d->pInst, s.nAnimObject, ANIMID_PLAYER_SHADOW, 0, 0))
                s.idAnim = ANIMID_PLAYER_SHADOW;
        }
    }
    // Any failed allocation undoes every object.
    if (!ok) {
        DestroyDispObjects(d);
        return 0;
    }
    // Requests come last so that showing and numbering reach the anim objects already made.
    for (int i = 0; i < count; ++i) ApplyRequests(d, i, requests);
    return 1;
}

void DestroyDispObjects(DISPLAY* d)
{
    if (!d) return;
    // Anim objects are dropped only when all three record arrays exist.
    if (d->pObjects && d->pPrevObjects && d->pShadows) DropAllAnimObjects(d);
    FreeObjectArrays(d);
}

// Nothing is drawn here: PaintDispObjects projects and draws. Requests are applied before the new
// position is stored.
DWORD SetDispObject(DISPLAY* d, int index, int animation, int x, int y, int z, int facing, DWORD requests)
{
    if (!ValidObject(d, index)) return 0;
    const DWORD flags = ApplyRequests(d, index, requests);
    DISPLAYOBJECT& o = d->pObjects[index];
    o.nAnimation = animation;
    o.x = x;
    o.y = y;
    o.z = z;
    o.nFacing = facing;
    DISPLAYOBJECT& s = d->pShadows[index];
    s.x = x;
    s.y = y;
    s.z = 0;
    s.nFacing = facing;
    s.dwFlags = flags;
    return flags;
}

int SetDispObjectShadowType(DISPLAY* d, int index, int type)
{
    // Out-of-range types are rejected with -1 and no contract report.
    if (!ValidObject(d, index) || type < DSHADOW_PLAIN || type > DSHADOW_MAX_MARKER) return -1;
    d->pObjects[index].nShadowType = type;
    d->pShadows[index].nShadowType = type;
    return type;
}

int SetDispObjectNumOnJersey(DISPLAY* d, int index, int number, int show)
{
    if (!ValidObject(d, index)) return 0;
    if (number < 0 || number > 99) {
        DispContractBroken(kSource, 2361);
        return 0;
    }
    DISPLAYOBJECT& o = d->pObjects[index];
    o.nNumber = number;
    // The shadow record takes the same flags; only the object's anim object carries the number.
    if (Drawing(d) && o.nAnimObject >= 0) SetAnimObjectPlayerNumber(d->pInst, o.nAnimObject, number, show != 0);
    if (show)
        o.dwFlags |= DOF_NUMBER;
    else
        o.dwFlags &= ~DWORD(DOF_NUMBER);
    d->pShadows[index].dwFlags = o.dwFlags;
    return 1;
}

// The results pointer is set even on failure, null for a null display. The range is clamped, with
// the end taken from first + count: first -2 with count 5 paints objects 0..2. The 64-bit sum
// keeps large counts from overflowing. Every shadow is painted whatever the range, but only while
// drawing.
int PaintDispObjects(DISPLAY* d, int first, int count, DISPLAYRESULT** results)
{
    if (results) *results = d ? d->pResults : nullptr;
    if (!d || !d->pObjects) return 0;
    InvalidateView(d);
    const int begin = std::max(0, first);
    const int end = int(std::min<long long>((long long)first + std::max(count, 0), d->nObjects));
    for (int i = begin; i < end; ++i) PaintObject(d, i);
    if (Drawing(d))
        for (int i = 0; i < d->nShadows; ++i) PaintShadow(d, i);
    return 1;
}

}  // extern "C"
