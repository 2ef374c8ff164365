// Scenes: creating and destroying them with the shared stadium model, the
// settings word, adaptive quality and the render pass itself.
#include "field/field.h"
#include "internal.h"

namespace {

// This is the number of live scenes sharing the global Model. The first scene builds the model and
// the last one to go frees it.
int SceneryCount = 0;

void FreeModel()
{
    PolygonModelDiscard();
    FreeLocked(Model);
    Model = nullptr;
    FreeFieldPicture();
}

}  // namespace

extern "C" SCENE* InitScene(void)
{
    auto* scene = static_cast<SCENE*>(AllocLocked(sizeof(SCENE)));
    if (!scene) return nullptr;
    if (SceneryCount == 0) {
        Model = static_cast<MODEL*>(AllocLocked(sizeof(MODEL)));
        if (!Model || !MakeField(Model)) {
            FreeModel();
            FreeLocked(scene);
            return nullptr;
        }
    }
    // The count rises before PolygonSceneInit. A failure then goes through DestroyScene, whose
    // decrement balances it and frees the model when this was the only scene.
    ++SceneryCount;
    if (!PolygonSceneInit(scene)) {
        DestroyScene(scene);
        return nullptr;
    }
    return scene;
}

extern "C" void DestroyScene(SCENE* scene)
{
    if (!scene || SceneryCount == 0) return;
    PolygonSceneDiscard(scene);
    FreeLocked(scene);
    if (--SceneryCount == 0) FreeModel();
}

extern "C" void RenderScene(const BITMAPINFO* dib, void* bits, CAMERA* camera, SCENE* scene)
{
    if (!dib || !bits || !camera || !scene || !scene->PointList || !Model) return;
    // SetView's change code lets AddModelToScene choose between a pan and a full reprojection.
    const int change = SetView(camera, &scene->Perspective);
    if (PolygonModelFirstSurface() == 0) return;
    AddModelToScene(scene, Model, change);

    const RECT& rr = camera->RenderRect;
    sSPOINT pts[30];
    // The loop ends on iCurrentSurface, not n, and n is overwritten with the polygon's vertex
    // count.
    for (int n = PolygonSceneFirstSurface(scene); scene->iCurrentSurface < scene->iScreenNumPolygons;
         n = PolygonSceneNextSurface(scene)) {
        const POLYGONLIST& poly = scene->ScenePolygonList[scene->iCurrentSurface];
        n = poly.numv;
        for (int k = 0; k < n; ++k) pts[k] = scene->ScreenPointList[poly.v[k]];
        // Only polygons flagged POLY_CLIP are cut to the render rectangle, and n may change.
        if (poly.visible & POLY_CLIP) ClipToRect(rr.left, rr.top, rr.right, rr.bottom, pts, &n);
        // The low byte of the material is the fill colour.
        sFILLPOLY fill{poly.material & 0xFF, 0};
        FillConvexPoly(&dib->bmiHeader, bits, pts, n, FILL_SOLID, &fill);
    }
}

extern "C" uint32_t GetSceneSetting(SCENE* scene, uint32_t bits) { return scene ? scene->SceneSettings & bits : 0; }

extern "C" uint32_t SetSceneSetting(SCENE* scene, uint32_t bits)
{
    if (scene) scene->SceneSettings |= bits;
    return bits;
}

extern "C" uint32_t ResetSceneSetting(SCENE* scene, uint32_t bits)
{
    if (scene) scene->SceneSettings &= ~bits;
    return ~bits;
}

extern "C" void RenderRate(SCENE* scene, int budgetMs, int takenMs)
{
    if (!scene) return;
    // A slow frame first raises the pan limit up to 2, then trades detail for coarse. A fast frame
    // lowers the limit to 0, then brings detail back. An exact match changes nothing.
    if (takenMs > budgetMs) {
        if (scene->iRapidPansLimit < 2)
            ++scene->iRapidPansLimit;
        else if (scene->SceneSettings & SCENE_DETAIL)
            scene->SceneSettings ^= SCENE_DETAIL | SCENE_COARSE;
    } else if (takenMs < budgetMs) {
        if (scene->iRapidPansLimit > 0)
            --scene->iRapidPansLimit;
        else if (scene->SceneSettings & SCENE_COARSE)
            scene->SceneSettings ^= SCENE_DETAIL | SCENE_COARSE;
    }
}
