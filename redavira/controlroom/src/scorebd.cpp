// The score bar: the scoreboard picture with the school names, scores,
// possession mark, down and distance, quarter and the two clocks. While a
// game is in the control room it is the game task's message window. Its
// window class gives it a device context of its own, so the palette, colours
// and font chosen at creation stay for every later drawing.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "frame.h"
#include "gamesetup.h"
#include "gametask.h"
#include "palette.h"
#include "referee.h"
#include "rules.h"
#include "shell.h"
#include "teamdata.h"
#include "utils.h"

namespace {

constexpr int kTextY = 8;
constexpr int kScoreBarPicture = 9908;

enum : int {
    kVisitorMarkX = 8,
    kVisitorNameX = 20,
    kVisitorScoreX = 192,
    kPlayClockX = 228,
    kHomeMarkX = 268,
    kHomeNameX = 276,
    kHomeScoreX = 447,
    kGameClockX = 482,
    kDownX = 528,
    kQuarterX = 588
};

// The patches of the picture copied back over old text.
struct Patch {
    int x, y, width, height;
};
constexpr Patch kDownPatch{528, 4, 70, 26};
constexpr Patch kClockPatches[] = {{229, 4, 26, 26}, {482, 4, 42, 26}};

void Text(HDC dc, int x, const char* text)
{
    TextOut(dc, x, kTextY, text, int(std::strlen(text)));
}

// A short school name ends at its terminator or at the end of its field.
void Name(HDC dc, int x, const TeamTextChunk* team)
{
    if (team)
        TextOut(dc, x, kTextY, team->shortSchoolName,
                int(strnlen(team->shortSchoolName, sizeof team->shortSchoolName)));
}

}  // namespace

BEGIN_MESSAGE_MAP(ScoreBar, CWnd)
ON_WM_CREATE()
ON_WM_PAINT()
ON_WM_DESTROY()
ON_MESSAGE(WM_GAME_REDRAW_ALL, OnRedrawAll)
ON_MESSAGE(WM_GAME_REDRAW_CLOCK, OnRedrawClock)
END_MESSAGE_MAP()

int ScoreBar::OnCreate(LPCREATESTRUCT cs)
{
    if (CWnd::OnCreate(cs) == -1) return -1;
    m_hPicture =
        LoadRoomPicture(m_hWnd, MAKEINTRESOURCE(kScoreBarPicture), "SB",
                        "Cannot Load Bitmap For ScoreBoard: 0:0", "Cannot Load Bitmap For ScoreBoard: 0:1");
    m_pPicture = m_hPicture ? static_cast<LPBITMAPINFOHEADER>(LockResource(m_hPicture)) : nullptr;

    HDC dc = ::GetDC(m_hWnd);
    if (!dc) {
        MessageBox(m_hWnd, "Cannot Get Device Context for Score Board: 0:2", "SB", MB_ICONEXCLAMATION);
        return 0;
    }
    SelectMasterPalette(dc);
    SetBkMode(dc, TRANSPARENT);
    SetBkColor(dc, RGB(0, 0, 0));
    SetTextColor(dc, RGB(255, 255, 0));
    // The game clock's widest time within its patch, before the down.
    if (CreateScoreFont(m_font, dc, "88:88", kDownX - kGameClockX - 4)) SelectObject(dc, m_font.m_hObject);
    ::ReleaseDC(m_hWnd, dc);
    return 0;
}

void ScoreBar::Patch(HDC dc, int x, int y, int width, int height)
{
    if (m_hPicture && m_pPicture) DisplayDIBRes(dc, x, y, width, height, x, y, m_hPicture);
}

// A kickoff and a try have no down: the bar says which they are ("Kickoff"
// would run into the quarter). A finished game has no next play, whatever
// the record holds for one (a kickoff after a try at the end).
std::string ScoreBarDown(const _REFEREE& referee)
{
    if (referee.nGameState == GAMESTATE_GAME_OVER) return "";
    if (referee.nPlayContext == PLAYCONTEXT_KICKOFF) return "Kick";
    if (referee.nPlayContext == PLAYCONTEXT_TRY) return "Try";
    char text[32];
    std::snprintf(text, sizeof text, "%1d & %2d", referee.nDown, referee.nYardsToGo);
    return text;
}

