// Kernel services: memory, files, profile files, resources, modules,
// strings, errors, debug output and time.
#pragma once

#include <cstdarg>

#include "plat/wintypes.h"

#define PLATAPI __attribute__((visibility("default")))

extern "C" {

// ---- Global and local memory -------------------------------------------
#define GMEM_FIXED 0x0000
#define GMEM_MOVEABLE 0x0002
#define GMEM_NOCOMPACT 0x0010
#define GMEM_NODISCARD 0x0020
#define GMEM_ZEROINIT 0x0040
#define GMEM_MODIFY 0x0080
#define GMEM_DISCARDABLE 0x0100
#define GMEM_SHARE 0x2000
#define GMEM_DDESHARE 0x2000
#define GMEM_LOCKCOUNT 0x00FF
#define GMEM_INVALID_HANDLE 0x8000
#define GHND (GMEM_MOVEABLE | GMEM_ZEROINIT)
#define GPTR (GMEM_FIXED | GMEM_ZEROINIT)

#define LMEM_FIXED 0x0000
#define LMEM_MOVEABLE 0x0002
#define LMEM_ZEROINIT 0x0040
#define LHND (LMEM_MOVEABLE | LMEM_ZEROINIT)
#define LPTR (LMEM_FIXED | LMEM_ZEROINIT)

PLATAPI HGLOBAL GlobalAlloc(UINT flags, DWORD_PTR bytes);
PLATAPI HGLOBAL GlobalReAlloc(HGLOBAL mem, DWORD_PTR bytes, UINT flags);
PLATAPI HGLOBAL GlobalFree(HGLOBAL mem);
PLATAPI LPVOID GlobalLock(HGLOBAL mem);
PLATAPI BOOL GlobalUnlock(HGLOBAL mem);
PLATAPI DWORD_PTR GlobalSize(HGLOBAL mem);
PLATAPI HGLOBAL GlobalHandle(LPCVOID p);
PLATAPI UINT GlobalFlags(HGLOBAL mem);
PLATAPI DWORD_PTR GlobalCompact(DWORD minFree);

PLATAPI HLOCAL LocalAlloc(UINT flags, DWORD_PTR bytes);
PLATAPI HLOCAL LocalReAlloc(HLOCAL mem, DWORD_PTR bytes, UINT flags);
PLATAPI HLOCAL LocalFree(HLOCAL mem);
PLATAPI LPVOID LocalLock(HLOCAL mem);
PLATAPI BOOL LocalUnlock(HLOCAL mem);
PLATAPI DWORD_PTR LocalSize(HLOCAL mem);
PLATAPI HLOCAL LocalHandle(LPCVOID p);

// ---- Files ---------------------------------------------------------------
#define HFILE_ERROR ((HFILE)-1)
#define OF_READ 0x0000
#define OF_WRITE 0x0001
#define OF_READWRITE 0x0002
#define OF_SHARE_COMPAT 0x0000
#define OF_SHARE_EXCLUSIVE 0x0010
#define OF_SHARE_DENY_WRITE 0x0020
#define OF_SHARE_DENY_READ 0x0030
#define OF_SHARE_DENY_NONE 0x0040
#define OF_PARSE 0x0100
#define OF_DELETE 0x0200
#define OF_EXIST 0x4000
#define OF_CREATE 0x1000
#define OFS_MAXPATHNAME 128

typedef struct _OFSTRUCT {
    BYTE cBytes;
    BYTE fFixedDisk;
    WORD nErrCode;
    WORD Reserved1;
    WORD Reserved2;
    CHAR szPathName[OFS_MAXPATHNAME];
} OFSTRUCT, *LPOFSTRUCT;

#define FILE_BEGIN 0
#define FILE_CURRENT 1
#define FILE_END 2
#define INVALID_SET_FILE_POINTER ((DWORD)-1)
#define INVALID_FILE_SIZE ((DWORD)0xFFFFFFFF)
#define INVALID_FILE_ATTRIBUTES ((DWORD)-1)

#define GENERIC_READ 0x80000000u
#define GENERIC_WRITE 0x40000000u
#define DELETE 0x00010000u
// What later opens of the file may do while this one is open; an open
// asking what an earlier one does not share, or not sharing what an
// earlier one does, fails with ERROR_SHARING_VIOLATION. An open asking no
// access (0: its attributes only) neither meets nor sets a share mode.
#define FILE_SHARE_READ 0x00000001
#define FILE_SHARE_WRITE 0x00000002
#define FILE_SHARE_DELETE 0x00000004
#define CREATE_NEW 1
#define CREATE_ALWAYS 2
#define OPEN_EXISTING 3
#define OPEN_ALWAYS 4
#define TRUNCATE_EXISTING 5
#define FILE_ATTRIBUTE_READONLY 0x00000001
#define FILE_ATTRIBUTE_DIRECTORY 0x00000010
#define FILE_ATTRIBUTE_ARCHIVE 0x00000020
// Anything of the host's that is neither a file nor a folder (a FIFO, a
// socket, a device).
#define FILE_ATTRIBUTE_DEVICE 0x00000040
#define FILE_ATTRIBUTE_NORMAL 0x00000080
#define MOVEFILE_REPLACE_EXISTING 0x00000001
#define MOVEFILE_WRITE_THROUGH 0x00000008
// CreateFile opens a folder too (for FlushFileBuffers).
#define FILE_FLAG_BACKUP_SEMANTICS 0x02000000

PLATAPI HFILE OpenFile(LPCSTR name, LPOFSTRUCT of, UINT style);
PLATAPI HFILE _lopen(LPCSTR name, int mode);
PLATAPI HFILE _lcreat(LPCSTR name, int attributes);
PLATAPI UINT _lread(HFILE f, LPVOID buffer, UINT bytes);
PLATAPI UINT _lwrite(HFILE f, LPCSTR buffer, UINT bytes);
PLATAPI LONG _llseek(HFILE f, LONG offset, int origin);
PLATAPI HFILE _lclose(HFILE f);

PLATAPI HANDLE CreateFile(LPCSTR name, DWORD access, DWORD share, LPVOID security, DWORD disposition,
                          DWORD flags, HANDLE templ);
PLATAPI BOOL ReadFile(HANDLE f, LPVOID buffer, DWORD bytes, LPDWORD read, LPVOID overlapped);
PLATAPI BOOL WriteFile(HANDLE f, LPCVOID buffer, DWORD bytes, LPDWORD written, LPVOID overlapped);
PLATAPI DWORD SetFilePointer(HANDLE f, LONG distance, LONG* distanceHigh, DWORD method);
PLATAPI DWORD GetFileSize(HANDLE f, LPDWORD high);
PLATAPI BOOL CloseHandle(HANDLE h);
// Forces the file's (or, opened with FILE_FLAG_BACKUP_SEMANTICS, the
// folder's) contents to the disk.
PLATAPI BOOL FlushFileBuffers(HANDLE f);
PLATAPI BOOL CopyFile(LPCSTR from, LPCSTR to, BOOL failIfExists);
PLATAPI BOOL MoveFile(LPCSTR from, LPCSTR to);
PLATAPI BOOL MoveFileEx(LPCSTR from, LPCSTR to, DWORD flags);
PLATAPI BOOL DeleteFile(LPCSTR name);
// With unique 0: creates a new empty file "<path>\<prefix's first three
// characters><four hex digits>.tmp" that did not exist and writes its name
// to out (MAX_PATH characters); answers the number used, 0 on failure.
PLATAPI UINT GetTempFileName(LPCSTR path, LPCSTR prefix, UINT unique, LPSTR out);
// A file with no name in the folder, open for reading and writing with no
// sharing: if the process ends before LinkUnnamedFile names it, nothing of
// it is left anywhere. INVALID_HANDLE_VALUE, with ERROR_NOT_SUPPORTED where
// the folder's file system makes no such files.
PLATAPI HANDLE CreateUnnamedFile(LPCSTR folder);
// Names a file CreateUnnamedFile made (the handle stays open): its contents
// go to the disk first, then it takes the name, and the folder's entry goes
// to the disk. A file at the name is replaced as MoveFileEx with
// MOVEFILE_REPLACE_EXISTING replaces it (a read-only one is not): the new
// file is named "<folder>\<prefix's first three characters><four hex
// digits>.tmp" first, as GetTempFileName names its files, and renamed over
// it, so a reader finds the old file or the new one.
PLATAPI BOOL LinkUnnamedFile(HANDLE file, LPCSTR name, LPCSTR stagedPrefix);
PLATAPI DWORD GetFileAttributes(LPCSTR name);
PLATAPI BOOL CreateDirectory(LPCSTR name, LPVOID security);
PLATAPI DWORD GetCurrentDirectory(DWORD size, LPSTR buffer);
PLATAPI BOOL SetCurrentDirectory(LPCSTR name);

// ---- Profile files -------------------------------------------------------
PLATAPI DWORD GetPrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR def, LPSTR out, DWORD size,
                                      LPCSTR file);
