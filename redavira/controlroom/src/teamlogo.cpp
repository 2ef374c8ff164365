// What the score and statistics panels load alike: the teams' small logos
// and the panels' board; the loading of the control room's pictures.
#include "gamesetup.h"
#include "palette.h"
#include "panels.h"
#include "teamdata.h"
#include "utils.h"

// Loads and draws pictures shared by the score and statistics panels. TeamLogos::Load frees any
// held logos, then reads the home and visitor logo files named in the game window's setup, warning
// once for each that fails; with no game window or setup, both stay null. LoadRoomPicture loads a
// bitmap resource and normalises its colour table, with a different message for a missing resource
// and for one that cannot be locked. LoadPanelBoard applies it to the blank board. CreateScoreFont
// narrows the face from width 12 until the sample fits in room, stopping at 4. DrawPanelPicture
// draws a picture across the client area and returns that rectangle.
void TeamLogos::Free()
{
    if (home) GlobalFree(home);
    if (visitor) GlobalFree(visitor);
    home = visitor = nullptr;
}

void TeamLogos::Load(HWND owner, LPCSTR caption)
{
    Free();
    HWND game = GetControlRoomWindow(CRPART_GAME);
    auto* setup =
        game ? reinterpret_cast<const GameSetup*>(GetGameWindowSlot(game, GAMESLOT_SETUP)) : nullptr;
    if (!setup) return;
    home = LoadTeamLogo(setup->szHomeTeamFile);
    if (!home) MessageBox(owner, "Cannot Load Home Team BMP: 0:2", caption, MB_ICONEXCLAMATION);
    visitor = LoadTeamLogo(setup->szVisitorTeamFile);
    if (!visitor) MessageBox(owner, "Cannot Load Visitor Team BMP: 0:4", caption, MB_ICONEXCLAMATION);
}

HGLOBAL LoadRoomPicture(HWND owner, LPCSTR name, LPCSTR caption, LPCSTR noLock, LPCSTR noResource)
{
    HGLOBAL picture = LoadDIBRes(AfxGetInstanceHandle(), name);
    auto* header = picture ? static_cast<LPBITMAPINFOHEADER>(LockResource(picture)) : nullptr;
    if (header)
        NormalizeColorTableRes(header);
    else
        MessageBox(owner, picture ? noLock : noResource, caption, MB_ICONEXCLAMATION);
    return picture;
}

BOOL CreateScoreFont(CFont& font, HDC dc, LPCSTR sample, int room)
{
    char face[128] = {};
    LoadString(GetShellInstance() ? GetShellInstance() : AfxGetInstanceHandle(), 612, face, sizeof face);
    for (int width = 12;; --width) {
        font.DeleteObject();
        if (!font.CreateFont(18, width, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 5, face)) return FALSE;
        HGDIOBJ previous = SelectObject(dc, font.m_hObject);
        SIZE extent{};
        GetTextExtentPoint32(dc, sample, lstrlen(sample), &extent);
        SelectObject(dc, previous);
        if (extent.cx <= room || width <= 4) return TRUE;
    }
}

CRect DrawPanelPicture(HWND panel, HDC dc, HGLOBAL picture, int x)
{
    SelectMasterPalette(dc);
    CRect client;
    ::GetClientRect(panel, &client);
    if (picture) DisplayDIBRes(dc, x, 0, client.Width(), client.Height(), 0, 0, picture);
    return client;
}

HGLOBAL LoadPanelBoard(HWND owner, LPCSTR caption)
{
    return LoadRoomPicture(owner, "BMP_BLANK", caption, "Cannot BackGround BMP: 0:5",
                           "Cannot BackGround BMP: 0:6");
}
