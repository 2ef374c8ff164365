// A side's play-calling frame, its panes and their places in the control
// room; the Advice, History, Trends and Statistics panes.
#include "playpane.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "controlroom.h"
#include "debugout.h"
#include "gamesetup.h"
#include "gametask.h"
#include "playcall.h"
#include "playsel.h"
#include "referee.h"
#include "shell.h"
#include "zorbel.h"

namespace {

constexpr int kEditAdvice = 3002, kEditHistory = 3003, kEditTrends = 3004, kEditStatistics = 3005;
constexpr int kVisitorOffset = 320;

const DLGPROC kPaneProcs[PLAYCALL_PANES] = {PlaySelectDlgProc,  RosterPaneProc,    TextPaneProc,
                                            TextPaneProc,       TextPaneProc,      TextPaneProc,
                                            DepthChartPaneProc, AttributesPaneProc};

HWND ControlRoomFrame()
{
    return GetControlRoomWindow(CRPART_FRAME);
}

void ShowTab(HWND frame, PlayCallSide* side, int tab)
{
    for (int i = PANE_CALL_PLAY; i <= PANE_STATISTICS; ++i)
        if (side->hPanes[i]) ShowWindow(side->hPanes[i], i == tab ? SW_SHOW : SW_HIDE);
    for (int i : {PANE_DEPTH_CHART, PANE_ATTRIBUTES})
        if (side->hPanes[i] && IsWindowVisible(side->hPanes[i])) ShowWindow(side->hPanes[i], SW_HIDE);
    (void)frame;
    FocusPlayCallPane(side->hPanes[tab]);
}

// The frames of the games alive, for the keys that change their tabs.
std::vector<HWND> gFrames;
HHOOK gTabKeys = nullptr;

// The side whose frame holds a window, nullptr when none does.
PlayCallSide* SideOfWindow(HWND window)
{
    HWND top = window ? GetAncestor(window, GA_ROOT) : nullptr;
    return top && std::find(gFrames.begin(), gFrames.end(), top) != gFrames.end() ? SideOf(top) : nullptr;
}

// The side whose frame holds the focus.
PlayCallSide* FocusedSide()
{
    return SideOfWindow(GetFocus());
}

// Ctrl+Tab and Ctrl+Shift+Tab go from tab to tab, as in a tabbed dialog:
// the panes' own Tab goes round the controls of the pane shown.
LRESULT CALLBACK TabKeys(int code, WPARAM key, LPARAM info)
{
    constexpr LPARAM kReleased = LPARAM(1) << 31;
    if (code == HC_ACTION && key == VK_TAB && !(info & kReleased) && GetKeyState(VK_CONTROL) < 0)
        if (PlayCallSide* side = FocusedSide(); side && side->hFrame) {
            int tab = PANE_CALL_PLAY;
            while (tab < PANE_STATISTICS && !IsDlgButtonChecked(side->hFrame, IDC_FRAME_CALL_PLAY + tab))
                ++tab;
            const int tabs = PANE_STATISTICS + 1;
            tab = (tab + (GetKeyState(VK_SHIFT) < 0 ? tabs - 1 : 1)) % tabs;
            CheckRadioButton(side->hFrame, IDC_FRAME_CALL_PLAY, IDC_FRAME_LAST, IDC_FRAME_CALL_PLAY + tab);
            ShowTab(side->hFrame, side, tab);
            return 1;
        }
    return CallNextHookEx(gTabKeys, code, key, info);
}

// ---- Two people, one keyboard ----
//
// With two people calling plays, one on the keyboard and the other not, the
// keys drive the keyboard side's panes alone. The other side's panes are
// never given them (FocusPlayCallPane), and a press of the mouse there, which
// a control takes the focus with (a button keeps it while it is held, or its
// press would end with no click), hands them back once the press is over:
// to the window that had them before it, still shown and not that side's.

HHOOK gPaneMouse = nullptr;
HWND gKeysBefore = nullptr;       // where the keys were when the press began
HWND gPressedFrame = nullptr;     // the frame of the side whose pane was pressed
constexpr UINT kKeysBack = WM_APP + 1;

LRESULT CALLBACK PaneMouse(int code, WPARAM message, LPARAM info)
{
    const auto* mouse = reinterpret_cast<const MOUSEHOOKSTRUCT*>(info);
    if (code == HC_ACTION && mouse) {
        if (message == WM_LBUTTONDOWN || message == WM_LBUTTONDBLCLK || message == WM_NCLBUTTONDOWN) {
            PlayCallSide* side = SideOfWindow(mouse->hwnd);
            const bool elsewhere = PlayCallKeysElsewhere(side);
            gPressedFrame = elsewhere ? side->hFrame : nullptr;
            if (elsewhere && SideOfWindow(GetFocus()) != side) gKeysBefore = GetFocus();
        } else if ((message == WM_LBUTTONUP || message == WM_NCLBUTTONUP) && gPressedFrame) {
            // After the release has been handled (the click's command too).
            PostMessage(gPressedFrame, kKeysBack, 0, 0);
            gPressedFrame = nullptr;
        }
    }
    return CallNextHookEx(gPaneMouse, code, message, info);
}

void GiveKeysBack(PlayCallSide* side)
{
    if (SideOfWindow(GetFocus()) != side) return;
    const HWND before = gKeysBefore;
    if (before && IsWindow(before) && IsWindowVisible(before) && SideOfWindow(before) != side) {
        SetFocus(before);
        return;
    }
    // The keys had nowhere shown to go back to: the keyboard side's pane if
    // it shows, else the game view.
    PlayCallSide* other = side->sideNumber ? side - 1 : side + 1;
    for (HWND pane : other->hPanes)
        if (pane && IsWindowVisible(pane)) {
            FocusPlayCallPane(pane);
            return;
        }
    if (HWND room = ControlRoomFrame(); room && IsWindowVisible(room)) SetFocus(room);
}

void KeepFrame(HWND frame)
{
    gFrames.push_back(frame);
    if (!gTabKeys) gTabKeys = SetWindowsHookEx(WH_KEYBOARD, TabKeys, nullptr, GetCurrentThreadId());
    if (!gPaneMouse) gPaneMouse = SetWindowsHookEx(WH_MOUSE, PaneMouse, nullptr, GetCurrentThreadId());
}

void ForgetFrame(HWND frame)
{
    gFrames.erase(std::remove(gFrames.begin(), gFrames.end(), frame), gFrames.end());
    if (gPressedFrame == frame) gPressedFrame = nullptr;
    if (gFrames.empty() && gTabKeys) {
        UnhookWindowsHookEx(gTabKeys);
        gTabKeys = nullptr;
    }
    if (gFrames.empty() && gPaneMouse) {
        UnhookWindowsHookEx(gPaneMouse);
        gPaneMouse = nullptr;
        gKeysBefore = nullptr;
    }
}

// One paragraph per play, oldest first; the text is as long as the history.
std::string HistoryText(const PlayCallSide* side)
{
    const PlayCallSide* visitor = side - side->sideNumber;  // the history is kept on the visitor's half
    std::string text;
    auto* situations = visitor->hHistorySituations
                           ? static_cast<const _REFEREE*>(GlobalLock(visitor->hHistorySituations))
                           : nullptr;
    auto* plays =
        visitor->hHistoryPlays ? static_cast<const int32_t*>(GlobalLock(visitor->hHistoryPlays)) : nullptr;
    for (int i = 0; situations && plays && i < visitor->historyCount; ++i) {
        const _REFEREE& r = situations[i];
        char entry[320];
        std::snprintf(
            entry, sizeof entry,
            "Quarter: %d, Minutes: %d, Seconds: %d\r\nDown: %d, To Go %d, LOS %d\r\n"
            "Home Play: %d\r\nVisitingPlay: %d\r\nNo results available as of yet\r\n------------\r\n",
            r.nQuarter, r.nMinutes, r.nSeconds, r.nDown, r.nYardsToGo, r.nBallPosition, plays[3 * i],
            plays[3 * i + 1]);
        text += entry;
    }
    if (plays) GlobalUnlock(visitor->hHistoryPlays);
    if (situations) GlobalUnlock(visitor->hHistorySituations);
    return text;
}

void ShowAdvice(HWND pane, PlayCallSide* side)
{
    t_playdef* play = GetCoachAdvice(side);
    if (!play) return;  // no advice to give: the pane keeps its text
    _ADVICE_DATA* advice = GetAdviceBlock(side);
    HGLOBAL block = HintText(side, play, advice);
    ReleaseAdviceBlock(side, advice);
    GlobalFree(GlobalHandle(play));
    if (!block) return;
    if (auto* text = static_cast<const char*>(GlobalLock(block))) {
        SetDlgItemText(pane, kEditAdvice, text);
        GlobalUnlock(block);
    }
    GlobalFree(block);
}

}  // namespace