PLATAPI UINT GetPrivateProfileInt(LPCSTR section, LPCSTR key, INT def, LPCSTR file);
PLATAPI BOOL WritePrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR value, LPCSTR file);

// ---- Resources -----------------------------------------------------------
#define RT_CURSOR MAKEINTRESOURCE(1)
#define RT_BITMAP MAKEINTRESOURCE(2)
#define RT_ICON MAKEINTRESOURCE(3)
#define RT_MENU MAKEINTRESOURCE(4)
#define RT_DIALOG MAKEINTRESOURCE(5)
#define RT_STRING MAKEINTRESOURCE(6)
#define RT_FONTDIR MAKEINTRESOURCE(7)
#define RT_FONT MAKEINTRESOURCE(8)
#define RT_ACCELERATOR MAKEINTRESOURCE(9)
#define RT_RCDATA MAKEINTRESOURCE(10)
#define RT_GROUP_CURSOR MAKEINTRESOURCE(12)
#define RT_GROUP_ICON MAKEINTRESOURCE(14)

#define PAGE_READONLY 0x02
#define PAGE_READWRITE 0x04

PLATAPI HRSRC FindResource(HMODULE module, LPCSTR name, LPCSTR type);
PLATAPI HGLOBAL LoadResource(HMODULE module, HRSRC res);
PLATAPI LPVOID LockResource(HGLOBAL data);
PLATAPI DWORD SizeofResource(HMODULE module, HRSRC res);
PLATAPI BOOL FreeResource(HGLOBAL data);
PLATAPI int LoadString(HINSTANCE inst, UINT id, LPSTR buffer, int size);
PLATAPI BOOL VirtualProtect(LPVOID address, DWORD_PTR size, DWORD protect, LPDWORD oldProtect);

