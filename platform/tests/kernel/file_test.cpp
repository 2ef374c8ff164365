#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstring>
#include <filesystem>
#include <functional>
#include <set>
#include <vector>

#include "plat/crt.h"
#include "plat/headless.h"
#include "plat/kernel.h"
#include "plat/mmsystem.h"
#include "scratch.h"

namespace {

namespace fs = std::filesystem;

using Files = ScratchDir;

std::string ReadByName(const char* name)
{
    HFILE f = _lopen(name, OF_READ);
    if (f == HFILE_ERROR) return "<error " + std::to_string(GetLastError()) + ">";
    char buffer[64] = {};
    UINT n = _lread(f, buffer, sizeof buffer);
    _lclose(f);
    return std::string(buffer, n);
}

TEST_F(Files, NamesResolveWithEitherSeparatorInAnyCase)
{
    fs::create_directories("Data/Teams");
    Put("Data/Teams/Korvenda.PBK", "playbook");
    const std::string absolute = (dir_ / "DATA/teams/korvenda.PBK").string();
    for (const char* name :
         {"Data/Teams/Korvenda.PBK", "data\\teams\\korvenda.pbk", "DATA/TEAMS/KORVENDA.PBK",
          "Data\\Teams/Korvenda.pbk", ".\\data\\Teams\\KORVENDA.PBK", absolute.c_str()}) {
        EXPECT_EQ(ReadByName(name), "playbook") << name;
    }
}

TEST_F(Files, MissingNamesGiveFileOrPathNotFound)
{
    fs::create_directories("Data");
    struct Case {
        const char* name;
        DWORD error;
    } cases[] = {
        {"Data\\nothing.pbk", ERROR_FILE_NOT_FOUND},
        {"nodir\\x.pbk", ERROR_PATH_NOT_FOUND},
        {"", ERROR_PATH_NOT_FOUND},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(_lopen(c.name, OF_READ), HFILE_ERROR) << c.name;
        EXPECT_EQ(GetLastError(), c.error) << c.name;
    }
    EXPECT_EQ(_lopen(nullptr, OF_READ), HFILE_ERROR);
    EXPECT_EQ(_lopen("Data", OF_READ), HFILE_ERROR);  // a directory is not a file
}

TEST_F(Files, SeveralCaseMatchesPickTheFirstInByteOrder)
{
    Put("ab.txt", "lower");
    Put("Ab.txt", "mixed");
    Put("AB.txt", "upper");
    EXPECT_EQ(ReadByName("aB.TXT"), "upper");
    EXPECT_EQ(ReadByName("ab.txt"), "lower");  // an exact name wins
}

TEST_F(Files, EveryWayOfCreatingRewritesAnExistingCaseMatch)
{
    const std::vector<std::pair<const char*, std::function<void(const char*)>>> creators = {
        {"_lcreat",
         [](const char* n) {
             HFILE f = _lcreat(n, 0);
             _lwrite(f, "new", 3);
             _lclose(f);
         }},
        {"OpenFile",
         [](const char* n) {
             OFSTRUCT of;
             HFILE f = OpenFile(n, &of, OF_CREATE | OF_WRITE);
             _lwrite(f, "new", 3);
             _lclose(f);
         }},
        {"CreateFile",
         [](const char* n) {
             HANDLE h =
                 CreateFile(n, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
             DWORD done;
             WriteFile(h, "new", 3, &done, nullptr);
             CloseHandle(h);
         }},
        {"plat_fopen",
         [](const char* n) {
             FILE* f = plat_fopen(n, "wb");
             fwrite("new", 1, 3, f);
             fclose(f);
         }},
    };
    for (const auto& [what, create] : creators) {
        Put("Korvenda.PBK", "old contents");
        create("korvenda.pbk");
        EXPECT_EQ(Get("Korvenda.PBK"), "new") << what;
        EXPECT_EQ(std::distance(fs::directory_iterator("."), fs::directory_iterator()), 1) << what;
    }
}

TEST_F(Files, NewFilesTakeTheNameAsGivenInAnExistingDirectoryOfAnyCase)
{
    fs::create_directories("Saves");
    HFILE f = _lcreat("SAVES\\New.Dat", 0);
    ASSERT_NE(f, HFILE_ERROR);
    _lclose(f);
    EXPECT_TRUE(Has("Saves/New.Dat"));
    EXPECT_EQ(_lcreat("nodir\\New.Dat", 0), HFILE_ERROR);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_PATH_NOT_FOUND));
}

TEST_F(Files, HandleCallsReadWriteSeekAndTruncate)
{
    HFILE f = _lcreat("t.bin", 0);
    ASSERT_NE(f, HFILE_ERROR);
    EXPECT_EQ(_lwrite(f, "line\r\nnext\n", 11), 11u);
    EXPECT_EQ(_llseek(f, 0, FILE_END), 11);
    EXPECT_EQ(_llseek(f, -5, FILE_CURRENT), 6);
    char buf[16] = {};
    EXPECT_EQ(_lread(f, buf, sizeof buf), 5u);
    EXPECT_STREQ(buf, "next\n");
    EXPECT_EQ(_lread(f, buf, sizeof buf), 0u);  // end of file
    EXPECT_EQ(_llseek(f, -1, FILE_BEGIN), HFILE_ERROR);
    EXPECT_EQ(_llseek(f, 4, FILE_BEGIN), 4);
    EXPECT_EQ(_lwrite(f, "", 0), 0u);  // a zero-length write cuts the file here
    EXPECT_EQ(_lclose(f), 0);
    EXPECT_EQ(Get("t.bin"), "line");

    EXPECT_EQ(_lclose(f), HFILE_ERROR);
    EXPECT_EQ(_lread(f, buf, 1), UINT(HFILE_ERROR));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_HANDLE));
}

TEST_F(Files, BytesAreNeverTranslated)
{
    const std::string bytes("a\r\nb\n\x1a\0c", 8);
    FILE* out = plat_fopen("text.txt", "wt");
    ASSERT_NE(out, nullptr);
    fwrite(bytes.data(), 1, bytes.size(), out);
    fclose(out);
    EXPECT_EQ(Get("text.txt"), bytes);
    FILE* in = plat_fopen("TEXT.TXT", "rt");
    ASSERT_NE(in, nullptr);
    char back[16];
    EXPECT_EQ(fread(back, 1, sizeof back, in), bytes.size());
    fclose(in);
    EXPECT_EQ(std::string(back, bytes.size()), bytes);
    EXPECT_EQ(plat_fopen("missing.txt", "r"), nullptr);
    EXPECT_EQ(plat_fopen("text.txt", "q"), nullptr);
}

