// The Call Play pane: a human side filters its play list by kind, hash mark
// and yardage, looks at the plays in diagrams and calls one.
#pragma once

#include "plat/windows.h"

struct PBK_REF;
struct PlayCallSide;
struct t_playdef;

#define IDC_PLAY_LIST 1200
#define IDC_PLAY_SCROLL 1218
#define IDC_PLAY_ROLE 1219  // "Home:  Call Offensive Play"
#define IDC_PLAY_VIEW_FIRST 1250
#define IDC_SHOW_PLAYS 1256
#define IDC_PLAY_TIMEOUT 3006
#define IDC_PLAY_HINT 3007
#define IDC_CALL_PLAY 3008
#define PLAY_VIEWS_MAX 6
#define PLAY_FILTER_BOXES 10

struct PlayFilterBox {
    int id;
    int bit;
};
// "Run", "Pass", "Option", "Special", "Right", "Middle", "Left", "Short",
// "Medium", "Long".
extern const PlayFilterBox PlayFilterBoxes[PLAY_FILTER_BOXES];

// A play passes when its kind, one of its hash marks and its yardage class
// are all in the filter.
bool PlayPassesFilter(const t_playdef* play, int filter);
// Whether a special-teams play suits a kickoff for its side: the kicking side
// (kind 0, the offence list) kicks off the tee or onside; the receiving side
// (kind 1) has a returner and lines up at the free-kick distance.
bool PlayFitsKickoff(const t_playdef* play, int kind);
// Empties the list box and adds the names of the list's plays that pass, in
// playbook order, selecting the first; at a kickoff only the plays that suit
// it, or the whole list when the playbook has none. The number of plays in
// the list.
int FillPlayListBox(PBK_REF* playbook, int kind, int filter, HWND listBox, bool kickoff = false);
// The first list row the views show for a selection: the views stay filled
// when the list is long enough, and the row is never before the first.
int FirstShownRow(int selection, int count, int views);
// The pane's number of views: 6 when a computer coach plays, else 3.
int CountPlayViews(HWND dialog);
// List box alone (0), or the views and their scroll bar.
void ShowPlayViews(HWND dialog, int show);
void FillPlayViews(HWND dialog, PlayCallSide* side);
// "Call Offensive Play" or "Call Defensive Play" by the side's role ("Call
// Kickoff Play" or "Call Kick Return Play" at a kickoff), as the caption and,
// after the side's name, in the pane's role label.
void SetPlayCallCaption(HWND dialog, const PlayCallSide* side);
// A play is asked of the side: the demo's automatic pick may act for it.
void ClearDemoPick(const PlayCallSide* side);
// Refills the side's Call Play pane for its role now (and for its part in a
// kickoff while one is asked of it).
void RefreshPlayList(PlayCallSide* side);
// The Call Play pane (the side as creation parameter).
INT_PTR CALLBACK PlaySelectDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
