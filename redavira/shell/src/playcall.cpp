// The play calling of a game: both sides' playbooks, rosters and depth charts,
// their roles, the history of the game's plays, and the computer coach's calls.
#include "playcall.h"

#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "catalog.h"
#include "debugout.h"
#include "gamesetup.h"
#include "ombrek.h"
#include "playpane.h"
#include "playsel.h"
#include "referee.h"
#include "teamdata.h"
#include "zorbel.h"

namespace {

void FreeBlock(HGLOBAL& block)
{
    if (!block) return;
    while (GlobalUnlock(block)) {
    }
    GlobalFree(block);
    block = nullptr;
}

void FreePlayBlock(PlayCallSide& side)
{
    if (side.playBlock) GlobalFree(GlobalHandle(side.playBlock));
    side.playBlock = nullptr;
}

// Appends bytes to a history block; false (and the block as it was) when it
// cannot grow.
bool Append(HGLOBAL& block, int count, const void* bytes, size_t size)
{
    DWORD_PTR want = static_cast<DWORD_PTR>(count + 1) * size;
    HGLOBAL grown = GlobalReAlloc(block, want, GMEM_MOVEABLE | GMEM_ZEROINIT);
    if (!grown) return false;
    block = grown;
    if (auto* base = Lock<uint8_t>(block)) {
        std::memcpy(base + static_cast<size_t>(count) * size, bytes, size);
        GlobalUnlock(block);
    }
    return true;
}

void ReleaseSide(PlayCallSide& side, bool closePlaybook)
{
    FreePlayBlock(side);
    FreeBlock(side.hRoster);
    FreeBlock(side.hDepthChart);
    FreeBlock(side.hLineup);
    FreeBlock(side.hHistorySituations);
    FreeBlock(side.hHistoryPlays);
    FreeBlock(side.hHistoryResults);
    if (closePlaybook && side.playbook) ClosePlaybook(side.playbook);
    if (closePlaybook) side.playbook = nullptr;
}

// A side as a message names it: "the home team (Alpha University)", with
// the team list's name for its data file when the list has it.
std::string TeamNamed(bool home, LPCSTR teamFile)
{
    std::string named = home ? "the home team" : "the visitors";
    char name[TEAM_INFO_ENTRY];
    if (teamFile && *teamFile &&
        LookupTeamInfoField(TEAM_FIELD_DATA_FILE, teamFile, TEAM_FIELD_SETUP_NAME, name, sizeof name) == 0)
        named += std::string(" (") + name + ")";
    return named;
}

// One half from its files; false after a trace when a file gives nothing,
// with what could not be read.
bool OpenSide(PlayCallSide& side, int home, LPCSTR playbook, LPCSTR teamFile, int coachKind, std::string& why)
{
    side.sideNumber = static_cast<uint8_t>(home);
    std::strcpy(side.name, home ? "Home" : "Visitors");
    std::strcpy(side.school, home ? "Home School" : "Visiting School");
    side.offense = home ? 0 : 1;
    side.chosenPlay = 0;
    side.filter = PLAY_FILTER_ALL;
    side.showPlays = 1;
    side.coachKind = coachKind;
    side.advice = -1;
    side.rosterFilter = 0xFF;
    side.selectedPlayer = -1;
    side.selectedSlot = -1;

    side.playbook = OpenPlaybook(playbook, nullptr);
    if (!side.playbook) {
        DebugPrintf(home ? "Error opening home playbook %s" : "Error opening visitor playbook %s", playbook);
        why = *playbook ? std::string("the playbook ") + playbook + " of " + TeamNamed(home, teamFile) +
                              " could not be read"
                        : "no playbook is chosen for " + TeamNamed(home, teamFile);
        return false;
    }
    int count = 0;
    side.hRoster = TeamGetRoster(nullptr, teamFile, &count);
    side.rosterCount = side.hRoster ? CompactRoster(side.hRoster, count) : 0;
    side.hDepthChart = TeamFetchChunk(nullptr, teamFile, "DPTH");
    if (!side.hRoster || side.rosterCount == 0 || !side.hDepthChart) {
        DebugPrintf(home ? "Error reading home team %s" : "Error reading visitor team %s", teamFile);
        why = !*teamFile ? "no team data file is named for " + TeamNamed(home, teamFile)
                         : std::string(side.rosterCount == 0 ? "the roster" : "the depth chart") + " of " +
                               TeamNamed(home, teamFile) + " in " + teamFile + " could not be read";
        return false;
    }
    side.hHistorySituations = GlobalAlloc(GHND, 1);
    side.hHistoryPlays = GlobalAlloc(GHND, 1);
    side.hHistoryResults = GlobalAlloc(GHND, 1);
    return side.hHistorySituations && side.hHistoryPlays && side.hHistoryResults;
}

HGLOBAL CoachOf(HWND gameWindow)
{
    return gameWindow ? reinterpret_cast<HGLOBAL>(GetGameWindowSlot(gameWindow, GAMESLOT_COACH)) : nullptr;
}

}  // namespace

