// The renderer's containers: the shared model, the scenes' copies, building
// with shared vertices and edges, edge actions, iterators and vector helpers.
#include <algorithm>
#include <cstdint>
#include <cstring>

#include "internal.h"

// PolygonModelInit only fills a MODEL that already exists. While this is null, every model call
// returns 0 or does nothing.
MODEL* Model = nullptr;

namespace {

// The same bits as POLY_LAYERS. Only these are copied from the default visibility into vertex
// records.
constexpr uint32_t kLayerBits = 0xFF000;

// The argument order (code, high, middle) is not the order of the fields in the word. Each link is
// masked to 14 bits, so a link above 16383 loses its upper bits.
uint32_t PackAction(uint32_t code, uint32_t high, uint32_t middle)
{
    return (code & 15u) | ((middle & 0x3FFFu) << 4) | ((high & 0x3FFFu) << 18);
}

bool ModelReady() { return Model && Model->VertexList && Model->EdgeList && Model->PolygonList; }

// Null when the cursor is out of range, for example after NextActive has run off the end and left
// the cursor equal to the count.
POLYGONLIST* CurrentModelPolygon()
{
    if (!ModelReady() || Model->iCurrentSurface < 0 || Model->iCurrentSurface >= Model->iNumPolygons) return nullptr;
    return &Model->PolygonList[Model->iCurrentSurface];
}

POLYGONLIST* CurrentScenePolygon(SCENE* s)
{
    if (!s || !s->ScenePolygonList || s->iCurrentSurface < 0 || s->iCurrentSurface >= s->iScreenNumPolygons)
        return nullptr;
    return &s->ScenePolygonList[s->iCurrentSurface];
}

// A linear scan for an exact integer match, so polygons that share a corner point share one vertex
// index.
int FindVertex(int x, int y, int z)
{
    for (int i = 0; i < Model->iNumVerts; ++i) {
        const VERTEX3D& v = Model->VertexList[i];
        if (v.x == x && v.y == y && v.z == z) return i;
    }
    return -1;
}

// The match ignores direction, so neighbouring polygons that walk a shared side in opposite
// directions get one edge.
int FindEdge(int a, int b)
{
    for (int i = 0; i < Model->iNumEdges; ++i) {
        const EDGELIST& e = Model->EdgeList[i];
        if ((e.a == a && e.b == b) || (e.a == b && e.b == a)) return i;
    }
    return -1;
}

// Finds or makes the edge from a to b with the default edge action; -1 when
// the edge list is full.
int EdgeFor(int a, int b)
{
    // The low four bits of the default action are the edge code. Bit 4 asks for a high link to a
    // later edge index.
    const uint32_t code = uint32_t(Model->iDefaultAction) & 15u;
    const bool chained = (Model->iDefaultAction & 16) != 0;
    int found = FindEdge(a, b);
    if (found >= 0) {
        EDGELIST& e = Model->EdgeList[found];
        // A found edge takes the default code only while it has no action, so the first action
        // given to a shared edge is kept.
        if (code != 0 && e.act == 0) e.act = PackAction(code, chained ? Model->iNumEdges + 1 : 0, 0);
        return found;
    }
    if (Model->iNumEdges >= MAX_MODEL_EDGES) return -1;
    const int idx = Model->iNumEdges++;
    Model->EdgeList[idx] = {a, b, PackAction(code, chained ? idx + 1 : 0, 0)};
    return idx;
}

// Stores a polygon over the given vertex indices, dropping repeated
// neighbours; false when the edge list is full.
bool StorePolygon(int n, int* v)
{
    int e[MAX_POLY_VERTS];
    // k moves on only when an edge is stored. A repeat shrinks n and retries the same k. {4,4,7}
    // becomes {4,7} with the one shared edge used twice, and {4,7,4} drops its last point. If
    // every point is equal, n falls to 0 and a polygon with numv 0 is still stored. The callers
    // check the polygon limit before calling.
    for (int k = 0; k < n;) {
        const int a = v[k], b = v[(k + 1) % n];
        if (a == b) {
            // A point given twice: the polygon loses one corner. When the last
            // point repeats the first, the last goes, so the edges kept so far
            // still join the remaining corners.
            if (k + 1 < n) std::copy(v + k + 2, v + n, v + k + 1);
            --n;
            continue;
        }
        const int idx = EdgeFor(a, b);
        // Edges made before the failure remain in the edge list.
        if (idx < 0) return false;
        e[k++] = idx;
    }
    POLYGONLIST& p = Model->PolygonList[Model->iNumPolygons];
    // Clears the whole record, so the slots beyond numv in e and v read as zero.
    p = POLYGONLIST{};
    std::copy(v, v + n, p.v);
    std::copy(e, e + n, p.e);
    p.numv = n;
    p.material = Model->iDefaultMaterial;
    p.visible = uint32_t(Model->iDefaultVisibility);
    // The new polygon becomes the current surface, so PolygonModelSetMaterial or
    // PolygonModelSetVisibility called next applies to it.
    Model->iCurrentSurface = Model->iNumPolygons++;
    return true;
}

// A negative link keeps the edge's present value. SetAction(e, EDGE_ENABLED, -1, 5) keeps the high
// link and sets the middle link to 5.
void SetAction(EDGELIST& e, int action, int high, int middle)
{
    const uint32_t h = high < 0 ? EDGE_HIGH(e.act) : uint32_t(high);
    const uint32_t m = middle < 0 ? EDGE_MIDDLE(e.act) : uint32_t(middle);
    e.act = PackAction(uint32_t(action), h, m);
}

// Active means POLY_ACTIVE is set in visible. Returns that polygon's numv. When none is active,
// the cursor is left at count and 0 is returned; a numv of 0 looks the same.
template <class List>
int FirstActive(const List* list, int count, int& cursor)
{
    for (cursor = 0; cursor < count; ++cursor)
        if (list[cursor].visible & POLY_ACTIVE) return list[cursor].numv;
    return 0;
}

// A cursor already at or past count stays where it is.
template <class List>
int NextActive(const List* list, int count, int& cursor)
{
    if (cursor >= count) return 0;
    for (++cursor; cursor < count; ++cursor)
        if (list[cursor].visible & POLY_ACTIVE) return list[cursor].numv;
    return 0;
}

// Starting from min(cursor, count) - 1 lets a backward walk begin at the last polygon after a
// forward walk ended at count. When nothing is found, the cursor goes to 0, whether or not that
// polygon is active.
template <class List>
int PreviousActive(const List* list, int count, int& cursor)
{
    for (cursor = std::min(cursor, count) - 1; cursor >= 0; --cursor)
        if (list[cursor].visible & POLY_ACTIVE) return list[cursor].numv;
    cursor = 0;
    return 0;
}

// Writes the current edge's end a, then end b. Returns 1 for a valid cursor even when out is null.
int WriteLine(int out[6])
{
    if (!ModelReady() || Model->iCurrentLine < 0 || Model->iCurrentLine >= Model->iNumEdges) return 0;
    const EDGELIST& e = Model->EdgeList[Model->iCurrentLine];
    const VERTEX3D& a = Model->VertexList[e.a];
    const VERTEX3D& b = Model->VertexList[e.b];
    if (out) {
        const int vals[6] = {a.x, a.y, a.z, b.x, b.y, b.z};
        std::copy(vals, vals + 6, out);
    }
    return 1;
}

}  // namespace

