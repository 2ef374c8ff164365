// pellan32: the player display. One DISPLAY per game window draws the 22
// players, the ball, their shadows and the receiver markers as animated
// sprites over the field scene (mode 1), or only keeps their animations
// running without drawing (mode 2, the week's other games).
#pragma once

#include <cstdint>

#include "field/field.h"
#include "vimbra/animate.h"

// Display modes.
#define DISPMODE_DRAWING 1
#define DISPMODE_COUNTING 2

// Background types.
#define DISPBG_NONE 0
#define DISPBG_FLAT 1
#define DISPBG_FLAT_DOUBLE 2
#define DISPBG_FIELD 4

// DISPLAY::dwFlags
#define DISPF_SHADOWS 0x1

#define DISP_MAX_ANIMSETS 100

// Object classes.
#define DOBJ_NONE 0
#define DOBJ_BALL 1
#define DOBJ_PLAYER 2

// DISPLAYOBJECT::dwFlags
#define DOF_SHOWN 0x01
#define DOF_NUMBER 0x02
#define DOF_SHADOW 0x04
#define DOF_HOLD 0x08
#define DOF_STOP_AT_LAST 0x10
#define DOF_FRAME_FEWER 0x20

// Flag requests of SetDispObject and InitDispObjects.
#define DREQ_DISP_SHOW 0x001
#define DREQ_DISP_HIDE 0x002
#define DREQ_DISP_NUMBER_ON 0x004
#define DREQ_DISP_NUMBER_OFF 0x008
#define DREQ_DISP_SHADOW_ON 0x010
#define DREQ_DISP_SHADOW_OFF 0x020
#define DREQ_DISP_HOLD_OFF 0x040
#define DREQ_DISP_HOLD_ON 0x080
#define DREQ_DISP_STOP_AT_LAST_OFF 0x100
#define DREQ_DISP_STOP_AT_LAST_ON 0x200
#define DREQ_DISP_FRAME_FEWER_ON 0x400
#define DREQ_DISP_FRAME_FEWER_OFF 0x800

// Shadow types: 0 the plain shadow, 1..6 a marker.
#define DSHADOW_PLAIN 0
#define DSHADOW_MAX_MARKER 6

// Animation numbers with a meaning of their own to the display.
#define DANIM_SHADOW 2048
#define DANIM_MARKER_BASE 2097

// ANIMID: class << 28 | animation << 16 (28 bits) | direction.
typedef DWORD ANIMID;
#define MAKE_ANIMID(cls, anim, dir) \
    ((ANIMID(cls) << 28) | ((ANIMID(anim) << 16) & 0x0FFF0000u) | (ANIMID(dir) & 0xFFu))
#define ANIMID_NONE ANIMID(0xFFFFFFFFu)
#define ANIMID_PLAYER_SHADOW ANIMID(0x28000000u)

// DISPLAYRESULT::dwStatus
#define DRES_LAST_FRAME 0x1
// What an object that is not shown reports.
#define DRES_NO_ANIMATION 0x1FF

typedef struct DISPLAYOBJECT {
    DWORD dwFlags;    // DOF_
    int nTeam;        // 0 or 1, also the colour set of its sprites
    int nNumber;      // jersey number
    int nClass;       // DOBJ_
    int nShadowType;  // 0 plain shadow, 1..6 marker
    int nAnimation;
    int nFacing;      // 0..31
    int x, y, z;      // game field coordinates, inches
    int nRelDirection;    // toward the camera, 0..255
    int nQuantDirection;  // of the sequence shown
    int bMirror;
    ANIMID idAnim;        // ANIMID_NONE for none
    int nAnimObject;      // vimbra32 anim object, -1 for none
    int nFrame;
    int nFrameCount;
} DISPLAYOBJECT;

typedef struct DISPLAYRESULT {
    DWORD dwStatus;  // DRES_LAST_FRAME
    WORD wAnimFrame; // animation in bits 0..8, frame (mod 64) in bits 9..14
} DISPLAYRESULT;

#define DRES_ANIMATION(word) ((word) & 0x1FF)
#define DRES_FRAME(word) (((word) >> 9) & 0x3F)

typedef struct DISPLAY {
    DWORD dwFlags;  // DISPF_
    int nMode;      // DISPMODE_
    ANIMLIBINST* pInst;
    int nWidth, nHeight;
    CAMERA* pCamera;  // the own camera or a lent one
    VANTAGE Vantage;  // of the camera in use
    int nBackgroundType;
    int nObjects;
    DISPLAYOBJECT* pObjects;
    DISPLAYOBJECT* pPrevObjects;
    DISPLAYRESULT* pResults;
    int nShadows;
    DISPLAYOBJECT* pShadows;
    int nAnimSets;
    int AnimSets[DISP_MAX_ANIMSETS];
    void* pBackground;  // FLATBACKGROUND for types 1 and 2, SCENE for type 4
    int nScale;         // 1, or 2 for the doubled flat background
    int bFollowBall;
    CAMERA Camera;      // the own camera
} DISPLAY;

extern "C" {

// ---- Instance, modes and background ---------------------------------------
DISPLAY* InitDisp(int width, int height, int background, int mode);
void DestroyDisp(DISPLAY* display);
int DispSetMode(DISPLAY* display, int mode, int width, int height, int unused);
int SetDispSize(DISPLAY* display, int width, int height);
int SetDispView(DISPLAY* display, int background, int width, int height);
void DispSetPaletteColors(DISPLAY* display, const RGBQUAD* table, int first, int count);
void DispDebugSetPalette(DISPLAY* display);
void DispInvalidateRect(DISPLAY* display, const RECT* rect);
void UpdateDisp(DISPLAY* display, HDC dc, const RECT* rect);
int DispDrawCallback(HDC dc, LPBITMAPINFOHEADER header, LPBYTE bits, int zBack, int zFore, int left, int top,
                     int right, int bottom, LPVOID user);

// ---- Objects and painting -------------------------------------------------
int InitDispObjects(DISPLAY* display, int count, DWORD requests);
void DestroyDispObjects(DISPLAY* display);
DWORD SetDispObject(DISPLAY* display, int index, int animation, int x, int y, int z, int facing, DWORD requests);
int SetDispObjectShadowType(DISPLAY* display, int index, int type);
int SetDispObjectNumOnJersey(DISPLAY* display, int index, int number, int show);
int PaintDispObjects(DISPLAY* display, int first, int count, DISPLAYRESULT** results);

// ---- Cameras --------------------------------------------------------------
void DispSetCameraLocation(DISPLAY* display, int location);
int DispSetCamera(DISPLAY* display, CAMERA* camera);
void DispUpdateCamera(DISPLAY* display);

}  // extern "C"
