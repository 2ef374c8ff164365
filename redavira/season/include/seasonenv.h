// Where the season and team screens find their files and how they report a
// problem. The shell sets both at start-up: the data directory, and its
// message box as the sink (task-modal, stop icon).
#pragma once

#include <string>

#include "plat/windows.h"

typedef void (*SeasonMessageSink)(const char* caption, const char* text);

// The data directory that catalogue and options paths are built on ("." until set).
const char* SeasonDataDir();
void SetSeasonDataDir(const char* dir);

// One copy of the program a data directory: the directory is opened shared
// with nobody and held for the rest of the process (the system lets go of it
// when the process ends, however it ends). Holding it again keeps the hold;
// holding another, or NULL, lets go of the first. False only when another process
// holds it (ERROR_SHARING_VIOLATION); a directory that cannot be opened at
// all holds nothing and is for the caller's own check.
bool HoldDataDir(const char* dir);
// The held handle when the data directory set is the one held, else
// INVALID_HANDLE_VALUE. Nothing may open a held directory again: what needs
// it (the data changes force its entries to the disk) uses this.
HANDLE SeasonDataDirHandle();

// A path that names no root: no leading separator and no drive letter.
bool IsRelativePath(const char* path);
// name in dir, joined with the separator dir itself uses ('/' for a path of
// this system, a backslash otherwise), so a path the player reads in a
// message has one kind of separator.
std::string JoinDataPath(const char* dir, const char* name);

// Why a file could not be written or read, as a message says it ("the disk
// is full", "the folder is read-only", "permission is denied"...), from the
// system's error (GetLastError, or plat_doserrno after a stream's call).
std::string FileErrorReason(DWORD error);
// Why the file at that path could not be written, as a message that names
// the file says it: where the system only denied access or found the disk
// read-only, what stands in the way ("the file is read-only", "a folder
// stands at that name", "its folder /x/data is read-only"); else
// FileErrorReason.
std::string WriteErrorReason(const char* path, DWORD error);
// Why a file could not be made in a folder, as a message that names the
// folder says it: where the system only denied access or found the disk
// read-only and the folder takes no new file, "the folder is read-only" (as
// WriteErrorReason says "its folder /x/data is read-only" of a file there);
// else FileErrorReason.
std::string FolderErrorReason(const char* folder, DWORD error);
// What stands at a file's name when it is no file (its attributes say a
// folder, or a FIFO, socket or device), for a box; nullptr for a file.
const char* NotAFileReason(DWORD attributes);
// Why the file at that path could not be opened to be read, as a message
// that names the file says it: "there is no such file", what stands at its
// name when it is no file (NotAFileReason), else FileErrorReason.
std::string ReadErrorReason(const char* path, DWORD error);

// A reason as a sentence of its own in a box: "A folder stands at that name."
std::string ReasonSentence(const std::string& reason);

// A path a file box handed back (relative to the current directory, with
// backslashes) as a message shows it: whole, with the separator the data
// directory uses (JoinDataPath).
std::string ShownPath(const char* path);
// The separator ShownPath shows paths with.
char ShownSeparator();

// NULL restores the default sink, which writes "caption: text" to the debug output.
void SetSeasonMessageSink(SeasonMessageSink sink);
// Formats with wsprintf and hands the text to the sink.
void SeasonMessage(const char* caption, const char* format, ...);

// What the player is told that is no fault (the schedule's home and away
// games could not all be balanced): an information box on the owner set
// here, the season dialog while it is open; without one, the sink.
void SetSeasonNoticeOwner(HWND owner);
void SeasonNotice(const char* caption, const char* text);

// The editors' question before unsaved work is written or dropped: "Save
// changes to %s?" with the name, captioned "Vosklund!" (question icon), with
// the buttons asked for (MB_YESNO, MB_YESNOCANCEL). The box's answer; 0 when
// nobody answered it (the session ended at it).
int AskSaveChanges(HWND owner, const char* name, UINT buttons);