// ---- creation and release --------------------------------------------------

extern "C" int PolygonModelInit(void)
{
    // The old lists are freed first, so calling this again starts an empty model. The default
    // visibility 0x80001 is POLY_ACTIVE plus layer bit 19.
    if (!Model) return 0;
    PolygonModelDiscard();
    Model->VertexList = static_cast<VERTEX3D*>(AllocLocked(sizeof(VERTEX3D) * MAX_MODEL_VERTS));
    Model->EdgeList = static_cast<EDGELIST*>(AllocLocked(sizeof(EDGELIST) * MAX_MODEL_EDGES));
    Model->PolygonList = static_cast<POLYGONLIST*>(AllocLocked(sizeof(POLYGONLIST) * MAX_MODEL_POLYGONS));
    Model->iNumVerts = Model->iNumEdges = Model->iNumPolygons = 0;
    Model->iCurrentLine = Model->iCurrentSurface = 0;
    Model->iDefaultMaterial = 0;
    Model->iDefaultVisibility = 0x80001;
    Model->iDefaultAction = 0;
    // If any allocation fails, all three lists are released and 0 is returned.
    if (ModelReady()) return 1;
    PolygonModelDiscard();
    return 0;
}

// Resets the settings and the rapid-pans limit. iScreenNumEdges is zeroed after the clear because
// PolygonSceneClear keeps it.
extern "C" int PolygonSceneInit(SCENE* s)
{
    if (!s) return 0;
    PolygonSceneDiscard(s);
    s->PointList = static_cast<POINT3D*>(AllocLocked(sizeof(POINT3D) * MAX_MODEL_VERTS));
    s->ScreenPointList = static_cast<sSPOINT*>(AllocLocked(sizeof(sSPOINT) * MAX_MODEL_VERTS));
    s->EdgeList = static_cast<EDGELIST*>(AllocLocked(sizeof(EDGELIST) * MAX_MODEL_EDGES));
    s->ScenePolygonList = static_cast<POLYGONLIST*>(AllocLocked(sizeof(POLYGONLIST) * MAX_MODEL_POLYGONS));
    s->SceneSettings = SCENE_DEFAULT_SETTINGS;
    s->iRapidPansLimit = 0;
    PolygonSceneClear(s);
    s->iScreenNumEdges = 0;
    if (s->PointList && s->ScreenPointList && s->EdgeList && s->ScenePolygonList) return 1;
    PolygonSceneDiscard(s);
    return 0;
}

