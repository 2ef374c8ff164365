// The week's other games (11009): every game of the current week runs at
// once in a tile of its own, a game window with its own game task that draws
// no field, only both teams, their scores, the quarter and the clock. A tile
// can be taken into the control room ("Jump In") and comes back to its place.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "controlroom.h"
#include "gamesetup.h"
#include "gametask.h"
#include "mainwnd.h"
#include "referee.h"
#include "rules.h"
#include "seasonenv.h"
#include "seasonscreens.h"
#include "seasonviews.h"
#include "shell.h"
#include "skin.h"
#include "teamdata.h"
#include "utils.h"
#include "views.h"

namespace {

constexpr COLORREF kTileFill = 0x808080;
constexpr COLORREF kTileText = 0xE2E2;
constexpr int kLogoX = 29, kLogoTop = 2;
constexpr int kRankX = 2, kNameX = 76;
// Between the name, the score and the period or clock.
constexpr int kGap = 5, kRightMargin = 3;
constexpr int kTopLineY = 10, kBottomMargin = 10;

struct WeekState {
    HWND dialog = nullptr;
    HWND opener = nullptr;
    SeasonInfo* info = nullptr;
    SeasonTeam* teams = nullptr;
    int week = 0;
    int firstGame = 0;
    std::vector<HWND> tiles;
    HWND scrollBar = nullptr;
    int selected = -1;
    int scroll = 0;
    int running = 1;
    bool started = false;
    TeamLogoCache logos;
};

WeekState gWeek;

int TileIndex(HWND tile)
{
    for (size_t i = 0; i < gWeek.tiles.size(); ++i)
        if (gWeek.tiles[i] == tile) return int(i);
    return -1;
}

const SeasonGame* TileGame(HWND tile)
{
    const int index = TileIndex(tile);
    if (!gWeek.info || !gWeek.info->games || index < 0) return nullptr;
    return &gWeek.info->games[gWeek.firstGame + index];
}

bool HasTask(HWND tile)
{
    return tile && FindGameTask(tile) != nullptr;
}

void PlaceTile(HWND tile)
{
    const int b = TileIndex(tile), s = gWeek.scroll;
    if (b < 0 || GetParent(tile) != gWeek.dialog) return;
    if (b >= s && b < s + WEEK_TILES_SHOWN) {
        const int x = ((b - s) % 2) * WEEK_TILE_WIDTH + WEEK_TILES_LEFT;
        const int y = ((b - s) / 2) * WEEK_TILE_HEIGHT + WEEK_TILES_TOP;
        MoveWindow(tile, x, y, WEEK_TILE_WIDTH, WEEK_TILE_HEIGHT, TRUE);
    } else {
        MoveWindow(tile, 0, 0, 0, 0, TRUE);
    }
}

void SizeAllTiles()
{
    for (HWND tile : gWeek.tiles) SendMessage(tile, WM_SIZE, 0, 0);
}

HFONT TileFont(HWND tile)
{
    HFONT* skin = GetSkinFontSlot();
    if (skin && *skin) return *skin;
    HWND dialog = GetParent(tile);
    return dialog ? reinterpret_cast<HFONT>(SendMessage(dialog, WM_GETFONT, 0, 0)) : nullptr;
}

// The tile's colours, selected or not, into the device context.
COLORREF TileColours(HWND tile, HDC dc)
{
    SelectMasterPalette(dc);
    SetBkMode(dc, TRANSPARENT);
    const bool selected = TileIndex(tile) == gWeek.selected && gWeek.selected >= 0;
    SetTextColor(dc, selected ? GetSysColor(COLOR_HIGHLIGHTTEXT) : kTileText);
    return selected ? GetSysColor(COLOR_HIGHLIGHT) : kTileFill;
}

// Text at x on the line, over a patch of the tile's fill up to the next
// field, so a redraw in place leaves nothing of the old text.
void TileText(HDC dc, int x, int right, int y, int height, COLORREF fill, const char* text,
              UINT align = DT_LEFT)
{
    RECT patch{x, y, right, y + height};
    HBRUSH brush = CreateSolidBrush(fill);
    FillRect(dc, &patch, brush);
    DeleteObject(brush);
    DrawText(dc, text, -1, &patch, align | DT_TOP | DT_SINGLELINE | DT_NOPREFIX);
}

// The two lines of a tile, and its fields measured in the tile's font: the
// period and the clock at the right edge, the score before them, the name
// up to the score.
struct TileLines {
    int top, bottom, height;
    int scoreLeft, scoreRight, clockLeft, right;
};

int TextWidth(HDC dc, const char* text)
{
    SIZE size{};
    GetTextExtentPoint32(dc, text, int(std::strlen(text)), &size);
    return int(size.cx);
}

TileLines Lines(HWND tile, HDC dc)
{
    TEXTMETRIC metrics{};
    GetTextMetrics(dc, &metrics);
    RECT client;
    GetClientRect(tile, &client);
    TileLines lines{};
    lines.height = std::max(int(metrics.tmHeight), 1);
    lines.top = kTopLineY;
    lines.bottom = client.bottom - lines.height - kBottomMargin;
    lines.right = client.right - kRightMargin;
    lines.clockLeft = lines.right - TextWidth(dc, "00:00");
    lines.scoreRight = lines.clockLeft - kGap;
    lines.scoreLeft = lines.scoreRight - TextWidth(dc, "000");
    return lines;
}

const _REFEREE* TileReferee(HWND tile)
{
    return HasTask(tile) ? reinterpret_cast<const _REFEREE*>(GetGameWindowSlot(tile, GAMESLOT_REFEREE))
                         : nullptr;
}

// A game the season has already recorded runs no task: its tile shows the
// stored final.
const SeasonGame* PlayedTileGame(HWND tile)
{
    const SeasonGame* game = TileGame(tile);
    return game && game->state == SEASON_GAME_PLAYED ? game : nullptr;
}

int StoredPoints(const int32_t (&words)[5])
{
    int total = 0;
    for (int32_t w : words) total += w;
    return total;
}

// The visitor's score is the engine's first, the home team's its second.
void DrawScores(HWND tile, HDC dc, const TileLines& lines, COLORREF fill)
{
    const _REFEREE* referee = TileReferee(tile);
    const SeasonGame* played = referee ? nullptr : PlayedTileGame(tile);
    if (!referee && !played) return;
    char text[16];
    std::snprintf(text, sizeof text, "%d", referee ? referee->nScore[0] : StoredPoints(played->visitorScore));
    TileText(dc, lines.scoreLeft, lines.scoreRight, lines.top, lines.height, fill, text, DT_RIGHT);
    std::snprintf(text, sizeof text, "%d", referee ? referee->nScore[1] : StoredPoints(played->homeScore));
    TileText(dc, lines.scoreLeft, lines.scoreRight, lines.bottom, lines.height, fill, text, DT_RIGHT);
}

void DrawPeriodAndClock(HWND tile, HDC dc, const TileLines& lines, COLORREF fill)
{
    const _REFEREE* referee = TileReferee(tile);
    if (!referee && !PlayedTileGame(tile)) return;
    char text[16];
    GetPeriodName(!referee || referee->nGameState == GAMESTATE_GAME_OVER ? 5 : referee->nQuarter, text);
    TileText(dc, lines.clockLeft, lines.right, lines.top, lines.height, fill, text, DT_RIGHT);
    std::snprintf(text, sizeof text, "%d:%02d", referee ? referee->nMinutes : 0,
                  referee ? referee->nSeconds : 0);
    TileText(dc, lines.clockLeft, lines.right, lines.bottom, lines.height, fill, text, DT_RIGHT);
}

// Redraws in place what the game changes: the scores, the period and the
// clock, whichever of the game's two messages came. The period can change
// with no clock message after it: a game whose clock reached 0:00 during its
// last play ends after the play with the clock standing still, and only the
// score message follows.
void RedrawTileGame(HWND tile)
{
    if (!IsWindowVisible(tile)) return;
    HDC dc = GetDC(tile);
    HGDIOBJ font = SelectObject(dc, TileFont(tile));
    const COLORREF fill = TileColours(tile, dc);
    const TileLines lines = Lines(tile, dc);
    DrawScores(tile, dc, lines, fill);
    DrawPeriodAndClock(tile, dc, lines, fill);
    SelectObject(dc, font);
    ReleaseDC(tile, dc);
}

void RepaintTile(int index)
{
    if (index < 0 || index >= int(gWeek.tiles.size())) return;
    InvalidateRect(gWeek.tiles[size_t(index)], nullptr, TRUE);
    UpdateWindow(gWeek.tiles[size_t(index)]);
}

void StartTile(HWND tile, const SeasonGame& game, bool& all)
{
    GameSetup* setup = BuildSeasonGameSetup(&game, gWeek.teams);
    if (!setup) {
        all = false;
        return;
    }
    // InitGameObjects says why when it refuses; the tile then shows its
    // teams without a game.
    if (!InitGameObjects(tile, setup, 0)) {
        SetGameWindowSlot(tile, GAMESLOT_SETUP, 0);
        GlobalFree(GlobalHandle(setup));
        all = false;
        return;
    }
    if (!CreateGameTask(tile, FRAMEMODE_TILE)) {
        FreeGameObjects(tile);
        SetGameWindowSlot(tile, GAMESLOT_SETUP, 0);
        GlobalFree(GlobalHandle(setup));
        all = false;
        return;
    }
    RunGameTask(tile);
}

// A tile's game that has reached its end goes into the season's schedule,
// unless that game was already played (the user's own, say). The tile's
// set-up names the game, so a schedule changed meanwhile takes nothing.
void RecordTileResult(HWND tile)
{
    const _REFEREE* referee = TileReferee(tile);
    const auto* setup = reinterpret_cast<const GameSetup*>(GetGameWindowSlot(tile, GAMESLOT_SETUP));
    const int index = TileIndex(tile);
    SeasonInfo* info = gWeek.info;
    if (!referee || referee->nGameState != GAMESTATE_GAME_OVER || !setup || index < 0 || !info ||
        !info->games || gWeek.firstGame + index >= GetSeasonGameCount(info))
        return;
    SeasonGame& game = info->games[gWeek.firstGame + index];
    if (game.state == SEASON_GAME_PLAYED || game.week != setup->nSeasonWeek ||
        game.visitor != setup->nVisitorTeam || game.home != setup->nHomeTeam)
        return;
    SetSeasonGameResult(&game, referee->nScore[0], referee->nScore[1]);
}

void CloseWeekGames(HWND dialog)
{
    StopWeekGames(dialog);
    ShowWindow(dialog, SW_HIDE);
    DestroyWindow(dialog);
}

INT_PTR CALLBACK WeekGamesDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (ViewPaletteMessage(dialog, message, wParam)) return FALSE;
    switch (message) {
        case WM_INITDIALOG:
            gWeek.dialog = dialog;
            CreateWeekTiles(dialog);
            StartWeekGames(dialog);
            return TRUE;
        case WM_COMMAND:
            switch (LOWORD(wParam)) {
                case IDC_WEEK_JUMP_IN: {
                    if (gWeek.selected < 0 || gWeek.selected >= int(gWeek.tiles.size())) return TRUE;
                    HWND tile = gWeek.tiles[size_t(gWeek.selected)];
                    if (!HasTask(tile)) return TRUE;
                    // The dialog waits hidden while its game is in the room.
                    if (SetControlRoom(nullptr, tile, CRMODE_SEASON)) ShowWindow(dialog, SW_HIDE);
                    return TRUE;
                }
                case IDC_WEEK_PAUSE:
                    if (gWeek.running) {
                        PauseWeekGames(dialog);
                        SetDlgItemText(dialog, IDC_WEEK_PAUSE, "&Resume");
                    } else {
                        ResumeWeekGames(dialog);
                        SetDlgItemText(dialog, IDC_WEEK_PAUSE, "&Pause");
                    }
                    return TRUE;
                case IDCANCEL:
                    CloseWeekGames(dialog);
                    return TRUE;
            }
            break;
        case WM_VSCROLL:
            if (reinterpret_cast<HWND>(lParam) == gWeek.scrollBar && gWeek.scrollBar) {
                ScrollWeekTiles(dialog, LOWORD(wParam));
                return TRUE;
            }
            break;
        case WM_WEEK_TAKE_TILE: {
            HWND tile = reinterpret_cast<HWND>(lParam);
            if (TileIndex(tile) < 0) return TRUE;
            if (GetParent(tile) != dialog) SetParent(tile, dialog);
            SendMessage(tile, WM_SIZE, 0, 0);
            ShowWindow(tile, SW_SHOW);
            ShowWindow(dialog, SW_SHOW);
            // Watching stopped every game; unless the week is paused they
            // all go on, the watched one among them.
            if (gWeek.running) ResumeWeekGames(dialog);
            return TRUE;
        }
        case WM_DESTROY: {
            // Games still running lose their windows with the dialog.
            if (gWeek.started) StopWeekGames(dialog);
            HWND opener = gWeek.opener;
            gWeek.logos.Free();
            gWeek.tiles.clear();
            gWeek.tiles.shrink_to_fit();
            gWeek.scrollBar = nullptr;
            gWeek.dialog = gWeek.opener = nullptr;
            gWeek.selected = -1;
            gWeek.scroll = 0;
            gWeek.running = 1;
            ShowViewOpener(opener);
            return TRUE;
        }
    }
    return FALSE;
}

}  // namespace

