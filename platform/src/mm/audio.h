// The mixer: every sound the layer plays is a voice here, summed into one
// 22050 Hz 16-bit stereo stream. Without an audio device the stream runs on
// the backend's clock into a silent sink that keeps its levels, so sounds
// start and end at exact virtual times; a real device pulls the stream
// instead, from its own audio thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "plat/wintypes.h"

namespace plat::mm {

constexpr DWORD kOutputRate = 22050;
constexpr int kMaxBufferVoices = 8;

enum class VoiceKind { Buffer, Music, Sound };

struct VoiceFormat {
    DWORD rate = kOutputRate;
    WORD channels = 1;
    WORD bits = 16;
};

// A voice id is > 0; 0 means none could be made (Buffer voices: all eight
// are in use).
int CreateVoice(VoiceKind kind, std::vector<BYTE> data, VoiceFormat format, std::string label);
void DestroyVoice(int id);

// The voice's bytes, which stay where they are for the voice's life.
BYTE* VoiceData(int id);
size_t VoiceBytes(int id);

void SetVoiceFormat(int id, VoiceFormat format);  // the rate as well
void SetVoiceRate(int id, DWORD hz);
void SetVoiceGain(int id, int volume, int pan);  // 0..127 each
void PlayVoice(int id, bool loop);
void StopVoice(int id);
// Moves the voice to a byte offset (rounded down to whole frames).
void SetVoicePosition(int id, size_t byteOffset);
size_t VoicePosition(int id);  // in bytes
bool VoicePlaying(int id);
bool VoiceLooping(int id);
// When the voice will have played its last frame, on the backend's clock;
// kNever for a stopped or looping voice.
uint64_t VoiceEndMicros(int id);

// Brings the silent stream up to the clock. Every call above does it first,
// so whatever a caller sees (status, positions) is as of now.
void CatchUp();

// ---- For a backend with audio output --------------------------------------
// While a device is attached it pulls the stream with MixAudio from its audio
// callback (interleaved left, right; `frames` pairs), and the clock no longer
// drives it.
void AttachAudioDevice(bool attached);
void MixAudio(int16_t* out, size_t frames);

}  // namespace plat::mm
