// Booking the results of a play: player and team statistics for both teams,
// a short report to the debugger, and the learning step that shifts what each
// side's last call is worth against the other side's formation.
#include <algorithm>
#include <climits>

#include "coachint.h"

using namespace ombrek;

namespace {

// Indexed by completion or secondary status code, and used only for the debugger report.
constexpr const char* kPCStrings[] = {
    "PC_RUN_NORMAL",    "PC_PASS_NORMAL", "PC_INCOMPLETE", "PC_INTERCEPTION", "PC_PUNT_NORMAL",
    "PC_PUNT_BLOCKED",  "PC_KICK_GOOD",   "PC_KICK_SHORT", "PC_KICK_LEFT",    "PC_KICK_RIGHT",
    "PC_KICK_BLOCKED",  "PC_NONE",        "PC_FUMBLE",     "PC_PENALTY",      "PC_TOUCHDOWN",
    "PC_OUT_OF_BOUNDS", "PC_BUSTED",
};

const char* PCString(int code)
{
    if (code < 0 || code >= static_cast<int>(std::size(kPCStrings))) return "PC_UNKNOWN";
    return kPCStrings[code];
}

// Set by an interception so that the return run of the same call is booked
// as a return.
bool Returning = false;

int Yards(int32_t field)
{
    return static_cast<int8_t>(field & 0xFF);
}

// Saturates at 255 rather than wrapping to 0.
void Add8(uint8_t& counter)
{
    counter = static_cast<uint8_t>(std::min(counter + 1, UINT8_MAX));
}
// Yards are signed, so a loss lowers the total. The sum is kept modulo 65536.
void Add16(uint16_t& total, int yards)
{
    total = static_cast<uint16_t>(total + yards);
}

// Bit 7 of a long-gain byte marks a touchdown; the gain itself is in the
// low bits, and that is what a new gain has to beat.
void UpdateLong(uint8_t& best, int yards, bool touchdown)
{
    // Only the low 7 bits are compared, so a 12-yard gain replaces a 10-yard touchdown stored as
    // 0x8A. A loss never replaces the stored value.
    if (yards > (best & 0x7F)) best = static_cast<uint8_t>(touchdown ? yards + 128 : yards);
}

void UpdateMax(uint8_t& best, int yards)
{
    // Unlike UpdateLong, this compares the whole byte, since punt and field goal records carry no
    // touchdown bit.
    if (yards > best) best = static_cast<uint8_t>(yards);
}

// The two teams' records, locked for one call.
class Books {
   public:
    // All four blocks stay locked for as long as the Books object lives, so callers keep it in a
    // scope that ends before the locks are needed elsewhere.
    explicit Books(const t_game_coach& gc)
        : homePlayers_(gc.hHomeTeam),
          visitingPlayers_(gc.hVisitingTeam),
          homeTeam_(gc.hHomeStat),
          visitingTeam_(gc.hVisitingStat)
    {
    }

    // The record of a jersey number; numbers of 100 or more are not booked.
    t_player_stat* Player(bool home, int32_t jersey) const
    {
        // Only the low byte of the jersey number is used. A number of COACH_PLAYERS or more, a
        // failed lock or a block too small gives null, which is why every step checks the pointer
        // it gets.
        auto number = static_cast<uint8_t>(jersey & 0xFF);
        const Locked<t_player_stat>& block = home ? homePlayers_ : visitingPlayers_;
        if (number >= COACH_PLAYERS || !block || block.bytes() < COACH_PLAYERS * sizeof(t_player_stat))
            return nullptr;
        return block.get() + number;
    }

    t_team_stat* Team(bool home) const { return home ? homeTeam_.get() : visitingTeam_.get(); }

