// The script player's answers for boxes and common dialogs. Scripts drive
// every backend: input lines are injected at their times, answers wait for
// the box or dialog they match.
#pragma once

#include <cstdint>
#include <string>

#include "plat/wintypes.h"

namespace plat::script {

// The first answer line already carried out whose pattern matches the box;
// taken, so it answers one box only.
bool TakeBoxAnswer(const std::string& caption, const std::string& text, int* answer);
// True when the next line still to come is an answer for this box: the box
// then waits for it (the clock moves on to its time) instead of taking its
// default button.
bool BoxAnswerComing(const std::string& caption, const std::string& text);

struct DialogAnswer {
    enum Kind { File, Color, Cancel };
    Kind kind = Cancel;
    std::string file;
    BYTE r = 0, g = 0, b = 0;
};
bool TakeDialogAnswer(DialogAnswer* out);
bool DialogAnswerComing();

// Reads PLATFORM_SCRIPT when it is set; errors go to standard error.
void LoadFromEnvironment();
// When the program's own script (PLATFORM_SCRIPT) carried out its last line
// and has none left, or only lines behind a `when` line still waiting for
// its window; kNever while a timed line remains or when the program has no
// script of its own.
uint64_t ProgramScriptEndedAt();

}  // namespace plat::script
