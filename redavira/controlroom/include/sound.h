// The control room's sound effects: a sound system with one primary buffer
// and up to eight effect buffers, each loaded from a RIFF WAVE file by effect
// key, and the wave reader behind it.
#pragma once

#include "afxwin.h"
#include "plat/dsound.h"
#include "plat/mmsystem.h"

// Wave reader results.
enum {
    WAVE_OK = 0,
    WAVE_NO_MEMORY = 0xE000,
    WAVE_CANNOT_OPEN = 0xE100,
    WAVE_NOT_WAVE = 0xE101,
    WAVE_CANNOT_READ_FORMAT = 0xE102,
    WAVE_DATA_ENDS_EARLY = 0xE103
};

// The format blocks and data blocks the reader hands out are fixed global
// blocks; a format block always has room for a whole WAVEFORMATEX.
int WaveOpenFile(LPCSTR file, HMMIO* outFile, LPWAVEFORMATEX* outFormat, MMCKINFO* outRiff);
int WaveStartDataRead(HMMIO* file, MMCKINFO* outData, MMCKINFO* riff);
int WaveReadFile(HMMIO file, UINT bytes, BYTE* destination, MMCKINFO* data, UINT* bytesRead);
int WaveLoadFile(LPCSTR file, UINT* outSize, LPWAVEFORMATEX* outFormat, BYTE** outData);
void FreeWaveBlock(void* block);

// The file index of an effect key in the frame's effect table, -1 when the
// key is not there.
int EffectIndexFromKey(int key);
// The file of an effect key, NULL when the key has none.
LPCSTR EffectFileFromKey(int key);

#define SOUND_EFFECT_SLOTS 8
#define SOUND_EFFECT_FLAGS 4

// Modes of the sound system.
enum { SOUND_NONE = 0, SOUND_DIRECT = 1, SOUND_WAVEAUDIO = 2 };

class SoundBuffer : public CObject {
   public:
    // The primary buffer: fills `format` with the primary format.
    SoundBuffer(LPDIRECTSOUND device, LPWAVEFORMATEX format);
    // An effect: takes a copy of the data and owns `format` from now on.
    SoundBuffer(LPDIRECTSOUND device, int flags, const BYTE* data, UINT size, LPWAVEFORMATEX format);
    ~SoundBuffer() override;

    int Play();
    int Stop();
    void SetLoop(int loop);
    void SetVolume(int volume);
    void SetPan(int pan);
    // True when the buffer has a device buffer behind it.
    bool HasDeviceBuffer() const { return m_pBuffer != nullptr; }

    int m_nPlayFlags = 0;
    int m_nDataSize = 0;
    int m_nFrequency = 0;
    int m_nCreateFlags = 0;
    LPWAVEFORMATEX m_pFormat = nullptr;
    CString m_strFile;
    LPDIRECTSOUNDBUFFER m_pBuffer = nullptr;
    LPDIRECTSOUND m_pDevice = nullptr;

   private:
    bool ownsFormat_ = false;
    bool SetUp(LPWAVEFORMATEX format, DWORD frequency);
};

class SoundSystem : public CObject {
   public:
    SoundSystem();
    ~SoundSystem() override;

    int Init();
    // The slot of the loaded effect, or -1; 0 in wave-audio mode.
    int LoadEffect(LPCSTR file, int flags, int key);
    int PlayEffect(int key);
    int StopEffect(int key);
    int ReleaseEffect(int slot);
    int ReleaseAll();
    // By slot: each refuses a slot without an effect.
    int PlaySlot(int slot);
    int StopSlot(int slot);
    int SetSlot(int slot, int play, int volume, int pan, int loop);

    LPDIRECTSOUND m_pDevice = nullptr;
    SoundBuffer* m_pPrimary = nullptr;
    SoundBuffer* m_pEffects[SOUND_EFFECT_SLOTS] = {};
    int m_nKeys[SOUND_EFFECT_SLOTS];
    int m_nMode = SOUND_NONE;
    LPWAVEFORMATEX m_pFormat = nullptr;
    int m_nCount = 0;

   private:
    SoundBuffer* Effect(int slot) const;
};