   private:
    Locked<t_player_stat> homePlayers_, visitingPlayers_;
    Locked<t_team_stat> homeTeam_, visitingTeam_;
};

// own is the side of the result's team. The carrier is booked on that side and the tackler on the
// other; a tackler of 0 means nobody is booked. After an interception earlier in the same
// UpdateStats call, the run counts as a return instead of a carry.
void RunStep(const Books& books, const t_playres& r, bool own)
{
    const int yards = Yards(r.nYardage);
    const bool td = r.nSecondaryStatus == PC_TOUCHDOWN;
    if (t_player_stat* carrier = books.Player(own, r.nBallCarrier)) {
        if (Returning) {
            Add16(carrier->wReturnYards, yards);
            UpdateLong(carrier->bLongReturn, yards, td);
            Add8(carrier->bReturns);
        } else {
            Add16(carrier->wRunYards, yards);
            UpdateLong(carrier->bLongRun, yards, td);
            Add16(carrier->wCarries, 1);
        }
    }
    if (r.nTackler != 0)
        if (t_player_stat* tackler = books.Player(!own, r.nTackler)) Add16(tackler->wTackles, 1);
}

void PassStep(const Books& books, const t_playres& r, bool own)
{
    const int yards = Yards(r.nYardage);
    const bool td = r.nSecondaryStatus == PC_TOUCHDOWN;
    t_player_stat* passer = books.Player(own, r.nQuarterback);
    if (passer) Add16(passer->wPassAttempts, 1);
    // A completion credits the same yards to receiver and passer, and a tackle to the defence. An
    // incompletion books only the attempt.
    if (r.nCompletionStatus == PC_PASS_NORMAL) {
        if (t_player_stat* receiver = books.Player(own, r.nBallCarrier)) {
            Add16(receiver->wReceiveYards, yards);
            Add16(receiver->wCatches, 1);
            UpdateLong(receiver->bLongCatch, yards, td);
        }
        if (passer) {
            Add16(passer->wPassYards, yards);
            Add16(passer->wPassCompletes, 1);
            UpdateLong(passer->bLongPass, yards, td);
        }
        if (r.nTackler != 0)
            if (t_player_stat* tackler = books.Player(!own, r.nTackler)) Add16(tackler->wTackles, 1);
    } else if (r.nCompletionStatus == PC_INTERCEPTION) {
        if (passer) Add8(passer->bInterceptions);
        // This makes any later run result in the same UpdateStats call book as a return.
        Returning = true;
    }
}

// The punter is taken from the nQuarterback field. Blocked punts are booked here too, with
// whatever yardage the result carries.
void PuntStep(const Books& books, const t_playres& r, bool own)
{
    const int yards = Yards(r.nYardage);
    if (t_player_stat* punter = books.Player(own, r.nQuarterback)) {
        Add8(punter->bNumPunts);
        Add16(punter->wPuntYards, yards);
        UpdateMax(punter->bLongPunt, yards);
    }
}

struct FieldGoalBand {
    uint8_t t_player_stat::*attempts;
    uint8_t t_player_stat::*good;
};

// Below 30 yards, 30-39, 40-49, 50 and more.
constexpr FieldGoalBand kFieldGoalBands[] = {
    {&t_player_stat::bFGLT30Attempts, &t_player_stat::bFGLT30Good},
    {&t_player_stat::bFG30To40Attempts, &t_player_stat::bFG30To40Good},
    {&t_player_stat::bFG40To50Attempts, &t_player_stat::bFG40To50Good},
    {&t_player_stat::bFGGT50Attempts, &t_player_stat::bFGGT50Good},
};

// The kicker is taken from nQuarterback and the kick kind from nBallCarrier. A try counts as a
// PAT, and a field goal goes into a distance band, so 45 yards selects band 2. Any other kind
// books nothing.
void KickStep(const Books& books, const t_playres& r, bool own)
{
    t_player_stat* kicker = books.Player(own, r.nQuarterback);
    if (!kicker) return;
    const int yards = Yards(r.nYardage);
    const bool good = r.nCompletionStatus == PC_KICK_GOOD;
    if (r.nBallCarrier == KICK_KIND_TRY) {
        Add8(kicker->bPATAttempts);
        if (good) Add8(kicker->bPATGood);
    } else if (r.nBallCarrier == KICK_KIND_FIELD_GOAL) {
        // A negative distance falls into the first band.
        const FieldGoalBand& band = kFieldGoalBands[yards < 30 ? 0 : yards < 40 ? 1 : yards < 50 ? 2 : 3];
        Add8(kicker->*band.attempts);
        if (good) Add8(kicker->*band.good);
        UpdateMax(kicker->bLongFG, yards);
    }
}

void SecondaryStep(const Books& books, const t_playres& r, bool own)
{
    switch (r.nSecondaryStatus) {
        case PC_FUMBLE:
            if (t_player_stat* carrier = books.Player(own, r.nBallCarrier)) Add8(carrier->bFumbles);
            break;
        case PC_PENALTY: {
            const int yards = Yards(r.nPenaltyYardage);
            // Yards the own team gains are the other team's penalty.
            t_team_stat* charged = books.Team(yards > 0 ? !own : own);
            if (charged) {
                Add8(charged->bPenalties);
                Add16(charged->wPenaltyYards, yards > 0 ? yards : -yards);
            }
            break;
        }
        case PC_TOUCHDOWN:
            // A touchdown on a completed pass credits both receiver and passer. Any other
            // touchdown credits the carrier with a running touchdown.
            if (r.nCompletionStatus == PC_PASS_NORMAL) {
                if (t_player_stat* receiver = books.Player(own, r.nBallCarrier))
                    Add8(receiver->bReceivingTDs);
                if (t_player_stat* passer = books.Player(own, r.nQuarterback)) Add8(passer->bPassingTDs);
            } else if (t_player_stat* carrier = books.Player(own, r.nBallCarrier)) {
                Add8(carrier->bRunningTDs);
            }
            break;
        default:
            break;
    }
}

void Report(int number, const t_playres& r)
{
    Trace("Play #%d Completion Status = %s\r\n", number, PCString(r.nCompletionStatus));
    switch (r.nCompletionStatus) {
        case PC_RUN_NORMAL:
            Trace("Run by #%d for %d yards, tackled by %d\r\n", r.nBallCarrier, r.nYardage, r.nTackler);
            break;
        case PC_PASS_NORMAL:
        case PC_INCOMPLETE:
        case PC_INTERCEPTION:
            Trace("QB #%d\r\n", r.nQuarterback);
            if (r.nCompletionStatus == PC_PASS_NORMAL)
                Trace("Complete to #%d for %d yards, tackled by %d\r\n", r.nBallCarrier, r.nYardage,
                      r.nTackler);
            else if (r.nCompletionStatus == PC_INCOMPLETE)
                Trace("Incomplete -- intended for %d\r\n", r.nBallCarrier);
            else
                Trace("Intercepted by %d-- intended for %d\r\n", r.nTackler, r.nBallCarrier);
            break;
        case PC_PUNT_NORMAL:
            Trace("Punted by #%d for %d yards\r\n", r.nQuarterback, r.nYardage);
            break;
        case PC_PUNT_BLOCKED:
            Trace("Punted by #%d\r\n", r.nQuarterback);
            Trace("BLOCKED by #%d...total punt yardage is %d\r\n", r.nTackler, r.nYardage);
            break;
        case PC_KICK_GOOD:
        case PC_KICK_SHORT:
        case PC_KICK_LEFT:
        case PC_KICK_RIGHT:
        case PC_KICK_BLOCKED:
            Trace("The kick by %d from %d yards out is up....", r.nQuarterback, r.nYardage);
            switch (r.nCompletionStatus) {
                case PC_KICK_GOOD:
                    Trace("and it's GOOD!\r\n");
                    break;
                case PC_KICK_SHORT:
                    Trace("and it falls short\r\n");
                    break;
                case PC_KICK_LEFT:
                    Trace("and it's wide left\r\n");
                    break;
                case PC_KICK_RIGHT:
                    Trace("and it's wide right\r\n");
                    break;
                default:
                    Trace("and it's BLOCKED by #%d\r\n", r.nTackler);
                    break;
            }
            break;
        default:
            break;
    }
    if (r.nSecondaryStatus != PC_NONE) Trace("Secondary Status = %s\r\n", PCString(r.nSecondaryStatus));
}

// Moves one learned value by the size of the play's miss, within a signed byte.
void ShiftAI(HGLOBAL matrix, int rows, int rowLength, int row, int column, int expected, int actual,
             int defence)
{
    // A formation of -1, meaning it was not found, or a play index out of range, leaves the matrix
    // untouched. The byte-offset check guards against a block smaller than rows times rowLength.
    // The result is clamped, so 120 plus a 15-point shift stays at 127.
    if (row < 0 || row >= rows || column < 0 || column >= rowLength) return;
    Locked<int8_t> cells(matrix);
    const size_t at = static_cast<size_t>(row) * rowLength + column;
    if (!cells || at >= cells.bytes()) return;
    int8_t& cell = cells.get()[at];
    cell = static_cast<int8_t>(std::clamp(cell + ScoreDiff(expected, actual, defence), INT8_MIN, INT8_MAX));
}

void UpdateAI(const t_game_coach& gc, const t_playres& r)
{
    // No-play and penalty results teach nothing.
    if (r.nCompletionStatus == PC_NONE || r.nCompletionStatus == PC_PENALTY) return;
    const bool homeBall = IsHome(r.nTeam);
    // When home has the ball, home's offensive list and visiting's defensive list are paired;
    // otherwise the pairing is reversed.
    const int homeList = homeBall ? 0 : 1;
    const int visitingList = homeBall ? 1 : 0;
    const int H = homeBall ? gc.nLastHomeOffPlay : gc.nLastHomeDefPlay;
    const int V = homeBall ? gc.nLastVisitingDefPlay : gc.nLastVisitingOffPlay;

    auto entry = [](const PBK_REF* pbk, int list, int index) -> PLAYLIST* {
        if (!pbk || !pbk->plList[list] || index < 0 || index >= pbk->nPlays[list]) return nullptr;
        return &pbk->plList[list][index];
    };
    PlayBlock hPlay(gc.pbkHome, entry(gc.pbkHome, homeList, H));
    PlayBlock vPlay(gc.pbkVisiting, entry(gc.pbkVisiting, visitingList, V));
    // Nothing is learned from a pairing that cannot be read back.
    if (!hPlay || !vPlay) return;

    Signature hSig, vSig;
    // Each side's formation is looked up so it can index the other side's matrix columns. A
    // signature that cannot be made gives -1, which ShiftAI then skips.
    const int hForm =
        MakeFormation(hPlay.get(), hPlay.bytes(), hSig) ? FindFormation(&gc, 1, homeList, hSig) : -1;
    const int vForm =
        MakeFormation(vPlay.get(), vPlay.bytes(), vSig) ? FindFormation(&gc, 0, visitingList, vSig) : -1;
    // The expected yardage is the low byte of the play's goal yardage, compared below with the
    // signed gain actually made.
    const int hExpected = hPlay->dwGoalYardage & 0xFF;
    const int vExpected = vPlay->dwGoalYardage & 0xFF;
    const int actual = Yards(r.nYardage);

    // Offensive matrices shift with defence 0 and defensive ones with defence 1, so ScoreDiff can
    // score the same miss from each side's point of view.
    if (homeBall) {
        ShiftAI(gc.hHomeOffAI, gc.nNumHomeOffPlays, gc.nNumVisitingDefForms, H, vForm, hExpected, actual, 0);
        ShiftAI(gc.hVisitingDefAI, gc.nNumVisitingDefPlays, gc.nNumHomeOffForms, V, hForm, vExpected, actual,
                1);
    } else {
        ShiftAI(gc.hHomeDefAI, gc.nNumHomeDefPlays, gc.nNumVisitingOffForms, H, vForm, hExpected, actual, 1);
        ShiftAI(gc.hVisitingOffAI, gc.nNumVisitingOffPlays, gc.nNumHomeDefForms, V, hForm, vExpected, actual,
                0);
    }
}

}  // namespace