TEST_F(Files, CreateFileDispositions)
{
    struct Case {
        DWORD disposition;
        bool exists;
        bool opens;
        DWORD error;
        const char* after;  // contents afterwards, nullptr: no file
    } cases[] = {
        {CREATE_NEW, false, true, NO_ERROR, ""},
        {CREATE_NEW, true, false, ERROR_FILE_EXISTS, "old"},
        {CREATE_ALWAYS, false, true, NO_ERROR, ""},
        {CREATE_ALWAYS, true, true, ERROR_ALREADY_EXISTS, ""},
        {OPEN_EXISTING, false, false, ERROR_FILE_NOT_FOUND, nullptr},
        {OPEN_EXISTING, true, true, NO_ERROR, "old"},
        {OPEN_ALWAYS, false, true, NO_ERROR, ""},
        {OPEN_ALWAYS, true, true, ERROR_ALREADY_EXISTS, "old"},
        {TRUNCATE_EXISTING, false, false, ERROR_FILE_NOT_FOUND, nullptr},
        {TRUNCATE_EXISTING, true, true, NO_ERROR, ""},
        {99, true, false, ERROR_INVALID_PARAMETER, "old"},
    };
    for (const auto& c : cases) {
        fs::remove("F.DAT");
        fs::remove("f.dat");
        if (c.exists) Put("F.DAT", "old");
        HANDLE h = CreateFile("f.dat", GENERIC_READ | GENERIC_WRITE, 0, nullptr, c.disposition, 0, nullptr);
        SCOPED_TRACE(::testing::Message() << "disposition " << c.disposition << " exists " << c.exists);
        EXPECT_EQ(h != INVALID_HANDLE_VALUE, c.opens);
        EXPECT_EQ(GetLastError(), c.error);
        if (h != INVALID_HANDLE_VALUE) CloseHandle(h);
        if (c.after)
            EXPECT_EQ(Get(c.exists ? "F.DAT" : "f.dat"), c.after);
        else
            EXPECT_FALSE(Has("F.DAT") || Has("f.dat"));
    }
}

TEST_F(Files, HandlesReadWriteSizeAndPointer)
{
    HANDLE h = CreateFile("h.bin", GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    DWORD n = 0;
    EXPECT_TRUE(WriteFile(h, "0123456789", 10, &n, nullptr));
    EXPECT_EQ(n, 10u);
    DWORD high = 7;
    EXPECT_EQ(GetFileSize(h, &high), 10u);
    EXPECT_EQ(high, 0u);
    EXPECT_EQ(SetFilePointer(h, 3, nullptr, FILE_BEGIN), 3u);
    char buf[4] = {};
    EXPECT_TRUE(ReadFile(h, buf, 3, &n, nullptr));
    EXPECT_EQ(std::string(buf, n), "345");
    EXPECT_EQ(SetFilePointer(h, -20, nullptr, FILE_CURRENT), INVALID_SET_FILE_POINTER);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_NEGATIVE_SEEK));
    EXPECT_EQ(SetFilePointer(h, 0, nullptr, FILE_END), 10u);
    EXPECT_TRUE(ReadFile(h, buf, 3, &n, nullptr));
    EXPECT_EQ(n, 0u);
    // The same table as the _l calls: either family may close.
    EXPECT_EQ(_lclose(HFILE(reinterpret_cast<intptr_t>(h))), 0);
    EXPECT_FALSE(CloseHandle(h));
    EXPECT_FALSE(ReadFile(h, buf, 1, &n, nullptr));
    EXPECT_FALSE(CloseHandle(INVALID_HANDLE_VALUE));
}

TEST_F(Files, OpenFileFlags)
{
    Put("Here.txt", "x");
    OFSTRUCT of{};
    HFILE exist = OpenFile("HERE.TXT", &of, OF_EXIST);
    EXPECT_NE(exist, HFILE_ERROR);
    EXPECT_EQ(of.nErrCode, 0);
    EXPECT_EQ(of.cBytes, sizeof(OFSTRUCT));
    EXPECT_NE(std::string(of.szPathName).find("Here.txt"), std::string::npos);
    EXPECT_EQ(_lclose(exist), HFILE_ERROR);  // OF_EXIST leaves nothing open

    EXPECT_EQ(OpenFile("gone.txt", &of, OF_READ), HFILE_ERROR);
    EXPECT_EQ(of.nErrCode, ERROR_FILE_NOT_FOUND);

    HFILE rw = OpenFile("here.txt", &of, OF_READWRITE);
    ASSERT_NE(rw, HFILE_ERROR);
    EXPECT_EQ(_lwrite(rw, "y", 1), 1u);
    _lclose(rw);
    EXPECT_EQ(Get("Here.txt"), "y");

    HFILE ro = OpenFile("here.txt", &of, OF_READ);
    EXPECT_EQ(_lwrite(ro, "z", 1), UINT(HFILE_ERROR));
    _lclose(ro);

    EXPECT_NE(OpenFile("HERE.txt", &of, OF_DELETE), HFILE_ERROR);
    EXPECT_FALSE(Has("Here.txt"));
    EXPECT_EQ(OpenFile("HERE.txt", &of, OF_DELETE), HFILE_ERROR);

    // A path longer than the record's field is cut, not overrun.
    std::string longName(200, 'n');
    EXPECT_EQ(OpenFile(longName.c_str(), &of, OF_READ), HFILE_ERROR);
    EXPECT_EQ(std::string(of.szPathName).size(), size_t(OFS_MAXPATHNAME - 1));
}

TEST_F(Files, CopyFile)
{
    Put("Src.bin", std::string("a\0b", 3));
    EXPECT_TRUE(CopyFile("SRC.BIN", "dst.bin", TRUE));
    EXPECT_EQ(Get("dst.bin"), std::string("a\0b", 3));

    Put("dst.bin", "keep");
    EXPECT_FALSE(CopyFile("src.bin", "DST.BIN", TRUE));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_FILE_EXISTS));
    EXPECT_EQ(Get("dst.bin"), "keep");
    EXPECT_TRUE(CopyFile("src.bin", "DST.BIN", FALSE));
    EXPECT_EQ(Get("dst.bin"), std::string("a\0b", 3));
    EXPECT_FALSE(Has("DST.BIN"));

    // Onto itself: refused, and the only copy survives.
    EXPECT_FALSE(CopyFile("src.bin", "SRC.bin", FALSE));
    EXPECT_EQ(Get("Src.bin"), std::string("a\0b", 3));

    EXPECT_FALSE(CopyFile("none.bin", "other.bin", FALSE));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_FILE_NOT_FOUND));
    EXPECT_FALSE(Has("other.bin"));
    EXPECT_EQ(std::distance(fs::directory_iterator("."), fs::directory_iterator()), 2);  // no leftovers
}

