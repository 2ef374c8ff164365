// The defaults table, the library's attach (the eight classes), the
// default loaders and the resource library's loading and unloading.
#include <cstring>
#include <initializer_list>

#include "internal.h"

namespace quorvex {

namespace {

CCDEFAULTDATA gDefaults{};
LPBYTE gPictures[kPictureCount]{};
HINSTANCE gInstance = nullptr;
WORD gVersion = 0;
BaseClass gButton, gListBox, gEdit;

// A superclass: the base's procedure and extra bytes are kept, its own
// bytes follow the base's.
void RegisterSuperclass(const char* base, const char* name, WNDPROC proc, UINT styleBits, int extra,
                        HBRUSH background, bool keepBackground, BaseClass* keep)
{
    WNDCLASS wc{};
    if (!GetClassInfo(nullptr, base, &wc)) return;
    if (keep) {
        keep->proc = wc.lpfnWndProc;
        keep->extra = wc.cbWndExtra;
    }
    wc.style |= styleBits;
    wc.lpfnWndProc = proc;
    wc.cbWndExtra += extra;
    wc.hInstance = gInstance;
    if (!keepBackground) wc.hbrBackground = background;
    wc.lpszClassName = name;
    RegisterClass(&wc);  // a class that fails is left out; the others still work
}

void RegisterOwnClass(const char* name, WNDPROC proc, UINT style, int extra, HBRUSH background)
{
    WNDCLASS wc{};
    wc.style = style;
    wc.lpfnWndProc = proc;
    wc.cbWndExtra = extra;
    wc.hInstance = gInstance;
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    wc.hbrBackground = background;
    wc.lpszClassName = name;
    RegisterClass(&wc);
}

void RegisterClasses()
{
    auto white = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    auto null = static_cast<HBRUSH>(GetStockObject(NULL_BRUSH));
    RegisterSuperclass("Button", "CC20Button", BitButtonWinFn, 0x400B, kButtonExtra, nullptr, true, &gButton);
    RegisterSuperclass("STATIC", "CC20Static", StaticProc, 0x4000, kStaticExtra, null, false, nullptr);
    RegisterOwnClass("CC20Scroll", ScrollBarProc, 0x4083, kScrollExtra, nullptr);
    // The spin edit and the combo box make their edit children of the
    // system class; the edit's procedure is read from the class when needed.
    // The spin edit and the combo box erase nothing: their edit does not
    // cover their whole client area, and a white strip would show beside it
    // on the game's dark dialogs.
    RegisterOwnClass("CC20SpinEdit", SpinEditProc, 0x408B, kSpinExtra, nullptr);
    RegisterSuperclass("LISTBOX", "CC20ListBox", BMListWndProc, 0x4000, kListExtra, white, false, &gListBox);
    RegisterOwnClass("CC20ComboBox", ComboBoxProc, 0x4088, kComboExtra, nullptr);
    RegisterSuperclass("LISTBOX", "CC20ComboList", BMListWndProc, 0x4800, kComboListExtra, nullptr, false,
                       nullptr);
    RegisterSuperclass("edit", "CC20Edit", EditProc, 0x4000, kEditExtra, nullptr, false, &gEdit);
}

LPBYTE& Slot(int id)
{
    return gPictures[id - kFaceFirst];
}

void RunLoaders(HMODULE module)
{
    if (!module) return;
    LoadScrollBarDefaults(module);
    LoadButtonDefaults(module);
    // The static, spin edit, list box, combo box and edit have no pictures
    // of their own to load.
}

}  // namespace

CCDEFAULTDATA& Defaults()
{
    return gDefaults;
}

LPBYTE DefaultPicture(int id)
{
    if (id < kFaceFirst || id >= kFaceFirst + kPictureCount) return nullptr;
    return Slot(id);
}

void ClearDefaultPictures()
{
    for (auto& p : gPictures) p = nullptr;
}

BaseClass& ButtonBase()
{
    return gButton;
}
BaseClass& ListBoxBase()
{
    return gListBox;
}
BaseClass& EditBase()
{
    return gEdit;
}

WORD VersionWord()
{
    return gVersion;
}

void LoadScrollBarDefaults(HMODULE module)
{
    for (int id = 30009; id <= 30029; ++id) Slot(id) = LoadDIB(module, MAKEINTRESOURCE(id));
    gDefaults.nSlowScroll = 200;
    gDefaults.nFastScroll = 25;
    for (int id : {30009, 30010, 30011, 30015, 30016, 30017}) {
        if (!Slot(id)) continue;
        gDefaults.nScrollWidth = Header(Slot(id))->biWidth;
        gDefaults.nScrollHeight = Header(Slot(id))->biHeight;
        break;
    }
    for (int id = 30024; id <= 30029; ++id) {
        if (!Slot(id)) continue;
        gDefaults.nScrollbarHalfSize = Header(Slot(id))->biWidth;
        gDefaults.nScrollbarHalfSizeHeight = Header(Slot(id))->biHeight;
        break;
    }
    for (int id = 30009; id <= 30029; ++id) CCSetDIBPalIndices(Slot(id));
}

void LoadButtonDefaults(HMODULE module)
{
    for (int id = 30000; id <= 30008; ++id) Slot(id) = LoadDIB(module, MAKEINTRESOURCE(id));
}

void FrameWindowRect(HDC dc, int left, int top, int right, int bottom)
{
    RECT r{left, top, right, bottom};
    FrameRect(dc, &r, gDefaults.hDefaultBorderBrush);
}

void PaintBorder(HWND hwnd, int scroll, int cut)
{
    RECT w;
    GetWindowRect(hwnd, &w);
    HDC dc = GetWindowDC(hwnd);
    DWORD style = DWORD(GetWindowLong(hwnd, GWL_STYLE));
    if (!gDefaults.lpPaintBorder || !gDefaults.lpPaintBorder(hwnd, dc, w.left, w.top, w.right, w.bottom,
                                                             gDefaults.nBorderWidth, scroll, style))
        FrameWindowRect(dc, 0, 0, w.right - w.left - cut, w.bottom - w.top);
    ReleaseDC(hwnd, dc);
}

LRESULT ForwardColour(HWND to, UINT msg, WPARAM wParam, LPARAM lParam)
{
    return SendMessage(to, msg, wParam, lParam);
}

void EraseWithParent(HWND hwnd, HDC dc)
{
    HWND parent = GetParent(hwnd);
    POINT at{0, 0};
    MapWindowPoints(hwnd, parent, &at, 1);
    const int saved = SaveDC(dc);
    OffsetViewportOrgEx(dc, -at.x, -at.y, nullptr);
    SendMessage(parent, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0);
    RestoreDC(dc, saved);
}

WNDPROC EditClassProc()
{
    static WNDPROC proc = [] {
        WNDCLASS wc{};
        return GetClassInfo(nullptr, "EDIT", &wc) ? wc.lpfnWndProc : DefWindowProc;
    }();
    return proc;
}

int FontTextHeight(HWND window)
{
    HDC dc = GetDC(window);
    HGDIOBJ old = SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessage(window, WM_GETFONT, 0, 0)));
    TEXTMETRIC tm{};
    GetTextMetrics(dc, &tm);
    if (old) SelectObject(dc, old);
    ReleaseDC(window, dc);
    return tm.tmHeight;
}

