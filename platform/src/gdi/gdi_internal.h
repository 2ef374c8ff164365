// The graphics layer's own records: the screen, GDI objects and device
// contexts. Everything here is process-wide and single-threaded.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "gdi/region.h"
#include "plat/gdi.h"

namespace plat::gdi {

class SizedFont;

// ---- The screen ----------------------------------------------------------
struct Screen {
    int width = 640;
    int height = 480;
    std::vector<BYTE> pixels;  // top-down indices
    std::array<PALETTEENTRY, 256> hardware{};
    UINT systemPaletteUse = SYSPAL_STATIC;
    int bitsPerPixel = 8;  // a test may make the screen report fewer colours
    HPALETTE realised = nullptr;  // the palette whose entries the hardware shows
};
Screen& TheScreen();
// Called after the hardware palette changed, so the backend shows the
// screen through the new colours without any repainting.
void Present();
using Presenter = void (*)(const Screen&);
void SetPresenter(Presenter presenter);
// How many frames a program has blitted from an off-screen canvas (the
// WinG calls): the first marks its first drawn frame.
int CanvasBlits();

// The screen as a real window shows it: each index through the hardware
// palette as 0xFFRRGGBB, width x height pixels, top row first. It keeps
// what it converted last and converts again only the pixels whose index
// changed since, or all of them after a change of the palette.
class ArgbScreen {
   public:
    const uint32_t* Convert(const Screen& screen);

   private:
    std::vector<uint32_t> argb_;
    std::vector<BYTE> indices_;  // what argb_ shows
    std::array<uint32_t, 256> colours_{};
};
// Writes 0xAARRGGBB pixels, top row first, as an RGB PNG (alpha dropped).
bool WriteRgbPng(const std::string& path, int width, int height, const uint32_t* argb);
// The 20 static colours' hardware entries from the master palette.
void ResetHardwarePalette();

// ---- Handle tables -------------------------------------------------------
// Things known by handle. A handle is the table's tag plus a serial number,
// never reused, so a stale handle finds nothing.
template <class T>
class HandleTable {
   public:
    explicit HandleTable(uintptr_t tag) : tag_(tag) {}

    uintptr_t Add(std::unique_ptr<T> item)
    {
        uintptr_t key = tag_ + next_++;
        items_[key] = std::move(item);
        return key;
    }
    T* Find(const void* handle) const
    {
        auto it = items_.find(reinterpret_cast<uintptr_t>(handle));
        return it == items_.end() ? nullptr : it->second.get();
    }
    void Erase(const void* handle) { items_.erase(reinterpret_cast<uintptr_t>(handle)); }

private:
    uintptr_t tag_;
    uintptr_t next_ = 1;
    std::map<uintptr_t, std::unique_ptr<T>> items_;
};

// ---- Drawing surfaces ----------------------------------------------------
struct Surface {
    BYTE* bits = nullptr;
    int width = 0, height = 0;
    int stride = 0;  // bytes per row
    bool topDown = true;
    BYTE* Row(int y) const { return bits + size_t(topDown ? y : height - 1 - y) * size_t(stride); }
    RECT Bounds() const { return RECT{0, 0, width, height}; }
};

// ---- GDI objects ---------------------------------------------------------
struct Object {
    DWORD type = 0;  // OBJ_
    bool stock = false;
    int selectedIn = 0;  // how many DCs hold it selected
    virtual ~Object() = default;
};

struct Pen : Object {
    UINT style = PS_SOLID;
    int width = 1;
    COLORREF colour = 0;
};

struct Brush : Object {
    UINT style = BS_SOLID;
    COLORREF colour = 0;
};

struct Bitmap : Object {
    int width = 0, height = 0;
    bool topDown = false;
    int bitsPerPixel = 8;
    std::vector<BYTE> owned;  // storage when the bits are ours
    BYTE* bits = nullptr;     // stays put until the bitmap is deleted
    std::array<RGBQUAD, 256> colours{};
    Surface AsSurface() const
    {
        return Surface{bits, width, height, (width + 3) & ~3, topDown};
    }
};

struct Palette : Object {
    std::vector<PALETTEENTRY> entries;
    std::array<BYTE, 256> map{};  // logical entry → hardware index
    void MapToNearest();
};

struct RegionObject : Object {
    Region region;
};

struct Font : Object {
    LOGFONT log{};
    std::shared_ptr<SizedFont> sized;  // matched on first use
};

HGDIOBJ AddObject(std::unique_ptr<Object> object);
void DeleteUnselected(HGDIOBJ handle);
Object* FindObject(HGDIOBJ handle, DWORD type = 0);
template <class T>
T* Find(HGDIOBJ handle, DWORD type)
{
    return static_cast<T*>(FindObject(handle, type));
}

// ---- Device contexts -----------------------------------------------------
struct DCState {
    HPEN pen = nullptr;
    HBRUSH brush = nullptr;
    HFONT font = nullptr;
    HPALETTE palette = nullptr;
    bool paletteBackground = false;  // selected to map to the hardware colours
    HBITMAP bitmap = nullptr;
    COLORREF textColour = RGB(0, 0, 0);
    COLORREF bkColour = RGB(255, 255, 255);
    int bkMode = OPAQUE;
    int rop2 = R2_COPYPEN;
    int mapMode = MM_TEXT;
    POINT windowOrg{0, 0}, viewportOrg{0, 0};
    SIZE windowExt{1, 1}, viewportExt{1, 1};
    POINT position{0, 0};
    UINT textAlign = TA_LEFT | TA_TOP;
    int polyFillMode = ALTERNATE;
    std::optional<Region> clip;  // device coordinates
};

enum class DCKind { Screen, Window, Memory };

struct DC {
    DCKind kind = DCKind::Memory;
    DCState state;
    std::vector<DCState> saved;
    HWND hwnd = nullptr;       // window DCs
    bool client = true;        // client area or whole window
    bool own = false;          // kept by its window between uses
    std::optional<Region> paintClip;  // the update region while painting, surface coordinates
    // Filled by Refresh(): where device (0, 0) lies on the surface, and the
    // part of the surface this DC may draw on.
    POINT origin{0, 0};
    Region visible;

