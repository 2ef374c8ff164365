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

// The host's form of the read-only attribute: a regular file whose owner may
// not write it (as "chmod 444" leaves it). The system refuses to open such a
// file for writing, to replace it (a rename or a copy over it) and to
// remove it, whoever asks; the host lets its superuser do all of these, and
// lets anyone rename over a file in a folder they may write, so every call
// that writes, replaces or removes a file asks here first. RefuseReadOnly
// is true, with the last error ERROR_ACCESS_DENIED as the system gives,
// when the host path is such a file.
bool IsReadOnlyFile(const std::string& hostPath);
bool RefuseReadOnly(const std::string& hostPath);
// The same of a file's stat mode (st_mode), for a file open already.
bool IsReadOnlyMode(unsigned mode);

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
