// DirectSound-shaped objects over the mixer: a secondary buffer is one mixer
// voice; the primary buffer stands for the output, whose format stays
// 22050 Hz 16-bit stereo whatever is asked of it.
#include "plat/dsound.h"

#include <cstring>
#include <new>

#include "backend/backend.h"
#include "mm/audio.h"
#include "mm/wave.h"
#include "plat/headless_mm.h"

namespace plat::mm {
namespace {

// When set, DirectSoundCreate reports no driver; the reset hook below clears it.
bool failCreate = false;
const bool dsoundRegistered = (RegisterResetHook([] { failCreate = false; }), true);

// Block size and byte rate follow from the rest: stereo 16-bit gives 4-byte frames and, at 22050
// Hz, 88200 bytes a second.
WAVEFORMATEX Pcm(DWORD rate, WORD channels, WORD bits)
{
    WAVEFORMATEX f{};
    f.wFormatTag = WAVE_FORMAT_PCM;
    f.nChannels = channels;
    f.nSamplesPerSec = rate;
    f.nBlockAlign = WORD(channels * bits / 8);
    f.nAvgBytesPerSec = rate * f.nBlockAlign;
    f.wBitsPerSample = bits;
    return f;
}

// A buffer with voice 0 is the primary: its calls only change its own fields and reach no mixer
// voice.
class SoundBuffer final : public IDirectSoundBuffer {
   public:
    // A secondary buffer on its own voice, or the primary (voice 0).
    SoundBuffer(int voice, DWORD bytes)
        : voice_(voice), bytes_(bytes), format_(voice ? Pcm(kOutputRate, 1, 16) : Pcm(kOutputRate, 2, 16))
    {
    }

    ULONG AddRef() override { return ++refs_; }
    // The last release frees the buffer's voice along with the object; the primary has none.
    ULONG Release() override
    {
        ULONG left = --refs_;
        if (left == 0) {
            if (voice_) DestroyVoice(voice_);
            delete this;
        }
        return left;
    }

    HRESULT GetStatus(LPDWORD status) override
    {
        if (!status) return DSERR_INVALIDPARAM;
        // The primary's state is whatever Play and Stop last set.
        bool playing = voice_ ? VoicePlaying(voice_) : primaryPlaying_;
        bool looping = voice_ ? VoiceLooping(voice_) : primaryLooping_;
        *status = playing ? DSBSTATUS_PLAYING | (looping ? DSBSTATUS_LOOPING : 0) : 0;
        return DS_OK;
    }

    HRESULT SetFormat(LPCDSBFORMAT record) override
    {
        // Only the bytes the record says the format has are read: a 16-byte
        // PCM record is not a WAVEFORMATEX.
        if (!record || !record->lpwfxFormat || record->dwFormatSize < sizeof(PCMWAVEFORMAT))
            return DSERR_INVALIDPARAM;
        WAVEFORMATEX f{};
        // Bytes past the record's stated size stay zero.
        std::memcpy(&f, record->lpwfxFormat,
                    record->dwFormatSize < sizeof f ? record->dwFormatSize : sizeof f);
        if (!PlayablePcm(f)) return DSERR_BADFORMAT;
        // No extra format bytes are kept, so cbSize is cleared.
        f.cbSize = 0;
        format_ = f;
        // A new format drops any set frequency, so GetFrequency reports the new format's rate.
        frequency_ = 0;
        // The primary only records its format; the output does not change.
        if (voice_) SetVoiceFormat(voice_, {f.nSamplesPerSec, f.nChannels, f.wBitsPerSample});
        return DS_OK;
    }

    HRESULT GetFormat(LPWAVEFORMATEX out, DWORD size, LPDWORD written) override
    {
        // Copies at most `size` bytes; with no out, written gets the full size, so a caller can
        // ask how big the record is.
        DWORD n = size < sizeof format_ ? size : DWORD(sizeof format_);
        if (out) std::memcpy(out, &format_, n);
        if (written) *written = out ? n : DWORD(sizeof format_);
        return out || written ? DS_OK : DSERR_INVALIDPARAM;
    }

