// The coach's life, its personalities, its exports, and what it learns from
// play results, over playbooks written through the playbook library.
#include "fixtures.h"
#include "plat/headless.h"

using namespace coachtest;

namespace {

// Writes the four last-play indices straight into the locked coach record, narrowed to int16_t.
// This lets a test choose which plays the next UpdateStats charges, without calling any plays
// first.
void SetLastPlays(HGLOBAL coach, int homeOff, int homeDef, int visitingOff, int visitingDef)
{
    ombrek::Locked<t_game_coach> gc(coach);
    gc->nLastHomeOffPlay = static_cast<int16_t>(homeOff);
    gc->nLastHomeDefPlay = static_cast<int16_t>(homeDef);
    gc->nLastVisitingOffPlay = static_cast<int16_t>(visitingOff);
    gc->nLastVisitingDefPlay = static_cast<int16_t>(visitingDef);
}

// Reads one learned byte through GetAIVal while the coach block is locked. As the tests use it,
// defence 0 or 1 picks the side's offence or defence matrix, the row is that side's play and the
// column is the opposing formation's number.
int8_t Learned(HGLOBAL coach, int side, int defence, int row, int column)
{
    ombrek::Locked<t_game_coach> gc(coach);
    return ombrek::GetAIVal(gc.get(), side, defence, row, column);
}

// Home: offence in two formations (plays 0 and 1 share one), defence in one.
// Visiting: offence in one formation, defence in two (plays 0 and 2 share one).
class Learning : public ::testing::Test {
   protected:
    // The coach is built only after every play is saved, so its play counts, formation tables and
    // matrices match these eight plays. Dive Counter has more commands than Dive but starts from
    // the same points, and Cover 3 likewise matches Cover 2.
    void SetUp() override
    {
        home.Add(0, {.name = "Dive", .aim = 5, .formation = 1});
        home.Add(0, {.name = "Dive Counter", .aim = 5, .formation = 1, .commands = 2});
        home.Add(0, {.name = "Slant", .type = 2, .aim = 7, .formation = 2});
        home.Add(1, {.name = "Base", .aim = 3, .formation = 5});
        visiting.Add(0, {.name = "Sweep", .aim = 5, .formation = 3});
        visiting.Add(1, {.name = "Cover 2", .type = 2, .aim = 8, .formation = 6});
        visiting.Add(1, {.name = "Blitz", .type = 2, .aim = 7, .formation = 7});
        visiting.Add(1, {.name = "Cover 3", .type = 2, .aim = 8, .formation = 6, .commands = 3});
        coach = InitGameCoach(home.Ref(), visiting.Ref());
        ASSERT_NE(coach, nullptr);
        // Personality(5) sets every byte from bIntelligence onward to 5, so both sides start from
        // the same middle settings.
        SetCoach(coach, kHome, Personality(5));
        SetCoach(coach, kVisiting, Personality(5));
    }
    void TearDown() override
    {
        // Runs even when SetUp's assertion failed, so a null handle is skipped here.
        if (coach) ShutdownGameCoach(coach);
    }

    // Passes a three-entry result array with the given result first and two PC_NONE entries after
    // it; the tests vary only the first entry.
    void Book(t_playres first)
    {
        t_playres results[3] = {
            first, {PC_NONE, PC_NONE, 0, 0, 0, 0, 0, 0, 0}, {PC_NONE, PC_NONE, 0, 0, 0, 0, 0, 0, 0}};
        UpdateStats(coach, results);
    }

    // Builds a result from the play code, the secondary code, the yards and the team. The sixth
    // field is 22 and every other field is zero.
    static t_playres Run(int yards, int team, int code = PC_RUN_NORMAL, int secondary = PC_NONE)
    {
        return t_playres{code, secondary, yards, 0, 0, 22, 0, 0, team};
    }

    FilePlaybook home, visiting;
    HGLOBAL coach = nullptr;
};

}  // namespace