int CreatePlayCallPanes(PlayCallSide* side)
{
    if (!side) return 0;
    int base = side->computerPlays ? PLAYCALL_TEMPLATES_COMPUTER : PLAYCALL_TEMPLATES_HUMAN;
    HINSTANCE instance = GetShellInstance();
    LPARAM param = reinterpret_cast<LPARAM>(side);
    side->hFrame =
        CreateDialogParam(instance, MAKEINTRESOURCE(base), ControlRoomFrame(), PlayCallFrameProc, param);
    if (!side->hFrame) {
        DebugPrintf("Play calling: frame dialog %d cannot be made", base);
        return 0;
    }
    KeepFrame(side->hFrame);
    for (int i = 0; i < PLAYCALL_PANES; ++i)
        side->hPanes[i] =
            CreateDialogParam(instance, MAKEINTRESOURCE(base + 1 + i), side->hFrame, kPaneProcs[i], param);
    if (side->hPanes[PANE_CALL_PLAY]) return 1;
    DebugPrintf("Play calling: the Call Play pane %d cannot be made", base + 1);
    return 0;
}

void DestroyPlayCallPanes(PlayCallSide* side)
{
    if (!side) return;
    for (HWND& pane : side->hPanes) {
        if (pane) DestroyWindow(pane);
        pane = nullptr;
    }
    if (side->hFrame) {
        ForgetFrame(side->hFrame);
        DestroyWindow(side->hFrame);
    }
    side->hFrame = nullptr;
}

