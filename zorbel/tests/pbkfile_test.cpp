// The bytes a playbook file holds after each kind of change.
#include "pbk_fixture.h"

using namespace pbktest;

namespace {

// A fixture object, and so a TempDir, is built for each test. path names the playbook file that
// the test makes inside it.
class PbkFileTest : public ::testing::Test {
protected:
    TempDir dir;
    std::string path = dir.File("Test.PBK");
};

TEST_F(PbkFileTest, NewPlaybook_IsTheBareHeader)
{
    PBK_REF* ref = NewPlaybook(path.c_str(), "Alpha");
    ASSERT_NE(ref, nullptr);
    Bytes file = ReadBytes(path);
    // A new playbook is only the 104-byte header. The name sits at offset 0 and byte 84 holds 104
    // (0x68), the directory offset pointing just past the header. Every other byte is zero.
    ASSERT_EQ(file.size(), 104u);
    Bytes expected(104, 0);
    std::memcpy(expected.data(), "Alpha", 5);
    expected[84] = 0x68;
    EXPECT_EQ(file, expected);
    EXPECT_EQ(ref->plList[0], nullptr);
    EXPECT_EQ(ref->nPlays[0] + ref->nPlays[1] + ref->nForms[0] + ref->nForms[1], 0);
    // hFile of -1 shows that no descriptor stays open once NewPlaybook returns.
    EXPECT_EQ(ref->pControl->hFile, -1);
    ClosePlaybook(ref);
}

TEST_F(PbkFileTest, NewPlaybook_TruncatesAnOldFile)
{
    // An existing 5000-byte file is cut back to the bare header rather than overwritten in place.
    WriteBytes(path, Bytes(5000, 0x55));
    PBK_REF* ref = NewPlaybook(path.c_str(), "Beta");
    ASSERT_NE(ref, nullptr);
    EXPECT_EQ(ReadBytes(path).size(), 104u);
    ClosePlaybook(ref);
}

TEST_F(PbkFileTest, FirstPlay_RunThenDirectoryEndsTheFile)
{
    PBK_REF* ref = NewPlaybook(path.c_str(), "Alpha");
    // A 300-byte body makes a 392-byte play, implying a 92-byte head. It fits one 512-byte block,
    // so the file is 104 + 512 + one 12-byte directory entry = 628 bytes.
    Bytes play = RawPlay("Dive", 300);
    ASSERT_EQ(SavePlay(ref, nullptr, 0, AsPlay(play)), 0);

    Bytes file = ReadBytes(path);
    ASSERT_EQ(file.size(), 628u);
    PBK_HEADER hdr = HeaderOf(file);
    EXPECT_EQ(hdr.nDirectories, 1);
    // The directory moves past the new run: 104 + 512 = 616.
    EXPECT_EQ(hdr.uDirOffset, 616u);
    EXPECT_EQ(hdr.nPlays[0], 1);
    EXPECT_EQ(hdr.nPlays[1], 0);
    const Bytes entry(file.begin() + 616, file.end());
    // The entry's bytes hold a zero type word, a size of 1 block at bytes 4–7 and the run offset
    // 104 (0x68) at bytes 8–11.
    EXPECT_EQ(entry, (Bytes{0, 0, 0, 0, 1, 0, 0, 0, 0x68, 0, 0, 0}));
    EXPECT_TRUE(std::equal(play.begin(), play.end(), file.begin() + 104));
    // After the 392 play bytes, the rest of the block up to the directory at 616 is written as
    // zeros.
    EXPECT_TRUE(std::all_of(file.begin() + 104 + 392, file.begin() + 616, [](BYTE b) { return b == 0; }));
    ClosePlaybook(ref);
}

TEST_F(PbkFileTest, BlocksNeeded_CountHeadAndBody)
{
    // A play takes ceil((92 + body) / 512) blocks. A 420-byte body fills one block exactly (92 +
    // 420 = 512), 421 spills one byte into a second block, and 932 + 92 = 1024 is the most that
    // two blocks hold.
    const struct {
        int body;
        int blocks;
    } cases[] = {{0, 1}, {420, 1}, {421, 2}, {932, 2}, {933, 3}};
    for (const auto& c : cases) {
        PBK_REF* ref = NewPlaybook(path.c_str(), "B");
        Bytes play = RawPlay("P", c.body);
        // Saving under side 1 types the entry as a defensive play.
        ASSERT_EQ(SavePlay(ref, nullptr, 1, AsPlay(play)), 0) << c.body;
        Bytes file = ReadBytes(path);
        EXPECT_EQ(EntryOf(file, 0).nSize, c.blocks) << c.body;
        EXPECT_EQ(EntryOf(file, 0).wType, DPLAY);
        EXPECT_EQ(file.size(), 104u + 512u * c.blocks + 12u) << c.body;
        ClosePlaybook(ref);
    }
}

TEST_F(PbkFileTest, RemovedPlayRun_IsReusedByAFormation)
{
    PBK_REF* ref = NewPlaybook(path.c_str(), "Alpha");
    // A 700-byte body makes 792 bytes, a two-block run from 104 to 1128.
    Bytes play = RawPlay("Long", 700, 0xC3);
    ASSERT_EQ(SavePlay(ref, nullptr, 0, AsPlay(play)), 0);
    int32_t index = ref->plList[0][0].nDirIndex;
    // Removal returns the count the side has left, 0 here. The file keeps its length.
    EXPECT_EQ(RemovePlay(ref, &index, 0), 0);
    EXPECT_EQ(ref->nPlays[0], 0);
    const size_t before = ReadBytes(path).size();

    _FORMATION form = MakeFormation("I-Form");
    // The 144-byte formation needs one block, but the first fitting empty run is the old two-block
    // run. That run is reused whole, so the file does not grow.
    ASSERT_EQ(SaveFormation(ref, nullptr, 0, &form), 0);
    Bytes file = ReadBytes(path);
    ASSERT_EQ(file.size(), before);
    PBK_DIR entry = EntryOf(file, 0);
    EXPECT_EQ(HeaderOf(file).nDirectories, 1);
    EXPECT_EQ(entry.wType, OFORM);
    // The reused entry keeps the run's full size of 2 blocks instead of shrinking to what the
    // formation needs.
    EXPECT_EQ(entry.nSize, 2);
    EXPECT_EQ(std::memcmp(file.data() + 104, &form, sizeof form), 0);
    // Only the first block is zeroed after the formation's 144 bytes, up to 616.
    EXPECT_TRUE(std::all_of(file.begin() + 104 + 144, file.begin() + 616, [](BYTE b) { return b == 0; }));
    // The second block keeps the play's bytes.
    EXPECT_TRUE(std::equal(file.begin() + 616, file.begin() + 104 + 792, play.begin() + 512));
    // The header counts follow the retyped entry: one offensive formation and no offensive plays.
    EXPECT_EQ(HeaderOf(file).nFormations[0], 1);
    EXPECT_EQ(HeaderOf(file).nPlays[0], 0);
    ClosePlaybook(ref);
}

TEST_F(PbkFileTest, GrownPlay_MovesToFirstFittingEmptyRunElseAppends)
{
    PBK_REF* ref = NewPlaybook(path.c_str(), "Alpha");
    // Bodies of 100, 1000 and 100 bytes give runs of 1, 3 and 1 blocks at 104, 616 and 2152, with
    // the directory at 2664.
    Bytes small = RawPlay("Small", 100), big = RawPlay("Big", 1000), other = RawPlay("Other", 100);
    SavePlay(ref, nullptr, 0, AsPlay(small));  // entry 0: 1 block
    SavePlay(ref, nullptr, 0, AsPlay(big));    // entry 1: 3 blocks
    SavePlay(ref, nullptr, 0, AsPlay(other));  // entry 2: 1 block
    int32_t bigIndex = 1;
    // Removing the three-block play at directory index 1 leaves two plays, the count that
    // RemovePlay returns.
    ASSERT_EQ(RemovePlay(ref, &bigIndex, 0), 2);

    // Small grows to two blocks: the empty three-block run takes it whole.
    Bytes grown = RawPlay("Small", 600);
    int32_t own = 0;
    // 600 + 92 = 692 bytes need two blocks, more than the play's own run holds. SavePlay returns
    // the play's list id, the same one GetPlayId finds by name.
    ASSERT_EQ(SavePlay(ref, &own, 0, AsPlay(grown)), GetPlayId(ref, 0, "Small"));
    Bytes file = ReadBytes(path);
    // The abandoned one-block run becomes an empty entry, so the directory still has three entries
    // and two plays.
    EXPECT_EQ(EntryOf(file, 0).wType, EMPTY);
    EXPECT_EQ(EntryOf(file, 1).wType, OPLAY);
    EXPECT_EQ(EntryOf(file, 1).nSize, 3);
    EXPECT_EQ(HeaderOf(file).nDirectories, 3);
    EXPECT_EQ(HeaderOf(file).nPlays[0], 2);

    // Other grows past every free run: a new run where the directory stood.
    const uint32_t oldDir = HeaderOf(file).uDirOffset;
    // 2000 + 92 = 2092 bytes need five blocks, since four hold only 2048. Both free one-block
    // runs, entries 0 and 2, are too small.
    Bytes huge = RawPlay("Other", 2000);
    own = 2;
    ASSERT_GE(SavePlay(ref, &own, 0, AsPlay(huge)), 0);
    file = ReadBytes(path);
    PBK_HEADER hdr = HeaderOf(file);
    EXPECT_EQ(hdr.nDirectories, 4);
    // Other's old run, entry 2, is released, and the new run is added as entry 3.
    EXPECT_EQ(EntryOf(file, 2).wType, EMPTY);
    EXPECT_EQ(EntryOf(file, 3).uOffset, oldDir);
    EXPECT_EQ(EntryOf(file, 3).nSize, 5);
    // The directory is rewritten after the new run, at 2664 + 5 × 512 = 5224, and the file ends
    // with its 4 entries.
    EXPECT_EQ(hdr.uDirOffset, oldDir + 5 * 512);
    EXPECT_EQ(file.size(), hdr.uDirOffset + 4 * 12u);
    EXPECT_EQ(hdr.nPlays[0], 2);
    ClosePlaybook(ref);
}

TEST_F(PbkFileTest, SaveIntoOwnRun_WritesOnlyTheRun)
{
    PBK_REF* ref = NewPlaybook(path.c_str(), "Alpha");
    Bytes a = RawPlay("A", 300), b = RawPlay("B", 300);
    SavePlay(ref, nullptr, 0, AsPlay(a));
    SavePlay(ref, nullptr, 0, AsPlay(b));
    // Spoil the header counts on disk: an own-run save must not rewrite them.
    int32_t wrong = 7;
    // Bytes 72–75 hold the header's offensive play count. Writing 7 there lets the test see
    // whether a save rewrites the header.
    Patch(path, 72, &wrong, 4);
    Bytes before = ReadBytes(path);

    Bytes changed = RawPlay("A", 400, 0x11);
    int32_t own = 0;
    // 400 + 92 = 492 bytes still fit the one-block run at 104, so the save rewrites that run in
    // place.
    ASSERT_EQ(SavePlay(ref, &own, 0, AsPlay(changed)), 0);
    Bytes after = ReadBytes(path);
    ASSERT_EQ(after.size(), before.size());
    // The header, including the spoiled count, is left as it was. So is everything from 616 on,
    // which is B's run and the directory.
    EXPECT_TRUE(std::equal(before.begin(), before.begin() + 104, after.begin()));
    EXPECT_TRUE(std::equal(before.begin() + 616, before.end(), after.begin() + 616));
    EXPECT_TRUE(std::equal(changed.begin(), changed.end(), after.begin() + 104));
    ClosePlaybook(ref);
}

TEST_F(PbkFileTest, SaveIntoOwnRunUnderOtherSide_RetypesOnDisk)
{
    PBK_REF* ref = NewPlaybook(path.c_str(), "Alpha");
    Bytes play = RawPlay("Swap", 200);
    SavePlay(ref, nullptr, 0, AsPlay(play));
    int32_t own = 0;
    // Saving over index 0 with side 1 keeps the run but moves the play to the defensive list.
    ASSERT_EQ(SavePlay(ref, &own, 1, AsPlay(play)), 0);
    EXPECT_EQ(ref->nPlays[0], 0);
    EXPECT_EQ(ref->nPlays[1], 1);
    ClosePlaybook(ref);

    Bytes file = ReadBytes(path);
    // The retyping reaches the directory entry and both header counts, so a reopened handle lists
    // the play on side 1.
    EXPECT_EQ(EntryOf(file, 0).wType, DPLAY);
    EXPECT_EQ(HeaderOf(file).nPlays[0], 0);
    EXPECT_EQ(HeaderOf(file).nPlays[1], 1);
    ref = OpenPlaybook(path.c_str(), nullptr);
    ASSERT_NE(ref, nullptr);
    EXPECT_EQ(GetPlayId(ref, 1, "Swap"), 0);
    ClosePlaybook(ref);
}

TEST_F(PbkFileTest, Removal_MarksEmptyAndKeepsRunBytes)
{
    PBK_REF* ref = NewPlaybook(path.c_str(), "Alpha");
    _FORMATION f1 = MakeFormation("4-3", 10, 1), f2 = MakeFormation("5-2", 11, 1);
    SaveFormation(ref, nullptr, 1, &f1);
    SaveFormation(ref, nullptr, 1, &f2);
    Bytes before = ReadBytes(path);
    int32_t index = ref->flList[1][0].nDirIndex;
    // Removing directory entry 0 returns 1, the number of formations left on side 1.
    EXPECT_EQ(RemoveFormation(ref, &index, 1), 1);
    Bytes after = ReadBytes(path);
    ASSERT_EQ(after.size(), before.size());
    EXPECT_EQ(EntryOf(after, 0).wType, EMPTY);
    EXPECT_EQ(EntryOf(after, 0).nSize, 1);
    // The entry becomes EMPTY but keeps its size and offset. The bytes of both runs, 104 to 1128,
    // are not touched.
    EXPECT_EQ(EntryOf(after, 0).uOffset, 104u);
    EXPECT_TRUE(std::equal(before.begin() + 104, before.begin() + 1128, after.begin() + 104));
    ASSERT_EQ(ref->nForms[1], 1);
    // The in-memory list closes the gap, so the remaining formation moves to slot 0.
    EXPECT_STREQ(ref->flList[1][0].formation.szName, "5-2");
    ClosePlaybook(ref);
}

TEST_F(PbkFileTest, Renames_RewriteOnlyTheirOwnBytes)
{
    PBK_REF* ref = NewPlaybook(path.c_str(), "Alpha");
    Bytes play = RawPlay("Old Play", 300);
    _FORMATION form = MakeFormation("Old Form");
    SavePlay(ref, nullptr, 0, AsPlay(play));
    SaveFormation(ref, nullptr, 0, &form);
    Bytes before = ReadBytes(path);

    // On success RenamePlay gives 0, while RenameFormation and RenamePlaybook give 1.
    EXPECT_EQ(RenamePlay(ref, &ref->plList[0][0], 0, "New Play"), 0);
    EXPECT_EQ(RenameFormation(ref, &ref->flList[0][0], 0, "New Form"), 1);
    EXPECT_EQ(RenamePlaybook(ref, "Omega"), 1);
    Bytes after = ReadBytes(path);
    ASSERT_EQ(after.size(), before.size());

    Bytes expected = before;
    // The playbook name field is 64 bytes and is cleared in full before the new name goes in.
    std::memset(expected.data(), 0, 64);
    std::memcpy(expected.data(), "Omega", 5);
    // A play's name starts 4 bytes into its head and a formation's 2 bytes in. Each rename writes
    // only the name and its terminator; header counts and directory stay as they were.
    std::memcpy(expected.data() + 104 + 4, "New Play", 9);
    std::memcpy(expected.data() + 616 + 2, "New Form", 9);
    EXPECT_EQ(after, expected);
    EXPECT_STREQ(ref->plList[0][0].playDef.szPlayName, "New Play");
    EXPECT_STREQ(PlaybookNameFromRef(ref), "Omega");
    ClosePlaybook(ref);
}

TEST_F(PbkFileTest, UnknownEntryType_IsNeitherListedNorReused)
{
    PBK_REF* ref = NewPlaybook(path.c_str(), "Alpha");
    Bytes play = RawPlay("P", 100);
    SavePlay(ref, nullptr, 0, AsPlay(play));
    ClosePlaybook(ref);
    Bytes file = ReadBytes(path);
    uint16_t odd = 77;
    // This rewrites the type word of the first directory entry to 77.
    Patch(path, HeaderOf(file).uDirOffset, &odd, 2);

    ref = OpenPlaybook(path.c_str(), nullptr);
    ASSERT_NE(ref, nullptr);
    // An entry whose type is not recognised is skipped when the lists are built.
    EXPECT_EQ(ref->nPlays[0], 0);
    Bytes again = RawPlay("Q", 100);
    ASSERT_EQ(SavePlay(ref, nullptr, 0, AsPlay(again)), 0);
    file = ReadBytes(path);
    // The entry of unknown type keeps its type, and its run at 104 is not treated as free. The new
    // play is appended at 616 as entry 1.
    EXPECT_EQ(EntryOf(file, 0).wType, 77);
    EXPECT_EQ(EntryOf(file, 1).uOffset, 616u);
    ClosePlaybook(ref);
}

TEST_F(PbkFileTest, HeaderCounts_DoNotDecideWhatIsListed)
{
    PBK_REF* ref = NewPlaybook(path.c_str(), "Alpha");
    Bytes p1 = RawPlay("One", 10), p2 = RawPlay("Two", 10);
    SavePlay(ref, nullptr, 1, AsPlay(p1));
    SavePlay(ref, nullptr, 1, AsPlay(p2));
    ClosePlaybook(ref);
    const int32_t counts[4] = {9, 0, 5, 0};  // formations, then plays
    // This writes 9 and 5 into the offensive counts and 0 into the defensive ones, none of which
    // match the two defensive plays saved.
    Patch(path, 64, counts, sizeof counts);

    ref = OpenPlaybook(path.c_str(), nullptr);
    ASSERT_NE(ref, nullptr);
    // The lists are built from the directory entries, so side 0 is empty and side 1 holds both
    // plays whatever the header says.
    EXPECT_EQ(ref->nPlays[0], 0);
    EXPECT_EQ(ref->nPlays[1], 2);
    EXPECT_EQ(ref->nForms[0], 0);
    // A removal gives the header's count, never a negative one.
    int32_t index = ref->plList[1][0].nDirIndex;
    EXPECT_EQ(RemovePlay(ref, &index, 1), 0);
    ClosePlaybook(ref);
}

}  // namespace