// The pointers and counts are reset, so the scene reads as empty afterwards.
extern "C" void PolygonSceneDiscard(SCENE* s)
{
    if (!s) return;
    FreeLocked(s->PointList);
    FreeLocked(s->ScreenPointList);
    FreeLocked(s->EdgeList);
    FreeLocked(s->ScenePolygonList);
    s->PointList = nullptr;
    s->ScreenPointList = nullptr;
    s->EdgeList = nullptr;
    s->ScenePolygonList = nullptr;
    s->iScreenNumVerts = s->iScreenNumEdges = s->iScreenNumPolygons = 0;
}

extern "C" void PolygonModelDiscard(void)
{
    if (!Model) return;
    FreeLocked(Model->VertexList);
    FreeLocked(Model->EdgeList);
    FreeLocked(Model->PolygonList);
    Model->VertexList = nullptr;
    Model->EdgeList = nullptr;
    Model->PolygonList = nullptr;
    Model->iNumVerts = Model->iNumEdges = Model->iNumPolygons = 0;
}

// Keeps the lists, the edge count, the settings and the rapid-pans limit. Only the counts of
// points and polygons, the cursors and the tally start over.
extern "C" void PolygonSceneClear(SCENE* s)
{
    if (!s) return;
    s->iScreenNumVerts = 0;
    s->iScreenNumPolygons = 0;
    s->iCurrentLine = 0;
    s->iCurrentSurface = 0;
    s->iRapidPansTally = 0;
}

// ---- building ----------------------------------------------------------------

extern "C" int PolygonModelAdd(int n, const VERTEX3D* vertices)
{
    // Returns 1, not the polygon number; PolygonModelCurrentSurface gives that. Each corner is
    // looked up by coordinates. A vertex that already exists gains the current layer bits, and a
    // new one is added with them. Vertices added before a later failure remain.
    if (!ModelReady() || !vertices) return 0;
    if (Model->iNumPolygons >= MAX_MODEL_POLYGONS || n < 2 || n > MAX_MODEL_POLY_VERTS) return 0;
    const uint32_t layers = uint32_t(Model->iDefaultVisibility) & kLayerBits;
    int v[MAX_POLY_VERTS];
    for (int k = 0; k < n; ++k) {
        int idx = FindVertex(vertices[k].x, vertices[k].y, vertices[k].z);
        if (idx >= 0) {
            Model->VertexList[idx].visible |= layers;
        } else {
            if (Model->iNumVerts >= MAX_MODEL_VERTS) return 0;
            idx = Model->iNumVerts++;
            Model->VertexList[idx] = {vertices[k].x, vertices[k].y, vertices[k].z, layers};
        }
        v[k] = idx;
    }
    return StorePolygon(n, v) ? 1 : 0;
}

// The indices must name existing vertices. Returns the new polygon's index, or 0 on failure.
extern "C" int PolygonModelAddSurface(int n, const int* indices)
{
    if (!ModelReady() || !indices) return 0;
    if (Model->iNumPolygons >= MAX_MODEL_POLYGONS || n < 2 || n > MAX_MODEL_POLY_VERTS) return 0;
    int v[MAX_POLY_VERTS];
    for (int k = 0; k < n; ++k) {
        if (indices[k] < 0 || indices[k] >= Model->iNumVerts) return 0;
        v[k] = indices[k];
    }
    const uint32_t layers = uint32_t(Model->iDefaultVisibility) & kLayerBits;
    const int edgesBefore = Model->iNumEdges;
    if (!StorePolygon(n, v)) return 0;
    const POLYGONLIST& p = Model->PolygonList[Model->iCurrentSurface];
    // Only the ends of edges made by this call gain the layer bits. A vertex reached only through
    // edges that already existed keeps its bits.
    for (int k = 0; k < p.numv; ++k) {
        const EDGELIST& e = Model->EdgeList[p.e[k]];
        if (p.e[k] >= edgesBefore) {
            Model->VertexList[e.a].visible |= layers;
            Model->VertexList[e.b].visible |= layers;
        }
    }
    return Model->iCurrentSurface;
}

