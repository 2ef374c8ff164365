// A human side's play-calling frame and its eight panes: Call Play, Roster,
// Advice, History, Trends, Statistics, the depth chart and a player's
// attributes.
#pragma once

#include "plat/windows.h"

struct PlayCallSide;

#define PLAYCALL_TEMPLATES_HUMAN 11014
#define PLAYCALL_TEMPLATES_COMPUTER 11035
#define IDC_FRAME_CALL_PLAY 3000
#define IDC_FRAME_LAST 3005
#define IDC_ROSTER_GRID 1300
#define IDC_SUBSTITUTE 1301
#define IDC_ATTRIBUTES 1302
// Sent to the depth-chart and attributes panes with the selected player's
// depth text in lParam.
#define WM_SHOWPLAYER (WM_USER + 301)

enum {
    PANE_CALL_PLAY = 0,
    PANE_ROSTER,
    PANE_ADVICE,
    PANE_HISTORY,
    PANE_TRENDS,
    PANE_STATISTICS,
    PANE_DEPTH_CHART,
    PANE_ATTRIBUTES
};

// The frame (hidden) and its panes from templates 11035 on when a computer
// coach plays, else 11014 on; owner the control-room frame when there is
// one. 0 when the frame or its Call Play pane cannot be made.
int CreatePlayCallPanes(PlayCallSide* side);
void DestroyPlayCallPanes(PlayCallSide* side);
// Moves a frame to the reference window's top-left corner; the visitor's
// beside the home side's when both are human. Without a frame, both frames
// of the active game's play calling.
void PlacePlayCallFrames(HWND frame, HWND reference);

// A pane just shown takes the keyboard on its first stop, unless its side's
// keys are elsewhere.
void FocusPlayCallPane(HWND pane);
// Two people calling plays, one on the keyboard and this side not: the keys
// are the other side's alone, and this side's panes never keep them.
bool PlayCallKeysElsewhere(const PlayCallSide* side);

INT_PTR CALLBACK PlayCallFrameProc(HWND, UINT, WPARAM, LPARAM);
INT_PTR CALLBACK RosterPaneProc(HWND, UINT, WPARAM, LPARAM);
INT_PTR CALLBACK DepthChartPaneProc(HWND, UINT, WPARAM, LPARAM);
INT_PTR CALLBACK AttributesPaneProc(HWND, UINT, WPARAM, LPARAM);
INT_PTR CALLBACK TextPaneProc(HWND, UINT, WPARAM, LPARAM);
