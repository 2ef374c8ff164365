/*
 * Formats debug text into one shared buffer and sends it wherever the debug settings say: the
 * debugger, a list box window at the screen's bottom-right corner, or a task-modal message box.
 * Each printf overwrites the buffer, so GetTraceBuffer returns the latest message. List box output
 * shows nothing until CreateDebugWindow has made the window.
 */
#include "debugout.h"

#include <cstdarg>
#include <cstring>

#include "plat/dialogs.h"
#include "shell.h"

namespace {

char gTrace[TRACE_BUFFER_SIZE];
HWND gDebugWindow = nullptr;

// wvsprintf writes at most WSPRINTF_LIMIT characters; the shared buffer keeps
// the first 511 of them.
void FormatTrace(LPCSTR format, va_list args)
{
    // The local buffer takes everything wvsprintf can write before it is cut to the shared
    // buffer's size.
    char wide[WSPRINTF_LIMIT + 1];
    wvsprintf(wide, format ? format : "", args);
    lstrcpyn(gTrace, wide, TRACE_BUFFER_SIZE);
}

int ShowTraceBox(LPCSTR caption)
{
    // The box copies its text, so a trace written while it is open cannot
    // change what it shows.
    return MessageBox(nullptr, gTrace, caption, MB_TASKMODAL | MB_ICONSTOP | MB_OK);
}

void AppendToDebugWindow()
{
    if (!gDebugWindow || !IsWindow(gDebugWindow)) return;
    char line[TRACE_BUFFER_SIZE];
    lstrcpy(line, gTrace);
    // Line breaks become spaces because each list box entry shows one line.
    for (char* p = line; *p; ++p) {
        if (*p == '\r' || *p == '\n') *p = ' ';
    }
    LRESULT at = SendMessage(gDebugWindow, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(line));
    // Scrolls so the newest entry is at the top; a negative result means the add failed.
    if (at >= 0) SendMessage(gDebugWindow, LB_SETTOPINDEX, static_cast<WPARAM>(at), 0);
}

}  // namespace

void CreateDebugWindow(HWND mainWindow)
{
    // The window is made only when list box output is chosen.
    if (GetDebugSettings()->output != DEBUG_TO_LISTBOX || !mainWindow) return;
    const int width = 100;
    const int height = 120;
    gDebugWindow =
        CreateWindowEx(0, "listbox", "Debug Messages",
                       WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_VSCROLL | WS_THICKFRAME | LBS_HASSTRINGS,
                       GetSystemMetrics(SM_CXSCREEN) - width, GetSystemMetrics(SM_CYSCREEN) - height, width,
                       height, mainWindow, nullptr, GetShellInstance(), nullptr);
    if (!gDebugWindow) MessageBox(mainWindow, "Debug Window Creation Failure!", " Debug", MB_OK);
}

HWND GetDebugWindow()
{
    return gDebugWindow;
}

void DestroyDebugWindow()
{
    if (gDebugWindow && IsWindow(gDebugWindow)) DestroyWindow(gDebugWindow);
    gDebugWindow = nullptr;
}

void DebugPrintf(LPCSTR format, ...)
{
    va_list args;
    va_start(args, format);
    FormatTrace(format, args);
    va_end(args);
    switch (GetDebugSettings()->output) {
        case DEBUG_TO_DEBUGGER:
            OutputDebugString(gTrace);
            break;
        case DEBUG_TO_LISTBOX:
            AppendToDebugWindow();
            break;
        case DEBUG_TO_MESSAGEBOX:
            // The text is already formatted: show it as it stands, never as a format.
            ShowTraceBox("Debug");
            break;
        default:
            break;
    }
}

void DebuggerPrintf(LPCSTR format, ...)
{
    va_list args;
    va_start(args, format);
    FormatTrace(format, args);
    va_end(args);
    OutputDebugString(gTrace);
}

int MessagePrintf(LPCSTR caption, LPCSTR format, ...)
{
    va_list args;
    va_start(args, format);
    FormatTrace(format, args);
    va_end(args);
    return ShowTraceBox(caption);
}

void ShowApiError(DWORD code)
{
    LPSTR text = nullptr;
    DWORD n = FormatMessage(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM, nullptr, code, 1033,
                            reinterpret_cast<LPSTR>(&text), 0, nullptr);
    // The system text passes through "%s" so any percent signs in it are not read as a format.
    // When no text is found, the code is shown as a number.
    if (n && text)
        MessagePrintf("API Error", "%s", text);
    else
        MessagePrintf("API Error", "Error %u", static_cast<UINT>(code));
    if (text) LocalFree(text);
}

LPCSTR GetTraceBuffer()
{
    return gTrace;
}
