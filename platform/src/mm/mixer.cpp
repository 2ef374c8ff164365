// The mixer's voices, the stream they make and the silent sink that stands
// for the output when no device is attached.
#include <algorithm>
#include <cstdio>
#include <map>
#include <mutex>

#include "backend/backend.h"
#include "mm/audio.h"
#include "plat/headless_mm.h"

namespace plat::mm {

namespace {

// Mixes PCM voices into a 16-bit stereo stream at kOutputRate and keeps a list of sounds started
// and ended. All state lives in one Mixer behind a recursive mutex; most public calls take the
// lock and first call CatchUpLocked, which, when no device is attached, mixes up to the backend
// clock's present into a sink that only measures peak levels, so a voice's position reflects
// elapsed time before it is changed. With a device attached, MixAudio pulls samples and advances
// the mixed count itself. Voices step through their data in 32.32 source frames with linear
// interpolation; a non-looping voice stops and closes its record when it runs off the end. NextEnd
// tells the event loop when the next voice finishes, and the reset hook drops non-buffer voices
// and clears clock and records.
constexpr uint64_t kOne = uint64_t(1) << 32;  // positions are 32.32 source frames

// rate starts as the format's rate but SetVoiceRate can change it alone; record indexes
// Mixer::records while playing, else -1.
struct Voice {
    VoiceKind kind = VoiceKind::Buffer;
    std::vector<BYTE> data;
    VoiceFormat format;
    DWORD rate = kOutputRate;
    int volume = 127;
    int pan = 64;
    bool playing = false;
    bool loop = false;
    uint64_t pos = 0;
    std::string label;
    int record = -1;  // the open entry of the records while playing

