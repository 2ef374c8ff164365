#include "backend/headless/headless.h"

#include "plat/headless.h"

namespace plat {

std::unique_ptr<Backend> MakeHeadlessBackend()
{
    return std::make_unique<headless::HeadlessBackend>();
}

namespace headless {
HeadlessBackend* Current()
{
    return dynamic_cast<HeadlessBackend*>(&CurrentBackend());
}
}  // namespace headless

}  // namespace plat

namespace Headless {

uint64_t NowMicros()
{
    return plat::CurrentBackend().NowMicros();
}

void AdvanceMicros(uint64_t us)
{
    if (auto* h = plat::headless::Current()) h->Advance(us);
}

void Advance(uint32_t ms)
{
    AdvanceMicros(uint64_t(ms) * 1000);
}

void SetPollStep(uint32_t ms)
{
    if (auto* h = plat::headless::Current()) h->SetPollStepMs(ms);
}

}  // namespace Headless

namespace Headless {

void Reset()
{
    plat::RunResetHooks();
    if (auto* h = plat::headless::Current()) {
        h->ResetClock();
        h->SetPollStepMs(1);
    }
}

}  // namespace Headless
