// The score window class (the control room's score bar builds on it), the
// scoreboard class that no window uses, and the hidden message window.
#include "scorewnd.h"

#include <cstring>

#include "debugout.h"
#include "gametask.h"
#include "referee.h"
#include "shell.h"
#include "skin.h"
#include "teamdata.h"
#include "utils.h"

namespace {

// The score window's two lines of text.
RECT gScoreLines[2];
// The shell's own small score window: never created.
HWND gSmallScoreWindow = nullptr;
// The placement SetScoreWindowPlacement saves and restores, as left, top, right and bottom: at
// first a 86 by 70 window whose corner is at 10, 10.
RECT gSmallScorePlacement{10, 10, 96, 80};

// The scoreboard's picture and font.
constexpr int kScoreboardBitmap = 9908;
// Loaded by the scoreboard's WM_CREATE; while it is null, nothing paints the picture.
HGLOBAL gScoreboardBitmap = nullptr;
HFONT gScoreboardFont = nullptr;
constexpr int kTextY = 8;

// The picture's area is drawn at the same place it comes from, so painting a rectangle puts back
// that part of the background.
void PaintScoreboardPicture(HDC dc, const RECT& area)
{
    if (!gScoreboardBitmap) return;
    DisplayDIBRes(dc, area.left, area.top, area.right - area.left, area.bottom - area.top, area.left,
                  area.top, gScoreboardBitmap);
}

// A name from a team file need not end inside its field.
void ScoreboardText(HDC dc, int x, LPCSTR text, size_t field = 64)
{
    // With a field size given, strnlen stops at the end of the field, so a name with no terminator
    // is cut off there and is not read past it.
    TextOut(dc, x, kTextY, text, static_cast<int>(strnlen(text, field)));
}

// Drawn through GetDC outside WM_PAINT. The scoreboard's WM_PAINT draws only the picture, so the
// names and scores show again only when this message is sent again.
void ScoreboardTeams(HWND window)
{
    GameTask* task = GetCurrentGameTask();
    HDC dc = GetDC(window);
    SelectObject(dc, gScoreboardFont);
    SetTextColor(dc, RGB(255, 255, 0));
    SetBkMode(dc, TRANSPARENT);
    ScoreboardText(dc, 8, "*");
    // If any of these pointers is missing, only the "*" is drawn.
    if (task && task->pTeamTexts && task->pTeamTexts->home && task->pTeamTexts->visitor && task->pReferee) {
        char text[40];
        // Both names are bounded by the size of the home team's shortSchoolName array.
        const size_t field = sizeof task->pTeamTexts->home->shortSchoolName;
        ScoreboardText(dc, 20, task->pTeamTexts->visitor->shortSchoolName, field);
        ScoreboardText(dc, 276, task->pTeamTexts->home->shortSchoolName, field);
        // Score 0 is drawn at x 192, beside the visitor's name at x 20. Score 1 is drawn at x 447,
        // beside the home name at x 276; "%02d" turns 7 into "07".
        wsprintf(text, "%02d", task->pReferee->nScore[0]);
        ScoreboardText(dc, 192, text);
        wsprintf(text, "%02d", task->pReferee->nScore[1]);
        ScoreboardText(dc, 447, text);
    }
    ReleaseDC(window, dc);
}

void ScoreboardClocks(HWND window)
{
    GameTask* task = GetCurrentGameTask();
    HDC dc = GetDC(window);
    // The text is drawn with a transparent background, so the old digits are painted over with the
    // picture first. These two areas start at x 228 and 480, under the play clock and the game
    // clock.
    PaintScoreboardPicture(dc, RECT{228, 4, 258, 30});
    PaintScoreboardPicture(dc, RECT{480, 4, 526, 30});
    if (task && task->pReferee) {
        SelectObject(dc, gScoreboardFont);
        SetTextColor(dc, RGB(255, 255, 0));
        SetBkMode(dc, TRANSPARENT);
        char text[40];
        // For example, a play clock of 5 becomes ":05", and 4 minutes 7 seconds becomes " 4:07".
        wsprintf(text, ":%02d", task->pReferee->nPlayClock);
        ScoreboardText(dc, 228, text);
        wsprintf(text, "%2d:%02d", task->pReferee->nMinutes, task->pReferee->nSeconds);
        ScoreboardText(dc, 482, text);
    }
    ReleaseDC(window, dc);
}

}  // namespace

