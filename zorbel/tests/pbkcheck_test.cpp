// Damaged playbooks and plays are refused with a reason, never read past.
#include <functional>

#include "pbk_fixture.h"

using namespace pbktest;

namespace {

// Each test gets its own temporary directory. dir is declared before path, so it exists when path
// is built from it.
class PbkCheckTest : public ::testing::Test {
protected:
    TempDir dir;
    std::string path = dir.File("Check.PBK");

    // A formation at 104 (entry 0), a play of 242 body bytes at 616 (entry 1),
    // the directory at 1128: 1152 bytes.
    Bytes GoodFile()
    {
        // Builds the playbook through the library and then reads back the bytes it wrote.
        PBK_REF* ref = NewPlaybook(path.c_str(), "Good");
        _FORMATION form = MakeFormation("F");
        Bytes play = ValidPlay("P");
        SaveFormation(ref, nullptr, 0, &form);
        SavePlay(ref, nullptr, 0, AsPlay(play));
        ClosePlaybook(ref);
        return ReadBytes(path);
    }
};

// Writes a value raw at an offset with no bounds check, so the offset must lie inside b.
template <typename T>
void Put(Bytes& b, size_t offset, T value)
{
    std::memcpy(b.data() + offset, &value, sizeof value);
}

TEST_F(PbkCheckTest, OpenPlaybook_RefusesDamagedFiles)
{
    const Bytes good = GoodFile();
    // The layout the offsets below rely on: a 104-byte header, the formation in a 512-byte block
    // at 104, the play at 616, and two directory entries at 1128 and 1140. In the header, the name
    // starts at 0, the entry count sits at 80 and the directory offset at 84. In each entry, the
    // id is at +0, the run's block count at +4 and its offset at +8.
    ASSERT_EQ(good.size(), 1152u);
    // Example: moving the directory to 1140 puts two entries at 1140 to 1164, past the 1152 end. A
    // play run of 2 blocks at 616 would reach 1640, over the directory at 1128.
    constexpr size_t dir0 = 1128, dir1 = 1140, play = 616, form = 104;
    const struct {
        const char* what;
        std::function<void(Bytes&)> damage;
        int code;
    } cases[] = {
        {"shorter than a header", [](Bytes& b) { b.resize(50); }, PBK_ERR_HEADER},
        {"negative entry count", [](Bytes& b) { Put<int32_t>(b, 80, -1); }, PBK_ERR_HEADER},
        {"directory inside the header", [](Bytes& b) { Put<uint32_t>(b, 84, 50); }, PBK_ERR_HEADER},
        {"unterminated playbook name", [](Bytes& b) { std::memset(b.data(), 'N', 64); }, PBK_ERR_HEADER},
        {"directory past the end", [](Bytes& b) { Put<uint32_t>(b, 84, 1140); }, PBK_ERR_DIRECTORY},
        {"too many entries", [](Bytes& b) { Put<int32_t>(b, 80, 1000000); }, PBK_ERR_DIRECTORY},
        {"run over the directory", [](Bytes& b) { Put<int32_t>(b, dir1 + 4, 2); }, PBK_ERR_DIRECTORY},
        {"runs overlap", [](Bytes& b) { Put<uint32_t>(b, dir1 + 8, 104); }, PBK_ERR_DIRECTORY},
        {"run inside the header", [](Bytes& b) { Put<uint32_t>(b, dir1 + 8, 0); }, PBK_ERR_DIRECTORY},
        {"run of no blocks", [](Bytes& b) { Put<int32_t>(b, dir1 + 4, 0); }, PBK_ERR_DIRECTORY},
        {"negative run", [](Bytes& b) { Put<int32_t>(b, dir0 + 4, -5); }, PBK_ERR_DIRECTORY},
        {"head size 91", [](Bytes& b) { Put<int16_t>(b, play, 91); }, PBK_ERR_PLAY},
        {"body past its run", [](Bytes& b) { Put<int16_t>(b, play + 2, 500); }, PBK_ERR_PLAY},
        {"negative body", [](Bytes& b) { Put<int16_t>(b, play + 2, -1); }, PBK_ERR_PLAY},
        {"unterminated play name", [](Bytes& b) { std::memset(b.data() + play + 4, 'P', 64); }, PBK_ERR_PLAY},
        {"unterminated formation name", [](Bytes& b) { std::memset(b.data() + form + 2, 'F', 32); }, PBK_ERR_PLAY},
    };
    // Every case starts from a fresh copy of the good bytes, so each damage is tested alone.
    for (const auto& c : cases) {
        Bytes file = good;
        c.damage(file);
        WriteBytes(path, file);
        PBK_REF* ref = OpenPlaybook(path.c_str(), nullptr);
        EXPECT_EQ(ref, nullptr) << c.what;
        EXPECT_EQ(PbkLastError(), c.code) << c.what;
        if (ref)
            ClosePlaybook(ref);
    }
    // An empty run left free may have no blocks; it is simply never chosen.
    Bytes file = good;
    // An EMPTY entry of 0 blocks is accepted with PBK_OK, unlike a used run of 0 blocks.
    Put<uint16_t>(file, dir0, EMPTY);
    Put<int32_t>(file, dir0 + 4, 0);
    WriteBytes(path, file);
    PBK_REF* ref = OpenPlaybook(path.c_str(), nullptr);
    ASSERT_NE(ref, nullptr);
    EXPECT_EQ(PbkLastError(), PBK_OK);
    ClosePlaybook(ref);
}

// The good file is opened first, and only then overwritten, so the directory passes and only
// RetrievePlay meets the damage.
TEST_F(PbkCheckTest, RetrievePlay_RefusesADamagedBody)
{
    const Bytes good = GoodFile();
    // Each record is 22 bytes, one 10-byte record and one 12-byte command, with its ordinal at +2
    // and its command count at +8. For the last record, 0 commands leaves 12 bytes unclaimed and 2
    // asks for 12 bytes past the body. Separately, a body of 600 makes 692 bytes, more than the
    // 512-byte run.
    constexpr size_t body = 616 + 92;  // player record k at body + 22 k
    const struct {
        const char* what;
        std::function<void(Bytes&)> damage;
    } cases[] = {
        {"position 15", [](Bytes& b) { Put<int16_t>(b, body + 22 * 3, 15); }},
        {"position -1", [](Bytes& b) { Put<int16_t>(b, body, -1); }},
        {"ordinal 0", [](Bytes& b) { Put<int16_t>(b, body + 22 * 5 + 2, 0); }},
        {"command count past the body", [](Bytes& b) { Put<int16_t>(b, body + 8, 1000); }},
        {"negative command count", [](Bytes& b) { Put<int16_t>(b, body + 8, -1); }},
        {"counts short of the body", [](Bytes& b) { Put<int16_t>(b, body + 22 * 10 + 8, 0); }},
        {"counts beyond the body", [](Bytes& b) { Put<int16_t>(b, body + 22 * 10 + 8, 2); }},
        {"body grown past its run", [](Bytes& b) { Put<int16_t>(b, 616 + 2, 600); }},
        {"head size changed", [](Bytes& b) { Put<int16_t>(b, 616, 96); }},
    };
    for (const auto& c : cases) {
        WriteBytes(path, good);
        PBK_REF* ref = OpenPlaybook(path.c_str(), nullptr);
        ASSERT_NE(ref, nullptr);
        Bytes file = good;
        c.damage(file);
        WriteBytes(path, file);
        EXPECT_EQ(RetrievePlay(ref, &ref->plList[0][0]), nullptr) << c.what;
        EXPECT_EQ(PbkLastError(), PBK_ERR_PLAY) << c.what;
        ClosePlaybook(ref);
    }
}

TEST_F(PbkCheckTest, RetrievePlay_SizesTheBlockFromTheHeadOnDisk)
{
    GoodFile();
    PBK_REF* ref = OpenPlaybook(path.c_str(), nullptr);
    ASSERT_NE(ref, nullptr);
    // The play is rewritten in place, longer, by another handle.
    PBK_REF* editor = OpenPlaybook(path.c_str(), nullptr);
    // Two commands per record make 11 × 34 = 374 body bytes, 466 with the head, which still fits
    // the 512-byte run.
    Bytes longer = ValidPlay("P", 2);  // still one block
    // Passing the entry's own directory index makes SavePlay rewrite that play in place.
    int32_t own = editor->plList[0][0].nDirIndex;
    ASSERT_EQ(SavePlay(editor, &own, 0, AsPlay(longer)), 0);
    ClosePlaybook(editor);

    t_playdef* got = RetrievePlay(ref, &ref->plList[0][0]);
    ASSERT_NE(got, nullptr);
    // The block matches the longer play, so its size is taken from the head read at retrieval, not
    // from what ref saw at open.
    EXPECT_EQ(GlobalSize(GlobalHandle(got)), longer.size());
    EXPECT_EQ(std::memcmp(got, longer.data(), longer.size()), 0);
    FreeRetrieved(got);
    ClosePlaybook(ref);
}

TEST(ValidatePlayTest, AcceptsOnlyElevenRecordsFillingTheBody)
{
    Bytes good = ValidPlay("Good", 2);
    // Ten 34-byte records taken from the two-command play, declared as the whole body.
    Bytes tenRecords = RawPlay("Ten", 10 * 34);
    std::memcpy(tenRecords.data() + 92, good.data() + 92, 10 * 34);
    // The full good body followed by two zero bytes.
    Bytes trailing = RawPlay("Trailing", static_cast<int>(good.size()) - 92 + 2, 0);
    std::memcpy(trailing.data() + 92, good.data() + 92, good.size() - 92);
    Bytes noCommands = ValidPlay("None", 0);

    const struct {
        const char* what;
        const Bytes* block;
        size_t bytes;
        int code;
    } cases[] = {
        {"well formed", &good, good.size(), PBK_OK},
        {"no commands", &noCommands, noCommands.size(), PBK_OK},
        {"ten records", &tenRecords, tenRecords.size(), PBK_ERR_PLAY},
        {"bytes after the last record", &trailing, trailing.size(), PBK_ERR_PLAY},
        {"block shorter than the body", &good, good.size() - 1, PBK_ERR_PLAY},
        {"block shorter than a head", &good, 91, PBK_ERR_PLAY},
    };
    // Each block is checked against the byte count the case gives, so a count short of the head or
    // the body is refused even when the bytes are well formed.
    for (const auto& c : cases)
        EXPECT_EQ(ValidatePlay(reinterpret_cast<const t_playdef*>(c.block->data()), static_cast<uint32_t>(c.bytes)),
                  c.code)
            << c.what;
    // A null block is refused whatever size is given.
    EXPECT_EQ(ValidatePlay(nullptr, 500), PBK_ERR_PLAY);
}

}  // namespace
