// The MCIWnd video window: plays a clip 1:1, centred, on the backend's clock.
// Frames are drawn when they fall due, straight into the window; mode
// changes reach the parent as posted notifications, so a parent may close
// the player from its handler without pulling the window out from under
// the code that is still drawing it.
#include <algorithm>
#include <iterator>
#include <map>
#include <memory>
#include <vector>

#include "backend/backend.h"
#include "mm/avi.h"
#include "mm/mci_log.h"
#include "plat/gdi.h"
#include "plat/vfw.h"

namespace plat::mm {
namespace {

// Keeps one Player record per MCIWnd window in a process-wide map keyed by handle, created at
// WM_NCCREATE and erased at WM_NCDESTROY, and the window procedure routes each MCI message to
// Open, Play, Stop or a close step on that record. Timing comes from the backend clock: Play
// stamps a start time and start frame, NextFrame reports the earliest due time over all playing
// windows, and FireFrames, registered as an event source, moves each due window to the frame the
// elapsed time has reached and draws it at once. Draw blits the current 8-bit frame centred in the
// client area, using either a palette set through MCIWNDM_SETPALETTE or the clip's own colours for
// that frame. A reset hook clears every record.
struct Player {
    bool open = false;
    std::string name;
    Clip clip;
    size_t frame = 0;
    bool playing = false;
    uint64_t startMicros = 0;
    size_t startFrame = 0;
    HPALETTE palette = nullptr;
};

// Allocated once and never deleted, so no destructor runs for the map at program exit.
std::map<HWND, std::unique_ptr<Player>>& Players()
{
    static auto* players = new std::map<HWND, std::unique_ptr<Player>>;
    return *players;
}

// Returns null for a handle with no record, such as messages that arrive before WM_NCCREATE or
// after WM_NCDESTROY.
Player* Find(HWND hwnd)
{
    auto it = Players().find(hwnd);
    return it == Players().end() ? nullptr : it->second.get();
}

// Builds an 8-bit, 256-entry DIB header with a positive height, so GDI reads the frame rows
// bottom-up; the union holds RGB colours or WORD palette indices, whichever the usage mode needs.
void Draw(HWND hwnd, HDC dc, const Player& p)
{
    if (!p.open) return;
    // Value-initialising zeroes the fields not set below, so biCompression is BI_RGB.
    struct {
        BITMAPINFOHEADER header;
        union {
            RGBQUAD colours[256];
            WORD indices[256];
        };
    } info{};
    info.header.biSize = sizeof(BITMAPINFOHEADER);
    info.header.biWidth = p.clip.width;
    info.header.biHeight = p.clip.height;
    info.header.biPlanes = 1;
    info.header.biBitCount = 8;
    info.header.biClrUsed = 256;
    UINT usage = DIB_RGB_COLORS;
    HPALETTE old = nullptr;
    if (p.palette) {
        // The clip's pixels are indices of that palette.
        for (int i = 0; i < 256; ++i) info.indices[i] = WORD(i);
        usage = DIB_PAL_COLORS;
        // The DC's previous palette is kept so it can be put back after the bits are drawn.
        old = SelectPalette(dc, p.palette, FALSE);
        RealizePalette(dc);
    } else {
        const RGBQUAD* colours = p.clip.ColoursOf(p.frame);
        std::copy(colours, colours + 256, info.colours);
    }
    RECT client{};
    GetClientRect(hwnd, &client);
    // Centres the frame: a 640-wide client and a 320-wide clip give x = 160; a clip larger than
    // the client gives a negative offset and is cut off on both sides.
    int x = (client.right - p.clip.width) / 2;
    int y = (client.bottom - p.clip.height) / 2;
    SetDIBitsToDevice(dc, x, y, DWORD(p.clip.width), DWORD(p.clip.height), 0, 0, 0, UINT(p.clip.height),
                      p.clip.frames[p.frame].data(), reinterpret_cast<const BITMAPINFO*>(&info), usage);
    if (old) SelectPalette(dc, old, FALSE);
}

// Draws through a window DC outside WM_PAINT, so Play and FireFrames show a frame the moment it
// falls due instead of waiting for a paint message.
void DrawNow(HWND hwnd, const Player& p)
{
    if (HDC dc = GetDC(hwnd)) {
        Draw(hwnd, dc, p);
        ReleaseDC(hwnd, dc);
    }
}

// Every mode change is logged, but it is posted only when the window has MCIWNDF_NOTIFYMODE and a
// parent; wParam carries this window's handle and lParam the new mode.
void NotifyMode(HWND hwnd, LPARAM mode)
{
    LONG style = GetWindowLong(hwnd, GWL_STYLE);
    HWND parent = GetParent(hwnd);
    LogMci("MCIWnd mode " + std::to_string(mode), 0);
    if ((style & MCIWNDF_NOTIFYMODE) && parent) PostMessage(parent, MCIWNDM_NOTIFYMODE, WPARAM(hwnd), mode);
}

// Returns early when not playing, so repeated stops send no second notification; callers that are
// closing or reopening pass notify as false.
void Stop(HWND hwnd, Player& p, bool notify)
{
    if (!p.playing) return;
    p.playing = false;
    if (notify) NotifyMode(hwnd, MCI_MODE_STOP);
}

// State is cleared before the name is checked, so a failed open leaves the window closed with an
// empty clip; the window is resized to the clip unless MCIWNDF_NOAUTOSIZEWINDOW is set.
LRESULT Open(HWND hwnd, Player& p, LPCSTR name)
{
    Stop(hwnd, p, false);
    p.open = false;
    p.clip = Clip{};
    p.frame = 0;
    // No file means the open dialog, which this window never shows.
    if (!name || name == reinterpret_cast<LPCSTR>(-1) || !*name) return MCIERR_MISSING_PARAMETER;
    p.name = name;
    ClipError err = LoadClip(name, &p.clip);
    // Any load error other than CannotOpen is reported as an invalid file.
    LRESULT result = err == ClipError::None         ? 0
                     : err == ClipError::CannotOpen ? MCIERR_FILE_NOT_FOUND
                                                    : MCIERR_INVALID_FILE;
    LogMci("MCIWnd open " + p.name, MCIERROR(result));
    if (result) return result;
    p.open = true;
    if (!(GetWindowLong(hwnd, GWL_STYLE) & MCIWNDF_NOAUTOSIZEWINDOW))
        SetWindowPos(hwnd, nullptr, 0, 0, p.clip.width, p.clip.height,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    InvalidateRect(hwnd, nullptr, TRUE);
    return 0;
}

LRESULT Play(HWND hwnd, Player& p)
{
    if (!p.open) return MCIERR_DEVICE_NOT_READY;
    // A second play while playing keeps the running clock rather than restarting it.
    if (p.playing) return 0;
    // A clip that has played to its end starts again.
    if (p.frame + 1 >= p.clip.frames.size()) p.frame = 0;
    p.playing = true;
    p.startMicros = CurrentBackend().NowMicros();
    p.startFrame = p.frame;
    LogMci("MCIWnd play " + p.name, 0);
    NotifyMode(hwnd, MCI_MODE_PLAY);
    DrawNow(hwnd, p);
    return 0;
}

// When the playing window's next frame (or its end) falls due.
uint64_t NextDue(const Player& p)
{
    // Counts frames from where this playback began: started at frame 10 and now on 12, the next
    // frame is due FrameMicros(3) after startMicros.
    return p.startMicros + p.clip.FrameMicros(p.frame - p.startFrame + 1);
}

// Returns kNever when no window is playing.
uint64_t NextFrame()
{
    uint64_t next = kNever;
    for (const auto& [hwnd, p] : Players())
        if (p->playing) next = std::min(next, NextDue(*p));
    return next;
}

void FireFrames(uint64_t now)
{
    // Handles are collected first and looked up again below, so a window erased or stopped while
    // earlier ones are drawn is skipped rather than reached through a stale iterator.
    std::vector<HWND> due;
    for (const auto& [hwnd, p] : Players())
        if (p->playing && NextDue(*p) <= now) due.push_back(hwnd);
    for (HWND hwnd : due) {
        Player* p = Find(hwnd);
        if (!p || !p->playing) continue;
        // Late frames are skipped, not queued.
        uint64_t reached = p->startFrame + p->clip.FramesBy(now - p->startMicros);
        // Running past the end shows the last frame, then stops and notifies the parent.
        if (reached >= p->clip.frames.size()) {
            p->frame = p->clip.frames.size() - 1;
            DrawNow(hwnd, *p);
            Stop(hwnd, *p, true);
        } else if (reached != p->frame) {
            p->frame = size_t(reached);
            DrawNow(hwnd, *p);
        }
    }
}

LRESULT CALLBACK MCIWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    Player* p = Find(hwnd);
    switch (msg) {
        case WM_NCCREATE:
            // WM_NCCREATE and WM_NCDESTROY fall through to DefWindowProc, so default creation and
            // teardown still happen around the map update.
            Players()[hwnd] = std::make_unique<Player>();
            break;
        case WM_NCDESTROY:
            Players().erase(hwnd);
            break;
        case MCIWNDM_OPEN:
            return p ? Open(hwnd, *p, reinterpret_cast<LPCSTR>(lParam)) : MCIERR_DEVICE_NOT_READY;
        case MCIWNDM_SETPALETTE:
            if (!p) return MCIERR_DEVICE_NOT_READY;
            p->palette = HPALETTE(wParam);
            InvalidateRect(hwnd, nullptr, FALSE);
            return 0;
        case MCIWNDM_GETMODE:
            return !p || !p->open ? MCI_MODE_NOT_READY : p->playing ? MCI_MODE_PLAY : MCI_MODE_STOP;
        case MCI_PLAY:
            return p ? Play(hwnd, *p) : MCIERR_DEVICE_NOT_READY;
        case MCI_STOP:
            if (p) Stop(hwnd, *p, true);
            return 0;
        // Unlike WM_CLOSE, this keeps the window and its palette and name, and nothing is logged.
        case MCI_CLOSE:
            if (p) {
                Stop(hwnd, *p, false);
                p->open = false;
                p->clip = Clip{};
                InvalidateRect(hwnd, nullptr, TRUE);
            }
            return 0;
        case WM_PAINT: {
            PAINTSTRUCT ps;
            // BeginPaint and EndPaint run even without a record so the update region is validated
            // and painting does not repeat.
            HDC dc = BeginPaint(hwnd, &ps);
            if (p && dc) Draw(hwnd, dc, *p);
            EndPaint(hwnd, &ps);
            return 0;
        }
        // The record itself is erased only later, when DestroyWindow leads to WM_NCDESTROY.
        case WM_CLOSE:
            if (p) {
                Stop(hwnd, *p, false);
                p->open = false;
                LogMci("MCIWnd close " + p->name, 0);
            }
            DestroyWindow(hwnd);
            return 0;
        default:
            break;
    }
    return DefWindowProc(hwnd, msg, wParam, lParam);
}

// The comma expression registers the frame source and reset hook during static initialisation; the
// bool exists only to run it.
const bool mciwndRegistered =
    (RegisterEventSource({NextFrame, FireFrames}), RegisterResetHook([] { Players().clear(); }), true);

}  // namespace
}  // namespace plat::mm

