// AVI clips: a clip that parses has whole frames, each with a colour table.
#include "fuzzing.h"
#include "mm/avi.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzzing::Start();
    plat::mm::Clip clip;
    if (plat::mm::ParseClip(std::vector<BYTE>(data, data + size), &clip) == plat::mm::ClipError::None) {
        const size_t bytes = size_t(clip.Stride()) * size_t(clip.height);
        for (size_t i = 0; i < clip.frames.size(); ++i) {
            FUZZ_CHECK(clip.frames[i].size() == bytes);
            FUZZ_CHECK(clip.ColoursOf(i) != nullptr);
        }
        clip.FramesBy(clip.FrameMicros(clip.frames.size()));
    }
    fuzzing::Finish();
    return 0;
}
