// Name resolution shared by every call that takes a file name: both
// separators, names relative to the current directory, and a fallback that
// matches each component without regard to ASCII case.
#pragma once

#include <string>
#include <vector>

#include "plat/wintypes.h"

namespace plat {

// The host path a system name stands for, or "" when it cannot be found
// (last error ERROR_FILE_NOT_FOUND for a missing file, ERROR_PATH_NOT_FOUND
// for a missing directory). With forCreate the last component may be new:
// an existing case-insensitive match is reused, else the name is taken as
// given.
std::string ResolvePath(const char* name, bool forCreate);

// The Win32 error for an errno value.
DWORD ErrorFromErrno(int err);

// Case-insensitive ASCII wildcard match of * and ?; "*.*" matches every name.
bool MatchPattern(const char* pattern, const char* name);
// The same match without the special case.
bool MatchWildcards(const char* pattern, const char* name);

// Called by every call that changes a file (before a rename, copy or
// removal, just after a creating open), so a test can end the process at
// any one of them (Headless::KillAtFileCall); the call is traced as well.
void FileCallPoint(const char* call, const std::string& path, const std::string& to = {});
// The process ends at the nth call of FileCallPoint from now; 0 never.
void KillAtFileCall(unsigned n);
// Records a file call while the trace is on (Headless::TraceFileCalls):
// FileCallPoint's, and the flushes, which change no file.
void TraceFileCall(const char* call, const std::string& path, const std::string& to = {});
void TraceFileCalls(bool on);
std::vector<std::string> TracedFileCalls();

}  // namespace plat