TEST_F(Files, MoveDeleteAttributesAndDirectories)
{
    Put("Temp.tmp", "catalogue");
    Put("teams.inf", "old");
    EXPECT_FALSE(MoveFile("temp.tmp", "TEAMS.INF"));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_ALREADY_EXISTS));
    EXPECT_TRUE(DeleteFile("TEAMS.inf"));
    EXPECT_FALSE(Has("teams.inf"));
    EXPECT_FALSE(DeleteFile("teams.inf"));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_FILE_NOT_FOUND));
    EXPECT_TRUE(MoveFile("temp.tmp", "teams.inf"));
    EXPECT_EQ(Get("teams.inf"), "catalogue");
    EXPECT_TRUE(MoveFile("TEAMS.INF", "Teams.Inf"));  // only the case changes
    EXPECT_EQ(Get("Teams.Inf"), "catalogue");
    // Replacing an existing file takes one rename; without the flag it is
    // refused as by MoveFile.
    Put("season.new", "whole");
    EXPECT_FALSE(MoveFileEx("season.new", "teams.inf", 0));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_ALREADY_EXISTS));
    EXPECT_TRUE(MoveFileEx("season.new", "TEAMS.INF", MOVEFILE_REPLACE_EXISTING));
    EXPECT_EQ(Get("Teams.Inf"), "whole");
    EXPECT_FALSE(Has("season.new"));
    EXPECT_FALSE(MoveFileEx("season.new", "Teams.Inf", MOVEFILE_REPLACE_EXISTING));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_FILE_NOT_FOUND));

    // Replacing: the target under any spelling takes the source's bytes.
    Put("season.tmp", "new season");
    Put("season.bin", "old season");
    EXPECT_FALSE(MoveFileEx("season.tmp", "SEASON.BIN", 0));
    EXPECT_TRUE(MoveFileEx("season.tmp", "SEASON.BIN", MOVEFILE_REPLACE_EXISTING));
    EXPECT_FALSE(Has("season.tmp"));
    EXPECT_EQ(Get("season.bin"), "new season");
    EXPECT_FALSE(MoveFileEx("absent", "season.bin", MOVEFILE_REPLACE_EXISTING));
    EXPECT_EQ(Get("season.bin"), "new season");
    EXPECT_TRUE(DeleteFile("season.bin"));

    EXPECT_TRUE(CreateDirectory("Saves", nullptr));
    EXPECT_FALSE(CreateDirectory("SAVES", nullptr));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_ALREADY_EXISTS));
    EXPECT_FALSE(DeleteFile("saves"));

    EXPECT_EQ(GetFileAttributes("saves"), DWORD(FILE_ATTRIBUTE_DIRECTORY));
    EXPECT_EQ(GetFileAttributes("teams.INF"), DWORD(FILE_ATTRIBUTE_NORMAL));
    EXPECT_EQ(GetFileAttributes("absent"), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_FILE_NOT_FOUND));
}

// A temporary name is new each time, never one a file already has, and
// created at once so that no other call can take it.
TEST_F(Files, TemporaryNamesAreNewFilesOfTheirOwnPattern)
{
    std::set<std::string> names;
    for (int i = 0; i < 40; ++i) {
        char name[MAX_PATH] = "";
        const UINT n = GetTempFileName(".", "~vkz", 0, name);
        ASSERT_NE(n, 0u);
        ASSERT_EQ(std::string(name).substr(0, 2), ".\\");
        const std::string base = name + 2;
        EXPECT_EQ(base.size(), 11u) << base;
        EXPECT_EQ(base.substr(0, 3), "~vk") << base;
        EXPECT_EQ(base.find_first_not_of("0123456789ABCDEF", 3), 7u) << base;
        EXPECT_EQ(base.substr(7), ".tmp") << base;
        EXPECT_TRUE(Has(base)) << base;
        EXPECT_EQ(Get(base), "");
        EXPECT_TRUE(names.insert(base).second) << base;
        // The next one may not take this number even with the file emptied.
        Put(base, "mine");
    }
    for (const std::string& base : names) EXPECT_EQ(Get(base), "mine") << base;
    // A number given is only formatted.
    char named[MAX_PATH] = "";
    EXPECT_EQ(GetTempFileName("Data", "~vk", 0x2A, named), 0x2Au);
    EXPECT_STREQ(named, "Data\\~vk002A.tmp");
    EXPECT_FALSE(Has("Data"));
    EXPECT_EQ(GetTempFileName("absent", "~vk", 0, named), 0u);
}

// An unnamed file is nowhere in its folder until it is named whole: a new
// name it takes at once, a file at the name it replaces through a staged
// name of the pattern given (gone again after), and a read-only file at the
// name stays as it is.
TEST_F(Files, AnUnnamedFileIsSeenOnlyOnceNamed)
{
    fs::create_directories("Out");
    auto listing = [] {
        std::set<std::string> names;
        for (const auto& e : fs::directory_iterator("Out")) names.insert(e.path().filename().string());
        return names;
    };
    auto write = [](const char* bytes) {
        HANDLE h = CreateUnnamedFile("Out");
        DWORD done = 0;
        EXPECT_TRUE(WriteFile(h, bytes, DWORD(std::strlen(bytes)), &done, nullptr));
        return h;
    };
    HANDLE h = write("first");
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    EXPECT_EQ(listing(), std::set<std::string>{});
    ASSERT_TRUE(LinkUnnamedFile(h, "Out\\team.FTD", "~vk"));
    EXPECT_TRUE(CloseHandle(h));
    EXPECT_EQ(Get("Out/team.FTD"), "first");

    h = write("second");
    ASSERT_TRUE(LinkUnnamedFile(h, "Out/team.FTD", "~vk"));
    CloseHandle(h);
    EXPECT_EQ(Get("Out/team.FTD"), "second");
    EXPECT_EQ(listing(), std::set<std::string>{"team.FTD"});

    fs::permissions("Out/team.FTD", fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    h = write("third");
    EXPECT_FALSE(LinkUnnamedFile(h, "Out/team.FTD", "~vk"));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_ACCESS_DENIED));
    CloseHandle(h);
    EXPECT_EQ(Get("Out/team.FTD"), "second");
    EXPECT_EQ(listing(), std::set<std::string>{"team.FTD"});
    EXPECT_EQ(CreateUnnamedFile("absent"), INVALID_HANDLE_VALUE);
}