// ---- Modules -------------------------------------------------------------
#define DLL_PROCESS_DETACH 0
#define DLL_PROCESS_ATTACH 1
#define DLL_THREAD_ATTACH 2
#define DLL_THREAD_DETACH 3

#define SW_HIDE 0
#define SW_SHOWNORMAL 1
#define SW_NORMAL 1
#define SW_SHOWMINIMIZED 2
#define SW_SHOWMAXIMIZED 3
#define SW_MAXIMIZE 3
#define SW_SHOWNOACTIVATE 4
#define SW_SHOW 5
#define SW_MINIMIZE 6
#define SW_SHOWMINNOACTIVE 7
#define SW_SHOWNA 8
#define SW_RESTORE 9

PLATAPI HMODULE LoadLibrary(LPCSTR name);
PLATAPI BOOL FreeLibrary(HMODULE module);
PLATAPI FARPROC GetProcAddress(HMODULE module, LPCSTR name);
PLATAPI HMODULE GetModuleHandle(LPCSTR name);
PLATAPI DWORD GetModuleFileName(HMODULE module, LPSTR buffer, DWORD size);
PLATAPI UINT WinExec(LPCSTR commandLine, UINT show);
[[noreturn]] PLATAPI void ExitProcess(UINT code);

// ---- Strings, errors, debug output ---------------------------------------
#define WSPRINTF_LIMIT 1024