// Unlike PolygonModelAdd, this does no lookup by coordinates, so the same point can be added
// twice. Returns the new index, or 0 on failure.
extern "C" int PolygonModelAddVertex(const VERTEX3D* vertex)
{
    if (!ModelReady() || !vertex || Model->iNumVerts >= MAX_MODEL_VERTS) return 0;
    const int idx = Model->iNumVerts++;
    Model->VertexList[idx] = {vertex->x, vertex->y, vertex->z, uint32_t(Model->iDefaultVisibility) & kLayerBits};
    return idx;
}

// The whole record is replaced, visible bits included, with the caller's values.
extern "C" void PolygonModelMoveVertex(int index, const VERTEX3D* vertex)
{
    if (!ModelReady() || !vertex || index < 0 || index >= Model->iNumVerts) return;
    Model->VertexList[index] = *vertex;
}

extern "C" void PolygonModelSetDefaultMaterial(int material)
{
    if (Model) Model->iDefaultMaterial = material;
}

extern "C" void PolygonModelSetDefaultVisibility(int visible)
{
    if (Model) Model->iDefaultVisibility = visible;
}

// Read by EdgeFor for edges made later. Edges that already exist change only when they have no
// action yet.
void PolygonModelSetDefaultAction(int action)
{
    if (Model) Model->iDefaultAction = action;
}

extern "C" void PolygonModelSetMaterial(int material)
{
    if (POLYGONLIST* p = CurrentModelPolygon()) p->material = material;
}

extern "C" void PolygonModelSetVisibility(int visible)
{
    if (POLYGONLIST* p = CurrentModelPolygon()) p->visible = uint32_t(visible);
}

extern "C" int PolygonModelGetMaterial(void)
{
    const POLYGONLIST* p = CurrentModelPolygon();
    return p ? p->material : 0;
}

extern "C" uint32_t PolygonModelGetVisibility(int)
{
    const POLYGONLIST* p = CurrentModelPolygon();
    return p ? p->visible : 0;
}

// Acts on every edge of the polygon, including edges shared with neighbours, so the neighbours see
// the change too.
void PolygonModelSetSurfaceAction(int polygon, int action, int high, int middle)
{
    if (!ModelReady() || polygon < 0 || polygon >= Model->iNumPolygons) return;
    const POLYGONLIST& p = Model->PolygonList[polygon];
    for (int k = 0; k < p.numv; ++k) SetAction(Model->EdgeList[p.e[k]], action, high, middle);
}

void PolygonModelSetEdgeAction(int edge, int action, int high, int middle)
{
    if (!ModelReady() || edge < 0 || edge >= Model->iNumEdges) return;
    SetAction(Model->EdgeList[edge], action, high, middle);
}

// Accepts up to seven points, though PolygonModelAdd takes at most six.
extern "C" void ReverseVertexOrder(VERTEX3D* vertices, int n)
{
    if (!vertices || n < 2 || n > MAX_POLY_VERTS) return;
    std::reverse(vertices, vertices + n);
}

// ---- iteration -------------------------------------------------------------

extern "C" int PolygonModelFirstSurface(void)
{
    if (!ModelReady()) return 0;
    return FirstActive(Model->PolygonList, Model->iNumPolygons, Model->iCurrentSurface);
}

extern "C" int PolygonModelNextSurface(void)
{
    if (!ModelReady()) return 0;
    return NextActive(Model->PolygonList, Model->iNumPolygons, Model->iCurrentSurface);
}

extern "C" int PolygonModelPreviousSurface(void)
{
    if (!ModelReady()) return 0;
    return PreviousActive(Model->PolygonList, Model->iNumPolygons, Model->iCurrentSurface);
}

// May equal the polygon count after an iteration has run off the end.
extern "C" int PolygonModelCurrentSurface(void) { return Model ? Model->iCurrentSurface : 0; }

extern "C" uint32_t PolygonModelVertex(int i, VERTEX3D* out)
{
    const POLYGONLIST* p = CurrentModelPolygon();
    if (!p || i < 0 || i >= p->numv) return 0;
    const VERTEX3D& v = Model->VertexList[p->v[i]];
    if (out) *out = v;
    return v.visible;
}

