// The playbook interface: handles, lists, lookups, results and failures.
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "pbk_fixture.h"
#include "plat/headless.h"

using namespace pbktest;

namespace {

// path names the playbook file that each test makes inside its own TempDir.
class PbkIntTest : public ::testing::Test {
protected:
    TempDir dir;
    std::string path = dir.File("Test.PBK");
};

TEST_F(PbkIntTest, OpenPlaybook_MissingFileGivesNullAndCreatesNothing)
{
    // Opening a missing file fails with PBK_ERR_OPEN and must not create it. GetPlaybookName also
    // gives null for it.
    EXPECT_EQ(OpenPlaybook(path.c_str(), nullptr), nullptr);
    EXPECT_EQ(PbkLastError(), PBK_ERR_OPEN);
    EXPECT_FALSE(std::filesystem::exists(path));
    EXPECT_EQ(GetPlaybookName(path.c_str()), nullptr);
}

TEST_F(PbkIntTest, NewPlaybook_DefaultNameIsThePathTail)
{
    const std::string long70(70, 'x');
    // The default name is the path from its last separator on, separator included, and either
    // slash counts. In "a\\b/Mixed.PBK" the '/' comes last, and in "a/b\\Mixed2.PBK" the '\\'
    // does. A path with no separator is used whole, and names over 63 characters are cut so the
    // 64-byte field keeps a terminator.
    const struct {
        std::string path;
        std::string name;
    } cases[] = {
        {"Plain.PBK", "Plain.PBK"},
        {"sub\\Back.PBK", "\\Back.PBK"},
        {"sub/Fwd.PBK", "/Fwd.PBK"},
        {"a\\b/Mixed.PBK", "/Mixed.PBK"},
        {"a/b\\Mixed2.PBK", "\\Mixed2.PBK"},
        {long70, long70.substr(0, 63)},
    };
    std::filesystem::create_directories(dir.File("sub"));
    std::filesystem::create_directories(dir.File("a/b"));
    char previous[MAX_PATH] = {};
    // The relative paths resolve against the current directory, so the test moves into the temp
    // directory and returns afterwards.
    GetCurrentDirectory(MAX_PATH, previous);
    ASSERT_TRUE(SetCurrentDirectory(dir.path.c_str()));
    for (const auto& c : cases) {
        PBK_REF* ref = NewPlaybook(c.path.c_str(), nullptr);
        ASSERT_NE(ref, nullptr) << c.path;
        EXPECT_EQ(std::string(PlaybookNameFromRef(ref)), c.name) << c.path;
        ClosePlaybook(ref);
    }
    SetCurrentDirectory(previous);
    // An explicit name is cut to 63 characters in the same way.
    PBK_REF* ref = NewPlaybook(path.c_str(), long70.c_str());
    EXPECT_EQ(std::string(PlaybookNameFromRef(ref)), long70.substr(0, 63));
    ClosePlaybook(ref);
}

TEST_F(PbkIntTest, SavedItems_ReopenAndRetrieveAsSaved)
{
    PBK_REF* ref = NewPlaybook(path.c_str(), "Round Trip");
    _FORMATION iform = MakeFormation("I-Form", 1, 0), base = MakeFormation("4-3", 10, 1);
    // The formations are saved first, so they take directory entries 0 and 1, and the plays take
    // 2, 3 and 4.
    ASSERT_EQ(SaveFormation(ref, nullptr, 0, &iform), 0);
    ASSERT_EQ(SaveFormation(ref, nullptr, 1, &base), 0);
    Bytes dive = ValidPlay("I-Form Dive Right", 3), blitz = ValidPlay("4-3 Blitz", 40), toss = ValidPlay("Toss", 0);
    ASSERT_EQ(SavePlay(ref, nullptr, 0, AsPlay(dive)), 0);
    EXPECT_EQ(ref->nPlays[0], 1);
    ASSERT_EQ(SavePlay(ref, nullptr, 1, AsPlay(blitz)), 0);
    // SavePlay returns the play's id within its side, and Toss is the second offensive play.
    ASSERT_EQ(SavePlay(ref, nullptr, 0, AsPlay(toss)), 1);
    EXPECT_EQ(ref->nPlays[0], 2);
    ClosePlaybook(ref);

    ref = OpenPlaybook(path.c_str(), nullptr);
    ASSERT_NE(ref, nullptr);
    EXPECT_STREQ(PlaybookNameFromRef(ref), "Round Trip");
    ASSERT_EQ(ref->nForms[0], 1);
    ASSERT_EQ(ref->nForms[1], 1);
    EXPECT_EQ(std::memcmp(&ref->flList[1][0].formation, &base, sizeof base), 0);
    ASSERT_EQ(ref->nPlays[0], 2);
    ASSERT_EQ(ref->nPlays[1], 1);
    // Toss's list entry points at directory index 4, after the two formations and the two earlier
    // plays.
    EXPECT_EQ(ref->plList[0][1].nDirIndex, 4);

    const struct {
        int side;
        int index;
        const Bytes* block;
    } plays[] = {{0, 0, &dive}, {0, 1, &toss}, {1, 0, &blitz}};
    for (const auto& p : plays) {
        PLAYLIST& entry = ref->plList[p.side][p.index];
        // RetrievePlay returns a global block sized exactly as the saved play. Its head matches
        // the list's cached playDef, and all its bytes match those that were saved.
        t_playdef* got = RetrievePlay(ref, &entry);
        ASSERT_NE(got, nullptr) << entry.playDef.szPlayName;
        EXPECT_EQ(GlobalSize(GlobalHandle(got)), p.block->size());
        EXPECT_EQ(std::memcmp(got, &entry.playDef, sizeof(t_playdef)), 0);
        EXPECT_EQ(std::memcmp(got, p.block->data(), p.block->size()), 0);
        FreeRetrieved(got);
    }
    _FORMATION* form = RetrieveFormation(ref, &ref->flList[0][0]);
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(GlobalSize(GlobalHandle(form)), sizeof(_FORMATION));
    EXPECT_EQ(std::memcmp(form, &iform, sizeof iform), 0);
    FreeRetrieved(form);
    ClosePlaybook(ref);
}

TEST_F(PbkIntTest, Lookups_ExactNamesFirstInDirectoryOrder)
{
    PBK_REF* ref = NewPlaybook(path.c_str(), "Look");
    Bytes a = RawPlay("Dive", 10, 1), b = RawPlay("Dive", 10, 2), c = RawPlay("Sweep", 10);
    // Saving a second "Dive" adds a new entry. SavePlay still returns 0, the id that a lookup by
    // name gives the first "Dive", and Sweep's id of 2 shows the duplicate took slot 1.
    SavePlay(ref, nullptr, 0, AsPlay(a));
    EXPECT_EQ(SavePlay(ref, nullptr, 0, AsPlay(b)), 0);  // the first "Dive"
    SavePlay(ref, nullptr, 0, AsPlay(c));
    _FORMATION f = MakeFormation("Shotgun");
    SaveFormation(ref, nullptr, 0, &f);

    // Lookups compare names case-sensitively and take the first match in directory order. Side 1
    // has no plays, and sides 2 and -1 are out of range, so each of those cases gives -1.
    const struct {
        int side;
        const char* name;
        int play;
    } cases[] = {{0, "Dive", 0}, {0, "Sweep", 2}, {0, "dive", -1}, {1, "Dive", -1}, {2, "Dive", -1}, {-1, "Dive", -1}};
    for (const auto& k : cases)
        EXPECT_EQ(GetPlayId(ref, k.side, k.name), k.play) << k.side << " " << k.name;
    EXPECT_EQ(GetFormationId(ref, 0, "Shotgun"), 0);
    // Formation lookup follows the same rules: names match case-sensitively, and only within the
    // given side.
    EXPECT_EQ(GetFormationId(ref, 0, "SHOTGUN"), -1);
    EXPECT_EQ(GetFormationId(ref, 1, "Shotgun"), -1);
    ClosePlaybook(ref);
}

TEST_F(PbkIntTest, IsSamePlaybook_IgnoresCaseOfPathAndName)
{
    PBK_REF* a = NewPlaybook(path.c_str(), "Korvenda Pro Set");
    PBK_REF* b = OpenPlaybook(path.c_str(), nullptr);
    std::string upper = dir.path + "/TEST.pbk";
    // Opening through an upper-case path still succeeds here. Handles whose path strings differ
    // only in case compare as the same playbook.
    PBK_REF* c = OpenPlaybook(upper.c_str(), nullptr);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(IsSamePlaybook(a, b), 1);
    EXPECT_EQ(IsSamePlaybook(a, c), 1);
    // Playbook names are also compared without regard to case, and a different name makes the
    // handles unequal.
    RenamePlaybook(c, "KORVENDA PRO SET");
    EXPECT_EQ(IsSamePlaybook(a, c), 1);
    RenamePlaybook(c, "Other");
    EXPECT_EQ(IsSamePlaybook(a, c), 0);

    Headless::ClearDebugText();
    // A null second handle gives 0 and writes this message to the debug output.
    EXPECT_EQ(IsSamePlaybook(a, nullptr), 0);
    EXPECT_EQ(Headless::DebugText(), "\r\nNULL ref pointer!");
    PBK_REF empty{};
    // A value-initialised handle, whose control pointer is null, also compares unequal.
    EXPECT_EQ(IsSamePlaybook(a, &empty), 0);
    ClosePlaybook(a);
    ClosePlaybook(b);
    ClosePlaybook(c);
}

TEST_F(PbkIntTest, GetPlaybookName_GivesTheFirst64BytesTerminated)
{
    Bytes file(104, 0);
    // The file is a bare 104-byte header whose 64-byte name field is full. The returned name is
    // still exactly 64 characters long, so the terminator comes after the field.
    std::memset(file.data(), 'N', 64);  // a name with no terminator in its field
    // Byte 84 gets the directory offset that a bare header holds.
    file[84] = 104;
    WriteBytes(path, file);
    const char* name = GetPlaybookName(path.c_str());
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(std::string(name), std::string(64, 'N'));
    // A file shorter than the header gives null.
    WriteBytes(path, Bytes(20, 'x'));
    EXPECT_EQ(GetPlaybookName(path.c_str()), nullptr);
}

TEST_F(PbkIntTest, ListDirectory_TracesEveryKnownEntry)
{
    PBK_REF* ref = NewPlaybook(path.c_str(), "List");
    // O takes two blocks (600 + 92 > 512) and every other item takes one, so the runs start at
    // 104, 1128, 1640, 2152 and 2664.
    Bytes op = RawPlay("O", 600), dp = RawPlay("D", 10), gone = RawPlay("G", 10);
    _FORMATION of = MakeFormation("OF"), df = MakeFormation("DF", 10, 1);
    SavePlay(ref, nullptr, 0, AsPlay(op));
    SavePlay(ref, nullptr, 1, AsPlay(dp));
    SaveFormation(ref, nullptr, 0, &of);
    SaveFormation(ref, nullptr, 1, &df);
    SavePlay(ref, nullptr, 1, AsPlay(gone));
    // Directory index 4 is G, the last save, and its removal leaves the EMPTY line at the end.
    int32_t index = 4;
    RemovePlay(ref, &index, 1);

    Headless::ClearDebugText();
    // While the playbook is open, this traces each entry's type, size in blocks and offset to the
    // debug output. After ClosePlaybook the same call prints only the heading.
    list_directory(0, 0, 0, 0);
    EXPECT_EQ(Headless::DebugText(),
              "\r\n\n Directories: -----------------------------"
              "\r\n\tOPLAY:\t\t2 block(s)\t@104\t"
              "\r\n\tDPLAY:\t\t1 block(s)\t@1128\t"
              "\r\n\tOFORM:\t\t1 block(s)\t@1640\t"
              "\r\n\tDFORM:\t\t1 block(s)\t@2152\t"
              "\r\n\tEMPTY:\t\t1 block(s)\t@2664\t");

    ClosePlaybook(ref);
    Headless::ClearDebugText();
    list_directory(0, 0, 0, 0);
    EXPECT_EQ(Headless::DebugText(), "\r\n\n Directories: -----------------------------");
}

TEST_F(PbkIntTest, EmptyHandle_GivesEachOperationsFailureValue)
{
    // A value-initialised handle has null lists and a null control pointer. The failure values
    // differ by call: null for names and retrievals, -1 for play ids and play edits, and 0 for
    // RenamePlaybook and for formation saves, renames and removals.
    PBK_REF empty{};
    Bytes play = ValidPlay("P");
    _FORMATION form = MakeFormation("F");
    PLAYLIST pl{};
    FORMLIST fl{};
    int32_t index = 0;
    EXPECT_EQ(PlaybookNameFromRef(&empty), nullptr);
    EXPECT_EQ(RenamePlaybook(&empty, "X"), 0);
    EXPECT_EQ(GetPlayId(&empty, 0, "P"), -1);
    EXPECT_EQ(RetrievePlay(&empty, &pl), nullptr);
    EXPECT_EQ(SavePlay(&empty, nullptr, 0, AsPlay(play)), -1);
    EXPECT_EQ(RenamePlay(&empty, &pl, 0, "X"), -1);
    EXPECT_EQ(RemovePlay(&empty, &index, 0), -1);
    EXPECT_EQ(GetFormationId(&empty, 0, "F"), -1);
    EXPECT_EQ(RetrieveFormation(&empty, &fl), nullptr);
    EXPECT_EQ(SaveFormation(&empty, nullptr, 0, &form), 0);
    EXPECT_EQ(RenameFormation(&empty, &fl, 0, "X"), 0);
    EXPECT_EQ(RemoveFormation(&empty, &index, 0), 0);
    // With a null handle, both removals give -1.
    EXPECT_EQ(RemovePlay(nullptr, &index, 0), -1);
    EXPECT_EQ(RemoveFormation(nullptr, &index, 0), -1);
    // Closing a null handle gives 0.
    EXPECT_EQ(ClosePlaybook(nullptr), 0);
}

TEST_F(PbkIntTest, BadIndicesAndSides_AreRefusedWithoutTouchingTheFile)
{
    PBK_REF* ref = NewPlaybook(path.c_str(), "Idx");
    Bytes play = RawPlay("P", 10);
    _FORMATION form = MakeFormation("F");
    SavePlay(ref, nullptr, 0, AsPlay(play));  // entry 0: offensive play
    SaveFormation(ref, nullptr, 0, &form);    // entry 1: offensive formation
    const Bytes before = ReadBytes(path);

    // Each removal below is refused. The index must name an existing entry whose play type matches
    // the side, and only sides 0 and 1 exist.
    const struct {
        const char* what;
        int32_t index;
        int side;
    } removals[] = {{"past the end", 2, 0}, {"negative", -1, 0}, {"a formation", 1, 0}, {"other side", 0, 1}, {"side 2", 0, 2}};
    for (const auto& r : removals) {
        int32_t index = r.index;
        EXPECT_EQ(RemovePlay(ref, &index, r.side), -1) << r.what;
    }
    // Entry 0 is the play and entry 1 the formation. Each call below therefore names an entry of
    // the wrong kind, an index past the directory, a null index or side 3.
    int32_t playIndex = 0, past = 9;
    EXPECT_EQ(RemoveFormation(ref, &playIndex, 0), -1);
    EXPECT_EQ(RemovePlay(ref, nullptr, 0), -1);
    EXPECT_EQ(SavePlay(ref, &past, 0, AsPlay(play)), -1);
    int32_t formIndex = 1;
    EXPECT_EQ(SavePlay(ref, &formIndex, 0, AsPlay(play)), -1);
    EXPECT_EQ(SaveFormation(ref, &playIndex, 0, &form), -1);
    EXPECT_EQ(SavePlay(ref, nullptr, 3, AsPlay(play)), -1);
    // A list entry whose directory index names the formation is refused by both retrieve and
    // rename.
    PLAYLIST wrong = ref->plList[0][0];
    wrong.nDirIndex = 1;
    EXPECT_EQ(RetrievePlay(ref, &wrong), nullptr);
    EXPECT_EQ(RenamePlay(ref, &wrong, 0, "X"), -1);
    FORMLIST wrongForm = ref->flList[0][0];
    wrongForm.nDirIndex = 0;
    EXPECT_EQ(RenameFormation(ref, &wrongForm, 0, "X"), -1);

    // No refused call wrote to the file or changed the cached directory entry and header counts.
    EXPECT_EQ(ReadBytes(path), before);
    EXPECT_EQ(ref->pControl->pbkDir[0].wType, OPLAY);
    EXPECT_EQ(ref->pControl->pbkHdr.nPlays[0], 1);
    ClosePlaybook(ref);
}

TEST_F(PbkIntTest, FailedWrites_LeaveHandleAsItWasAndReportFailure)
{
    PBK_REF* ref = NewPlaybook(path.c_str(), "Fail");
    Bytes first = RawPlay("First", 100);
    SavePlay(ref, nullptr, 0, AsPlay(first));
    const Bytes good = ReadBytes(path);
    // These copies of the cached header and first entry let the test show that failed writes leave
    // both as they were.
    const PBK_HEADER hdr = ref->pControl->pbkHdr;
    const PBK_DIR entry = ref->pControl->pbkDir[0];

    // Every write to the playbook now fails for want of space.
    std::filesystem::remove(path);
    // /dev/full can be opened, but every write to it fails with no space left.
    std::filesystem::create_symlink("/dev/full", path);
    Bytes second = RawPlay("Second", 100);
    _FORMATION form = MakeFormation("F");
    EXPECT_EQ(SavePlay(ref, nullptr, 0, AsPlay(second)), -1);
    EXPECT_EQ(SaveFormation(ref, nullptr, 0, &form), -1);
    // RenamePlaybook reports failure as 0, and the other calls report it as -1.
    EXPECT_EQ(RenamePlaybook(ref, "Renamed"), 0);
    EXPECT_EQ(RenamePlay(ref, &ref->plList[0][0], 0, "Renamed"), -1);
    int32_t index = 0;
    EXPECT_EQ(RemovePlay(ref, &index, 0), -1);
    EXPECT_EQ(std::memcmp(&ref->pControl->pbkHdr, &hdr, sizeof hdr), 0);
    EXPECT_EQ(std::memcmp(ref->pControl->pbkDir, &entry, sizeof entry), 0);
    EXPECT_STREQ(ref->plList[0][0].playDef.szPlayName, "First");
    // No descriptor is left open after the failures.
    EXPECT_EQ(ref->pControl->hFile, -1);

    // With the file back, the next save lands where the first failed one would have.
    std::filesystem::remove(path);
    WriteBytes(path, good);
    // The restored file gets the second play at 616 as entry 1, so the failed save did not advance
    // the cached directory. The file then holds 104 + 2 × 512 + 2 × 12 bytes.
    ASSERT_EQ(SavePlay(ref, nullptr, 0, AsPlay(second)), 1);
    Bytes file = ReadBytes(path);
    EXPECT_EQ(EntryOf(file, 1).uOffset, 616u);
    EXPECT_EQ(file.size(), 104u + 2 * 512u + 24u);
    ClosePlaybook(ref);

    std::string full = dir.File("full.PBK");
    std::filesystem::create_symlink("/dev/full", full);
    // NewPlaybook gives null when the new file cannot be written.
    EXPECT_EQ(NewPlaybook(full.c_str(), "X"), nullptr);
}

// Makes a file unwritable even for the superuser, where the file system allows.
bool SetImmutable(const std::string& path, bool on)
{
    const int fd = ::open(path.c_str(), O_RDONLY);
    if (fd < 0)
        return false;
    int flags = 0;
    // The current attribute flags are read first, so only the immutable bit changes. On file
    // systems without these ioctls the call fails and the function returns false.
    bool ok = ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    if (ok) {
        flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
        // Setting or clearing the immutable bit needs the CAP_LINUX_IMMUTABLE capability.
        ok = ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    }
    ::close(fd);
    return ok;
}

TEST_F(PbkIntTest, ReadingWorksOnAReadOnlyFile)
{
    PBK_REF* ref = NewPlaybook(path.c_str(), "RO");
    Bytes play = ValidPlay("P");
    SavePlay(ref, nullptr, 0, AsPlay(play));
    ClosePlaybook(ref);
    chmod(path.c_str(), 0444);
    // Mode 0444 stops writes by ordinary users, but the superuser ignores it. Under root the file
    // is therefore also made immutable, or the test is skipped.
    if (geteuid() == 0 && !SetImmutable(path, true))
        GTEST_SKIP() << "cannot make the file read-only for the superuser here";
    const Bytes before = ReadBytes(path);

    ref = OpenPlaybook(path.c_str(), nullptr);
    ASSERT_NE(ref, nullptr);
    t_playdef* got = RetrievePlay(ref, &ref->plList[0][0]);
    EXPECT_NE(got, nullptr);
    FreeRetrieved(got);
    EXPECT_NE(GetPlaybookName(path.c_str()), nullptr);
    // Writes are refused: SavePlay gives -1, RenamePlaybook gives 0, and the cached play count
    // stays 1.
    EXPECT_EQ(SavePlay(ref, nullptr, 0, AsPlay(play)), -1);
    EXPECT_EQ(RenamePlaybook(ref, "X"), 0);
    EXPECT_EQ(ref->nPlays[0], 1);
    ClosePlaybook(ref);
    EXPECT_EQ(ReadBytes(path), before);
    // An immutable file cannot be deleted, so the flag is cleared again.
    if (geteuid() == 0)
        SetImmutable(path, false);
}

TEST_F(PbkIntTest, ClosePlaybook_FreesEverythingTheHandleHeld)
{
    // LiveBlocks lists the global blocks still allocated on the headless platform. After saves, a
    // removal, a close, a reopen and a second close, the count must be back where it started.
    const size_t baseline = Headless::LiveBlocks().size();
    PBK_REF* ref = NewPlaybook(path.c_str(), "Leak");
    Bytes play = ValidPlay("P");
    _FORMATION form = MakeFormation("F");
    for (int side = 0; side < 2; ++side) {
        SavePlay(ref, nullptr, side, AsPlay(play));
        SaveFormation(ref, nullptr, side, &form);
    }
    int32_t index = 0;
    RemovePlay(ref, &index, 0);
    ClosePlaybook(ref);
    ref = OpenPlaybook(path.c_str(), nullptr);
    ClosePlaybook(ref);
    EXPECT_EQ(Headless::LiveBlocks().size(), baseline);
}

}  // namespace