// A write-through move lands as any other (the flush itself is not seen
// from here), with and without replacing.
TEST_F(Files, AWriteThroughMoveMovesWhole)
{
    Put("a.tmp", "new");
    Put("b", "old");
    EXPECT_FALSE(MoveFileEx("a.tmp", "b", MOVEFILE_WRITE_THROUGH));
    EXPECT_TRUE(MoveFileEx("a.tmp", "b", MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH));
    EXPECT_EQ(Get("b"), "new");
    EXPECT_FALSE(Has("a.tmp"));
    EXPECT_TRUE(MoveFileEx("b", "c", MOVEFILE_WRITE_THROUGH));
    EXPECT_EQ(Get("c"), "new");
    EXPECT_FALSE(MoveFileEx("absent", "c", MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH));
    EXPECT_EQ(Get("c"), "new");
}

// The kill hook ends the process at the chosen file call and at no other:
// before a rename, removal or copy, just after a creating open.
TEST_F(Files, AKillAtTheNthFileCallEndsTheProcessThere)
{
    auto steps = [] {
        FILE* f = plat_fopen("one", "wb");  // 1
        std::fputs("1", f);
        std::fclose(f);
        MoveFileEx("one", "two", MOVEFILE_REPLACE_EXISTING);                               // 2
        CopyFile("two", "three", FALSE);                                                   // 3
        DeleteFile("two");                                                                 // 4
        HANDLE h = CreateFile("four", GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);  // 5
        CloseHandle(h);
        FILE* r = plat_fopen("three", "rb");  // reading changes nothing
        std::fclose(r);
    };
    const struct {
        unsigned at;
        std::set<std::string> left;
    } kCases[] = {
        {1, {"one"}},           {2, {"one"}},           {3, {"two"}}, {4, {"two", "three"}},
        {5, {"three", "four"}}, {6, {"three", "four"}},  // never reached: the steps end whole
    };
    for (const auto& c : kCases) {
        for (const auto& e : std::filesystem::directory_iterator(".")) std::filesystem::remove(e.path());
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            Headless::KillAtFileCall(c.at);
            steps();
            _exit(0);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        if (c.at <= 5) {
            EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << c.at;
        } else {
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << c.at;
        }
        std::set<std::string> left;
        // A copy cut short leaves its own temporary file (".copy.XXXXXX").
        for (const auto& e : std::filesystem::directory_iterator("."))
            if (e.path().filename().string().rfind(".copy.", 0) != 0)
                left.insert(e.path().filename().string());
        EXPECT_EQ(left, c.left) << c.at;
    }
}

}  // namespace

namespace {

TEST_F(Files, CurrentDirectoryFollowsTheNameRules)
{
    std::filesystem::create_directories("Data/Teams");
    Put("Data/Teams/a.tdf", "x");
    ASSERT_TRUE(SetCurrentDirectory("data\\TEAMS"));
    EXPECT_EQ(ReadByName("A.TDF"), "x");
    char here[1024];
    DWORD n = GetCurrentDirectory(sizeof here, here);
    EXPECT_EQ(std::string(here, n), (std::filesystem::canonical(dir_) / "Data/Teams").string());
    EXPECT_EQ(GetCurrentDirectory(2, here), n + 1);  // too small: the size needed
    EXPECT_FALSE(SetCurrentDirectory("nowhere"));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_PATH_NOT_FOUND));
    EXPECT_FALSE(SetCurrentDirectory("a.tdf"));
}

// Nothing that is not a file opens as one, and no open waits: a FIFO
// opened for reading would wait for a writer that never comes. The alarm
// ends the test should one wait.
TEST_F(Files, AFifoIsNoFileAndNoOpenWaitsForIt)
{
    ASSERT_EQ(mkfifo("pipe", 0600), 0);
    alarm(30);
    EXPECT_EQ(GetFileAttributes("pipe"), DWORD(FILE_ATTRIBUTE_DEVICE));
    EXPECT_EQ(_lopen("pipe", OF_READ), HFILE_ERROR);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_ACCESS_DENIED));
    for (DWORD access : {GENERIC_READ, GENERIC_WRITE, GENERIC_READ | GENERIC_WRITE})
        EXPECT_EQ(CreateFile("pipe", access, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr),
                  INVALID_HANDLE_VALUE)
            << access;
    for (const char* mode : {"rb", "r+b", "ab"}) {
        EXPECT_EQ(plat_fopen("pipe", mode), nullptr) << mode;
        EXPECT_EQ(GetLastError(), DWORD(ERROR_ACCESS_DENIED)) << mode;
    }
    EXPECT_FALSE(MoveFileEx("pipe", "moved", MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH));
    // A profile of the name reads as no file and is not written.
    char value[8] = "";
    EXPECT_EQ(GetPrivateProfileString("S", "k", "none", value, sizeof value, "pipe"), 4u);
    EXPECT_STREQ(value, "none");
    EXPECT_FALSE(WritePrivateProfileString("S", "k", "v", "pipe"));
    alarm(0);
    EXPECT_TRUE(fs::is_fifo("pipe"));
    EXPECT_FALSE(Has("moved"));
    // A file still opens as before.
    Put("file", "x");
    EXPECT_EQ(ReadByName("file"), "x");
    EXPECT_EQ(GetFileAttributes("file"), DWORD(FILE_ATTRIBUTE_NORMAL));
}

