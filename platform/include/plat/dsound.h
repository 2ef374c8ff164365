// The effects mixer behind a DirectSound-shaped interface: one device, a
// primary buffer that stands for the output (22050 Hz, 16-bit stereo) and at
// most eight secondary buffers, each at its own format and rate; and the one
// audio compression manager query the sound system makes.
#pragma once

#include "plat/mmsystem.h"

extern "C" {

typedef LONG HRESULT;
#ifndef SUCCEEDED
#define SUCCEEDED(hr) (((HRESULT)(hr)) >= 0)
#define FAILED(hr) (((HRESULT)(hr)) < 0)
#endif
#define S_OK ((HRESULT)0)

#define DS_OK ((HRESULT)0)
#define DSERR_ALLOCATED ((HRESULT)0x8878000A)
#define DSERR_CONTROLUNAVAIL ((HRESULT)0x8878001E)
#define DSERR_INVALIDPARAM ((HRESULT)0x80070057)
#define DSERR_INVALIDCALL ((HRESULT)0x88780032)
#define DSERR_GENERIC ((HRESULT)0x80004005)
#define DSERR_BADFORMAT ((HRESULT)0x88780064)
#define DSERR_OUTOFMEMORY ((HRESULT)0x8007000E)
#define DSERR_NODRIVER ((HRESULT)0x88780078)

struct _GUID;
typedef struct _GUID* LPGUID;

// Buffer description: nine words. A primary buffer carries DSBCAPS_PRIMARYBUFFER;
// a secondary one its size in bytes. Its format is given afterwards with
// SetFormat; until then it is 22050 Hz 16-bit mono.
#define DSBCAPS_PRIMARYBUFFER 0x00000001
#define DSBCAPS_STATIC 0x00000002
#define DSBCAPS_LOCSOFTWARE 0x00000008
#define DSBCAPS_CTRLFREQUENCY 0x00000020
#define DSBCAPS_CTRLPAN 0x00000040
#define DSBCAPS_CTRLVOLUME 0x00000080
#define DSBSIZE_MIN 4
#define DSBSIZE_MAX 0x0FFFFFFF

typedef struct _DSBUFFERDESC {
    DWORD dwSize;  // 36
    DWORD dwFlags;
    DWORD dwBufferBytes;
    DWORD dwReserved;
    DWORD dwFormatSize;  // 16, the PCM record SetFormat will bring
    DWORD dwReserved2[4];
} DSBUFFERDESC, *LPDSBUFFERDESC;
typedef const DSBUFFERDESC* LPCDSBUFFERDESC;
static_assert(sizeof(DSBUFFERDESC) == 36);

// The format record handed to SetFormat: its size word (16), flags (0), the
// format and the format's length in bytes. Only that many bytes are read.
typedef struct _DSBFORMAT {
    DWORD dwSize;
    DWORD dwFlags;
    LPWAVEFORMATEX lpwfxFormat;
    DWORD dwFormatSize;
} DSBFORMAT, *LPDSBFORMAT;
typedef const DSBFORMAT* LPCDSBFORMAT;

#define DSBPLAY_LOOPING 0x00000001

// Status bits. A one-shot's playing bit clears at its end.
#define DSBSTATUS_PLAYING 0x00000002
#define DSBSTATUS_LOOPING 0x00000004

// Volume and pan are 0..127: gain v/127; pan 64 is the centre, 0 full left,
// 127 full right.
#define DSBVOLUME_MIN 0
#define DSBVOLUME_MAX 127
#define DSBPAN_LEFT 0
#define DSBPAN_CENTER 64
#define DSBPAN_RIGHT 127
#define DSBFREQUENCY_ORIGINAL 0
#define DSBFREQUENCY_MIN 100
#define DSBFREQUENCY_MAX 100000

#define DSSCL_NORMAL 0x00000001
#define DSSCL_PRIORITY 0x00000002

struct IDirectSoundBuffer {
    virtual ULONG AddRef() = 0;
    virtual ULONG Release() = 0;
    virtual HRESULT GetStatus(LPDWORD status) = 0;
    virtual HRESULT SetFormat(LPCDSBFORMAT format) = 0;
    virtual HRESULT GetFormat(LPWAVEFORMATEX format, DWORD size, LPDWORD written) = 0;
    virtual HRESULT SetFrequency(DWORD hz) = 0;
    virtual HRESULT GetFrequency(LPDWORD hz) = 0;
    virtual HRESULT SetVolume(LONG volume) = 0;
    virtual HRESULT GetVolume(LPLONG volume) = 0;
    virtual HRESULT SetPan(LONG pan) = 0;
    virtual HRESULT GetPan(LPLONG pan) = 0;
    // One region: offset + bytes must lie inside the buffer; the second
    // region of the interface is always empty.
    virtual HRESULT Lock(DWORD offset, DWORD bytes, LPVOID* p1, LPDWORD n1, LPVOID* p2, LPDWORD n2,
                         DWORD flags) = 0;
    virtual HRESULT Unlock(LPVOID p1, DWORD n1, LPVOID p2, DWORD n2) = 0;
    // Starting a playing buffer continues it (with the new looping flag).
    virtual HRESULT Play(DWORD reserved1, DWORD reserved2, DWORD flags) = 0;
    // Stopping keeps the position; a one-shot that ran to its end is back at 0.
    virtual HRESULT Stop() = 0;
    virtual HRESULT GetCurrentPosition(LPDWORD play, LPDWORD write) = 0;
    virtual HRESULT SetCurrentPosition(DWORD position) = 0;

protected:
    ~IDirectSoundBuffer() = default;
};
typedef IDirectSoundBuffer* LPDIRECTSOUNDBUFFER;

struct IDirectSound {
    virtual ULONG AddRef() = 0;
    virtual ULONG Release() = 0;
    virtual HRESULT CreateSoundBuffer(LPCDSBUFFERDESC desc, LPDIRECTSOUNDBUFFER* out, void* outer) = 0;
    virtual HRESULT SetCooperativeLevel(HWND hwnd, DWORD level) = 0;
    // The device's 32-bit configuration word; always 0 here.
    virtual HRESULT GetSpeakerConfig(LPDWORD config) = 0;

protected:
    ~IDirectSound() = default;
};
typedef IDirectSound* LPDIRECTSOUND;

// Always succeeds for the default device (NULL): without audio output the
// mixer runs into a silent device.
PLATAPI HRESULT DirectSoundCreate(LPGUID device, LPDIRECTSOUND* out, void* outer);

// ---- Audio compression manager: the one metric asked for -----------------
DECLARE_HANDLE(HACMOBJ);
#define ACM_METRIC_COUNT_DRIVERS 1
#define ACM_METRIC_MAX_SIZE_FORMAT 50

// ACM_METRIC_MAX_SIZE_FORMAT answers 50 in the DWORD at `out`: room for any
// wave format block the mixer takes, never less than a WAVEFORMATEX.
PLATAPI MMRESULT acmMetrics(HACMOBJ obj, UINT metric, LPVOID out);

}  // extern "C"