    Surface Target() const;
    void Refresh();
    Region EffectiveClip();  // surface coordinates
};

DC* FindDC(HDC handle);
HDC AddDC(std::unique_ptr<DC> dc);
void SetDefaults(DC& dc);
void ReleaseSelections(DC& dc);

// Where a window DC lies: given by the window manager. Returns false for
// a dead window. origin and visible are in screen coordinates.
using WindowGeometryFn = bool (*)(HWND hwnd, bool client, POINT* origin, Region* visible);
void SetWindowGeometryProvider(WindowGeometryFn fn);
// Whether hwnd belongs to the active top-level window (palette realisation).
using ForegroundFn = bool (*)(HWND hwnd);
void SetForegroundProvider(ForegroundFn fn);
// Sends WM_PALETTECHANGED(realiser) to every top-level window.
using PaletteChangedFn = void (*)(HWND realiser);
void SetPaletteChangedNotifier(PaletteChangedFn fn);

HGDIOBJ SelectInto(DC& dc, HGDIOBJ obj);
void DestroyDC(HDC handle);
HDC CreateScreenDC();
HDC CreateWindowDC(HWND hwnd, bool client, bool own);

// ---- Colours and coordinates ---------------------------------------------
BYTE NearestHardware(BYTE r, BYTE g, BYTE b);
BYTE ResolveColour(DC& dc, COLORREF colour);
POINT ToDevice(const DC& dc, POINT p);
POINT ToLogical(const DC& dc, POINT p);
int ScaleWidth(const DC& dc, int w);  // a pen width through the x mapping

// ---- Raster primitives (device coordinates) ------------------------------
// Fills [x0, x1) of row y, clipped, through the DC's raster operation.
class Painter {
public:
    explicit Painter(DC& dc);
    // What it drew on a window or the screen is presented once, at the end,
    // so a real window shows fills, lines and shapes as it shows blits.
    ~Painter();
    Painter(const Painter&) = delete;
    Painter& operator=(const Painter&) = delete;
    void Span(int y, int x0, int x1, BYTE index);
    void Pixel(int x, int y, BYTE index) { Span(y, x, x + 1, index); }
    void Column(int x, int y0, int y1, BYTE index);  // rows y0 to y1 - 1 of column x
    void FillRegion(const Region& r, BYTE index);  // r in device coordinates
    void SetRop(int rop2) { rop_ = rop2; }
    // The box that spans can reach, in the DC's coordinates.
    RECT Bounds() const;

private:
    DC& dc_;
    Surface surface_;
    void Put(BYTE& pixel, BYTE index) const;  // by the raster operation
    Region clip_;
    int rop_;
    bool drew_ = false;
    // The clip's band that held the last row drawn: shapes are drawn row by
    // row, so the next row is most often in the same band.
    const Region::Band* band_ = nullptr;
};

}  // namespace plat::gdi