// A file's contents and a folder's entries are forced to the disk; the
// trace records the flushes among the changes, in order.
TEST_F(Files, FlushesAreTracedInOrderAmongTheChanges)
{
    const std::string here = fs::current_path().string();
    Headless::TraceFileCalls(true);
    HANDLE f = CreateFile("a", GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
    ASSERT_NE(f, INVALID_HANDLE_VALUE);
    DWORD n = 0;
    EXPECT_TRUE(WriteFile(f, "x", 1, &n, nullptr));
    EXPECT_TRUE(FlushFileBuffers(f));
    CloseHandle(f);
    // A folder opens only when asked for.
    EXPECT_EQ(CreateFile(".", GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr),
              INVALID_HANDLE_VALUE);
    HANDLE folder = CreateFile(".", GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                               FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    ASSERT_NE(folder, INVALID_HANDLE_VALUE);
    EXPECT_TRUE(FlushFileBuffers(folder));
    CloseHandle(folder);
    EXPECT_TRUE(MoveFileEx("a", "b", MOVEFILE_REPLACE_EXISTING));
    EXPECT_TRUE(DeleteFile("b"));
    EXPECT_FALSE(FlushFileBuffers(INVALID_HANDLE_VALUE));
    std::vector<std::string> calls = Headless::TracedFileCalls();
    // Only the last component of each path.
    for (std::string& call : calls) {
        for (size_t at; (at = call.find(here + "/")) != std::string::npos;) call.erase(at, here.size() + 1);
        for (size_t at; (at = call.find("./")) != std::string::npos;) call.erase(at, 2);
        if (call.size() >= here.size() && call.compare(call.size() - here.size(), here.size(), here) == 0)
            call.replace(call.size() - here.size(), here.size(), ".");
    }
    EXPECT_EQ(calls, (std::vector<std::string>{"open a", "flush a", "flush .", "move a -> b", "delete b"}));
    Headless::TraceFileCalls(false);
    Put("c", "");
    EXPECT_TRUE(DeleteFile("c"));
    EXPECT_EQ(Headless::TracedFileCalls().size(), calls.size());  // off: nothing more is recorded
}

// A failed write says why: a full disk for a call and for a stream's close,
// a read-only folder (where the system lets the test make one).
TEST_F(Files, AFailedWriteSaysWhy)
{
    Headless::LimitFileSize(4);
    HANDLE f = CreateFile("big", GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
    ASSERT_NE(f, INVALID_HANDLE_VALUE);
    DWORD n = 0;
    SetLastError(NO_ERROR);
    EXPECT_FALSE(WriteFile(f, "0123456789", 10, &n, nullptr));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_DISK_FULL));
    CloseHandle(f);
    FILE* s = plat_fopen("stream", "wb");
    ASSERT_NE(s, nullptr);
    std::fwrite("0123456789", 1, 10, s);
    EXPECT_NE(std::fclose(s), 0);
    EXPECT_EQ(plat_doserrno(), DWORD(ERROR_DISK_FULL));
    Headless::LimitFileSize(0);

    if (!Headless::MakeReadOnly(dir_.string())) GTEST_SKIP() << "no read-only folder can be made here";
    EXPECT_EQ(CreateFile("new", GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_WRITE_PROTECT));
    EXPECT_EQ(plat_fopen("new", "wb"), nullptr);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_WRITE_PROTECT));
    EXPECT_FALSE(DeleteFile("big"));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_WRITE_PROTECT));
    Headless::Reset();
    EXPECT_TRUE(DeleteFile("big"));
}

}  // namespace

namespace {

// A directory opened with backup semantics and no sharing is held against
// every other open of it, in this process or another, until its handle is
// closed or its process ends, even by SIGKILL; the files in the directory
// are not held.
TEST_F(Files, ADirectoryOpenedWithNoSharingIsHeldUntilItsProcessEnds)
{
    std::filesystem::create_directories("Data");
    Put("Data/teams.inf", "x");
    auto hold = [](DWORD share) {
        return CreateFile("Data", GENERIC_READ, share, nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS,
                          nullptr);
    };
    HANDLE first = hold(0);
    ASSERT_NE(first, INVALID_HANDLE_VALUE);
    EXPECT_EQ(hold(0), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_SHARING_VIOLATION));
    EXPECT_EQ(hold(FILE_SHARE_READ), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_SHARING_VIOLATION));
    EXPECT_EQ(ReadByName("Data/teams.inf"), "x");
    // Without backup semantics a directory is no file, and it is never written.
    EXPECT_EQ(CreateFile("Data", GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr), INVALID_HANDLE_VALUE);
    EXPECT_EQ(
        CreateFile("Data", GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr),
        INVALID_HANDLE_VALUE);
    ASSERT_TRUE(CloseHandle(first));

    // Another process holds it, and is killed: the directory is free at once.
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const char held = hold(0) != INVALID_HANDLE_VALUE ? 'y' : 'n';
        if (write(ready[1], &held, 1) != 1) _exit(2);
        for (;;) pause();
    }
    char held = 0;
    EXPECT_EQ(read(ready[0], &held, 1), 1);
    EXPECT_EQ(held, 'y');
    EXPECT_EQ(hold(0), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_SHARING_VIOLATION));
    kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    close(ready[0]);
    close(ready[1]);
    HANDLE after = hold(0);
    EXPECT_NE(after, INVALID_HANDLE_VALUE);
    CloseHandle(after);
}

}  // namespace

namespace {

// Share modes as CreateFile keeps them: a second open of a file or folder
// is refused when it asks what the first does not share, or does not share
// what the first does. The rule goes both ways, so each case is tried in
// both orders; an open asking no access (attributes only) takes no part.
TEST_F(Files, ASecondOpenMustBeAllowedByTheFirstsShareModeAndAllowItsAccess)
{
    constexpr DWORD R = GENERIC_READ, W = GENERIC_WRITE, D = DELETE;
    constexpr DWORD SR = FILE_SHARE_READ, SW = FILE_SHARE_WRITE, SD = FILE_SHARE_DELETE;
    struct Open {
        DWORD access, share;
    };
    struct Case {
        bool folder;
        Open first, second;
        bool allowed;
    } cases[] = {
        {false, {R, SR}, {R, SR}, true},
        {false, {R, SR}, {W, SR | SW}, false},  // a write the first does not share
        {false, {R, SR | SW}, {W, SR}, true},
        {false, {R, SR | SW}, {W, SW}, false},  // the first's read not shared by the second
        {false, {W, SR | SW}, {R, SR}, false},  // the first's write not shared by the second
        {false, {W, SW}, {W, SW}, true},        // two that only write
        {false, {W, 0}, {R, SR | SW}, false},
        {false, {R | W, SR | SW}, {R | W, SR | SW}, true},
        {false, {R, 0}, {R, SR | SW | SD}, false},
        {false, {0, 0}, {R | W, 0}, true},  // attributes only: no share mode at all
        {false, {R | W, 0}, {0, 0}, true},
        {false, {D, SR | SW | SD}, {R, SR | SW}, false},  // a delete the second does not share
        {false, {R, SR | SW}, {D, SR | SW | SD}, false},
        {false, {R, SR | SW | SD}, {D, SR}, true},
        {false, {D, SR}, {D, SR | SW | SD}, false},
        // Folders, opened with backup semantics.
        {true, {R, 0}, {R, SR}, false},
        {true, {R, SR}, {R, SR}, true},
        {true, {R, 0}, {0, 0}, true},
        {true, {R, SR | SW}, {R, 0}, false},
        {true, {R, SR | SW | SD}, {D, SR | SW | SD}, true},
    };
    std::filesystem::create_directories("folder");
    Put("file", "kept");
    auto open = [](bool folder, Open o) {
        return CreateFile(folder ? "folder" : "file", o.access, o.share, nullptr, OPEN_EXISTING,
                          folder ? FILE_FLAG_BACKUP_SEMANTICS : 0, nullptr);
    };
    for (const Case& c : cases) {
        for (bool swapped : {false, true}) {
            const Open a = swapped ? c.second : c.first, b = swapped ? c.first : c.second;
            const std::string name = std::string(c.folder ? "folder" : "file") + " " +
                                     std::to_string(a.access) + "/" + std::to_string(a.share) + " then " +
                                     std::to_string(b.access) + "/" + std::to_string(b.share);
            HANDLE first = open(c.folder, a);
            ASSERT_NE(first, INVALID_HANDLE_VALUE) << name;
            SetLastError(NO_ERROR);
            HANDLE second = open(c.folder, b);
            EXPECT_EQ(second != INVALID_HANDLE_VALUE, c.allowed) << name;
            if (second == INVALID_HANDLE_VALUE) {
                EXPECT_EQ(GetLastError(), DWORD(ERROR_SHARING_VIOLATION)) << name;
            } else {
                CloseHandle(second);
            }
            // Closed, the first holds nothing more.
            CloseHandle(first);
            second = open(c.folder, b);
            EXPECT_NE(second, INVALID_HANDLE_VALUE) << name;
            CloseHandle(second);
        }
    }
    EXPECT_EQ(Get("file"), "kept");
}

// Forked children each run `round` `times` and say how many of its opens
// went the wrong way (a compatible one refused, a clashing one let through);
// all start together, so their opens and closes of the file meet.
int WrongOpensInChildren(int children, int times, const std::function<int()>& round)
{
    int start[2], told[2];
    if (pipe(start) != 0 || pipe(told) != 0) return -1;
    std::vector<pid_t> pids;
    for (int c = 0; c < children; ++c) {
        const pid_t child = fork();
        if (child == 0) {
            close(start[1]);
            char go;
            if (read(start[0], &go, 1) != 0) _exit(2);
            int wrong = 0;
            for (int i = 0; i < times; ++i) wrong += round();
            if (write(told[1], &wrong, sizeof wrong) != ssize_t(sizeof wrong)) _exit(2);
            _exit(0);
        }
        pids.push_back(child);
    }
    close(start[0]);
    close(start[1]);  // all go at once
    close(told[1]);
    int wrong = 0, said = 0;
    for (int n; read(told[0], &n, sizeof n) == ssize_t(sizeof n); ++said) wrong += n;
    close(told[0]);
    for (pid_t pid : pids) {
        int status = 0;
        waitpid(pid, &status, 0);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) ++wrong;
    }
    return said == children ? wrong : -1;
}

