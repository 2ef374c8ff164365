// Traces and error boxes of the game program. Traces go where redavira.ini
// [DEBUG] "output" says: the debugger, the "Debug Messages" list window or a
// message box. Every formatted text is cut to 511 characters.
#pragma once

#include "plat/windows.h"

#define TRACE_BUFFER_SIZE 512

// The list window, made only when traces are to go to it.
void CreateDebugWindow(HWND mainWindow);
HWND GetDebugWindow();
void DestroyDebugWindow();

void DebugPrintf(LPCSTR format, ...);
void DebuggerPrintf(LPCSTR format, ...);
// A task-modal stop box with no owner; returns the box's answer.
int MessagePrintf(LPCSTR caption, LPCSTR format, ...);
void ShowApiError(DWORD code);

// The last formatted text.
LPCSTR GetTraceBuffer();