PLATAPI int wsprintf(LPSTR out, LPCSTR format, ...);
PLATAPI int wvsprintf(LPSTR out, LPCSTR format, va_list args);
PLATAPI int lstrlen(LPCSTR s);
PLATAPI LPSTR lstrcpy(LPSTR to, LPCSTR from);
PLATAPI LPSTR lstrcpyn(LPSTR to, LPCSTR from, int max);
PLATAPI LPSTR lstrcat(LPSTR to, LPCSTR from);
PLATAPI int lstrcmp(LPCSTR a, LPCSTR b);
PLATAPI int lstrcmpi(LPCSTR a, LPCSTR b);
PLATAPI LPSTR CharUpper(LPSTR s);
PLATAPI LPSTR CharLower(LPSTR s);

#define ERROR_SUCCESS 0
#define NO_ERROR 0
#define ERROR_INVALID_FUNCTION 1
#define ERROR_FILE_NOT_FOUND 2
#define ERROR_PATH_NOT_FOUND 3
#define ERROR_ACCESS_DENIED 5
#define ERROR_INVALID_HANDLE 6
#define ERROR_NOT_ENOUGH_MEMORY 8
#define ERROR_INVALID_DATA 13
#define ERROR_WRITE_PROTECT 19
#define ERROR_OUTOFMEMORY 14
#define ERROR_WRITE_FAULT 29
#define ERROR_READ_FAULT 30
#define ERROR_SHARING_VIOLATION 32
#define ERROR_HANDLE_EOF 38
#define ERROR_NOT_SUPPORTED 50
#define ERROR_FILE_EXISTS 80
#define ERROR_INVALID_PARAMETER 87
#define ERROR_DISK_FULL 112
#define ERROR_INSUFFICIENT_BUFFER 122
#define ERROR_MOD_NOT_FOUND 126
#define ERROR_PROC_NOT_FOUND 127
#define ERROR_NEGATIVE_SEEK 131
#define ERROR_DIR_NOT_EMPTY 145
#define ERROR_NOT_LOCKED 158
#define ERROR_BAD_PATHNAME 161
#define ERROR_FILENAME_EXCED_RANGE 206
#define ERROR_MR_MID_NOT_FOUND 317
#define ERROR_ALREADY_EXISTS 183
#define ERROR_RESOURCE_DATA_NOT_FOUND 1812
#define ERROR_RESOURCE_TYPE_NOT_FOUND 1813
#define ERROR_RESOURCE_NAME_NOT_FOUND 1814
#define ERROR_INVALID_WINDOW_HANDLE 1400
#define ERROR_INVALID_INDEX 1413
#define ERROR_CLASS_ALREADY_EXISTS 1410
#define ERROR_CLASS_DOES_NOT_EXIST 1411

#define FORMAT_MESSAGE_ALLOCATE_BUFFER 0x00000100
#define FORMAT_MESSAGE_IGNORE_INSERTS 0x00000200
#define FORMAT_MESSAGE_FROM_STRING 0x00000400
#define FORMAT_MESSAGE_FROM_SYSTEM 0x00001000
#define MAKELANGID(p, s) ((((WORD)(s)) << 10) | (WORD)(p))
#define LANG_NEUTRAL 0x00
#define SUBLANG_DEFAULT 0x01

PLATAPI DWORD GetLastError(void);
PLATAPI void SetLastError(DWORD code);
PLATAPI DWORD FormatMessage(DWORD flags, LPCVOID source, DWORD messageId, DWORD languageId, LPSTR buffer,
                            DWORD size, va_list* args);
PLATAPI void OutputDebugString(LPCSTR text);
PLATAPI DWORD GetVersion(void);

// ---- Time ----------------------------------------------------------------
#define INFINITE 0xFFFFFFFFu
#define WAIT_OBJECT_0 0x00000000u
#define WAIT_TIMEOUT 0x00000102u
#define WAIT_FAILED 0xFFFFFFFFu

PLATAPI DWORD GetTickCount(void);
PLATAPI void Sleep(DWORD ms);

}  // extern "C"