// Each learned matrix is plays × formations bytes, and the formation table holds one
// COACH_SIGNATURE_SIZE signature per formation.
TEST_F(Learning, FormationTablesAndMatricesFollowThePlaybooks)
{
    t_game_coach gc = ReadCoach(coach);
    EXPECT_EQ(gc.nNumHomeOffPlays, 3);
    EXPECT_EQ(gc.nNumHomeOffForms, 2);
    EXPECT_EQ(gc.nNumHomeDefPlays, 1);
    EXPECT_EQ(gc.nNumHomeDefForms, 1);
    EXPECT_EQ(gc.nNumVisitingOffPlays, 1);
    EXPECT_EQ(gc.nNumVisitingOffForms, 1);
    EXPECT_EQ(gc.nNumVisitingDefPlays, 3);
    EXPECT_EQ(gc.nNumVisitingDefForms, 2);
    EXPECT_EQ(GlobalSize(gc.hHomeOffAI), 3u * 2);
    EXPECT_EQ(GlobalSize(gc.hHomeDefAI), 1u * 1);
    EXPECT_EQ(GlobalSize(gc.hVisitingOffAI), 1u * 1);
    EXPECT_EQ(GlobalSize(gc.hVisitingDefAI), 3u * 2);
    EXPECT_EQ(GlobalSize(gc.hHomeOffForms), 2u * COACH_SIGNATURE_SIZE);
    EXPECT_EQ(gc.nLastHomeOffPlay, 0);

    // Formations are numbered by first appearance. Visiting defence: Cover 2 takes 0, Blitz 1, and
    // Cover 3 reuses 0. Home offence: Dive and Dive Counter share 0, and Slant takes 1.
    ombrek::Locked<t_game_coach> locked(coach);
    EXPECT_EQ(ombrek::GetFormationNum(locked.get(), kVisiting, 1, &visiting.Ref()->plList[1][2]), 0);
    EXPECT_EQ(ombrek::GetFormationNum(locked.get(), kVisiting, 1, &visiting.Ref()->plList[1][1]), 1);
    EXPECT_EQ(ombrek::GetFormationNum(locked.get(), kHome, 0, &home.Ref()->plList[0][1]), 0);
    EXPECT_EQ(ombrek::GetFormationNum(locked.get(), kHome, 0, &home.Ref()->plList[0][2]), 1);
}

// The coach is rebuilt for every case, so each cell starts at zero. Slant against Blitz is home
// offence row 2, column 1, and Blitz against Slant is visiting defence row 1, column 1. Both plays
// aim 7. Ten yards misses by 3 and seven short by 7; the offence cell falls by 2 or 3 and the
// defence cell rises by the same amount. For 0x10A only the low byte, 10, is used.
TEST_F(Learning, EachBookedPlayMovesBothSidesByTheSizeOfItsMiss)
{
    struct Case {
        int team, code, yards;
        int offence, defence;  // learned changes
    } cases[] = {
        {kHome, PC_RUN_NORMAL, 7, 0, 0},                                          // exactly the 7 expected
        {kHome, PC_RUN_NORMAL, 10, -2, 2},                                        // 3 over
        {kHome, PC_INCOMPLETE, 0, -3, 3},                                         // 7 short
        {kHome, PC_PENALTY, 40, 0, 0},                                            // nothing learned
        {kHome, PC_NONE, 40, 0, 0},        {kHome, PC_RUN_NORMAL, 0x10A, -2, 2},  // the low byte counts: 10
    };
    for (const Case& c : cases) {
        ShutdownGameCoach(coach);
        coach = InitGameCoach(home.Ref(), visiting.Ref());
        // Home runs its Slant (aim 7, formation 1) into the visitor's Blitz
        // (aim 7, formation 1).
        SetLastPlays(coach, 2, 0, 0, 1);
        // The PC_NONE case also carries PC_FUMBLE as its secondary code, and it still teaches
        // nothing.
        Book(Run(c.yards, c.team, c.code, c.code == PC_NONE ? PC_FUMBLE : PC_NONE));
        EXPECT_EQ(Learned(coach, kHome, 0, 2, 1), c.offence) << c.code << " " << c.yards;
        EXPECT_EQ(Learned(coach, kVisiting, 1, 1, 1), c.defence) << c.code << " " << c.yards;
        // Every other home offence cell must stay zero, so a booking touches one cell per side.
        for (int row = 0; row < 3; ++row) {
            for (int column = 0; column < 2; ++column) {
                if (row != 2 || column != 1) {
                    EXPECT_EQ(Learned(coach, kHome, 0, row, column), 0);
                }
            }
        }
    }
}

