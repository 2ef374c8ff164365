// Multi-animation files, anim objects and their projection into sprites.
#include "anx_helpers.h"

namespace {

using namespace anx_test;

// Builds a players file in memory with two identical three-frame sequences and two number sets,
// and registers it under two identifiers. The tests then bind anim objects to a sequence and
// project frames into sprites, checking rectangles, pixels, rewinding, player numbers, reuse of
// decoded frames, how long a loaded file lives, and refusal of damaged files. Each test starts
// from a fixture that initialises the animation library and the projector and writes the player
// file to a temporary path. Load registers that file. A test takes an object with GetAnimObject
// and binds it with SetAnimObjectAnim before any projection. Teardown closes the projector before
// the animation library.
constexpr DWORD kRun = 0x20010000, kRunSide = 0x20010020;
// The anchor is column 10 of the bottom row of a 16 x 24 frame, so a frame projected at (x, y) has
// its box start at x - 10 and y - 23.
constexpr int kFrames = 3, kW = 16, kH = 24, kAnchorX = 10, kAnchorY = 23;

// Gives the colour of each pixel of the player picture. Rows 0 to 5 are 68, rows 6 to 15 cycle 70,
// 71, 72 by column, and lower rows are 160 on every fifth column and 82 elsewhere. For example,
// (4, 10) gives 70 + 4 % 3 = 71, and (0, 0) gives 68.
BYTE Player(int x, int y)
{
    return y < 6 ? 68 : y < 16 ? BYTE(70 + x % 3) : x % 5 == 0 ? 160 : 82;
}

// Two sequences of three frames with number masks on the first two frames.
std::vector<BYTE> PlayerFile(int magic = 1)
{
    std::vector<PANXFRAMEHEADER> raws;
    for (int i = 0; i < kFrames; ++i) raws.push_back(RawFrame(kW, kH, Player, kAnchorX, kAnchorY));
    // One table is built from all three raw frames; it codes every frame and goes into the
    // sequence image.
    Table t = BuildTable(raws, true);
    std::vector<std::vector<BYTE>> frames, masks;
    DWORD maxDecoded = 0;
    for (auto* raw : raws) {
        // The largest raw buffer plus 40 is passed to SequenceImage as the sequence's decoded
        // size.
        maxDecoded = std::max<DWORD>(maxDecoded, 40 + raw->BufSize);
        PANXFRAMEHEADER coded = AnxFHARLEFrameLineByLine(raw, t.t, kW, kH);
        // Only the serialised bytes are kept, so the coded frame can be freed at once.
        frames.push_back(FrameBlock(coded));
        DeleteAnxFrame(coded);
    }
    for (int i = 0; i < kFrames; ++i) {
        // Frame 2 gets an empty entry so the number set still has one entry per frame; the numbers
        // test expects no number on that frame.
        if (i == 2) {
            masks.push_back({});
            continue;
        }
        // Each mask is a 3 x 2 block of colour 9 anchored at (2, 12).
        PANXFRAMEHEADER m = RawFrame(
            3, 2, [](int, int) { return BYTE(9); }, 2, 12);
        // Masks are coded without a table, unlike the picture frames.
        PANXFRAMEHEADER coded = AnxFrameLineByLine(m, nullptr, 3, 2);
        masks.push_back(FrameBlock(coded));
        DeleteAnxFrame(coded);
    }
    auto seq = SequenceImage(kFrames, t, frames, maxDecoded);
    auto set = NumberSetImage(masks);
    // The same sequence and number set are written twice, so kRun and kRunSide name identical
    // content.
    std::vector<BYTE> file = MenFile({seq, seq}, {set, set});
    // The first byte is overwritten with magic; the malformed-file test shows that a zero there
    // makes the load fail.
    file[0] = BYTE(magic);
    return file;
}

class Projector : public vimbra_test::NoLeaks {
   protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(NoLeaks::SetUp());
        inst = InitAnimate();
        ASSERT_NE(inst, nullptr);
        ASSERT_TRUE(InitProjector(inst, 8, 16, 4));
        // Numbers are drawn in colour 244 for colour set 0; the numbers test counts that colour.
        SetPlayerNumbersTeamColor(inst, 0, 244);
        path = vimbra_test::TempPath("players.men");
        ASSERT_TRUE(vimbra_test::WriteBytes(path, PlayerFile()));
    }
    void TearDown() override
    {
        TerminateProjector(inst);
        TerminateAnimate(inst);
        NoLeaks::TearDown();
    }
    // The fifth argument is the number of colour sets per sequence. Capacity is how many
    // identifiers are offered; the file needs one for each of its two sequences.
    int Load(int capacity = 2)
    {
        return LoadMultiAnim(inst, path.c_str(), ids, capacity, 1, MULTIANIM_NUMBERS);
    }

