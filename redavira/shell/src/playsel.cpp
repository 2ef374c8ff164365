// The Call Play pane. While it is up the side's chosen play holds the list
// row the user has picked; calling a play turns it into the play's number.
#include "playsel.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "brennic/playcodes.h"
#include "gamesetup.h"
#include "mainwnd.h"
#include "plat/crt.h"
#include "playcall.h"
#include "playpane.h"
#include "shell.h"
#include "zorbel.h"

const PlayFilterBox PlayFilterBoxes[PLAY_FILTER_BOXES] = {
    {1202, 0x1},   {1203, 0x2},   {1211, 0x4},    {1204, 0x8},    {1207, 0x100},
    {1206, 0x200}, {1205, 0x400}, {1208, 0x1000}, {1209, 0x2000}, {1210, 0x4000}};

namespace {

constexpr int kOffensiveString = 568;  // "Offensive", then "Defensive"
constexpr int kKickoffString = 571;    // "Kickoff", then "Kick Return"
constexpr int kCaptionString = 570;    // "Call %s Play"
constexpr int kFrameCallPlay = 3000;
constexpr int kFrameLast = 3005;
constexpr UINT_PTR kDemoTimer = 1;
constexpr UINT kDemoTick = 1000;
constexpr int kViewsDown = 3;               // views in a column of the pane
constexpr uint8_t kSpecialTeamsType = 0x8;  // a play's kind: kicks and the special teams

int YardageBit(uint32_t yards)
{
    if (yards >= 15) return 0x4000;
    if (yards >= 5) return 0x2000;
    if (yards >= 1) return 0x1000;
    return 0;
}

int ListCount(HWND dialog)
{
    return static_cast<int>(SendDlgItemMessage(dialog, IDC_PLAY_LIST, LB_GETCOUNT, 0, 0));
}

int ListSelection(HWND dialog)
{
    return static_cast<int>(SendDlgItemMessage(dialog, IDC_PLAY_LIST, LB_GETCURSEL, 0, 0));
}

HWND View(HWND dialog, int k)
{
    return GetDlgItem(dialog, IDC_PLAY_VIEW_FIRST + k);
}

// The play number of a list row, -1 when the playbook has no play of its name.
int RowPlay(HWND dialog, const PlayCallSide* side, int row)
{
    char name[sizeof(t_playdef::szPlayName)] = {};
    if (row < 0 || row >= ListCount(dialog) ||
        SendDlgItemMessage(dialog, IDC_PLAY_LIST, LB_GETTEXTLEN, row, 0) >= static_cast<LRESULT>(sizeof name))
        return -1;
    SendDlgItemMessage(dialog, IDC_PLAY_LIST, LB_GETTEXT, row, reinterpret_cast<LPARAM>(name));
    return GetPlayId(side->playbook, side->offense, name);
}

int FirstRow(HWND dialog)
{
    return FirstShownRow(ListSelection(dialog), ListCount(dialog), CountPlayViews(dialog));
}

void SetViewRange(HWND dialog, int count, int views)
{
    SetScrollRange(GetDlgItem(dialog, IDC_PLAY_SCROLL), SB_CTL, 0, count ? std::max(count - views, 1) : 0,
                   TRUE);
}

// The list row holding a name, -1 when none.
int FindRow(HWND dialog, const char* name)
{
    LRESULT row = SendDlgItemMessage(dialog, IDC_PLAY_LIST, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                     reinterpret_cast<LPARAM>(name));
    return row == LB_ERR ? -1 : static_cast<int>(row);
}

void Refill(HWND dialog, PlayCallSide* side)
{
    FillPlayListBox(side->playbook, side->offense, side->filter, GetDlgItem(dialog, IDC_PLAY_LIST),
                    side->kickoff != 0);
    SetViewRange(dialog, ListCount(dialog), CountPlayViews(dialog));
    SetScrollPos(GetDlgItem(dialog, IDC_PLAY_SCROLL), SB_CTL, 0, TRUE);
    if (side->showPlays) FillPlayViews(dialog, side);
}

void FollowMark(HWND dialog, const PlayCallSide* side);

void Select(HWND dialog, PlayCallSide* side, int row)
{
    SendDlgItemMessage(dialog, IDC_PLAY_LIST, LB_SETCURSEL, row, 0);
    SetScrollPos(GetDlgItem(dialog, IDC_PLAY_SCROLL), SB_CTL, FirstRow(dialog), TRUE);
    if (side->showPlays) FillPlayViews(dialog, side);
    FollowMark(dialog, side);
}

void CallPlay(HWND dialog, PlayCallSide* side)
{
    int play = RowPlay(dialog, side, side->chosenPlay);
    if (play < 0) return;
    if (side->pSubState) *side->pSubState = CALLSTATE_CHOSEN;
    side->advice = -1;
    side->chosenPlay = play;
    ShowWindow(dialog, SW_HIDE);
    if (side->hFrame) ShowWindow(side->hFrame, SW_HIDE);
    // With two people at one keyboard, the one still to call gets it.
    PlayCallSide* other = side->sideNumber ? side - 1 : side + 1;
    if (other->coachKind != COACH_KIND_COMPUTER && other->hPanes[PANE_CALL_PLAY] &&
        IsWindowVisible(other->hPanes[PANE_CALL_PLAY]))
        FocusPlayCallPane(other->hPanes[PANE_CALL_PLAY]);
}

// ---- The views and the keyboard ----
//
// The views are one stop of the pane's Tab order: the view showing the
// chosen row holds it (or the first view), so Tab and Shift+Tab leave the
// views from wherever the mark is. The arrows move the mark from play to
// play and scroll the views when it leaves them; Return is "&Call Play".

int ViewOf(HWND dialog, HWND window)
{
    for (int k = 0; k < CountPlayViews(dialog); ++k)
        if (View(dialog, k) == window) return k;
    return -1;
}

// The view showing the chosen row, -1 when none does.
int MarkedView(HWND dialog, const PlayCallSide* side)
{
    int k = side->chosenPlay - FirstRow(dialog);
    return k >= 0 && k < CountPlayViews(dialog) && k < ListCount(dialog) - FirstRow(dialog) ? k : -1;
}

void Mark(HWND dialog, int marked)
{
    for (int k = 0; k < CountPlayViews(dialog); ++k) {
        HWND view = View(dialog, k);
        if (SendMessage(view, PVM_GETSTATE, 0, 0) == PVS_CLEARED) continue;
        SendMessage(view, PVM_SETSTATE, k == marked ? PVS_SELECTED : 0, 0);
    }
}

// The stop goes with the mark; a focus on the views follows it there.
void FollowMark(HWND dialog, const PlayCallSide* side)
{
    int marked = std::max(MarkedView(dialog, side), 0);
    bool focused = ViewOf(dialog, GetFocus()) >= 0;
    for (int k = 0; k < CountPlayViews(dialog); ++k) {
        HWND view = View(dialog, k);
        LONG style = GetWindowLong(view, GWL_STYLE);
        SetWindowLong(view, GWL_STYLE, k == marked ? style | WS_TABSTOP : style & ~WS_TABSTOP);
    }
    if (focused && side->showPlays) SetFocus(View(dialog, marked));
}

void MoveMark(HWND dialog, PlayCallSide* side, WPARAM key)
{
    const int count = ListCount(dialog), views = CountPlayViews(dialog), first = FirstRow(dialog);
    if (count == 0) return;
    int row = MarkedView(dialog, side) >= 0 ? side->chosenPlay : first;
    // Six views stand in two columns of three (down first): Left and Right
    // go to the view beside; a single column has none, so they step.
    const int across = views > kViewsDown ? kViewsDown : 1;
    switch (key) {
        case VK_UP:
            --row;
            break;
        case VK_DOWN:
            ++row;
            break;
        case VK_LEFT:
            row -= across;
            break;
        case VK_RIGHT:
            row += across;
            break;
        case VK_PRIOR:
            row -= views;
            break;
        case VK_NEXT:
            row += views;
            break;
        case VK_HOME:
            row = 0;
            break;
        case VK_END:
            row = count - 1;
            break;
        default:
            return;
    }
    side->chosenPlay = std::clamp(row, 0, count - 1);
    if (side->chosenPlay < first)
        Select(dialog, side, side->chosenPlay);
    else if (side->chosenPlay >= first + views)
        Select(dialog, side, side->chosenPlay - views + 1);
    Mark(dialog, MarkedView(dialog, side));
    FollowMark(dialog, side);
}

// Shown again for a new call: the mark the views keep from the last one is
// the row "&Call Play" calls, and a pane without one marks its first row,
// so the keyboard and the button start from what the views show.
void Reopen(HWND dialog, PlayCallSide* side)
{
    if (!side->showPlays) {
        side->chosenPlay = std::max(ListSelection(dialog), 0);
        return;
    }
    int marked = -1;
    for (int k = 0; k < CountPlayViews(dialog) && marked < 0; ++k)
        if (SendMessage(View(dialog, k), PVM_GETSTATE, 0, 0) == PVS_SELECTED) marked = k;
    side->chosenPlay = FirstRow(dialog) + std::max(marked, 0);
    Mark(dialog, MarkedView(dialog, side));
    FollowMark(dialog, side);
}

// The focus: a frame inside the focused view's edge, over what the view
// drew.
void DrawViewFocus(HWND view)
{
    HDC dc = GetDC(view);
    if (!dc) return;
    const int saved = SaveDC(dc);
    SetMapMode(dc, MM_TEXT);
    SetViewportOrgEx(dc, 0, 0, nullptr);
    SetWindowOrgEx(dc, 0, 0, nullptr);
    RECT r;
    GetClientRect(view, &r);
    // White, inside the views' own yellow edge, so it reads as more than
    // a border: every view has the edge, only the focused one the frame.
    HBRUSH brush = CreateSolidBrush(RGB(255, 255, 255));
    InflateRect(&r, -2, -2);
    for (int k = 0; k < 2; ++k) {
        FrameRect(dc, &r, brush);
        InflateRect(&r, -1, -1);
    }
    DeleteObject(brush);
    RestoreDC(dc, saved);
    ReleaseDC(view, dc);
}

WNDPROC gViewProc = nullptr;

LRESULT CALLBACK ViewKeys(HWND view, UINT message, WPARAM wParam, LPARAM lParam)
{
    HWND dialog = GetParent(view);
    switch (message) {
        case WM_GETDLGCODE:
            return DLGC_WANTARROWS;
        case WM_KEYDOWN:
            if (PlayCallSide* side = SideOf(dialog)) MoveMark(dialog, side, wParam);
            return 0;
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK:
            // The keyboard goes where the mouse picked (unless the side's
            // keys are another person's).
            if (GetFocus() != view && !PlayCallKeysElsewhere(SideOf(dialog))) SetFocus(view);
            break;
        case WM_SETFOCUS:
        case WM_KILLFOCUS:
            InvalidateRect(view, nullptr, TRUE);
            break;
        case WM_PAINT: {
            LRESULT result = CallWindowProc(gViewProc, view, message, wParam, lParam);
            if (GetFocus() == view) DrawViewFocus(view);
            return result;
        }
        default:
            break;
    }
    return CallWindowProc(gViewProc, view, message, wParam, lParam);
}

// The boxes' bits that list a play.
int FilterBitsOf(const t_playdef& play)
{
    int boxes = 0;
    for (const PlayFilterBox& box : PlayFilterBoxes) boxes |= box.bit;
    return ((play.bPlayType & 0xFF) | ((play.bHashMarks << 8) & 0xFF00) | YardageBit(play.dwGoalYardage)) &
           boxes;
}

void Hint(HWND dialog, PlayCallSide* side)
{
    t_playdef* play = GetCoachAdvice(side);
    if (!play) return;
    // The advice is shown even when the filters hide it: its boxes are
    // ticked again, so the player sees why it was not listed.
    if (!PlayPassesFilter(play, side->filter)) {
        side->filter |= FilterBitsOf(*play);
        for (const PlayFilterBox& box : PlayFilterBoxes)
            CheckDlgButton(dialog, box.id, (side->filter & box.bit) ? BST_CHECKED : BST_UNCHECKED);
        Refill(dialog, side);
    }
    int row = FindRow(dialog, play->szPlayName);
    GlobalFree(GlobalHandle(play));
    if (row < 0) return;
    side->chosenPlay = row;
    Select(dialog, side, row);
}

// Notifications of view k: the row it shows is the first shown row + k, for
// a double click as for a click.
void ViewNotice(HWND dialog, PlayCallSide* side, int k, int code)
{
    HWND view = View(dialog, k);
    if (!view || SendMessage(view, PVM_GETSTATE, 0, 0) == PVS_CLEARED) return;
    int row = FirstRow(dialog) + k;
    if (code == PVN_DOUBLECLICKED) {
        side->chosenPlay = row;
        CallPlay(dialog, side);
        return;
    }
    for (int i = 0; i < CountPlayViews(dialog); ++i)
        if (i != k && SendMessage(View(dialog, i), PVM_GETSTATE, 0, 0) != PVS_CLEARED)
            SendMessage(View(dialog, i), PVM_SETSTATE, 0, 0);
    SendMessage(view, PVM_SETSTATE, PVS_SELECTED, 0);
    side->chosenPlay = row;
    FollowMark(dialog, side);
}

void Scroll(HWND dialog, PlayCallSide* side, int request, int thumb)
{
    int views = CountPlayViews(dialog);
    int selection = std::max(ListSelection(dialog), 0);
    int step = std::max(views / 3, 1);
    switch (request) {
        case SB_LINEUP:
            selection -= step;
            break;
        case SB_LINEDOWN:
            selection += step;
            break;
        case SB_PAGEUP:
            selection -= views;
            break;
        case SB_PAGEDOWN:
            selection += views;
            break;
        case SB_THUMBPOSITION:
        case SB_THUMBTRACK:
            selection = thumb;
            break;
        default:
            return;
    }
    selection = FirstShownRow(selection, ListCount(dialog), views);
    if (ListCount(dialog) == 0 || selection == ListSelection(dialog)) return;
    Select(dialog, side, selection);
}

void Command(HWND dialog, PlayCallSide* side, int id, int code);

// The demo's automatic picks, process-wide by side number: a side acts while
// its flag is clear (a play was asked of it), on one tick in three: the hint
// first, then the call, then it is done.
int gPicked[2] = {1, 1};
int gPickCount[2] = {0, 0};

void DemoPick(HWND dialog, PlayCallSide* side)
{
    int me = side->sideNumber ? 1 : 0;
    // Only the title's demo picks for itself: a person's own game in demo
    // mode is theirs to call.
    if (!DemoPlays() || gPicked[me] || plat_rand() % 3 != 0) return;
    switch (++gPickCount[me]) {
        case 1:
            Command(dialog, side, IDC_PLAY_HINT, BN_CLICKED);
            break;
        case 2: {
            // The home side calls only once the visitor's play is loaded.
            const PlayCallSide* visitor = side - side->sideNumber;
            if (me == 1 && !(visitor->pSubState && *visitor->pSubState == CALLSTATE_LOADED)) {
                --gPickCount[me];
                break;
            }
            Command(dialog, side, IDC_CALL_PLAY, BN_CLICKED);
            break;
        }
        default:
            gPicked[me] = 1;
            if (gPicked[0] && gPicked[1]) gPickCount[0] = gPickCount[1] = 0;
            break;
    }
}

// The list's face, 6 pixels a letter, made once for the program: in the
// dialog's own face the list cut the playbooks' longer names ("I-Form Off
// Tackle Righ"); in this one they show whole beside its scroll bar.
HFONT ListFace()
{
    static HFONT face = CreateFont(16, 6, 0, 0, FW_NORMAL, 0, 0, 0, 0, 0, 0, 0, 0, "System");
    return face;
}

void Init(HWND dialog, PlayCallSide* side)
{
    SetWindowLongPtr(dialog, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(side));
    if (HFONT face = ListFace())
        SendDlgItemMessage(dialog, IDC_PLAY_LIST, WM_SETFONT, reinterpret_cast<WPARAM>(face), FALSE);
    SetPlayCallCaption(dialog, side);
    for (const PlayFilterBox& box : PlayFilterBoxes)
        CheckDlgButton(dialog, box.id, (side->filter & box.bit) ? BST_CHECKED : BST_UNCHECKED);
    FillPlayListBox(side->playbook, side->offense, side->filter, GetDlgItem(dialog, IDC_PLAY_LIST),
                    side->kickoff != 0);
    int count = 0;
    PLAYLIST* list = SidePlayList(side, &count);
    if (list && side->chosenPlay >= 0 && side->chosenPlay < count) {
        int row = FindRow(dialog, list[side->chosenPlay].playDef.szPlayName);
        if (row >= 0) SendDlgItemMessage(dialog, IDC_PLAY_LIST, LB_SETCURSEL, row, 0);
    }
    side->chosenPlay = 0;
    SetViewRange(dialog, ListCount(dialog), CountPlayViews(dialog));
    SetScrollPos(GetDlgItem(dialog, IDC_PLAY_SCROLL), SB_CTL, 0, TRUE);
    CheckDlgButton(dialog, IDC_SHOW_PLAYS, side->showPlays ? BST_CHECKED : BST_UNCHECKED);
    ShowPlayViews(dialog, side->showPlays);
    side->advice = -1;
    if (side->showPlays) FillPlayViews(dialog, side);
    for (int k = 0; k < CountPlayViews(dialog); ++k) {
        WNDPROC was = reinterpret_cast<WNDPROC>(
            SetWindowLongPtr(View(dialog, k), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(ViewKeys)));
        if (was && was != ViewKeys) gViewProc = was;
    }
    FollowMark(dialog, side);
    // Return calls the chosen play wherever the focus is in the pane.
    SendMessage(dialog, DM_SETDEFID, IDC_CALL_PLAY, 0);
    if (IsDemoMode()) SetTimer(dialog, kDemoTimer, kDemoTick, nullptr);
}

void Command(HWND dialog, PlayCallSide* side, int id, int code)
{
    for (const PlayFilterBox& box : PlayFilterBoxes)
        if (id == box.id) {
            side->filter ^= box.bit;
            side->chosenPlay = 0;
            Refill(dialog, side);
            return;
        }
    if (id >= IDC_PLAY_VIEW_FIRST && id < IDC_PLAY_VIEW_FIRST + PLAY_VIEWS_MAX) {
        if (code == PVN_CLICKED || code == PVN_DOUBLECLICKED)
            ViewNotice(dialog, side, id - IDC_PLAY_VIEW_FIRST, code);
        return;
    }
    switch (id) {
        case IDC_PLAY_LIST:
            if (code == LBN_SELCHANGE || code == LBN_DBLCLK) side->chosenPlay = ListSelection(dialog);
            if (code == LBN_DBLCLK) CallPlay(dialog, side);
            break;
        case IDC_CALL_PLAY:
            CallPlay(dialog, side);
            break;
        case IDC_PLAY_HINT:
            Hint(dialog, side);
            break;
        case IDC_SHOW_PLAYS:
            side->showPlays = IsDlgButtonChecked(dialog, IDC_SHOW_PLAYS) == BST_CHECKED;
            ShowPlayViews(dialog, side->showPlays);
            if (!side->showPlays) {
                SendDlgItemMessage(dialog, IDC_PLAY_LIST, LB_SETCURSEL, side->chosenPlay, 0);
            } else {
                side->chosenPlay = ListSelection(dialog);
                SetScrollPos(GetDlgItem(dialog, IDC_PLAY_SCROLL), SB_CTL, FirstRow(dialog), TRUE);
                FillPlayViews(dialog, side);
                FollowMark(dialog, side);
            }
            break;
        default:
            break;
    }
}

}  // namespace

