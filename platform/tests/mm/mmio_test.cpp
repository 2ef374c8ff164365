#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "plat/headless.h"
#include "plat/kernel.h"
#include "plat/mmsystem.h"

namespace fs = std::filesystem;

namespace {

class Mmio : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir_ = fs::temp_directory_path() / ("mmio_test_" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    std::string Path(const char* name) const { return (dir_ / name).string(); }
    std::vector<char> Bytes(const char* name) const
    {
        std::ifstream in(dir_ / name, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    void Put(const char* name, const std::string& bytes) const
    {
        std::ofstream(dir_ / name, std::ios::binary) << bytes;
    }

    fs::path dir_;
};

std::string Le(DWORD v)
{
    return {char(v), char(v >> 8), char(v >> 16), char(v >> 24)};
}

// "RIFF" form "TEST" with an odd-sized chunk "abcd" (3 bytes, one pad byte)
// and a chunk "efgh" of 2 bytes.
const std::string kForm = "RIFF" + Le(4 + 12 + 10) + "TEST" + "abcd" + Le(3) + std::string("xyz\0", 4) +
                          "efgh" + Le(2) + "pq";

TEST_F(Mmio, CreatedChunksGetTheirSizesAndPadding)
{
    std::string path = Path("new.riff");
    HMMIO h = mmioOpen(path.data(), nullptr, MMIO_CREATE | MMIO_WRITE);
    ASSERT_NE(h, nullptr);
    MMCKINFO form{};
    form.fccType = mmioFOURCC('T', 'E', 'S', 'T');
    ASSERT_EQ(mmioCreateChunk(h, &form, MMIO_CREATERIFF), 0u);
    MMCKINFO ck{};
    ck.ckid = mmioFOURCC('a', 'b', 'c', 'd');
    ASSERT_EQ(mmioCreateChunk(h, &ck, 0), 0u);
    EXPECT_EQ(mmioWrite(h, "xyz", 3), 3);
    ASSERT_EQ(mmioAscend(h, &ck, 0), 0u);
    EXPECT_EQ(ck.cksize, 3u);
    ck = {};
    ck.ckid = mmioStringToFOURCC("efgh", 0);
    ASSERT_EQ(mmioCreateChunk(h, &ck, 0), 0u);
    EXPECT_EQ(mmioWrite(h, "pq", 2), 2);
    ASSERT_EQ(mmioAscend(h, &ck, 0), 0u);
    ASSERT_EQ(mmioAscend(h, &form, 0), 0u);
    ASSERT_EQ(mmioClose(h, 0), 0u);

    EXPECT_EQ(Bytes("new.riff"), std::vector<char>(kForm.begin(), kForm.end()));
}

TEST_F(Mmio, DescendFindsChunksPastOddSizedOnesAndStopsAtTheParent)
{
    Put("a.riff", kForm + "zzzz" + Le(0));  // a chunk after the form
    std::string path = Path("a.riff");
    HMMIO h = mmioOpen(path.data(), nullptr, MMIO_READ);
    ASSERT_NE(h, nullptr);
    MMCKINFO form{};
    form.fccType = mmioFOURCC('T', 'E', 'S', 'T');
    ASSERT_EQ(mmioDescend(h, &form, nullptr, MMIO_FINDRIFF), 0u);
    EXPECT_EQ(form.cksize, 26u);
    EXPECT_EQ(mmioSeek(h, 0, SEEK_CUR), 12);

    MMCKINFO ck{};
    ck.ckid = mmioFOURCC('e', 'f', 'g', 'h');
    ASSERT_EQ(mmioDescend(h, &ck, &form, MMIO_FINDCHUNK), 0u);
    char data[2] = {};
    EXPECT_EQ(mmioRead(h, data, 2), 2);
    EXPECT_EQ(std::string(data, 2), "pq");

    mmioSeek(h, 12, SEEK_SET);
    ck.ckid = mmioFOURCC('z', 'z', 'z', 'z');
    EXPECT_EQ(mmioDescend(h, &ck, &form, MMIO_FINDCHUNK), UINT(MMIOERR_CHUNKNOTFOUND));
    EXPECT_EQ(mmioClose(h, 0), 0u);
}

TEST_F(Mmio, MalformedFilesGiveChunkNotFound)
{
    const std::string cases[] = {
        "",                                     // empty
        "RIFF" + Le(4),                         // header cut short
        "RIFF" + Le(0xFFFFFFF0u) + "TEST",      // size running past the end wraps nothing
        "LIST" + Le(4) + "TEST",                // wrong kind of form
    };
    for (const std::string& bytes : cases) {
        Put("bad.riff", bytes);
        std::string path = Path("bad.riff");
        HMMIO h = mmioOpen(path.data(), nullptr, MMIO_READ);
        ASSERT_NE(h, nullptr);
        MMCKINFO form{};
        form.fccType = mmioFOURCC('T', 'E', 'S', 'T');
        MMRESULT r = mmioDescend(h, &form, nullptr, MMIO_FINDRIFF);
        if (r == 0) {
            MMCKINFO ck{};
            EXPECT_EQ(mmioDescend(h, &ck, &form, 0), UINT(MMIOERR_CHUNKNOTFOUND)) << bytes.size();
        } else {
            EXPECT_EQ(r, UINT(MMIOERR_CHUNKNOTFOUND)) << bytes.size();
        }
        mmioClose(h, 0);
    }
}

TEST_F(Mmio, WritesReachTheDiskWholeAtFlushOrClose)
{
    Put("data.bin", "old contents");
    std::string path = Path("data.bin");
    HMMIO h = mmioOpen(path.data(), nullptr, MMIO_READWRITE);
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(mmioWrite(h, "NEW", 3), 3);
    EXPECT_EQ(std::string(Bytes("data.bin").data(), 12), "old contents");

    EXPECT_EQ(mmioFlush(h, 0), 0u);
    EXPECT_EQ(std::string(Bytes("data.bin").data(), 12), "NEW contents");
    EXPECT_EQ(mmioWrite(h, "!", 1), 1);
    EXPECT_EQ(mmioClose(h, 0), 0u);
    EXPECT_EQ(std::string(Bytes("data.bin").data(), 12), "NEW!contents");

    // Nothing but the file itself is left in the directory.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 1);
}

TEST_F(Mmio, NamesFollowTheKernelRules)
{
    Put("lower.bin", "abc");
    std::string upper = Path("LOWER.BIN");
    HMMIO h = mmioOpen(upper.data(), nullptr, MMIO_READWRITE);
    ASSERT_NE(h, nullptr);
    mmioSeek(h, 0, SEEK_END);
    EXPECT_EQ(mmioWrite(h, "d", 1), 1);
    EXPECT_EQ(mmioClose(h, 0), 0u);
    // The existing file is rewritten, not joined by a second one.
    EXPECT_EQ(Bytes("lower.bin"), (std::vector<char>{'a', 'b', 'c', 'd'}));
    EXPECT_FALSE(fs::exists(dir_ / "LOWER.BIN"));
}

TEST_F(Mmio, ByteReadsThroughTheInfoBufferCrossRefills)
{
    Put("count.bin", "0123456789");
    std::string path = Path("count.bin");
    MMIOINFO open{};
    open.cchBuffer = 4;
    HMMIO h = mmioOpen(path.data(), &open, MMIO_READ | MMIO_ALLOCBUF);
    ASSERT_NE(h, nullptr);
    mmioSeek(h, 1, SEEK_SET);
    MMIOINFO info{};
    ASSERT_EQ(mmioGetInfo(h, &info, 0), 0u);
    std::string got;
    for (int i = 0; i < 7; ++i) {
        if (info.pchNext == info.pchEndRead) {
            ASSERT_EQ(mmioAdvance(h, &info, MMIO_READ), 0u);
        }
        ASSERT_LT(info.pchNext, info.pchEndRead);
        got += *info.pchNext++;
    }
    EXPECT_EQ(got, "1234567");
    ASSERT_EQ(mmioSetInfo(h, &info, 0), 0u);
    EXPECT_EQ(mmioSeek(h, 0, SEEK_CUR), 8);
    // At the end a refill gives an empty buffer, not an error.
    mmioSeek(h, 0, SEEK_END);
    ASSERT_EQ(mmioGetInfo(h, &info, 0), 0u);
    EXPECT_EQ(info.pchNext, info.pchEndRead);
    EXPECT_EQ(mmioClose(h, 0), 0u);
}

TEST_F(Mmio, RefusesWhatItCannotDo)
{
    std::string missing = Path("missing.bin");
    MMIOINFO info{};
    EXPECT_EQ(mmioOpen(missing.data(), &info, MMIO_READ), nullptr);
    EXPECT_EQ(info.wErrorRet, UINT(MMIOERR_FILENOTFOUND));

    Put("ro.bin", "abc");
    std::string path = Path("ro.bin");
    HMMIO h = mmioOpen(path.data(), nullptr, MMIO_READ);
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(mmioWrite(h, "x", 1), -1);
    EXPECT_EQ(mmioSeek(h, -1, SEEK_SET), -1);
    EXPECT_EQ(mmioClose(h, 0), 0u);

    EXPECT_EQ(mmioRead(h, info.pchBuffer, 0), -1);  // closed handle
    EXPECT_EQ(mmioClose(HMMIO(0x1234), 0), UINT(MMIOERR_CANNOTCLOSE));
}

// A failed open or close leaves the system's reason as the last error, for
// the caller to tell: a folder of the name, a missing file, a full disk.
TEST_F(Mmio, AFailedOpenOrCloseSaysWhy)
{
    fs::create_directories(dir_ / "folder.bin");
    const struct {
        const char* name;
        DWORD error;
    } opens[] = {{"folder.bin", ERROR_ACCESS_DENIED}, {"missing.bin", ERROR_FILE_NOT_FOUND}};
    for (const auto& c : opens) {
        std::string path = Path(c.name);
        SetLastError(NO_ERROR);
        EXPECT_EQ(mmioOpen(path.data(), nullptr, MMIO_READWRITE), nullptr) << c.name;
        EXPECT_EQ(GetLastError(), c.error) << c.name;
    }

    Put("data.bin", "old");
    std::string path = Path("data.bin");
    HMMIO h = mmioOpen(path.data(), nullptr, MMIO_READWRITE);
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(mmioWrite(h, "new and longer", 14), 14);
    Headless::LimitFileSize(4);
    SetLastError(NO_ERROR);
    EXPECT_EQ(mmioClose(h, 0), UINT(MMIOERR_CANNOTWRITE));
    const DWORD error = GetLastError();
    Headless::LimitFileSize(0);
    EXPECT_EQ(error, DWORD(ERROR_DISK_FULL));
    EXPECT_EQ(std::string(Bytes("data.bin").data(), 3), "old");
}

// An mmio open keeps a share mode from mmioOpen to mmioClose, as the
// kernel's opens do, by its MMIO_DENY* bits (none: it shares reads and
// writes); the file that a flush writes in the old one's place keeps it.
TEST_F(Mmio, AnOpenKeepsItsShareModeUntilClosedAcrossARewrite)
{
    Put("data.bin", "old");
    std::string path = Path("data.bin");
    auto opens = [&path](DWORD access, DWORD share) {
        HANDLE h = CreateFile(path.c_str(), access, share, nullptr, OPEN_EXISTING, 0, nullptr);
        if (h != INVALID_HANDLE_VALUE) CloseHandle(h);
        return h != INVALID_HANDLE_VALUE;
    };
    constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE;

    // A file held unshared refuses mmio opens, a creating one too.
    HANDLE held = CreateFile(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    for (DWORD flags : {DWORD(MMIO_READ), DWORD(MMIO_READWRITE), DWORD(MMIO_CREATE | MMIO_WRITE)}) {
        MMIOINFO info{};
        SetLastError(NO_ERROR);
        EXPECT_EQ(mmioOpen(path.data(), &info, flags), nullptr) << flags;
        EXPECT_EQ(info.wErrorRet, UINT(MMIOERR_SHARINGVIOLATION)) << flags;
        EXPECT_EQ(GetLastError(), DWORD(ERROR_SHARING_VIOLATION)) << flags;
    }
    CloseHandle(held);
    EXPECT_EQ(std::string(Bytes("data.bin").data(), 3), "old");

    HMMIO h = mmioOpen(path.data(), nullptr, MMIO_READWRITE);
    ASSERT_NE(h, nullptr);
    EXPECT_TRUE(opens(GENERIC_READ | GENERIC_WRITE, kShareAll));
    EXPECT_FALSE(opens(GENERIC_READ, FILE_SHARE_READ));  // it writes
    EXPECT_EQ(mmioWrite(h, "new", 3), 3);
    EXPECT_EQ(mmioFlush(h, 0), 0u);
    EXPECT_EQ(std::string(Bytes("data.bin").data(), 3), "new");
    EXPECT_FALSE(opens(GENERIC_READ, FILE_SHARE_READ));
    EXPECT_EQ(mmioClose(h, 0), 0u);
    EXPECT_TRUE(opens(GENERIC_READ, FILE_SHARE_READ));

    h = mmioOpen(path.data(), nullptr, MMIO_READ | MMIO_DENYWRITE);
    ASSERT_NE(h, nullptr);
    EXPECT_TRUE(opens(GENERIC_READ, kShareAll));
    EXPECT_FALSE(opens(GENERIC_WRITE, kShareAll));
    EXPECT_EQ(mmioClose(h, 0), 0u);
    EXPECT_TRUE(opens(GENERIC_WRITE, kShareAll));
}

}  // namespace

namespace {

// A file its owner keeps read-only (chmod 444) is not opened to be written
// or made anew, by whoever runs the program: the open fails as the system's
// does (MMIOERR_ACCESSDENIED, last error ERROR_ACCESS_DENIED) and the file
// keeps its bytes and its mode; it is still read. A file that may be
// written keeps its own mode when a close puts its new bytes in place.
TEST_F(Mmio, AReadOnlyFileIsNotOpenedForWritingAndARewrittenFileKeepsItsMode)
{
    const auto readOnly = fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;
    Put("mine.bin", "mine");
    fs::permissions(Path("mine.bin"), readOnly);
    std::string path = Path("mine.bin");
    for (DWORD flags : {DWORD(MMIO_READWRITE), DWORD(MMIO_WRITE), DWORD(MMIO_CREATE | MMIO_WRITE)}) {
        MMIOINFO info{};
        SetLastError(NO_ERROR);
        EXPECT_EQ(mmioOpen(path.data(), &info, flags), nullptr) << flags;
        EXPECT_EQ(info.wErrorRet, UINT(MMIOERR_ACCESSDENIED)) << flags;
        EXPECT_EQ(GetLastError(), DWORD(ERROR_ACCESS_DENIED)) << flags;
    }
    EXPECT_EQ(std::string(Bytes("mine.bin").data(), 4), "mine");
    EXPECT_EQ(fs::status(Path("mine.bin")).permissions(), readOnly);
    HMMIO h = mmioOpen(path.data(), nullptr, MMIO_READ);
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(mmioClose(h, 0), 0u);

    Put("shared.bin", "old");
    const auto shared = fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                        fs::perms::group_write | fs::perms::others_read;
    fs::permissions(Path("shared.bin"), shared);
    std::string other = Path("shared.bin");
    h = mmioOpen(other.data(), nullptr, MMIO_READWRITE);
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(mmioWrite(h, "NEW", 3), 3);
    EXPECT_EQ(mmioClose(h, 0), 0u);
    EXPECT_EQ(std::string(Bytes("shared.bin").data(), 3), "NEW");
    EXPECT_EQ(fs::status(Path("shared.bin")).permissions(), shared);
}

}  // namespace
