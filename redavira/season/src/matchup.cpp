// The team matchup and group rating dialogs.
#include "matchup.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "backdrop.h"
#include "catalog.h"
#include "holmtar.h"
#include "mainwnd.h"
#include "optionsdlg.h"
#include "plat/crt.h"
#include "seasonscreens.h"
#include "skin.h"
#include "teamdata.h"
#include "teamexport.h"
#include "utils.h"

namespace {

// Left edge of each team's art, first team then second, both at the same top edge.
constexpr int kArtX[2] = {10, 300};
constexpr int kArtY = 10;
// A bar value of 100 draws all 150 pixels; FirstTeamBar and SecondTeamBar scale other values
// linearly, so 40 gives 60 pixels.
constexpr int kBarLength = 150;  // pixels at 100 percent

// Window hidden while the matchup is up and shown again when the matchup is destroyed.
HWND gOpener = nullptr;
// The open matchup dialog, or null. TeamMatchup returns it instead of opening a second one, and
// GroupDlgProc shows it again when a group dialog closes.
HWND gMatchup = nullptr;
HWND gGroup = nullptr;
char gNames[2][TEAM_INFO_ENTRY];
// Data file path for each team, built in TeamMatchup. It is left empty when the team lookup fails,
// and ReadRoster and LoadMatchupArt then load nothing for that team.
char gPaths[2][MAX_PATH];
// Each team's "IMAG", fetched once when the matchup opens and freed when it
// closes: both dialogs draw it on every paint.
HGLOBAL gArt[2] = {nullptr, nullptr};
// Bar picture loaded in the matchup's WM_INITDIALOG and freed in its WM_DESTROY; DrawBar draws
// nothing while it is null.
HGLOBAL gBar = nullptr;
// Per team: one bar per group row in kGroupRatings order, followed at index MATCHUP_GROUP_ROWS by
// the rounded mean that RateGroups computes.
int gGroupValues[2][MATCHUP_GROUP_VALUES];
int gRatingValues[2][MATCHUP_RATING_VALUES];
// Group the group dialog shows. OpenGroupDialog sets it before creating the dialog, because
// GroupDlgProc's WM_INITDIALOG and GetGroupTitle read it.
int gGroupBit = 0;
// Each team's roster, read when the matchup opens: both dialogs rate it.
std::vector<RosterPlayer> gRosters[2];

// The group buttons 2-9 and the group bits they open.
constexpr int kButtonBits[MATCHUP_GROUP_ROWS] = {128, 64, 32, 16, 8, 2, 4, 1};
// Bit-to-title table. A bit missing here makes GetGroupTitle return -1, and OpenGroupDialog then
// refuses to open.
constexpr struct {
    int bit;
    const char* title;
} kGroupTitles[] = {{1, "KICKERS"},        {2, "DEFENSIVE BACKS"}, {4, "LINEBACKERS"},
                    {8, "DEFENSIVE LINE"}, {16, "OFFENSIVE LINE"}, {32, "RECEIVERS"},
                    {64, "RUNNING BACKS"}, {128, "QUARTERBACKS"}};

// A roster's ratings in the group dialog's row order: Run, Speed,
// Acceleration, Endurance, Presence, Throwing, Catching, Blocking,
// Tackling, Kicking.
constexpr int16_t RosterPlayer::*kRatingRows[MATCHUP_RATING_VALUES] = {
    &RosterPlayer::run,      &RosterPlayer::speed,    &RosterPlayer::acceleration, &RosterPlayer::endurance,
    &RosterPlayer::presence, &RosterPlayer::throwing, &RosterPlayer::catching,     &RosterPlayer::block,
    &RosterPlayer::tackle,   &RosterPlayer::kick};
// Indices into kRatingRows; the enumerators must stay in the same order as that array.
enum { kRun, kSpeed, kAcceleration, kEndurance, kPresence, kThrowing, kCatching, kBlocking, kTackling, kKicking };

// What each group's players are rated on for its bar of the matchup, in
// the matchup's row order (its buttons 2-9).
struct GroupRating {
    int bit;
    std::vector<int> ratings;  // rows of kRatingRows
};
// Listed in the same bit order as kButtonBits, so row i of gGroupValues is the bar beside button
// i.
const GroupRating kGroupRatings[MATCHUP_GROUP_ROWS] = {
    {128, {kThrowing, kPresence}},                // quarterbacks
    {64, {kRun, kSpeed, kAcceleration}},          // running backs
    {32, {kCatching, kSpeed, kAcceleration}},     // receivers
    {16, {kBlocking, kEndurance}},                // offensive line
    {8, {kTackling, kAcceleration}},              // defensive line
    {2, {kSpeed, kCatching, kTackling}},          // defensive backs
    {4, {kTackling, kSpeed}},                     // linebackers
    {1, {kKicking}},                              // kickers
};

bool InGroup(const RosterPlayer& p, int groupBit)
{
    // A position outside 0..NUM_POSITIONS-1 belongs to no group, and the check also keeps
    // PositionFilterBits from being indexed out of range.
    return p.position >= 0 && p.position < NUM_POSITIONS && (PositionFilterBits[p.position] & groupBit);
}

int Rating(const RosterPlayer& p, int row)
{
    // Stored ratings outside 0..100 are clamped first, so one bad record cannot push a mean out of
    // range.
    return std::clamp(int(p.*kRatingRows[row]), 0, 100);
}

// A mean rating (0-100) as a bar's value: 10 for 0, 100 for 100.
int BarValue(double mean)
{
    // The mean is mapped linearly from 0..100 onto MATCHUP_VALUE_MIN..MATCHUP_VALUE_MAX, so a mean
    // of 50 lands halfway. If MATCHUP_VALUE_MIN is above zero, a rated group never yields the 0
    // that marks an empty one.
    return MATCHUP_VALUE_MIN + int(std::lround(std::clamp(mean, 0.0, 100.0) *
                                               (MATCHUP_VALUE_MAX - MATCHUP_VALUE_MIN) / 100.0));
}

// The mean of the group's players in the given rating rows, as a bar; 0
// (no bar) for a group with nobody in it.
int GroupBar(const RosterPlayer* roster, int count, int groupBit, const std::vector<int>& rows)
{
    // n counts ratings, not players. For two quarterbacks rated throwing/presence 80/60 and 70/90,
    // sum is 300 and n is 4, giving a mean of 75.
    long sum = 0, n = 0;
    // A null roster skips the loop, leaves n at 0 and gives no bar.
    for (int i = 0; roster && i < count; ++i) {
        if (!InGroup(roster[i], groupBit)) continue;
        for (int row : rows) sum += Rating(roster[i], row);
        n += long(rows.size());
    }
    // An empty group, or an empty rows list, gives 0.
    return n ? BarValue(double(sum) / double(n)) : 0;
}

const RosterPlayer* RosterOf(int team, int* count)
{
    // Any nonzero team is the second team. An empty roster gives count 0, so callers never walk
    // its data pointer.
    const auto& roster = gRosters[team ? 1 : 0];
    *count = int(roster.size());
    return roster.data();
}

void ReadRoster(int team, const char* path)
{
    // team indexes gRosters directly and must be 0 or 1.
    auto& roster = gRosters[team];
    roster.clear();
    int count = 0;
    // An empty path, or a failed read, leaves the roster cleared.
    HGLOBAL block = path[0] ? TeamGetRoster(nullptr, path, &count) : nullptr;
    if (!block) return;
    if (const auto* players = static_cast<const RosterPlayer*>(GlobalLock(block))) {
        // The count is capped at the number of whole records the block holds, and a negative count
        // copies nothing.
        count = std::min<int>(count, int(GlobalSize(block) / sizeof(RosterPlayer)));
        roster.assign(players, players + std::max(count, 0));
        GlobalUnlock(block);
    }
    // The block is freed whether or not the lock succeeded; the roster keeps its own copy of the
    // records.
    GlobalFree(block);
}

void FreeArt()
{
    for (HGLOBAL& art : gArt) {
        if (art) GlobalFree(art);
        // Reset to null so DrawMatchupArt skips an art slot once it is freed.
        art = nullptr;
    }
}

void DrawBar(HDC dc, const MatchupBar& bar, int y)
{
    // A value of 0 gives width 0 and draws nothing. srcX picks which part of the bar picture
    // shows.
    if (gBar && bar.width > 0) DisplayDIBRes(dc, bar.x, y, bar.width, MATCHUP_BAR_HEIGHT, bar.srcX, 0, gBar);
}

template <size_t N>
void DrawFacingBars(HDC dc, const int (&values)[2][N], int rows, int firstY, int step)
{
    // Both teams' bars for row i share one y: the first team's grows leftward and the second
    // team's grows rightward.
    for (int i = 0; i < rows; ++i) {
        DrawBar(dc, FirstTeamBar(values[0][i]), firstY + step * i);
        DrawBar(dc, SecondTeamBar(values[1][i]), firstY + step * i);
    }
}

void Paint(HWND dialog, bool group)
{
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(dialog, &ps);
    SelectMasterPalette(dc);
    // The later drawing covers the earlier one where they overlap, so the two dialogs stack art
    // and bars in opposite orders.
    if (group) {
        DrawMatchupArt(dc);
        DrawRatingBars(dc);
    } else {
        DrawGroupBars(dc);
        DrawMatchupArt(dc);
    }
    EndPaint(dialog, &ps);
}

}  // namespace

