// Multimedia services: the multimedia timer and buffered RIFF file I/O (mmio).
#pragma once

#include "plat/kernel.h"

extern "C" {

typedef UINT MMRESULT;
#define MMSYSERR_NOERROR 0
#define TIMERR_NOERROR 0
#define TIMERR_NOCANDO 97

PLATAPI DWORD timeGetTime(void);
PLATAPI MMRESULT timeBeginPeriod(UINT period);
PLATAPI MMRESULT timeEndPeriod(UINT period);

// ---- mmio ----------------------------------------------------------------
DECLARE_HANDLE(HMMIO);
typedef DWORD FOURCC;
typedef char* HPSTR;
typedef LRESULT (*LPMMIOPROC)(LPSTR info, UINT message, LPARAM p1, LPARAM p2);

#define mmioFOURCC(a, b, c, d) \
    ((FOURCC)(BYTE)(a) | ((FOURCC)(BYTE)(b) << 8) | ((FOURCC)(BYTE)(c) << 16) | ((FOURCC)(BYTE)(d) << 24))
#define FOURCC_RIFF mmioFOURCC('R', 'I', 'F', 'F')
#define FOURCC_LIST mmioFOURCC('L', 'I', 'S', 'T')

// mmioOpen flags
#define MMIO_READ 0x00000000
#define MMIO_WRITE 0x00000001
#define MMIO_READWRITE 0x00000002
#define MMIO_COMPAT 0x00000000
#define MMIO_EXCLUSIVE 0x00000010
#define MMIO_DENYWRITE 0x00000020
#define MMIO_DENYREAD 0x00000030
#define MMIO_DENYNONE 0x00000040
#define MMIO_CREATE 0x00001000
#define MMIO_EXIST 0x00004000
#define MMIO_ALLOCBUF 0x00010000
#define MMIO_DIRTY 0x10000000
#define MMIO_DEFAULTBUFFER 8192

// mmioDescend, mmioCreateChunk, mmioAdvance flags
#define MMIO_FINDCHUNK 0x0010
#define MMIO_FINDRIFF 0x0020
#define MMIO_FINDLIST 0x0040
#define MMIO_CREATERIFF 0x0020
#define MMIO_CREATELIST 0x0040
#define MMIO_EMPTYBUF 0x0010

#define MMIOERR_BASE 256
#define MMIOERR_FILENOTFOUND (MMIOERR_BASE + 1)
#define MMIOERR_OUTOFMEMORY (MMIOERR_BASE + 2)
#define MMIOERR_CANNOTOPEN (MMIOERR_BASE + 3)
#define MMIOERR_CANNOTCLOSE (MMIOERR_BASE + 4)
#define MMIOERR_CANNOTREAD (MMIOERR_BASE + 5)
#define MMIOERR_CANNOTWRITE (MMIOERR_BASE + 6)
#define MMIOERR_CANNOTSEEK (MMIOERR_BASE + 7)
#define MMIOERR_CANNOTEXPAND (MMIOERR_BASE + 8)
#define MMIOERR_CHUNKNOTFOUND (MMIOERR_BASE + 9)
#define MMIOERR_UNBUFFERED (MMIOERR_BASE + 10)
#define MMIOERR_INVALIDFILE (MMIOERR_BASE + 16)

typedef struct _MMIOINFO {
    DWORD dwFlags;
    FOURCC fccIOProc;
    LPMMIOPROC pIOProc;
    UINT wErrorRet;
    HTASK htask;
    LONG cchBuffer;
    HPSTR pchBuffer;    // the I/O buffer handed out by mmioGetInfo
    HPSTR pchNext;      // next byte to read or write in it
    HPSTR pchEndRead;   // one past the last byte that holds file data
    HPSTR pchEndWrite;  // one past the last byte that may be written
    LONG lBufOffset;    // file offset of pchBuffer[0]
    LONG lDiskOffset;
    DWORD adwInfo[3];
    DWORD dwReserved1;
    DWORD dwReserved2;
    HMMIO hmmio;
} MMIOINFO, *LPMMIOINFO;
typedef const MMIOINFO* LPCMMIOINFO;

typedef struct _MMCKINFO {
    FOURCC ckid;
    DWORD cksize;
    FOURCC fccType;       // form or list type of a RIFF or LIST chunk
    DWORD dwDataOffset;   // file offset of the chunk's data
    DWORD dwFlags;        // MMIO_DIRTY: made by mmioCreateChunk, size written at mmioAscend
} MMCKINFO, *LPMMCKINFO;
typedef const MMCKINFO* LPCMMCKINFO;

// A file opened for writing is worked on in memory; mmioFlush and mmioClose
// replace the file on disk in one step, so an interrupted save never leaves
// a half-written file behind.
PLATAPI HMMIO mmioOpen(LPSTR name, LPMMIOINFO info, DWORD flags);
PLATAPI MMRESULT mmioClose(HMMIO h, UINT flags);
PLATAPI LONG mmioRead(HMMIO h, HPSTR buffer, LONG bytes);
PLATAPI LONG mmioWrite(HMMIO h, const char* buffer, LONG bytes);
PLATAPI LONG mmioSeek(HMMIO h, LONG offset, int origin);
PLATAPI MMRESULT mmioFlush(HMMIO h, UINT flags);
PLATAPI MMRESULT mmioDescend(HMMIO h, LPMMCKINFO ck, LPCMMCKINFO parent, UINT flags);
PLATAPI MMRESULT mmioAscend(HMMIO h, LPMMCKINFO ck, UINT flags);
PLATAPI MMRESULT mmioCreateChunk(HMMIO h, LPMMCKINFO ck, UINT flags);
PLATAPI MMRESULT mmioGetInfo(HMMIO h, LPMMIOINFO info, UINT flags);
PLATAPI MMRESULT mmioSetInfo(HMMIO h, LPCMMIOINFO info, UINT flags);
PLATAPI MMRESULT mmioAdvance(HMMIO h, LPMMIOINFO info, UINT flags);
PLATAPI FOURCC mmioStringToFOURCC(LPCSTR text, UINT flags);

}  // extern "C"
