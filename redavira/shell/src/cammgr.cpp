// The camera manager: named cameras and their behaviours, the per-frame
// move of the manager's own camera and the smoothing of the point it looks
// at.
#include "cammgr.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>

#include "cambehav.h"
#include "display/display.h"
#include "plat/windows.h"

namespace {

// Room for cameras, and for behaviours, when InitCameraManager is given a count below 1.
constexpr int kDefaultCapacity = 50;
// How many pointer slots MakeRoom adds each time a list is full.
constexpr int kGrowBy = 50;
// Samples in the long average of the look point; the short average spans the newest 2.
constexpr int kRing = 20;
// Samples are clamped so the running sums of 20 cannot overflow.
constexpr int kSampleLimit = 10000000;

// A growable array of pointers to records, each a locked block of
// moveable global memory.
template <typename T>
struct List {
    // Each record is a block from LockedAlloc owned by the list; Release frees the records and the
    // array together.
    T** items = nullptr;
    int count = 0;
    int capacity = 0;
};

// Allocates zeroed moveable global memory and keeps it locked for its whole life, so the returned
// pointer stays valid; NULL when either the allocation or the lock fails, and in the second case
// the handle is freed first.
void* LockedAlloc(size_t bytes)
{
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, bytes);
    if (!h) return nullptr;
    void* p = GlobalLock(h);
    if (!p) GlobalFree(h);
    return p;
}

// Recovers the handle behind a pointer from LockedAlloc, then unlocks and frees it; NULL is
// ignored.
void LockedFree(void* p)
{
    if (!p) return;
    if (HGLOBAL h = GlobalHandle(p)) {
        GlobalUnlock(h);
        GlobalFree(h);
    }
}

template <typename T>
bool Allocate(List<T>& list, int capacity)
{
    // On failure count and capacity are both 0, and MakeRoom then refuses the list any entries.
    list.items = static_cast<T**>(LockedAlloc(sizeof(T*) * size_t(capacity)));
    list.count = 0;
    list.capacity = list.items ? capacity : 0;
    return list.items != nullptr;
}

template <typename T>
void Release(List<T>& list)
{
    // Frees every record before the pointer array, then resets to empty so a later Release or
    // Allocate starts clean.
    for (int i = 0; i < list.count; ++i) LockedFree(list.items[i]);
    LockedFree(list.items);
    list = List<T>{};
}

// Room for one more; the list is left as it was when it cannot grow.
template <typename T>
bool MakeRoom(List<T>& list)
{
    // A list that was never allocated, or failed to be, never grows.
    if (!list.items) return false;
    if (list.count < list.capacity) return true;
    const int capacity = list.capacity + kGrowBy;
    // Example: a full list of 50 moves its pointers into a new array of 100; the records
    // themselves stay put, so pointers held elsewhere remain good.
    auto** items = static_cast<T**>(LockedAlloc(sizeof(T*) * size_t(capacity)));
    if (!items) return false;
    std::copy(list.items, list.items + list.count, items);
    LockedFree(list.items);
    list.items = items;
    list.capacity = capacity;
    return true;
}

void CopyName(char (&to)[CAMERA_NAME_SIZE], const char* from)
{
    // Names longer than CAMERA_NAME_SIZE - 1 characters are cut; the last byte is set by hand
    // because strncpy writes no terminator when it cuts.
    std::strncpy(to, from, CAMERA_NAME_SIZE - 1);
    to[CAMERA_NAME_SIZE - 1] = '\0';
}

// The name as it would be stored.
bool SameStoredName(const char* stored, const char* name)
{
    // Duplicates are judged after the cut, so two names that differ only past the stored length
    // count as the same.
    char cut[CAMERA_NAME_SIZE];
    CopyName(cut, name);
    return std::strcmp(stored, cut) == 0;
}

// Running averages of the look point over a ring of 20 samples per axis. sum20 is the sum of the
// whole ring and sum2 the sum of the newest two; index is the slot the next sample overwrites and
// lag the slot two behind it. cosine is the turn between the last two x-y steps: -1 just after
// priming, -2 when either step has no length. primed false makes the next update refill the ring.
struct Smoothing {
    int ring[3][kRing] = {};
    int index = 0;
    int lag = 0;
    int sum20[3] = {};
    int sum2[3] = {};
    double cosine = 0;
    bool primed = false;
};