// Keeps the chunk only if it is an uncompressed 8-bit image with a plain info header, at most 620
// by 460, and long enough for its rows padded to 4 bytes. A 101-by-50 image needs
// PACKED_DIB_HEADER plus 104 * 50 bytes. Anything else is freed and null is returned.
HGLOBAL LoadMatchupArt(const char* path)
{
    HGLOBAL art = path[0] ? TeamFetchChunk(nullptr, path, "IMAG") : nullptr;
    if (!art) return nullptr;
    auto* h = static_cast<const BITMAPINFOHEADER*>(GlobalLock(art));
    bool whole = h && GlobalSize(art) >= PACKED_DIB_HEADER && h->biSize == sizeof(BITMAPINFOHEADER) &&
                 h->biBitCount == 8 && h->biCompression == BI_RGB && h->biWidth > 0 && h->biWidth <= 620 &&
                 h->biHeight > 0 && h->biHeight <= 460 &&
                 GlobalSize(art) >= PACKED_DIB_HEADER + size_t((h->biWidth + 3) & ~3) * size_t(h->biHeight);
    // Unlocked before returning; DrawMatchupArt locks it again on each paint.
    if (h) GlobalUnlock(art);
    if (whole) return art;
    GlobalFree(art);
    return nullptr;
}

MatchupBar FirstTeamBar(int value)
{
    // For a value of 40 the width is 60, so the bar ends at MATCHUP_FIRST_BAR_END and starts 60
    // pixels left of it. The source starts at 90 to show the picture's right end.
    int width = std::clamp(value, 0, 100) * kBarLength / 100;
    return {MATCHUP_FIRST_BAR_END - width, width, kBarLength - width};
}

