// The game options record and its two files.
#include "gameopts.h"

#include <cstring>

#include "plat/windows.h"
#include "seasonenv.h"

namespace {

GameOpts* held = nullptr;
int heldKind = -1;

const char* LogNameOf(int kind)
{
    return kind == GAMEOPTS_GAME ? "Game.LOG" : "Season.LOG";
}

// Every word from byte 12 up to the log file name, and from byte 100 up to
// the long-gain distance, is an on/off switch.
template <typename F>
void ForEachSwitch(GameOpts* o, F f)
{
    auto* bytes = reinterpret_cast<char*>(o);
    auto visit = [&](size_t from, size_t to) {
        for (size_t off = from; off <= to; off += 4) {
            int32_t w;
            std::memcpy(&w, bytes + off, 4);
            f(w);
            std::memcpy(bytes + off, &w, 4);
        }
    };
    visit(offsetof(GameOpts, nationalAnthem), offsetof(GameOpts, logFile));
    visit(offsetof(GameOpts, weatherPatterns), offsetof(GameOpts, highlightLongGains));
}

void FixRange(int32_t& v, int32_t lo, int32_t hi, int32_t def)
{
    if (v < lo || v > hi) v = def;
}

// A file may hold anything: values outside what the options dialog allows go
// back to their defaults, and the log file name is cut to its field.
void Validate(GameOpts* o)
{
    FixRange(o->quarterLength, 1, 15, 15);
    FixRange(o->timeOuts, 0, 5, 3);
    FixRange(o->playClock, 5, 60, 40);
    FixRange(o->longGainDistance, 5, 40, 10);
    ForEachSwitch(o, [](int32_t& w) { FixRange(w, 0, 1, 1); });
    o->logFileName[sizeof o->logFileName - 1] = '\0';
}

void FillDefaults(GameOpts* o, int kind)
{
    o->quarterLength = 15;
    o->timeOuts = 3;
    o->playClock = 40;
    ForEachSwitch(o, [](int32_t& w) { w = 1; });
    o->longGainDistance = 10;
    std::memset(o->logFileName, 0, sizeof o->logFileName);
    std::strcpy(o->logFileName, LogNameOf(kind));
}

}  // namespace

void DefaultGameOpts(GameOpts* opts, int kind)
{
    if (!opts) return;
    std::memset(opts, 0, sizeof *opts);
    FillDefaults(opts, kind);
}

GameOpts* GetGameOpts(int kind)
{
    if (kind != GAMEOPTS_GAME && kind != GAMEOPTS_SEASON) return nullptr;
    if (!held) {
        HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, sizeof(GameOpts));
        if (!h) return nullptr;
        held = static_cast<GameOpts*>(GlobalLock(h));
        if (!held) {
            GlobalFree(h);
            return nullptr;
        }
        heldKind = kind;
        ReadGameOpts();
    } else if (kind != heldKind) {
        heldKind = kind;
        ReadGameOpts();
    }
    return held;
}

void FreeGameOpts()
{
    if (!held) return;
    HGLOBAL h = GlobalHandle(held);
    GlobalUnlock(h);
    GlobalFree(h);
    held = nullptr;
    heldKind = -1;
}

int GetGameOptsKind()
{
    return held ? heldKind : -1;
}

void BuildGameOptsPath(char* out, int outSize)
{
    if (!out || outSize <= 0) return;
    const std::string path =
        JoinDataPath(SeasonDataDir(), heldKind == GAMEOPTS_GAME ? "gameopt.bin" : "seasopt.bin");
    lstrcpyn(out, path.c_str(), outSize);
}

int ReadGameOpts()
{
    if (!held) return -1;
    char path[MAX_PATH];
    BuildGameOptsPath(path, sizeof path);
    HANDLE f = CreateFile(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (f == INVALID_HANDLE_VALUE) {
        FillDefaults(held, heldKind);
        return 0;
    }
    // A short file fills the record's head; the rest keeps what it held.
    DWORD got = 0;
    ReadFile(f, held, sizeof(GameOpts), &got, nullptr);
    CloseHandle(f);
    Validate(held);
    return 1;
}

int WriteGameOpts()
{
    if (!held) return 0;
    char path[MAX_PATH];
    BuildGameOptsPath(path, sizeof path);
    // Written through mmio so the old file is replaced only by a whole record.
    HMMIO h = mmioOpen(path, nullptr, MMIO_CREATE | MMIO_WRITE);
    if (!h) {
        SeasonMessage("YO! -- File Problem!", "Could not open file named %s: %s\nOptions were not saved",
                      path, WriteErrorReason(path, GetLastError()).c_str());
        return 0;
    }
    bool ok = mmioWrite(h, reinterpret_cast<const char*>(held), sizeof(GameOpts)) == LONG(sizeof(GameOpts));
    ok = mmioClose(h, 0) == 0 && ok;
    if (!ok) {
        SeasonMessage("YO! -- File Problem!", "Could not write to file named %s: %s\nOptions were not saved",
                      path, WriteErrorReason(path, GetLastError()).c_str());
        return 0;
    }
    return 1;
}