    ANIMLIBINST* inst = nullptr;
    std::string path;
    // One identifier per sequence, in the order the sequences appear in the file.
    const DWORD ids[2] = {kRun, kRunSide};
};

TEST_F(Projector, PlaysASequenceToItsEndAndRewinds)
{
    // With room for one identifier, the file's two sequences cannot both be named, so nothing
    // loads.
    EXPECT_EQ(Load(1), -1) << "more sequences than identifiers";
    const int m = Load();
    ASSERT_GE(m, 0);
    const int obj = GetAnimObject(inst);
    ASSERT_GE(obj, 0);
    // An identifier that no loaded file registered is refused with 0.
    EXPECT_EQ(SetAnimObjectAnim(inst, obj, 0x12345678, 0, 0), 0);
    EXPECT_EQ(SetAnimObjectAnim(inst, obj, DWORD(-1), 0, 0), 1);
    // Colour set 1 of a sequence loaded with one set is set 0.
    ASSERT_EQ(SetAnimObjectAnim(inst, obj, kRun, 1, 0), 1);
    EXPECT_EQ(FrameCount(inst, obj), kFrames);
    // Each call shows the current frame and moves to the next, so three calls reach the end of the
    // sequence.
    for (int f = 0; f < kFrames; ++f) EXPECT_EQ(ProjectFrame(inst, obj, 100, 200, 50), 1) << f;
    RECT before;
    GetSpriteRect(inst, &before, GetSprite(inst, obj));
    // A fourth call returns 0 and leaves the sprite where it was, even though the position
    // changed.
    EXPECT_EQ(ProjectFrame(inst, obj, 300, 300, 50), 0);
    RECT after;
    GetSpriteRect(inst, &after, GetSprite(inst, obj));
    EXPECT_EQ(std::memcmp(&before, &after, sizeof before), 0) << "past the end nothing moves";
    // Anchored at the feet: the box starts at the crop's left and top.
    EXPECT_EQ(before.left, 100 - kAnchorX);
    EXPECT_EQ(before.top, 200 - kAnchorY);
    // Rectangles are inclusive: 100 - 10 + 16 - 1 = 105.
    EXPECT_EQ(before.right, 100 - kAnchorX + kW - 1);
    // Rewinding sets the frame number back to 0, so projection succeeds again.
    RewindAnx(inst, obj);
    EXPECT_EQ(GetFrameNum(inst, obj), 0);
    EXPECT_EQ(ProjectFrame(inst, obj, 100, 200, 50), 1);
    const BYTE* px = GetSpritePDib(inst, GetSpriteDib(inst, obj));
    ASSERT_NE(px, nullptr);
    // Rows are stored bottom up, so stored row kH - 1 holds picture row 0, whose first pixel is
    // Player(0, 0) = 68.
    EXPECT_EQ(px[size_t(kH - 1) * DIB_STRIDE(kW)], Player(0, 0)) << "colour set 0 colours";
    DestroyAnimObject(inst, obj);
    // The multi-animation is destroyed only after its last object is gone, so this returns 1.
    EXPECT_EQ(DestroyMultiAnim(inst, m), 1);
}

