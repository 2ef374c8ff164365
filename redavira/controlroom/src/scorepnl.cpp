// The detail score panel: both teams' logos, names and scores, the side in
// possession, the down, the ball position, the quarter and the clocks, in the
// scoreboard face over the panels' board. It keeps no copy of the game's
// figures: every drawing reads the records of the game in the room.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <utility>

#include "gamesetup.h"
#include "gametask.h"
#include "palette.h"
#include "panels.h"
#include "referee.h"
#include "teamdata.h"
#include "utils.h"

namespace {

constexpr int kLogoWidth = SMLG_WIDTH;
constexpr int kLogoHeight = SMLG_HEIGHT;
// Upper bound on a short name's length in DrawName; strnlen stops here if no terminator comes
// first.
constexpr int kShortNameBytes = 32;
constexpr int kNameX = 60;
constexpr COLORREF kYellow = RGB(255, 255, 0);

void Text(HDC dc, int x, int y, const char* text)
{
    TextOut(dc, x, y, text, int(std::strlen(text)));
}

// The game whose figures show: the one given, else the room's.
HWND GameOf(WPARAM given)
{
    // A zero wParam, as OnPaint passes, means the game now in the control room, which may itself
    // be null.
    auto game = reinterpret_cast<HWND>(given);
    return game ? game : GetControlRoomWindow(CRPART_GAME);
}

}  // namespace

BEGIN_MESSAGE_MAP(DetailScorePanel, ControlRoomPanel)
ON_WM_CREATE()
ON_WM_PAINT()
ON_MESSAGE(WM_GAME_REDRAW_ALL, DrawScores)
ON_MESSAGE(WM_GAME_REDRAW_CLOCK, DrawClocks)
END_MESSAGE_MAP()

DetailScorePanel::~DetailScorePanel()
{
    if (m_hBackground) FreeResource(m_hBackground);
}

int DetailScorePanel::OnCreate(LPCREATESTRUCT cs)
{
    if (ControlRoomPanel::OnCreate(cs) == -1) return -1;
    CRect client;
    GetClientRect(&client);
    // Box tops follow the client height. For a height of 200, v = 88/4 + 39 = 61 and h = 80 + 61 -
    // 1 = 140. Each box is 48 by 40, and OnPaint draws the logos at their tops.
    const int v = (client.Height() - 112) / 4 + 39;
    const int h = (client.Height() - 40) / 2 + v - 1;
    m_visitorBox.SetRect(8, v, 56, v + 40);
    m_homeBox.SetRect(8, h, 56, h + 40);

    m_hBackground = LoadPanelBoard(m_hWnd, "SCORE");
    LoadTeamLogos();

    char face[128] = {};
    LoadString(GetShellInstance() ? GetShellInstance() : AfxGetInstanceHandle(), 612, face, sizeof face);
    // The font is 18 high and 12 wide. DrawName narrows it from that width when a name is too
    // long.
    m_font.CreateFont(18, 12, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 5, face);
    return 0;
}

void DetailScorePanel::OnPaint()
{
    CPaintDC paint(this);
    HDC dc = paint.m_hDC;
    if (!dc) return;
    const CRect client = DrawPanelPicture(m_hWnd, dc, m_hBackground, 1);
    HGDIOBJ pen = SelectObject(dc, GetStockObject(BLACK_PEN));
    HGDIOBJ brush = SelectObject(dc, GetStockObject(BLACK_BRUSH));
    // The dividers mirror OnCreate's layout. For a height of 200 they fall at y 40 and 120, with
    // the visitor box (61) between them and the home box (140) below.
    const int lower = (client.Height() - 40) / 2 + 40;
    for (int y : {40, lower}) {
        MoveToEx(dc, 0, y, nullptr);
        LineTo(dc, client.Width(), y);
    }
    // The previous pen and brush go back before the paint DC is released.
    SelectObject(dc, pen);
    SelectObject(dc, brush);
    if (m_logos.visitor)
        DisplayDIBMem(dc, 10, m_visitorBox.top, kLogoWidth, kLogoHeight, 0, 0, m_logos.visitor);
    if (m_logos.home) DisplayDIBMem(dc, 10, m_homeBox.top, kLogoWidth, kLogoHeight, 0, 0, m_logos.home);
    // The text goes over the picture just drawn, through a separate DC from TextDC.
    DrawScores(0, 0);
}

