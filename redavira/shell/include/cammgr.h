// The camera manager: the registry of named game cameras. It owns one field
// CAMERA for the whole process and moves it every drawn frame from the game
// engine's state: each named camera combines a position, a target and a
// zoom behaviour with a parameter record, and the point looked at is
// smoothed over the last 20 frames.
#pragma once

#include <cstdint>

#include "brennic/brennic.h"
#include "field/camera.h"

struct DISPLAY;

// Return codes.
enum {
    CAMMGR_OK = 0,
    CAMMGR_EXISTS = -1,
    CAMMGR_BAD_INDEX = -2,
    CAMMGR_LIST_FULL = -3,
    CAMMGR_NO_MEMORY = -4,
    CAMMGR_NO_BEHAVIOUR = -5,
    CAMMGR_NO_CAMERA = -6,
    CAMMGR_BAD_SELECTION = -7,
    CAMMGR_NULL = -8,
    CAMMGR_EMPTY_NAME = -9,
    CAMMGR_NOT_FOUND = -10
};

// Behaviour kinds.
enum { CAMKIND_POSITION = 0, CAMKIND_TARGET = 1, CAMKIND_ZOOM = 2 };

#define CAMERA_NAME_SIZE 24
// "Leave unchanged" in a parameter record.
#define CAMPARAM_KEEP 2000000000
#define CAMSELECTOR_KEEP (-1)

struct CameraParams {
    int32_t nSelector[2];  // player indexes 0..21
    int32_t nParam[6];     // the behaviours read the last three as x, y, z
    double dZoom;
};
// The x, y and z parameters.
#define CAMPARAM_X 3
#define CAMPARAM_Y 4
#define CAMPARAM_Z 5

typedef void (*CAMERAPOINTPROC)(GameEngineState* state, CameraParams* params, double* x, double* y, double* z);
typedef void (*CAMERAZOOMPROC)(GameEngineState* state, CameraParams* params, double* zoom);

struct CameraBehaviour {
    char szName[CAMERA_NAME_SIZE];
    int32_t nKind;  // CAMKIND_
    union {
        CAMERAPOINTPROC pfnPoint;  // kinds 0 and 1
        CAMERAZOOMPROC pfnZoom;    // kind 2
    };
};

struct CameraEntry {
    char szName[CAMERA_NAME_SIZE];
    CameraParams Params;
    CAMERAPOINTPROC pfnPosition;
    CAMERAPOINTPROC pfnTarget;
    CAMERAZOOMPROC pfnZoom;
};

// ---- Set-up and lists -----------------------------------------------------
int InitCameraManager(int maxCameras, int maxBehaviours);
int AddCameraBehaviour(int kind, const char* name, CAMERAPOINTPROC callback);
int AddCameraBehaviour(int kind, const char* name, CAMERAZOOMPROC callback);
int AddGameCamera(const char* name, const char* positionBehaviour, const char* targetBehaviour,
                  const char* zoomBehaviour, CameraParams* params);
int GetGameCameraCount();
int GetCameraBehaviourCount();

// ---- Lookup and selection -------------------------------------------------
int FindGameCamera(const char* name);
int FindCameraBehaviour(const char* name, int kind);
int SelectGameCamera(const char* name);
int SelectGameCameraIndex(int index);
int GetCurrentCameraIndex();
CameraEntry* GetGameCamera(int index);
CameraBehaviour* GetCameraBehaviour(int index);

// ---- Editing --------------------------------------------------------------
int InitCameraParams(CameraParams* params);
int SetCurrentCameraParams(CameraParams* params);
int SetNamedCameraParams(const char* name, CameraParams* params);
int SetIndexedCameraParams(int index, CameraParams* params);
int SetCurrentCameraCallbacks(CAMERAPOINTPROC position, CAMERAPOINTPROC target, CAMERAZOOMPROC zoom);
int SetNamedCameraCallbacks(const char* name, CAMERAPOINTPROC position, CAMERAPOINTPROC target, CAMERAZOOMPROC zoom);
int SetIndexedCameraCallbacks(int index, CAMERAPOINTPROC position, CAMERAPOINTPROC target, CAMERAZOOMPROC zoom);
int SetCurrentCameraBehaviours(const char* position, const char* target, const char* zoom);
int SetCameraBehaviours(const char* cameraName, const char* position, const char* target, const char* zoom);
int SetIndexedCameraBehaviours(int index, const char* position, const char* target, const char* zoom);
int SetOffenseDefenseEnds(int side);

// ---- Per frame and game ---------------------------------------------------
int UpdateGameCamera(GameEngineState* state, CAMERA* camera, int direction);
int GetCameraTarget(double* x, double* y, double* z);
void ResetCameraSmoothing(int ignored, int primed);
int GetCameraPlayPhase();
// The picture's direction sign (1 or -1) of the frame being updated: the
// behaviours that place the camera relative to the play turn with it.
int GetCameraDirection();
int SmoothCameraTarget(int* x, int* y, int* z);
// The manager's own camera (NULL when it could not be made).
CAMERA* GetManagerCamera();
int AttachCameraToDisp(DISPLAY* display, CAMERA* camera, int width, int height);
