// The radar: the field from above at 6 inches a pixel, built of sprites in an
// animation instance of the panel's own. The turf strips, end zones, symbols
// and ball move every drawn frame so that the ball stays in the panel's middle
// wherever the panel is smaller than the field picture.
#include "mainwnd.h"
#include "palette.h"
#include "panels.h"
#include "vimbra/vimbra32.h"

namespace {

constexpr int kBallPicture = 9021;
constexpr int kYardLinePicture = 9022;
constexpr int kOPicture = 9023;
constexpr int kLitOPicture = 9024;
constexpr int kXPicture = 9025;
constexpr int kLitXPicture = 9026;
constexpr int kBottomZonePicture = 9027;
constexpr int kTopZonePicture = 9028;
constexpr int kStripLength = 30;  // pixels: five yards
constexpr int kTopZoneOffset = -58;
// Strips and end zones share depth 100, the ball has 50, and each player symbol gets its own
// depth: a list base below plus its index.
constexpr int kLineDepth = 100;
constexpr int kBallDepth = 50;
constexpr int kFirstListDepth = 10;
constexpr int kSecondListDepth = 30;
constexpr int kSymbolMargin = 6;
// A panel this tall shows the whole field without scrolling lengthwise.
constexpr int kScrollLength = 744;
// The origins between which the bottom end zone is moved.
constexpr int kBottomZoneFrom = 542;
constexpr int kBottomZoneTo = 662;

void Warn(HWND owner, LPCSTR text)
{
    MessageBox(owner, text, "RADAR", MB_ICONEXCLAMATION | MB_OK);
}

}  // namespace

BEGIN_MESSAGE_MAP(RadarPanel, ControlRoomPanel)
ON_WM_CREATE()
ON_WM_PAINT()
END_MESSAGE_MAP()

RadarPanel::~RadarPanel()
{
    // Sprites and pictures are released through m_pInstance, so they must all go before
    // TerminateAnimate ends the instance.
    FreePlayerSymbols();
    FreeBall();
    DeleteYardLines();
    FreeMarkers();
    if (m_pInstance) TerminateAnimate(m_pInstance);
}

int RadarPanel::OnCreate(LPCREATESTRUCT cs)
{
    if (ControlRoomPanel::OnCreate(cs) == -1) return -1;
    CRect client;
    GetClientRect(&client);
    m_nWidth = client.Width();
    m_nHeight = client.Height();

    // Failures below return 0, not -1, so the window is still created. The flags left false
    // (m_bCanvas, m_bBallLoaded, m_bYardLinesLoaded) then make UpdateFromGame and OnPaint skip
    // their work.
    m_pInstance = InitAnimate();
    if (!m_pInstance) {
        Warn(m_hWnd, "InitAnimate Failed: 0:1");
        return 0;
    }
    HDC dc = ::GetDC(m_hWnd);
    if (!dc) {
        Warn(m_hWnd, "DC is NULL: 0:2");
        return 0;
    }
    // The master palette is selected into a screen DC before the instance takes its colour range
    // from the table and builds its palette from that range.
    SelectMasterPalette(dc);
    ::ReleaseDC(m_hWnd, dc);
    ColorsFromTable(m_pInstance, GetColorTable(), kFirstColour, kLastColour);
    CreateMasterPalette(m_pInstance, kFirstColour, kLastColour);
    // The canvas is checked, unlike before: without it an update would paint
    // nothing but would still be taken for a working radar.
    m_bCanvas = MakeOffScreenDib(m_pInstance, m_nWidth, m_nHeight) == 0;
    if (!m_bCanvas) {
        Warn(m_hWnd, "MakeOffScreenDib Failed: 0:3");
        return 0;
    }
    RegisterDrawCallback(m_pInstance, RadarDrawCallback, DEPTH_BACKGROUND, DEPTH_BACKGROUND, nullptr);
    if (!LoadBall()) {
        Warn(m_hWnd, "Load Ball Sprites Failed");
        return 0;
    }
    // Missing yard lines only warn, since this is the last step. UpdateFromGame still needs both
    // the ball and the lines before it draws anything.
    if (!LoadYardLines()) Warn(m_hWnd, "Load Field Sprites Failed");
    return 0;
}

