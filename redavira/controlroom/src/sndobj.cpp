// The sound system: the device, the primary buffer and eight effect slots
// keyed by effect key; and the RIFF WAVE reader that loads an effect.
#include <algorithm>
#include <cstdint>
#include <cstring>

#include "sound.h"

namespace {

// Maps effect keys to WAVE files and keeps up to SOUND_EFFECT_SLOTS loaded effects, each a
// SoundBuffer tagged with its key. Loading runs WaveLoadFile, which chains WaveOpenFile (RIFF
// header and format chunk), WaveStartDataRead (finds and size-checks the data chunk) and
// WaveReadFile (copies the samples), and on any failure closes the file and frees what it
// allocated. Init must run first: it picks the mode, DirectSound or wave audio, and builds the
// primary buffer. LoadEffect then fills the first free slot, and play, stop and release go by slot
// or by key. Blocks come from GlobalAlloc and go back through FreeWaveBlock.
struct EffectPair {
    int key;
    int file;
};
// Each key names an index into kEffectFiles, and the pair {-1, -1} ends the scan. Several keys may
// share one file: 1 and 4096 both give index 1.
constexpr EffectPair kEffects[] = {{1, 1},   {2, 2},   {3, 3},    {16, 6},   {17, 7},    {32, 11},
                                   {33, 12}, {34, 13}, {4096, 1}, {4097, 6}, {4098, 11}, {-1, -1}};
constexpr const char* kEffectFiles[14] = {
    "", "grunt01.wav", "grunt02.wav", "grunt03.wav", "", "", "padhit01.wav", "padhit02.wav", "", "",
    "", "swhis.wav",   "mwhis.wav",   "lwhis.wav"};

void* AllocFixed(DWORD bytes)
{
    return reinterpret_cast<void*>(GlobalAlloc(GPTR, bytes));
}

// Releases either output of WaveOpenFile and nulls it, so it may be called on half-opened results
// and called again.
void CloseWave(HMMIO* file, LPWAVEFORMATEX* format)
{
    if (format && *format) {
        FreeWaveBlock(*format);
        *format = nullptr;
    }
    if (file && *file) {
        mmioClose(*file, 0);
        *file = nullptr;
    }
}

// The format chunk's contents into a new block of at least a whole
// WAVEFORMATEX plus the format's extra bytes.
int ReadFormat(HMMIO file, const MMCKINFO& chunk, LPWAVEFORMATEX* outFormat)
{
    PCMWAVEFORMAT pcm{};
    if (mmioRead(file, reinterpret_cast<HPSTR>(&pcm), sizeof pcm) != LONG(sizeof pcm))
        return WAVE_CANNOT_READ_FORMAT;
    WORD extra = 0;
    // Only non-PCM formats carry the cbSize word and extra bytes after the PCM part; for PCM,
    // extra stays 0.
    if (pcm.wf.wFormatTag != WAVE_FORMAT_PCM) {
        if (mmioRead(file, reinterpret_cast<HPSTR>(&extra), sizeof extra) != LONG(sizeof extra))
            return WAVE_CANNOT_READ_FORMAT;
        // The extra bytes must lie inside the chunk.
        if (sizeof pcm + sizeof extra + extra > chunk.cksize) return WAVE_NOT_WAVE;
    }
    // The block is handed to the caller before it is filled, so a failed read of the extra bytes
    // still leaves it for CloseWave to free.
    auto* format = static_cast<LPWAVEFORMATEX>(AllocFixed(sizeof(WAVEFORMATEX) + extra));
    if (!format) return WAVE_NO_MEMORY;
    *outFormat = format;
    std::memcpy(format, &pcm, sizeof pcm);
    format->cbSize = extra;
    if (extra && mmioRead(file, reinterpret_cast<HPSTR>(format + 1), extra) != LONG(extra))
        return WAVE_NOT_WAVE;
    return WAVE_OK;
}

}  // namespace

