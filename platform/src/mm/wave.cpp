/*
 * Reads a RIFF WAVE file through mmio into a Wave. The Wave holds the "fmt " record, widened to a
 * whole WAVEFORMATEX plus any extra bytes, and it holds the sample data. LoadWave opens the file
 * and descends into the RIFF form. It finds and reads "fmt " inside the form, then ascends out of
 * it. It then seeks back to the start of the form to find "data", checks that size against the end
 * of the file, and only then allocates and reads the samples. Once the open succeeds, a Closer
 * closes the handle on every return. PlayablePcm judges a format on its own, apart from any file.
 */
#include "mm/wave.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

namespace plat::mm {

namespace {

// Closes the handle when LoadWave returns, so each failure after the open still frees the mmio
// slot.
struct Closer {
    HMMIO h;
    ~Closer()
    {
        if (h) mmioClose(h, 0);
    }
};

}  // namespace

WaveError LoadWave(const char* name, Wave* out)
{
    if (!name || !out) return WaveError::CannotOpen;
    HMMIO h = mmioOpen(const_cast<LPSTR>(name), nullptr, MMIO_READ | MMIO_ALLOCBUF);
    if (!h) return WaveError::CannotOpen;
    Closer closer{h};

    MMCKINFO riff{};
    if (mmioDescend(h, &riff, nullptr, 0) != 0 || riff.ckid != FOURCC_RIFF ||
        riff.fccType != mmioFOURCC('W', 'A', 'V', 'E'))
        return WaveError::NotWave;

    MMCKINFO fmt{};
    fmt.ckid = mmioFOURCC('f', 'm', 't', ' ');
    if (mmioDescend(h, &fmt, &riff, MMIO_FINDCHUNK) != 0) return WaveError::BadFormat;
    // A record shorter than the PCM one would leave the rate or the sample
    // size to whatever followed it.
    if (fmt.cksize < sizeof(PCMWAVEFORMAT)) return WaveError::BadFormat;
    PCMWAVEFORMAT pcm{};
    if (mmioRead(h, reinterpret_cast<HPSTR>(&pcm), sizeof pcm) != LONG(sizeof pcm)) return WaveError::BadFormat;
    WORD extra = 0;
    // Only a non-PCM record at least as long as a WAVEFORMATEX carries cbSize. It is read just
    // after the 16 PCM bytes and may not claim more bytes than the record has left past a
    // WAVEFORMATEX.
    if (pcm.wf.wFormatTag != WAVE_FORMAT_PCM && fmt.cksize >= sizeof(WAVEFORMATEX)) {
        if (mmioRead(h, reinterpret_cast<HPSTR>(&extra), 2) != 2) return WaveError::BadFormat;
        if (extra > fmt.cksize - sizeof(WAVEFORMATEX)) return WaveError::BadFormat;
    }
    out->format.assign(sizeof(WAVEFORMATEX) + extra, 0);
    std::memcpy(out->format.data(), &pcm, sizeof pcm);
    reinterpret_cast<WAVEFORMATEX*>(out->format.data())->cbSize = extra;
    if (extra && mmioRead(h, reinterpret_cast<HPSTR>(out->format.data() + sizeof(WAVEFORMATEX)), extra) != extra)
        return WaveError::BadFormat;
    if (mmioAscend(h, &fmt, 0) != 0) return WaveError::BadFormat;

    // The data chunk may come before or after the format; look from the
    // start of the form.
    if (mmioSeek(h, LONG(riff.dwDataOffset + 4), SEEK_SET) < 0) return WaveError::NoData;
    MMCKINFO data{};
    data.ckid = mmioFOURCC('d', 'a', 't', 'a');
    if (mmioDescend(h, &data, &riff, MMIO_FINDCHUNK) != 0) return WaveError::NoData;
    // The size is checked against the file before anything is allocated.
    LONG end = mmioSeek(h, 0, SEEK_END);
    if (end < 0 || uint64_t(data.dwDataOffset) + data.cksize > uint64_t(end) ||
        mmioSeek(h, LONG(data.dwDataOffset), SEEK_SET) < 0)
        return WaveError::ShortData;
    out->data.resize(data.cksize);
    LONG got = data.cksize ? mmioRead(h, reinterpret_cast<HPSTR>(out->data.data()), LONG(data.cksize)) : 0;
    if (got != LONG(data.cksize)) {
        // On a short read the samples are emptied, so a failed load never hands back partial data.
        out->data.clear();
        return WaveError::ShortData;
    }
    return WaveError::None;
}

bool PlayablePcm(const WAVEFORMATEX& f)
{
    // nBlockAlign must equal the bytes of one frame: for example, 2 channels of 16 bits give 4,
    // and 1 channel of 8 bits gives 1.
    return f.wFormatTag == WAVE_FORMAT_PCM && (f.nChannels == 1 || f.nChannels == 2) &&
           (f.wBitsPerSample == 8 || f.wBitsPerSample == 16) && f.nSamplesPerSec >= 100 &&
           f.nSamplesPerSec <= 100000 && f.nBlockAlign == f.nChannels * f.wBitsPerSample / 8;
}

}  // namespace plat::mm