HWND OpenWeekGamesDialog(HWND owner, SeasonInfo* info, SeasonTeam* teams)
{
    if (gWeek.dialog) return gWeek.dialog;
    gWeek.info = info;
    gWeek.teams = teams;
    return OpenView(owner, IDD_WEEK_GAMES, WeekGamesDlgProc, WEEK_GAMES_CAPTION_BITMAP, &gWeek.opener);
}

HWND GetWeekGamesWindow()
{
    return gWeek.dialog;
}

void CreateWeekTiles(HWND dialog)
{
    gWeek.tiles.clear();
    gWeek.scroll = 0;
    gWeek.selected = -1;
    const SeasonInfo* info = gWeek.info;
    if (!info || !info->games) return;
    gWeek.week = GetCurrentSeasonWeek(info);
    const int games = GetSeasonGameCount(info);
    int first = 0;
    while (first < games && info->games[first].week != gWeek.week) ++first;
    int count = 0;
    while (first + count < games && info->games[first + count].week == gWeek.week) ++count;
    gWeek.firstGame = first;
    // The caption strip says only "WEEK'S GAMES": the label says which.
    char name[32];
    std::snprintf(name, sizeof name, "Week %d", gWeek.week + 1);
    SetDlgItemText(dialog, IDC_WEEK_NAME, name);

    char className[64] = "GAME_WNDCLASS";
    LoadString(GetShellInstance(), IDS_GAME_CLASS, className, sizeof className);
    HINSTANCE instance = GetModuleHandle(nullptr);
    for (int b = 0; b < count; ++b) {
        HWND tile = CreateWindow(className, "", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, 0, 0, 0, 0, dialog,
                                 reinterpret_cast<HMENU>(intptr_t(b)), instance, nullptr);
        if (!tile) break;
        SetWindowLongPtr(tile, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(GameTileWndProc));
        gWeek.tiles.push_back(tile);
    }
    count = int(gWeek.tiles.size());
    if (count > WEEK_TILES_SHOWN) {
        gWeek.scrollBar = CreateWindow("scrollbar", "", WS_CHILD | WS_VISIBLE | SBS_VERT, WEEK_SCROLL_LEFT,
                                       WEEK_TILES_TOP, GetSystemMetrics(SM_CXVSCROLL), WEEK_SCROLL_HEIGHT,
                                       dialog, reinterpret_cast<HMENU>(intptr_t(count)), instance, nullptr);
        if (gWeek.scrollBar) SetScrollRange(gWeek.scrollBar, SB_CTL, 0, count - WEEK_TILES_SHOWN, TRUE);
    }
    SizeAllTiles();
}