// With the visitor's ball, Sweep (aim 5) gaining 1 misses by 4, which is level 2. The visitor's
// offence cell falls by 2, home's Base defence rises by 2, and home's offence matrix is untouched.
TEST_F(Learning, TheVisitorsBallShiftsTheOtherTwoMatrices)
{
    SetLastPlays(coach, 0, 0, 0, 0);
    Book(Run(1, kVisiting));  // Sweep aims 5, Base expects 3
    EXPECT_EQ(Learned(coach, kVisiting, 0, 0, 0), -2);
    EXPECT_EQ(Learned(coach, kHome, 1, 0, 0), 2);
    EXPECT_EQ(Learned(coach, kHome, 0, 0, 0), 0);
}

// A 99-yard gain against aim 7 misses by 92, which is the largest level, 5. Forty bookings would
// add up to 200, yet the values stop at -128 and 127.
TEST_F(Learning, LearnedValuesStopAtTheEndsOfTheirByte)
{
    SetLastPlays(coach, 2, 0, 0, 1);
    for (int i = 0; i < 40; ++i) Book(Run(99, kHome));
    EXPECT_EQ(Learned(coach, kHome, 0, 2, 1), -128);
    EXPECT_EQ(Learned(coach, kVisiting, 1, 1, 1), 127);
}

// After the replacement Blitz sits in formation 9, which the coach has no column for. Draw becomes
// play 3, past the three rows home's matrices were built with.
TEST_F(Learning, PlaysTheCoachDoesNotKnowTeachNothing)
{
    // A play changed into a new formation after the coach was made, and a
    // play added since: neither may reach past the coach's tables.
    ASSERT_GE(visiting.Replace(1, 1, {.name = "Blitz", .type = 2, .aim = 7, .formation = 9}), 0);
    int added = home.Add(0, {.name = "Draw", .aim = 6, .formation = 4});
    ASSERT_EQ(added, 3);

    SetLastPlays(coach, 2, 0, 0, 1);
    Book(Run(10, kHome));
    EXPECT_EQ(Learned(coach, kHome, 0, 2, 1), 0) << "no column for an unknown formation";
    EXPECT_EQ(Learned(coach, kVisiting, 1, 1, 1), 2) << "the other side still learns";

    // Draw's booking changes nothing: the visiting defence matrix keeps only the +2 from the first
    // booking.
    SetLastPlays(coach, added, 0, 0, 0);
    Book(Run(30, kHome));
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 2; ++column) {
            EXPECT_EQ(Learned(coach, kVisiting, 1, row, column), row == 1 && column == 1 ? 2 : 0);
        }
    }
}

// The coach is made as intelligent as possible and wholly inflexible. The first call picks Dive
// Counter, the audible stays with it, and the debug line reports its Blitz-formation value as 0.
TEST_F(Learning, AnAudibleReplacesAPlayThatHasFailedAgainstTheFormation)
{
    t_coach sharp = Personality(5);
    sharp.bIntelligence = 10;
    sharp.bFlexibility = 0;
    SetCoach(coach, kHome, sharp);
    _REFEREE ref = Situation(1, 10, 35);
    ref.nPlayContext = 0;
    ASSERT_EQ(CallOffensivePlay(coach, kHome, &ref), 1) << "Dive Counter, as Dive was the last play";
    PLAYLIST* blitz = &visiting.Ref()->plList[1][1];
    PLAYLIST* cover3 = &visiting.Ref()->plList[1][2];

    Headless::ClearDebugText();
    EXPECT_EQ(CallOffensiveAudible(coach, kHome, blitz), 1);
    EXPECT_EQ(Debug(), "Ai val for the offensive combo of play 1 and formation 1 is 0\r\n");

    // Each 14-yard gain against Dive Counter's aim of 5 misses by 9, which is level 3. One booking
    // leaves -3 and the play stands; a second leaves -6, and the audible switches to Slant.
    SetLastPlays(coach, 1, 0, 0, 1);
    Book(Run(14, kHome));  // 9 over: -3
    EXPECT_EQ(CallOffensiveAudible(coach, kHome, blitz), 1) << "-3 is no reason to change";
    Book(Run(14, kHome));
    Headless::ClearDebugText();
    EXPECT_EQ(CallOffensiveAudible(coach, kHome, blitz), 2) << "Slant has learned better against it";
    EXPECT_EQ(Debug(), "Ai val for the offensive combo of play 1 and formation 1 is -6\r\n");
    // Cover 3 is formation 0, whose cell for play 1 was never booked, so the audible keeps play 1.
    EXPECT_EQ(CallOffensiveAudible(coach, kHome, cover3), 1) << "against the other formation it stands";
    EXPECT_EQ(ReadCoach(coach).nLastHomeOffPlay, 1);

    // Once the visitor's offensive call has taken the ranking, the home side
    // has no ranking of its own to change to.
    ref.nPossession = 0;
    CallOffensivePlay(coach, kVisiting, &ref);
    EXPECT_EQ(CallOffensiveAudible(coach, kHome, blitz), 1);
}