// Books up to three results per call. Returning is cleared first, so an interception carries over
// only to later results of the same call. Entries with no completion and no secondary status are
// skipped. Only the first entry feeds the learning step.
extern "C" void UpdateStats(HGLOBAL hCoach, t_playres* pResults)
{
    Locked<t_game_coach> gc(hCoach);
    if (!gc || !pResults) return;
    Returning = false;
    {
        Books books(*gc);
        for (int k = 0; k < 3; ++k) {
            const t_playres& r = pResults[k];
            if (r.nCompletionStatus == PC_NONE && r.nSecondaryStatus == PC_NONE) continue;
            const bool own = IsHome(r.nTeam);
            Report(k + 1, r);
            switch (r.nCompletionStatus) {
                case PC_RUN_NORMAL:
                    RunStep(books, r, own);
                    break;
                case PC_PASS_NORMAL:
                case PC_INCOMPLETE:
                case PC_INTERCEPTION:
                    PassStep(books, r, own);
                    break;
                case PC_PUNT_NORMAL:
                case PC_PUNT_BLOCKED:
                    PuntStep(books, r, own);
                    break;
                case PC_KICK_GOOD:
                case PC_KICK_SHORT:
                case PC_KICK_LEFT:
                case PC_KICK_RIGHT:
                case PC_KICK_BLOCKED:
                    KickStep(books, r, own);
                    break;
                default:
                    break;
            }
            if (r.nSecondaryStatus != 0) SecondaryStep(books, r, own);
            // Only the first result pairs with the two sides' last calls, so only it is learned
            // from.
            if (k == 0) UpdateAI(*gc, r);
        }
    }
    Trace("-----\r\n");
}