PlayCalling* NewPlayCalling(GameSetup* setup, std::string* why)
{
    std::string failed;
    if (!setup) return nullptr;
    HGLOBAL block = GlobalAlloc(GHND, sizeof(PlayCalling));
    auto* calling = Lock<PlayCalling>(block);
    if (!calling) {
        if (block) GlobalFree(block);
        return nullptr;
    }
    InitPlayView(nullptr);
    PlayCallSide& home = calling->side[SIDE_HOME];
    PlayCallSide& visitor = calling->side[SIDE_VISITOR];
    auto refuse = [&]() -> PlayCalling* {
        for (PlayCallSide* side : {&home, &visitor}) {
            DestroyPlayCallPanes(side);
            ReleaseSide(*side, true);
        }
        GlobalUnlock(block);
        GlobalFree(block);
        TerminatePlayView();
        if (why) *why = failed;
        return nullptr;
    };
    bool ok =
        OpenSide(home, 1, setup->szHomePlaybook, setup->szHomeTeamFile, setup->nHomeCoachKind, failed) &&
        OpenSide(visitor, 0, setup->szVisitorPlaybook, setup->szVisitorTeamFile, setup->nVisitorCoachKind,
                 failed);
    if (!ok) return refuse();
    home.controller = setup->nHomeController;
    visitor.controller = setup->nVisitorController;
    if (setup->nHomeCoachKind == COACH_KIND_COMPUTER || setup->nVisitorCoachKind == COACH_KIND_COMPUTER)
        home.computerPlays = visitor.computerPlays = 1;
    // A computer side never shows its panes; they stay for the demo's picks.
    // A human side calls its plays only through them: without them the game
    // would wait for ever, so it is refused.
    for (PlayCallSide* side : {&home, &visitor}) {
        if (CreatePlayCallPanes(side) || side->coachKind != COACH_KIND_HUMAN) continue;
        DebugPrintf("Play calling: the %s side's play-calling panes cannot be made", side->name);
        failed = "the play-calling screens of " + TeamNamed(side == &home, nullptr) + " could not be made";
        return refuse();
    }
    return calling;
}

int FreePlayCalling(PlayCalling* calling)
{
    if (!calling) return 0;
    // The playbooks stay open: the coach borrows them until its shutdown, and
    // the game's objects close them after it.
    for (PlayCallSide& side : calling->side) {
        DestroyPlayCallPanes(&side);
        ReleaseSide(side, false);
    }
    HGLOBAL block = GlobalHandle(calling);
    GlobalUnlock(block);
    if (GlobalFree(block)) return 0;
    TerminatePlayView();
    return 1;
}

int CompactRoster(HGLOBAL roster, int count)
{
    auto* players = Lock<RosterPlayer>(roster);
    if (!players || count <= 0) {
        if (players) GlobalUnlock(roster);
        return 0;
    }
    int kept = 0;
    for (int i = 0; i < count && kept < PLAYCALL_MAX_ROSTER; ++i) {
        if (players[i].position == EMPTY_POSITION) continue;
        if (kept != i) players[kept] = players[i];
        ++kept;
    }
    GlobalUnlock(roster);
    return kept;
}

void AddPlayHistory(PlayCalling* calling)
{
    if (!calling) return;
    PlayCallSide& visitor = calling->side[SIDE_VISITOR];
    const PlayCallSide& home = calling->side[SIDE_HOME];
    _REFEREE situation{};
    if (visitor.pReferee) situation = *visitor.pReferee;
    situation.pEvent = nullptr;
    int32_t plays[3] = {home.chosenPlay, visitor.chosenPlay, visitor.offense == 0 ? 1 : 0};
    uint8_t result[PLAY_HISTORY_RESULT] = {};
    int n = visitor.historyCount;
    // All three grow or the entry is not counted, so the blocks stay in step.
    if (Append(visitor.hHistorySituations, n, &situation, sizeof situation) &&
        Append(visitor.hHistoryPlays, n, plays, sizeof plays) &&
        Append(visitor.hHistoryResults, n, result, sizeof result))
        ++visitor.historyCount;
}