void FocusPlayCallPane(HWND pane)
{
    if (!pane || !IsWindowVisible(pane) || PlayCallKeysElsewhere(SideOf(pane))) return;
    HWND first = GetNextDlgTabItem(pane, nullptr, FALSE);
    SetFocus(first ? first : pane);
}

bool PlayCallKeysElsewhere(const PlayCallSide* side)
{
    constexpr int kKeyboard = 1;
    if (!side || side->coachKind == COACH_KIND_COMPUTER || side->controller == kKeyboard) return false;
    const PlayCallSide* other = side->sideNumber ? side - 1 : side + 1;
    return other->coachKind != COACH_KIND_COMPUTER && other->controller == kKeyboard;
}

void PlacePlayCallFrames(HWND frame, HWND reference)
{
    RECT at;
    if (!reference || !GetWindowRect(reference, &at)) return;
    if (!frame) {
        // The reference moved: both frames of the game in the room follow it.
        HWND game = GetActiveGameWindow();
        auto* calling =
            game ? reinterpret_cast<PlayCalling*>(GetGameWindowSlot(game, GAMESLOT_PLAYCALLING)) : nullptr;
        if (!calling) return;
        for (const PlayCallSide& side : calling->side)
            if (side.hFrame) PlacePlayCallFrames(side.hFrame, reference);
        return;
    }
    const PlayCallSide* side = SideOf(frame);
    int x = at.left;
    if (side && side->sideNumber == 0) {
        const PlayCallSide* home = side + 1;
        bool visitorHumanHomeComputer =
            side->coachKind != COACH_KIND_COMPUTER && home->coachKind == COACH_KIND_COMPUTER;
        if (!visitorHumanHomeComputer) x += kVisitorOffset;
    }
    SetWindowPos(frame, nullptr, x, at.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

INT_PTR CALLBACK PlayCallFrameProc(HWND frame, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_INITDIALOG) {
        SetWindowLongPtr(frame, GWLP_USERDATA, lParam);
        CheckRadioButton(frame, IDC_FRAME_CALL_PLAY, IDC_FRAME_LAST, IDC_FRAME_CALL_PLAY);
        return TRUE;
    }
    PlayCallSide* side = SideOf(frame);
    if (!side) return FALSE;
    switch (message) {
        case kKeysBack:
            GiveKeysBack(side);
            return TRUE;
        case WM_COMMAND: {
            int id = LOWORD(wParam);
            if (id >= IDC_FRAME_CALL_PLAY && id <= IDC_FRAME_LAST)
                ShowTab(frame, side, id - IDC_FRAME_CALL_PLAY);
            return TRUE;
        }
        case WM_SHOWWINDOW:
            if (wParam) PlacePlayCallFrames(frame, ControlRoomFrame());
            return FALSE;
        default:
            return FALSE;
    }
}

INT_PTR CALLBACK TextPaneProc(HWND pane, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_INITDIALOG) {
        SetWindowLongPtr(pane, GWLP_USERDATA, lParam);
        SetDlgItemText(pane, kEditHistory, "Click on 'Update' to update the game history");
        SetDlgItemText(pane, kEditTrends, "Not enough data to display trends");
        SetDlgItemText(pane, kEditStatistics, "Statistics not available yet");
        return TRUE;
    }
    PlayCallSide* side = SideOf(pane);
    if (!side || message != WM_COMMAND || LOWORD(wParam) != IDOK) return FALSE;
    if (GetDlgItem(pane, kEditAdvice)) ShowAdvice(pane, side);
    if (GetDlgItem(pane, kEditHistory)) SetDlgItemText(pane, kEditHistory, HistoryText(side).c_str());
    return TRUE;
}