// Returns 0 when the model has no edges.
extern "C" int PolygonModelFirstLine(int out[6])
{
    if (!Model) return 0;
    Model->iCurrentLine = 0;
    return WriteLine(out);
}

extern "C" int PolygonModelNextLine(int out[6])
{
    if (!Model) return 0;
    // The cursor stops at iNumEdges, so calls past the end keep returning 0.
    if (Model->iCurrentLine < Model->iNumEdges) ++Model->iCurrentLine;
    return WriteLine(out);
}

// The scene walks use iScreenNumPolygons and the scene's own cursor, separate from the model's.
extern "C" int PolygonSceneFirstSurface(SCENE* s)
{
    if (!s || !s->ScenePolygonList) return 0;
    return FirstActive(s->ScenePolygonList, s->iScreenNumPolygons, s->iCurrentSurface);
}

extern "C" int PolygonSceneNextSurface(SCENE* s)
{
    if (!s || !s->ScenePolygonList) return 0;
    return NextActive(s->ScenePolygonList, s->iScreenNumPolygons, s->iCurrentSurface);
}

extern "C" int PolygonScenePreviousSurface(SCENE* s)
{
    if (!s || !s->ScenePolygonList) return 0;
    return PreviousActive(s->ScenePolygonList, s->iScreenNumPolygons, s->iCurrentSurface);
}

extern "C" int PolygonSceneCurrentSurface(SCENE* s) { return s ? s->iCurrentSurface : 0; }

extern "C" int PolygonSceneSurface(SCENE* s)
{
    const POLYGONLIST* p = CurrentScenePolygon(s);
    return p ? p->numv : 0;
}

// The point index is checked against iScreenNumVerts. The returned bits come from PointList, not
// from the screen point.
extern "C" uint32_t PolygonSceneScreenPoint(SCENE* s, int i, sSPOINT* out)
{
    const POLYGONLIST* p = CurrentScenePolygon(s);
    if (!p || i < 0 || i >= p->numv || p->v[i] < 0 || p->v[i] >= s->iScreenNumVerts) return 0;
    if (out) *out = s->ScreenPointList[p->v[i]];
    return s->PointList[p->v[i]].visible;
}

extern "C" uint32_t PolygonScenePoint(SCENE* s, int i, POINT3D* out)
{
    const POLYGONLIST* p = CurrentScenePolygon(s);
    if (!p || i < 0 || i >= p->numv || p->v[i] < 0 || p->v[i] >= s->iScreenNumVerts) return 0;
    if (out) *out = s->PointList[p->v[i]];
    return s->PointList[p->v[i]].visible;
}

extern "C" int PolygonSceneGetMaterial(SCENE* s)
{
    const POLYGONLIST* p = CurrentScenePolygon(s);
    return p ? p->material : 0;
}

// ---- integer vectors ---------------------------------------------------------

extern "C" int iDeterminant(int a, int b, int c, int d) { return int(int64_t(a) * d - int64_t(b) * c); }

// The products are taken in 64 bits and then narrowed to int. a = (1,0,0), b = (0,1,0) gives
// (0,0,1), but a = (0,0,1), b = (1,0,0) gives (0,-1,0).
extern "C" void iCrossProduct(const int a[3], const int b[3], int out[3])
{
    // The middle component keeps the library's own sign: a0*b2 - a2*b0.
    const int r[3] = {int(int64_t(a[1]) * b[2] - int64_t(a[2]) * b[1]),
                      int(int64_t(a[0]) * b[2] - int64_t(a[2]) * b[0]),
                      int(int64_t(a[0]) * b[1] - int64_t(a[1]) * b[0])};
    std::copy(r, r + 3, out);
}

// Builds n from the two sides leaving p0, then returns 1 when eye.n + p0.n is negative. With p0 at
// the origin, p1 = (1,0,0) and p2 = (0,1,0), n is (0,0,1): an eye at (0,0,-5) gives -5 and 1, and
// an eye at (0,0,5) gives 0.
extern "C" int FrontFacingPolygon(const int p0[3], const int p1[3], const int p2[3], const int eye[3])
{
    const int d1[3] = {p1[0] - p0[0], p1[1] - p0[1], p1[2] - p0[2]};
    const int d2[3] = {p2[0] - p0[0], p2[1] - p0[1], p2[2] - p0[2]};
    int n[3];
    iCrossProduct(d1, d2, n);
    int64_t sum = 0;
    for (int i = 0; i < 3; ++i) sum += int64_t(eye[i]) * n[i] + int64_t(p0[i]) * n[i];
    return sum < 0 ? 1 : 0;
}