void FreeWaveBlock(void* block)
{
    if (block) GlobalFree(reinterpret_cast<HGLOBAL>(block));
}

// Example: key 17 gives 7. Key 5 is not listed and gives -1, as does an index outside the 14 file
// names.
int EffectIndexFromKey(int key)
{
    for (const EffectPair& e : kEffects) {
        if (e.key == -1) break;
        if (e.key == key) return e.file >= 0 && e.file < 14 ? e.file : -1;
    }
    return -1;
}

LPCSTR EffectFileFromKey(int key)
{
    int index = EffectIndexFromKey(key);
    return index < 0 || !kEffectFiles[index][0] ? nullptr : kEffectFiles[index];
}

int WaveOpenFile(LPCSTR name, HMMIO* outFile, LPWAVEFORMATEX* outFormat, MMCKINFO* outRiff)
{
    *outFile = nullptr;
    *outFormat = nullptr;
    char path[MAX_PATH];
    // A null name becomes the empty path; longer names are cut to MAX_PATH - 1 characters.
    lstrcpyn(path, name ? name : "", sizeof path);
    HMMIO file = mmioOpen(path, nullptr, MMIO_ALLOCBUF | MMIO_READ);
    if (!file) return WAVE_CANNOT_OPEN;
    *outFile = file;

    // Each later step runs only while error is 0, so the first failure is the one returned,
    // whether it is an MMIO code or a WAVE_ code.
    int error = int(mmioDescend(file, outRiff, nullptr, 0));
    if (error == 0 && (outRiff->ckid != FOURCC_RIFF || outRiff->fccType != mmioFOURCC('W', 'A', 'V', 'E')))
        error = WAVE_NOT_WAVE;
    MMCKINFO chunk{};
    if (error == 0) {
        chunk.ckid = mmioFOURCC('f', 'm', 't', ' ');
        error = int(mmioDescend(file, &chunk, outRiff, MMIO_FINDCHUNK));
    }
    // A format chunk shorter than PCMWAVEFORMAT could not fill the fixed read in ReadFormat.
    if (error == 0 && chunk.cksize < sizeof(PCMWAVEFORMAT)) error = WAVE_NOT_WAVE;
    if (error == 0) error = ReadFormat(file, chunk, outFormat);
    if (error == 0) error = int(mmioAscend(file, &chunk, 0));
    if (error != 0) CloseWave(outFile, outFormat);
    return error;
}

int WaveStartDataRead(HMMIO* file, MMCKINFO* outData, MMCKINFO* riff)
{
    // dwDataOffset points at the RIFF form type, so skipping one FOURCC lands on the first
    // sub-chunk. The data chunk is then searched from the start, whatever was read before.
    if (mmioSeek(*file, LONG(riff->dwDataOffset + sizeof(FOURCC)), SEEK_SET) == -1) return MMIOERR_CANNOTSEEK;
    outData->ckid = mmioFOURCC('d', 'a', 't', 'a');
    int error = int(mmioDescend(*file, outData, riff, MMIO_FINDCHUNK));
    if (error != 0) return error;
    // The size is checked against the file before a caller allocates it:
    // a damaged header may claim gigabytes.
    LONG end = mmioSeek(*file, 0, SEEK_END);
    // 64-bit sums keep a huge offset plus size from wrapping. Example: data at offset 44 claiming
    // 4,000,000,000 bytes in a 1,000-byte file fails here.
    if (end < 0 || uint64_t(outData->dwDataOffset) + outData->cksize > uint64_t(end))
        return WAVE_DATA_ENDS_EARLY;
    if (mmioSeek(*file, LONG(outData->dwDataOffset), SEEK_SET) == -1) return MMIOERR_CANNOTSEEK;
    return 0;
}