// Loads bitmap resource id as a sprite image of the instance. On success it records the image and
// resource in symbol and returns the image index. On any failure it returns -1, frees a resource
// it loaded, and leaves symbol untouched. Only report=true shows a box, and only when finding or
// loading fails, not when AddSpriteDib does.
int RadarPanel::AddPicture(int id, Symbol* symbol, bool report)
{
    HINSTANCE module = AfxGetInstanceHandle();
    HRSRC found = FindResource(module, MAKEINTRESOURCE(id), RT_BITMAP);
    HGLOBAL resource = found ? LoadResource(module, found) : nullptr;
    if (report && !resource)
        MessageBox(m_hWnd,
                   found ? "Bad weather is causing BMP_OX LoadResource problems"
                         : "Bad weather is causing BMP_OX FindResource problems",
                   "Message", MB_ICONEXCLAMATION);
    auto* dib = resource ? static_cast<PDIB>(LockResource(resource)) : nullptr;
    const int image = dib ? AddSpriteDib(m_pInstance, dib) : -1;
    if (image < 0) {
        if (resource) FreeResource(resource);
        return -1;
    }
    symbol->image = image;
    symbol->resource = resource;
    return image;
}

// Undoes AddPicture for one symbol, whatever part of it was loaded, and resets it to a default
// Symbol.
void RadarPanel::FreePicture(Symbol* symbol)
{
    if (symbol->image >= 0) DeleteSpriteDib(m_pInstance, symbol->image);
    if (symbol->resource) FreeResource(symbol->resource);
    *symbol = Symbol{};
}

void RadarPanel::FreeSprite(int* sprite)
{
    // Leaving -1 behind lets the same slot be freed again without a second DeleteSprite.
    if (*sprite >= 0) DeleteSprite(m_pInstance, *sprite);
    *sprite = -1;
}

int RadarPanel::LoadBall()
{
    m_nBallSprite = AddSprite(m_pInstance);
    // On either failure, FreeBall undoes whichever of the sprite and the picture was made.
    if (m_nBallSprite < 0 || AddPicture(kBallPicture, &m_ball, false) < 0) {
        FreeBall();
        return 0;
    }
    SetSpriteSpriteDib(m_pInstance, m_nBallSprite, m_ball.image);
    m_bBallLoaded = true;
    return 1;
}

int RadarPanel::FreeBall()
{
    FreePicture(&m_ball);
    FreeSprite(&m_nBallSprite);
    m_bBallLoaded = false;
    return 1;
}

int RadarPanel::LoadYardLines()
{
    // The first sprite that fails aborts the load, and DeleteYardLines frees the ones already
    // made.
    for (int& sprite : m_nYardLineSprites)
        if ((sprite = AddSprite(m_pInstance)) < 0) {
            DeleteYardLines();
            return 0;
        }
    if (AddPicture(kYardLinePicture, &m_yardLine, false) < 0) {
        DeleteYardLines();
        return 0;
    }
    // All strip sprites share one picture; ShowYardLines gives each its own position.
    for (int sprite : m_nYardLineSprites) SetSpriteSpriteDib(m_pInstance, sprite, m_yardLine.image);
    m_bYardLinesLoaded = true;
    return 1;
}

int RadarPanel::DeleteYardLines()
{
    FreePicture(&m_yardLine);
    for (int& sprite : m_nYardLineSprites) FreeSprite(&sprite);
    m_bYardLinesLoaded = false;
    return 1;
}

int RadarPanel::LoadPlayerSymbols()
{
    // A second call returns 1 without loading again. With no instance it returns 0.
    if (!m_pInstance || m_bSymbolsLoaded) return m_bSymbolsLoaded ? 1 : 0;
    // Every picture and sprite is checked: a symbol set with a hole in it is
    // taken back rather than drawn from empty slots and called loaded.
    m_bSymbolsLoaded = true;
    bool ok =
        AddPicture(kOPicture, &m_plain[0], true) >= 0 && AddPicture(kXPicture, &m_plain[1], true) >= 0 &&
        AddPicture(kLitOPicture, &m_lit[0], true) >= 0 && AddPicture(kLitXPicture, &m_lit[1], true) >= 0;
    // Each player index gets one sprite per team, showing that team's plain picture (m_plain[0]
    // for team 0, m_plain[1] for team 1).
    for (int i = 0; ok && i < kPlayers; ++i)
        for (int team = 0; ok && team < 2; ++team) {
            int& sprite = m_nSymbolSprites[team][i];
            sprite = AddSprite(m_pInstance);
            ok = sprite >= 0;
            if (ok) SetSpriteSpriteDib(m_pInstance, sprite, m_plain[team].image);
        }
    if (!ok) {
        FreePlayerSymbols();
        Warn(m_hWnd, "Load Player Sprites Failed");
        return 0;
    }
    // No symbol starts lit. HighlightPlayer reads -1 as nothing to restore.
    m_nHighlightTeam = m_nHighlightIndex = -1;
    return 1;
}