MatchupBar SecondTeamBar(int value)
{
    // Starts at MATCHUP_SECOND_BAR_START and shows the picture from its left edge; a value of 40
    // gives 60 pixels.
    return {MATCHUP_SECOND_BAR_START, std::clamp(value, 0, 100) * kBarLength / 100, 0};
}

// values must hold MATCHUP_GROUP_ROWS + 1 ints; a null values pointer writes nothing.
void RateGroups(const RosterPlayer* roster, int count, int* values)
{
    if (!values) return;
    int sum = 0, groups = 0;
    for (int i = 0; i < MATCHUP_GROUP_ROWS; ++i) {
        values[i] = GroupBar(roster, count, kGroupRatings[i].bit, kGroupRatings[i].ratings);
        // Groups with no players (bar 0) are left out of the overall mean.
        if (values[i]) sum += values[i], ++groups;
    }
    // Integer mean rounded half up: bars 55 and 70 give (125 + 1) / 2 = 63. With no rated group
    // the overall value is 0.
    values[MATCHUP_GROUP_ROWS] = groups ? (sum + groups / 2) / groups : 0;
}

void RateGroup(const RosterPlayer* roster, int count, int groupBit, int* values)
{
    // Each rating row is averaged alone through a one-row list, so values[row] follows kRatingRows
    // order.
    for (int row = 0; values && row < MATCHUP_RATING_VALUES; ++row)
        values[row] = GroupBar(roster, count, groupBit, {row});
}

// Reads the cached roster, so ReadRoster for that team must run first.
void MakeGroupRatings(int team, int* values)
{
    int count = 0;
    const RosterPlayer* roster = RosterOf(team, &count);
    RateGroups(roster, count, values);
}

