// The video window subset: an MCIWnd child that plays a small 8-bit AVI
// (uncompressed or RLE8 frames) through a palette, on the backend's clock.
#pragma once

#include "plat/mmsystem.h"
#include "plat/user.h"

extern "C" {

#define MCIWND_WINDOW_CLASS "MCIWndClass"

// Window styles of the MCIWnd (low word of the style).
#define MCIWNDF_NOAUTOSIZEWINDOW 0x0001
#define MCIWNDF_NOPLAYBAR 0x0002
#define MCIWNDF_NOAUTOSIZEMOVIE 0x0004
#define MCIWNDF_NOMENU 0x0008
#define MCIWNDF_SHOWNAME 0x0010
#define MCIWNDF_SHOWPOS 0x0020
#define MCIWNDF_SHOWMODE 0x0040
#define MCIWNDF_SHOWALL 0x0070
#define MCIWNDF_NOTIFYANSI 0x0080
#define MCIWNDF_NOTIFYMODE 0x0100
#define MCIWNDF_NOTIFYPOS 0x0200
#define MCIWNDF_NOTIFYSIZE 0x0400
#define MCIWNDF_NOTIFYMEDIA 0x0800
#define MCIWNDF_NOTIFYERROR 0x1000
#define MCIWNDF_RECORD 0x2000
#define MCIWNDF_NOERRORDLG 0x4000

// Messages to the window (MCI_PLAY, MCI_STOP and MCI_CLOSE are taken too).
#define MCIWNDM_GETMODE (WM_USER + 106)
#define MCIWNDM_SETPALETTE (WM_USER + 127)
#define MCIWNDM_OPEN (WM_USER + 153)
// Posted to the parent with the notify-mode style: wParam the MCIWnd,
// lParam the new mode (MCI_MODE_PLAY, MCI_MODE_STOP).
#define MCIWNDM_NOTIFYMODE (WM_USER + 200)

// 0x010A0000: version 1.10 in the high word.
PLATAPI DWORD VideoForWindowsVersion(void);
PLATAPI BOOL MCIWndRegisterClass(void);
// A child of `parent` (a top-level window when parent is NULL); opens
// `file` when one is given.
PLATAPI HWND MCIWndCreate(HWND parent, HINSTANCE inst, DWORD style, LPCSTR file);

}  // extern "C"
