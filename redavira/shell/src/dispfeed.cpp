// The display feed: the engine's players and ball onto the display's
// objects every drawn frame, the camera, the controlled player and the
// receiver markers.
#include "dispfeed.h"

#include <cmath>
#include <numbers>

#include "cammgr.h"
#include "controlroom.h"
#include "display/display.h"
#include "plat/windows.h"
#include "referee.h"

namespace {

// Players per team. One list is drawn as objects 0-10 and the other as 11-21, so 2 * kTeam counts
// the player objects.
constexpr int kTeam = 11;

DISPLAY* AsDisplay(void* display) { return static_cast<DISPLAY*>(display); }

// The picture's direction sign; before the first mapping the picture is
// drawn as the engine sees it rather than with every player on one point.
int Direction(const DisplayState* s) { return s->nDirection < 0 ? -1 : 1; }

// Skips a missing display and negative objects, so callers may pass -1 for a slot or control that
// has no object yet.
void SetShadow(void* display, int object, int type)
{
    if (display && object >= 0) SetDispObjectShadowType(AsDisplay(display), object, type);
}

// The list drawn in objects 0-10.
int LowList(const DisplayState* s) { return s->nFirstListObject[0] == 0 ? 0 : 1; }

// With firstLow false the lists swap, so first-list player 3 draws as object 14. nPlayerObject
// maps the 22 engine indices, first list first, to their objects.
void MapIdentity(DisplayState* s, bool firstLow)
{
    for (int i = 0; i < kTeam; ++i) {
        s->nFirstListObject[i] = firstLow ? i : i + kTeam;
        s->nSecondListObject[i] = firstLow ? i + kTeam : i;
        s->nPlayerObject[i] = s->nFirstListObject[i];
        s->nPlayerObject[i + kTeam] = s->nSecondListObject[i];
    }
}

// Lets NextReceiverMarker keep two marker slots off one player.
bool HeldByOtherSlot(const DisplayState* s, int slot, int object)
{
    for (int k = 0; k < DISPLAY_MARKER_SLOTS; ++k)
        if (k != slot && s->Slots[k].nObject == object) return true;
    return false;
}

// Draws nothing when the control room has no game view.
void PaintToControlRoom(DISPLAY* display)
{
    HWND view = GetControlRoomWindow(CRPART_GAME);
    if (!view) return;
    RECT client{};
    GetClientRect(view, &client);
    HDC dc = GetDC(view);
    if (!dc) {
        MessageBox(nullptr, "OOOPS", "No DC", MB_OK | MB_ICONWARNING);
        return;
    }
    UpdateDisp(display, dc, &client);
    DrawGameViewKeys(view, dc);
    ReleaseDC(view, dc);
}

}  // namespace

// The block stays locked for the state's whole life, so FreeDisplayState can find its handle from
// the pointer. Marker objects start at -1 because 0 is a real object. The zeroed nDirection reads
// as 1.
DisplayState* NewDisplayState()
{
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, sizeof(DisplayState));
    if (!h) return nullptr;
    auto* s = static_cast<DisplayState*>(GlobalLock(h));
    if (!s) {
        GlobalFree(h);
        return nullptr;
    }
    MapIdentity(s, true);
    s->nSelected = s->nControlled = -1;
    for (DisplayMarkerSlot& slot : s->Slots) slot.nObject = -1;
    return s;
}

// Returns 0 only for a null state.
int FreeDisplayState(DisplayState* s)
{
    if (!s) return 0;
    if (HGLOBAL h = GlobalHandle(s)) {
        GlobalUnlock(h);
        GlobalFree(h);
    }
    return 1;
}

// When nPossession is 1, the direction is 1 in quarters 1 and 3 and -1 in quarters 2 and 4;
// otherwise it is the reverse. Any other quarter value keeps the current direction. The possessing
// list is drawn low.
int SetDisplayMapping(_REFEREE* referee, DisplayState* s)
{
    if (!referee || !s) return 0;
    const bool home = referee->nPossession == 1;
    switch (referee->nQuarter) {
    case 1:
    case 3: s->nDirection = home ? 1 : -1; break;
    case 2:
    case 4: s->nDirection = home ? -1 : 1; break;
    default: break;
    }
    MapIdentity(s, home);
    return 1;
}