int StartWeekGames(HWND dialog)
{
    const int count = int(gWeek.tiles.size());
    if (count == 0) return 1;
    // A week of more games than can run at once is refused whole, before any
    // game is set up.
    if (!CheckGameTaskRoom(dialog, count)) return 0;
    HCURSOR cursor = SetCursor(LoadCursor(nullptr, IDC_WAIT));
    bool all = true;
    for (int b = 0; b < count; ++b) {
        // A played game keeps its result; it is not played again.
        const SeasonGame& game = gWeek.info->games[gWeek.firstGame + b];
        if (game.state != SEASON_GAME_PLAYED) StartTile(gWeek.tiles[size_t(b)], game, all);
    }
    gWeek.started = true;
    SetCursor(cursor ? cursor : LoadCursor(nullptr, IDC_ARROW));
    if (!all)
        SeasonMessage("Week's Games",
                      "Some of this week's games could not be set up; their tiles show no score.");
    return all ? 1 : 0;
}

void StopWeekGames(HWND)
{
    for (HWND tile : gWeek.tiles) {
        if (!HasTask(tile)) continue;
        RecordTileResult(tile);
        StopGameTask(tile);
        DeleteGameTask(tile);
        FreeGameObjects(tile);
    }
    gWeek.started = false;
}

void PauseWeekGames(HWND)
{
    for (HWND tile : gWeek.tiles)
        if (HasTask(tile)) StopGameTask(tile);
    gWeek.running = 0;
}