// Slant is formation 1 on home offence. With nothing learned, the defensive audible keeps whatever
// the call chose and reports 0 for it.
TEST_F(Learning, DefensiveAudibleReportsItsValue)
{
    _REFEREE ref = Situation(1, 10, 35);
    int called = CallDefensivePlay(coach, kVisiting, &ref, 0);
    Headless::ClearDebugText();
    EXPECT_EQ(CallDefensiveAudible(coach, kVisiting, &home.Ref()->plList[0][2]), called);
    EXPECT_EQ(Debug(), "Ai val for the defensive combo of play " + std::to_string(called) +
                           " and formation 1 is 0\r\n");
}

// LiveBlocks counts open allocations. The coach must add blocks and give all of them back on
// shutdown, while the playbook stays usable afterwards.
TEST(Coach, ShutdownFreesEveryBlockAndKeepsThePlaybooks)
{
    FilePlaybook home, visiting;
    home.Add(0, {.name = "Dive"});
    visiting.Add(1, {.name = "Base"});
    const size_t before = Headless::LiveBlocks().size();
    HGLOBAL coach = InitGameCoach(home.Ref(), visiting.Ref());
    ASSERT_NE(coach, nullptr);
    EXPECT_GT(Headless::LiveBlocks().size(), before);
    ShutdownGameCoach(coach);
    EXPECT_EQ(Headless::LiveBlocks().size(), before);
    EXPECT_EQ(GetPlayId(home.Ref(), 0, "Dive"), 0) << "the playbook stays open";

    // A null playbook on either side yields no coach, and shutting down a null handle must simply
    // return.
    EXPECT_EQ(InitGameCoach(nullptr, visiting.Ref()), nullptr);
    EXPECT_EQ(InitGameCoach(home.Ref(), nullptr), nullptr);
    ShutdownGameCoach(nullptr);
}

// The visitor has no defence plays, so its defence counts are zero.
TEST(Coach, ASideWithoutPlaysGetsEmptyTables)
{
    FilePlaybook home, visiting;
    home.Add(0, {.name = "Dive"});
    home.Add(1, {.name = "Base"});
    visiting.Add(0, {.name = "Sweep"});
    HGLOBAL coach = InitGameCoach(home.Ref(), visiting.Ref());
    ASSERT_NE(coach, nullptr);
    t_game_coach gc = ReadCoach(coach);
    EXPECT_EQ(gc.nNumVisitingDefPlays, 0);
    EXPECT_EQ(gc.nNumVisitingDefForms, 0);

    // A home gain with no visiting defence has no formation column to land in, so the offence cell
    // stays 0. An audible against a null formation returns 0.
    SetLastPlays(coach, 0, 0, 0, 0);
    t_playres results[3] = {{PC_RUN_NORMAL, PC_NONE, 12, 0, 0, 22, 0, 0, kHome},
                            {PC_NONE, PC_NONE, 0, 0, 0, 0, 0, 0, 0},
                            {PC_NONE, PC_NONE, 0, 0, 0, 0, 0, 0, 0}};
    UpdateStats(coach, results);
    EXPECT_EQ(Learned(coach, kHome, 0, 0, 0), 0);
    EXPECT_EQ(CallOffensiveAudible(coach, kHome, nullptr), 0);
    ShutdownGameCoach(coach);
}

