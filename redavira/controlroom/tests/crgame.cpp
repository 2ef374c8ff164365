/*
 * Test helpers that bring up the control room. They register the program's window classes once and
 * load the master palette. They create a hidden 640×480 frame and publish it in gControlRoomFrame,
 * which DeleteFrame deletes and clears. They also build a game setup with both sides
 * computer-coached from the team info entries. MakeFrame registers the classes itself, so it needs
 * no earlier call.
 */
#include "crgame.h"

#include <cstring>

#include "catalog.h"
#include "cntlbar.h"
#include "dispfeed.h"
#include "mainwnd.h"
#include "shell.h"
#include "skin.h"
#include "utils.h"

namespace {

// Reads the team's info entry and takes its five comma fields. It copies the data, coach and
// playbook file names into the caller's buffers. It returns false if the entry or any field is
// missing, and then leaves the buffers untouched.
bool FillSide(int team, char* teamFile, char* coachFile, char* playbook)
{
    char entry[TEAM_INFO_ENTRY];
    if (!ReadTeamInfoEntry(team, entry)) return false;
    char fields[5][TEAM_INFO_ENTRY] = {};
    // Each field taken cuts the text behind it: from the back.
    for (int k = 4; k >= 0; --k)
        if (!GetCommaField(entry, k, fields[k], TEAM_INFO_ENTRY)) return false;
    std::strcpy(teamFile, fields[TEAM_FIELD_DATA_FILE]);
    std::strcpy(coachFile, fields[TEAM_FIELD_COACH_FILE]);
    std::strcpy(playbook, fields[TEAM_FIELD_PLAYBOOK_FILE]);
    return true;
}

}  // namespace

void RegisterProgramClasses()
{
    // done becomes true only when all three registrations succeed, so a failed attempt is retried
    // on the next call.
    static bool done = false;
    if (done) return;
    // The skin as the program installs it: its master palette is the shell's.
    static SkinSetup setup = {
        GetModuleHandle(nullptr), GetMasterPaletteSlot(), GetSkinFontSlot(), LoadDIBRes, DisplayDIBRes,
        NormalizeColorTableRes};
    // If one registration fails, the ones after it are not tried.
    done = RegisterSkin(&setup) && RegisterShellClasses(GetModuleHandle(nullptr)) &&
           RegisterCntlbarClass(GetModuleHandle(nullptr));
}

bool UseMasterPalette()
{
    // Fails if the palette cannot be loaded or installed.
    HPALETTE palette = LoadMainPalette(IDB_PALETTE);
    return palette && SetMainPalette(palette);
}

ControlRoomFrame* MakeFrame()
{
    RegisterProgramClasses();
    auto* frame = new ControlRoomFrame;
    // On failure the frame is deleted and gControlRoomFrame is left as it was.
    if (!frame->Create(nullptr, "Control Room", WS_POPUP, CRect(0, 0, 640, 480), nullptr, nullptr)) {
        delete frame;
        return nullptr;
    }
    frame->ShowWindow(SW_HIDE);
    gControlRoomFrame = frame;
    return frame;
}

void DeleteFrame()
{
    delete gControlRoomFrame;
    gControlRoomFrame = nullptr;
}

GameSetup* NewComputerGame(int home, int visitor)
{
    GameSetup* setup = NewGameSetup();
    if (!setup) return nullptr;
    // If the home side fails, the visitor side is not read. Either failure frees the setup and
    // returns null.
    if (!FillSide(home, setup->szHomeTeamFile, setup->szHomeCoachFile, setup->szHomePlaybook) ||
        !FillSide(visitor, setup->szVisitorTeamFile, setup->szVisitorCoachFile, setup->szVisitorPlaybook)) {
        GlobalFree(GlobalHandle(setup));
        return nullptr;
    }
    setup->nHomeTeam = home;
    setup->nVisitorTeam = visitor;
    setup->nHomeCoachKind = setup->nVisitorCoachKind = COACH_KIND_COMPUTER;
    setup->nHomeController = setup->nVisitorController = 2;
    return setup;
}
