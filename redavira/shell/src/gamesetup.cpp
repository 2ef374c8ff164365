// A game's objects on its game window, its palette, and the game window's
// procedure.
#include "gamesetup.h"

#include "brennic/brennic.h"
#include "controlroom.h"
#include "debugout.h"
#include "dispfeed.h"
#include "display/display.h"
#include "gametask.h"
#include "mainwnd.h"
#include "ombrek.h"
#include "playcall.h"
#include "rules.h"
#include "shell.h"
#include "skin.h"
#include "teamdata.h"
#include "utils.h"

namespace {

// Passed to InitDispObjects together with kDisplayRequests when the player display is built.
constexpr int kDisplayObjects = 23;
constexpr DWORD kDisplayRequests = 17;
constexpr int kFieldBackground = 4;
// Width and height that WM_GETMINMAXINFO pins the game window to, as its maximized size and as
// both its smallest and largest tracking size.
constexpr int kGameWindowSize[2] = {600, 440};

// The objects of one game while they are being built or torn down.
struct GameObjects {
    // Each field mirrors one GAMESLOT of the game window; ReadSlots and WriteSlots move the whole
    // set between this struct and the window in one go.
    GameSetup* setup = nullptr;
    DISPLAY* display = nullptr;
    GameEngineState* engine = nullptr;
    HGLOBAL coach = nullptr;
    PlayCalling* calling = nullptr;
    _REFEREE* referee = nullptr;
    TeamTexts* texts = nullptr;
    DisplayState* displayState = nullptr;
};

// A null window makes GetGameWindowSlot return 0 for every slot, so the result is then all null.
GameObjects ReadSlots(HWND window)
{
    GameObjects o;
    o.setup = reinterpret_cast<GameSetup*>(GetGameWindowSlot(window, GAMESLOT_SETUP));
    o.display = reinterpret_cast<DISPLAY*>(GetGameWindowSlot(window, GAMESLOT_DISPLAY));
    o.engine = reinterpret_cast<GameEngineState*>(GetGameWindowSlot(window, GAMESLOT_ENGINE));
    o.coach = reinterpret_cast<HGLOBAL>(GetGameWindowSlot(window, GAMESLOT_COACH));
    o.calling = reinterpret_cast<PlayCalling*>(GetGameWindowSlot(window, GAMESLOT_PLAYCALLING));
    o.referee = reinterpret_cast<_REFEREE*>(GetGameWindowSlot(window, GAMESLOT_REFEREE));
    o.texts = reinterpret_cast<TeamTexts*>(GetGameWindowSlot(window, GAMESLOT_TEAMTEXTS));
    o.displayState = reinterpret_cast<DisplayState*>(GetGameWindowSlot(window, GAMESLOT_DISPLAYSTATE));
    return o;
}

// All eight slots are written, nulls included, so writing a cleared struct also clears the
// window's slots.
void WriteSlots(HWND window, const GameObjects& o)
{
    SetGameWindowSlot(window, GAMESLOT_SETUP, reinterpret_cast<LONG_PTR>(o.setup));
    SetGameWindowSlot(window, GAMESLOT_DISPLAY, reinterpret_cast<LONG_PTR>(o.display));
    SetGameWindowSlot(window, GAMESLOT_ENGINE, reinterpret_cast<LONG_PTR>(o.engine));
    SetGameWindowSlot(window, GAMESLOT_COACH, reinterpret_cast<LONG_PTR>(o.coach));
    SetGameWindowSlot(window, GAMESLOT_PLAYCALLING, reinterpret_cast<LONG_PTR>(o.calling));
    SetGameWindowSlot(window, GAMESLOT_REFEREE, reinterpret_cast<LONG_PTR>(o.referee));
    SetGameWindowSlot(window, GAMESLOT_TEAMTEXTS, reinterpret_cast<LONG_PTR>(o.texts));
    SetGameWindowSlot(window, GAMESLOT_DISPLAYSTATE, reinterpret_cast<LONG_PTR>(o.displayState));
}

// Frees in the game's order; the playbooks go last, once the coach that
// borrows them is shut down.
void ReleaseObjects(GameObjects& o)
{
    // The playbooks are read out of the play-calling record before FreePlayCalling runs, because
    // that record is gone by the time they are closed at the end.
    PBK_REF* playbooks[2] = {};
    if (o.calling)
        for (int s = 0; s < 2; ++s) playbooks[s] = o.calling->side[s].playbook;
    if (o.engine) GameDestroy(o.engine);
    if (o.display) DestroyDisp(o.display);
    if (o.calling) FreePlayCalling(o.calling);
    if (o.coach) ShutdownGameCoach(o.coach);
    if (o.referee) FreeReferee(o.referee);
    if (o.texts) FreeTeamTexts(o.texts);
    if (o.displayState) FreeDisplayState(o.displayState);
    for (PBK_REF* playbook : playbooks)
        if (playbook) ClosePlaybook(playbook);
    // Every object pointer is reset to null but the setup survives, so a following WriteSlots
    // leaves only the setup in the window; the setup block itself is not freed here.
    GameSetup* setup = o.setup;
    o = GameObjects{};
    o.setup = setup;
}

// Always returns false so that each failing step can end with `return Refuse(...)`; whatever was
// built so far is released and every slot, the setup's included, is cleared.
bool Refuse(HWND window, GameObjects& o, LPCSTR what)
{
    DebugPrintf("Game set-up failed: %s", what);
    MessagePrintf("Game Setup", "The game cannot start: %s.", what);
    ReleaseObjects(o);
    o.setup = nullptr;
    WriteSlots(window, o);
    return false;
}

bool BuildObjects(HWND window, GameSetup* setup, int drawing)
{
    GameObjects o;
    o.setup = setup;
    WriteSlots(window, o);

    ProfileSettings profile{};
    GetProfile(&profile);
    o.engine = GameInit();
    if (!o.engine) return Refuse(window, o, "the game engine could not be made");
    // A profile rate of 0 or less falls back to 30 frames per second; with a rate of 25, the
    // engine runs at 25.
    o.engine->nFramesPerSecond = profile.frames > 0 ? profile.frames : 30;
    GameFrame(o.engine);

    std::string failed;
    o.calling = NewPlayCalling(setup, &failed);
    if (!o.calling) return Refuse(window, o, failed.c_str());

    o.coach = InitGameCoach(o.calling->side[SIDE_HOME].playbook, o.calling->side[SIDE_VISITOR].playbook);
    if (!o.coach) return Refuse(window, o, "the coaches could not be made");
    // Side 1 is the home coach and side 0 the visitor; an unread coach file is only logged and
    // does not stop the game.
    if (!SetPersonality(o.coach, 1, setup->szHomeCoachFile))
        DebugPrintf("Home coach file %s not read; the coach keeps its defaults", setup->szHomeCoachFile);
    if (!SetPersonality(o.coach, 0, setup->szVisitorCoachFile))
        DebugPrintf("Visitor coach file %s not read; the coach keeps its defaults",
                    setup->szVisitorCoachFile);

    RECT client{};
    GetClientRect(window, &client);
    // The display is sized to the client area; the last argument is 1 when drawing is nonzero and
    // 2 when it is 0.
    o.display =
        InitDisp(client.right - client.left, client.bottom - client.top, kFieldBackground, drawing ? 1 : 2);
    if (!o.display) return Refuse(window, o, "the player display could not be made");
    InitDispObjects(o.display, kDisplayObjects, kDisplayRequests);

    o.referee = NewReferee(setup);
    if (!o.referee) return Refuse(window, o, "the rules record or the game options could not be had");
    o.texts = LoadTeamTexts(setup->szHomeTeamFile, setup->szVisitorTeamFile);
    if (!o.texts) return Refuse(window, o, "a team's names could not be read");
    o.displayState = NewDisplayState();
    if (!o.displayState) return Refuse(window, o, "the display state could not be made");
    WriteSlots(window, o);
    return true;
}

// Both ends are inclusive: copying from first to first + 31 moves 32 entries.
void CopyEntries(RGBQUAD* to, const RGBQUAD* from, int first, int last)
{
    for (int i = first; i <= last; ++i) to[i] = from[i];
}

// One team's uniform colours from its picture into the shared table.
void TakeUniformColors(LPCSTR teamFile, RGBQUAD* scratch, RGBQUAD* shared, int first, int last, int numbers)
{
    // The team's "UNIF" chunk is read only when its header has the standard size and the chunk
    // holds that header plus 256 colour entries; only entries 10 to 245 of scratch are taken from
    // the picture.
    HGLOBAL chunk = TeamFetchChunk(nullptr, teamFile, "UNIF");
    auto* dib = chunk ? static_cast<const BITMAPINFOHEADER*>(GlobalLock(chunk)) : nullptr;
    if (!dib) {
        DebugPrintf("\r\nERROR Locking Team Resource");
        GetColorsFromPDIB(dib, scratch, 10, 245);
    } else if (dib->biSize == sizeof(BITMAPINFOHEADER) &&
               GlobalSize(chunk) >= sizeof(BITMAPINFOHEADER) + 256 * sizeof(RGBQUAD)) {
        GetColorsFromPDIB(dib, scratch, 10, 245);
    } else {
        // The colour table sits where the header's own size says; a damaged
        // size would send the copy outside the chunk, so the team keeps the
        // table's colours as they stand.
        DebugPrintf("\r\nERROR Team uniform picture is damaged");
    }
    // This copy runs whichever branch was taken, so when the picture was not read the team's range
    // and its numbers entry get whatever scratch already held.
    CopyEntries(shared, scratch, first, last);
    shared[numbers] = scratch[numbers];
    if (dib) GlobalUnlock(chunk);
    if (chunk) GlobalFree(chunk);
}

// Has static storage so that the colour table stays valid when GetColorTable returns null.
RGBQUAD gFallbackColors[256];

// Every message that GameWndProc does not end itself goes to the skin's window procedure.
LRESULT Forward(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    return SkinWndProc(window, message, wParam, lParam);
}

}  // namespace