int RadarPanel::FreePlayerSymbols()
{
    if (!m_bSymbolsLoaded) return 0;
    FreePicture(&m_plain[1]);
    FreePicture(&m_plain[0]);
    FreePicture(&m_lit[1]);
    FreePicture(&m_lit[0]);
    for (int i = 0; i < kPlayers; ++i)
        for (auto& list : m_nSymbolSprites) FreeSprite(&list[i]);
    m_bSymbolsLoaded = false;
    return 1;
}

int RadarPanel::LoadMarkers()
{
    if (!m_pInstance || m_bMarkersLoaded) return m_bMarkersLoaded ? 1 : 0;
    // As in LoadPlayerSymbols, the flag is set first so FreeMarkers can clean up a partial load.
    m_bMarkersLoaded = true;
    bool ok = (m_nMarkerSprites[0] = AddSprite(m_pInstance)) >= 0 &&
              (m_nMarkerSprites[1] = AddSprite(m_pInstance)) >= 0 &&
              AddPicture(kTopZonePicture, &m_markers[0], false) >= 0 &&
              AddPicture(kBottomZonePicture, &m_markers[1], false) >= 0;
    if (!ok) {
        FreeMarkers();
        Warn(m_hWnd, "Load End Zone Sprites Failed");
        return 0;
    }
    // Slot 0 is the top end zone and slot 1 the bottom, matching ShowMarkers.
    for (int m = 0; m < 2; ++m) SetSpriteSpriteDib(m_pInstance, m_nMarkerSprites[m], m_markers[m].image);
    return 1;
}

int RadarPanel::FreeMarkers()
{
    if (!m_bMarkersLoaded) return 0;
    for (int m = 0; m < 2; ++m) {
        FreeSprite(&m_nMarkerSprites[m]);
        FreePicture(&m_markers[m]);
    }
    m_bMarkersLoaded = false;
    return 1;
}

POINT RadarPanel::OriginFor(int width, int height, int ballX, int ballY)
{
    POINT origin{0, 0};
    // This shift puts the ball at the panel's middle. centre.x = origin.x + kFieldWidth/2 =
    // width/2 - ToPixels(ballX), and ShowBall adds ToPixels(ballX) back. With width 200 and
    // ToPixels(ballX) 12, centre.x is 88 and the ball lands at x 100. A panel at least kFieldWidth
    // wide keeps x at 0.
    if (width < kFieldWidth) origin.x = width / 2 - kFieldWidth / 2 - ToPixels(ballX);
    // The sign is reversed here because ShowBall subtracts the game's y. A panel at least
    // kScrollLength tall keeps y at 0 and shows the field unscrolled.
    if (height < kScrollLength) origin.y = height / 2 - kFieldLength / 2 + ToPixels(ballY);
    return origin;
}

void RadarPanel::ComputeOrigin(int ballX, int ballY)
{
    m_origin = OriginFor(m_nWidth, m_nHeight, ballX, ballY);
}

void RadarPanel::ComputeCentre()
{
    // This is the field's midpoint on screen. Players and the ball are placed as offsets from it,
    // with game y subtracted so that a larger y is drawn higher.
    m_centre = POINT{m_origin.x + kFieldWidth / 2, m_origin.y + kFieldLength / 2};
}

void RadarPanel::ShowYardLines()
{
    // The kYardLines strips stack down from the origin, strip i at origin.y + 30*i.
    for (int i = 0; i < kYardLines; ++i)
        ShowSprite(m_pInstance, m_nYardLineSprites[i], m_origin.x, m_origin.y + kStripLength * i, kLineDepth,
                   ANCHOR_TOPLEFT);
}

void RadarPanel::ShowMarkers()
{
    if (!m_bMarkersLoaded) return;
    ShowSprite(m_pInstance, m_nMarkerSprites[0], m_origin.x, m_origin.y + kTopZoneOffset, kLineDepth,
               ANCHOR_TOPLEFT);
    // Far out of sight the bottom end zone keeps its last place.
    if (m_origin.y + kBottomZoneFrom >= 0 && m_origin.y <= m_nHeight + kBottomZoneTo)
        ShowSprite(m_pInstance, m_nMarkerSprites[1], m_origin.x, m_origin.y + kFieldLength, kLineDepth,
                   ANCHOR_TOPLEFT);
}

