// The control room's wave reader: a wave that loads holds no more bytes than
// its file and has a whole format; one that is refused hands nothing out and
// leaves no block behind.
#include "fuzzing.h"
#include "plat/headless.h"
#include "sound.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzzing::Start();
    std::string path = fuzzing::WriteFile("effect.wav", data, size);
    const size_t blocks = Headless::LiveBlocks().size();
    UINT bytes = 0;
    LPWAVEFORMATEX format = nullptr;
    BYTE* samples = nullptr;
    if (WaveLoadFile(path.c_str(), &bytes, &format, &samples) == WAVE_OK) {
        FUZZ_CHECK(format && samples && bytes <= size);
        FUZZ_CHECK(GlobalSize(reinterpret_cast<HGLOBAL>(format)) >= sizeof(WAVEFORMATEX) + format->cbSize);
        FreeWaveBlock(samples);
        FreeWaveBlock(format);
    } else {
        FUZZ_CHECK(!format && !samples && bytes == 0);
    }
    FUZZ_CHECK(Headless::LiveBlocks().size() == blocks);
    fuzzing::Finish();
    return 0;
}
