// The projection pipeline: the shared model into one scene's screen
// polygons for a frame, by full reprojection or by a rapid pan.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "internal.h"

namespace {

// Near-plane clipping switch; kept on.
int NOCLIPPING = 0;

// Bits outside this mask survive every status reset, both in SetStatus and in the per-pass clears
// of points and polygons.
constexpr uint32_t kStatus = 0xFFF;
// Largest magnitude either screen coordinate may keep after ClampedScreenPoint, which stays well
// inside int16_t range.
constexpr int kScreenLimit = 15000;

// PerspectiveDivide and RapidPan compare this value against exact combinations of PT_PROJECTED,
// PT_OFFSCREEN and PT_SCREEN.
uint32_t StatusOf(const POINT3D& p) { return p.visible & 0x0F; }
bool Projected(const POINT3D& p) { return (p.visible & PT_PROJECTED) != 0; }
bool Behind(const POINT3D& p) { return (p.visible & PT_BEHIND) != 0; }
uint32_t Outcodes(const POINT3D& p) { return p.visible & PT_OUTCODES; }
// Replaces everything under kStatus at once, so no status bit from an earlier pass lingers when a
// new state is written.
void SetStatus(POINT3D& p, uint32_t st) { p.visible = (p.visible & ~kStatus) | st; }

uint32_t SceneLayers(const SCENE* s) { return s->SceneSettings & SCENE_LAYERS; }

// Applies the row-vector transform vp.TM to the model vertex, with row 3 as the translation,
// giving homogeneous u, v, w. The screen position is later u/w, v/w.
void ProjectPoint(const VANTAGE& vp, const VERTEX3D& m, POINT3D& p)
{
    const auto& T = vp.TM;
    double u = m.x * T[0][0] + m.y * T[1][0] + T[3][0];
    double v = m.x * T[0][1] + m.y * T[1][1] + T[3][1];
    double w = m.x * T[0][2] + m.y * T[1][2] + T[3][2];
    // The three z terms are added only for vertices off the z = 0 plane.
    if (m.z != 0) {
        u += m.z * T[2][0];
        v += m.z * T[2][1];
        w += m.z * T[2][2];
    }
    p.u = u;
    p.v = v;
    p.w = w;
    // The test is written as a negated >= so a NaN w also counts as behind. A behind point gets no
    // outcodes.
    if (!(w >= vp.W_CLIP_INSET)) {
        SetStatus(p, PT_PROJECTED | PT_BEHIND);
        return;
    }
    // Edges are tested against w times the resolution, with no division. For example, with RESX
    // 640 and w 2, a u of 1280 is the first value off the right edge.
    uint32_t oc = 0;
    if (v < 0) oc |= PT_OUT_ABOVE;
    if (v >= w * vp.RESY) oc |= PT_OUT_BELOW;
    if (u < 0) oc |= PT_OUT_LEFT;
    if (u >= w * vp.RESX) oc |= PT_OUT_RIGHT;
    // A point with any outcode is offscreen. PrepareVisibleSurfaces may still add PT_SCREEN later
    // when a clipped polygon needs its position.
    SetStatus(p, oc ? (PT_PROJECTED | PT_OFFSCREEN | oc) : (PT_PROJECTED | PT_SCREEN));
}

// Projects scene point i once per pass when its layers meet the mask.
void ProjectIfIn(SCENE* s, const MODEL* m, int i, uint32_t layers)
{
    POINT3D& p = s->PointList[i];
    if (Projected(p) || !(p.visible & layers)) return;
    ProjectPoint(s->Perspective, m->VertexList[i], p);
}

void ClearProjectionStatusFlags(SCENE* s)
{
    // Only indices below iScreenNumVerts are cleared. CompleteReprojection has just reset that
    // count to the model's, so points appended by the previous near-plane clip are left alone.
    for (int i = 0; i < s->iScreenNumVerts; ++i) s->PointList[i].visible &= ~kStatus;
}

// This is used when SCENE_DETAIL is off: every model vertex whose bits meet the scene's layer mask
// is projected, whatever its edges.
void LoadModelPointsIntoScene(SCENE* s, const MODEL* m)
{
    ClearProjectionStatusFlags(s);
    const uint32_t layers = SceneLayers(s);
    for (int i = 0; i < m->iNumVerts; ++i) ProjectIfIn(s, m, i, layers);
}

void Enable(SCENE* s, uint32_t link, uint32_t parity)
{
    // Index 0 means no link. Edge 0 can never be a target, because its low bit carries the pass
    // parity.
    if (link == 0 || link >= uint32_t(s->iScreenNumEdges)) return;
    EDGELIST& e = s->EdgeList[link];
    // Only dependent edges are switched on; a link to anything else is ignored.
    if ((EDGE_CODE(e.act) & 14u) != EDGE_DEPENDENT && (EDGE_CODE(e.act) & 14u) != EDGE_ENABLED) return;
    // The low four bits become EDGE_ENABLED plus the parity bit, so an edge later in the same loop
    // is recognised as enabled during this pass.
    e.act = (e.act & ~15u) | EDGE_ENABLED | parity;
}

// With the detailed field, marks and numbers are projected only when the
// band under them (their carrier) is at least partly in view.
void LoadModelVectorsIntoScene(SCENE* s, const MODEL* m)
{
    ClearProjectionStatusFlags(s);
    if (s->iScreenNumEdges == 0) return;
    const uint32_t layers = SceneLayers(s);
    const uint32_t outer = layers & ~SCENE_DETAIL;
    // The parity alternates each pass. Edge 0's low bit holds the last pass's parity and is
    // flipped here; for example, a stored 0 gives p = 1, and 1 is stored after the loop. Edges
    // enabled in an earlier pass are told apart without a separate clearing loop.
    const uint32_t p = (s->EdgeList[0].act & 1u) ^ 1u;
    for (int i = 0; i < s->iScreenNumEdges; ++i) {
        EDGELIST& e = s->EdgeList[i];
        const uint32_t code = EDGE_CODE(e.act);
        const uint32_t kind = code & 14u;
        // Plain edges always project both ends under the full layer mask.
        if (kind == EDGE_PLAIN) {
            ProjectIfIn(s, m, e.a, layers);
            ProjectIfIn(s, m, e.b, layers);
        } else if (kind == EDGE_CARRIER) {
            ProjectIfIn(s, m, e.a, layers);
            ProjectIfIn(s, m, e.b, layers);
            const POINT3D& a = s->PointList[e.a];
            const POINT3D& b = s->PointList[e.b];
            // The band counts as partly in view when both ends are projected and not both are
            // behind. In addition, either one end crosses the near plane, or the ends share no
            // outcode. Two ends that are both beyond the left edge share an outcode, so their
            // links stay off.
            if (Projected(a) && Projected(b) && !(Behind(a) && Behind(b)) &&
                (Behind(a) != Behind(b) || (Outcodes(a) & Outcodes(b)) == 0)) {
                Enable(s, EDGE_HIGH(e.act), p);
                Enable(s, EDGE_MIDDLE(e.act), p);
            }
        } else if (kind == EDGE_ENABLED && (code & 1u) == p) {
            ProjectIfIn(s, m, e.a, layers);
            ProjectIfIn(s, m, e.b, layers);
            Enable(s, EDGE_HIGH(e.act), p);
            Enable(s, EDGE_MIDDLE(e.act), p);
        } else {
            // Every other edge projects an end only if the point lacks the SCENE_DETAIL bit, and
            // then only under the outer mask, which drops SCENE_DETAIL.
            for (int end : {e.a, e.b}) {
                if (!(s->PointList[end].visible & SCENE_DETAIL)) ProjectIfIn(s, m, end, outer);
            }
            // An edge enabled in an earlier pass that nothing re-enabled goes back to dependent.
            if (kind == EDGE_ENABLED) e.act = (e.act & ~15u) | EDGE_DEPENDENT | p;
        }
    }
    // Stores this pass's parity for the next pass to flip.
    s->EdgeList[0].act = (s->EdgeList[0].act & ~15u) | p;
}

// Scene polygon i mirrors model polygon i. POLY_RELOAD restores the model outline after a
// near-plane clip has replaced it with appended points and edges.
void PrepareVisibleSurfaces(SCENE* s, const MODEL* m)
{
    const uint32_t layers = SceneLayers(s);
    for (int i = 0; i < s->iScreenNumPolygons; ++i) {
        POLYGONLIST& poly = s->ScenePolygonList[i];
        const POLYGONLIST& model = m->PolygonList[i];
        if (poly.visible & POLY_RELOAD) {
            poly.numv = model.numv;
            std::copy(model.v, model.v + MAX_POLY_VERTS, poly.v);
            std::copy(model.e, model.e + MAX_POLY_VERTS, poly.e);
        }
        poly.visible &= ~kStatus;
        // Polygons are skipped when they have fewer than two vertices, their bits miss the layer
        // mask, or the model polygon lacks POLY_ACTIVE.
        if (poly.numv < 2 || !(poly.visible & layers) || !(model.visible & POLY_ACTIVE)) continue;

        bool allProjected = true, anyFront = false, anyBehind = false, anyOnScreen = false;
        uint32_t andOc = PT_OUTCODES, orOc = 0;
        // The loop stops at the first unprojected vertex. Outcodes are gathered from front
        // vertices only: andOc keeps the bits every one shares, and orOc any bit at all.
        for (int k = 0; k < poly.numv && allProjected; ++k) {
            const POINT3D& p = s->PointList[poly.v[k]];
            if (!Projected(p)) {
                allProjected = false;
            } else if (Behind(p)) {
                anyBehind = true;
            } else {
                anyFront = true;
                andOc &= Outcodes(p);
                orOc |= Outcodes(p);
                anyOnScreen |= Outcodes(p) == 0;
            }
        }
        // The polygon is dropped when a vertex was filtered out of projection or when every vertex
        // is behind.
        if (!allProjected || !anyFront) continue;
        // Shared outcodes go in the low bits and the union goes four bits up. For example, front
        // vertices LEFT and LEFT|ABOVE give andOc LEFT and orOc LEFT|ABOVE.
        uint32_t flags = andOc | (orOc << 4);
        if (anyBehind) flags |= POLY_NEAR;
        // The polygon may cross the picture when some vertex is on screen or when no edge has
        // every vertex beyond it, as with one vertex off the left and one off the right.
        if (anyOnScreen || andOc == 0) {
            flags |= POLY_ACTIVE;
            if (orOc || anyBehind) {
                flags |= POLY_CLIP;
                // Offscreen vertices of a clipped polygon get PT_SCREEN, so PerspectiveDivide
                // gives them positions for ClipToRect.
                for (int k = 0; k < poly.numv; ++k) {
                    POINT3D& p = s->PointList[poly.v[k]];
                    if (StatusOf(p) == (PT_PROJECTED | PT_OFFSCREEN)) p.visible |= PT_SCREEN;
                }
            }
        }
        poly.visible |= flags;
    }
}

// These tests use > where ProjectPoint uses >=, so a point exactly at w times the resolution gets
// no outcode here.
uint32_t NearPointOutcodes(const VANTAGE& vp, double u, double v, double w)
{
    uint32_t oc = 0;
    if (v < 0) oc |= PT_OUT_ABOVE;
    if (v > w * vp.RESY) oc |= PT_OUT_BELOW;
    if (u < 0) oc |= PT_OUT_LEFT;
    if (u > w * vp.RESX) oc |= PT_OUT_RIGHT;
    return oc;
}

// Walks the model outline edge by edge. Edges wholly in front are kept and edges wholly behind are
// dropped. Each crossing edge is cut at w = inset, with a new point and edge appended past the
// scene counts.
void ClipPolygonToNearPlane(SCENE* s, POLYGONLIST& poly, const POLYGONLIST& model)
{
    const VANTAGE& vp = s->Perspective;
    const double inset = vp.W_CLIP_INSET;
    const int n = model.numv;
    auto front = [&](int idx) { return !Behind(s->PointList[idx]); };

    // Room for every new point and edge is made sure of first; a polygon
    // that would not fit is left out of this frame.
    int crossings = 0;
    // Each crossing adds one point and at most two edges: the cut edge and a closing edge.
    for (int k = 0; k < n; ++k) crossings += front(model.v[k]) != front(model.v[(k + 1) % n]);
    if (s->iScreenNumVerts + crossings > MAX_MODEL_VERTS || s->iScreenNumEdges + 2 * crossings > MAX_MODEL_EDGES) {
        poly.visible &= ~POLY_ACTIVE;
        return;
    }

    int v[MAX_POLY_VERTS + 2], e[MAX_POLY_VERTS + 2], count = 0;
    uint32_t newOc = 0;
    for (int k = 0; k < n; ++k) {
        const int a = model.v[k], b = model.v[(k + 1) % n];
        const bool fa = front(a), fb = front(b);
        if (!fa && !fb) continue;
        if (fa && fb) {
            v[count] = a;
            e[count++] = model.e[k];
            continue;
        }
        const POINT3D& pf = s->PointList[fa ? a : b];
        const POINT3D& pb = s->PointList[fa ? b : a];
        // This is the fraction from the front end toward the behind end at which w reaches the
        // inset. For example, front w 10, behind w -2 and inset 1 give t = 9/12 = 0.75.
        const double t = (pf.w - inset) / (pf.w - pb.w);
        const int np = s->iScreenNumVerts++;
        POINT3D& q = s->PointList[np];
        q.u = pf.u + t * (pb.u - pf.u);
        q.v = pf.v + t * (pb.v - pf.v);
        q.w = inset;
        const uint32_t oc = NearPointOutcodes(vp, q.u, q.v, q.w);
        // The new point takes the behind point's POLY_LAYERS bits and carries PT_SCREEN, so
        // PerspectiveDivide gives it a position.
        q.visible = (pb.visible & POLY_LAYERS) | PT_PROJECTED | PT_OFFSCREEN | PT_SCREEN | oc;
        newOc |= oc;
        const int ne = s->iScreenNumEdges++;
        s->EdgeList[ne] = {fa ? a : b, np, 0};
        // Front-to-behind edges keep the front vertex and lead to the new point. Behind-to-front
        // edges start the entry at the new point, with the edge running back to the front end.
        v[count] = fa ? a : np;
        e[count++] = ne;
    }

    // Close the outline along the near plane.
    int cv[MAX_POLY_VERTS + 2], ce[MAX_POLY_VERTS + 2], closed = 0;
    // When an entry's edge does not end at the next entry's vertex, an edge along the near plane
    // joins them. For a square a, b, c, d with c and d behind, the entry for b ends at np1 while
    // the next starts at np2, giving outline a, b, np1, np2.
    for (int k = 0; k < count; ++k) {
        cv[closed] = v[k];
        ce[closed++] = e[k];
        const EDGELIST& edge = s->EdgeList[e[k]];
        const int far = edge.a == v[k] ? edge.b : edge.a;
        const int next = v[(k + 1) % count];
        if (far != next && closed < MAX_POLY_VERTS + 2) {
            const int ne = s->iScreenNumEdges++;
            s->EdgeList[ne] = {far, next, 0};
            cv[closed] = far;
            ce[closed++] = ne;
        }
    }

    // A degenerate or oversized outline is dropped for this frame. POLY_RELOAD makes the next full
    // pass restore the model outline.
    if (closed < 2 || closed > MAX_POLY_VERTS) {
        poly.visible = (poly.visible & ~POLY_ACTIVE) | POLY_CLIP | POLY_RELOAD;
        return;
    }
    poly.numv = closed;
    std::copy(cv, cv + closed, poly.v);
    std::copy(ce, ce + closed, poly.e);
    // The new points' outcodes join the union bits, four bits up, as in PrepareVisibleSurfaces.
    poly.visible |= POLY_ACTIVE | POLY_CLIP | POLY_RELOAD | (newOc << 4);
}

void PerformZClipping(SCENE* s, const MODEL* m)
{
    // Clipping always starts from the model's outline, m->PolygonList[i], not the scene's copy.
    for (int i = 0; i < s->iScreenNumPolygons; ++i) {
        POLYGONLIST& poly = s->ScenePolygonList[i];
        if ((poly.visible & (POLY_ACTIVE | POLY_NEAR | POLY_RELOAD)) == (POLY_ACTIVE | POLY_NEAR))
            ClipPolygonToNearPlane(s, poly, m->PolygonList[i]);
    }
}

}  // namespace