struct Manager {
    List<CameraEntry> cameras;
    List<CameraBehaviour> behaviours;
    // current and currentIndex change together in Select; target holds the unsmoothed look point
    // the current target behaviour last wrote.
    CameraEntry* current = nullptr;
    int currentIndex = -1;
    // Created on the first start-up and kept across later ones.
    CAMERA* camera = nullptr;
    // What a new camera's parameters start from before the caller's own are applied.
    CameraParams defaults{};
    double target[3] = {};
    Smoothing smooth;
    // Read by the behaviours through GetCameraPlayPhase; set at the top of each update.
    int phase = CAMPHASE_IDLE;
    int direction = 1;  // of the frame being updated
} gM;

int CheckName(const char* name)
{
    if (!name) return CAMMGR_NULL;
    if (!*name) return CAMMGR_EMPTY_NAME;
    return CAMMGR_OK;
}

// Merges field by field: a negative selector, a parameter at or above CAMPARAM_KEEP or a zoom of 0
// or less leaves the existing value.
void ApplyParams(CameraParams& to, const CameraParams& from)
{
    for (int i = 0; i < 2; ++i)
        if (from.nSelector[i] >= 0) to.nSelector[i] = from.nSelector[i];
    for (int i = 0; i < 6; ++i)
        if (from.nParam[i] < CAMPARAM_KEEP) to.nParam[i] = from.nParam[i];
    if (from.dZoom > 0) to.dZoom = from.dZoom;
}

int AddBehaviour(int kind, const char* name, CAMERAPOINTPROC point, CAMERAZOOMPROC zoom)
{
    // A point callback wins when both are given.
    if (!name || (!point && !zoom)) return CAMMGR_NULL;
    if (!*name) return CAMMGR_EMPTY_NAME;
    for (int i = 0; i < gM.behaviours.count; ++i) {
        const CameraBehaviour* b = gM.behaviours.items[i];
        // One name may serve different kinds, such as a target and a zoom behaviour, but not twice
        // within a kind.
        if (b->nKind == kind && SameStoredName(b->szName, name)) return CAMMGR_EXISTS;
    }
    // The list grows before the record is allocated; if the record then fails, the list keeps the
    // extra room but gains no entry.
    if (!MakeRoom(gM.behaviours)) return CAMMGR_LIST_FULL;
    auto* b = static_cast<CameraBehaviour*>(LockedAlloc(sizeof(CameraBehaviour)));
    if (!b) return CAMMGR_NO_MEMORY;
    b->nKind = kind;
    if (point)
        b->pfnPoint = point;
    else
        b->pfnZoom = zoom;
    CopyName(b->szName, name);
    gM.behaviours.items[gM.behaviours.count++] = b;
    return CAMMGR_OK;
}

CameraEntry* CameraByName(const char* name, int* code)
{
    *code = CheckName(name);
    if (*code != CAMMGR_OK) return nullptr;
    // FindGameCamera compares the name as given, not cut to the stored length.
    const int i = FindGameCamera(name);
    if (i < 0) {
        *code = CAMMGR_NOT_FOUND;
        return nullptr;
    }
    return gM.cameras.items[i];
}

void SetCallbacks(CameraEntry* c, CAMERAPOINTPROC position, CAMERAPOINTPROC target, CAMERAZOOMPROC zoom)
{
    // A NULL callback leaves that part of the camera as it was, so one part can be changed alone.
    if (position) c->pfnPosition = position;
    if (target) c->pfnTarget = target;
    if (zoom) c->pfnZoom = zoom;
}

// A behaviour by name and kind; NULL when there is none of that name.
CameraBehaviour* Behaviour(const char* name, int kind)
{
    // Only a non-negative index from the lookup counts as found; a NULL name never is.
    const int i = name ? FindCameraBehaviour(name, kind) : CAMMGR_NULL;
    return i >= 0 ? gM.behaviours.items[i] : nullptr;
}

void SetBehaviours(CameraEntry* c, const char* position, const char* target, const char* zoom)
{
    // An unknown or NULL behaviour name leaves that part of the camera unchanged.
    if (CameraBehaviour* b = Behaviour(position, CAMKIND_POSITION)) c->pfnPosition = b->pfnPoint;
    if (CameraBehaviour* b = Behaviour(target, CAMKIND_TARGET)) c->pfnTarget = b->pfnPoint;
    if (CameraBehaviour* b = Behaviour(zoom, CAMKIND_ZOOM)) c->pfnZoom = b->pfnZoom;
}