TEST_F(Projector, HalfScaleFlippedBoxEndsAtTheMirroredAnchor)
{
    ASSERT_GE(Load(), 0);
    const int obj = GetAnimObject(inst);
    ASSERT_EQ(SetAnimObjectAnim(inst, obj, kRunSide, 0, 0), 1);
    ASSERT_EQ(ProjectFrameScaleFlip(inst, obj, 100, 200, 10, TRUE, 50, TRUE), 1);
    RECT r;
    GetSpriteRect(inst, &r, GetSprite(inst, obj));
    // Mirrored at 50%, the right edge is 100 - (-10 * 50 / 100) = 105. The width is 8, and the
    // bottom is 200 + (-1150 / 100 = -11) + 12 - 1 = 200, because C++ division truncates toward
    // zero.
    EXPECT_EQ(r.right, 100 - (-kAnchorX * 50 / 100));
    EXPECT_EQ(r.right - r.left + 1, kW / 2);
    EXPECT_EQ(r.bottom, 200 + (-kAnchorY * 50 / 100) + kH / 2 - 1);
}

TEST_F(Projector, NumberShowsOnlyWhereTheSetHasAMaskAndWhenAsked)
{
    ASSERT_GE(Load(), 0);
    const int obj = GetAnimObject(inst);
    ASSERT_EQ(SetAnimObjectAnim(inst, obj, kRun, 0, 0), 1);
    // Counts bytes of colour 244 over the sprite's whole buffer, padding included.
    auto count244 = [&] {
        int n = 0;
        const BYTE* px = GetSpritePDib(inst, GetSpriteDib(inst, obj));
        for (size_t i = 0; i < DIB_STRIDE(kW) * kH; ++i) n += px[i] == 244;
        return n;
    };
    // The call returns the number set before it: 0 on a fresh object, and later 8.
    EXPECT_EQ(SetAnimObjectPlayerNumber(inst, obj, 8, TRUE), 0);
    const int lit[kFrames] = {1, 1, 0};  // frame 2 has no mask
    for (int f = 0; f < kFrames; ++f) {
        // Each call projects the next frame. Frames 0 and 1 have masks, so 244 appears on them.
        ASSERT_EQ(ProjectFrame(inst, obj, 50, 50, 1), 1);
        EXPECT_EQ(count244() > 0, lit[f] != 0) << f;
    }
    // 100 has three digits, so it is refused and the number stays 8, as the next call's result
    // shows.
    EXPECT_EQ(SetAnimObjectPlayerNumber(inst, obj, 100, TRUE), -1) << "two digits only";
    EXPECT_EQ(SetAnimObjectPlayerNumber(inst, obj, 8, FALSE), 8);
    RewindAnx(inst, obj);
    ASSERT_EQ(ProjectFrame(inst, obj, 50, 50, 1), 1);
    // With numbering off, frame 0 shows no 244 even though it has a mask.
    EXPECT_EQ(count244(), 0);
}