int WindowText(HWND hwnd, char* buffer, int size)
{
    if (size <= 0) return 0;
    buffer[0] = 0;
    int n = GetWindowText(hwnd, buffer, size);
    buffer[size - 1] = 0;
    return n;
}

}  // namespace quorvex

using namespace quorvex;

extern "C" {

BOOL QuorvexEntry(HINSTANCE instance, DWORD reason, LPVOID)
{
    gInstance = instance;
    gVersion = LOWORD(GetVersion());
    if (reason == DLL_PROCESS_ATTACH) {
        gDefaults.nBorderWidth = 1;
        RegisterClasses();
    }
    return TRUE;
}

int CCGetDefault(LPCCDEFAULTDATA* table)
{
    if (!table) return 0;
    *table = &gDefaults;
    return 1;
}

int CCSetDefault(const CCDEFAULTDATA* table)
{
    if (!table) return 1;
    if (table != &gDefaults) std::memcpy(&gDefaults, table, sizeof gDefaults);
    if (gDefaults.hResource) RunLoaders(gDefaults.hResource);
    return 1;
}

int CCLoadResource(HMODULE module)
{
    if (!module) {
        module = LoadLibrary("YANTIC32.DLL");
        if (!module) return 0;
    }
    gDefaults.hResource = module;
    RunLoaders(module);
    return 1;
}

int CCUnloadResource(HMODULE module)
{
    if (module && module == gDefaults.hResource) {
        // Nothing may point into the library once it is gone: its pictures
        // leave the table here, its painters when its detach runs.
        ClearDefaultPictures();
        gDefaults.hResource = nullptr;
        FreeLibrary(module);
    }
    return 1;
}

}  // extern "C"