// Opens whose share modes allow each other are never refused, however many
// processes open and close the file at the same moment, and an open that
// clashes with one held is refused every time.
TEST_F(Files, OpensInManyProcessesAreRefusedOnlyByAClash)
{
    Put("contended", "shared bytes");
    constexpr DWORD SRW = FILE_SHARE_READ | FILE_SHARE_WRITE;
    auto open = [](DWORD access, DWORD share) {
        return CreateFile("contended", access, share, nullptr, OPEN_EXISTING, 0, nullptr);
    };
    // Compatible opens alone: readers, writers sharing both, streams, mmio,
    // two of them at once in one process.
    const int refused = WrongOpensInChildren(8, 4000, [&] {
        int wrong = 0;
        for (int i = 0; i < 4; ++i) {
            HANDLE lone = open(GENERIC_READ, SRW);
            wrong += lone == INVALID_HANDLE_VALUE;
            CloseHandle(lone);
        }
        HANDLE a = open(GENERIC_READ, SRW);
        HANDLE b = open(GENERIC_WRITE, SRW);
        wrong += (a == INVALID_HANDLE_VALUE) + (b == INVALID_HANDLE_VALUE);
        CloseHandle(b);
        FILE* f = plat_fopen("contended", "rb");
        wrong += f == nullptr;
        CloseHandle(a);
        if (f) std::fclose(f);
        HMMIO mm = mmioOpen(const_cast<char*>("contended"), nullptr, MMIO_READ | MMIO_DENYNONE);
        wrong += mm == nullptr;
        if (mm) mmioClose(mm, 0);
        return wrong;
    });
    EXPECT_EQ(refused, 0) << "compatible opens refused";

    // One held open that refuses writes: every writer is refused, every
    // reader that shares reads let through, while others come and go.
    HANDLE held = open(GENERIC_READ, FILE_SHARE_READ);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    const int wrong = WrongOpensInChildren(8, 2000, [&] {
        int wrong = 0;
        HANDLE reader = open(GENERIC_READ, SRW);
        wrong += reader == INVALID_HANDLE_VALUE;
        SetLastError(NO_ERROR);
        HANDLE writer = open(GENERIC_WRITE, SRW);
        wrong += writer != INVALID_HANDLE_VALUE || GetLastError() != ERROR_SHARING_VIOLATION;
        FILE* f = plat_fopen("contended", "r+b");
        wrong += f != nullptr;
        if (f) std::fclose(f);
        if (writer != INVALID_HANDLE_VALUE) CloseHandle(writer);
        CloseHandle(reader);
        return wrong;
    });
    EXPECT_EQ(wrong, 0) << "opens that went the wrong way";
    CloseHandle(held);
    EXPECT_EQ(Get("contended"), "shared bytes");
}

// The descriptors a process has open.
int OpenDescriptors()
{
    int n = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator("/proc/self/fd")) ++n;
    return n;
}