// An object keeps its decoded frame while nothing it shows changes; any
// change of frame, scale, mirroring, colour set, number or number colour
// shows exactly what a fresh object shows, and a frame first placed off the
// scene is decoded once it comes on.
TEST_F(Projector, ReusedFramesFollowEveryChange)
{
    DupFHARLETableSetup(inst, 60, 40, 100);
    // These identifiers differ from the fixture's, so this load does not clash with any other, and
    // it registers two colour sets.
    const DWORD twoSets[2] = {kRun + 1, kRunSide + 1};
    ASSERT_GE(LoadMultiAnim(inst, path.c_str(), twoSets, 2, 2, MULTIANIM_NUMBERS), 0);
    // The scene is 300 x 300, so a look at x 1000 lies off it.
    ASSERT_EQ(MakeOffScreenDib(inst, 300, 300), 0);
    // One look describes everything an object shows for one projection.
    struct Look {
        int frame, percent;
        BOOL flip;
        int colourSet, number;
        BOOL numbered;
        BYTE numberColour;
        int x;  // 1000 is off the scene
    };
    const Look looks[] = {
        {0, 100, FALSE, 0, 8, TRUE, 244, 50}, {0, 100, FALSE, 0, 8, TRUE, 244, 60},
        {1, 100, FALSE, 0, 8, TRUE, 244, 60}, {1, 60, FALSE, 0, 8, TRUE, 244, 60},
        {1, 60, TRUE, 0, 8, TRUE, 244, 60},   {1, 60, TRUE, 1, 8, TRUE, 244, 60},
        {1, 60, TRUE, 1, 3, TRUE, 244, 60},   {1, 60, TRUE, 1, 3, FALSE, 244, 60},
        {0, 100, FALSE, 0, 3, TRUE, 244, 60}, {0, 100, FALSE, 0, 3, FALSE, 244, 60},
        {0, 100, FALSE, 0, 3, TRUE, 200, 60}, {2, 100, FALSE, 0, 3, TRUE, 200, 1000},
        {2, 100, FALSE, 0, 3, TRUE, 200, 70},
    };
    // Applies a look to an object and returns the sprite rectangle and a copy of the sprite's
    // pixels, stride times height.
    auto show = [&](int obj, const Look& l, int x) {
        SetPlayerNumbersTeamColor(inst, l.colourSet, l.numberColour);
        SetAnimObjectPlayerNumber(inst, obj, l.number, l.numbered);
        SetFrameNum(inst, obj, l.frame);
        EXPECT_EQ(ProjectFrameScaleFlip(inst, obj, x, 200, 10, FALSE, l.percent, l.flip), 1);
        int w = 0, h = 0;
        GetDibSize(inst, GetSpriteDib(inst, obj), &w, &h);
        const BYTE* px = GetSpritePDib(inst, GetSpriteDib(inst, obj));
        RECT r;
        GetSpriteRect(inst, &r, GetSprite(inst, obj));
        return std::make_pair(r, std::vector<BYTE>(px, px + DIB_STRIDE(w) * size_t(h)));
    };
    const int obj = GetAnimObject(inst);
    int colourSet = -1;
    for (const Look& l : looks) {
        SCOPED_TRACE(::testing::Message()
                     << "frame " << l.frame << " at " << l.percent << "%, flip " << l.flip << ", colours "
                     << l.colourSet << ", number " << l.number << " " << l.numbered << " in "
                     << int(l.numberColour) << ", x " << l.x);
        // The long-lived object is rebound only when the colour set changes; otherwise it keeps
        // its decoded frame, which is what this test exercises.
        if (l.colourSet != colourSet) {
            ASSERT_EQ(SetAnimObjectAnim(inst, obj, twoSets[0], l.colourSet, 0), 1);
        }
        colourSet = l.colourSet;
        const auto [rect, pixels] = show(obj, l, l.x);
        // A new object per look is the reference for what the reused one must show.
        const int fresh = GetAnimObject(inst);
        ASSERT_EQ(SetAnimObjectAnim(inst, fresh, twoSets[0], l.colourSet, 0), 1);
        const auto [want, wantPixels] = show(fresh, l, l.x);
        DestroyAnimObject(inst, fresh);
        EXPECT_EQ(std::memcmp(&rect, &want, sizeof rect), 0);
        // Off-scene looks compare only rectangles; the following look at x 70 checks that the
        // frame is decoded once it comes on.
        if (l.x < 300) {
            EXPECT_EQ(pixels, wantPixels);
        }
    }
    DestroyAnimObject(inst, obj);
}

TEST_F(Projector, MultiAnimationStaysWhileAnObjectHoldsIt)
{
    const int m = Load();
    ASSERT_GE(m, 0);
    const int obj = GetAnimObject(inst);
    ASSERT_EQ(SetAnimObjectAnim(inst, obj, kRunSide, 0, 0), 1);
    // While an object holds one of its sequences, destroying the multi-animation returns 0 and the
    // file stays loaded.
    EXPECT_EQ(DestroyMultiAnim(inst, m), 0);
    EXPECT_EQ(ProjectFrame(inst, obj, 10, 10, 1), 1) << "the held sequence still plays";
    DestroyAnimObject(inst, obj);
    // Once the last holder is gone, destruction succeeds.
    EXPECT_EQ(DestroyMultiAnim(inst, m), 1);
    // Destruction unregistered both identifiers, so the same file loads again under them.
    EXPECT_GE(Load(), 0) << "identifiers free again";
}

