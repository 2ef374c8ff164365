// The headless backend's test interface.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "plat/kernel.h"

namespace Headless {

struct Block {
    HGLOBAL handle;
    size_t size;
    std::string site;  // where it was allocated, when known
};

// Debug output written with OutputDebugString since the last Reset: the
// last lines of it, at most kDebugTextKept bytes, so a long headless run
// keeps a fixed amount however much it writes.
constexpr size_t kDebugTextKept = size_t(1) << 20;
PLATAPI std::string DebugText();
PLATAPI void ClearDebugText();

// Global and local allocations (new blocks, not reallocations) larger than
// the size fail as on a full heap, until called with 0 or Reset.
PLATAPI void RefuseAllocationsAbove(size_t bytes);

// Files of the process cannot grow past the size (a write that would fails
// as on a full disk), until called with 0 or Reset.
PLATAPI void LimitFileSize(size_t bytes);

// The process ends (SIGKILL) at its nth call from now that changes a file:
// just before a rename, copy or removal takes effect, or just after an open
// for writing created or opened its file. 0 turns it off. For tests that
// interrupt a save at every step, in a child process.
PLATAPI void KillAtFileCall(unsigned n);

// The folder is seen read-only by the process (a write there fails as on a
// read-only disk) until Reset: a bind mount in a mount namespace of the
// process's own. False where the system does not allow it (no privilege).
PLATAPI bool MakeReadOnly(const std::string& folder);

// While on, the process's file calls are recorded in order, one line each:
// "create P", "open P" (for writing), "flush P" (a file's or a folder's
// contents forced to the disk), "move P -> Q", "delete P", with host paths.
// Turning it on clears the record; Reset turns it off.
PLATAPI void TraceFileCalls(bool on);
PLATAPI std::vector<std::string> TracedFileCalls();

// Global and local blocks still allocated.
PLATAPI std::vector<Block> LiveBlocks();

// The virtual clock, in microseconds since PlatInit.
PLATAPI uint64_t NowMicros();
PLATAPI void Advance(uint32_t ms);
PLATAPI void AdvanceMicros(uint64_t us);
PLATAPI void SetPollStep(uint32_t ms);

// Every later plat_srand uses this seed instead of its argument.
PLATAPI void SetSeed(unsigned int seed);
PLATAPI void ClearSeed();

// Command lines given to WinExec since the last Reset (never run headless).
PLATAPI std::vector<std::string> WinExecCommands();

// Messages delivered to chosen window procedures (sent, or dispatched from
// the queue), for order tests. Cleared by Reset.
struct TracedMessage {
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    bool posted;  // dispatched from the queue rather than sent
};
PLATAPI void TraceMessages(HWND hwnd);
PLATAPI void TraceMessages(const char* className);
PLATAPI std::vector<TracedMessage> TracedMessages();
PLATAPI void ClearTrace();
// The last 50 messages, as the deadlock report writes them.
PLATAPI std::string RecentMessages();

// Every message box since the last Reset, with the answer it gave.
struct MessageBoxRecord {
    uint32_t timeMs;
    HWND owner;
    std::string caption;
    std::string text;
    UINT flags;
    int answer;
};
PLATAPI std::vector<MessageBoxRecord> MessageBoxes();
// MessageBeep calls since the last Reset.
PLATAPI std::vector<UINT> Beeps();

// Appends script lines (the PLATFORM_SCRIPT format). False, with the reason
// in *error, when a line is malformed; the lines before it are kept.
PLATAPI bool Script(const std::string& text, std::string* error = nullptr);
// True when every script line has been carried out.
PLATAPI bool ScriptDone();

// Restores the clock and clears recordings between tests.
PLATAPI void Reset();

// A folder of the system's temporary folder for this process,
// "<prefix>_<process id>", made on first use and removed with everything in
// it when the process ends, so repeated test runs leave nothing behind.
PLATAPI std::string ScratchFolder(const std::string& prefix);

}  // namespace Headless