    HRESULT SetFrequency(DWORD hz) override
    {
        // DSBFREQUENCY_ORIGINAL stands for the current format's rate.
        if (hz == DSBFREQUENCY_ORIGINAL) hz = format_.nSamplesPerSec;
        if (hz < DSBFREQUENCY_MIN || hz > DSBFREQUENCY_MAX) return DSERR_INVALIDPARAM;
        frequency_ = hz;
        if (voice_) SetVoiceRate(voice_, hz);
        return DS_OK;
    }

    HRESULT GetFrequency(LPDWORD hz) override
    {
        if (!hz) return DSERR_INVALIDPARAM;
        *hz = frequency_ ? frequency_ : format_.nSamplesPerSec;
        return DS_OK;
    }

    HRESULT SetVolume(LONG volume) override
    {
        if (volume < DSBVOLUME_MIN || volume > DSBVOLUME_MAX) return DSERR_INVALIDPARAM;
        volume_ = volume;
        if (voice_) SetVoiceGain(voice_, volume_, pan_);
        return DS_OK;
    }

    HRESULT GetVolume(LPLONG volume) override
    {
        if (!volume) return DSERR_INVALIDPARAM;
        *volume = volume_;
        return DS_OK;
    }

    HRESULT SetPan(LONG pan) override
    {
        if (pan < DSBPAN_LEFT || pan > DSBPAN_RIGHT) return DSERR_INVALIDPARAM;
        pan_ = pan;
        if (voice_) SetVoiceGain(voice_, volume_, pan_);
        return DS_OK;
    }

    HRESULT GetPan(LPLONG pan) override
    {
        if (!pan) return DSERR_INVALIDPARAM;
        *pan = pan_;
        return DS_OK;
    }

    HRESULT Lock(DWORD offset, DWORD bytes, LPVOID* p1, LPDWORD n1, LPVOID* p2, LPDWORD n2, DWORD) override
    {
        // One lock at a time, and only on a secondary buffer.
        if (!voice_ || locked_) return DSERR_INVALIDCALL;
        // The range must lie inside the buffer: a lock never wraps, so the second part is always
        // empty.
        if (!p1 || !n1 || bytes == 0 || offset >= bytes_ || bytes > bytes_ - offset)
            return DSERR_INVALIDPARAM;
        // The pointer is into the voice's own bytes, which stay put for its life, so writes go
        // straight into what the mixer plays.
        locked_ = VoiceData(voice_) + offset;
        *p1 = locked_;
        *n1 = bytes;
        if (p2) *p2 = nullptr;
        if (n2) *n2 = 0;
        return DS_OK;
    }

    HRESULT Unlock(LPVOID p1, DWORD, LPVOID, DWORD) override
    {
        if (!locked_) return DSERR_INVALIDCALL;
        // Unlock must be given the pointer Lock handed out.
        if (p1 != locked_) return DSERR_INVALIDPARAM;
        locked_ = nullptr;
        return DS_OK;
    }

    HRESULT Play(DWORD, DWORD, DWORD flags) override
    {
        // The reserved and priority arguments are ignored; only looping matters.
        bool loop = flags & DSBPLAY_LOOPING;
        if (voice_) {
            PlayVoice(voice_, loop);
        } else {
            primaryPlaying_ = true;
            primaryLooping_ = loop;
        }
        return DS_OK;
    }

    HRESULT Stop() override
    {
        if (voice_) StopVoice(voice_);
        primaryPlaying_ = false;
        return DS_OK;
    }

    HRESULT GetCurrentPosition(LPDWORD play, LPDWORD write) override
    {
        if (!play && !write) return DSERR_INVALIDPARAM;
        // Play and write cursors are the same; the primary always reports 0.
        DWORD at = voice_ ? DWORD(VoicePosition(voice_)) : 0;
        if (play) *play = at;
        if (write) *write = at;
        return DS_OK;
    }

    HRESULT SetCurrentPosition(DWORD position) override
    {
        if (!voice_) return DSERR_INVALIDCALL;
        // SetVoicePosition rounds down to whole frames, so an odd byte offset in 16-bit data lands
        // one byte earlier.
        if (position >= bytes_) return DSERR_INVALIDPARAM;
        SetVoicePosition(voice_, position);
        return DS_OK;
    }

