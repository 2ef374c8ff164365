/*
 * Tests the holmtar team-file calls: reading the roster and typed chunks, and replacing players
 * and resources, both by path and through a file the caller holds open with mmioOpen. Each fixture
 * test works on TEAM.TDF in a fresh per-process temporary directory. TearDown requires that no
 * global block is left alive, so every block a call hands out must be freed. Expected files are
 * built byte by byte with Le, Chunk and FormOf as RIFF forms, so comparisons against the file
 * follow the RIFF layout exactly.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <array>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "holmtar.h"
#include "plat/headless.h"

namespace fs = std::filesystem;

namespace {

using Record = std::array<char, TEAM_PLAYER_SIZE>;

// The name is copied into a zeroed record, at most 31 characters, so it ends in a NUL. The number
// is stored as two bytes in host order at TEAM_PLAYER_NUMBER_OFFSET.
Record Player(int16_t number, const char* name)
{
    Record r{};
    std::strncpy(r.data(), name, 31);
    std::memcpy(r.data() + TEAM_PLAYER_NUMBER_OFFSET, &number, 2);
    r[40] = char(number);  // something beyond the key that a change must carry
    return r;
}

const RosterPlayer* AsPlayer(const Record& r)
{
    return reinterpret_cast<const RosterPlayer*>(r.data());
}

// The block comes back unlocked and filled with `fill`, and the caller frees it. For example,
// Block(672, 'T') is the smallest TEXT chunk the library accepts.
HGLOBAL Block(size_t size, char fill)
{
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, size);
    std::memset(GlobalLock(h), fill, size);
    GlobalUnlock(h);
    return h;
}

std::vector<char> Contents(HGLOBAL h)
{
    const char* p = static_cast<const char*>(GlobalLock(h));
    std::vector<char> v(p, p + GlobalSize(h));
    GlobalUnlock(h);
    return v;
}

// `count` starts at -1, so the check that a null roster reports 0 catches a call that leaves the
// count untouched. A non-null block must be exactly count records long; it is copied out and freed
// here.
std::vector<Record> Roster(HMMIO h, const char* path)
{
    int count = -1;
    HGLOBAL block = TeamGetRoster(h, path, &count);
    std::vector<Record> out;
    if (!block) {
        EXPECT_EQ(count, 0);
        return out;
    }
    EXPECT_EQ(GlobalSize(block), size_t(count) * TEAM_PLAYER_SIZE);
    std::vector<char> bytes = Contents(block);
    for (int i = 0; i < count; ++i) std::memcpy(out.emplace_back().data(), bytes.data() + i * TEAM_PLAYER_SIZE, TEAM_PLAYER_SIZE);
    GlobalFree(block);
    return out;
}

class Holmtar : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The process id keeps concurrent test processes apart, and remove_all clears anything
        // left by an earlier run.
        dir_ = fs::temp_directory_path() / ("holmtar_test_" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        path_ = (dir_ / "TEAM.TDF").string();
    }
    void TearDown() override
    {
        fs::remove_all(dir_);
        // Every block from GlobalAlloc or from the library must have been passed to GlobalFree by
        // now, failures included.
        EXPECT_TRUE(Headless::LiveBlocks().empty());
    }
    std::vector<char> FileBytes() const
    {
        std::ifstream in(path_, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    void WriteFile(const std::string& bytes) const { std::ofstream(path_, std::ios::binary) << bytes; }

    // A team of three players and a "TEXT" and "DPTH" chunk, made by the calls.
    void MakeTeam()
    {
        // The file does not exist yet, so the first TeamModifyPlayer call creates the team and the
        // next two add to it.
        for (auto [n, name] : {std::pair{7, "A. Seven"}, {12, "B. Twelve"}, {88, "C. Eighty"}})
            ASSERT_TRUE(TeamModifyPlayer(nullptr, path_.c_str(), AsPlayer(Player(int16_t(n), name))));
        HGLOBAL text = Block(672, 'T');
        HGLOBAL depth = Block(146, 'D');
        ASSERT_TRUE(TeamModifyResource(nullptr, path_.c_str(), "TEXT", text));
        ASSERT_TRUE(TeamModifyResource(nullptr, path_.c_str(), "DPTH", depth));
        // The library does not keep the caller's blocks, so they are freed here.
        GlobalFree(text);
        GlobalFree(depth);
    }

    fs::path dir_;
    std::string path_;
};

// Le writes a 4-byte little-endian value, e.g. Le(672) gives the bytes A0 02 00 00.
std::string Le(DWORD v)
{
    return {char(v), char(v >> 8), char(v >> 16), char(v >> 24)};
}

// An odd-sized chunk gets one pad byte that its size field leaves out, e.g. 5 data bytes make a
// 14-byte chunk whose size field still says 5.
std::string Chunk(const char* id, const std::string& data)
{
    return std::string(id, 4) + Le(DWORD(data.size())) + data + (data.size() & 1 ? std::string(1, '\0') : "");
}

// The form's size counts the 4-byte type and the chunks, not the 8-byte "RIFF"+size header.
std::string FormOf(const std::string& chunks, const char* type = "TEAM")
{
    return "RIFF" + Le(DWORD(4 + chunks.size())) + type + chunks;
}

TEST_F(Holmtar, FilesThatAreNotTeamsGiveNothing)
{
    // The cases are a non-TEAM form, a roster two bytes over a whole number of records, a cut-off
    // file, and a form size beyond the file's end. The cut at byte 40 leaves 20 bytes of the
    // roster's data (40 minus 12 bytes of form header and 8 of chunk header), less than the one
    // record it claims.
    const std::string record(TEAM_PLAYER_SIZE, 'r');
    struct Case {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"other form", FormOf(Chunk("ROST", record), "WAVE")},
        {"roster of part records", FormOf(Chunk("ROST", record + "xx"))},
        {"chunk past the form", FormOf(Chunk("ROST", record)).substr(0, 40)},
        {"form size past the file", "RIFF" + Le(5000) + "TEAM" + Chunk("ROST", record)},
    };
    for (const Case& c : cases) {
        WriteFile(c.bytes);
        int count = -1;
        EXPECT_EQ(TeamGetRoster(nullptr, path_.c_str(), &count), nullptr) << c.what;
        EXPECT_EQ(count, 0) << c.what;
        EXPECT_EQ(TeamFetchChunk(nullptr, path_.c_str(), "TEXT"), nullptr) << c.what;
        // Nor is such a file ever overwritten.
        EXPECT_FALSE(TeamModifyPlayer(nullptr, path_.c_str(), AsPlayer(Player(1, "X")))) << c.what;
        // A refused change must leave the file exactly as it was.
        EXPECT_EQ(FileBytes(), std::vector<char>(c.bytes.begin(), c.bytes.end())) << c.what;
    }
    // An empty file reads as no team, and holding nothing it may become one.
    WriteFile("");
    int count = -1;
    EXPECT_EQ(TeamGetRoster(nullptr, path_.c_str(), &count), nullptr);
    EXPECT_TRUE(TeamModifyPlayer(nullptr, path_.c_str(), AsPlayer(Player(1, "X"))));
    EXPECT_EQ(Roster(nullptr, path_.c_str()).size(), 1u);

    // A missing file and a null path both read as nothing.
    EXPECT_EQ(TeamGetRoster(nullptr, (dir_ / "NONE.TDF").c_str(), &count), nullptr);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(TeamGetRoster(nullptr, nullptr, &count), nullptr);
}

TEST_F(Holmtar, ChunksShorterThanTheirTypeNeedsAreRefused)
{
    WriteFile(FormOf(Chunk("TEXT", std::string(100, 't')) + Chunk("STRT", "")));
    EXPECT_EQ(TeamFetchChunk(nullptr, path_.c_str(), "TEXT"), nullptr);
    HGLOBAL strt = TeamFetchChunk(nullptr, path_.c_str(), "STRT");
    EXPECT_EQ(strt, nullptr);  // empty: nothing to hand out
    // Type names must match a known chunk exactly, in case and length. ROST is reached only
    // through the roster calls, not as a chunk.
    for (const char* type : {"ROST", "TEX", "TEXTS", "text", ""})
        EXPECT_EQ(TeamFetchChunk(nullptr, path_.c_str(), type), nullptr) << type;

    HGLOBAL small = Block(671, 's');
    // 671 is one byte short of the TEXT minimum, and ABCD is not a known type, so both changes are
    // refused.
    EXPECT_FALSE(TeamModifyResource(nullptr, path_.c_str(), "TEXT", small));
    EXPECT_FALSE(TeamModifyResource(nullptr, path_.c_str(), "ABCD", small));
    GlobalFree(small);
}

TEST_F(Holmtar, ChangingOnePlayerLeavesTheOthersAsTheyWere)
{
    MakeTeam();
    std::vector<Record> before = Roster(nullptr, path_.c_str());
    ASSERT_EQ(before.size(), 3u);
    EXPECT_STREQ(before[1].data(), "B. Twelve");

    // From here on the calls pass the open handle with a null path.
    HMMIO h = mmioOpen(path_.data(), nullptr, MMIO_READWRITE);
    ASSERT_NE(h, nullptr);
    Record changed = Player(12, "B. Changed");
    // Byte 60 lies past the name and the key, so only a change that replaces the whole record
    // passes the comparison below.
    changed[60] = 99;
    ASSERT_TRUE(TeamModifyPlayer(h, nullptr, AsPlayer(changed)));
    // The caller's open file sees the change at once.
    std::vector<Record> through = Roster(h, nullptr);
    ASSERT_EQ(mmioClose(h, 0), 0u);

    std::vector<Record> after = Roster(nullptr, path_.c_str());
    // The change made through the handle must be what reaches the disk when the handle is closed.
    EXPECT_EQ(through, after);
    ASSERT_EQ(after.size(), 3u);
    EXPECT_EQ(after[0], before[0]);
    EXPECT_EQ(after[1], changed);
    EXPECT_EQ(after[2], before[2]);
    HGLOBAL text = TeamFetchChunk(nullptr, path_.c_str(), "TEXT");
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(Contents(text), std::vector<char>(672, 'T'));
    GlobalFree(text);
}

TEST_F(Holmtar, ReplacedChunksReadBackWholeAtAnySize)
{
    MakeTeam();
    HMMIO h = mmioOpen(path_.data(), nullptr, MMIO_READWRITE);
    ASSERT_NE(h, nullptr);
    // The sizes exercise growing the chunk, an odd size that needs a pad byte, the exact minimum,
    // and a final odd size that is left in the file. Each size gets its own fill byte, e.g. 5000 %
    // 26 = 8 gives 'i'.
    for (size_t size : {size_t(5000), size_t(673), size_t(672), size_t(4001)}) {
        HGLOBAL mine = Block(size, char('a' + size % 26));
        ASSERT_TRUE(TeamModifyResource(h, nullptr, "TEXT", mine));
        HGLOBAL got = TeamFetchChunk(h, nullptr, "TEXT");
        ASSERT_NE(got, nullptr);
        EXPECT_EQ(Contents(got), Contents(mine)) << size;
        // The caller's block is still the caller's, unlocked and whole.
        EXPECT_EQ(GlobalFlags(mine) & GMEM_LOCKCOUNT, 0u);
        GlobalFree(got);
        GlobalFree(mine);
    }
    // No block: no change.
    EXPECT_TRUE(TeamModifyResource(h, nullptr, "DPTH", nullptr));
    ASSERT_EQ(mmioClose(h, 0), 0u);

    HGLOBAL text = TeamFetchChunk(nullptr, path_.c_str(), "TEXT");
    HGLOBAL depth = TeamFetchChunk(nullptr, path_.c_str(), "DPTH");
    ASSERT_NE(text, nullptr);
    ASSERT_NE(depth, nullptr);
    // Only the last replacement, 4001 bytes, is left in the file.
    EXPECT_EQ(Contents(text), std::vector<char>(4001, char('a' + 4001 % 26)));
    EXPECT_EQ(Contents(depth), std::vector<char>(146, 'D'));
    EXPECT_EQ(Roster(nullptr, path_.c_str()).size(), 3u);
    GlobalFree(text);
    GlobalFree(depth);
}

TEST_F(Holmtar, AnOpenFileIsChangedOnDiskOnlyWhenClosed)
{
    MakeTeam();
    std::vector<char> saved = FileBytes();
    HMMIO h = mmioOpen(path_.data(), nullptr, MMIO_READWRITE);
    ASSERT_NE(h, nullptr);
    ASSERT_TRUE(TeamModifyPlayer(h, nullptr, AsPlayer(Player(7, "Z. Late"))));
    HGLOBAL big = Block(3000, 'b');
    // IMAG was not in the team, so this adds a chunk rather than replacing one.
    ASSERT_TRUE(TeamModifyResource(h, nullptr, "IMAG", big));
    GlobalFree(big);
    // While the handle is open, the file on disk keeps its old bytes; the changes reach it at
    // mmioClose.
    EXPECT_EQ(FileBytes(), saved);
    ASSERT_EQ(mmioClose(h, 0), 0u);
    EXPECT_NE(FileBytes(), saved);
    EXPECT_STREQ(Roster(nullptr, path_.c_str())[0].data(), "Z. Late");
}

TEST_F(Holmtar, WritingThroughAPathLeavesExactlyTheForm)
{
    MakeTeam();
    std::vector<char> bytes = FileBytes();
    // The roster comes first, with the records in the order they were added, followed by TEXT and
    // DPTH. The file holds nothing after the form.
    std::string expected = FormOf(Chunk("ROST", std::string(Player(7, "A. Seven").data(), TEAM_PLAYER_SIZE) +
                                                    std::string(Player(12, "B. Twelve").data(), TEAM_PLAYER_SIZE) +
                                                    std::string(Player(88, "C. Eighty").data(), TEAM_PLAYER_SIZE)) +
                                  Chunk("TEXT", std::string(672, 'T')) + Chunk("DPTH", std::string(146, 'D')));
    EXPECT_EQ(bytes, std::vector<char>(expected.begin(), expected.end()));
}

TEST_F(Holmtar, AListChunkIsKeptByteForByteThroughEveryWrite)
{
    // A team whose last chunk is a "LIST" form of its own.
    fs::copy_file("tests/data/list_last.TDF", path_, fs::copy_options::overwrite_existing);
    const std::vector<char> original = FileBytes();
    // The file's last 34 bytes are its LIST chunk. They must come through both changes unaltered
    // and still at the end of the file.
    const std::string list(original.end() - 34, original.end());
    ASSERT_EQ(list.substr(0, 4), "LIST");

    ASSERT_TRUE(TeamModifyPlayer(nullptr, path_.c_str(), AsPlayer(Player(21, "R. Changed"))));
    ASSERT_TRUE(TeamModifyPlayer(nullptr, path_.c_str(), AsPlayer(Player(30, "S. Added"))));
    std::vector<char> bytes = FileBytes();
    EXPECT_EQ(std::string(bytes.end() - 34, bytes.end()), list);
    std::vector<Record> roster = Roster(nullptr, path_.c_str());
    ASSERT_EQ(roster.size(), 2u);
    // After the two changes the roster holds two records, and the first is the changed player 21.
    EXPECT_EQ(roster[0], Player(21, "R. Changed"));
}

TEST(HolmtarModule, ExportsAreFoundByNameAndOrdinal)
{
    HMODULE module = LoadLibrary("HOLMTAR.DLL");
    ASSERT_NE(module, nullptr);
    struct {
        int ordinal;
        const char* name;
        void* function;
    } exports[] = {
        {1, "TeamGetRoster", reinterpret_cast<void*>(&TeamGetRoster)},
        {2, "TeamFetchChunk", reinterpret_cast<void*>(&TeamFetchChunk)},
        {3, "TeamModifyPlayer", reinterpret_cast<void*>(&TeamModifyPlayer)},
        {4, "TeamModifyResource", reinterpret_cast<void*>(&TeamModifyResource)},
    };
    for (auto e : exports) {
        // Each export must be found both by ordinal (1 to 4) and by name, and both lookups must
        // give the same address as the function linked into the test.
        EXPECT_EQ(reinterpret_cast<void*>(GetProcAddress(module, MAKEINTRESOURCE(e.ordinal))), e.function) << e.name;
        EXPECT_EQ(reinterpret_cast<void*>(GetProcAddress(module, e.name)), e.function) << e.name;
    }
    // No export is found under ordinal 5, one past the last.
    EXPECT_EQ(GetProcAddress(module, MAKEINTRESOURCE(5)), nullptr);
    FreeLibrary(module);
}

}  // namespace