extern "C" {

DWORD VideoForWindowsVersion(void)
{
    return 0x010A0000;
}

// Returns TRUE without registering again when the class already exists; the black class brush
// fills the area around the centred frame whenever it is invalidated with erase.
BOOL MCIWndRegisterClass(void)
{
    WNDCLASS wc{};
    if (GetClassInfo(nullptr, MCIWND_WINDOW_CLASS, &wc)) return TRUE;
    wc.style = CS_GLOBALCLASS | CS_DBLCLKS;
    wc.lpfnWndProc = plat::mm::MCIWndProc;
    wc.hbrBackground = HBRUSH(GetStockObject(BLACK_BRUSH));
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    wc.lpszClassName = MCIWND_WINDOW_CLASS;
    return RegisterClass(&wc) != 0;
}

// The window is created with zero size and gets its size from the clip on open; a failed open
// still returns the window.
HWND MCIWndCreate(HWND parent, HINSTANCE inst, DWORD style, LPCSTR file)
{
    if (!MCIWndRegisterClass()) return nullptr;
    if (parent) style |= WS_CHILD;
    HWND hwnd = CreateWindowEx(0, MCIWND_WINDOW_CLASS, "", style, 0, 0, 0, 0, parent, nullptr, inst, nullptr);
    if (hwnd && file) SendMessage(hwnd, MCIWNDM_OPEN, 0, LPARAM(file));
    return hwnd;
}

}  // extern "C"
