// The headless backend's view of sound, music and video, for tests.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "plat/mmsystem.h"

namespace Headless {

// What the silent output received since the last ClearAudioLevel or Reset,
// mixed up to the current virtual time: the peak magnitude on each side,
// the frames mixed and how many of them were not silent.
struct AudioLevels {
    int left = 0;
    int right = 0;
    uint64_t frames = 0;
    uint64_t soundingFrames = 0;
};
PLATAPI AudioLevels AudioLevel();
PLATAPI void ClearAudioLevel();

// One play of a voice, from its start to its end or stop.
struct SoundRecord {
    std::string voice;  // "buffer" (a DirectSound buffer), "music" (MCI) or "sound" (sndPlaySound)
    std::string name;   // the file played, empty for buffers
    uint64_t startMicros = 0;
    uint64_t endMicros = UINT64_MAX;  // UINT64_MAX while it plays
    bool ranToEnd = false;            // ended by itself rather than stopped
    bool looping = false;
    DWORD rate = 0;
    WORD channels = 0;
    WORD bits = 0;
    int volume = 0;
    int pan = 0;
};
PLATAPI std::vector<SoundRecord> Sounds();

// MCI command strings with their results, and the notifications posted
// ("notify <code> <device id>", result 0). A command message is recorded as
// its name ("MCI_OPEN", "MCI_PLAY notify", "MCI_STOP", "MCI_CLOSE") with the
// file it opened or names in element and the device id.
struct MciRecord {
    uint32_t timeMs = 0;
    std::string text;
    DWORD result = 0;
    std::string element;
    MCIDEVICEID device = 0;
};
PLATAPI std::vector<MciRecord> MciLog();

// DirectSoundCreate fails (DSERR_NODRIVER) until Reset, as on a machine
// without it.
PLATAPI void FailDirectSound(bool fail = true);

}  // namespace Headless