bool PlayPassesFilter(const t_playdef* play, int filter)
{
    return play && (play->bPlayType & filter) && ((play->bHashMarks << 8) & filter) &&
           (YardageBit(play->dwGoalYardage) & filter);
}

namespace {

// What a kickoff asks of a play, read from its eleven records: a kick off
// the tee or onside; a returner or a hands team (which the engine runs as
// written at a kickoff, where any other return becomes its default one);
// and a line-up at the free-kick distance.
struct KickFacts {
    bool kicksOff = false;
    bool fields = false;
    bool standsOff = true;
};

KickFacts ReadKickFacts(const t_playdef* play)
{
    KickFacts facts;
    const auto* base = reinterpret_cast<const uint8_t*>(play);
    const size_t end = sizeof(t_playdef) + static_cast<size_t>(std::max<int16_t>(play->nPlaySize, 0));
    size_t at = sizeof(t_playdef);
    for (int i = 0; i < PBK_PLAYERS; ++i) {
        PLAYER_CONTROL_TAG player;
        if (end - at < sizeof player) return KickFacts{false, false, false};
        std::memcpy(&player, base + at, sizeof player);
        at += sizeof player;
        if (player.numcommands < 0 ||
            (end - at) / sizeof(PLAYER_COMMAND_TAG) < static_cast<size_t>(player.numcommands))
            return KickFacts{false, false, false};
        if (player.init_y < BRENNIC_SLOT1_MIN_INIT_Y_FREE_KICK) facts.standsOff = false;
        for (int k = 0; k < player.numcommands; ++k, at += sizeof(PLAYER_COMMAND_TAG)) {
            PLAYER_COMMAND_TAG command;
            std::memcpy(&command, base + at, sizeof command);
            facts.kicksOff |= command.command == BRENNIC_CMD_KICKOFF || command.command == BRENNIC_CMD_ONSIDE;
            facts.fields |= command.command == BRENNIC_CMD_RETURN || command.command == BRENNIC_CMD_HANDS;
        }
    }
    return facts;
}

// Which plays of the list suit a kickoff; empty when none does, and the
// whole list serves instead.
std::vector<bool> KickoffPlays(PBK_REF* playbook, int kind)
{
    std::vector<bool> fits(static_cast<size_t>(std::max(playbook->nPlays[kind], 0)));
    bool any = false;
    for (size_t i = 0; i < fits.size(); ++i) {
        PLAYLIST& entry = playbook->plList[kind][i];
        if (!(entry.playDef.bPlayType & kSpecialTeamsType)) continue;
        t_playdef* play = RetrievePlay(playbook, &entry);
        any |= fits[i] = PlayFitsKickoff(play, kind);
        if (play) GlobalFree(GlobalHandle(play));
    }
    if (!any) fits.clear();
    return fits;
}

}  // namespace

