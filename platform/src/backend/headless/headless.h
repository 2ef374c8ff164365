// The headless backend's own state, shared by the platform's modules.
#pragma once

#include <cstdint>

#include "backend/backend.h"

namespace plat::headless {

class HeadlessBackend : public Backend {
public:
    bool IsHeadless() const override { return true; }
    uint64_t NowMicros() override { return now_; }
    uint64_t ReadClockMicros() override
    {
        now_ += kClockReadStep;
        return now_;
    }
    void SleepMicros(uint64_t us) override { now_ += us; }
    void WaitUntil(uint64_t until) override
    {
        if (until != kNever && until > now_) now_ = until;
    }
    void IdlePoll() override { now_ += uint64_t(pollStepMs_) * 1000; }

    void Advance(uint64_t us) { now_ += us; }
    void ResetClock() { now_ = 0; }
    uint32_t PollStepMs() const { return pollStepMs_; }
    void SetPollStepMs(uint32_t ms) { pollStepMs_ = ms; }

private:
    static constexpr uint64_t kClockReadStep = 10;
    uint64_t now_ = 0;
    uint32_t pollStepMs_ = 1;
};

// The headless backend, or nullptr when another one runs.
HeadlessBackend* Current();

}  // namespace plat::headless