// Turns the camera's look vector into one of 32 facings of 11.25 degrees each. With direction 1, a
// vector of (1, 0) gives atan2(1, 0), which is pi/2, and so facing 8. A zero vector gives -1.
int CameraViewFacing(double fx, double fy, int direction)
{
    const double dx = -fx * direction, dy = fy * direction;
    if (dx == 0 && dy == 0) return -1;
    const long f = std::lround(16.0 / std::numbers::pi * std::atan2(-dx, -dy));
    // lround yields -16 to 16, and the double modulo wraps negative values: -8 becomes 24.
    return int(((f % 32) + 32) % 32);
}

void UpdateGameView(GameEngineState* engine, void* displayPtr, DisplayState* s, int /*unused*/)
{
    if (!engine || !s) return;
    DISPLAY* display = AsDisplay(displayPtr);
    const int d = Direction(s);
    const int low = LowList(s);
    if (display) {
        for (int list = 0; list < 2; ++list) {
            const int base = list == low ? 0 : kTeam;
            for (int i = 0; i < kTeam; ++i) {
                const EnginePlayer* p = engine->pTeam[list][i];
                if (!p) continue;
                // Mirroring turns a player by half of the 32 facings: facing 5 becomes 21, and
                // facing 20 becomes 4.
                const int facing = d == -1 ? (((p->nFacing + 16) % 32) + 32) % 32 : p->nFacing;
                SetDispObject(display, base + i, p->nAnimation, p->nX * d, p->nY * d, p->nZ, facing,
                              p->dwDisplayRequests);
            }
        }
        if (const EngineBall* b = engine->pBall)
            SetDispObject(display, DISPLAY_BALL_OBJECT, b->nAnimation, b->nX * d, b->nY * d, b->nZ, b->nFacing,
                          b->dwDisplayRequests);
    }

    // The camera is updated before the display check, so it runs even when there is nothing to
    // draw.
    UpdateGameCamera(engine, nullptr, d);
    if (!display) return;
    DispUpdateCamera(display);
    if (const CAMERA* cam = display->pCamera)
        engine->nViewFacing = CameraViewFacing(cam->Xtarget - cam->Xcamera, cam->Ytarget - cam->Ycamera, d);

    DISPLAYRESULT* results = nullptr;
    PaintDispObjects(display, 0, DISPLAY_OBJECT_COUNT, &results);
    // Statuses are copied back only when the display holds all 22 player objects, so base + i
    // stays within the painted results.
    if (results && display->nObjects >= 2 * kTeam) {
        for (int list = 0; list < 2; ++list) {
            const int base = list == low ? 0 : kTeam;
            for (int i = 0; i < kTeam; ++i)
                if (EnginePlayer* p = engine->pTeam[list][i]) p->dwDisplayStatus = results[base + i].dwStatus;
        }
    }
    PaintToControlRoom(display);
}

// Only slot 0 is reset. Shadows and the old player's bMarked are left for ClearPlayerShadows.
int ResetDisplaySelection(DisplayState* s, int /*unused*/)
{
    if (!s) return 0;
    DisplayMarkerSlot& slot = s->Slots[0];
    slot.nReserved0 = 0;
    slot.nReserved1 = 1;
    slot.pPlayer = nullptr;
    slot.nObject = -1;
    return 1;
}

void ShadowsOff(void* display, DisplayState* /*state*/)
{
    for (int i = 0; i < 2 * kTeam; ++i) SetShadow(display, i, FEED_SHADOW_PLAIN);
}

// Marker slots keep their player and object; only their players' bMarked flags are cleared.
void ClearPlayerShadows(void* display, DisplayState* s)
{
    if (!s) return;
    for (DisplayMarkerSlot& slot : s->Slots)
        if (slot.pPlayer) slot.pPlayer->bMarked = 0;
    s->nSelected = s->nControlled = -1;
    ShadowsOff(display, s);
}

// Team 0 reads the first list and any other value the second. A null state or an index outside
// 0-10 gives -1.
int GetPlayerDisplayIndex(DisplayState* s, int team, int index)
{
    if (!s || index < 0 || index >= kTeam) return -1;
    return team == 0 ? s->nFirstListObject[index] : s->nSecondListObject[index];
}

