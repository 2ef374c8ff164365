// Wave files and the RIFF walk under them: a wave that loads is whole, and
// descending through any file's chunks stays within the file.
#include "fuzzing.h"
#include "mm/wave.h"
#include "plat/mmsystem.h"

namespace {

// Visits every chunk below the parent, into LIST and RIFF forms, reading each.
void Walk(HMMIO h, const MMCKINFO* parent, int depth, LONG fileSize)
{
    MMCKINFO ck{};
    for (int n = 0; n < 64 && mmioDescend(h, &ck, parent, 0) == 0; ++n) {
        FUZZ_CHECK(LONG(ck.dwDataOffset) <= fileSize);
        char buffer[64];
        mmioRead(h, buffer, LONG(sizeof buffer));
        if ((ck.ckid == FOURCC_LIST || ck.ckid == FOURCC_RIFF) && depth < 4) {
            mmioSeek(h, LONG(ck.dwDataOffset + 4), SEEK_SET);
            Walk(h, &ck, depth + 1, fileSize);
        }
        if (mmioAscend(h, &ck, 0) != 0) break;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzzing::Start();
    std::string path = fuzzing::WriteFile("SOUND.WAV", data, size);
    plat::mm::Wave wave;
    if (plat::mm::LoadWave(path.c_str(), &wave) == plat::mm::WaveError::None) {
        FUZZ_CHECK(wave.format.size() >= sizeof(WAVEFORMATEX));
        FUZZ_CHECK(wave.data.size() <= size);
        plat::mm::PlayablePcm(wave.Format());
    }
    if (HMMIO h = mmioOpen(path.data(), nullptr, MMIO_READ)) {
        Walk(h, nullptr, 0, LONG(size));
        mmioClose(h, 0);
    }
    fuzzing::Finish();
    return 0;
}