GameSetup* NewGameSetup()
{
    // GHND memory starts zeroed. The block stays locked, so the caller keeps only the pointer and
    // must reach the handle through GlobalHandle to free it.
    HGLOBAL block = GlobalAlloc(GHND, sizeof(GameSetup));
    auto* setup = block ? static_cast<GameSetup*>(GlobalLock(block)) : nullptr;
    if (!setup && block) GlobalFree(block);
    return setup;
}

LONG_PTR GetGameWindowSlot(HWND window, int n)
{
    // A null window or a slot index outside 0..GAMESLOT_COUNT-1 reads as 0, the same as an empty
    // slot.
    if (!window || n < 0 || n >= GAMESLOT_COUNT) return 0;
    return GetWindowLongPtr(window, GAME_WND_SLOT_OFFSET(n));
}

void SetGameWindowSlot(HWND window, int n, LONG_PTR value)
{
    // Out-of-range writes are dropped without any report.
    if (!window || n < 0 || n >= GAMESLOT_COUNT) return;
    SetWindowLongPtr(window, GAME_WND_SLOT_OFFSET(n), value);
}

int InitGameObjects(HWND window, GameSetup* setup, int drawing)
{
    if (!window || !IsWindow(window) || !setup) {
        MessagePrintf("Game Setup", "The game cannot start: it has no window or no set-up.");
        return 0;
    }
    return BuildObjects(window, setup, drawing) ? 1 : 0;
}

