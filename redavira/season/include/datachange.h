// A change to one or more files of the data directory made in one step: an
// interruption at any point (a kill, a crash, a full disk) leaves the whole
// old state or, once the next start has run FinishDataChanges, the whole new
// one.
//
// Each new file is written whole under a temporary name of its own
// ("~vkXXXX.tmp", created exclusively in the data directory), then the
// journal ("vosklund.jnl": which temporary file becomes which file) is
// written aside, flushed and renamed into place; the journal's arrival is
// the moment of the change. The moves are then carried out (each flushed)
// and the journal removed. At start-up a journal found is carried out again:
// a move whose temporary file is gone was made already, so carrying it out
// twice changes nothing.
#pragma once

#include <string>
#include <vector>

#include "plat/windows.h"

#define DATA_TEMP_PREFIX "~vk"
#define DATA_TEMP_PATTERN "~vk????.tmp"
#define DATA_JOURNAL_FILE "vosklund.jnl"
// The largest journal read; the program never writes one near it.
#define DATA_JOURNAL_LIMIT 65536

// Base names in the data directory.
struct DataMove {
    std::string temp;    // a name of the DATA_TEMP_PATTERN
    std::string target;  // a plain file name, no folder
};

// The journal's text of the moves, and the moves of a journal's text: false
// unless the text is exactly a journal this program writes, with one move or
// more, each from a temporary name to a plain file name.
std::string WriteJournalText(const std::vector<DataMove>& moves);
bool ReadJournalText(const std::string& text, std::vector<DataMove>& moves);
// A name of the DATA_TEMP_PATTERN.
bool IsDataTempName(const std::string& name);

// Why a change a journal records cannot be carried out.
struct DataChangeFault {
    enum class Kind {
        System,            // a move failed, or the journal could not be read: `error` says why
        StagedIsNotAFile,  // the move's temporary file is a folder (`folder`), FIFO, socket or device
        TargetIsNotAFile,  // the move's target is a folder (`folder`), FIFO, socket or device
        TargetIsReadOnly,  // the move's target is a read-only file
    };
    Kind kind = Kind::System;
    DWORD error = NO_ERROR;
    DataMove move;  // the move at fault, but for System
    bool folder = false;
};

// A target in the way as a message names it: "the file teams.inf there is
// read-only", "season.bin there is a folder", "season.bin there is not a
// file but a FIFO, a socket or a device".
std::string TargetInTheWayText(const DataChangeFault& fault);

class DataChange {
   public:
    DataChange() = default;
    DataChange(const DataChange&) = delete;
    DataChange& operator=(const DataChange&) = delete;
    // A change never committed removes what it staged.
    ~DataChange();

    // Writes the bytes aside as the new contents of the file: false when
    // they could not be written whole (nothing of them is kept).
    bool Stage(const char* name, const std::string& bytes);
    // A new empty temporary file of the data directory for the caller to
    // fill (its full path); it becomes the file of that name at the commit.
    // A file that is not to be replaced is refused before anything is
    // staged for it (FailureReason names it): one that is read-only (its owner
    // may not write it: a person's way of keeping it as it is), a folder,
    // or a FIFO, a socket or a device of the name.
    bool StageFileFor(const char* name, char* path, int size);
    // Whether StageFileFor would let the file be replaced (false, with the
    // refusal, when it would not), so a change of several files stops before
    // it stages any.
    bool Allows(const char* name);
    // Removes what was staged: the change will not be made.
    void Abandon();
    // Makes the change: true when it is made. Every staged file, and the
    // folder, is flushed before the journal is written. False with nothing
    // changed when a flush fails, a target is no longer one to replace (as
    // StageFileFor) or the journal cannot be written; false
    // with the journal kept (the next start finishes the change) when a
    // move fails. The last error says why.
    bool Commit();

    // Why the change was not made, as a message that names the data
    // directory says it: the file in the way ("the file teams.inf there is
    // read-only", "season.bin there is a folder"), else FileErrorReason of
    // the error.
    std::string FailureReason(DWORD error) const;

   private:
    std::vector<DataMove> moves_;
    bool handedOver_ = false;
    DataChangeFault blocked_;  // what stood in the way of the last refusal
};

// The bytes of a file of the data directory, at most one more than the
// limit: false when it does not open or a read fails.
bool ReadDataFile(const char* name, std::string& bytes, size_t limit = std::string::npos - 1);

// Removes the data directory's files (not folders, nor anything else that
// is not a file) that match the pattern and, when it is given, the test:
// what saves cut short left behind.
void RemoveDataFiles(const char* pattern, bool (*also)(const std::string& name) = nullptr);

// What start-up found of a change a journal records.
enum class UnfinishedChange {
    None,      // none, or it is finished now
    NoneMade,  // it cannot be carried out, and none of its moves is made: the old state is whole
    PartMade,  // it cannot be carried out, and some of its moves are made (or it cannot be read)
};

// At start-up, before anything reads the data directory's files: finishes a
// change a journal records, then removes the temporary files of changes
// that never reached their journal, and a "season.new" left by earlier
// builds. A journal that is not whole is dropped with them. A journal that
// cannot be carried out is kept with its files (the fault says why); when a
// move's files stand in its way (its temporary file is not a file, its
// target is not a file or is read-only) none of its moves is made. A "vosklund.jnl" that is
// not a file (a FIFO) is none of the program's and is neither read nor
// removed.
UnfinishedChange FinishDataChanges(DataChangeFault* fault = nullptr);
