// Accelerator tables: loaded from the module's RT_ACCELERATOR resources
// (8-byte entries: flags, key, id, padding; 0x80 marks the last) or built
// from ACCEL records; TranslateAccelerator turns a matching key into
// WM_COMMAND(MAKELONG(id, 1)) for the window it is given.
#include <cstring>
#include <memory>

#include "backend/backend.h"
#include "user/user_internal.h"

namespace plat::user {

namespace {

// A table's handle is the address of its Table, so a handle stays valid until
// DestroyAcceleratorTable erases that Table from the list.
struct Table {
    std::vector<ACCEL> entries;
};

std::vector<std::unique_ptr<Table>>& Tables()
{
    // The list is allocated and never freed, so it survives static destruction.
    static auto* tables = new std::vector<std::unique_ptr<Table>>;
    return *tables;
}

// Looks the handle up by comparing it with each table's address; an unknown or destroyed handle
// yields null and is never dereferenced.
Table* FindTable(HACCEL h)
{
    for (auto& t : Tables())
        if (reinterpret_cast<HACCEL>(t.get()) == h) return t.get();
    return nullptr;
}

HACCEL Add(std::vector<ACCEL> entries)
{
    auto t = std::make_unique<Table>();
    t->entries = std::move(entries);
    HACCEL h = reinterpret_cast<HACCEL>(t.get());
    Tables().push_back(std::move(t));
    return h;
}

// Only these bits are kept from a resource entry's flags, so the 0x80 end mark never reaches an
// ACCEL.
constexpr BYTE kFlagMask = FVIRTKEY | FNOINVERT | FSHIFT | FCONTROL | FALT;

}  // namespace

}  // namespace plat::user

using namespace plat::user;

extern "C" {

HACCEL LoadAccelerators(HINSTANCE inst, LPCSTR name)
{
    HRSRC res = FindResource(inst, name, RT_ACCELERATOR);
    if (!res) return nullptr;
    const BYTE* data = static_cast<const BYTE*>(LockResource(LoadResource(inst, res)));
    DWORD size = SizeofResource(inst, res);
    if (!data || size < 8) {
        OutputDebugString("LoadAccelerators: empty or truncated table\r\n");
        SetLastError(ERROR_RESOURCE_DATA_NOT_FOUND);
        return nullptr;
    }
    std::vector<ACCEL> entries;
    // Entries are read up to the one marked 0x80, or until fewer than 8 bytes remain. A table with
    // no end mark therefore stops at the resource's end, and a trailing partial entry is dropped.
    for (DWORD at = 0; at + 8 <= size; at += 8) {
        WORD flags, key, id;
        std::memcpy(&flags, data + at, 2);
        std::memcpy(&key, data + at + 2, 2);
        std::memcpy(&id, data + at + 4, 2);
        entries.push_back(ACCEL{BYTE(flags & kFlagMask), key, id});
        if (flags & 0x80) break;
    }
    return Add(std::move(entries));
}

HACCEL CreateAcceleratorTable(LPACCEL entries, int count)
{
    if (!entries || count <= 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    // The records are copied, so the caller's array need not outlive the call.
    return Add(std::vector<ACCEL>(entries, entries + count));
}

BOOL DestroyAcceleratorTable(HACCEL table)
{
    auto& v = Tables();
    for (auto it = v.begin(); it != v.end(); ++it)
        if (reinterpret_cast<HACCEL>(it->get()) == table) {
            v.erase(it);
            return TRUE;
        }
    return FALSE;
}

int CopyAcceleratorTable(HACCEL table, LPACCEL out, int count)
{
    Table* t = FindTable(table);
    if (!t) return 0;
    int n = int(t->entries.size());
    // With no output array the whole entry count comes back, so a caller can size its buffer
    // first.
    if (!out) return n;
    if (count < n) n = count;
    for (int i = 0; i < n; ++i) out[i] = t->entries[size_t(i)];
    return n;
}

int TranslateAccelerator(HWND hwnd, HACCEL table, LPMSG msg)
{
    if (!hwnd || !IsWindow(hwnd) || !msg) return 0;
    Table* t = FindTable(table);
    if (!t) return 0;
    bool key = msg->message == WM_KEYDOWN || msg->message == WM_SYSKEYDOWN;
    bool chr = msg->message == WM_CHAR || msg->message == WM_SYSCHAR;
    if (!key && !chr) return 0;
    // The modifiers held right now become the same FSHIFT, FCONTROL and FALT bits an entry
    // carries, for a direct comparison.
    BYTE mods = 0;
    if (GetKeyState(VK_SHIFT) < 0) mods |= FSHIFT;
    if (GetKeyState(VK_CONTROL) < 0) mods |= FCONTROL;
    if (GetKeyState(VK_MENU) < 0) mods |= FALT;
    for (const ACCEL& a : t->entries) {
        bool match;
        // A virtual-key entry needs a key-down message and exactly the same Shift, Ctrl and Alt. A
        // character entry needs a character message and agrees only on Alt. For example, an
        // FVIRTKEY|FCONTROL entry does not fire while Shift is also down.
        if (a.fVirt & FVIRTKEY)
            match = key && a.key == (msg->wParam & 0xFFFF) && (a.fVirt & (FSHIFT | FCONTROL | FALT)) == mods;
        else
            match = chr && a.key == (msg->wParam & 0xFFFF) && ((a.fVirt & FALT) != 0) == ((mods & FALT) != 0);
        if (!match) continue;
        // The first matching entry wins and is sent synchronously, with 1 in the high word of
        // wParam to mark an accelerator command.
        SendMessage(hwnd, WM_COMMAND, MAKEWPARAM(a.cmd, 1), 0);
        return 1;
    }
    return 0;
}

}  // extern "C"