int Select(int index)
{
    gM.current = gM.cameras.items[index];
    gM.currentIndex = index;
    // The next update refills the ring with the new camera's look point, so the view jumps there
    // instead of gliding from the old camera's point over 20 frames.
    gM.smooth.primed = false;
    return CAMMGR_OK;
}

int Sample(double v)
{
    // NaN is the only value unequal to itself; it becomes 0.
    if (!(v == v)) return 0;
    // Truncates toward zero and clamps to plus or minus 10,000,000, so 20 samples sum to at most
    // 200,000,000.
    return int(std::clamp(std::trunc(v), double(-kSampleLimit), double(kSampleLimit)));
}

void Prime(const int (&v)[3])
{
    Smoothing& s = gM.smooth;
    for (int a = 0; a < 3; ++a) {
        // Every slot gets the first sample, so both averages equal it at once: v 300 gives sum20
        // 6000 and sum2 600, each averaging 300.
        std::fill(std::begin(s.ring[a]), std::end(s.ring[a]), v[a]);
        s.sum20[a] = kRing * v[a];
        s.sum2[a] = 2 * v[a];
    }
    s.index = 0;
    // Two behind index 0, wrapped round the ring.
    s.lag = kRing - 2;
    s.primed = true;
    // Neither straight (above 0.707) nor standing (below -1), so the first smoothing call takes
    // the long average and does not pull it.
    s.cosine = -1.0;
}

void AddSample(const int (&v)[3])
{
    Smoothing& s = gM.smooth;
    const int i = s.index, j = s.lag;
    for (int a = 0; a < 3; ++a) {
        // Slot i holds the sample 20 updates old, which leaves the long sum; slot j holds the
        // older of the pair that made up sum2.
        s.sum20[a] -= s.ring[a][i];
        s.sum2[a] -= s.ring[a][j];
        s.ring[a][i] = v[a];
        s.sum20[a] += v[a];
        s.sum2[a] += v[a];
    }
    // The two slots before i, wrapped: with i 0 they are 19 and 18.
    const int p = (i + kRing - 1) % kRing, q = (p + kRing - 1) % kRing;
    const double x1 = double(s.ring[0][i]) - s.ring[0][p], y1 = double(s.ring[1][i]) - s.ring[1][p];
    const double x2 = double(s.ring[0][p]) - s.ring[0][q], y2 = double(s.ring[1][p]) - s.ring[1][q];
    const double l1 = x1 * x1 + y1 * y1, l2 = x2 * x2 + y2 * y2;
    // Cosine between the previous step (q to p) and the newest (p to i), in x and y only; 1 runs
    // straight on, -1 turns back. Example: steps (10,0) then (10,10) give 100 / sqrt(100 x 200),
    // about 0.707.
    s.cosine = (l1 == 0 || l2 == 0) ? -2.0 : (x1 * x2 + y1 * y2) / std::sqrt(l1 * l2);
    s.index = (i + 1) % kRing;
    // Keeps lag two behind the new index: index 1 gives lag 19.
    s.lag = s.index < 2 ? s.index + kRing - 2 : s.index - 2;
}

}  // namespace

// ---- Set-up and lists ----------------------------------------------------------
int InitCameraManager(int maxCameras, int maxBehaviours)
{
    if (maxCameras < 1) maxCameras = kDefaultCapacity;
    if (maxBehaviours < 1) maxBehaviours = kDefaultCapacity;
    // A second start-up begins from empty lists rather than leaking the first.
    Release(gM.cameras);
    Release(gM.behaviours);
    gM.current = nullptr;
    gM.currentIndex = -1;
    // The warning and the return of 0 are reached only when no camera exists and one cannot be
    // created.
    if (!gM.camera) gM.camera = InitCamera(CAMERA_DOLLY);
    if (!gM.camera) {
        MessageBox(nullptr, "BAd Camera", "Error", MB_OK | MB_ICONWARNING);
        return 0;
    }
    // Inclusive corners, so 400 by 300 pixels until AttachCameraToDisp sets a display's size.
    gM.camera->RenderRect = RECT{0, 0, 399, 299};
    // The smoothing and, on registration, the behaviours' raise and zoom
    // counter start from rest too: a start-up after frames of an earlier one
    // moves the camera as the program's first does.
    std::fill(std::begin(gM.target), std::end(gM.target), 0.0);
    gM.smooth = Smoothing{};
    gM.phase = CAMPHASE_IDLE;
    gM.direction = 1;
    // Both lists or neither: a failure of either releases both.
    if (!Allocate(gM.cameras, maxCameras) || !Allocate(gM.behaviours, maxBehaviours)) {
        Release(gM.cameras);
        Release(gM.behaviours);
        return 0;
    }
    gM.defaults = CameraParams{};
    // New cameras get zoom 1.0 unless their own params give one above 0.
    gM.defaults.dZoom = 1.0;
    // Behaviours come first because AddGameCamera looks each one up by name and refuses a camera
    // whose behaviours are not yet there.
    RegisterCameraBehaviours();
    RegisterDefaultCameras();
    // With no camera registered, UpdateGameCamera does nothing until one is added and selected.
    if (gM.cameras.count > 0) Select(0);
    return 0;
}

