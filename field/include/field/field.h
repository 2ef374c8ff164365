// field: the stadium drawn in 3D into 8-bit pictures.
#pragma once

#include "field/3dmath.h"
#include "field/3dmodel.h"
#include "field/camera.h"

extern "C" {

FIELDAPI SCENE* InitScene(void);
FIELDAPI void DestroyScene(SCENE* scene);
// Draws the stadium from the camera into the picture's bits, within the
// camera's render rectangle.
FIELDAPI void RenderScene(const BITMAPINFO* dib, void* bits, CAMERA* camera, SCENE* scene);
FIELDAPI uint32_t GetSceneSetting(SCENE* scene, uint32_t bits);
FIELDAPI uint32_t SetSceneSetting(SCENE* scene, uint32_t bits);
FIELDAPI uint32_t ResetSceneSetting(SCENE* scene, uint32_t bits);
// Trades detail for speed when a frame took longer than its budget.
FIELDAPI void RenderRate(SCENE* scene, int budgetMs, int takenMs);

}  // extern "C"