// An open of a file holds its own descriptor and no other: its share mode
// is kept in the share file of its device, which the process opens once.
TEST_F(Files, AnOpenHoldsOneDescriptor)
{
    std::vector<std::string> names;
    for (int i = 0; i < 40; ++i) {
        names.push_back("file" + std::to_string(i));
        Put(names.back(), "x");
    }
    HANDLE first = CreateFile("file0", GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(first, INVALID_HANDLE_VALUE);
    const int before = OpenDescriptors();
    std::vector<HANDLE> held;
    for (const std::string& name : names)
        for (int twice = 0; twice < 2; ++twice) {
            held.push_back(
                CreateFile(name.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr));
            EXPECT_NE(held.back(), INVALID_HANDLE_VALUE) << name;
        }
    EXPECT_EQ(OpenDescriptors() - before, int(held.size()));
    for (HANDLE h : held) CloseHandle(h);
    CloseHandle(first);
}

// The other opens by name take part as the run-time library's and the old
// calls' do: streams and the compatibility mode share reads and writes, the
// OF_SHARE_ bits say the rest. A refused open that would have cut the file
// leaves it whole.
TEST_F(Files, EveryOpenByNameKeepsAShareMode)
{
    Put("held", "whole");
    HANDLE held = CreateFile("held", GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    OFSTRUCT of{};
    const struct {
        const char* what;
        std::function<bool()> opens;
    } refused[] = {
        {"_lopen", [] { return _lopen("held", OF_READ) != HFILE_ERROR; }},
        {"_lcreat", [] { return _lcreat("held", 0) != HFILE_ERROR; }},
        {"OpenFile", [&of] { return OpenFile("held", &of, OF_READ | OF_SHARE_DENY_NONE) != HFILE_ERROR; }},
        {"OpenFile OF_CREATE", [&of] { return OpenFile("held", &of, OF_CREATE) != HFILE_ERROR; }},
        {"OpenFile OF_EXIST", [&of] { return OpenFile("held", &of, OF_EXIST) != HFILE_ERROR; }},
        {"plat_fopen rb", [] { return plat_fopen("held", "rb") != nullptr; }},
        {"plat_fopen wb", [] { return plat_fopen("held", "wb") != nullptr; }},
        {"CreateFile CREATE_ALWAYS",
         [] {
             return CreateFile("held", GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                               CREATE_ALWAYS, 0, nullptr) != INVALID_HANDLE_VALUE;
         }},
        {"CopyFile", [] { return CopyFile("held", "copy", FALSE) != FALSE; }},
    };
    for (const auto& r : refused) {
        SetLastError(NO_ERROR);
        EXPECT_FALSE(r.opens()) << r.what;
        EXPECT_EQ(GetLastError(), DWORD(ERROR_SHARING_VIOLATION)) << r.what;
        EXPECT_EQ(Get("held"), "whole") << r.what;
    }
    EXPECT_FALSE(Has("copy"));
    CloseHandle(held);

    // A compatibility-mode open and a stream share reads and writes...
    HFILE old = _lopen("held", OF_READWRITE);
    ASSERT_NE(old, HFILE_ERROR);
    FILE* stream = plat_fopen("held", "r+b");
    ASSERT_NE(stream, nullptr);
    std::fclose(stream);
    _lclose(old);
    // ... and an open that denies writes refuses a writer, not a reader.
    HFILE reader = OpenFile("held", &of, OF_READ | OF_SHARE_DENY_WRITE);
    ASSERT_NE(reader, HFILE_ERROR);
    EXPECT_EQ(plat_fopen("held", "ab"), nullptr);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_SHARING_VIOLATION));
    stream = plat_fopen("held", "rb");
    EXPECT_NE(stream, nullptr);
    if (stream) std::fclose(stream);
    _lclose(reader);
    EXPECT_EQ(Get("held"), "whole");
}

// A lock that another program holds on a file: a classic record lock, an
// open file description's lock or a whole-file flock, read or write, over
// the whole file or its first bytes. Held by a child process until the
// object goes.
class ForeignLock {
   public:
    enum Kind { kRecord, kDescription, kWholeFile };

    ForeignLock(const char* name, Kind kind, short type, off_t length)
    {
        int ready[2];
        if (pipe(ready) != 0 || pipe(release_) != 0) return;
        child_ = fork();
        if (child_ == 0) {
            close(release_[1]);
            const int fd = ::open(name, O_RDWR);
            struct flock lock {};
            lock.l_type = type;
            lock.l_whence = SEEK_SET;
            lock.l_len = length;
            const bool locked =
                fd >= 0 &&
                (kind == kWholeFile ? flock(fd, type == F_RDLCK ? LOCK_SH : LOCK_EX) == 0
                                    : fcntl(fd, kind == kRecord ? F_SETLK : F_OFD_SETLK, &lock) == 0);
            const char held = locked ? 'y' : 'n';
            if (write(ready[1], &held, 1) != 1) _exit(2);
            char c;
            while (read(release_[0], &c, 1) > 0) {
            }
            _exit(0);
        }
        close(ready[1]);
        close(release_[0]);
        char c = 0;
        held_ = child_ > 0 && read(ready[0], &c, 1) == 1 && c == 'y';
        close(ready[0]);
    }
    ~ForeignLock()
    {
        close(release_[1]);
        if (child_ > 0) waitpid(child_, nullptr, 0);
    }
    ForeignLock(const ForeignLock&) = delete;
    ForeignLock& operator=(const ForeignLock&) = delete;

    bool Held() const { return held_; }

   private:
    int release_[2] = {-1, -1};
    pid_t child_ = -1;
    bool held_ = false;
};

// Another program's locks on a file refuse none of the game's opens of it,
// for reading or writing, as byte-range locks refuse no open on Win32; nor
// do they stand in for the share check: while they are held, the game's
// own opens, the multimedia ones among them, still keep their share modes.
TEST_F(Files, AnotherProgramsLocksNeitherRefuseOpensNorTakeTheShareChecksPlace)
{
    const struct {
        const char* what;
        ForeignLock::Kind kind;
        short type;
        off_t length;  // 0: to the end of every file, however long
    } locks[] = {
        {"record read lock, whole file", ForeignLock::kRecord, F_RDLCK, 0},
        {"record write lock, whole file", ForeignLock::kRecord, F_WRLCK, 0},
        {"record read lock, first bytes", ForeignLock::kRecord, F_RDLCK, 4},
        {"record write lock, first bytes", ForeignLock::kRecord, F_WRLCK, 4},
        {"description read lock, whole file", ForeignLock::kDescription, F_RDLCK, 0},
        {"description write lock, whole file", ForeignLock::kDescription, F_WRLCK, 0},
        {"description write lock, first bytes", ForeignLock::kDescription, F_WRLCK, 4},
        {"shared flock", ForeignLock::kWholeFile, F_RDLCK, 0},
        {"exclusive flock", ForeignLock::kWholeFile, F_WRLCK, 0},
    };
    char name[] = "held";
    OFSTRUCT of{};
    auto opened = [](HANDLE h) {
        const bool ok = h != INVALID_HANDLE_VALUE;
        if (ok) CloseHandle(h);
        return ok;
    };
    auto lopened = [](HFILE f) {
        const bool ok = f != HFILE_ERROR;
        if (ok) _lclose(f);
        return ok;
    };
    auto mmioOpened = [](HMMIO h) {
        const bool ok = h != nullptr;
        if (ok) mmioClose(h, 0);
        return ok;
    };
    const struct {
        const char* what;
        std::function<bool()> opens;
    } opens[] = {
        {"CreateFile read",
         [&] {
             return opened(
                 CreateFile(name, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr));
         }},
        {"CreateFile write",
         [&] {
             return opened(
                 CreateFile(name, GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr));
         }},
        {"CreateFile read and write, unshared",
         [&] {
             return opened(
                 CreateFile(name, GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr));
         }},
        {"OpenFile", [&] { return lopened(OpenFile(name, &of, OF_READWRITE | OF_SHARE_EXCLUSIVE)); }},
        {"_lopen", [&] { return lopened(_lopen(name, OF_READ)); }},
        {"plat_fopen",
         [&] {
             FILE* f = plat_fopen(name, "r+b");
             if (f) std::fclose(f);
             return f != nullptr;
         }},
        {"mmioOpen", [&] { return mmioOpened(mmioOpen(name, nullptr, MMIO_READWRITE | MMIO_EXCLUSIVE)); }},
    };
    Put(name, "kept");
    for (const auto& l : locks) {
        ForeignLock lock(name, l.kind, l.type, l.length);
        ASSERT_TRUE(lock.Held()) << l.what;
        for (const auto& o : opens) EXPECT_TRUE(o.opens()) << l.what << ": " << o.what;

        // One open that shares nothing holds the file against every other.
        HANDLE first = CreateFile(name, GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
        EXPECT_NE(first, INVALID_HANDLE_VALUE) << l.what;
        for (const auto& o : opens) {
            SetLastError(NO_ERROR);
            EXPECT_FALSE(o.opens()) << l.what << ": " << o.what;
            EXPECT_EQ(GetLastError(), DWORD(ERROR_SHARING_VIOLATION)) << l.what << ": " << o.what;
        }
        CloseHandle(first);
        // And so does a multimedia open that shares nothing.
        HMMIO mm = mmioOpen(name, nullptr, MMIO_READ | MMIO_EXCLUSIVE);
        EXPECT_NE(mm, nullptr) << l.what;
        for (const auto& o : opens) EXPECT_FALSE(o.opens()) << l.what << ": " << o.what << " after mmioOpen";
        if (mm) mmioClose(mm, 0);
    }
    EXPECT_EQ(Get(name), "kept");
}

}  // namespace