LRESULT CALLBACK ScoreWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
        case WM_SIZE: {
            RECT rc;
            GetClientRect(window, &rc);
            OffsetRect(&rc, 2, 4);
            gScoreLines[0] = rc;
            OffsetRect(&rc, 0, 18);
            gScoreLines[1] = rc;
            return 0;
        }
        case WM_PAINT: {
            PAINTSTRUCT ps;
            HDC dc = BeginPaint(window, &ps);
            // Both lines draw the shared caption buffer, which LoadShellCaption overwrites, so
            // they show whatever caption was loaded last.
            for (RECT& line : gScoreLines)
                DrawText(dc, ShellCaptionBuffer(), -1, &line, DT_SINGLELINE | DT_EXPANDTABS);
            EndPaint(window, &ps);
            return 0;
        }
        case WM_WINDOWPOSCHANGED:
            // Answered here, so a move or resize sends no WM_SIZE or WM_MOVE.
            if (auto* pos = reinterpret_cast<WINDOWPOS*>(lParam)) pos->flags |= SWP_FRAMECHANGED;
            DebugPrintf("\r\nScore Draw");
            return 0;
        default:
            return DefWindowProc(window, message, wParam, lParam);
    }
}

LRESULT CALLBACK ScoreboardWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
        // After this break the message goes on to SkinWndProc. The font is made only once and is
        // kept for every later window.
        case WM_CREATE:
            gScoreboardBitmap = LoadDIBRes(GetShellInstance(), MAKEINTRESOURCE(kScoreboardBitmap));
            if (gScoreboardBitmap)
                NormalizeColorTableRes(static_cast<LPBITMAPINFOHEADER>(LockResource(gScoreboardBitmap)));
            if (!gScoreboardFont)
                gScoreboardFont =
                    CreateFont(18, 10, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                               CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, "LiquidCrystal");
            break;
        case WM_PAINT: {
            PAINTSTRUCT ps;
            HDC dc = BeginPaint(window, &ps);
            RECT client;
            GetClientRect(window, &client);
            PaintScoreboardPicture(dc, client);
            EndPaint(window, &ps);
            return 0;
        }
        case WM_SCOREBOARD_TEAMS:
            ScoreboardTeams(window);
            return 0;
        case WM_SCOREBOARD_CLOCKS:
            ScoreboardClocks(window);
            return 0;
        default:
            break;
    }
    return SkinWndProc(window, message, wParam, lParam);
}

LRESULT CALLBACK MessageWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Returning 0 lets the window's creation go on.
    if (message == WM_CREATE) return 0;
    return DefWindowProc(window, message, wParam, lParam);
}

void SetScoreWindowPlacement(int flag)
{
    // Nothing happens while there is no window. A nonzero flag moves the window to the saved
    // placement; zero saves where the window is now.
    if (!gSmallScoreWindow) return;
    if (flag)
        MoveWindow(gSmallScoreWindow, gSmallScorePlacement.left, gSmallScorePlacement.top,
                   gSmallScorePlacement.right - gSmallScorePlacement.left,
                   gSmallScorePlacement.bottom - gSmallScorePlacement.top, TRUE);
    else
        GetWindowRect(gSmallScoreWindow, &gSmallScorePlacement);
}

int CreateMessageWindow()
{
    // Pop-up with a caption; never shown.
    constexpr DWORD kStyle = 0x80c02000;
    HWND window = CreateWindowEx(0, LoadShellCaption(IDS_MESSAGE_CLASS), "", kStyle, 0, 0, 200, 180,
                                 GetMainWindow(), nullptr, GetShellInstance(), nullptr);
    // The handle is stored even when it is null; the return value tells whether the window was
    // made.
    SetShellMessageWindow(window);
    return window ? 1 : 0;
}
