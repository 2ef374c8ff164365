// The player editor (dialog 11026, "Edit Player", modal): one roster record
// edited in place, and the player's place in the depth chart.
#pragma once

#include "plat/windows.h"
#include "teamdata.h"

#define IDD_PLAYER_EDITOR 11026
#define IDC_PLAYER_NUMBER 1061
#define IDC_PLAYER_POSITION 1062
#define IDC_PLAYER_DEPTH 1063
#define IDC_PLAYER_YEAR 1064
#define IDC_PLAYER_HEIGHT 1065  // spin 1065 + k edits the record's int16 at byte 38 + 2k
#define IDC_PLAYER_LAST_SPIN 1076
#define IDC_PLAYER_NAME 1077
#define IDC_PLAYER_DEPTH_POSITION 1078

// What the team editor hands over: the record, its depth chart, and where
// the player's number stands (position -1 and depth -1 when nowhere).
struct PlayerEditRequest {
    RosterPlayer* player;
    DepthChartChunk* chart;
    int depthPosition;
    int depth;  // 1-based
};

// The first slot holding the number, -1 when none does (0 is no number).
int FindDepthSlot(const DepthChartChunk* chart, int number);
// The number of filled slots of a position, not counting the number given.
int FilledDepthSlots(const DepthChartChunk* chart, int position, int except);

// Removes the number at the slot, moving the position's later slots up:
// 1; 0 after the box when he is the only player of his position.
int RemoveFromEditedDepthChart(DepthChartChunk* chart, int slot);
// Puts the number at the slot, moving the position's later slots down; the
// position's last number drops out of the chart.
void InsertIntoEditedDepthChart(DepthChartChunk* chart, int slot, int number);
// Moves the number to the wanted slot (-1: out of the chart). 0 when the
// removal was refused and the chart is unchanged.
int MoveInDepthChart(DepthChartChunk* chart, int number, int wanted);

// Refills the depth combo for the position chosen in the depth-position
// combo: "--" (disabled) for none, else "1" up to one past the position's
// filled slots (at most its slot count), so no gap can be chosen.
void FillDepthCombo(HWND dialog);
// Moves the player to the place chosen in the two combos.
int ApplyEditedDepthChoice(HWND dialog, DepthChartChunk* chart);

// The height as feet and inches, "%d-%d".
void FormatHeight(int inches, char* out);

// Ends with 1 when the player's position group changed (the team editor
// counts its rows again), else 0. Its parameter is a PlayerEditRequest.
INT_PTR CALLBACK PlayerEditorDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// Set by the player editor's OK; the team editor clears it when saved.
extern bool TeamEditorChanged;