// One in-memory playbook serves both sides. The files are an exact record, a record padded to 80
// bytes with 0x09, a 40-byte prefix and an empty file.
TEST(Coach, PersonalityFilesReplaceTheRecordOnlyWhenWhole)
{
    MemoryPlaybook book;
    book.Add(0, {.name = "Dive"});
    HGLOBAL coach = InitGameCoach(book.Ref(), book.Ref());
    ASSERT_NE(coach, nullptr);
    TempDir dir;
    t_coach first = Personality(3), second = Personality(8);
    std::strcpy(second.szName, "Second");
    std::vector<uint8_t> longer(80, 0x09);
    std::memcpy(longer.data(), &second, sizeof second);
    WriteFileBytes(dir.File("first.cpf"), &first, sizeof first);
    WriteFileBytes(dir.File("second.cpf"), longer.data(), longer.size());
    WriteFileBytes(dir.File("short.cpf"), &first, 40);
    WriteFileBytes(dir.File("empty.cpf"), nullptr, 0);

    auto home = [&] { return ReadBlock<t_coach>(coach, &t_game_coach::hHomeCoach); };
    auto visitor = [&] { return ReadBlock<t_coach>(coach, &t_game_coach::hVisitingCoach); };
    auto same = [](const t_coach& a, const t_coach& b) { return std::memcmp(&a, &b, sizeof a) == 0; };

    // The coach was never given a personality here, so the home record is all zero before and
    // after the missing file.
    EXPECT_EQ(SetPersonality(coach, kHome, dir.File("missing.cpf").c_str()), 0);
    EXPECT_TRUE(same(home(), t_coach{})) << "a missing file leaves the record as it was";

    struct Step {
        const char* file;
        int side;
        int result;
        const t_coach* home;
        const t_coach* visitor;
    } steps[] = {
        {"first.cpf", 257, 1, &first, nullptr},
        {"second.cpf", 257, 1, &second, nullptr},  // a later file replaces; bytes past 76 are not read
        {"short.cpf", 1, 0, &second, nullptr},
        {"empty.cpf", 1, 0, &second, nullptr},
        {"missing.cpf", 1, 0, &second, nullptr},
        {"first.cpf", 2, 1, &second, &first},
    };
    const t_coach none{};
    for (const Step& s : steps) {
        EXPECT_EQ(SetPersonality(coach, s.side, dir.File(s.file).c_str()), s.result) << s.file;
        EXPECT_TRUE(same(home(), *s.home)) << s.file;
        EXPECT_TRUE(same(visitor(), s.visitor ? *s.visitor : none)) << s.file;
    }
    // A null coach or a null path returns 0.
    EXPECT_EQ(SetPersonality(nullptr, kHome, dir.File("first.cpf").c_str()), 0);
    EXPECT_EQ(SetPersonality(coach, kHome, nullptr), 0);
    ShutdownGameCoach(coach);
}

// Loads the library by name and looks up each ordinal. Ordinals 1–6, 8 and 9 must resolve to the
// same addresses as the linked functions, and ordinal 7 must resolve to nothing.
TEST(Coach, ExportsAreBoundByTheirOrdinals)
{
    HMODULE module = LoadLibrary("OMBREK.DLL");
    ASSERT_NE(module, nullptr);
    struct Export {
        int ordinal;
        void* function;
    } exports[] = {
        {1, reinterpret_cast<void*>(&InitGameCoach)},
        {2, reinterpret_cast<void*>(&ShutdownGameCoach)},
        {3, reinterpret_cast<void*>(&CallOffensivePlay)},
        {4, reinterpret_cast<void*>(&CallDefensivePlay)},
        {5, reinterpret_cast<void*>(&SetPersonality)},
        {6, reinterpret_cast<void*>(&UpdateStats)},
        {8, reinterpret_cast<void*>(&CallOffensiveAudible)},
        {9, reinterpret_cast<void*>(&CallDefensiveAudible)},
        {7, nullptr},
    };
    for (const Export& e : exports)
        EXPECT_EQ(reinterpret_cast<void*>(GetProcAddress(module, MAKEINTRESOURCE(e.ordinal))), e.function)
            << e.ordinal;
    FreeLibrary(module);
}
