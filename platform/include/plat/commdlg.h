// The common dialogs: open and save file boxes and the colour box. None of
// them ever changes the process's current directory.
#pragma once

#include "plat/dialogs.h"

extern "C" {

// Declares the open-file, save-file and colour boxes as plain C. A caller fills an OPENFILENAME or
// CHOOSECOLOR record, ORs in bits from the OFN_ or CC_ sets, and passes it to GetOpenFileName,
// GetSaveFileName or ChooseColor, each of which answers with a BOOL. CommDlgExtendedError is the
// call that reports the CDERR_ and FNERR_ codes. Both hook pointer types share the
// window-procedure signature with a UINT_PTR result.
typedef UINT_PTR (*LPOFNHOOKPROC)(HWND, UINT, WPARAM, LPARAM);
typedef UINT_PTR (*LPCCHOOKPROC)(HWND, UINT, WPARAM, LPARAM);

// The caller owns the text buffers: lpstrFile holds nMaxFile characters, and FNERR_BUFFERTOOSMALL
// is the code for a chosen path that will not fit in it.
typedef struct tagOFN {
    DWORD lStructSize;
    HWND hwndOwner;
    HINSTANCE hInstance;
    LPCSTR lpstrFilter;
    LPSTR lpstrCustomFilter;
    DWORD nMaxCustFilter;
    DWORD nFilterIndex;
    LPSTR lpstrFile;
    DWORD nMaxFile;
    LPSTR lpstrFileTitle;
    DWORD nMaxFileTitle;
    LPCSTR lpstrInitialDir;
    LPCSTR lpstrTitle;
    DWORD Flags;
    WORD nFileOffset;
    WORD nFileExtension;
    LPCSTR lpstrDefExt;
    LPARAM lCustData;
    LPOFNHOOKPROC lpfnHook;
    LPCSTR lpTemplateName;
} OPENFILENAME, *LPOPENFILENAME;

// Each OFN_ value is a single bit, so flags combine with |; for example, OFN_PATHMUSTEXIST |
// OFN_FILEMUSTEXIST gives 0x1800.
#define OFN_READONLY 0x00000001
#define OFN_OVERWRITEPROMPT 0x00000002
#define OFN_HIDEREADONLY 0x00000004
#define OFN_NOCHANGEDIR 0x00000008
#define OFN_SHOWHELP 0x00000010
#define OFN_ENABLEHOOK 0x00000020
#define OFN_ENABLETEMPLATE 0x00000040
#define OFN_NOVALIDATE 0x00000100
#define OFN_ALLOWMULTISELECT 0x00000200
#define OFN_EXTENSIONDIFFERENT 0x00000400
#define OFN_PATHMUSTEXIST 0x00000800
#define OFN_FILEMUSTEXIST 0x00001000
#define OFN_CREATEPROMPT 0x00002000
#define OFN_NOREADONLYRETURN 0x00008000
#define OFN_NOTESTFILECREATE 0x00010000

typedef struct tagCHOOSECOLOR {
    DWORD lStructSize;
    HWND hwndOwner;
    HWND hInstance;
    COLORREF rgbResult;
    COLORREF* lpCustColors;
    DWORD Flags;
    LPARAM lCustData;
    LPCCHOOKPROC lpfnHook;
    LPCSTR lpTemplateName;
} CHOOSECOLOR, *LPCHOOSECOLOR;

#define CC_RGBINIT 0x00000001
#define CC_FULLOPEN 0x00000002
#define CC_PREVENTFULLOPEN 0x00000004
#define CC_SHOWHELP 0x00000008
#define CC_ENABLEHOOK 0x00000010

// The CDERR_ codes sit in the low range and the file-box codes start at 0x3001, so the group of
// any code can be read from its high byte.
#define CDERR_STRUCTSIZE 0x0001
#define CDERR_INITIALIZATION 0x0002
#define FNERR_SUBCLASSFAILURE 0x3001
#define FNERR_INVALIDFILENAME 0x3002
#define FNERR_BUFFERTOOSMALL 0x3003

PLATAPI BOOL GetOpenFileName(LPOPENFILENAME ofn);
PLATAPI BOOL GetSaveFileName(LPOPENFILENAME ofn);
PLATAPI BOOL ChooseColor(LPCHOOSECOLOR cc);
PLATAPI DWORD CommDlgExtendedError(void);

}  // extern "C"