int WaveReadFile(HMMIO file, UINT bytes, BYTE* destination, MMCKINFO* data, UINT* bytesRead)
{
    *bytesRead = 0;
    MMIOINFO info{};
    // Reads straight from MMIO's own buffer: mmioGetInfo exposes it and mmioAdvance refills it.
    // mmioSetInfo must hand the state back, so it runs after the loop even on error.
    int error = int(mmioGetInfo(file, &info, 0));
    if (error != 0) return error;
    UINT count = std::min<UINT>(bytes, data->cksize);
    // The chunk's remaining size drops by the full count up front, even if the loop stops early;
    // bytesRead tells what actually arrived.
    data->cksize -= count;
    for (UINT i = 0; i < count; ++i) {
        if (info.pchNext == info.pchEndRead) {
            error = int(mmioAdvance(file, &info, MMIO_READ));
            if (error == 0 && info.pchNext == info.pchEndRead) error = WAVE_DATA_ENDS_EARLY;
            if (error != 0) break;
        }
        destination[i] = BYTE(*info.pchNext++);
        ++*bytesRead;
    }
    int setError = int(mmioSetInfo(file, &info, 0));
    return error != 0 ? error : setError;
}

int WaveLoadFile(LPCSTR name, UINT* outSize, LPWAVEFORMATEX* outFormat, BYTE** outData)
{
    *outSize = 0;
    *outData = nullptr;
    HMMIO file = nullptr;
    MMCKINFO riff{}, data{};
    int error = WaveOpenFile(name, &file, outFormat, &riff);
    if (error == 0) error = WaveStartDataRead(&file, &data, &riff);
    // At least one byte is allocated, so an empty data chunk still yields a block the caller can
    // free.
    if (error == 0) {
        *outData = static_cast<BYTE*>(AllocFixed(data.cksize ? data.cksize : 1));
        if (!*outData) error = WAVE_NO_MEMORY;
    }
    UINT read = 0;
    if (error == 0) error = WaveReadFile(file, data.cksize, *outData, &data, &read);
    // On failure nothing is handed out: the samples, the format and the file are all released.
    if (error != 0) {
        FreeWaveBlock(*outData);
        *outData = nullptr;
        CloseWave(&file, outFormat);
        return error;
    }
    mmioClose(file, 0);
    *outSize = read;
    return WAVE_OK;
}

// ---- the sound system -----------------------------------------------------------

SoundSystem::SoundSystem()
{
    // -1 marks a slot with no key; m_pEffects alone tells whether a slot is in use.
    std::fill(std::begin(m_nKeys), std::end(m_nKeys), -1);
}

SoundSystem::~SoundSystem()
{
    for (int slot = 0; slot < SOUND_EFFECT_SLOTS; ++slot) delete m_pEffects[slot];
    delete m_pPrimary;
    FreeWaveBlock(m_pFormat);
    if (m_pDevice) m_pDevice->Release();
}

int SoundSystem::Init()
{
    // A second call, or one after the wave audio fallback was chosen, changes nothing and reports
    // success.
    if (m_pDevice || m_nMode != SOUND_NONE) return 1;
    DWORD largest = 0;
    if (acmMetrics(nullptr, ACM_METRIC_MAX_SIZE_FORMAT, &largest) != 0) {
        m_pDevice = nullptr;
        AfxMessageBox("Error!!! ACM Metrics failed!!!", MB_ICONEXCLAMATION);
        return 0;
    }
    // Never smaller than the record the primary buffer fills in.
    m_pFormat = static_cast<LPWAVEFORMATEX>(AllocFixed(std::max<DWORD>(largest, sizeof(WAVEFORMATEX))));
    if (!m_pFormat) {
        AfxMessageBox("Error!!! Couldn't even allocate ACM struct!!!", MB_ICONEXCLAMATION);
        return 0;
    }
    // Failure here leaves m_pFormat allocated and switches to wave audio, where LoadEffect loads
    // nothing; the caller still sees 0.
    if (FAILED(DirectSoundCreate(nullptr, &m_pDevice, nullptr))) {
        m_pDevice = nullptr;
        m_nMode = SOUND_WAVEAUDIO;
        AfxMessageBox("Could not create DirectSound\nUsing WaveAudio", MB_ICONEXCLAMATION);
        return 0;
    }
    m_nMode = SOUND_DIRECT;
    DWORD config = 0;
    m_pDevice->GetSpeakerConfig(&config);
    m_pPrimary = new SoundBuffer(m_pDevice, m_pFormat);
    return 1;
}

