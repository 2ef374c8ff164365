// The data generator's steps. Each source file of the generator registers
// the steps it owns; the program runs them in name order into one directory.
#pragma once

#include <cstddef>
#include <string>

namespace datagen {

using StepFn = bool (*)(const std::string& dir);

// Writes a whole file of the output directory (the current directory while
// the steps run) through the platform's file calls.
bool WriteDataFile(const std::string& name, const void* data, size_t size);
inline bool WriteDataFile(const std::string& name, const std::string& text)
{
    return WriteDataFile(name, text.data(), text.size());
}

// Runs every step in name order into the current directory.
bool RunSteps(const std::string& dir);

struct StepRegistration {
    StepRegistration(const char* name, StepFn fn);
};

}  // namespace datagen

// DATAGEN_STEP(teams, WriteTeams): runs WriteTeams(dir) as the step "teams".
#define DATAGEN_STEP(name, fn) static ::datagen::StepRegistration datagen_step_##name(#name, fn)
