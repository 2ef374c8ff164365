// The view set-up: a CAMERA turned into a projection state, and the
// transforms that use it.
#pragma once

#include "field/camera.h"

#define FIELDAPI __attribute__((visibility("default")))

extern "C" {

// Projection state, written by SetView. Matrices act on a row: (x, y, z, 1) x M.
typedef struct VANTAGE {
    double XPC, YPC, ZPC;     // camera position
    double DXPC, DYPC, DZPC;  // its move at the last SetView
    double XT, YT, ZT;        // target
    double DXT, DYT, DZT;     // its move at the last SetView
    double ADXT, ADYT, ADZT;  // its moves since the last full reprojection
    double DXN, DYN, DZN;     // unit view-plane normal, camera toward target
    double DXUP, DYUP, DZUP;  // view-up, unit, at right angles to the normal
    double CM[4][3];          // world to camera
    double QM[4][3];          // camera to screen
    double TM[4][3];          // world to screen
    double VIEW_DEPTH;
    double CAMARA_DIST;
    double FIELDX, FIELDY;
    double RESX, RESY;
    double W_CLIP_INSET;
} VANTAGE;

// Change bits of SetView.
#define VIEW_TARGET_MOVED 1
#define VIEW_SIZE_CHANGED 2
#define VIEW_CAMERA_MOVED 4
#define VIEW_DEGENERATE (-1)

FIELDAPI int SetView(CAMERA* camera, VANTAGE* vantage);
FIELDAPI int WorldToScreen(const VANTAGE* vantage, int* sx, int* sy, int x, int y, int z);
FIELDAPI void WorldToCamera(const VANTAGE* vantage, double* u, double* v, double* w, int x, int y, int z);
FIELDAPI void CameraToScreen(const VANTAGE* vantage, int* sx, int* sy, double u, double v, double w);
FIELDAPI int WorldToScreenZSquare(const VANTAGE* vantage, int x, int y, int z);
FIELDAPI int WorldToScreenZ(const VANTAGE* vantage, int x, int y, int z);

}  // extern "C"
