// Multi-animation files and their frames: loading, and every sequence played
// as an anim object (scaled, mirrored, with a jersey number) decodes its
// frames within their blocks.
#include <algorithm>

#include "fuzzing.h"
#include "vimbra/animate.h"
#include "vimbra/projector.h"

namespace {

constexpr int kIds = 512;
constexpr int kPlayed = 24;  // sequences played per input, to keep runs quick

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzzing::Start();
    static DWORD ids[kIds];
    for (int i = 0; i < kIds; ++i) ids[i] = 0x20000000u + DWORD(i);
    const std::string path = fuzzing::WriteFile("ANIM.MEN", data, size);
    ANIMLIBINST* inst = InitAnimate();
    FUZZ_CHECK(inst && InitProjector(inst, 4, kIds, 2));
    DupFHARLETableSetup(inst, 64, 32, 128);
    SetPlayerNumbersTeamColor(inst, 0, 244);
    const bool numbers = size > 0 && (data[0] & 1);
    const int m = LoadMultiAnim(inst, path.c_str(), ids, kIds, 2, numbers ? MULTIANIM_NUMBERS : 0);
    if (m >= 0) {
        const int obj = GetAnimObject(inst);
        for (int s = 0; s < kPlayed; ++s) {
            if (!SetAnimObjectAnim(inst, obj, ids[s], s & 1, 0)) continue;
            SetAnimObjectPlayerNumber(inst, obj, 10 + s, TRUE);
            const int frames = std::min(FrameCount(inst, obj), 6);
            for (int f = 0; f < frames; ++f) {
                SetFrameNum(inst, obj, f);
                ProjectFrameScaleFlip(inst, obj, 40, 40, 1, TRUE, f & 1 ? 100 : 45, f & 2);
            }
        }
        SetAnimObjectAnim(inst, obj, DWORD(-1), 0, 0);
        DestroyAnimObject(inst, obj);
        DestroyMultiAnim(inst, m);
    }
    TerminateProjector(inst);
    TerminateAnimate(inst);
    fuzzing::Finish();
    return 0;
}