namespace {

// A file its owner may not write (chmod 444) is read-only, as a file with
// the system's read-only attribute: every call that would write, replace
// or remove it fails with ERROR_ACCESS_DENIED and leaves it as it was, its
// bytes and its mode, whoever runs the program (the host lets its
// superuser do all of these, and anyone rename over a file in a folder
// they may write). It is still read, and its attribute says read-only.
TEST_F(Files, AReadOnlyFileIsNeitherWrittenNorReplacedNorRemoved)
{
    const auto readOnly = fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;
    const struct {
        const char* what;
        std::function<bool()> call;
    } calls[] = {
        {"CreateFile for writing",
         [] {
             HANDLE f = CreateFile("mine", GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
             return f != INVALID_HANDLE_VALUE && CloseHandle(f);
         }},
        {"CreateFile CREATE_ALWAYS",
         [] {
             HANDLE f = CreateFile("mine", GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
             return f != INVALID_HANDLE_VALUE && CloseHandle(f);
         }},
        {"CreateFile TRUNCATE_EXISTING",
         [] {
             HANDLE f = CreateFile("mine", GENERIC_WRITE, 0, nullptr, TRUNCATE_EXISTING, 0, nullptr);
             return f != INVALID_HANDLE_VALUE && CloseHandle(f);
         }},
        {"OpenFile OF_READWRITE",
         [] {
             OFSTRUCT of{};
             HFILE f = OpenFile("mine", &of, OF_READWRITE);
             return f != HFILE_ERROR && _lclose(f) == 0;
         }},
        {"OpenFile OF_CREATE",
         [] {
             OFSTRUCT of{};
             HFILE f = OpenFile("mine", &of, OF_CREATE);
             return f != HFILE_ERROR && _lclose(f) == 0;
         }},
        {"OpenFile OF_DELETE",
         [] {
             OFSTRUCT of{};
             return OpenFile("mine", &of, OF_DELETE) != HFILE_ERROR;
         }},
        {"_lopen for writing",
         [] {
             HFILE f = _lopen("mine", OF_WRITE);
             return f != HFILE_ERROR && _lclose(f) == 0;
         }},
        {"_lcreat",
         [] {
             HFILE f = _lcreat("mine", 0);
             return f != HFILE_ERROR && _lclose(f) == 0;
         }},
        {"fopen w",
         [] {
             FILE* f = plat_fopen("mine", "wb");
             return f && std::fclose(f) == 0;
         }},
        {"fopen a",
         [] {
             FILE* f = plat_fopen("mine", "ab");
             return f && std::fclose(f) == 0;
         }},
        {"fopen r+",
         [] {
             FILE* f = plat_fopen("mine", "r+b");
             return f && std::fclose(f) == 0;
         }},
        {"MoveFileEx replacing", [] { return MoveFileEx("other", "mine", MOVEFILE_REPLACE_EXISTING) != 0; }},
        {"MoveFileEx replacing, written through",
         [] { return MoveFileEx("other", "mine", MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0; }},
        {"CopyFile over it", [] { return CopyFile("other", "mine", FALSE) != 0; }},
        {"DeleteFile", [] { return DeleteFile("mine") != 0; }},
        {"WritePrivateProfileString",
         [] { return WritePrivateProfileString("Section", "key", "value", "mine") != 0; }},
    };
    for (const auto& c : calls) {
        SCOPED_TRACE(c.what);
        for (const auto& e : fs::directory_iterator(dir_)) fs::remove_all(e.path());
        Put("mine", "[Section]\r\nkey=mine\r\n");
        Put("other", "other");
        fs::permissions(dir_ / "mine", readOnly);
        SetLastError(NO_ERROR);
        EXPECT_FALSE(c.call());
        EXPECT_EQ(GetLastError(), DWORD(ERROR_ACCESS_DENIED));
        EXPECT_EQ(Get("mine"), "[Section]\r\nkey=mine\r\n");
        EXPECT_EQ(fs::status(dir_ / "mine").permissions(), readOnly);
        EXPECT_EQ(Get("other"), "other");
        EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 2);
    }
    EXPECT_EQ(GetFileAttributes("mine"), DWORD(FILE_ATTRIBUTE_READONLY));
    EXPECT_EQ(ReadByName("mine"), "[Section]\r\nkey=mine\r\n");
    char value[16] = "";
    GetPrivateProfileString("Section", "key", "", value, sizeof value, "mine");
    EXPECT_STREQ(value, "mine");
    // Its owner may write it once more: then it is a file like any other.
    fs::permissions(dir_ / "mine", fs::perms::owner_write, fs::perm_options::add);
    EXPECT_EQ(GetFileAttributes("mine"), DWORD(FILE_ATTRIBUTE_NORMAL));
    EXPECT_TRUE(MoveFileEx("other", "mine", MOVEFILE_REPLACE_EXISTING));
    EXPECT_EQ(Get("mine"), "other");
}

}  // namespace