int SoundSystem::LoadEffect(LPCSTR file, int flags, int key)
{
    // The free slot is sought before the mode is checked, so with all slots full even wave audio
    // mode returns -1; otherwise wave audio returns 0 without loading.
    int slot = 0;
    while (slot < SOUND_EFFECT_SLOTS && m_pEffects[slot]) ++slot;
    if (slot == SOUND_EFFECT_SLOTS) return -1;
    if (m_nMode == SOUND_WAVEAUDIO) return 0;
    if (m_nMode == SOUND_NONE) {
        AfxMessageBox("Trying to LoadEffect() with no sound system!", MB_OK);
        return -1;
    }
    UINT size = 0;
    LPWAVEFORMATEX format = nullptr;
    BYTE* data = nullptr;
    if (WaveLoadFile(file, &size, &format, &data) != WAVE_OK) return -1;
    // The buffer owns the file's format block from here on.
    auto* buffer = new SoundBuffer(m_pDevice, flags, data, size, format);
    // The loaded samples are released once the buffer is built; the format is not freed here.
    FreeWaveBlock(data);
    if (!buffer->HasDeviceBuffer()) {
        // A buffer that cannot play is not an effect: the slot stays free.
        delete buffer;
        return -1;
    }
    // The key is recorded only for a working buffer, so PlayEffect and StopEffect never find a
    // dead slot.
    m_pEffects[slot] = buffer;
    m_nKeys[slot] = key;
    ++m_nCount;
    return slot;
}

SoundBuffer* SoundSystem::Effect(int slot) const
{
    return slot >= 0 && slot < SOUND_EFFECT_SLOTS ? m_pEffects[slot] : nullptr;
}

// Acts on the lowest slot holding the key. Other slots loaded with the same key are left alone,
// and an unknown key returns 0.
int SoundSystem::PlayEffect(int key)
{
    for (int slot = 0; slot < SOUND_EFFECT_SLOTS; ++slot)
        if (m_pEffects[slot] && m_nKeys[slot] == key) return m_pEffects[slot]->Play();
    return 0;
}

int SoundSystem::StopEffect(int key)
{
    for (int slot = 0; slot < SOUND_EFFECT_SLOTS; ++slot)
        if (m_pEffects[slot] && m_nKeys[slot] == key) return m_pEffects[slot]->Stop();
    return 0;
}

int SoundSystem::ReleaseEffect(int slot)
{
    // Effect() rejects out-of-range and empty slots, so m_nCount falls only for slots that held a
    // buffer.
    SoundBuffer* buffer = Effect(slot);
    if (!buffer) return 0;
    delete buffer;
    m_pEffects[slot] = nullptr;
    m_nKeys[slot] = -1;
    --m_nCount;
    return 1;
}

int SoundSystem::ReleaseAll()
{
    for (int slot = 0; slot < SOUND_EFFECT_SLOTS; ++slot) ReleaseEffect(slot);
    return 1;
}

int SoundSystem::PlaySlot(int slot)
{
    SoundBuffer* buffer = Effect(slot);
    return buffer ? buffer->Play() : 0;
}

int SoundSystem::StopSlot(int slot)
{
    SoundBuffer* buffer = Effect(slot);
    return buffer ? buffer->Stop() : 0;
}

// Volume, pan and loop are set before play or stop, so a started sound begins with the new
// settings.
int SoundSystem::SetSlot(int slot, int play, int volume, int pan, int loop)
{
    SoundBuffer* buffer = Effect(slot);
    if (!buffer) return 0;
    buffer->SetVolume(volume);
    buffer->SetPan(pan);
    buffer->SetLoop(loop);
    return play ? buffer->Play() : buffer->Stop();
}