int FreeGameObjects(HWND window)
{
    // Always reports success; when it returns, the window's slots hold the setup and nothing else.
    if (!window) return 1;
    GameObjects o = ReadSlots(window);
    ReleaseObjects(o);
    WriteSlots(window, o);
    return 1;
}

// The system palette is copied as a base and each team's 32 uniform colours plus its numbers entry
// go into the shared table. A palette built from entries 10 to 245 then becomes both the main
// window's palette and the master palette.
void SetGamePalette(HWND window)
{
    auto* setup = reinterpret_cast<GameSetup*>(GetGameWindowSlot(window, GAMESLOT_SETUP));
    if (!setup) return;
    HWND main = GetMainWindow();
    HDC screen = GetDC(main);
    // The copy is global memory and is freed through GlobalHandle once the palette has been built.
    LPRGBQUAD scratch = CopySystemPalette(screen, 256);
    ReleaseDC(main, screen);
    if (!scratch) return;
    LPRGBQUAD shared = GetColorTable();
    if (!shared) shared = gFallbackColors;

    TakeUniformColors(setup->szHomeTeamFile, scratch, shared, UNIF_HOME_FIRST, UNIF_HOME_FIRST + 31,
                      UNIF_HOME_NUMBERS);
    TakeUniformColors(setup->szVisitorTeamFile, scratch, shared, UNIF_AWAY_FIRST, UNIF_AWAY_FIRST + 31,
                      UNIF_AWAY_NUMBERS);

    if (HPALETTE palette = BuildCustomPalette(shared, 10, 245)) {
        HPALETTE* master = GetMasterPaletteSlot();
        if (main) {
            HDC dc = GetDC(main);
            HPALETTE old = SelectPalette(dc, palette, FALSE);
            RealizePalette(dc);
            ReleaseDC(main, dc);
            // The palette that was replaced is deleted here only when it is not the master,
            // because the master is deleted just below; this keeps any handle from being deleted
            // twice.
            if (old && (!master || old != *master)) DeleteObject(old);
        }
        if (master) {
            // When the new palette is already the master, it is not deleted.
            if (*master && *master != palette) DeleteObject(*master);
            *master = palette;
        }
    }
    GlobalFree(GlobalHandle(scratch));

    auto* display = reinterpret_cast<DISPLAY*>(GetGameWindowSlot(window, GAMESLOT_DISPLAY));
    if (display) DispSetPaletteColors(display, shared, 10, 236);
    HDC dc = GetDC(window);
    SetTextColor(dc, RGB(128, 0, 255));
    SetBkColor(dc, RGB(0, 0, 0));
    SetBkMode(dc, OPAQUE);
    ReleaseDC(window, dc);
}

