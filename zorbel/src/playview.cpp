// The play view: "PLAYVIEW_CLASS", a small child window that draws one play
// as a diagram (field, border, line of scrimmage, the eleven players with
// their moves, passes, kicks, rushes and zones, and the play's name).
//
// Each view keeps its own copy of the play it is shown, so callers free
// their block at once. The pens and brushes are made once for all views and
// live from the first InitPlayView to the matching last TerminatePlayView.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

#include "plat/windows.h"
#include "zorbel.h"

namespace {

// Window extra bytes. Pointer slots are pointer-sized and aligned, so the
// side and the show-title flag sit beside them rather than in 32-bit slots.
constexpr int kSideLong = 0;        // low 16 bits: 0 offence, else defence
constexpr int kBodySlot = 8;        // the view's copy of the play body, global memory
constexpr int kTitleSlot = 16;      // the view's copy of the title, local memory
constexpr int kShowTitleLong = 24;  // nonzero: draw the title
constexpr int kStateLong = 28;      // PVS_SELECTED, PVS_CLEARED or anything else
constexpr int kExtraBytes = 32;

// The diagram: one logical unit per pixel, y upward, (0, 0) at (87, 72).
constexpr int kDiagramWidth = 174, kDiagramHeight = 134;
constexpr int kOriginX = 87, kOriginY = 72;
constexpr int kPlayUnitsPerDiagramUnit = 6;
constexpr int kTitleWidth = 170;

HINSTANCE zorbelInstance = nullptr;  // kept by the attach entry
int useCount = 0;

// The drawing objects shared by every view.
struct PlayViewObjects {
    HBRUSH field, selection, player;
    HPEN man, move, pass, kick, rush, zone;
    // The titles' face, 6 pixels a letter: in the DC's own 8, names of one
    // formation that differ only at their end were cut to the same title
    // ("Goal Line D Goal ..." twice); at 6 a playbook's names fit whole.
    HFONT title;
};
PlayViewObjects objects{};

// The titles' colours: red on the field, white on a marked play's field.
constexpr COLORREF kTitle = RGB(250, 0, 0), kMarkedTitle = RGB(255, 255, 255);

// Brushes and pens are plain RGB: a view's own DC holds the default palette,
// so palette-relative colours would fall to the static colours; plain RGB
// finds the game's realised master palette, which holds each colour exactly.
bool CreateObjects()
{
    objects.field = CreateSolidBrush(RGB(0, 35, 0));
    objects.selection = CreateSolidBrush(RGB(63, 51, 127));
    objects.player = CreateSolidBrush(RGB(192, 192, 192));
    objects.man = CreatePen(PS_SOLID, 1, RGB(255, 255, 255));
    objects.move = CreatePen(PS_SOLID, 1, RGB(255, 255, 0));
    objects.pass = CreatePen(PS_SOLID, 1, RGB(0, 255, 192));
    objects.kick = CreatePen(PS_SOLID, 1, RGB(128, 0, 255));
    objects.rush = CreatePen(PS_SOLID, 1, RGB(255, 255, 0));
    objects.zone = CreatePen(PS_SOLID, 1, RGB(250, 0, 0));
    objects.title = CreateFont(16, 6, 0, 0, FW_NORMAL, 0, 0, 0, 0, 0, 0, 0, 0, "System");
    return objects.title && objects.field && objects.selection && objects.player && objects.man &&
           objects.move && objects.pass && objects.kick && objects.rush && objects.zone;
}

void DeleteObjects()
{
    for (HGDIOBJ o :
         {(HGDIOBJ)objects.field, (HGDIOBJ)objects.selection, (HGDIOBJ)objects.player, (HGDIOBJ)objects.man,
          (HGDIOBJ)objects.move, (HGDIOBJ)objects.pass, (HGDIOBJ)objects.kick, (HGDIOBJ)objects.rush,
          (HGDIOBJ)objects.zone, (HGDIOBJ)objects.title})
        if (o) DeleteObject(o);
    objects = {};
}

// ---- The view's copies ------------------------------------------------------------

BYTE* Body(HWND hwnd)
{
    return reinterpret_cast<BYTE*>(GetWindowLongPtr(hwnd, kBodySlot));
}

char* Title(HWND hwnd)
{
    return reinterpret_cast<char*>(GetWindowLongPtr(hwnd, kTitleSlot));
}

void FreeCopies(HWND hwnd)
{
    if (BYTE* body = Body(hwnd)) {
        HGLOBAL h = GlobalHandle(body);
        GlobalUnlock(h);
        GlobalFree(h);
    }
    if (char* title = Title(hwnd)) LocalFree(LocalHandle(title));
    SetWindowLongPtr(hwnd, kBodySlot, 0);
    SetWindowLongPtr(hwnd, kTitleSlot, 0);
}

// The view is invalidated rather than sent a posted paint message: a posted
// paint comes before the paints of the window system, so a parent that
// repainted the area afterwards (its list hidden, say) left the view blank.
void RequestRepaint(HWND hwnd)
{
    InvalidateRect(hwnd, nullptr, TRUE);
}

int TextWidth(HDC dc, const char* text, size_t length)
{
    SIZE size{};
    GetTextExtentPoint(dc, text, int(length), &size);
    return size.cx;
}

// Cuts the title until it fits: the first pass puts "..." over its last six
// characters, each further pass takes two more. The width measured is always
// that of the text as it stands, never past its end.
void ShortenTitle(HDC dc, char* title)
{
    size_t length = std::strlen(title);
    size_t kept = length;
    while (kept >= 6 && TextWidth(dc, title, length) > kTitleWidth) {
        kept -= 6;
        std::memcpy(title + kept, "...", 4);
        length = kept + 3;
        kept += 4;
    }
}

// A title block for the play's name; NULL when it cannot be made.
char* MakeTitle(HWND hwnd, const t_playdef& play)
{
    const size_t length = strnlen(play.szPlayName, sizeof play.szPlayName);
    auto* title = static_cast<char*>(LocalLock(LocalAlloc(LPTR, length + 1)));
    if (!title) return nullptr;
    std::memcpy(title, play.szPlayName, length);
    HDC dc = GetDC(hwnd);
    ShortenTitle(dc, title);
    ReleaseDC(hwnd, dc);
    return title;
}

// A head the view can copy from: its body starts after the 92-byte head, its
// size is not negative, and a caller's global block really holds it.
bool PlayBlockUsable(const t_playdef& play)
{
    if (play.nStructSize != sizeof(t_playdef) || play.nPlaySize < 0) return false;
    const DWORD_PTR needed = sizeof(t_playdef) + DWORD_PTR(play.nPlaySize);
    HGLOBAL h = GlobalHandle(&play);
    return !h || GlobalSize(h) >= needed;
}

LRESULT OnSetPlay(HWND hwnd, WPARAM side, const t_playdef* play)
{
    SetWindowLong(hwnd, kSideLong, LONG(side));
    SetWindowLong(hwnd, kStateLong, LONG(side));
    if (!play) {
        OutputDebugString("\r\nBad lParam in PVM_SETPLAY");
        RequestRepaint(hwnd);
        return 0;
    }
    if (!PlayBlockUsable(*play)) {
        OutputDebugString("\r\nBad play in PVM_SETPLAY");
        RequestRepaint(hwnd);
        return 0;
    }
    FreeCopies(hwnd);
    // A play without a body still gets a block, so that "holds a play" stays
    // the same as "has a body".
    const size_t size = size_t(play->nPlaySize);
    auto* body = static_cast<BYTE*>(GlobalLock(GlobalAlloc(GHND, size ? size : 1)));
    if (!body) {
        OutputDebugString("\r\nAlloc error in PVM_SETPLAY");
        return 0;
    }
    std::memcpy(body, reinterpret_cast<const BYTE*>(play) + play->nStructSize, size);
    SetWindowLongPtr(hwnd, kBodySlot, reinterpret_cast<LONG_PTR>(body));
    SetWindowLongPtr(hwnd, kTitleSlot, reinterpret_cast<LONG_PTR>(MakeTitle(hwnd, *play)));
    RequestRepaint(hwnd);
    return 0;
}

// ---- Drawing ------------------------------------------------------------------

// How far a player's point may lie from the origin with his whole box inside
// the border: the box is drawn 6 units below the point and 3 either side of it.
constexpr int kPlayerReachUp = 70, kPlayerReachDown = 55, kPlayerReachSide = 82;

int CeilDiv(int a, int b)
{
    return a <= 0 ? 0 : (a + b - 1) / b;
}

// How play points map onto the diagram. A diagram unit is 6 play units
// for the first 60 units either side of the middle, 40 up the field and 30
// down it from the line, where the linemen, the linebackers and the backs
// stand, so men side by side stay apart. A play whose men stand beyond the
// border's reach at that scale (a kick return's deep men 55 yards off the
// ball, a punt returner, receivers split far wide) draws the rest of that
// way, past those 60, 40 or 30 units, closer, evenly, so that every one of
// the eleven is drawn rather than cut off by the border. (One smaller scale
// for the whole play piled the punt return's front men on one another.)
struct Axis {
    int near;    // diagram units from the line or the middle at the usual scale
    int reach;   // diagram units a man's point may lie out with his box inside the border
    int beyond;  // play units a unit stands for past the near part; 0 when every man fits
};

struct Scale {
    Axis across{60, kPlayerReachSide, 0}, up{40, kPlayerReachUp, 0}, down{30, kPlayerReachDown, 0};
};

// What a unit past the near part must stand for so that a man `farthest`
// play units out is drawn within the reach; 0 when he is within it at the
// usual scale.
void Fit(Axis& axis, int farthest)
{
    if (farthest <= axis.reach * kPlayUnitsPerDiagramUnit) return;
    axis.beyond = std::max(axis.beyond,
                           CeilDiv(farthest - axis.near * kPlayUnitsPerDiagramUnit, axis.reach - axis.near));
}

Scale ScaleOf(const BYTE* body, size_t size)
{
    Scale scale;
    size_t at = 0;
    for (int i = 0; i < PBK_PLAYERS && at + sizeof(PLAYER_CONTROL_TAG) <= size; ++i) {
        PLAYER_CONTROL_TAG player;
        std::memcpy(&player, body + at, sizeof player);
        at += sizeof player + sizeof(PLAYER_COMMAND_TAG) * size_t(std::max<int16_t>(player.numcommands, 0));
        Fit(scale.across, std::abs(player.init_x));
        Fit(player.init_y >= 0 ? scale.up : scale.down, std::abs(player.init_y));
    }
    return scale;
}

// A signed distance in play units along an axis, in diagram units
// (truncated toward zero).
int Along(int v, const Axis& axis)
{
    const int out = std::abs(v), nearUnits = axis.near * kPlayUnitsPerDiagramUnit;
    const int units = !axis.beyond || out <= nearUnits ? out / kPlayUnitsPerDiagramUnit
                                                       : axis.near + (out - nearUnits) / axis.beyond;
    return v < 0 ? -units : units;
}

POINT Diagram(int x, int y, const Scale& scale)
{
    return POINT{Along(x, scale.across), Along(y, y >= 0 ? scale.up : scale.down)};
}

void Line(HDC dc, HPEN pen, POINT from, POINT to)
{
    SelectObject(dc, pen);
    MoveToEx(dc, from.x, from.y, nullptr);
    LineTo(dc, to.x, to.y);
}

void DrawPlayer(HDC dc, const PLAYER_CONTROL_TAG& player, bool offence, POINT p)
{
    SelectObject(dc, objects.man);
    SelectObject(dc, objects.player);
    // The centre is a square; every other man a rounded box.
    if (offence && player.position == 0)
        Rectangle(dc, p.x - 3, p.y, p.x + 3, p.y - 6);
    else
        RoundRect(dc, p.x - 3, p.y, p.x + 3, p.y - 6, 10, 10);
}

// How each command code is drawn. Others draw nothing.
enum class Stroke {
    Move,  // a line to the point, where the player then is
    Aim,   // a line to the point; the player stays
    Rush,  // a move drawn six units lower, below the defender's box
    Zone,  // the rectangle between the two points
};
struct CommandDrawing {
    bool offence;
    int first, last;  // command codes
    Stroke stroke;
    HPEN PlayViewObjects::*pen;
};
constexpr CommandDrawing kCommandDrawings[] = {
    {true, 0, 2, Stroke::Move, &PlayViewObjects::move},
    {true, 10, 10, Stroke::Move, &PlayViewObjects::move},
    {true, 17, 17, Stroke::Aim, &PlayViewObjects::pass},
    {true, 35, 39, Stroke::Aim, &PlayViewObjects::kick},
    {false, 0, 0, Stroke::Rush, &PlayViewObjects::rush},
    {false, 28, 31, Stroke::Rush, &PlayViewObjects::rush},
    {false, 33, 33, Stroke::Zone, &PlayViewObjects::zone},
};

// Draws one command from the player's current point and gives the point he
// is at afterwards.
POINT DrawCommand(HDC dc, const PLAYER_COMMAND_TAG& c, bool offence, POINT p, const Scale& scale)
{
    for (const CommandDrawing& d : kCommandDrawings) {
        if (d.offence != offence || c.command < d.first || c.command > d.last) continue;
        const POINT q = Diagram(c.data1, c.data2, scale);
        HPEN pen = objects.*d.pen;
        switch (d.stroke) {
            case Stroke::Move:
                Line(dc, pen, p, q);
                return q;
            case Stroke::Aim:
                Line(dc, pen, p, q);
                return p;
            case Stroke::Rush:
                Line(dc, pen, POINT{p.x, p.y - 6}, POINT{q.x, q.y - 6});
                return q;
            case Stroke::Zone: {
                const POINT corner = Diagram(c.data3, c.data4, scale);
                SelectObject(dc, pen);
                SelectObject(dc, GetStockObject(HOLLOW_BRUSH));
                Rectangle(dc, q.x, q.y, corner.x, corner.y);
                return p;
            }
        }
    }
    return p;
}

// Walks the eleven player records, never past the end of the copy: a
// malformed body draws the players that lie wholly inside it.
void DrawPlayers(HDC dc, const BYTE* body, size_t size, bool offence)
{
    const Scale scale = ScaleOf(body, size);
    size_t at = 0;
    for (int i = 0; i < PBK_PLAYERS && at + sizeof(PLAYER_CONTROL_TAG) <= size; ++i) {
        PLAYER_CONTROL_TAG player;
        std::memcpy(&player, body + at, sizeof player);
        at += sizeof player;
        POINT p = Diagram(player.init_x, player.init_y, scale);
        DrawPlayer(dc, player, offence, p);
        for (int k = 0; k < player.numcommands && at + sizeof(PLAYER_COMMAND_TAG) <= size; ++k) {
            PLAYER_COMMAND_TAG command;
            std::memcpy(&command, body + at, sizeof command);
            at += sizeof command;
            p = DrawCommand(dc, command, offence, p, scale);
        }
    }
}

void DrawTitle(HDC dc, const char* title)
{
    RECT box{-kOriginX, 0, kOriginX, -59};
    DrawText(dc, title, -1, &box, DT_SINGLELINE | DT_BOTTOM | DT_CENTER | DT_NOPREFIX);
}

void DrawPlay(HWND hwnd, HDC dc)
{
    const BYTE* body = Body(hwnd);
    if (!body) return;  // the plain field
    const bool selected = GetWindowLong(hwnd, kStateLong) == PVS_SELECTED;
    if (selected) {
        RECT field{-87, -61, 90, 70};
        FillRect(dc, &field, objects.selection);
    }
    SelectObject(dc, objects.rush);
    const POINT border[] = {{-87, -61}, {-87, 72}, {85, 72}, {85, -61}, {-87, -61}};
    Polyline(dc, border, 5);

    const bool offence = LOWORD(GetWindowLong(hwnd, kSideLong)) == 0;
    const int scrimmage = offence ? 0 : -6;
    Line(dc, static_cast<HPEN>(GetStockObject(WHITE_PEN)), POINT{-87, scrimmage}, POINT{86, scrimmage});

    DrawPlayers(dc, body, GlobalSize(GlobalHandle(body)), offence);
    if (GetWindowLong(hwnd, kShowTitleLong))
        if (const char* title = Title(hwnd)) {
            // The marked play's name is white: the red of the others read
            // about 2.5 : 1 against the marked field's purple, white reads
            // over 10 : 1 there (the red keeps 4 : 1 on the green field).
            SetTextColor(dc, selected ? kMarkedTitle : kTitle);
            DrawTitle(dc, title);
        }
    // Hand the DC back holding no pen of ours, so the pens can go at any time.
    SelectObject(dc, GetStockObject(BLACK_PEN));
    SelectObject(dc, objects.player);
}

// ---- Messages ------------------------------------------------------------------

void SetUpDC(HWND hwnd)
{
    HDC dc = GetDC(hwnd);
    SetMapMode(dc, MM_ANISOTROPIC);
    SetWindowExtEx(dc, kDiagramWidth, kDiagramHeight, nullptr);
    SetViewportExtEx(dc, kDiagramWidth, -kDiagramHeight, nullptr);
    SetViewportOrgEx(dc, kOriginX, kOriginY, nullptr);
    SelectObject(dc, objects.player);
    SelectObject(dc, objects.title);
    SetTextColor(dc, kTitle);
    SetBkColor(dc, RGB(0, 0, 128));
    SetBkMode(dc, TRANSPARENT);
    ReleaseDC(hwnd, dc);
}

LRESULT OnCreate(HWND hwnd)
{
    SetUpDC(hwnd);
    SetWindowLongPtr(hwnd, kBodySlot, 0);
    SetWindowLongPtr(hwnd, kTitleSlot, 0);
    SetWindowLong(hwnd, kShowTitleLong, 1);
    return 0;
}

LRESULT OnPaint(HWND hwnd)
{
    // The whole view, erased, so the class brush lays the field first.
    InvalidateRect(hwnd, nullptr, TRUE);
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    if (dc) DrawPlay(hwnd, dc);
    EndPaint(hwnd, &ps);
    return 0;
}

void Notify(HWND hwnd, WORD code)
{
    const auto id = WORD(GetWindowLong(hwnd, GWL_ID));
    SendMessage(GetParent(hwnd), WM_COMMAND, MAKEWPARAM(id, code), reinterpret_cast<LPARAM>(hwnd));
}

// The class takes the system static's description for what it does not set.
bool RegisterPlayViewClass()
{
    WNDCLASS wc{};
    GetClassInfo(nullptr, "Static", &wc);
    wc.style = CS_GLOBALCLASS | CS_OWNDC | CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = PlayViewProc;
    wc.cbWndExtra = kExtraBytes;
    wc.hInstance = zorbelInstance;
    wc.hbrBackground = objects.field;
    wc.lpszClassName = PLAYVIEW_CLASS;
    return RegisterClass(&wc) != 0;
}

}  // namespace