// Screen positions far off the picture are pulled in along their direction
// from the origin; the division is done before anything becomes an integer.
sSPOINT ClampedScreenPoint(double x, double y)
{
    // For example, (30000, 6000) has a largest magnitude of 30000 and becomes (15000, 3000),
    // keeping its direction.
    const double big = std::max(std::fabs(x), std::fabs(y));
    if (big > kScreenLimit) {
        x = x * kScreenLimit / big;
        y = y * kScreenLimit / big;
    }
    return {int16_t(std::trunc(x)), int16_t(std::trunc(y))};
}

namespace {

void PerspectiveDivide(SCENE* s)
{
    // Only points carrying PT_SCREEN get new screen positions. The others keep whatever their
    // ScreenPointList entry already held.
    for (int i = 0; i < s->iScreenNumVerts; ++i) {
        const POINT3D& p = s->PointList[i];
        const uint32_t st = StatusOf(p);
        if (st == (PT_PROJECTED | PT_SCREEN) || st == (PT_PROJECTED | PT_OFFSCREEN | PT_SCREEN))
            s->ScreenPointList[i] = ClampedScreenPoint(p.u / p.w, p.v / p.w);
    }
}

void CompleteReprojection(SCENE* s, const MODEL* m)
{
    // The pan tally and the ADXT offsets that RapidPan reads are zeroed on every full pass.
    s->iRapidPansTally = 0;
    s->Perspective.ADXT = s->Perspective.ADYT = s->Perspective.ADZT = 0;
    // Restoring the model counts discards the points and edges appended by the last near-plane
    // clip. Clipping must come before the divide, because it adds points that need dividing.
    s->iScreenNumVerts = m->iNumVerts;
    s->iScreenNumEdges = m->iNumEdges;
    if (s->SceneSettings & SCENE_DETAIL)
        LoadModelVectorsIntoScene(s, m);
    else
        LoadModelPointsIntoScene(s, m);
    PrepareVisibleSurfaces(s, m);
    if (!NOCLIPPING) PerformZClipping(s, m);
    PerspectiveDivide(s);
}

void RegisterModelWithScene(SCENE* s, const MODEL* m)
{
    s->iScreenNumVerts = m->iNumVerts;
    s->iScreenNumEdges = m->iNumEdges;
    s->iScreenNumPolygons = m->iNumPolygons;
    std::copy(m->EdgeList, m->EdgeList + m->iNumEdges, s->EdgeList);
    // Points start at zero coordinates with only the vertex's visible bits. The edge list is
    // copied once, so enabled and dependent states persist in the scene's copy.
    for (int i = 0; i < m->iNumVerts; ++i) s->PointList[i] = POINT3D{0, 0, 0, m->VertexList[i].visible};
    std::copy(m->PolygonList, m->PolygonList + m->iNumPolygons, s->ScenePolygonList);
}

uint32_t ScreenOutcodes(const VANTAGE& vp, sSPOINT p)
{
    uint32_t oc = 0;
    if (p.y < 0) oc |= PT_OUT_ABOVE;
    if (p.y >= vp.RESY) oc |= PT_OUT_BELOW;
    if (p.x < 0) oc |= PT_OUT_LEFT;
    if (p.x >= vp.RESX) oc |= PT_OUT_RIGHT;
    return oc;
}

// PT_SCREEN is kept, so the next pan moves this point again.
void PlaceOnScreen(SCENE* s, int i, double x, double y)
{
    sSPOINT sp = ClampedScreenPoint(x, y);
    s->ScreenPointList[i] = sp;
    const uint32_t oc = ScreenOutcodes(s->Perspective, sp);
    SetStatus(s->PointList[i], oc ? (PT_PROJECTED | PT_OFFSCREEN | PT_SCREEN | oc) : (PT_PROJECTED | PT_SCREEN));
}

// Shifts last frame's screen points by the target's move; false when the
// shift cannot be measured (a target point behind the camera).
bool RapidPan(SCENE* s)
{
    const VANTAGE& vp = s->Perspective;
    // Three world points are projected: the target, the target less its last move (DXT), and the
    // target less the ADXT offset. For example, if the target lands at 320 and the point one move
    // back at 310, dx is -10 and every point shifts 10 left.
    const int tx = TruncToInt(vp.XT), ty = TruncToInt(vp.YT), tz = TruncToInt(vp.ZT);
    int x1, y1, x2, y2, x3, y3;
    if (!WorldToScreen(&vp, &x1, &y1, tx, ty, tz) ||
        !WorldToScreen(&vp, &x2, &y2, TruncToInt(vp.XT - vp.DXT), TruncToInt(vp.YT - vp.DYT),
                       TruncToInt(vp.ZT - vp.DZT)) ||
        !WorldToScreen(&vp, &x3, &y3, TruncToInt(vp.XT - vp.ADXT), TruncToInt(vp.YT - vp.ADYT),
                       TruncToInt(vp.ZT - vp.ADZT)))
        return false;
    // The tally counts pans since the last full pass. AddModelToScene compares it with
    // iRapidPansLimit.
    ++s->iRapidPansTally;
    const double dx = double(x2) - x1, dy = double(y2) - y1;
    const double ax = double(x3) - x1, ay = double(y3) - y1;

    for (int i = 0; i < s->iScreenNumVerts; ++i) {
        const uint32_t st = StatusOf(s->PointList[i]);
        if (st != (PT_PROJECTED | PT_SCREEN) && st != (PT_PROJECTED | PT_OFFSCREEN | PT_SCREEN)) continue;
        const sSPOINT p = s->ScreenPointList[i];
        PlaceOnScreen(s, i, p.x + dx, p.y + dy);
    }

    const uint32_t layers = SceneLayers(s);
    for (int i = 0; i < s->iScreenNumPolygons; ++i) {
        POLYGONLIST& poly = s->ScenePolygonList[i];
        // An active polygon that is not clipped becomes clipped once any vertex has outcodes. An
        // active clipped one is dropped when its front vertices share an outcode.
        const bool active = poly.visible & POLY_ACTIVE, clip = poly.visible & POLY_CLIP;
        if (active && !clip) {
            for (int k = 0; k < poly.numv; ++k)
                if (Outcodes(s->PointList[poly.v[k]])) poly.visible |= POLY_CLIP;
        } else if (clip && !active) {
            if (!(poly.visible & layers) || poly.numv < 2) continue;
            // Only polygons whose every point has a projection from the last
            // full pass, and none behind the camera, can come back into view.
            uint32_t andOc = PT_OUTCODES;
            bool usable = true;
            for (int k = 0; k < poly.numv && usable; ++k) {
                const POINT3D& p = s->PointList[poly.v[k]];
                usable = Projected(p) && !Behind(p);
                andOc &= Outcodes(p);
            }
            if (!usable || andOc != 0) continue;
            for (int k = 0; k < poly.numv; ++k) {
                const int idx = poly.v[k];
                const POINT3D& p = s->PointList[idx];
                // A point without PT_SCREEN has no current screen position, so it is placed from
                // its last full projection u/w, v/w plus the ax, ay shift.
                if (!(p.visible & PT_SCREEN)) PlaceOnScreen(s, idx, p.u / p.w + ax, p.v / p.w + ay);
            }
            poly.visible |= POLY_ACTIVE;
        } else if (active && clip) {
            uint32_t andOc = PT_OUTCODES;
            bool anyFront = false;
            for (int k = 0; k < poly.numv; ++k) {
                const POINT3D& p = s->PointList[poly.v[k]];
                if (Behind(p)) continue;
                anyFront = true;
                andOc &= Outcodes(p);
            }
            if (anyFront && andOc != 0) poly.visible &= ~POLY_ACTIVE;
        }
    }
    return true;
}

}  // namespace

// The first call, with no edges yet, registers the model and reprojects it fully.
extern "C" void AddModelToScene(SCENE* s, MODEL* m, int change)
{
    if (!s || !m || !s->PointList || !s->ScreenPointList || !s->EdgeList || !s->ScenePolygonList ||
        !m->VertexList || !m->EdgeList || !m->PolygonList)
        return;
    if (s->iScreenNumEdges == 0) {
        RegisterModelWithScene(s, m);
        CompleteReprojection(s, m);
        return;
    }
    switch (change) {
        case 0:
            // With no change, a frame after pans still advances the tally. For example, with a
            // limit of 2, tally 1 becomes 2 and a full reprojection follows.
            if (s->iRapidPansTally != 0 && ++s->iRapidPansTally >= s->iRapidPansLimit) CompleteReprojection(s, m);
            break;
        case VIEW_TARGET_MOVED:
            // The view pans only while under the limit and when the shift can be measured.
            // Otherwise it is reprojected fully.
            if (s->iRapidPansTally < s->iRapidPansLimit && RapidPan(s)) break;
            CompleteReprojection(s, m);
            break;
        default:
            CompleteReprojection(s, m);
            break;
    }
}