// Yes and No leave the game; Cancel, or no answer (the session ended at the
// box, and its own end leaves the room), stays.
int ConfirmSaveGame(HWND)
{
    // A failed box returns 0 and so counts as staying. Nothing is saved here: the answer is only
    // turned into 1 or 0.
    const int answer = MessageBox(GetMainWindow(), "Save the game in progress?", "Save ?", MB_YESNOCANCEL);
    return answer == IDYES || answer == IDNO ? 1 : 0;
}

LRESULT GameWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
        // Here wParam is the window that lost the focus, so the focus goes straight back to it;
        // when it is null, no window gets the focus.
        case WM_SETFOCUS:
            // The game window never keeps the keyboard.
            if (wParam) SetFocus(reinterpret_cast<HWND>(wParam));
            return 0;
        // These are answered here and never reach the skin's procedure.
        case WM_SHOWWINDOW:
        case WM_NCPAINT:
        case WM_USER + 100:
            return 0;
        case WM_PAINT: {
            PAINTSTRUCT ps;
            HDC dc = BeginPaint(window, &ps);
            // The master palette is realized before the display draws, so the display's colour
            // entries map through the palette built by SetGamePalette.
            if (HPALETTE* master = GetMasterPaletteSlot(); master && *master) {
                SelectPalette(dc, *master, FALSE);
                RealizePalette(dc);
            }
            auto* display = reinterpret_cast<DISPLAY*>(GetGameWindowSlot(window, GAMESLOT_DISPLAY));
            RECT client;
            GetClientRect(window, &client);
            if (display) UpdateDisp(display, dc, &client);
            DrawGameViewKeys(window, dc);
            EndPaint(window, &ps);
            return 0;
        }
        // After the size is pinned, the message is still passed to the skin's procedure.
        case WM_GETMINMAXINFO: {
            auto* info = reinterpret_cast<MINMAXINFO*>(lParam);
            if (info) {
                info->ptMaxSize = POINT{kGameWindowSize[0], kGameWindowSize[1]};
                info->ptMinTrackSize = info->ptMaxSize;
                info->ptMaxTrackSize = info->ptMaxSize;
            }
            break;
        }
        case WM_COMMAND:
            switch (LOWORD(wParam)) {
                // RunTask and StepTask do nothing unless this window belongs to the current task.
                // Like the two ready commands, these fall through to the skin's procedure
                // afterwards.
                case IDM_GAME_RUN:
                    RunTask(window);
                    break;
                case IDM_GAME_STEP:
                    StepTask(window);
                    break;
                case IDM_OFFENSE_READY:
                    SideReady(0);
                    break;
                case IDM_DEFENSE_READY:
                    SideReady(1);
                    break;
                // Unlike the other commands, leave returns at once and the skin's procedure never
                // sees it.
                case IDM_GAME_LEAVE:
                    // As the command bar's leave button, which only the mouse
                    // reaches: a game in progress asks to be saved first.
                    if (GetActiveGameWindow() == window) LeaveControlRoom(0);
                    return 0;
                default:
                    break;
            }
            break;
        default:
            break;
    }
    return Forward(window, message, wParam, lParam);
}
