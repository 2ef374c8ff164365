// One sound buffer: the primary (the output's format) or an effect holding a
// copy of a wave file's samples. A buffer that could not be set up keeps no
// device buffer and plays nothing.
#include <cstring>

#include "sound.h"

namespace {

// Rate of the primary buffer's format. It is also the starting value of m_nFrequency, which the
// effect constructor then replaces with the wave file's own rate.
constexpr DWORD kPrimaryRate = 22050;
constexpr LONG kFullVolume = 127;
constexpr LONG kCentrePan = 64;

// A PCM format carries no extra bytes, so the record covers only the WAVEFORMATEX. Any other tag
// adds cbSize trailing bytes: with cbSize 32 the length is sizeof(WAVEFORMATEX) + 32.
DWORD FormatLength(LPCWAVEFORMATEX format)
{
    return format->wFormatTag == WAVE_FORMAT_PCM ? sizeof(WAVEFORMATEX)
                                                 : sizeof(WAVEFORMATEX) + format->cbSize;
}

}  // namespace

// Overwrites the caller's format with 16-bit stereo PCM at 22050 Hz. The device's primary buffer
// is then given this format.
SoundBuffer::SoundBuffer(LPDIRECTSOUND device, LPWAVEFORMATEX format) : m_pDevice(device)
{
    m_nFrequency = int(kPrimaryRate);
    m_pFormat = format;
    if (!format || !device) return;
    format->wFormatTag = WAVE_FORMAT_PCM;
    format->nChannels = 2;
    format->nSamplesPerSec = kPrimaryRate;
    // Bytes per second are the rate times the block: 22050 × 4 = 88200. The block is 2 channels ×
    // 2 bytes.
    format->nAvgBytesPerSec = kPrimaryRate * 4;
    format->nBlockAlign = 4;
    format->wBitsPerSample = 16;
    format->cbSize = 0;

    DSBUFFERDESC desc{};
    desc.dwSize = sizeof desc;
    desc.dwFlags = DSBCAPS_PRIMARYBUFFER | DSBCAPS_CTRLFREQUENCY;
    desc.dwBufferBytes = 65536;
    desc.dwFormatSize = 16;
    // On failure m_pBuffer stays null. Play then falls back to the file name, and Stop to
    // sndPlaySound.
    if (FAILED(device->CreateSoundBuffer(&desc, &m_pBuffer, nullptr))) {
        m_pBuffer = nullptr;
        AfxMessageBox("Error!!! Could not create Primary DS-SoundBuffer!!!", MB_ICONEXCLAMATION);
        return;
    }
    // The primary buffer is started at once with m_nPlayFlags. If set-up or play fails, the buffer
    // is released and the object behaves as one with no device buffer.
    if (!SetUp(format, kPrimaryRate) || FAILED(m_pBuffer->Play(0, 0, DWORD(m_nPlayFlags)))) {
        AfxMessageBox("Error setting up new Primary DirectSound buffer!!", MB_ICONEXCLAMATION);
        m_pBuffer->Release();
        m_pBuffer = nullptr;
    }
}

SoundBuffer::SoundBuffer(LPDIRECTSOUND device, int flags, const BYTE* data, UINT size, LPWAVEFORMATEX format)
    : m_pDevice(device)
{
    m_nCreateFlags = flags;
    m_nDataSize = int(size);
    m_pFormat = format;
    // The effect takes the format block whenever one is given, even if a later step fails. The
    // destructor then frees it with FreeWaveBlock.
    ownsFormat_ = format != nullptr;
    // Missing input returns before any device call, so no buffer is made.
    if (!format || !device || !data || size == 0) return;
    // The buffer plays at the file's own rate, e.g. 11025 for an 11025-Hz wave.
    m_nFrequency = int(format->nSamplesPerSec);

    DSBUFFERDESC desc{};
    desc.dwSize = sizeof desc;
    desc.dwBufferBytes = size;
    desc.dwFormatSize = 16;
    if (FAILED(device->CreateSoundBuffer(&desc, &m_pBuffer, nullptr))) {
        m_pBuffer = nullptr;
        AfxMessageBox("Error!!! Could not create DS-SoundBuffer!!!", MB_ICONEXCLAMATION);
        return;
    }
    if (!SetUp(format, format->nSamplesPerSec)) {
        AfxMessageBox("Error setting up new Primary DirectSound buffer!!", MB_ICONEXCLAMATION);
        m_pBuffer->Release();
        m_pBuffer = nullptr;
        return;
    }
    LPVOID region = nullptr;
    DWORD regionBytes = 0;
    // The copy is limited to the smaller of the locked region and the data. If Lock fails, the
    // buffer is kept but nothing is copied.
    if (SUCCEEDED(m_pBuffer->Lock(0, size, &region, &regionBytes, nullptr, nullptr, 0)) && region) {
        std::memcpy(region, data, regionBytes < size ? regionBytes : size);
        m_pBuffer->Unlock(region, regionBytes, nullptr, 0);
    }
}

// Format, rate, volume and pan, stopping at the first failure.
bool SoundBuffer::SetUp(LPWAVEFORMATEX format, DWORD frequency)
{
    DSBFORMAT record{16, 0, format, FormatLength(format)};
    // The && chain stops at the first failed call, so later settings are not tried.
    return SUCCEEDED(m_pBuffer->SetFormat(&record)) && SUCCEEDED(m_pBuffer->SetFrequency(frequency)) &&
           SUCCEEDED(m_pBuffer->SetVolume(kFullVolume)) && SUCCEEDED(m_pBuffer->SetPan(kCentrePan));
}

SoundBuffer::~SoundBuffer()
{
    // The buffer is stopped before it is released.
    if (m_pBuffer) {
        m_pBuffer->Stop();
        m_pBuffer->Release();
    }
    if (ownsFormat_) FreeWaveBlock(m_pFormat);
}

// Returns 1 whether or not anything starts.
int SoundBuffer::Play()
{
    if (m_pBuffer) {
        DWORD status = 0;
        m_pBuffer->GetStatus(&status);
        // A start of a sound that still plays is skipped, not restarted.
        if (!(status & DSBSTATUS_PLAYING)) m_pBuffer->Play(0, 0, DWORD(m_nPlayFlags));
    } else if (!m_strFile.IsEmpty()) {
        sndPlaySound(m_strFile, SND_ASYNC);
    }
    return 1;
}

int SoundBuffer::Stop()
{
    if (m_pBuffer)
        m_pBuffer->Stop();
    else
        sndPlaySound(nullptr, 0);
    return 1;
}

void SoundBuffer::SetLoop(int loop)
{
    // Looping is kept only with a device buffer. The flags are read at the next start in Play, so
    // a sound already playing keeps its old flags.
    m_nPlayFlags = m_pBuffer && loop ? DSBPLAY_LOOPING : 0;
}

void SoundBuffer::SetVolume(int volume)
{
    // Percent is scaled to 0–127 with integer division: 50 gives 50 × 127 / 100 = 63. Values
    // outside 0–100 are ignored.
    if (m_pBuffer && volume >= 0 && volume <= 100) m_pBuffer->SetVolume(volume * kFullVolume / 100);
}

void SoundBuffer::SetPan(int pan)
{
    // Pan is passed unchanged; kCentrePan 64 sits mid-range and values outside 0–127 are ignored.
    if (m_pBuffer && pan >= 0 && pan <= 127) m_pBuffer->SetPan(pan);
}
