// The generated sprite files, loaded and played through vimbra32's projector
// as the player display plays them.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "plat/windows.h"
#include "spritegen.h"
#include "vimbra/projector.h"
#include "vimbra/vimbra32.h"

namespace {

using spritegen::AnimId;

// Each test loads the generated files into a fresh instance. The instance uses the same colour-set
// table and number colours as spriteview.
class GeneratedSprites : public ::testing::Test {
protected:
    // The files the build generated into its data directory.
    static void SetUpTestSuite()
    {
        // The build supplies VOSK_DATA_DIR. A missing file is recorded here and then reported by
        // each test's SetUp, instead of failing suite setup.
        dir_ = VOSK_DATA_DIR;
        ok_ = std::filesystem::exists(dir_ + "/CHUNK1.MEN") && std::filesystem::exists(dir_ + "/STARS.MEN");
        error_ = "the sprite files are missing from " + dir_ + ": build the data target";
    }
    void SetUp() override
    {
        // The assert stops the test before any instance is created.
        ASSERT_TRUE(ok_) << error_;
        inst = InitAnimate();
        ASSERT_TRUE(InitProjector(inst, 4, 512, 4));
        DupFHARLETableSetup(inst, 64, 32, 128);
        SetPlayerNumbersTeamColor(inst, 0, 244);
        SetPlayerNumbersTeamColor(inst, 1, 245);
    }
    void TearDown() override
    {
        TerminateProjector(inst);
        TerminateAnimate(inst);
    }
    // Plays every frame of a sequence; the number of frames projected.
    int Play(int obj, int colourSet, int percent, bool flip)
    {
        RewindAnx(inst, obj);
        int n = 0;
        // ProjectFrameScaleFlip returns false once the sequence is exhausted, so n counts the
        // frames played after the rewind.
        while (ProjectFrameScaleFlip(inst, obj, 320, 240, 10, TRUE, percent, flip)) {
            int w = -1, h = -1;
            GetDibSize(inst, GetSpriteDib(inst, obj), &w, &h);
            // A frame that failed to decode would leave the last one (or none) shown.
            EXPECT_GT(w, percent == 100 ? 0 : -1);
            ++n;
        }
        return n;
    }

    ANIMLIBINST* inst = nullptr;
    static std::string dir_, error_;
    static bool ok_;
};
std::string GeneratedSprites::dir_, GeneratedSprites::error_;
bool GeneratedSprites::ok_ = false;

TEST_F(GeneratedSprites, Chunk1Holds414SequencesThatAllPlayInBothColourSetsAndEveryScale)
{
    const std::vector<uint32_t> ids = spritegen::ChunkIds();
    // 414 is the total that ChunkIds gives for the current animation list.
    ASSERT_EQ(ids.size(), 414u);
    const int m = LoadMultiAnim(inst, (dir_ + "/CHUNK1.MEN").c_str(), ids.data(), int(ids.size()), 2, MULTIANIM_NUMBERS);
    ASSERT_GE(m, 0);
    const int obj = GetAnimObject(inst);
    SetAnimObjectPlayerNumber(inst, obj, 47, TRUE);
    int playerFrames = 0, playerSequences = 0;
    // Every sequence must play all its frames in both colour sets, at three scales, both flipped
    // and unflipped.
    for (uint32_t id : ids) {
        for (int set = 0; set < 2; ++set) {
            ASSERT_EQ(SetAnimObjectAnim(inst, obj, id, set, 0), 1) << std::hex << id;
            const int frames = FrameCount(inst, obj);
            for (int percent : {5, 50, 100})
                for (bool flip : {false, true}) ASSERT_EQ(Play(obj, set, percent, flip), frames) << std::hex << id;
            // Player sequences (class 2, excluding the shadow) are also checked against their
            // animation's frame count. They are counted once, in set 0.
            if (set == 0 && id >> 28 == 2 && (id >> 16 & 0xFFF) != spritegen::kShadowAnimation) {
                playerFrames += frames;
                ++playerSequences;
                const figure::AnimInfo* info = figure::FindAnimation(int(id >> 16 & 0xFFF));
                ASSERT_NE(info, nullptr);
                EXPECT_EQ(frames, info->frames) << std::hex << id;
            }
        }
    }
    EXPECT_EQ(playerSequences, 403);
    EXPECT_EQ(playerFrames, 5612);
    // The object's sequence is cleared before the destroy call is checked.
    SetAnimObjectAnim(inst, obj, DWORD(-1), 0, 0);
    EXPECT_EQ(DestroyMultiAnim(inst, m), 1);
}

TEST_F(GeneratedSprites, UniformColoursFollowTheColourSetAndTheNumberShows)
{
    const std::vector<uint32_t> ids = spritegen::ChunkIds();
    ASSERT_GE(LoadMultiAnim(inst, (dir_ + "/CHUNK1.MEN").c_str(), ids.data(), int(ids.size()), 2, MULTIANIM_NUMBERS), 0);
    const int obj = GetAnimObject(inst);
    SetAnimObjectPlayerNumber(inst, obj, 88, TRUE);
    for (int set = 0; set < 2; ++set) {
        // Standing, his back to the viewer: the number is on show.
        ASSERT_EQ(SetAnimObjectAnim(inst, obj, AnimId(2, 0, 128), set, 0), 1);
        ASSERT_EQ(ProjectFrame(inst, obj, 100, 100, 5), 1);
        int w = 0, h = 0;
        GetDibSize(inst, GetSpriteDib(inst, obj), &w, &h);
        const BYTE* px = GetSpritePDib(inst, GetSpriteDib(inst, obj));
        // Set 0 must show home colours (64 to 95) and no away colours (192 to 223), and set 1 the
        // reverse. No pixel may be 1 to 9, and the number must appear in 244 for set 0 and 245 for
        // set 1.
        std::map<int, int> seen;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) ++seen[px[size_t(y) * DIB_STRIDE(w) + size_t(x)]];
        int home = 0, away = 0;
        for (auto [c, n] : seen) {
            home += c >= 64 && c < 96 ? n : 0;
            away += c >= 192 && c < 224 ? n : 0;
            EXPECT_FALSE(c >= 1 && c <= 9) << c;
        }
        EXPECT_GT(set ? away : home, 200) << set;
        EXPECT_EQ(set ? home : away, 0) << set;
        EXPECT_GT(seen[set ? 245 : 244], 10) << "the number in the set's colour";
        EXPECT_EQ(seen[set ? 244 : 245], 0);
    }
}

TEST_F(GeneratedSprites, StarsLoadAndPlay)
{
    // Stars are loaded without number sets. The sprite is anchored at y 240, so its bottom must
    // stay at least 80 pixels above that.
    std::vector<DWORD> ids;
    for (int a = spritegen::kFirstStar; a < spritegen::kFirstStar + 12; ++a) ids.push_back(AnimId(2, a, 0));
    const int m = LoadMultiAnim(inst, (dir_ + "/STARS.MEN").c_str(), ids.data(), int(ids.size()), 1, 0);
    ASSERT_GE(m, 0);
    const int obj = GetAnimObject(inst);
    for (DWORD id : ids) {
        ASSERT_EQ(SetAnimObjectAnim(inst, obj, id, 0, 0), 1);
        EXPECT_EQ(Play(obj, 0, 100, false), 8);
        RECT r;
        GetSpriteRect(inst, &r, GetSprite(inst, obj));
        EXPECT_LE(r.bottom, 240 - 80) << "over the head";
    }
}

}  // namespace