int AddCameraBehaviour(int kind, const char* name, CAMERAPOINTPROC callback)
{
    // Only position and target kinds take a point callback; zoom behaviours come through the other
    // overload.
    if (kind != CAMKIND_POSITION && kind != CAMKIND_TARGET) return CAMMGR_NULL;
    return AddBehaviour(kind, name, callback, nullptr);
}

int AddCameraBehaviour(int kind, const char* name, CAMERAZOOMPROC callback)
{
    if (kind != CAMKIND_ZOOM) return CAMMGR_NULL;
    return AddBehaviour(kind, name, nullptr, callback);
}

int AddGameCamera(const char* name, const char* position, const char* target, const char* zoom, CameraParams* params)
{
    if (const int code = CheckName(name)) return code;
    for (int i = 0; i < gM.cameras.count; ++i)
        if (SameStoredName(gM.cameras.items[i]->szName, name)) return CAMMGR_EXISTS;
    if (!MakeRoom(gM.cameras)) return CAMMGR_LIST_FULL;
    auto* c = static_cast<CameraEntry*>(LockedAlloc(sizeof(CameraEntry)));
    if (!c) return CAMMGR_NO_MEMORY;
    // Each lookup runs only when the one before succeeded; any miss frees the new record and adds
    // nothing.
    CameraBehaviour* p = Behaviour(position, CAMKIND_POSITION);
    CameraBehaviour* t = p ? Behaviour(target, CAMKIND_TARGET) : nullptr;
    CameraBehaviour* z = t ? Behaviour(zoom, CAMKIND_ZOOM) : nullptr;
    if (!z) {
        LockedFree(c);
        return CAMMGR_NO_BEHAVIOUR;
    }
    c->pfnPosition = p->pfnPoint;
    c->pfnTarget = t->pfnPoint;
    c->pfnZoom = z->pfnZoom;
    // Defaults first, then whichever of the caller's fields are set.
    c->Params = gM.defaults;
    if (params) ApplyParams(c->Params, *params);
    CopyName(c->szName, name);
    gM.cameras.items[gM.cameras.count++] = c;
    return CAMMGR_OK;
}

int GetGameCameraCount() { return gM.cameras.count; }
int GetCameraBehaviourCount() { return gM.behaviours.count; }

// ---- Lookup and selection ---------------------------------------------------------
int FindGameCamera(const char* name)
{
    if (const int code = CheckName(name)) return code;
    for (int i = 0; i < gM.cameras.count; ++i)
        if (std::strcmp(gM.cameras.items[i]->szName, name) == 0) return i;
    return CAMMGR_NOT_FOUND;
}

int FindCameraBehaviour(const char* name, int kind)
{
    if (const int code = CheckName(name)) return code;
    for (int i = 0; i < gM.behaviours.count; ++i) {
        const CameraBehaviour* b = gM.behaviours.items[i];
        if (b->nKind == kind && std::strcmp(b->szName, name) == 0) return i;
    }
    return CAMMGR_NOT_FOUND;
}

int SelectGameCamera(const char* name)
{
    if (const int code = CheckName(name)) return code;
    const int i = FindGameCamera(name);
    // An unknown name gives CAMMGR_NO_CAMERA here rather than the lookup's CAMMGR_NOT_FOUND.
    return i < 0 ? CAMMGR_NO_CAMERA : Select(i);
}

int SelectGameCameraIndex(int index)
{
    if (index < 0 || index >= gM.cameras.count) return CAMMGR_BAD_SELECTION;
    return Select(index);
}

int GetCurrentCameraIndex() { return gM.currentIndex; }

CameraEntry* GetGameCamera(int index)
{
    return index >= 0 && index < gM.cameras.count ? gM.cameras.items[index] : nullptr;
}

CameraBehaviour* GetCameraBehaviour(int index)
{
    return index >= 0 && index < gM.behaviours.count ? gM.behaviours.items[index] : nullptr;
}