TEST_F(Projector, MalformedFilesLoadNothing)
{
    const std::vector<BYTE> good = PlayerFile();
    // The cases read the offsets of the first sequence and first number set at bytes 16 and 20,
    // counted from byte 32 where the data starts.
    const size_t data = 16 + 8 * 2;
    auto put32 = [](std::vector<BYTE>& b, size_t at, DWORD v) { std::memcpy(&b[at], &v, 4); };
    auto get32 = [](const std::vector<BYTE>& b, size_t at) {
        DWORD v;
        std::memcpy(&v, &b[at], 4);
        return v;
    };
    struct Case {
        const char* what;
        std::function<void(std::vector<BYTE>&)> spoil;
        bool loads;
    };
    // Each case spoils one field of a copy of the good file; only the untouched file and the
    // zeroed count are expected to load.
    const Case cases[] = {
        {"as written", [](std::vector<BYTE>&) {}, true},
        {"zero first word", [](std::vector<BYTE>& b) { b[0] = 0; }, false},
        {"truncated", [](std::vector<BYTE>& b) { b.erase(b.end() - 9, b.end()); }, false},
        {"sequence beyond the data", [&](std::vector<BYTE>& b) { put32(b, 16, 0x00FFFFFF); }, false},
        {"version 3", [&](std::vector<BYTE>& b) { b[data + get32(b, 16) + 2] = 3; }, false},
        {"frame offset beyond the data",
         [&](std::vector<BYTE>& b) { put32(b, data + get32(b, 16) + SEQIMAGE_HEAD, 0x7FFFFFF0); }, false},
        {"number set beyond the data", [&](std::vector<BYTE>& b) { put32(b, 20, 0x00FFFFFF); }, false},
        {"mask offset beyond the data",
         [&](std::vector<BYTE>& b) { put32(b, data + get32(b, 20) + NUMSETIMAGE_HEAD, 0x7FFFFFF0); }, false},
        {"fewer number sets counted than present", [](std::vector<BYTE>& b) { b[4] = 0, b[5] = 0; }, true},
    };
    for (const Case& c : cases) {
        std::vector<BYTE> bytes = good;
        c.spoil(bytes);
        ASSERT_TRUE(vimbra_test::WriteBytes(path, bytes));
        const int m = Load();
        EXPECT_EQ(m >= 0, c.loads) << c.what;
        // Each successful load is destroyed so the next case can register the same identifiers.
        if (m >= 0) {
            EXPECT_EQ(DestroyMultiAnim(inst, m), 1);
        }
    }
    // Nothing stayed registered: the same identifiers load again.
    ASSERT_TRUE(vimbra_test::WriteBytes(path, good));
    EXPECT_GE(Load(), 0);
    // While the identifiers are still registered, a second load under them fails.
    EXPECT_EQ(LoadMultiAnim(inst, path.c_str(), ids, 2, 1, 0), -1) << "identifiers registered twice";
    EXPECT_EQ(LoadMultiAnim(inst, "no-such.men", ids, 2, 1, 0), -1);
}

// Damaged difference sequences: a coded key frame whose header claims 2 GB
// once decoded, and a raw key frame of 100 x 100 pixels that the file holds
// only 4 bytes of. Neither may be shown.
TEST_F(Projector, AKeyFrameLargerThanItsFileIsRefused)
{
    // A damaged file may already fail to load. If it loads, binding and projection must both be
    // refused.
    for (const char* name : {"../data/huge_decoded.men", "../data/short_key_frame.men"}) {
        const DWORD id = 0x20470000;
        const int m = LoadMultiAnim(inst, name, &id, 1, 1, 0);
        if (m < 0) continue;
        const int obj = GetAnimObject(inst);
        EXPECT_EQ(SetAnimObjectAnim(inst, obj, id, 0, 0), 0) << name;
        EXPECT_EQ(ProjectFrame(inst, obj, 0, 0, 1), 0) << name;
        DestroyAnimObject(inst, obj);
        EXPECT_EQ(DestroyMultiAnim(inst, m), 1);
    }
}

