// The renderer's records: the one shared stadium MODEL, a scene's projected
// copy of it, and the operations that build and walk them.
#pragma once

#include <cstdint>

#include "dravo32/dravo32.h"
#include "field/3dmath.h"

extern "C" {

#define MAX_MODEL_VERTS 5000
#define MAX_MODEL_EDGES 7000
#define MAX_MODEL_POLYGONS 4000
#define MAX_POLY_VERTS 7
// A polygon that crosses the near plane gains one vertex, so the model
// takes polygons of at most this many.
#define MAX_MODEL_POLY_VERTS 6

typedef struct VERTEX3D {
    int x, y, z;       // inches
    uint32_t visible;  // layer bits 12-19 of the polygons that use it
} VERTEX3D;

// Edge action word: bits 0-3 code, 4-17 middle link, 18-31 high link.
#define EDGE_PLAIN 0
#define EDGE_DEPENDENT 8
#define EDGE_ENABLED 10
#define EDGE_CARRIER 12
#define EDGE_CODE(act) ((act) & 15u)
#define EDGE_MIDDLE(act) (((act) >> 4) & 0x3FFFu)
#define EDGE_HIGH(act) ((act) >> 18)

typedef struct EDGELIST {
    int a, b;
    uint32_t act;
} EDGELIST;

// Polygon flags.
#define POLY_ACTIVE 0x001
#define POLY_CLIP 0x002
#define POLY_NEAR 0x004
#define POLY_RELOAD 0x008
#define POLY_LAYERS 0xFF000

typedef struct POLYGONLIST {
    int e[MAX_POLY_VERTS];
    int v[MAX_POLY_VERTS];
    int material;
    int numv;
    uint32_t visible;
} POLYGONLIST;

// Point status bits.
#define PT_SCREEN 0x01
#define PT_OFFSCREEN 0x02
#define PT_BEHIND 0x04
#define PT_PROJECTED 0x08
#define PT_OUT_RIGHT 0x10
#define PT_OUT_LEFT 0x20
#define PT_OUT_BELOW 0x40
#define PT_OUT_ABOVE 0x80
#define PT_OUTCODES 0xF0

typedef struct POINT3D {
    double u, v, w;
    uint32_t visible;
} POINT3D;

typedef struct MODEL {
    VERTEX3D* VertexList;
    EDGELIST* EdgeList;
    POLYGONLIST* PolygonList;
    int iNumVerts, iNumEdges, iNumPolygons;
    int iCurrentLine, iCurrentSurface;
    int iDefaultMaterial, iDefaultVisibility, iDefaultAction;
} MODEL;

// Scene settings.
#define SCENE_LAYERS 0x000FF000u
#define SCENE_DETAIL 0x00008000u
#define SCENE_COARSE 0x00010000u
#define SCENE_DEFAULT_SETTINGS 0x080E9FF7u

typedef struct SCENE {
    POINT3D* PointList;
    sSPOINT* ScreenPointList;
    EDGELIST* EdgeList;
    POLYGONLIST* ScenePolygonList;
    int iScreenNumVerts;
    int iScreenNumEdges;  // 0 until the model is registered with the scene
    int iScreenNumPolygons;
    int iCurrentLine;
    int iCurrentSurface;
    int iRapidPansTally;
    int iRapidPansLimit;
    uint32_t SceneSettings;
    VANTAGE Perspective;
} SCENE;

// The one shared model, built while any scene lives.
FIELDAPI extern MODEL* Model;
// Polygon numbers of the carrier strips under the marks and numbers, in
// building order.
FIELDAPI extern int FldCmpPolyNum[116];

FIELDAPI int PolygonModelInit(void);
FIELDAPI int PolygonSceneInit(SCENE* scene);
FIELDAPI void PolygonSceneDiscard(SCENE* scene);
FIELDAPI void PolygonModelDiscard(void);
FIELDAPI void PolygonSceneClear(SCENE* scene);

FIELDAPI int PolygonModelAdd(int n, const VERTEX3D* vertices);
FIELDAPI int PolygonModelAddSurface(int n, const int* indices);
FIELDAPI int PolygonModelAddVertex(const VERTEX3D* vertex);
FIELDAPI void PolygonModelMoveVertex(int index, const VERTEX3D* vertex);
FIELDAPI void PolygonModelSetDefaultMaterial(int material);
FIELDAPI void PolygonModelSetDefaultVisibility(int visible);
FIELDAPI void PolygonModelSetMaterial(int material);
FIELDAPI void PolygonModelSetVisibility(int visible);
FIELDAPI int PolygonModelGetMaterial(void);
FIELDAPI uint32_t PolygonModelGetVisibility(int unused);
FIELDAPI void ReverseVertexOrder(VERTEX3D* vertices, int n);

FIELDAPI int PolygonModelFirstSurface(void);
FIELDAPI int PolygonModelNextSurface(void);
FIELDAPI int PolygonModelPreviousSurface(void);
FIELDAPI int PolygonModelCurrentSurface(void);
FIELDAPI uint32_t PolygonModelVertex(int i, VERTEX3D* out);
FIELDAPI int PolygonModelFirstLine(int out[6]);
FIELDAPI int PolygonModelNextLine(int out[6]);

FIELDAPI int PolygonSceneFirstSurface(SCENE* scene);
FIELDAPI int PolygonSceneNextSurface(SCENE* scene);
FIELDAPI int PolygonScenePreviousSurface(SCENE* scene);
FIELDAPI int PolygonSceneCurrentSurface(SCENE* scene);
FIELDAPI int PolygonSceneSurface(SCENE* scene);
FIELDAPI uint32_t PolygonSceneScreenPoint(SCENE* scene, int i, sSPOINT* out);
FIELDAPI uint32_t PolygonScenePoint(SCENE* scene, int i, POINT3D* out);
FIELDAPI int PolygonSceneGetMaterial(SCENE* scene);

FIELDAPI int iDeterminant(int a, int b, int c, int d);
FIELDAPI void iCrossProduct(const int a[3], const int b[3], int out[3]);
FIELDAPI int FrontFacingPolygon(const int p0[3], const int p1[3], const int p2[3], const int eye[3]);

// Projection of the model into a scene for one frame.
FIELDAPI void AddModelToScene(SCENE* scene, MODEL* model, int change);

}  // extern "C"