// ---- Editing --------------------------------------------------------------------------
int InitCameraParams(CameraParams* params)
{
    if (!params) return CAMMGR_NULL;
    // Every field gets its keep value, so ApplyParams changes nothing until the caller fills some
    // in.
    params->nSelector[0] = params->nSelector[1] = CAMSELECTOR_KEEP;
    std::fill(std::begin(params->nParam), std::end(params->nParam), CAMPARAM_KEEP);
    params->dZoom = -1.0;
    return CAMMGR_OK;
}

int SetCurrentCameraParams(CameraParams* params)
{
    if (!params || !gM.current) return CAMMGR_NULL;
    ApplyParams(gM.current->Params, *params);
    return CAMMGR_OK;
}

int SetNamedCameraParams(const char* name, CameraParams* params)
{
    int code;
    CameraEntry* c = CameraByName(name, &code);
    if (!c) return code;
    // The name is checked before params, so an unknown camera is reported even when params is
    // NULL.
    if (!params) return CAMMGR_NULL;
    ApplyParams(c->Params, *params);
    return CAMMGR_OK;
}

int SetIndexedCameraParams(int index, CameraParams* params)
{
    CameraEntry* c = GetGameCamera(index);
    if (!c) return CAMMGR_BAD_INDEX;
    if (!params) return CAMMGR_NULL;
    ApplyParams(c->Params, *params);
    return CAMMGR_OK;
}

int SetCurrentCameraCallbacks(CAMERAPOINTPROC position, CAMERAPOINTPROC target, CAMERAZOOMPROC zoom)
{
    if (!gM.current) return CAMMGR_NULL;
    SetCallbacks(gM.current, position, target, zoom);
    return CAMMGR_OK;
}

int SetNamedCameraCallbacks(const char* name, CAMERAPOINTPROC position, CAMERAPOINTPROC target, CAMERAZOOMPROC zoom)
{
    int code;
    CameraEntry* c = CameraByName(name, &code);
    if (!c) return code;
    SetCallbacks(c, position, target, zoom);
    return CAMMGR_OK;
}

int SetIndexedCameraCallbacks(int index, CAMERAPOINTPROC position, CAMERAPOINTPROC target, CAMERAZOOMPROC zoom)
{
    CameraEntry* c = GetGameCamera(index);
    if (!c) return CAMMGR_BAD_INDEX;
    SetCallbacks(c, position, target, zoom);
    return CAMMGR_OK;
}

int SetCurrentCameraBehaviours(const char* position, const char* target, const char* zoom)
{
    if (!gM.current) return CAMMGR_NULL;
    SetBehaviours(gM.current, position, target, zoom);
    return CAMMGR_OK;
}

int SetCameraBehaviours(const char* cameraName, const char* position, const char* target, const char* zoom)
{
    int code;
    CameraEntry* c = CameraByName(cameraName, &code);
    if (!c) return code;
    SetBehaviours(c, position, target, zoom);
    return CAMMGR_OK;
}

int SetIndexedCameraBehaviours(int index, const char* position, const char* target, const char* zoom)
{
    CameraEntry* c = GetGameCamera(index);
    if (!c) return CAMMGR_BAD_INDEX;
    SetBehaviours(c, position, target, zoom);
    return CAMMGR_OK;
}

int SetOffenseDefenseEnds(int side)
{
    // side 0 or below puts OFFENSE at y 2880 and DEFENSE at -2880; above 0 swaps them. Only y
    // changes, and CAMMGR_OK comes back even if either camera is missing.
    const int offense = side <= 0 ? 2880 : -2880;
    CameraParams p;
    InitCameraParams(&p);
    p.nParam[CAMPARAM_Y] = offense;
    SetNamedCameraParams("OFFENSE", &p);
    p.nParam[CAMPARAM_Y] = -offense;
    SetNamedCameraParams("DEFENSE", &p);
    return CAMMGR_OK;
}