void ResumeWeekGames(HWND)
{
    for (HWND tile : gWeek.tiles)
        if (HasTask(tile)) RunGameTask(tile);
    gWeek.running = 1;
}

void ScrollWeekTiles(HWND, int code)
{
    const int count = int(gWeek.tiles.size());
    const int last = std::max(count - WEEK_TILES_SHOWN, 0);
    int s = gWeek.scroll;
    switch (code) {
        case SB_LINEUP:
            s -= 2;
            break;
        case SB_LINEDOWN:
            s = count < s + 12 ? last : s + 2;
            break;
        case SB_PAGEUP:
            s -= WEEK_TILES_SHOWN;
            break;
        case SB_PAGEDOWN:
            s = count < s + 20 ? last : s + WEEK_TILES_SHOWN;
            break;
        case SB_TOP:
            s = 0;
            break;
        case SB_BOTTOM:
            s = last;
            break;
        default:
            return;
    }
    gWeek.scroll = std::clamp(s, 0, last);
    if (gWeek.scrollBar) SetScrollPos(gWeek.scrollBar, SB_CTL, gWeek.scroll, TRUE);
    SizeAllTiles();
}

void GetPeriodName(int period, char* out)
{
    static const char* const kNames[] = {"", "1st", "2nd", "3rd", "4th", " F "};
    std::strcpy(out, period >= 0 && period <= 5 ? kNames[period] : "");
}

