// The control room as the rest of the program sees it: plain functions that
// reach the one control-room frame by part code and command code, bring a
// game in and take it out again, broadcast to the switchable panels and play
// the game's sound effects.
#pragma once

#include "brennic/brennic.h"
#include "plat/windows.h"

struct GameSetup;

// Modes of the control room (the kind of game in it).
enum ControlRoomMode {
    CRMODE_NONE = 0,
    CRMODE_EXHIBITION = 1,  // also the user's own season game
    CRMODE_SEASON = 2,      // a week game watched from its tile
    CRMODE_PRACTICE = 3,
    CRMODE_HIGHLIGHT = 4
};

// Part codes of GetControlRoomWindow.
enum ControlRoomPart {
    CRPART_FRAME = 1,
    CRPART_GAME = 100,
    CRPART_HOME_COACH = 200,
    CRPART_VISITOR_COACH = 201,
    CRPART_SCORE_BAR = 300,
    CRPART_COMMAND_BAR = 400,
    CRPART_SLOT0 = 500,
    CRPART_SLOT1 = 501,
    CRPART_SLOT2 = 502
};

// Targets and codes of ControlRoomCommand.
enum {
    CRTARGET_FRAME = 1,
    CRTARGET_DEFINE_CAMERAS = 510,

    CRCMD_CREATE_CHILDREN = 1000,
    CRCMD_REPLACE_PANEL = 1010,
    CRCMD_SHOW = 1020,
    CRCMD_HIDE = 1030,
    CRCMD_SHOW_PANEL = 1040,
    CRCMD_MOVE = 1050,
    CRCMD_CREATE_GAME_HOST = 1060,
    CRCMD_ATTACH_GAME = 1070,
    CRCMD_DETACH_GAME = 1080,
    CRCMD_DESTROY_GAME = 1090,
    CRCMD_SET_MODE = 1100,
    CRCMD_SET_LINK_FLAGS = 1110
};

// The panel types a slot can show.
enum PanelType {
    PANEL_RADAR = 600,
    PANEL_VCR = 601,
    PANEL_QUICK_CAMERA = 602,
    PANEL_DEFINE_CAMERA = 603,
    PANEL_STADIUM_VISION = 604,
    PANEL_QUICK_STATS = 605,
    PANEL_DETAIL_SCORE = 606,
    PANEL_GAME_SCORE = 607,
    PANEL_SET_BALL = 608
};
#define PANEL_TYPE_FIRST PANEL_RADAR
#define PANEL_TYPE_LAST PANEL_SET_BALL

// The frame posts this to itself (and the main window sends it) to move the
// frame's top-left to the point lParam points at.
#define WM_CONTROLROOM_MOVE (WM_USER + 101)

HWND GetControlRoomWindow(int part);
// The shell's loops offer the room each key first: F6 among the panels and
// the dialog keyboard inside them. 1 when the room took it.
int TranslateControlRoomKey(MSG* msg);
// Drawn over the game's picture once it has been shown in a window: the
// yellow frame of the room's game view while it has the keys, as a panel
// shows it in its border. Nothing for any other window.
void DrawGameViewKeys(HWND view, HDC dc);
int ControlRoomCommand(int target, int code, WPARAM a, LPARAM b);
void UpdateRadarPanels(GameEngineState* state);
void PlayStadiumVision(LPCSTR file);
void SetQuickStatsLine(int line, LPCSTR text);
void StartQuickStatsTransition(int transition, int layout);

int InitSoundEffects();
int LoadSoundEffect(int key);
int ReleaseSoundEffects();
int PlaySoundEffect(int key);
int StopSoundEffect(int key);

// 1 when the game is in the frame and running.
int SetControlRoom(GameSetup* setup, HWND window, int mode);
// 1 when the game has left; 0 when the user chose Cancel.
int LeaveControlRoom(int quiet);

// The game in the frame: its mode (0 when none) and window (kept after it
// leaves).
extern int gControlRoomMode;
extern HWND gControlRoomGameWindow;

// Field-view drawing, camera switching and panel names.
struct CAMERA;
struct SCENE;
extern CAMERA* gPreviewCamera;
extern SCENE* gPreviewScene;
// Raster-library draw callbacks (right and bottom exclusive); they return 1.
int RadarDrawCallback(HDC dc, LPBITMAPINFOHEADER header, LPBYTE bits, int back, int front, int left, int top,
                      int right, int bottom, LPVOID user);
int PreviewDrawCallback(HDC dc, LPBITMAPINFOHEADER header, LPBYTE bits, int back, int front, int left,
                        int top, int right, int bottom, LPVOID user);
int PrepareSceneAndCamera(CAMERA** camera, SCENE** scene);
int SwitchCameraByCommand(int command);
// Upper-cases the text in place; -1 when it names no panel type.
int PanelTypeFromName(char* text);
int PanelTypeName(int type, char* buffer);
// The VCR keys' replay request: action 0 stop, 1 rewind, 2 reverse play, 3
// play, 4 fast forward, with the pause and slow keys' states. No replay
// plays yet; the last request is kept, with how many there have been.
void ReplayAction(int action, int pause, int slow);
struct ReplayRequest {
    int action = -1;
    int pause = 0;
    int slow = 0;
    unsigned count = 0;
};
const ReplayRequest& LastReplayRequest();
