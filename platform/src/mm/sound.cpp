// The simple sound player: one voice of its own, replaced by every new sound.
#include "backend/backend.h"
#include "mm/audio.h"
#include "mm/wave.h"

namespace plat::mm {
namespace {

int soundVoice = 0;
const bool soundRegistered = (RegisterResetHook([] { soundVoice = 0; }), true);

void StopSound()
{
    if (soundVoice) DestroyVoice(soundVoice);
    soundVoice = 0;
}

}  // namespace
}  // namespace plat::mm

extern "C" {

BOOL sndPlaySound(LPCSTR sound, UINT flags)
{
    using namespace plat::mm;
    if (!sound) {
        StopSound();
        return TRUE;
    }
    // Only files are played; an image in memory has no caller here.
    if (flags & SND_MEMORY) return FALSE;
    if ((flags & SND_NOSTOP) && soundVoice && VoicePlaying(soundVoice)) return FALSE;
    Wave wave;
    if (LoadWave(sound, &wave) != WaveError::None || !PlayablePcm(wave.Format())) return FALSE;
    StopSound();
    const WAVEFORMATEX& f = wave.Format();
    soundVoice = CreateVoice(VoiceKind::Sound, std::move(wave.data),
                             {f.nSamplesPerSec, f.nChannels, f.wBitsPerSample}, sound);
    if (!soundVoice) return FALSE;
    bool async = flags & SND_ASYNC;
    PlayVoice(soundVoice, async && (flags & SND_LOOP));
    if (!async) {
        // A synchronous sound returns when it has played: the clock (virtual
        // or real) is left to run to its end.
        int voice = soundVoice;
        for (uint64_t end; (end = VoiceEndMicros(voice)) != plat::kNever;) {
            uint64_t now = plat::CurrentBackend().NowMicros();
            plat::CurrentBackend().SleepMicros(end > now ? end - now : 1);
        }
    }
    return TRUE;
}

}  // extern "C"
