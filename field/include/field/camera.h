// Cameras and their control modes: idle, dolly and spin.
#pragma once

#include "plat/wintypes.h"

#define FIELDAPI __attribute__((visibility("default")))

extern "C" {

#define CAMERA_IDLE 0
#define CAMERA_DOLLY 1
#define CAMERA_SPIN 2

// The spin mode's orbits of the camera and its target round the field.
typedef struct SPINDEMO_VIEW {
    int ViewRadius;       // "VR" inches from the field's centre
    int TargetRadius;     // "TR"
    int TargetWidth;      // "TW" edited only
    int ViewHeight;       // "VZ"
    int TargetHeight;     // "TZ"
    int ViewSpeed;        // "VS" tenths of a degree per update
    int TargetSpeed;      // "TS"
    double Magnification; // "FS"
    double ViewAngle;     // radians, [0, 2 pi)
    double TargetAngle;
} SPINDEMO_VIEW;

typedef struct CAMERA {
    double ViewDistance;
    double Xtarget, Ytarget, Ztarget;
    double Xcamera, Ycamera, Zcamera;
    double Xn, Yn, Zn;   // written back by SetView
    double BankAngle;    // radians; not applied to the picture
    RECT RenderRect;     // inclusive
    double Magnification;
    int View;            // CAMERA_IDLE, CAMERA_DOLLY, CAMERA_SPIN
    SPINDEMO_VIEW* Control;
} CAMERA;

FIELDAPI CAMERA* InitCamera(int mode);
FIELDAPI void DestroyCamera(CAMERA* camera);
FIELDAPI void UpdateCamera(CAMERA* camera);
FIELDAPI void UpdateCameraTime(CAMERA* camera);
FIELDAPI void ChangeCamera(CAMERA* camera, int mode);
FIELDAPI const char* CameraTerm(const CAMERA* camera);
FIELDAPI void InitSpinDemoView(CAMERA* camera);
FIELDAPI void MakeSpinDemoView(CAMERA* camera);

}  // extern "C"
