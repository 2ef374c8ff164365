// The data generator's steps. Each source file of the generator registers
// the steps it owns; the program runs them in name order into one directory.
#pragma once

#include <string>

namespace datagen {

using StepFn = bool (*)(const std::string& dir);

struct StepRegistration {
    StepRegistration(const char* name, StepFn fn);
};

}  // namespace datagen

// DATAGEN_STEP(teams, WriteTeams): runs WriteTeams(dir) as the step "teams".
#define DATAGEN_STEP(name, fn) static ::datagen::StepRegistration datagen_step_##name(#name, fn)
