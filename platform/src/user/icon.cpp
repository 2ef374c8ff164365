// Icons: a group icon resource read into pixels once, the image closest to
// 32 x 32 chosen. The program's icon is the one of the class of its first
// top-level window; the real window shows it.
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "backend/backend.h"
#include "plat/headless_screen.h"
#include "plat/kernel.h"
#include "plat/user.h"
#include "user/user_internal.h"

namespace plat::user {

struct Icon {
    std::string key;
    int width = 0;
    int height = 0;
    std::vector<uint32_t> argb;  // top row first; 0 where the mask is set
};

namespace {

std::vector<std::unique_ptr<Icon>>& Loaded()
{
    static std::vector<std::unique_ptr<Icon>> loaded;  // handles stay valid for the run
    return loaded;
}

HICON gAppIcon = nullptr;
HWND gTitleWindow = nullptr;
std::string gTitle;
const bool iconRegistered = (RegisterResetHook([] {
                                 gAppIcon = nullptr;
                                 gTitleWindow = nullptr;
                                 gTitle.clear();
                             }),
                             true);

uint32_t Le32(const BYTE* p)
{
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

// One icon image: a 40-byte header of twice the height, the colours (1, 4,
// 8, 24 or 32 bits, a table for the first three), then the 1-bit mask.
bool DecodeImage(const BYTE* data, size_t size, Icon& out)
{
    if (size < 40 || Le32(data) < 40) return false;
    int32_t width = int32_t(Le32(data + 4));
    int32_t height = int32_t(Le32(data + 8)) / 2;
    int bits = data[14] | data[15] << 8;
    uint32_t compression = Le32(data + 16);
    if (width <= 0 || width > 256 || height <= 0 || height > 256 || compression != 0) return false;
    if (bits != 1 && bits != 4 && bits != 8 && bits != 24 && bits != 32) return false;
    size_t colours = bits <= 8 ? (Le32(data + 32) ? Le32(data + 32) : 1u << bits) : 0;
    if (colours > 256) return false;
    size_t table = Le32(data);
    size_t stride = (size_t(width) * bits + 31) / 32 * 4;
    size_t maskStride = (size_t(width) + 31) / 32 * 4;
    size_t pixels = table + colours * 4;
    size_t mask = pixels + stride * size_t(height);
    if (mask + maskStride * size_t(height) > size) return false;
    out.width = width;
    out.height = height;
    out.argb.assign(size_t(width) * size_t(height), 0);
    for (int y = 0; y < height; ++y) {
        const BYTE* row = data + pixels + stride * size_t(height - 1 - y);
        const BYTE* maskRow = data + mask + maskStride * size_t(height - 1 - y);
        for (int x = 0; x < width; ++x) {
            if (bits != 32 && (maskRow[x / 8] >> (7 - x % 8) & 1)) continue;
            uint32_t colour;
            if (bits == 32) {
                colour = Le32(row + x * 4);
            } else if (bits == 24) {
                colour =
                    0xFF000000u | uint32_t(row[x * 3 + 2]) << 16 | uint32_t(row[x * 3 + 1]) << 8 | row[x * 3];
            } else {
                size_t index = bits == 8   ? row[x]
                               : bits == 4 ? row[x / 2] >> (x % 2 ? 0 : 4) & 15
                                           : row[x / 8] >> (7 - x % 8) & 1;
                if (index >= colours) index = 0;
                const BYTE* q = data + table + index * 4;
                colour = 0xFF000000u | uint32_t(q[2]) << 16 | uint32_t(q[1]) << 8 | q[0];
            }
            out.argb[size_t(y) * size_t(width) + size_t(x)] = colour;
        }
    }
    return true;
}

// The group's image nearest 32 x 32, decoded; false when the resource is
// not a readable icon.
bool LoadGroup(HINSTANCE inst, LPCSTR name, Icon& out)
{
    HRSRC group = FindResource(inst, name, RT_GROUP_ICON);
    if (!group) return false;
    const BYTE* dir = static_cast<const BYTE*>(LockResource(LoadResource(inst, group)));
    DWORD size = SizeofResource(inst, group);
    if (!dir || size < 6) return false;
    size_t count = size_t(dir[4] | dir[5] << 8);
    if (size < 6 + count * 14) return false;
    int best = -1;
    int bestDistance = 1 << 30;
    for (size_t i = 0; i < count; ++i) {
        int side = dir[6 + i * 14] ? dir[6 + i * 14] : 256;
        int distance = side > 32 ? side - 32 : (32 - side) * 2;  // prefer scaling down
        if (distance < bestDistance) {
            bestDistance = distance;
            best = int(i);
        }
    }
    if (best < 0) return false;
    const BYTE* entry = dir + 6 + size_t(best) * 14;
    HRSRC image = FindResource(inst, MAKEINTRESOURCE(entry[12] | entry[13] << 8), RT_ICON);
    if (!image) return false;
    const BYTE* data = static_cast<const BYTE*>(LockResource(LoadResource(inst, image)));
    return data && DecodeImage(data, SizeofResource(inst, image), out);
}

}  // namespace

std::string SharedResourceKey(HINSTANCE inst, LPCSTR name)
{
    if (!inst) return "#system" + std::to_string(LOWORD(name));
    char buf[40];
    std::snprintf(buf, sizeof buf, "%p:", (void*)inst);
    std::string key = buf + (IS_INTRESOURCE(name) ? "#" + std::to_string(LOWORD(name)) : std::string(name));
    for (char& c : key) c = char(c >= 'a' && c <= 'z' ? c - 32 : c);
    return key;
}

const Icon* FindIcon(HICON icon)
{
    for (auto& i : Loaded())
        if (reinterpret_cast<HICON>(i.get()) == icon) return i.get();
    return nullptr;
}

void ShowAppIcon(HICON icon)
{
    const Icon* i = FindIcon(icon);
    if (!i || i->argb.empty() || gAppIcon) return;
    gAppIcon = icon;
    CurrentBackend().SetAppIcon(i->argb.data(), i->width, i->height);
}

// The desktop names the program's window as the program's own window is
// captioned: the first top-level window with a caption that no other
// window owns, of a class the program registered; the title follows its
// caption while it lives, and the next such window takes over when it is
// gone. While the program has no such window, a box of the layer's shown
// alone (a start-up refusal) names it.
void NoteWindowText(Window* w)
{
    if (!w || w->IsChild() || w->owner || !w->cls || (w->style & WS_CAPTION) != WS_CAPTION) return;
    if (gTitleWindow && gTitleWindow != w->handle && Find(gTitleWindow)) return;
    if (!w->cls->builtin) gTitleWindow = w->handle;
    if (gTitle == w->text) return;
    gTitle = w->text;
    CurrentBackend().SetTitle(gTitle.c_str());
}

}  // namespace plat::user

using namespace plat::user;

namespace Headless {

HICON AppIcon()
{
    return gAppIcon;
}

std::string WindowTitle()
{
    return gTitle;
}

std::vector<uint32_t> IconPixels(HICON icon, int* width, int* height)
{
    const Icon* i = FindIcon(icon);
    if (width) *width = i ? i->width : 0;
    if (height) *height = i ? i->height : 0;
    return i ? i->argb : std::vector<uint32_t>{};
}

}  // namespace Headless

extern "C" {

HICON LoadIcon(HINSTANCE inst, LPCSTR name)
{
    // The system's icons are names only.
    if (!inst && (!IS_INTRESOURCE(name) || LOWORD(name) < 32512 || LOWORD(name) > 32518)) return nullptr;
    std::string key = SharedResourceKey(inst, name);
    auto icon = std::make_unique<Icon>();
    for (auto& l : Loaded())
        if (l->key == key) return reinterpret_cast<HICON>(l.get());
    if (inst && !LoadGroup(inst, name, *icon)) {
        SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
        return nullptr;
    }
    icon->key = key;
    Loaded().push_back(std::move(icon));
    return reinterpret_cast<HICON>(Loaded().back().get());
}

BOOL DestroyIcon(HICON icon)
{
    // Icons loaded from resources are shared and live for the run.
    return FindIcon(icon) != nullptr;
}

}  // extern "C"