void RadarPanel::HighlightPlayer(int team, int index)
{
    // First restores the previously highlighted symbol to its team's plain picture, if the old
    // pair is in range.
    if (m_nHighlightIndex > -1 && m_nHighlightIndex < kPlayers &&
        (m_nHighlightTeam == 0 || m_nHighlightTeam == 1))
        SetSpriteSpriteDib(m_pInstance, m_nSymbolSprites[m_nHighlightTeam][m_nHighlightIndex],
                           m_plain[m_nHighlightTeam].image);
    // -1 keeps the current team or index. -2, which ShowPlayers passes when there is no carrier,
    // stores an out-of-range pair so the check below lights nothing. For example, a carrier at
    // team 1, index 3 unlights the old symbol and lights m_nSymbolSprites[1][3].
    if (team != -1) m_nHighlightTeam = team;
    if (index != -1) m_nHighlightIndex = index;
    if ((m_nHighlightTeam == 0 || m_nHighlightTeam == 1) && m_nHighlightIndex >= 0 &&
        m_nHighlightIndex < kPlayers)
        SetSpriteSpriteDib(m_pInstance, m_nSymbolSprites[m_nHighlightTeam][m_nHighlightIndex],
                           m_lit[m_nHighlightTeam].image);
}

void RadarPanel::ShowPlayers(GameEngineState* state)
{
    if (!m_bSymbolsLoaded) return;
    for (int i = 0; i < kPlayers; ++i) {
        // With no carrier, every pass clears the highlight. With a carrier, only the slot holding
        // it calls HighlightPlayer.
        EnginePlayer* carrier = state->pBallCarrier;
        if (!carrier)
            HighlightPlayer(-2, -2);
        else
            for (int team = 0; team < 2; ++team)
                if (carrier == state->pTeam[team][i]) HighlightPlayer(team, i);
        if (const EnginePlayer* p = state->pTeam[0][i])
            ShowSprite(m_pInstance, m_nSymbolSprites[0][i], m_centre.x + ToPixels(p->nX),
                       m_centre.y - ToPixels(p->nY), kFirstListDepth + i, ANCHOR_TOPLEFT);
        if (const EnginePlayer* p = state->pTeam[1][i]) {
            const int x = m_centre.x + ToPixels(p->nX), y = m_centre.y - ToPixels(p->nY);
            if (x >= kSymbolMargin && x <= m_nWidth + kSymbolMargin && y >= kSymbolMargin &&
                y <= m_nHeight + kSymbolMargin)
                ShowSprite(m_pInstance, m_nSymbolSprites[1][i], x, y, kSecondListDepth + i, ANCHOR_TOPLEFT);
        }
    }
}

void RadarPanel::ShowBall(int ballX, int ballY)
{
    ShowSprite(m_pInstance, m_nBallSprite, m_centre.x + ToPixels(ballX), m_centre.y - ToPixels(ballY),
               kBallDepth, ANCHOR_TOPLEFT);
}

void RadarPanel::Paint()
{
    // This paints outside WM_PAINT with a fresh DC, so the master palette is selected again before
    // the scene is copied.
    HDC dc = ::GetDC(m_hWnd);
    if (!dc) return;
    SelectMasterPalette(dc);
    PaintScene(m_pInstance, dc);
    ::ReleaseDC(m_hWnd, dc);
}

void RadarPanel::OnPaint()
{
    // The last picture again: between frames of the game (a box open, the
    // game paused) the radar would otherwise stay erased.
    CPaintDC paint(this);
    // Before the first UpdateFromGame there is no scene to repeat.
    if (!paint.m_hDC || !m_bCanvas || !m_bPainted) return;
    SelectMasterPalette(paint.m_hDC);
    // Marks the whole client area as invalid in the instance, corners inclusive (0,0 to
    // width-1,height-1), before PaintScene.
    MakeRectInvalid(m_pInstance, 0, 0, m_nWidth - 1, m_nHeight - 1);
    PaintScene(m_pInstance, paint.m_hDC);
}

void RadarPanel::UpdateFromGame(GameEngineState* state)
{
    // Drawing needs the ball, the canvas, the ball sprite and the strips. Symbols and end zones
    // are optional, and their Show methods check their own flags.
    if (!state || !state->pBall || !m_bCanvas || !m_bBallLoaded || !m_bYardLinesLoaded) return;
    const int ballX = state->pBall->nX, ballY = state->pBall->nY;
    // The origin comes first, then the centre from it, then every sprite from the centre. Paint
    // comes last, so a frame shows all the new positions together.
    ComputeOrigin(ballX, ballY);
    ComputeCentre();
    ShowYardLines();
    ShowMarkers();
    ShowPlayers(state);
    ShowBall(ballX, ballY);
    Paint();
    m_bPainted = true;
}