bool PlayFitsKickoff(const t_playdef* play, int kind)
{
    if (!play || !(play->bPlayType & kSpecialTeamsType)) return false;
    const KickFacts facts = ReadKickFacts(play);
    return kind == 0 ? facts.kicksOff : facts.fields && facts.standsOff;
}

int FillPlayListBox(PBK_REF* playbook, int kind, int filter, HWND listBox, bool kickoff)
{
    SendMessage(listBox, LB_RESETCONTENT, 0, 0);
    if (!playbook || kind < 0 || kind > 1 || !playbook->plList[kind]) return 0;
    const std::vector<bool> fits = kickoff ? KickoffPlays(playbook, kind) : std::vector<bool>{};
    for (int i = 0; i < playbook->nPlays[kind]; ++i) {
        const t_playdef& play = playbook->plList[kind][i].playDef;
        if (!fits.empty() && !fits[static_cast<size_t>(i)]) continue;
        if (PlayPassesFilter(&play, filter))
            SendMessage(listBox, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(play.szPlayName));
    }
    int count = static_cast<int>(SendMessage(listBox, LB_GETCOUNT, 0, 0));
    if (count > 0) SendMessage(listBox, LB_SETCURSEL, 0, 0);
    return count;
}

int FirstShownRow(int selection, int count, int views)
{
    return std::clamp(selection, 0, std::max(count - views, 0));
}