extern "C" {

BOOL InitPlayView(LPVOID)
{
    if (useCount > 0) {
        ++useCount;
        return TRUE;
    }
    // A class that cannot be registered leaves nothing behind and is not
    // counted, so the next call tries again and no terminate is owed.
    if (!CreateObjects() || !RegisterPlayViewClass()) {
        DeleteObjects();
        OutputDebugString("PLAYVIEW CLASS ERROR");
        return FALSE;
    }
    useCount = 1;
    return TRUE;
}

BOOL TerminatePlayView(void)
{
    if (useCount <= 0) return TRUE;
    if (--useCount == 0) {
        UnregisterClass(PLAYVIEW_CLASS, zorbelInstance);
        DeleteObjects();
    }
    return TRUE;
}

LRESULT PlayViewProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    switch (uMsg) {
        case WM_CREATE:
            return OnCreate(hWnd);
        case WM_DESTROY:
            FreeCopies(hWnd);
            return 0;
        case WM_PAINT:
            return OnPaint(hWnd);
        case WM_LBUTTONDOWN:
            Notify(hWnd, PVN_CLICKED);
            return 0;
        case WM_LBUTTONDBLCLK:
            Notify(hWnd, PVN_DOUBLECLICKED);
            return 0;
        case PVM_SETPLAY:
            return OnSetPlay(hWnd, wParam, reinterpret_cast<const t_playdef*>(lParam));
        case PVM_REPAINT:
            RequestRepaint(hWnd);
            return 0;
        case PVM_CLEAR:
            FreeCopies(hWnd);
            SetWindowLong(hWnd, kStateLong, PVS_CLEARED);
            RequestRepaint(hWnd);
            return 0;
        case PVM_SHOWTITLE:
            SetWindowLong(hWnd, kShowTitleLong, LONG(wParam));
            return 0;
        case PVM_SETSTATE:
            if (LONG(wParam) != GetWindowLong(hWnd, kStateLong)) {
                SetWindowLong(hWnd, kStateLong, LONG(wParam));
                RequestRepaint(hWnd);
            }
            return 0;
        case PVM_GETSTATE:
            return GetWindowLong(hWnd, kStateLong);
        default:
            return DefWindowProc(hWnd, uMsg, wParam, lParam);
    }
}

// Keeps the instance the play view class is registered under.
BOOL ZorbelEntry(HINSTANCE instance, DWORD reason, LPVOID)
{
    if (reason == DLL_PROCESS_ATTACH) zorbelInstance = instance;
    return TRUE;
}

}  // extern "C"