    // Stereo 16-bit gives 4 bytes a frame; Frames returns 0 when the frame size is zero and drops
    // a trailing partial frame.
    size_t FrameBytes() const { return size_t(format.channels) * (format.bits / 8); }
    uint64_t Frames() const { return FrameBytes() ? data.size() / FrameBytes() : 0; }
    // Source frames advanced per output frame: a voice at half kOutputRate steps 0x80000000, half
    // a frame.
    uint64_t Step() const { return (uint64_t(rate) << 32) / kOutputRate; }
    // Mono data serves both channels; 8-bit samples are unsigned around 128 and scaled to 16 bits
    // (255 becomes 32512), 16-bit ones are signed little-endian.
    int Sample(uint64_t frame, int channel) const
    {
        size_t at =
            size_t(frame) * FrameBytes() + size_t(format.channels == 2 ? channel : 0) * (format.bits / 8);
        if (format.bits == 8) return (int(data[at]) - 128) * 256;
        return int(int16_t(uint16_t(data[at] | data[at + 1] << 8)));
    }
    // Gains in 16.16: volume/127, and the pan law (full on the near side,
    // falling linearly to silence on the far one).
    void Gains(int64_t* left, int64_t* right) const
    {
        // Volume 127 with pan 96 gives left = 31/63 of 65536, about 32248, and right 65536.
        double v = volume / 127.0;
        double l = pan <= 64 ? 1.0 : (127 - pan) / 63.0;
        double r = pan >= 64 ? 1.0 : pan / 64.0;
        *left = int64_t(v * l * 65536.0 + 0.5);
        *right = int64_t(v * r * 65536.0 + 0.5);
    }
};

// The mutex is recursive because NextEnd holds it while calling VoiceEndMicros, which takes it
// again; scratch is a reused mixing buffer.
struct Mixer {
    std::recursive_mutex lock;
    std::map<int, Voice> voices;
    int nextId = 1;
    uint64_t mixed = 0;  // output frames made since the clock's start
    bool device = false;
    Headless::AudioLevels levels;
    std::vector<Headless::SoundRecord> records;
    std::vector<int32_t> scratch;
};

Mixer& M()
{
    static Mixer* m = new Mixer;
    return *m;
}

// Rounds up, so a frame's time is never reported earlier than the frame's exact moment.
uint64_t FrameMicros(uint64_t frame)
{
    return (frame * 1000000 + kOutputRate - 1) / kOutputRate;
}

const char* KindName(VoiceKind k)
{
    return k == VoiceKind::Buffer ? "buffer" : k == VoiceKind::Music ? "music" : "sound";
}

// The name goes through JsonString; the numeric fields are formatted directly into a fixed buffer.
void Record(const char* what, const Voice& v, const Headless::SoundRecord& r)
{
    char fields[160];
    std::snprintf(fields, sizeof fields,
                  ",\"rate\":%u,\"channels\":%u,\"bits\":%u,\"volume\":%d,\"pan\":%d,\"loop\":%s",
                  unsigned(r.rate), unsigned(r.channels), unsigned(r.bits), r.volume, r.pan,
                  r.looping ? "true" : "false");
    RecordEvent(what,
                "\"voice\":" + JsonString(KindName(v.kind)) + ",\"name\":" + JsonString(r.name) + fields);
}

// Snapshots the voice's settings at start; only the looping flag is later updated by PlayVoice.
void OpenRecord(Voice& v, uint64_t now)
{
    Headless::SoundRecord r;
    r.voice = KindName(v.kind);
    r.name = v.label;
    r.startMicros = now;
    r.looping = v.loop;
    r.rate = v.rate;
    r.channels = v.format.channels;
    r.bits = v.format.bits;
    r.volume = v.volume;
    r.pan = v.pan;
    v.record = int(M().records.size());
    M().records.push_back(r);
    Record("sound started", v, r);
}

void CloseRecord(Voice& v, uint64_t at, bool ranToEnd)
{
    // Ignores a voice with no open record or an index past the list.
    if (v.record < 0 || size_t(v.record) >= M().records.size()) return;
    auto& r = M().records[size_t(v.record)];
    r.endMicros = at;
    r.ranToEnd = ranToEnd;
    Record(ranToEnd ? "sound ended" : "sound stopped", v, r);
    v.record = -1;
}

// Sums `frames` output frames of every playing voice into `out` (stereo,
// unclipped); voices that run out stop there.
void MixInto(Mixer& m, int32_t* out, size_t frames)
{
    std::fill(out, out + frames * 2, 0);
    for (auto& [id, v] : m.voices) {
        if (!v.playing) continue;
        uint64_t n = v.Frames();
        // A voice with no whole frames or a zero rate stops at once, recorded as ending at the
        // current mixed time.
        if (n == 0 || v.rate == 0) {
            v.playing = false;
            v.pos = 0;
            CloseRecord(v, FrameMicros(m.mixed), true);
            continue;
        }
        int64_t gl, gr;
        v.Gains(&gl, &gr);
        uint64_t step = v.Step();
        for (size_t i = 0; i < frames; ++i) {
            uint64_t ip = v.pos >> 32;
            int64_t frac = int64_t(v.pos & (kOne - 1));
            // The interpolation partner wraps to frame 0 when looping and holds the last frame
            // otherwise.
            uint64_t next = ip + 1 < n ? ip + 1 : v.loop ? 0 : ip;
            for (int c = 0; c < 2; ++c) {
                int64_t s0 = v.Sample(ip, c), s1 = v.Sample(next, c);
                // With s0 = 1000, s1 = 2000 and frac at half (1 << 31), s is 1500.
                int64_t s = s0 + (((s1 - s0) * frac) >> 32);
                // Gains are 16.16, so a gain of 65536 leaves the sample unchanged.
                out[i * 2 + size_t(c)] += int32_t((s * (c == 0 ? gl : gr)) >> 16);
            }
            v.pos += step;
            if ((v.pos >> 32) >= n) {
                if (v.loop) {
                    v.pos -= n << 32;
                    // A step large enough to pass the end more than once is reduced modulo the
                    // voice length.
                    if ((v.pos >> 32) >= n) v.pos %= n << 32;
                } else {
                    v.playing = false;
                    v.pos = 0;
                    // The end time is the output frame after the last one this voice wrote.
                    CloseRecord(v, FrameMicros(m.mixed + i + 1), true);
                    break;
                }
            }
        }
    }
}

int16_t ClipSample(int32_t s)
{
    return int16_t(std::clamp(s, -32768, 32767));
}

bool AnyPlaying(const Mixer& m)
{
    for (const auto& [id, v] : m.voices)
        if (v.playing) return true;
    return false;
}

// The silent sink: the stream is made and measured, then dropped.
void MixToSink(Mixer& m, uint64_t target)
{
    constexpr size_t kChunk = 1024;
    while (m.mixed < target) {
        size_t n = size_t(std::min<uint64_t>(kChunk, target - m.mixed));
        if (!AnyPlaying(m)) {
            m.levels.frames += target - m.mixed;
            m.mixed = target;
            return;
        }
        m.scratch.resize(n * 2);
        MixInto(m, m.scratch.data(), n);
        for (size_t i = 0; i < n; ++i) {
            int l = ClipSample(m.scratch[i * 2]), r = ClipSample(m.scratch[i * 2 + 1]);
            // Peaks are absolute values after clipping; soundingFrames counts frames with either
            // channel non-zero.
            l = l < 0 ? -l : l;
            r = r < 0 ? -r : r;
            m.levels.left = std::max(m.levels.left, l);
            m.levels.right = std::max(m.levels.right, r);
            if (l || r) ++m.levels.soundingFrames;
        }
        m.levels.frames += n;
        m.mixed += n;
    }
}

void CatchUpLocked(Mixer& m)
{
    if (m.device) return;
    // Converts the clock to output frames; with a device attached, MixAudio drives the count
    // instead.
    uint64_t target = CurrentBackend().NowMicros() * kOutputRate / 1000000;
    if (target < m.mixed) {
        m.mixed = target;  // the clock was set back
        return;
    }
    MixToSink(m, target);
}

Voice* Find(int id)
{
    auto it = M().voices.find(id);
    return it == M().voices.end() ? nullptr : &it->second;
}

uint64_t NextEnd()
{
    uint64_t next = kNever;
    // Yields kNever when no voice is playing.
    std::lock_guard g(M().lock);
    for (const auto& [id, v] : M().voices)
        if (v.playing) next = std::min(next, VoiceEndMicros(id));
    return next;
}

void ResetMixer()
{
    Mixer& m = M();
    std::lock_guard g(m.lock);
    // Buffer voices survive but are stopped and rewound, and their record index is dropped because
    // the records are cleared.
    for (auto it = m.voices.begin(); it != m.voices.end();) {
        if (it->second.kind != VoiceKind::Buffer) {
            it = m.voices.erase(it);
        } else {
            it->second.playing = false;
            it->second.pos = 0;
            it->second.record = -1;
            ++it;
        }
    }
    m.mixed = 0;
    m.levels = {};
    m.records.clear();
}

const bool mixerRegistered =
    (RegisterResetHook(ResetMixer), RegisterEventSource({NextEnd, [](uint64_t) { CatchUp(); }}), true);

}  // namespace

// Returns 0 when the buffer-voice limit is reached; ids start at 1 and only grow, so 0 never names
// a voice and ids are not reused.
int CreateVoice(VoiceKind kind, std::vector<BYTE> data, VoiceFormat format, std::string label)
{
    Mixer& m = M();
    std::lock_guard g(m.lock);
    if (kind == VoiceKind::Buffer) {
        int buffers = 0;
        for (const auto& [id, v] : m.voices) buffers += v.kind == VoiceKind::Buffer;
        if (buffers >= kMaxBufferVoices) return 0;
    }
    CatchUpLocked(m);
    int id = m.nextId++;
    Voice& v = m.voices[id];
    v.kind = kind;
    v.data = std::move(data);
    v.format = format;
    v.rate = format.rate;
    v.label = std::move(label);
    return id;
}

void DestroyVoice(int id)
{
    Mixer& m = M();
    std::lock_guard g(m.lock);
    CatchUpLocked(m);
    if (Voice* v = Find(id)) {
        // A voice destroyed while playing is recorded as stopped, not ended.
        if (v->playing) CloseRecord(*v, CurrentBackend().NowMicros(), false);
        m.voices.erase(id);
    }
}

BYTE* VoiceData(int id)
{
    std::lock_guard g(M().lock);
    Voice* v = Find(id);
    return v && !v->data.empty() ? v->data.data() : nullptr;
}

size_t VoiceBytes(int id)
{
    std::lock_guard g(M().lock);
    Voice* v = Find(id);
    return v ? v->data.size() : 0;
}

void SetVoiceFormat(int id, VoiceFormat format)
{
    std::lock_guard g(M().lock);
    CatchUpLocked(M());
    if (Voice* v = Find(id)) {
        v->format = format;
        v->rate = format.rate;
        // The position is rewound when it lies past the data's new frame count, as when mono data
        // is reinterpreted as stereo.
        if ((v->pos >> 32) >= v->Frames()) v->pos = 0;
    }
}

void SetVoiceRate(int id, DWORD hz)
{
    std::lock_guard g(M().lock);
    CatchUpLocked(M());
    // A zero rate makes the next mix stop the voice.
    if (Voice* v = Find(id)) v->rate = hz;
}

void SetVoiceGain(int id, int volume, int pan)
{
    std::lock_guard g(M().lock);
    CatchUpLocked(M());
    if (Voice* v = Find(id)) {
        v->volume = std::clamp(volume, 0, 127);
        v->pan = std::clamp(pan, 0, 127);
    }
}

void PlayVoice(int id, bool loop)
{
    std::lock_guard g(M().lock);
    CatchUpLocked(M());
    Voice* v = Find(id);
    if (!v) return;
    v->loop = loop;
    // A voice already playing only has its looping flag updated, in the voice and its open record;
    // playback resumes from the kept position rather than rewinding.
    if (v->playing) {
        if (v->record >= 0) M().records[size_t(v->record)].looping = loop;
        return;
    }
    v->playing = true;
    OpenRecord(*v, CurrentBackend().NowMicros());
}

void StopVoice(int id)
{
    std::lock_guard g(M().lock);
    CatchUpLocked(M());
    Voice* v = Find(id);
    if (!v || !v->playing) return;
    v->playing = false;
    CloseRecord(*v, CurrentBackend().NowMicros(), false);
}

void SetVoicePosition(int id, size_t byteOffset)
{
    std::lock_guard g(M().lock);
    CatchUpLocked(M());
    Voice* v = Find(id);
    if (!v || !v->FrameBytes()) return;
    uint64_t frame = byteOffset / v->FrameBytes();
    // The offset is rounded down to a whole frame, and one past the data rewinds to 0.
    v->pos = frame < v->Frames() ? frame << 32 : 0;
}

size_t VoicePosition(int id)
{
    std::lock_guard g(M().lock);
    CatchUpLocked(M());
    Voice* v = Find(id);
    // The fractional part of the position is dropped.
    return v ? size_t(v->pos >> 32) * v->FrameBytes() : 0;
}

bool VoicePlaying(int id)
{
    std::lock_guard g(M().lock);
    CatchUpLocked(M());
    Voice* v = Find(id);
    return v && v->playing;
}

bool VoiceLooping(int id)
{
    std::lock_guard g(M().lock);
    Voice* v = Find(id);
    return v && v->loop;
}

uint64_t VoiceEndMicros(int id)
{
    Mixer& m = M();
    std::lock_guard g(m.lock);
    CatchUpLocked(m);
    Voice* v = Find(id);
    if (!v || !v->playing || v->loop) return kNever;
    uint64_t step = v->Step();
    uint64_t end = v->Frames() << 32;
    if (step == 0) return kNever;
    // Output frames left, rounded up: 100 source frames at step 0.5 leave 200 output frames.
    uint64_t left = v->pos < end ? (end - v->pos + step - 1) / step : 0;
    // With a device the end is measured from now; without one, from the count already mixed to the
    // sink.
    if (m.device) return CurrentBackend().NowMicros() + FrameMicros(left);
    return FrameMicros(m.mixed + left);
}

void CatchUp()
{
    std::lock_guard g(M().lock);
    CatchUpLocked(M());
}

void AttachAudioDevice(bool attached)
{
    Mixer& m = M();
    std::lock_guard g(m.lock);
    // Catching up first makes the sink cover the time up to the switch.
    CatchUpLocked(m);
    m.device = attached;
}

// Does not catch up or update the levels; out must hold frames * 2 interleaved samples.
void MixAudio(int16_t* out, size_t frames)
{
    Mixer& m = M();
    std::lock_guard g(m.lock);
    m.scratch.resize(frames * 2);
    MixInto(m, m.scratch.data(), frames);
    for (size_t i = 0; i < frames * 2; ++i) out[i] = ClipSample(m.scratch[i]);
    m.mixed += frames;
}

}  // namespace plat::mm

namespace Headless {

AudioLevels AudioLevel()
{
    using namespace plat::mm;
    std::lock_guard g(M().lock);
    CatchUpLocked(M());
    return M().levels;
}

void ClearAudioLevel()
{
    using namespace plat::mm;
    std::lock_guard g(M().lock);
    CatchUpLocked(M());
    M().levels = {};
}

// Returns a copy, including records of sounds still playing.
std::vector<SoundRecord> Sounds()
{
    using namespace plat::mm;
    std::lock_guard g(M().lock);
    CatchUpLocked(M());
    return M().records;
}

}  // namespace Headless