void PaintGameTile(HWND tile, HDC dc, const RECT* rect)
{
    HGDIOBJ font = SelectObject(dc, TileFont(tile));
    const COLORREF fill = TileColours(tile, dc);
    const TileLines lines = Lines(tile, dc);
    HBRUSH brush = CreateSolidBrush(fill);
    FillRect(dc, rect, brush);
    DeleteObject(brush);
    HBRUSH frame = CreateSolidBrush(kTileText);
    FrameRect(dc, rect, frame);
    DeleteObject(frame);

    const SeasonGame* game = TileGame(tile);
    if (game) {
        const SeasonTeam* visitor = ViewTeamByKey(gWeek.teams, game->visitor);
        const SeasonTeam* home = ViewTeamByKey(gWeek.teams, game->home);
        if (HGLOBAL logo = gWeek.logos.Get(visitor))
            DrawGlobalDIBRGB(dc, kLogoX, kLogoTop, SMLG_WIDTH, SMLG_HEIGHT, 0, 0, logo);
        if (HGLOBAL logo = gWeek.logos.Get(home))
            DrawGlobalDIBRGB(dc, kLogoX, rect->bottom / 2, SMLG_WIDTH, SMLG_HEIGHT, 0, 0, logo);
        const struct {
            const SeasonTeam* team;
            int key, y;
        } sides[] = {{visitor, game->visitor, lines.top}, {home, game->home, lines.bottom}};
        for (const auto& side : sides) {
            char text[80];
            std::snprintf(text, sizeof text, "#%d", GetTeamStatRank(side.key, gWeek.week));
            TileText(dc, kRankX, kLogoX, side.y, lines.height, fill, text);
            if (side.team) {
                char name[sizeof side.team->name + 1] = {};
                std::memcpy(name, side.team->name, sizeof side.team->name);
                TileText(dc, kNameX, lines.scoreLeft - kGap, side.y, lines.height, fill, name);
            }
        }
        DrawScores(tile, dc, lines, fill);
        DrawPeriodAndClock(tile, dc, lines, fill);
    }
    SelectObject(dc, font);
}

LRESULT GameTileWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
        case WM_PAINT: {
            PAINTSTRUCT ps;
            HDC dc = BeginPaint(window, &ps);
            RECT client;
            GetClientRect(window, &client);
            PaintGameTile(window, dc, &client);
            EndPaint(window, &ps);
            return 0;
        }
        case WM_ERASEBKGND:
            return 1;
        case WM_SIZE: {
            // Placing the tile sizes it again; the second notice changes nothing.
            static bool placing = false;
            if (placing) return 0;
            placing = true;
            PlaceTile(window);
            placing = false;
            return 0;
        }
        case WM_LBUTTONDOWN: {
            const int previous = gWeek.selected;
            gWeek.selected = TileIndex(window);
            RepaintTile(previous);
            RepaintTile(gWeek.selected);
            return 0;
        }
        case WM_GAME_REDRAW_ALL:
        case WM_GAME_REDRAW_CLOCK:
            RedrawTileGame(window);
            return 0;
        case WM_NCDESTROY: {
            auto* setup = reinterpret_cast<GameSetup*>(GetGameWindowSlot(window, GAMESLOT_SETUP));
            if (setup) {
                SetGameWindowSlot(window, GAMESLOT_SETUP, 0);
                GlobalFree(GlobalHandle(setup));
            }
            break;
        }
    }
    return SkinWndProc(window, message, wParam, lParam);
}

int GetWeekTileCount()
{
    return int(gWeek.tiles.size());
}

HWND GetWeekTile(int index)
{
    return index >= 0 && index < int(gWeek.tiles.size()) ? gWeek.tiles[size_t(index)] : nullptr;
}

int GetWeekScrollPosition()
{
    return gWeek.scroll;
}

int GetSelectedWeekTile()
{
    return gWeek.selected;
}