// ---- Per frame ------------------------------------------------------------------------
int UpdateGameCamera(GameEngineState* state, CAMERA* camera, int direction)
{
    // A NULL camera falls back to the manager's own; with neither, nothing moves and 0 is
    // returned.
    if (!gM.current || !state) return 0;
    if (!camera) camera = gM.camera;
    if (!camera) return 0;
    // Set before any behaviour runs, since the BestView and SideLine positions read it through
    // GetCameraDirection.
    gM.direction = direction < 0 ? -1 : 1;

    // Without a snap, or once the play is over, the phase falls back to idle; the frame's first
    // event, if any, then sets it regardless.
    if (!state->bSnap) gM.phase = CAMPHASE_IDLE;
    if (state->bPlayOver) gM.phase = CAMPHASE_IDLE;
    if (state->nEvents > 0) {
        switch (state->Events[0].nType) {
        case EV_PLAY_START: gM.phase = CAMPHASE_START; break;
        case EV_HANDOFF:
        case EV_PASS: gM.phase = CAMPHASE_EXCHANGE; break;
        case EV_GAIN: gM.phase = CAMPHASE_GAIN; break;
        case EV_FREE_KICK:
        case EV_PUNT:
        case EV_PLACE_KICK: gM.phase = CAMPHASE_KICK; break;
        default: break;
        }
    }

    CameraEntry* c = gM.current;
    CameraParams* params = &c->Params;
    // Target first: it fills gM.target, which BestViewZoom reads through GetCameraTarget this same
    // frame. Position behaviours that call SmoothCameraTarget still see earlier frames' averages,
    // because this frame's sample goes in below.
    if (c->pfnTarget) c->pfnTarget(state, params, &gM.target[0], &gM.target[1], &gM.target[2]);
    if (c->pfnPosition) c->pfnPosition(state, params, &camera->Xcamera, &camera->Ycamera, &camera->Zcamera);
    if (c->pfnZoom) c->pfnZoom(state, params, &camera->Magnification);

    // The raw look point is cut to ints for the ring; when unprimed it fills the whole ring
    // instead.
    const int sample[3] = {Sample(gM.target[0]), Sample(gM.target[1]), Sample(gM.target[2])};
    if (gM.smooth.primed)
        AddSample(sample);
    else
        Prime(sample);
    int x = 0, y = 0, z = 0;
    SmoothCameraTarget(&x, &y, &z);
    // x and y are flipped by direction on top of the negation SmoothCameraTarget already applied
    // to x.
    camera->Xtarget = double(x) * direction;
    camera->Ytarget = double(y) * direction;
    camera->Ztarget = z;
    return 1;
}

int GetCameraTarget(double* x, double* y, double* z)
{
    // The raw look point from the last update, before smoothing; NULL pointers are skipped.
    if (x) *x = gM.target[0];
    if (y) *y = gM.target[1];
    if (z) *z = gM.target[2];
    return 0;
}

// 0 forces the next update to refill the ring; nonzero keeps adding to what is there.
void ResetCameraSmoothing(int /*ignored*/, int primed) { gM.smooth.primed = primed != 0; }

int GetCameraPlayPhase() { return gM.phase; }

int GetCameraDirection() { return gM.direction; }

int SmoothCameraTarget(int* x, int* y, int* z)
{
    Smoothing& s = gM.smooth;
    int out[3];
    // 0.707 is about the cosine of 45 degrees, so a turn smaller than that counts as running
    // straight.
    const bool straight = s.cosine > 0.707;
    // The pull moves the long average 18/20 of the way to the short one: average 100 with newest
    // pair 200 turns sum20 2000 into 3800, average 190. Every call pulls again, including calls
    // from position behaviours during an update.
    for (int a = 0; a < 3; ++a) {
        const int mean2 = s.sum2[a] / 2;
        out[a] = straight ? mean2 : s.sum20[a] / kRing;
        // While the target runs straight on, or stands, the long average is
        // pulled toward the newest samples so it does not lag behind them.
        if (straight || s.cosine < -1.0) s.sum20[a] += 18 * (mean2 - s.sum20[a] / kRing);
    }
    // The field's x axis runs opposite to the engine's.
    if (x) *x = -out[0];
    if (y) *y = out[1];
    if (z) *z = out[2];
    return 0;
}

CAMERA* GetManagerCamera() { return gM.camera; }

int AttachCameraToDisp(DISPLAY* display, CAMERA* camera, int width, int height)
{
    if (!display) return 0;
    if (!camera) camera = gM.camera;
    if (!camera) return 0;
    // A width or height of 0 or less leaves that axis alone; right and bottom are inclusive, so
    // width 640 gives 0 to 639.
    if (width > 0) {
        camera->RenderRect.left = 0;
        camera->RenderRect.right = width - 1;
    }
    if (height > 0) {
        camera->RenderRect.top = 0;
        camera->RenderRect.bottom = height - 1;
    }
    // The result is DispSetCamera's.
    return DispSetCamera(display, camera);
}