// A finished game reads final where the quarter stood, as the week's tiles
// do; before the game's first snap (the coin toss) it is the first quarter.
std::string ScoreBarQuarter(const _REFEREE& referee)
{
    if (referee.nGameState == GAMESTATE_GAME_OVER) return "F";
    char text[32];
    std::snprintf(text, sizeof text, "%d Q", std::max(1, int(referee.nQuarter)));
    return text;
}

LRESULT ScoreBar::OnRedrawAll(WPARAM wParam, LPARAM)
{
    // The game asks for this after every play: a command-bar list left open
    // would float over the Call Play pane that comes next.
    if (gControlRoomFrame && gControlRoomFrame->m_pCommandBar) gControlRoomFrame->m_pCommandBar->CloseLists();
    HDC dc = ::GetDC(m_hWnd);
    if (!dc) return 0;
    SelectMasterPalette(dc);
    CRect client;
    GetClientRect(&client);
    Patch(dc, 0, 0, client.Width(), client.Height());
    // Without a game the bar shows the bare scoreboard.
    auto game = reinterpret_cast<HWND>(wParam);
    if (!game) game = GetControlRoomWindow(CRPART_GAME);
    if (!game) {
        ::ReleaseDC(m_hWnd, dc);
        return 1;
    }
    auto* referee = reinterpret_cast<_REFEREE*>(GetGameWindowSlot(game, GAMESLOT_REFEREE));
    auto* texts = reinterpret_cast<TeamTexts*>(GetGameWindowSlot(game, GAMESLOT_TEAMTEXTS));
    if (texts) {
        Name(dc, kHomeNameX, texts->home);
        Name(dc, kVisitorNameX, texts->visitor);
    }
    if (referee) {
        char text[32];
        Patch(dc, kDownPatch.x, kDownPatch.y, kDownPatch.width, kDownPatch.height);
        std::snprintf(text, sizeof text, "%02d", referee->nScore[1]);
        Text(dc, kHomeScoreX, text);
        std::snprintf(text, sizeof text, "%02d", referee->nScore[0]);
        Text(dc, kVisitorScoreX, text);
        Text(dc, referee->nPossession == 1 ? kHomeMarkX : kVisitorMarkX, "*");
        Text(dc, kDownX, ScoreBarDown(*referee).c_str());
        Text(dc, kQuarterX, ScoreBarQuarter(*referee).c_str());
    }
    ::ReleaseDC(m_hWnd, dc);
    OnRedrawClock(0, reinterpret_cast<LPARAM>(referee));
    return 1;
}

LRESULT ScoreBar::OnRedrawClock(WPARAM, LPARAM lParam)
{
    auto* referee = reinterpret_cast<const _REFEREE*>(lParam);
    HDC dc = ::GetDC(m_hWnd);
    if (!dc) return 0;
    if (!referee) {
        ::ReleaseDC(m_hWnd, dc);
        return 0;
    }
    for (const auto& p : kClockPatches) Patch(dc, p.x, p.y, p.width, p.height);
    char text[32];
    std::snprintf(text, sizeof text, ":%02d", referee->nPlayClock);
    Text(dc, kPlayClockX, text);
    std::snprintf(text, sizeof text, "%2d:%02d", referee->nMinutes, referee->nSeconds);
    Text(dc, kGameClockX, text);
    ::ReleaseDC(m_hWnd, dc);
    return 1;
}

void ScoreBar::OnPaint()
{
    ValidateRect(nullptr);
    OnRedrawAll(0, 0);
}

void ScoreBar::OnDestroy()
{
    CWnd::OnDestroy();
    if (m_hPicture) FreeResource(m_hPicture);
    m_hPicture = nullptr;
    m_pPicture = nullptr;
}