// Returns a window DC set up for yellow transparent text in the panel's font and the master
// palette. The caller must ReleaseDC it.
HDC DetailScorePanel::TextDC()
{
    HDC dc = ::GetDC(m_hWnd);
    if (!dc) return nullptr;
    SelectMasterPalette(dc);
    if (m_font.m_hObject) SelectObject(dc, m_font.m_hObject);
    SetBkMode(dc, TRANSPARENT);
    SetBkColor(dc, RGB(0, 0, 0));
    SetTextColor(dc, kYellow);
    return dc;
}

// A short name (it ends at its terminator or at the end of its field) in
// the scoreboard face, narrowed as far as it must be to show whole in the
// width right of the logo: at 12 pixels a letter only eight fit.
void DetailScorePanel::DrawName(HDC dc, int y, const char* name, int width)
{
    const int length = int(strnlen(name, kShortNameBytes));
    SIZE size{};
    GetTextExtentPoint32(dc, name, length, &size);
    HFONT narrow = nullptr;
    if (size.cx > width && length > 0) {
        LOGFONT face{};
        if (m_font.m_hObject && GetObject(m_font.m_hObject, sizeof face, &face)) {
            // Scales the width by how far the name overflows. A 240-pixel name in a 150-pixel
            // field at width 12 gets 12*150/240 = 7, and never less than 5.
            face.lfWidth = std::max(5, int(face.lfWidth) * width / int(size.cx));
            narrow = CreateFontIndirect(&face);
        }
    }
    HGDIOBJ old = narrow ? SelectObject(dc, narrow) : nullptr;
    TextOut(dc, kNameX, y, name, length);
    // The old font is reselected before the narrow one is deleted, because a font still selected
    // in a DC must not be deleted.
    if (narrow) {
        SelectObject(dc, old);
        DeleteObject(narrow);
    }
}

LRESULT DetailScorePanel::DrawScores(WPARAM given, LPARAM)
{
    HDC dc = TextDC();
    if (!dc) return 0;
    HWND game = GameOf(given);
    if (!game) {
        ::ReleaseDC(m_hWnd, dc);
        return 1;
    }
    auto* referee = reinterpret_cast<const _REFEREE*>(GetGameWindowSlot(game, GAMESLOT_REFEREE));
    auto* texts = reinterpret_cast<const TeamTexts*>(GetGameWindowSlot(game, GAMESLOT_TEAMTEXTS));
    const int v = m_visitorBox.top, h = m_homeBox.top;
    if (texts) {
        CRect client;
        GetClientRect(&client);
        const std::pair<const TeamTextChunk*, int> names[] = {{texts->visitor, v}, {texts->home, h}};
        // Each name gets the width from kNameX to two pixels short of the right edge.
        for (const auto& [team, y] : names)
            if (team) DrawName(dc, y, team->shortSchoolName, client.Width() - kNameX - 2);
    }
    if (referee) {
        char text[32];
        // Score 0 belongs to the visitor and is drawn in the visitor box; score 1 is the home
        // team's. A possession value other than 0 or 1 draws no mark.
        std::snprintf(text, sizeof text, "%02d", referee->nScore[0]);
        Text(dc, 60, v + 15, text);
        std::snprintf(text, sizeof text, "%02d", referee->nScore[1]);
        Text(dc, 60, h + 15, text);
        if (referee->nPossession == 0) Text(dc, 50, v, "*");
        if (referee->nPossession == 1) Text(dc, 50, h, "*");
        std::snprintf(text, sizeof text, "%1.1d", referee->nDown);
        Text(dc, 15, 20, text);
        // %3.3d pads to three digits, so a ball position of 25 shows as 025.
        std::snprintf(text, sizeof text, "%3.3d", referee->nBallPosition);
        Text(dc, 50, 20, text);
        std::snprintf(text, sizeof text, "%1.1d", referee->nQuarter);
        Text(dc, 135, 20, text);
    }
    ::ReleaseDC(m_hWnd, dc);
    // The clocks are drawn next from the same referee record; DrawClocks returns at once when
    // there is none.
    DrawClocks(0, reinterpret_cast<LPARAM>(referee));
    return 1;
}

LRESULT DetailScorePanel::DrawClocks(WPARAM, LPARAM lParam)
{
    auto* referee = reinterpret_cast<const _REFEREE*>(lParam);
    if (!referee) return 0;
    HDC dc = TextDC();
    if (!dc) return 0;
    char text[32];
    std::snprintf(text, sizeof text, ":%02d", referee->nSeconds);
    Text(dc, 25, 0, text);
    std::snprintf(text, sizeof text, "%2d:%02d", referee->nMinutes, referee->nSeconds);
    Text(dc, 75, 0, text);
    ::ReleaseDC(m_hWnd, dc);
    return 1;
}