// A difference sequence: key frames 0 and 2 (whole pictures), difference
// frames 1 and 3 (a 2 x 2 block each), all coded as one stream.
TEST_F(Projector, SeekingForwardRestartsFromACodedKeyFrame)
{
    // Four 8 x 4 frames, each a single colour.
    constexpr int w = 8, h = 4;
    constexpr BYTE colours[4] = {100, 110, 120, 130};
    constexpr DWORD marker = 0xEE;
    std::vector<PANXFRAMEHEADER> raws;
    for (int i = 0; i < 4; ++i) {
        PDIB dib = MakeDib(w, h, [&](int, int) { return colours[i]; });
        // Odd frames cover only a 2 x 2 block: frame 1 has columns 0 to 1 and frame 3 has columns
        // 4 to 5, both on rows 2 to 3.
        RECT r = i % 2 ? RECT{2 * i - 2, 2, 2 * i - 1, 3} : RECT{0, 0, w - 1, h - 1};
        PANXFRAMEHEADER f = CopyDIBToAnxFrame(dib, POINT{0, 0}, &r, 1);
        // Difference frames carry the marker in bits 16 and up of Compression.
        if (i % 2) f->Compression |= marker << 16;
        raws.push_back(f);
        DeleteDIB(dib);
    }
    auto counts = std::make_unique<Counts>();
    // The decoding table is built from the pixel counts of all four raw frames, over values 0 to
    // 0xFFFF.
    FHARLEStartDecompTable(counts->c);
    for (auto* f : raws) FHARLEUpdateDecompTable(ANX_PIXELS(f), f->BufSize, counts->c);
    Table t;
    FHARLEFinishDecompTable(counts->c, t.t, 0, 0xFFFF);
    std::vector<std::vector<BYTE>> frames;
    for (auto* f : raws) {
        PANXFRAMEHEADER coded = AnxFHARLEFrame(f, t.t);
        ASSERT_NE(coded, nullptr);
        frames.push_back(FrameBlock(coded));
        DeleteAnxFrame(coded);
    }
    ASSERT_TRUE(vimbra_test::WriteBytes(path, MenFile({SequenceImage(-4, t, frames, 200)}, {})));
    const DWORD id = 0x20460000;
    const int m = LoadMultiAnim(inst, path.c_str(), &id, 1, 1, 0);
    ASSERT_GE(m, 0);
    const int obj = GetAnimObject(inst);
    ASSERT_EQ(SetAnimObjectAnim(inst, obj, id, 0, 0), 1);
    // Frame 0 is shown first, so the seek to frame 3 starts from a decoded state.
    ASSERT_EQ(ProjectFrame(inst, obj, 0, 0, 1), 1);
    EXPECT_EQ(SetFrameNum(inst, obj, 3), 3);
    const BYTE* px = GetSpritePDib(inst, GetSpriteDib(inst, obj));
    ASSERT_NE(px, nullptr);
    // Converts top-down (x, y) to the bottom-up row order of the buffer.
    auto at = [&](int x, int y) { return px[size_t(h - 1 - y) * w + size_t(x)]; };
    // Frame 3 is frame 2's picture with frame 3's block painted over it: 120 outside the block and
    // 130 inside.
    EXPECT_EQ(at(0, 0), colours[2]) << "the key frame's pixels, not its code";
    EXPECT_EQ(at(7, 1), colours[2]);
    EXPECT_EQ(at(4, 2), colours[3]);
    EXPECT_EQ(at(5, 3), colours[3]);
    DestroyAnimObject(inst, obj);
    EXPECT_EQ(DestroyMultiAnim(inst, m), 1);
}

}  // namespace