void SwapOffense(PlayCallSide* a, PlayCallSide* b)
{
    if (!a || !b) return;
    bool aDefends = a->offense == 1;
    a->offense = aDefends ? 0 : 1;
    b->offense = aDefends ? 1 : 0;
    a->chosenPlay = b->chosenPlay = 0;
    RefreshPlayList(a);
    RefreshPlayList(b);
}

PLAYLIST* SidePlayList(const PlayCallSide* side, int* count)
{
    if (count) *count = 0;
    if (!side || !side->playbook || side->offense < 0 || side->offense > 1) return nullptr;
    if (count) *count = side->playbook->nPlays[side->offense];
    return side->playbook->plList[side->offense];
}

int RequestPlay(PlayCallSide* side, _REFEREE* referee, HWND gameWindow)
{
    if (!side) return 0;
    side->hGameWnd = gameWindow;
    side->pReferee = referee;
    if (side->coachKind != COACH_KIND_COMPUTER) {
        // A human side calls its play in its Call Play pane: at a kickoff
        // from the plays for its part in it, the kicks or the returns, and
        // at the snap after it from its role's plays again.
        const int kickoff = referee && referee->nPlayContext == PLAYCONTEXT_KICKOFF ? 1 : 0;
        if (side->kickoff != kickoff) {
            side->kickoff = kickoff;
            side->chosenPlay = 0;
            RefreshPlayList(side);
        }
        if (side->hFrame) {
            CheckRadioButton(side->hFrame, 3000, 3005, 3000);
            ShowWindow(side->hFrame, SW_SHOW);
        }
        if (side->hPanes[0]) ShowWindow(side->hPanes[0], SW_SHOW);
        // The keys go to the pane's first stop (the play views). The focus
        // the hidden panes kept from their making (the attributes pane's
        // OK) took a Space as a press of that button.
        FocusPlayCallPane(side->hPanes[0]);
        ClearDemoPick(side);
        return 0;
    }
    HGLOBAL coach = CoachOf(gameWindow);
    side->chosenPlay = side->offense == 1 ? CallDefensivePlay(coach, side->sideNumber, referee, 0)
                                          : CallOffensivePlay(coach, side->sideNumber, referee);
    if (side->pSubState) *side->pSubState = CALLSTATE_CHOSEN;
    return 0;
}

t_playdef* GetCoachAdvice(PlayCallSide* side)
{
    if (!side) return nullptr;
    HGLOBAL coach = CoachOf(side->hGameWnd);
    if (side->advice == -1 && coach && side->pReferee)
        side->advice = side->offense == 1 ? CallDefensivePlay(coach, side->sideNumber, side->pReferee, 0)
                                          : CallOffensivePlay(coach, side->sideNumber, side->pReferee);
    int count = 0;
    PLAYLIST* list = SidePlayList(side, &count);
    if (!list || side->advice < 0 || side->advice >= count) return nullptr;
    return RetrievePlay(side->playbook, &list[side->advice]);
}

_ADVICE_DATA* GetAdviceBlock(PlayCallSide* side)
{
    if (!side) return nullptr;
    HGLOBAL coach = CoachOf(side->hGameWnd);
    auto* record = Lock<t_game_coach>(coach);
    if (!record) return nullptr;
    HGLOBAL block = side->offense == 1 ? record->hDefAdvice : record->hOffAdvice;
    auto* advice = Lock<_ADVICE_DATA>(block);
    // The coach stays locked while its advice is read: the block's handle lives in it.
    if (!advice) GlobalUnlock(coach);
    return advice;
}

void ReleaseAdviceBlock(PlayCallSide* side, _ADVICE_DATA* advice)
{
    if (!side || !advice) return;
    HGLOBAL coach = CoachOf(side->hGameWnd);
    GlobalUnlock(GlobalHandle(advice));
    if (coach) GlobalUnlock(coach);
}

HGLOBAL HintText(PlayCallSide* side, t_playdef* play, void* advice)
{
    if (!play) return nullptr;  // no advised play: there is nothing to name
    HGLOBAL block = GlobalAlloc(GHND, 2048);
    if (auto* text = Lock<char>(block)) {
        std::snprintf(text, 2048, "The play you should call is %.63s\r\n...trust me....\r\n",
                      play->szPlayName);
        GlobalUnlock(block);
    }
    return block;
}

int PlayCallingOffenseFlag(const PlayCalling* calling, int home)
{
    if (!calling) return -1;
    return calling->side[home ? SIDE_HOME : SIDE_VISITOR].offense;
}