int CountPlayViews(HWND dialog)
{
    return GetDlgItem(dialog, IDC_PLAY_VIEW_FIRST + 3) ? 6 : 3;
}

void ShowPlayViews(HWND dialog, int show)
{
    ShowWindow(GetDlgItem(dialog, IDC_PLAY_LIST), show ? SW_HIDE : SW_SHOW);
    ShowWindow(GetDlgItem(dialog, IDC_PLAY_SCROLL), show ? SW_SHOW : SW_HIDE);
    for (int k = 0; k < PLAY_VIEWS_MAX; ++k)
        if (HWND view = View(dialog, k)) ShowWindow(view, show ? SW_SHOW : SW_HIDE);
}

void FillPlayViews(HWND dialog, PlayCallSide* side)
{
    int views = CountPlayViews(dialog);
    int count = ListCount(dialog);
    if (!side || ListSelection(dialog) < 0) {
        for (int k = 0; k < views; ++k) SendMessage(View(dialog, k), PVM_CLEAR, 0, 0);
        SetViewRange(dialog, 0, views);
        return;
    }
    int listCount = 0;
    PLAYLIST* list = SidePlayList(side, &listCount);
    int first = FirstRow(dialog);
    for (int k = 0; k < views; ++k) {
        int row = first + k;
        int play = row < count ? RowPlay(dialog, side, row) : -1;
        t_playdef* block =
            list && play >= 0 && play < listCount ? RetrievePlay(side->playbook, &list[play]) : nullptr;
        if (!block) {
            SendMessage(View(dialog, k), PVM_CLEAR, 0, 0);
            continue;
        }
        SendMessage(View(dialog, k), PVM_SETPLAY, side->offense, reinterpret_cast<LPARAM>(block));
        if (row == side->chosenPlay) SendMessage(View(dialog, k), PVM_SETSTATE, PVS_SELECTED, 0);
        GlobalFree(GlobalHandle(block));
    }
    SetViewRange(dialog, count, views);
}