   private:
    ~SoundBuffer() = default;

    ULONG refs_ = 1;
    int voice_;
    DWORD bytes_;
    WAVEFORMATEX format_;
    DWORD frequency_ = 0;
    LONG volume_ = DSBVOLUME_MAX;
    LONG pan_ = DSBPAN_CENTER;
    BYTE* locked_ = nullptr;
    bool primaryPlaying_ = false;
    bool primaryLooping_ = false;
};

class SoundDevice final : public IDirectSound {
   public:
    ULONG AddRef() override { return ++refs_; }
    ULONG Release() override
    {
        ULONG left = --refs_;
        if (left == 0) delete this;
        return left;
    }

    HRESULT CreateSoundBuffer(LPCDSBUFFERDESC desc, LPDIRECTSOUNDBUFFER* out, void* outer) override
    {
        if (!out) return DSERR_INVALIDPARAM;
        *out = nullptr;
        // dwSize must match exactly, and aggregation is refused.
        if (!desc || desc->dwSize != sizeof(DSBUFFERDESC) || outer) return DSERR_INVALIDPARAM;
        if (desc->dwFlags & DSBCAPS_PRIMARYBUFFER) {
            *out = new SoundBuffer(0, 0);
            return DS_OK;
        }
        if (desc->dwBufferBytes < DSBSIZE_MIN || desc->dwBufferBytes > DSBSIZE_MAX) return DSERR_INVALIDPARAM;
        std::vector<BYTE> data;
        // A failed allocation becomes DSERR_OUTOFMEMORY rather than an exception out of the call.
        try {
            data.assign(desc->dwBufferBytes, 0);
        } catch (const std::bad_alloc&) {
            return DSERR_OUTOFMEMORY;
        }
        // Every secondary starts as 22050 Hz mono 16-bit until SetFormat changes it.
        int voice = CreateVoice(VoiceKind::Buffer, std::move(data), {kOutputRate, 1, 16}, "");
        // CreateVoice gives 0 when all eight buffer voices are taken.
        if (!voice) return DSERR_ALLOCATED;
        *out = new SoundBuffer(voice, desc->dwBufferBytes);
        return DS_OK;
    }

    // Any level is accepted and ignored.
    HRESULT SetCooperativeLevel(HWND, DWORD) override { return DS_OK; }

    HRESULT GetSpeakerConfig(LPDWORD config) override
    {
        if (!config) return DSERR_INVALIDPARAM;
        *config = 0;
        return DS_OK;
    }

   private:
    ~SoundDevice() = default;
    ULONG refs_ = 1;
};

}  // namespace
}  // namespace plat::mm

extern "C" {

HRESULT DirectSoundCreate(LPGUID device, LPDIRECTSOUND* out, void* outer)
{
    // out is cleared before any other check, so each failure leaves it null.
    if (!out) return DSERR_INVALIDPARAM;
    *out = nullptr;
    if (outer) return DSERR_INVALIDPARAM;
    // Only the default device (a null GUID) is offered.
    if (device || plat::mm::failCreate) return DSERR_NODRIVER;
    *out = new plat::mm::SoundDevice;
    return DS_OK;
}

MMRESULT acmMetrics(HACMOBJ obj, UINT metric, LPVOID out)
{
    // Only the null object is accepted; it reports 50 as the largest format size and no drivers.
    if (obj) return MMSYSERR_INVALHANDLE;
    if (!out) return MMSYSERR_INVALPARAM;
    switch (metric) {
        case ACM_METRIC_MAX_SIZE_FORMAT:
            *static_cast<DWORD*>(out) = 50;
            return MMSYSERR_NOERROR;
        case ACM_METRIC_COUNT_DRIVERS:
            *static_cast<DWORD*>(out) = 0;
            return MMSYSERR_NOERROR;
        default:
            return MMSYSERR_NOTSUPPORTED;
    }
}

}  // extern "C"

namespace Headless {

void FailDirectSound(bool fail)
{
    plat::mm::failCreate = fail;
}

}  // namespace Headless