// Rates the group in gGroupBit, which OpenGroupDialog must set first.
void MakeRatingValues(int team, int* values)
{
    int count = 0;
    const RosterPlayer* roster = RosterOf(team, &count);
    RateGroup(roster, count, gGroupBit, values);
}

void DrawMatchupArt(HDC dc)
{
    for (int k = 0; k < 2; ++k) {
        if (!gArt[k]) continue;
        auto* h = static_cast<const BITMAPINFOHEADER*>(GlobalLock(gArt[k]));
        // Size is read from the header on each paint. A failed lock gives width 0, and then
        // nothing is drawn.
        int width = h ? int(h->biWidth) : 0, height = h ? int(h->biHeight) : 0;
        GlobalUnlock(gArt[k]);
        if (width > 0) DrawGlobalDIBRGB(dc, kArtX[k], kArtY, width, height, 0, 0, gArt[k]);
    }
}

void DrawGroupBars(HDC dc)
{
    // The gap between rows 0 and 1 is used as the step for every row.
    DrawFacingBars(dc, gGroupValues, MATCHUP_GROUP_ROWS, MATCHUP_GROUP_ROW_Y(0),
                   MATCHUP_GROUP_ROW_Y(1) - MATCHUP_GROUP_ROW_Y(0));
}

void DrawRatingBars(HDC dc)
{
    DrawFacingBars(dc, gRatingValues, MATCHUP_RATING_VALUES, MATCHUP_RATING_ROW_Y(0),
                   MATCHUP_RATING_ROW_Y(1) - MATCHUP_RATING_ROW_Y(0));
}

int GetGroupTitle(char* out)
{
    // Returns 0 if gGroupBit has a title and -1 otherwise. Passing a null out only tests the bit.
    // The longest title, "DEFENSIVE BACKS", fits the 32-byte buffer in GroupDlgProc.
    for (const auto& g : kGroupTitles)
        if (g.bit == gGroupBit) {
            if (out) lstrcpy(out, g.title);
            return 0;
        }
    return -1;
}

const int* GetGroupValues(int team)
{
    return gGroupValues[team ? 1 : 0];
}

const int* GetRatingValues(int team)
{
    return gRatingValues[team ? 1 : 0];
}

HWND GetMatchupDialog()
{
    return gMatchup;
}

HWND GetGroupDialog()
{
    return gGroup;
}

HWND TeamMatchup(HWND opener, const char* firstTeam, const char* secondTeam)
{
    // Only one matchup at a time: a second call returns the open one and ignores the new team
    // names.
    if (gMatchup && IsWindow(gMatchup)) return gMatchup;
    const char* names[2] = {firstTeam ? firstTeam : "", secondTeam ? secondTeam : ""};
    for (int k = 0; k < 2; ++k) {
        // Null names become empty, and long names are cut to fit the buffer.
        lstrcpyn(gNames[k], names[k], sizeof gNames[k]);
        char file[TEAM_INFO_ENTRY] = {};
        // The path stays empty unless the lookup succeeds and names a data file.
        gPaths[k][0] = '\0';
        if (LookupTeamInfoField(TEAM_FIELD_SETUP_NAME, gNames[k], TEAM_FIELD_DATA_FILE, file, sizeof file) ==
                0 &&
            file[0])
            BuildMemberPath(file, gPaths[k], sizeof gPaths[k]);
    }
    // Names and paths are set before CreateDialogParam, because WM_INITDIALOG runs inside that
    // call and reads gPaths. gOpener is also set first so WM_DESTROY can show it again.
    gOpener = opener;
    if (opener) ShowWindow(opener, SW_HIDE);
    HWND dialog = CreateDialogParam(GetModuleHandle(nullptr), MAKEINTRESOURCE(IDD_TEAM_MATCHUP),
                                    GetMainWindow(), MatchupDlgProc, 0);
    // If creation fails, the opener is shown again so it is not left hidden.
    if (!dialog && opener) ShowWindow(opener, SW_SHOW);
    return dialog;
}

HWND OpenGroupDialog(HWND matchup, int groupBit)
{
    // Set before the test and the creation: GroupDlgProc's WM_INITDIALOG reads it during
    // CreateDialogParam.
    gGroupBit = groupBit;
    // An unknown bit opens nothing and leaves the matchup visible.
    if (GetGroupTitle(nullptr) < 0) return nullptr;
    if (matchup) ShowWindow(matchup, SW_HIDE);
    HWND dialog = CreateDialogParam(GetModuleHandle(nullptr), MAKEINTRESOURCE(IDD_GROUP_RATINGS),
                                    GetMainWindow(), GroupDlgProc, 0);
    if (!dialog && matchup) ShowWindow(matchup, SW_SHOW);
    return dialog;
}

