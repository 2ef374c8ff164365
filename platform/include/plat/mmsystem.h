// Multimedia services: the multimedia timer, buffered RIFF file I/O (mmio),
// wave formats, the simple sound player, MCI command strings and joysticks.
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
#define MMIOERR_ACCESSDENIED (MMIOERR_BASE + 12)
#define MMIOERR_SHARINGVIOLATION (MMIOERR_BASE + 13)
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
    FOURCC fccType;      // form or list type of a RIFF or LIST chunk
    DWORD dwDataOffset;  // file offset of the chunk's data
    DWORD dwFlags;       // MMIO_DIRTY: made by mmioCreateChunk, size written at mmioAscend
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

// ---- Error codes shared by the multimedia calls ---------------------------
#define MMSYSERR_BASE 0
#define MMSYSERR_ERROR (MMSYSERR_BASE + 1)
#define MMSYSERR_BADDEVICEID (MMSYSERR_BASE + 2)
#define MMSYSERR_NOTENABLED (MMSYSERR_BASE + 3)
#define MMSYSERR_ALLOCATED (MMSYSERR_BASE + 4)
#define MMSYSERR_INVALHANDLE (MMSYSERR_BASE + 5)
#define MMSYSERR_NODRIVER (MMSYSERR_BASE + 6)
#define MMSYSERR_NOMEM (MMSYSERR_BASE + 7)
#define MMSYSERR_NOTSUPPORTED (MMSYSERR_BASE + 8)
#define MMSYSERR_INVALFLAG (MMSYSERR_BASE + 10)
#define MMSYSERR_INVALPARAM (MMSYSERR_BASE + 11)

// ---- Wave formats --------------------------------------------------------
// Stored in files ("fmt " chunks) and handed around as bytes: packed.
#pragma pack(push, 1)
typedef struct waveformat_tag {
    WORD wFormatTag;
    WORD nChannels;
    DWORD nSamplesPerSec;
    DWORD nAvgBytesPerSec;
    WORD nBlockAlign;
} WAVEFORMAT, *LPWAVEFORMAT;
static_assert(sizeof(WAVEFORMAT) == 14);

typedef struct pcmwaveformat_tag {
    WAVEFORMAT wf;
    WORD wBitsPerSample;
} PCMWAVEFORMAT, *LPPCMWAVEFORMAT;
static_assert(sizeof(PCMWAVEFORMAT) == 16);

// The PCM record followed by the count of extra bytes that follow it.
typedef struct tWAVEFORMATEX {
    WORD wFormatTag;
    WORD nChannels;
    DWORD nSamplesPerSec;
    DWORD nAvgBytesPerSec;
    WORD nBlockAlign;
    WORD wBitsPerSample;
    WORD cbSize;
} WAVEFORMATEX, *LPWAVEFORMATEX, *PWAVEFORMATEX;
typedef const WAVEFORMATEX* LPCWAVEFORMATEX;
static_assert(sizeof(WAVEFORMATEX) == 18);
static_assert(offsetof(WAVEFORMATEX, nSamplesPerSec) == 4 && offsetof(WAVEFORMATEX, wBitsPerSample) == 14 &&
              offsetof(WAVEFORMATEX, cbSize) == 16);
#pragma pack(pop)

#define WAVE_FORMAT_PCM 1

// ---- The simple sound player ---------------------------------------------
#define SND_SYNC 0x0000
#define SND_ASYNC 0x0001
#define SND_NODEFAULT 0x0002
#define SND_MEMORY 0x0004
#define SND_LOOP 0x0008
#define SND_NOSTOP 0x0010

// Plays a wave file on the player's own mixer voice, replacing what it was
// playing; NULL stops it. FALSE when the file cannot be played.
PLATAPI BOOL sndPlaySound(LPCSTR sound, UINT flags);

// ---- MCI command strings -------------------------------------------------
typedef DWORD MCIERROR;
typedef UINT MCIDEVICEID;

#define MM_MCINOTIFY 0x03B9
#define MCI_NOTIFY_SUCCESSFUL 0x0001
#define MCI_NOTIFY_SUPERSEDED 0x0002
#define MCI_NOTIFY_ABORTED 0x0004
#define MCI_NOTIFY_FAILURE 0x0008

// Command messages (MCIWnd windows take them as window messages too).
#define MCI_OPEN 0x0803
#define MCI_CLOSE 0x0804
#define MCI_PLAY 0x0806
#define MCI_STOP 0x0808

#define MCI_MODE_NOT_READY 524
#define MCI_MODE_STOP 525
#define MCI_MODE_PLAY 526
#define MCI_MODE_OPEN 530

#define MCIERR_BASE 256
#define MCIERR_INVALID_DEVICE_ID (MCIERR_BASE + 1)
#define MCIERR_UNRECOGNIZED_KEYWORD (MCIERR_BASE + 3)
#define MCIERR_UNRECOGNIZED_COMMAND (MCIERR_BASE + 5)
#define MCIERR_HARDWARE (MCIERR_BASE + 6)
#define MCIERR_INVALID_DEVICE_NAME (MCIERR_BASE + 7)
#define MCIERR_OUT_OF_MEMORY (MCIERR_BASE + 8)
#define MCIERR_DEVICE_OPEN (MCIERR_BASE + 9)
#define MCIERR_CANNOT_LOAD_DRIVER (MCIERR_BASE + 10)
#define MCIERR_MISSING_COMMAND_STRING (MCIERR_BASE + 11)
#define MCIERR_PARAM_OVERFLOW (MCIERR_BASE + 12)
#define MCIERR_MISSING_PARAMETER (MCIERR_BASE + 17)
#define MCIERR_UNSUPPORTED_FUNCTION (MCIERR_BASE + 18)
#define MCIERR_FILE_NOT_FOUND (MCIERR_BASE + 19)
#define MCIERR_DEVICE_NOT_READY (MCIERR_BASE + 20)
#define MCIERR_INVALID_FILE (MCIERR_BASE + 40)