void SetPlayCallCaption(HWND dialog, const PlayCallSide* side)
{
    if (!dialog || !side) return;
    char role[32] = "", format[64] = "", caption[96];
    const int roles = side->kickoff ? kKickoffString : kOffensiveString;
    LoadString(GetShellInstance(), roles + (side->offense == 1 ? 1 : 0), role, sizeof role);
    LoadString(GetShellInstance(), kCaptionString, format, sizeof format);
    wsprintf(caption, format, role);
    SetWindowText(dialog, caption);
    // The pane shows no caption of its own: the label says whose call it is,
    // which matters when two people sit at one screen.
    char label[160];
    wsprintf(label, "%s:  %s", side->name, caption);
    SetDlgItemText(dialog, IDC_PLAY_ROLE, label);
}

void ClearDemoPick(const PlayCallSide* side)
{
    // Each play's pick starts over: a side's last step of the play before
    // (which may come after that play has already run) must not leave it
    // counted as having picked, or both panes would wait for ever.
    if (!side) return;
    const int me = side->sideNumber ? 1 : 0;
    gPicked[me] = 0;
    gPickCount[me] = 0;
}

void RefreshPlayList(PlayCallSide* side)
{
    HWND dialog = side ? side->hPanes[0] : nullptr;
    if (!dialog) return;
    SetPlayCallCaption(dialog, side);
    Refill(dialog, side);
}

INT_PTR CALLBACK PlaySelectDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_INITDIALOG) {
        if (auto* side = reinterpret_cast<PlayCallSide*>(lParam)) Init(dialog, side);
        return TRUE;
    }
    PlayCallSide* side = SideOf(dialog);
    if (!side) return FALSE;
    switch (message) {
        case WM_COMMAND:
            Command(dialog, side, LOWORD(wParam), HIWORD(wParam));
            return TRUE;
        case WM_TIMER:
            if (wParam == kDemoTimer) DemoPick(dialog, side);
            return TRUE;
        case WM_DESTROY:
            KillTimer(dialog, kDemoTimer);
            return FALSE;
        case WM_SHOWWINDOW:
            if (wParam) Reopen(dialog, side);
            return FALSE;
        case WM_VSCROLL:
            if (reinterpret_cast<HWND>(lParam) == GetDlgItem(dialog, IDC_PLAY_SCROLL))
                Scroll(dialog, side, LOWORD(wParam), static_cast<short>(HIWORD(wParam)));
            return TRUE;
        default:
            return FALSE;
    }
}