INT_PTR CALLBACK MatchupDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM)
{
    if (AnswerPaletteMessage(dialog, message, wParam)) return TRUE;
    switch (message) {
        case WM_INITDIALOG:
            gMatchup = dialog;
            // Each open loads the bar picture again, and WM_DESTROY frees it.
            gBar = LoadDIBRes(GetModuleHandle(nullptr), MAKEINTRESOURCE(IDB_MATCHUP_BAR));
            if (gBar) NormalizeColorTableRes(static_cast<LPBITMAPINFOHEADER>(LockResource(gBar)));
            for (int k = 0; k < 2; ++k) {
                // The roster must be read before MakeGroupRatings, which rates gRosters[k].
                ReadRoster(k, gPaths[k]);
                MakeGroupRatings(k, gGroupValues[k]);
                gArt[k] = LoadMatchupArt(gPaths[k]);
            }
            return TRUE;
        case WM_PAINT:
            Paint(dialog, false);
            return TRUE;
        case WM_COMMAND: {
            int id = LOWORD(wParam);
            // Escape sends id 2, the quarterbacks' button.
            if (id >= IDC_MATCHUP_FIRST_GROUP && id < IDC_MATCHUP_FIRST_GROUP + MATCHUP_GROUP_ROWS) {
                // Button ids run consecutively from IDC_MATCHUP_FIRST_GROUP, so the offset indexes
                // kButtonBits.
                OpenGroupDialog(dialog, kButtonBits[id - IDC_MATCHUP_FIRST_GROUP]);
                return TRUE;
            }
            if (id == IDC_MATCHUP_CLOSE) {
                DestroyWindow(dialog);
                return TRUE;
            }
            break;
        }
        case WM_DESTROY:
            // Cleared before the group dialog is destroyed, so GroupDlgProc's WM_DESTROY does not
            // show this dying window again.
            gMatchup = nullptr;
            if (gGroup && IsWindow(gGroup)) DestroyWindow(gGroup);
            FreeArt();
            // The rosters are emptied so a later matchup starts from its own files.
            for (auto& roster : gRosters) roster.clear();
            if (gBar) FreeResource(gBar);
            gBar = nullptr;
            // The opener is shown again only if it still exists.
            if (gOpener && IsWindow(gOpener)) ShowWindow(gOpener, SW_SHOW);
            gOpener = nullptr;
            SetScreenCaption(IDB_CAPTION_EXHIBITION);
            return TRUE;
    }
    return FALSE;
}

INT_PTR CALLBACK GroupDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM)
{
    if (AnswerPaletteMessage(dialog, message, wParam)) return TRUE;
    switch (message) {
        case WM_INITDIALOG: {
            gGroup = dialog;
            // Both teams are rated on every row for the group chosen in gGroupBit.
            for (int k = 0; k < 2; ++k) MakeRatingValues(k, gRatingValues[k]);
            char title[32];
            // With no title for the group, the close command is posted and processed after
            // initialization returns, which destroys the dialog.
            if (GetGroupTitle(title) < 0)
                PostMessage(dialog, WM_COMMAND, IDC_MATCHUP_CLOSE, 0);
            else
                SetDlgItemText(dialog, IDC_GROUP_TITLE, title);
            return TRUE;
        }
        case WM_PAINT:
            Paint(dialog, true);
            return TRUE;
        case WM_COMMAND:
            // Both the close button and Escape close the dialog.
            if (LOWORD(wParam) != IDC_MATCHUP_CLOSE && LOWORD(wParam) != IDCANCEL) break;
            DestroyWindow(dialog);
            return TRUE;
        case WM_DESTROY:
            // gGroup is cleared only if it still points at this dialog.
            if (gGroup == dialog) gGroup = nullptr;
            // Shows the matchup again unless the matchup is itself being destroyed, in which case
            // gMatchup is already null.
            if (gMatchup && IsWindow(gMatchup)) ShowWindow(gMatchup, SW_SHOW);
            return TRUE;
    }
    return FALSE;
}