// "open <file>", "play <file> [notify]", "stop <file>", "close <file>": the
// file name is the device's alias and is taken whole, never read as
// further command words. A notify play posts MM_MCINOTIFY(code, device id)
// to the callback window when it ends.
PLATAPI MCIERROR mciSendString(LPCSTR command, LPSTR ret, UINT retSize, HWND callback);

// ---- MCI command messages ------------------------------------------------
// The same wave devices driven by records instead of text: the file to open
// is a field of its own, so no name is ever read as command words.
#define MCI_NOTIFY 0x00000001L
#define MCI_WAIT 0x00000002L
#define MCI_OPEN_ELEMENT 0x00000200L
#define MCI_OPEN_TYPE 0x00002000L

typedef struct tagMCI_GENERIC_PARMS {
    DWORD_PTR dwCallback;  // the window notified (MCI_NOTIFY)
} MCI_GENERIC_PARMS, *LPMCI_GENERIC_PARMS;

typedef struct tagMCI_OPEN_PARMS {
    DWORD_PTR dwCallback;
    MCIDEVICEID wDeviceID;    // out: the device opened
    LPCSTR lpstrDeviceType;   // MCI_OPEN_TYPE: "waveaudio" only
    LPCSTR lpstrElementName;  // MCI_OPEN_ELEMENT: the file
    LPCSTR lpstrAlias;        // not supported
} MCI_OPEN_PARMS, *LPMCI_OPEN_PARMS;

typedef struct tagMCI_PLAY_PARMS {
    DWORD_PTR dwCallback;
    DWORD dwFrom;  // MCI_FROM and MCI_TO are not supported
    DWORD dwTo;
} MCI_PLAY_PARMS, *LPMCI_PLAY_PARMS;

// MCI_OPEN (device 0; MCI_OPEN_ELEMENT required), MCI_PLAY (MCI_NOTIFY
// posts MM_MCINOTIFY to dwCallback at the end), MCI_STOP and MCI_CLOSE on a
// device id. 0 or an MCIERR_ code.
PLATAPI MCIERROR mciSendCommand(MCIDEVICEID device, UINT message, DWORD_PTR flags, DWORD_PTR params);
PLATAPI BOOL mciGetErrorString(MCIERROR error, LPSTR text, UINT size);

// ---- Joysticks -----------------------------------------------------------
#define JOYERR_BASE 160
#define JOYERR_NOERROR 0
#define JOYERR_PARMS (JOYERR_BASE + 5)
#define JOYERR_NOCANDO (JOYERR_BASE + 6)
#define JOYERR_UNPLUGGED (JOYERR_BASE + 7)

#define JOYSTICKID1 0
#define JOYSTICKID2 1
#define JOY_BUTTON1 0x0001
#define JOY_BUTTON2 0x0002
#define JOY_BUTTON3 0x0004
#define JOY_BUTTON4 0x0008

typedef struct joyinfo_tag {
    UINT wXpos;
    UINT wYpos;
    UINT wZpos;
    UINT wButtons;
} JOYINFO, *LPJOYINFO;

#define MAXPNAMELEN 32
#define MAX_JOYSTICKOEMVXDNAME 260

// Callers copy the leading 72 bytes (ids, name, axis ranges, buttons,
// polling periods) as bytes, so the layout is fixed.
#pragma pack(push, 1)
typedef struct joycaps_tag {
    WORD wMid;
    WORD wPid;
    CHAR szPname[MAXPNAMELEN];
    UINT wXmin;
    UINT wXmax;
    UINT wYmin;
    UINT wYmax;
    UINT wZmin;
    UINT wZmax;
    UINT wNumButtons;
    UINT wPeriodMin;
    UINT wPeriodMax;
    UINT wRmin;
    UINT wRmax;
    UINT wUmin;
    UINT wUmax;
    UINT wVmin;
    UINT wVmax;
    UINT wCaps;
    UINT wMaxAxes;
    UINT wNumAxes;
    UINT wMaxButtons;
    CHAR szRegKey[MAXPNAMELEN];
    CHAR szOEMVxD[MAX_JOYSTICKOEMVXDNAME];
} JOYCAPS, *LPJOYCAPS;
#pragma pack(pop)
static_assert(offsetof(JOYCAPS, wXmin) == 36 && offsetof(JOYCAPS, wPeriodMax) == 68 &&
              offsetof(JOYCAPS, wRmin) == 72 && sizeof(JOYCAPS) == 404);

PLATAPI UINT joyGetNumDevs(void);
PLATAPI MMRESULT joyGetPos(UINT id, LPJOYINFO info);
// Writes at most `size` bytes of the record.
PLATAPI MMRESULT joyGetDevCaps(UINT_PTR id, LPJOYCAPS caps, UINT size);

}  // extern "C"