// Returns the object, or -1 with the control unchanged. With no previous control, nControlled is
// -1, and SetShadow skips it.
int SelectControlledPlayer(void* display, DisplayState* s, int team, int index)
{
    const int object = GetPlayerDisplayIndex(s, team, index);
    if (object < 0) return -1;
    SetShadow(display, s->nControlled, FEED_SHADOW_PLAIN);
    s->nControlled = object;
    SetShadow(display, object, FEED_SHADOW_CONTROLLED);
    return object;
}

// Returns 0 and numbers nothing when the first player of the first list is missing or carries
// jersey 0.
int NumberJerseysFromEngine(void* display, DisplayState* s, GameEngineState* engine)
{
    if (!display || !s || !engine || !engine->pTeam[0][0] || !engine->pTeam[0][0]->nJersey) return 0;
    for (int t = 0; t < 2; ++t)
        for (int i = 0; i < kTeam; ++i)
            if (const EnginePlayer* p = engine->pTeam[t][i])
                SetDispObjectNumOnJersey(AsDisplay(display), GetPlayerDisplayIndex(s, t, i), p->nJersey, 1);
    return 1;
}

// The marker sits on the player's own object, so it lands on the player
// the slot names whichever list is drawn in 0-10.
int SetMarker(DisplayState* s, int slot, GameEngineState* engine, void* display, int team, int index)
{
    if (!s || !engine || slot < 0 || slot >= DISPLAY_MARKER_SLOTS) return -1;
    const int object = GetPlayerDisplayIndex(s, team, index);
    // Any nonzero team reads the engine's second list, matching GetPlayerDisplayIndex.
    EnginePlayer* player = object >= 0 ? engine->pTeam[team ? 1 : 0][index] : nullptr;
    if (!player) return -1;
    DisplayMarkerSlot& m = s->Slots[slot];
    const int previous = m.nObject;
    m.pPlayer = player;
    player->bMarked = 1;
    // The old object is made plain before the new one is set, so marking the same player again
    // still ends with the marker shadow.
    SetShadow(display, previous, FEED_SHADOW_PLAIN);
    m.nObject = object;
    SetShadow(display, object, FEED_SHADOW_MARKER_BASE + slot);
    return previous;
}

// The marker moves on to the next player of the same team, skipping those
// that another slot marks; a slot that marks nobody starts at the first
// player of the engine's first list.
int NextReceiverMarker(DisplayState* s, int slot, GameEngineState* engine, void* display)
{
    if (!s || !engine || slot < 0 || slot >= DISPLAY_MARKER_SLOTS) return -1;
    DisplayMarkerSlot& m = s->Slots[slot];
    int previous = -1;
    if (!m.pPlayer || m.nObject < 0) {
        m.pPlayer = engine->pTeam[0][0];
        m.nObject = GetPlayerDisplayIndex(s, 0, 0);
    } else {
        previous = m.nObject;
        const int team = (m.pPlayer->nTeam == 1) ? 1 : 0;
        // base is 0 or 11, the block of objects holding the marked player.
        const int base = (previous / kTeam) * kTeam;
        int candidate = previous;
        // Takes at most kTeam steps: from 13 it tries 14, then 15 if another slot holds 14. If
        // every other object is held, it wraps back to 13.
        for (int step = 0; step < kTeam; ++step) {
            candidate = base + (candidate - base + 1) % kTeam;
            if (!HeldByOtherSlot(s, slot, candidate)) break;
        }
        m.nObject = candidate;
        // A list's object offset equals the engine index, because MapIdentity lays each list out
        // in order.
        m.pPlayer = engine->pTeam[team][candidate - base];
    }
    SetShadow(display, previous, FEED_SHADOW_PLAIN);
    SetShadow(display, m.nObject, FEED_SHADOW_MARKER_BASE + slot);
    return previous;
}

// Returns the index within the player's list, 0-10, without saying which team; -1 when the player
// is not found.
int GetEnginePlayerSlot(GameEngineState* engine, EnginePlayer* const* player)
{
    if (!engine || !player || !*player) return -1;
    for (auto& list : engine->pTeam)
        for (int i = 0; i < kTeam; ++i)
            if (list[i] == *player) return i;
    return -1;
}
